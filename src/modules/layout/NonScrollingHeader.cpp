/*
 * Makes a site's header and menu stand still while only the content scrolls, in two stages that
 * runNonScrollingHeaderStep calls in order. DONSCR measures the page width and the header, menu
 * and footer heights near the top of the site's style sheet, fills the media-query template
 * through FillNSCRLine and inserts that block. It also sets context.ProjectFolder, which the page
 * walk then reads. Only when DONSCR saved the sheet does DONSCRHTML run on each page, wrapping the
 * content in an opening and a closing div. The section class keeps nothing but the on/off switch
 * of the NSCR section.
 */
#include "NonScrollingHeader.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/RunSteps.h"
#include "core/TextFiles.h"

#include <optional>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("NSCR");

// Pagora writes the frame rules at the top of its style sheet; only that much is searched.
constexpr qsizetype kMeasuredLines = 32;

// Both markers are found with contains; the pad marker has no closing bracket, so further
// attributes may follow its id.
const QString kContentGraphics = QStringLiteral("<div id=\"zqContentGraphics\">");
const QString kFooPad = QStringLiteral("<div id=\"zqFooPad\"");

// The text between `keyword` and the first "px;" at or after where the keyword starts.
QString valueAfter(const QString& line, const QString& keyword)
{
    // For "#zqFooter {height: 60px;}" and "height:", the result runs from after the colon to the
    // "px;", giving " 60" with its blank. A missing keyword, or no "px;" after it, gives an empty
    // string.
    const qsizetype at = line.indexOf(keyword);
    if (at < 0)
        return QString();
    const qsizetype from = at + keyword.size();
    const qsizetype px = line.indexOf(QLatin1String("px;"), at);
    if (px < from)
        return QString();
    return line.mid(from, px - from);
}

// Header and menu heights are taken exactly as they stand; a blank around the number makes
// it no number, as the style sheets this was made for never have one there.
std::optional<int> exactInteger(const QString& text)
{
    int value = 0;
    if (text.isEmpty() || text != text.trimmed() || !ProfileFile::parseInteger(text, value))
        return std::nullopt;
    return value;
}

// Page width and footer height are read through this, so " 60" from valueAfter counts as 60 there,
// unlike the header and menu heights.
std::optional<int> trimmedInteger(const QString& text)
{
    return exactInteger(text.trimmed());
}

enum class Height { Found, Missing, NoKeyword, NoNumber };

struct Measured {
    Height state = Height::Missing;
    int value = 0;
    QString line;
};

// The first line among the measured ones that holds `selector`, and its untrimmed height.
Measured measureHeight(const QStringList& css, const QString& selector)
{
    // A selector that none of the measured lines holds leaves state Missing and value 0. DONSCR
    // stops only on NoKeyword and NoNumber, so such a part adds 0 to the reserved height.
    Measured m;
    const qsizetype scan = qMin(css.size(), kMeasuredLines);
    for (qsizetype i = 0; i < scan; ++i) {
        if (!css.at(i).contains(selector))
            continue;
        // Only the first line holding the selector is judged; a later line with a usable height is
        // never looked at.
        m.line = css.at(i);
        if (!m.line.contains(QLatin1String("height:"))) {
            m.state = Height::NoKeyword;
        } else if (const auto v = exactInteger(valueAfter(m.line, QStringLiteral("height:")))) {
            m.state = Height::Found;
            m.value = *v;
        } else {
            m.state = Height::NoNumber;
        }
        return m;
    }
    return m;
}

// *examined ends at the index of the last line tested, which is the hit or else the last line, so
// an error report can say how far the search got. An empty list leaves it as it was.
qsizetype firstLineContaining(const QStringList& lines, const QString& text, qsizetype* examined)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        *examined = i;
        if (lines.at(i).contains(text))
            return i;
    }
    return -1;
}

// From release 13 on, the content element gets no background picture; older releases tile
// content.jpg down its left edge. %1 takes a placeholder such as "##2", filled later by
// FillNSCRLine.
QString contentRule(int release, const QString& placeholder)
{
    if (release >= 13)
        return QStringLiteral(
                   "  #zqContentBrindle {height: %1px; position: relative; width: 100%; overflow: auto; "
                   "background-attachment: scroll; background-color: transparent; }")
            .arg(placeholder);
    return QStringLiteral(
               "  #zqContentBrindle {height: %1px; position: relative; width: 100%; overflow: auto; "
               "background-image: url('content.jpg'); background-position: left top; "
               "background-repeat: repeat-y; background-attachment: scroll; "
               "background-color: transparent; }")
        .arg(placeholder);
}

} // namespace

// --- section -------------------------------------------------------------------------

void NonScrollingHeaderSection::setActive(bool on, ProjectDocument& document)
{
    active = on;
    document.markChanged(*this);
}

void NonScrollingHeaderSection::clear(ProjectDocument&)
{
    active = false;
}

// The switch read is also the return value, so a project without the section loads as off.
bool NonScrollingHeaderSection::load(const ProfileFile& ini, ProjectDocument&)
{
    active = ini.readBool(kSection, QStringLiteral("Active"), false);
    return active;
}

// An off switch removes the whole section, so the run's section test skips the step; Active is the
// only key ever stored.
void NonScrollingHeaderSection::save(ProfileFile& ini, ProjectDocument&)
{
    if (active)
        ini.writeBool(kSection, QStringLiteral("Active"), true);
    else
        ini.eraseSection(kSection);
}

// --- run -----------------------------------------------------------------------------

QString FillNSCRLine(const QString& line, const NSCRValues& values)
{
    // Placeholders are filled in order from ##1 to ##6, each at its first occurrence only; each
    // template line holds at most one. Example: values {980, 651, …} turn "(min-width: ##1px)"
    // into "(min-width: 980px)" and "height: ##2px" into "height: 651px".
    QString result = line;
    for (int i = 1; i <= 6; ++i) {
        const QString placeholder = QStringLiteral("##") + QString::number(i);
        const qsizetype at = result.indexOf(placeholder);
        if (at >= 0)
            result.replace(at, placeholder.size(), QString::number(values[size_t(i - 1)]));
    }
    return result;
}

// Five bands of screen height each fix the body and give the content its own height (##2 for 901
// px and up, down to ##6 for 501 to 600 px). Under 501 px the body scrolls again. The band floors
// match the screens DONSCR subtracts from, and every band applies only from the page width ##1
// upward.
QStringList nscrBlockTemplate(int release)
{
    const QString bodyHidden = QStringLiteral("  body { height:100%; overflow: hidden; }");
    const QString blank = QStringLiteral(" ");
    return {
        blank,
        QStringLiteral("/*Code by \"Brindlework\", Start - NSCR*/"),
        QStringLiteral("@media screen and (min-height: 901px) and (min-width: ##1px) {"),
        bodyHidden,
        contentRule(release, QStringLiteral("##2")),
        QStringLiteral("}"),
        blank,
        QStringLiteral(
            "@media screen and (min-height: 801px) and (max-height: 900px) and (min-width: ##1px) {"),
        bodyHidden,
        contentRule(release, QStringLiteral("##3")),
        QStringLiteral("  }"),
        blank,
        QStringLiteral(
            "@media screen and (min-height: 701px) and (max-height: 800px) and (min-width: ##1px) {"),
        bodyHidden,
        contentRule(release, QStringLiteral("##4")),
        QStringLiteral("  }"),
        blank,
        QStringLiteral(
            "@media screen and (min-height: 601px) and (max-height: 700px) and (min-width: ##1px) {"),
        bodyHidden,
        contentRule(release, QStringLiteral("##5")),
        QStringLiteral("  }"),
        blank,
        QStringLiteral(
            "@media screen and (min-height: 501px) and (max-height: 600px) and (min-width: ##1px) {"),
        bodyHidden,
        contentRule(release, QStringLiteral("##6")),
        QStringLiteral("  }"),
        blank,
        QStringLiteral("@media screen and (max-height: 500px) and (min-width: ##1px) {"),
        QStringLiteral("  body { height:100%; overflow: auto; }"),
        QStringLiteral("  }"),
        QStringLiteral("/*Code by \"Brindlework\", End - NSCR*/"),
    };
}

bool DONSCR(RunContext& context)
{
    // Set here because the step's page walk reads context.ProjectFolder after this returns.
    context.ProjectFolder = context.settingsProjectFolder();
    // A blank project folder would point at a style sheet relative to wherever we run.
    if (context.ProjectFolder.trimmed().isEmpty())
        throw BrindleError(QStringLiteral("style/template.css: no project folder is set"));
    // The folder is joined directly to the relative path, so it is expected to end with a
    // separator.
    context.StyleSheetPath = context.ProjectFolder + QStringLiteral("style/template.css");
    QStringList css = context.readPage(context.StyleSheetPath);
    const int release = context.inputs.release;
    const qsizetype scan = qMin(css.size(), kMeasuredLines);

    // Release 13 and later state the page width as min-width, older ones as width. The scan stops
    // at the first #zqPage line whose value parses and passes over lines that fail. No width
    // leaves the sheet untouched and returns false without a message.
    const QString widthKey = release >= 13 ? QStringLiteral("min-width:") : QStringLiteral("width:");
    std::optional<int> pageWidth;
    for (qsizetype i = 0; i < scan && !pageWidth; ++i) {
        const QString& line = css.at(i);
        if (line.contains(QLatin1String("#zqPage ")) && line.contains(widthKey))
            pageWidth = trimmedInteger(valueAfter(line, widthKey));
    }
    if (!pageWidth)
        return false;

    // A header line without "height:" and one whose height is no exact integer get different
    // messages; the latter quotes the line. The menu below follows the same scheme.
    const Measured header = measureHeight(css, QStringLiteral("#zqHeader "));
    if (header.state == Height::NoKeyword) {
        context.dialogs.ShowFunctionError(QStringLiteral("_DONSCR"),
                                          context.msg(QStringLiteral("MsgErrorNSCR4")));
        return false;
    }
    if (header.state == Height::NoNumber) {
        context.dialogs.ShowFunctionError(QStringLiteral("_DONSCR"),
                                          context.msg(QStringLiteral("MsgErrorNSCR3")) +
                                              QStringLiteral(": ") + header.line);
        return false;
    }
    const Measured menu = measureHeight(css, QStringLiteral("#zqMnMn {"));
    if (menu.state == Height::NoKeyword) {
        context.dialogs.ShowFunctionError(QStringLiteral("_DONSCR"),
                                          context.msg(QStringLiteral("MsgErrorNSCR6")));
        return false;
    }
    if (menu.state == Height::NoNumber) {
        context.dialogs.ShowFunctionError(QStringLiteral("_DONSCR"),
                                          context.msg(QStringLiteral("MsgErrorNSCR5")) +
                                              QStringLiteral(": ") + menu.line);
        return false;
    }

    // Unlike the header and menu, a footer line that does not parse is passed over and the next
    // one is tried. No usable footer ends the step silently with false.
    std::optional<int> footer;
    for (qsizetype i = 0; i < scan && !footer; ++i) {
        const QString& line = css.at(i);
        if (line.contains(QLatin1String("#zqFooter ")) && line.contains(QLatin1String("height:")))
            footer = trimmedInteger(valueAfter(line, QStringLiteral("height:")));
    }
    if (!footer)
        return false;

    // Header 150, menu 40 and footer 60 reserve 250 px, giving content heights 651, 551, 451, 351
    // and 251 for the bands starting at 901 down to 501. Each band's floor is used, so the content
    // fits the smallest screen in that band. A reserve of 480 would leave 21 for the last band,
    // which is raised to 60.
    const int reserved = header.value + menu.value + *footer;
    // The brace initialisation sets ##1 and zero-fills the rest before the loop sets ##2 to ##6.
    NSCRValues values{*pageWidth};
    const int screens[] = {901, 801, 701, 601, 501};
    for (int i = 0; i < 5; ++i)
        values[size_t(i + 1)] = qMax(60, screens[i] - reserved);

    QStringList block;
    for (const QString& line : nscrBlockTemplate(release))
        block << FillNSCRLine(line, values);

    // Rules for narrow screens that the site already has must keep the last word.
    qsizetype at = -1;
    // Here the whole sheet is searched, not only the measured lines; the block goes in before the
    // first such rule, with its lines kept in order.
    for (qsizetype i = 0; i < css.size() && at < 0; ++i)
        if (css.at(i).contains(QLatin1String("@media (max-width:")))
            at = i;
    if (at < 0)
        css << block;
    else
        for (qsizetype i = 0; i < block.size(); ++i)
            css.insert(at + i, block.at(i));

    writePageLines(context.StyleSheetPath, css);
    return true;
}

void DONSCRHTML(const QString& pagePath, RunContext& context)
{
    // Stays -1 if the page cannot be read; otherwise it holds the line index the last search
    // reached, which the error report quotes.
    qsizetype examined = -1;
    const int release = context.inputs.release;
    try {
        // One read and at most one write: the opening and the closing are independent, and
        // what the page would hold after each save is kept in memory.
        QStringList lines = context.readPage(pagePath);
        // An empty page is left alone, and nothing is logged for it.
        if (lines.isEmpty())
            return;
        bool changed = false;
        QStringList doneLines; // logged once the page is written
        const auto writeDone = [&] {
            if (changed)
                writePageLines(pagePath, lines);
            changed = false;
            for (const QString& line : doneLines)
                context.log(line);
            doneLines.clear();
        };

        // Release 13 and later open the element just inside the graphics div, older ones just
        // before it. Example: a graphics div at index 40 puts the new line at 41 or at 40.
        const qsizetype graphics = firstLineContaining(lines, kContentGraphics, &examined);
        if (graphics >= 0) {
            lines.insert(release >= 13 ? graphics + 1 : graphics,
                         QStringLiteral("<div id=\"zqContentBrindle\">"));
            changed = true;
            doneLines << QStringLiteral("NSCR-Start-Item set");
        } else {
            // The number after the path is the page's last line index.
            doneLines << QStringLiteral("ERROR NSCR-Start not found: ") + pagePath + QStringLiteral(" / ") +
                             QString::number(lines.size() - 1);
        }

        // This search runs on the list that already holds the opening, so the index it returns
        // counts that inserted line.
        const qsizetype pad = firstLineContaining(lines, kFooPad, &examined);
        if (pad >= 0) {
            // Release 13 and later close the element one line above the footer pad, older ones
            // right before it. A pad on the very first line leaves release 13 no line above it.
            const qsizetype at = release >= 13 ? pad - 1 : pad;
            if (at < 0) {
                // The opening stands on its own; it is kept before this page is given up.
                writeDone();
                throw BrindleError(QStringLiteral("No line before the footer pad in line %1").arg(pad + 1));
            }
            lines.insert(at, QStringLiteral("</div>"));
            changed = true;
            doneLines << QStringLiteral("NSCR-End-Item set");
        } else {
            doneLines << QStringLiteral("ERROR NSCR-End not found: ") + pagePath + QStringLiteral(" / ") +
                             QString::number(lines.size() - 1);
        }
        writeDone();
    } catch (const std::exception& e) {
        // Errors are reported and logged here and not passed on, so one failing page does not stop
        // the walk over the others.
        const QString text = context.msg(QStringLiteral("MsgErrorNSCR")) + u' ' + pagePath +
                             QStringLiteral(" / ") + QString::number(examined) + QStringLiteral(":\r\n") +
                             errorText(e);
        context.dialogs.ShowFunctionError(QStringLiteral("_DONSCRHTML"), text);
        context.log(text);
    }
}

void runNonScrollingHeaderStep(RunContext& context)
{
    const ProfileFile& ini = context.ProjectIni;
    // A missing section and Active=false both skip the step without any log line.
    if (!ini.sectionExists(kSection) || !ini.readBool(kSection, QStringLiteral("Active"), false))
        return;
    context.log(QStringLiteral("Start NSCR"));
    // Only a saved style sheet lets the pages be changed. A BrindleError from DONSCR leaves this
    // function before "End NSCR" is logged.
    if (DONSCR(context))
        visitPages(context, context.ProjectFolder, true,
                   [&](const QString& page) { DONSCRHTML(page, context); });
    context.log(QStringLiteral("End NSCR"));
}

} // namespace brindle
