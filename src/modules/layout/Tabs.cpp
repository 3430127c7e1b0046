/*
 * Keeps the list of pages that hold the tabs marker, each with the assigned pages whose content
 * becomes its tabs, and turns that list into tab controls during a run. In memory, `slTabs` pairs
 * each listed file with a key "PageN", and `slTabProps` holds that page's look values as text
 * under "PageN_Height" and similar keys. `load` and `refresh` rebuild the list from the settings
 * file first and then from a scan of the site for unlisted marked pages. `save` writes it back
 * with compact numbering. The run appends one style block per control to "style/template.css"
 * before rewriting any page, then comments out each marker's box in the page and builds a
 * radio-button tab control after it from the assigned pages' content, handing those pages to
 * `DeferredMenuHiding`.
 */
#include "Tabs.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/PageBytes.h"
#include "core/PageLines.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "core/TextRoutines.h"
#include "modules/content/HiddenMenu.h"

#include <QDir>
#include <QFileInfo>

#include <thread>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("TABS");

// Property names under a page's key, in the order the section stores them.
const char* const kHeight = "_Height";
const char* const kColorFont = "_ColorFontContentTab";
const char* const kColorContent = "_ColorBGContent";
const char* const kColorActive = "_ColorBGActiveTab";
const char* const kColorNotActive = "_ColorBGNotActiveTab";
const char* const kColorBar = "_ColorBarContentTab";

// What loading assumes for a property the settings file lacks.
struct LoadDefault {
    const char* suffix;
    int value;
};
// Used by `LoadTabsSection` for keys the settings file lacks, and by `save` (through
// `loadDefault`) for a page with no stored value; both walk this table in its order.
const LoadDefault kLoadDefaults[] = {
    {kHeight, 220},
    {kColorFont, 4210752},
    {kColorContent, 16777215},
    {kColorActive, -16777201},
    {kColorNotActive, 15856113},
    {kColorBar, 13421772},
};

// Linear lookup by string content of the suffix; a suffix not in the table gives 0.
int loadDefault(const char* suffix)
{
    for (const LoadDefault& d : kLoadDefaults)
        if (qstrcmp(d.suffix, suffix) == 0)
            return d.value;
    return 0;
}

// For example key("Page3", kHeight) gives "Page3_Height", both for memory keys and for the
// settings file's entries.
QString key(const QString& pageKey, const char* suffix)
{
    return pageKey + QLatin1String(suffix);
}

// pageEntry(2) gives "Page2"; the same form names the settings entries and the memory keys, though
// the two numberings can differ.
QString pageEntry(int n)
{
    return QStringLiteral("Page%1").arg(n);
}

// Matches case-insensitively and replaces only the first match; text without the placeholder comes
// back unchanged.
QString replaceFirst(QString text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

// Unlike `parsePropertyInteger`, a bad value is an error here: `save` catches the BrindleError and
// shows it, while `runPropertiesFor` lets it reach the run.
int colorValue(const QString& text)
{
    const std::optional<int> value = parsePropertyInteger(text);
    if (!value)
        throw BrindleError(QStringLiteral("\"%1\" ist kein gültiger Integerwert").arg(text));
    return *value;
}

// Printed by `TabsCssBlock` as the selector lines, "{", the declarations and "}".
struct CssRule {
    QStringList selectors;
    QStringList declarations; // with their indent
};

// Gives each declaration the four-space indent used inside a rule.
QStringList indented(std::initializer_list<const char*> declarations)
{
    QStringList lines;
    for (const char* d : declarations)
        lines << QStringLiteral("    ") + QLatin1String(d);
    return lines;
}

// Built once, on the first call. Placeholders ##1 (height), ##2 to ##6 (colours) and ##99 (control
// number) are filled per control by `TabsCssBlock`.
const std::vector<CssRule>& cssRules()
{
    static const std::vector<CssRule> rules = [] {
        QStringList fontRule = indented(
            {"font-family: Arial, Sans-serif;", "font-size: 1em;", "font-weight: 400;", "color: ##3;"});
        // These two have always been indented with a tab; sites compare old and new blocks.
        fontRule[1] = QStringLiteral("\tfont-size: 1em;");
        fontRule[2] = QStringLiteral("\tfont-weight: 400;");
        return std::vector<CssRule>{
            {{QStringLiteral(".tabreiter##99")}, indented({"width: 100%;", "height: ##1px;"})},
            {{QStringLiteral(".tabreiter##99 ul,"), QStringLiteral(".tabreiter##99 li")},
             indented({"margin: 0;", "padding: 0;", "list-style: none;"})},
            {{QStringLiteral(".tabreiter##99, "),
              QStringLiteral(".tabreiter##99 input[type=\"radio\"]:checked + label")},
             indented({"position: relative;"})},
            {{QStringLiteral(".tabreiter##99 li, "),
              QStringLiteral(".tabreiter##99 input[type=\"radio\"] + label")},
             indented({"display: inline-block;"})},
            {{QStringLiteral(".tabreiter##99 li > div, "),
              QStringLiteral(".tabreiter##99 input[type=\"radio\"]")},
             indented({"position: absolute;"})},
            {{QStringLiteral(".tabreiter##99 li > div, "),
              QStringLiteral(".tabreiter##99 input[type=\"radio\"] + label")},
             indented({"border: solid 1px ##2;"})},
            {{QStringLiteral(".tabreiter##99")}, fontRule},
            {{QStringLiteral(".tabreiter##99 li")}, indented({"vertical-align: top;"})},
            {{QStringLiteral(".tabreiter##99 li:first-child")}, indented({"margin-left: 8px;"})},
            {{QStringLiteral(".tabreiter##99 li > div")},
             indented({"top: 33px;", "bottom: 0;", "left: 0;", "width: 100%;", "padding: 8px;",
                       "overflow: auto;", "background: ##4;", "-moz-box-sizing: border-box;",
                       "-webkit-box-sizing: border-box;", "box-sizing: border-box;"})},
            {{QStringLiteral(".tabreiter##99 input[type=\"radio\"] + label")},
             indented({"margin: 0 2px 0 0;", "padding: 0 18px;", "line-height: 32px;", "background: ##5;",
                       "text-align: center;", "border-radius: 5px 5px 0 0;", "cursor: pointer;",
                       "-moz-user-select: none;", "-webkit-user-select: none;", "user-select: none;"})},
            {{QStringLiteral(".tabreiter##99 input[type=\"radio\"]:checked + label")},
             indented({"z-index: 1;", "background: ##6;", "border-bottom-color: ##4;", "cursor: default;"})},
            {{QStringLiteral(".tabreiter##99 input[type=\"radio\"]")}, indented({"opacity: 0;"})},
            {{QStringLiteral(".tabreiter##99 input[type=\"radio\"] ~ div")}, indented({"display: none;"})},
            {{QStringLiteral(".tabreiter##99 input[type=\"radio\"]:checked:not(:disabled) ~ div")},
             indented({"display: block;"})},
            {{QStringLiteral(".tabreiter##99 input[type=\"radio\"]:disabled + label")},
             indented({"opacity: .5;", "cursor: no-drop;"})},
        };
    }();
    return rules;
}

// The four lines that open tab s of control n.
QStringList tabLines(int n, int s, const QString& title, bool checked)
{
    // For n = 2, s = 3, title "Info" and checked false this gives an input named "tabreiter2-0"
    // with id "tabreiter2-0-3", a label "Info" for it, and no checked attribute. All tabs of a
    // control share one radio name, so only one tab shows at a time.
    const QString pad24(24, u' ');
    const QString pad26(26, u' ');
    QStringList lines{
        pad24 + QStringLiteral("<li>"),
        pad26 + QStringLiteral("<input type=\"radio\" name=\"tabreiter##99-0\" checked=\"checked\" "
                               "id=\"tabreiter##99-0-##9\" />"),
        pad26 + QStringLiteral("<label for=\"tabreiter##99-0-##9\">##10</label>"),
        pad26 + QStringLiteral("<div>"),
    };
    // ##99 must be replaced before ##9, since "##9" would also match inside "##99" and leave a
    // stray "9".
    for (QString& line : lines) {
        line.replace(QStringLiteral("##99"), QString::number(n));
        line = replaceFirst(line, QStringLiteral("##10"), title);
        line.replace(QStringLiteral("##9"), QString::number(s));
        if (!checked)
            line.remove(QStringLiteral("checked=\"checked\" "));
    }
    return lines;
}

void logPageLeftUnchanged(RunContext& context, const QString& pagePath, const QString& reason)
{
    context.log(QStringLiteral("    Tabs: ") + pagePath + QStringLiteral(" left unchanged: ") + reason);
}

// Builds the tab control into one marked page and returns the assigned pages to hide, or
// nothing when the page was left as it is.
std::optional<QStringList> buildTabsPage(RunContext& context, const QString& folder, int n,
                                         const QString& pageFile, DeferredMenuHiding& hiding)
{
    const ProfileFile& ini = context.ProjectIni;
    const QString pagePath = folder + nativeSeparators(pageFile);
    // The page is read through `hiding` and written back through it at the end.
    QStringList lines = hiding.readPage(pagePath);

    // Only the first line holding the marker counts; a second marker in the page is left as it is.
    const qsizetype m = firstLineContaining(lines, QLatin1String(kTabsMarker));
    if (m < 0) {
        // Building the control anyway would put it at the top of the file.
        logPageLeftUnchanged(context, pagePath, QStringLiteral("no \"@@@tabs@@@\" found"));
        return std::nullopt;
    }

    // The marked box ends where the fifth "</div>" after the marker closes its cell.
    int closings = 0;
    qsizetype j = -1;
    // Counts are summed over lines, so one line can close several boxes: with 2, 1 and 2 "</div>"
    // on the lines after the marker, j is the third of them.
    for (qsizetype i = m + 1; i < lines.size(); ++i) {
        closings += CountOccurrences(lines.at(i), QStringLiteral("</div>"));
        if (closings >= 5) {
            j = i;
            break;
        }
    }
    if (j < 0)
        throw BrindleError(
            QStringLiteral("Tabs: %1: fewer than five \"</div>\" follow \"@@@tabs@@@\"").arg(pagePath));

    // Release 13 and later mark the box by its content container and earlier releases by its cell.
    // The search runs upward from the line above the marker, so the nearest opening wins.
    const bool release13 = context.inputs.release >= 13;
    const QString opening =
        release13 ? QStringLiteral("class=\"zqContentDataContainer\">") : QStringLiteral("<div id=\"zqCell_");
    qsizetype commentStart = -1;
    for (qsizetype i = m - 1; i >= 0; --i) {
        if (lines.at(i).contains(opening)) {
            // From release 13 on, the comment starts on the line after the container's opening
            // line, so that line itself stays live; before it, the cell's opening line is
            // commented too.
            commentStart = release13 ? i + 1 : i;
            break;
        }
    }
    if (commentStart < 0) {
        // Without the opening the box could not be commented out: its end would be left
        // dangling in the page.
        logPageLeftUnchanged(context, pagePath,
                             QStringLiteral("the box holding \"@@@tabs@@@\" was not found"));
        return std::nullopt;
    }
    // Everything from commentStart to j becomes one HTML comment, so the marker box disappears
    // from the page while its lines stay in the file.
    lines[j] += QStringLiteral("-->");
    lines[commentStart].prepend(QStringLiteral("<!--"));

    // p is the insertion point, right after the commented box; each insert at p++ keeps the new
    // lines in order.
    qsizetype p = j + 1;
    const QString number = QString::number(n);
    lines.insert(p++, QStringLiteral("<!-- Code by \"Brindlework\", Start - Tabs -->"));
    lines.insert(p++, QString(20, u' ') + QStringLiteral("<div class=\"tabreiter") + number +
                          QStringLiteral("\">"));
    lines.insert(p++, QString(22, u' ') + QStringLiteral("<ul>"));

    // Shared across all tabs of this page and advanced by `CollectTabContent` for each cell it
    // copies, so copied cell ids run on from 100 across the tabs.
    int idCounter = 100;
    QStringList hide;
    const QString page = pageEntry(n);
    const int count = ini.readInteger(kSection, page + QStringLiteral("_Count"));
    bool firstTab = true;
    // A control with fewer than two entries gets no tabs, only its empty list and wrapper lines.
    for (int s = 1; count > 1 && s <= count; ++s) {
        const QString sub = ini.readString(kSection, page + QStringLiteral("_Sub%1").arg(s));
        // A blank entry gets no tab at all: closing lines without their tab would break the
        // control's markup.
        if (sub.trimmed().isEmpty())
            continue;
        const QString title = ini.readString(kSection, page + QStringLiteral("_SubName%1").arg(s));
        // The first tab actually built is the checked one; skipped blank entries do not use it up.
        const QStringList opening = tabLines(n, s, title, firstTab);
        firstTab = false;
        const QStringList content =
            CollectTabContent(hiding.readPage(folder + nativeSeparators(sub)), idCounter);
        // The four opening lines go to p..p+3 without moving p; the positions below count from p.
        for (qsizetype i = 0; i < opening.size(); ++i)
            lines.insert(p + i, opening.at(i));
        QStringList closing{QString(26, u' ') + QStringLiteral("</div>")};
        if (!release13)
            closing << QString(24, u' ') + QStringLiteral("</li>");
        // With p = 10 and five content lines, the content lands at 14..18 and p becomes 18, so the
        // closing lines go in front of the content's last line.
        if (!content.isEmpty()) {
            for (qsizetype i = 0; i < content.size(); ++i)
                lines.insert(p + 4 + i, content.at(i));
            // The closing lines go in front of the content's last line, which closes the
            // assigned page's content area and so must stay outside the tab.
            p = p + 4 + (content.size() - 1);
            for (qsizetype i = 0; i < closing.size(); ++i)
                lines.insert(p + i, closing.at(i));
            // p += 2 moves past two lines from the first closing line. With one closing line
            // (release 13 and later) that is just past the content's last line; with two it is the
            // content's last line itself, so what follows is inserted in front of it.
            p += 2;
        } else {
            // An empty tab: its closing lines follow its opening lines directly.
            p += 4;
            for (qsizetype i = 0; i < closing.size(); ++i)
                lines.insert(p + i, closing.at(i));
            p += closing.size();
        }
        // The page is listed for hiding even when it gave no content.
        hide << sub;
    }
    lines.insert(p++, QStringLiteral("\t\t\t\t       </ul>"));
    lines.insert(p++, QStringLiteral("\t\t\t         </div>"));
    lines.insert(p++, QStringLiteral("<!-- Code by \"Brindlework\", End - Tabs -->"));
    // The returned list is the assigned pages in tab order, empty when no tab was built.
    hiding.writePage(pagePath, lines);
    return hide;
}

} // namespace

// Accepts decimal, or hex after "$" or "0x" with one to eight digits, surrounding spaces trimmed.
// "$00404040" gives 4210752; a hex value with the top bit set comes out as a negative int.
// Anything else gives no value.
std::optional<int> parsePropertyInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u'$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(t.startsWith(u'$') ? 1 : 2);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return int(value);
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// The block starts and ends with a line holding one space and has an empty line between rules. For
// n = 3 and height "220", ".tabreiter##99" becomes ".tabreiter3" and "height: ##1px;" becomes
// "height: 220px;".
QStringList TabsCssBlock(int n, const TabsRunProperties& props)
{
    QStringList block{QStringLiteral(" "), QStringLiteral("/*Code by \"Brindlework\", Start - Tabs*/")};
    const std::vector<CssRule>& rules = cssRules();
    for (size_t r = 0; r < rules.size(); ++r) {
        block << rules[r].selectors << QStringLiteral("{") << rules[r].declarations << QStringLiteral("}");
        if (r + 1 < rules.size())
            block << QString();
    }
    block << QStringLiteral("/*Code by \"Brindlework\", End - Tabs*/") << QStringLiteral(" ");

    const QList<QPair<QString, QString>> replacements{
        {QStringLiteral("##1"), props.height},
        {QStringLiteral("##2"), ColorToHtml(quint32(props.colorBarContentTab))},
        {QStringLiteral("##3"), ColorToHtml(quint32(props.colorFontContentTab))},
        {QStringLiteral("##4"), ColorToHtml(quint32(props.colorBGContent))},
        {QStringLiteral("##5"), ColorToHtml(quint32(props.colorBGNotActiveTab))},
        {QStringLiteral("##6"), ColorToHtml(quint32(props.colorBGActiveTab))},
        {QStringLiteral("##99"), QString::number(n)},
    };
    // Only lines holding "##" are searched. Each placeholder is replaced at most once per line,
    // which fits the rules above, where no line holds one placeholder twice.
    for (QString& line : block) {
        if (!line.contains(QStringLiteral("##")))
            continue;
        for (const auto& [placeholder, value] : replacements)
            line = replaceFirst(line, placeholder, value);
    }
    return block;
}

// The first prefix in array order that the line holds wins. The old id runs from after the prefix
// to the next quote, and every `_id"` in the line is rewritten: `<div id="zqCell_7">` with counter
// 104 becomes `<div id="zqCell_104">`.
QString RenumberTabIds(const QString& line, int idCounter)
{
    static const QString prefixes[] = {
        QStringLiteral("<div id=\"zqCell_"),
        QStringLiteral("<div id=\"zqCellStyleGraphics_"),
        QStringLiteral("<div id=\"zqCellStyle_"),
        QStringLiteral("<div id=\"zqTextObject_"),
    };
    for (const QString& prefix : prefixes) {
        const qsizetype at = line.indexOf(prefix);
        if (at < 0)
            continue;
        const qsizetype start = at + prefix.size();
        const qsizetype quote = line.indexOf(u'"', start);
        const QString id = line.mid(start, quote < 0 ? -1 : quote - start);
        QString result = line;
        result.replace(u'_' + id + u'"', u'_' + QString::number(idCounter) + u'"');
        return result;
    }
    return line;
}

// Copies the lines after the "zqGoToCont" anchor up to, but not including, the "zqFooPad" line or
// the page's last line. An absent anchor, or an anchor on the last line, gives an empty list.
QStringList CollectTabContent(const QStringList& pageLines, int& idCounter)
{
    QStringList content;
    const qsizetype anchor = firstLineContaining(pageLines, QStringLiteral("<a id=\"zqGoToCont\">"));
    if (anchor < 0)
        return content;
    const qsizetype last = pageLines.size() - 1;
    qsizetype i = anchor + 1;
    if (i > last)
        return content;
    bool inRow = false;
    qsizetype rowLine = 1000000;
    for (;;) {
        const QString& raw = pageLines.at(i);
        // Row openings are dropped; the page title and breadcrumb lines are dropped too, below.
        if (raw.contains(QStringLiteral("<div id=\"zqPageRowContent_"))) {
            // The row's own opening is not taken over, so its first closing line is
            // commented out.
            inRow = true;
            rowLine = i;
        } else {
            QString line = RenumberTabIds(raw, idCounter);
            // The line right after the row opening is never checked. A later line counts only when
            // its first "</div>" ends the line, with nothing after it, not even spaces.
            if (inRow && i > rowLine + 1) {
                const qsizetype close = line.indexOf(QStringLiteral("</div>"));
                if (close >= 0 && close + 6 == line.size()) {
                    line.replace(close, 6, QStringLiteral("<!--</div>-->"));
                    inRow = false;
                }
            }
            if (!raw.contains(QStringLiteral("<h2 id=\"zqPgTitle\">")) &&
                !raw.contains(QStringLiteral("<div id=\"zqBreadcrumb\">")))
                content << line;
        }
        ++i;
        if (i > last)
            break;
        // The counter moves before a cell line is renumbered, so each cell takes the next number
        // and lines before the first cell keep the incoming value.
        if (pageLines.at(i).contains(QStringLiteral("<div id=\"zqCell_")))
            ++idCounter;
        if (pageLines.at(i).contains(QStringLiteral("<div id=\"zqFooPad\"")) || i >= last)
            break;
    }
    return content;
}

// --- the section

QString TabsSection::pageKey(const QString& fileName) const
{
    for (const auto& [name, value] : slTabs)
        if (name == fileName)
            return value;
    return QString();
}

// The memory key follows the order of adding (the third page added is "Page3"), not the settings
// file's numbering; `save` renumbers on writing.
void TabsSection::addMarkedPage(const QString& fileName)
{
    pages.push_back(MarkedPage{fileName, {}});
    ++iTabPages;
    slTabs.append({fileName, pageEntry(iTabPages)});
}

// An empty list turns every command off and clears the selection; otherwise the first marked
// page's row is selected.
void TabsSection::setCommandsForRows()
{
    if (pages.empty()) {
        commands = Commands{};
        selectedPage = -1;
        selectedAssigned = -1;
        return;
    }
    commands.label = commands.list = true;
    ngTabsSelectCell(0, -1);
}

// Switching on rebuilds the list from the settings file and the site; switching off only disables
// the commands and keeps the list.
void TabsSection::sckbTabsAktivClick(ProjectDocument& document, bool checked)
{
    active = checked;
    if (checked)
        actTabsRefreshExecute(document);
    else
        commands = Commands{};
    document.markChanged(*this);
}

// Reads the settings file from disk, so list edits made since the last save are dropped by
// `refresh`.
void TabsSection::actTabsRefreshExecute(ProjectDocument& document)
{
    refresh(ProfileFile(document.settingsPath()), document);
}

// With a missing project folder the error is shown and the list stays as it was. Stored pages are
// loaded before the scan, so they keep their assignments and the scan adds only unlisted pages.
void TabsSection::refresh(const ProfileFile& ini, ProjectDocument& document)
{
    const QString folder = withTrailingSeparator(document.projectFolder());
    if (!document.projectFolderExists()) {
        document.dialogs().ShowFunctionError(QStringLiteral("actTabsRefreshExecute"),
                                             document.messages()(QStringLiteral("MsgErrorProject1")) +
                                                 folder +
                                                 document.messages()(QStringLiteral("MsgErrorProject2")));
        return;
    }
    pages.clear();
    slTabs.clear();
    slTabProps.clear();
    iTabPages = 0;
    LoadTabsSection(ini, document);
    ScanTabsPages(document);
    setCommandsForRows();
}

// A stored page with fewer than two assigned entries is reported and dropped; a file listed twice
// keeps its first entry. Blank entries are skipped, so a page can end with fewer assigned pages
// than its count.
void TabsSection::LoadTabsSection(const ProfileFile& ini, ProjectDocument& document)
{
    const int stored = ini.readInteger(kSection, QStringLiteral("Pages"));
    for (int i = 1; i <= stored; ++i) {
        const QString page = pageEntry(i);
        const QString fileName = ini.readString(kSection, page);
        const int count = ini.readInteger(kSection, page + QStringLiteral("_Count"));
        if (count < 2) {
            document.dialogs().ShowInfo(document.messages()(QStringLiteral("MsgTabsNoPages")) +
                                        QStringLiteral("\r\n") + fileName);
            continue;
        }
        if (!pageKey(fileName).isEmpty())
            continue;
        addMarkedPage(fileName);
        const QString memoryKey = slTabs.last().second;
        // Values are copied from the settings file's numbering (page) to the memory key, which can
        // differ when earlier pages were dropped.
        for (const LoadDefault& d : kLoadDefaults)
            slTabProps.insert(key(memoryKey, d.suffix),
                              QString::number(ini.readInteger(kSection, key(page, d.suffix), d.value)));
        for (int s = 1; s <= count; ++s) {
            const QString sub = ini.readString(kSection, page + QStringLiteral("_Sub%1").arg(s));
            if (sub.trimmed().isEmpty())
                continue;
            pages.back().assigned.push_back(
                AssignedPage{sub, ini.readString(kSection, page + QStringLiteral("_SubName%1").arg(s))});
        }
    }
}

namespace
{

// Which of the pages hold the tabs marker. Opening a large site reads every page; two
// threads read half of them each. The marker is ASCII and holds no line break: it stands in
// a line of the page exactly when it stands in its bytes, valid UTF-8 or not (the decoder
// never takes an ASCII byte into a replacement character). A page that cannot be read is
// not offered.
std::vector<bool> pagesHoldingMarker(const QString& folder, const QStringList& names)
{
    // Kept as char rather than bool: std::vector<bool> packs bits, so the two threads writing
    // neighbouring entries would touch the same byte.
    std::vector<char> marked(size_t(names.size()), 0);
    const auto look = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            try {
                // A read failure is swallowed and the entry stays 0, so the page is not offered.
                marked[size_t(i)] = findBytes(readFileBytes(folder + names.at(i)), kTabsMarker) >= 0;
            } catch (...) {
            }
        }
    };
    // With seven names this thread reads 0..2 and the second reads 3..6; `marked` is only read
    // after the join.
    const qsizetype half = names.size() / 2;
    std::thread second(look, half, names.size());
    look(0, half);
    second.join();
    // Counts every name, read or not.
    pageIoCounters().pagesRead += names.size();
    return std::vector<bool>(marked.begin(), marked.end());
}

} // namespace

// Already listed pages are removed before the scan so they are not read. The check in the loop
// still skips a name listed by an earlier pass of the loop.
void TabsSection::ScanTabsPages(ProjectDocument& document)
{
    const QString folder = withTrailingSeparator(nativeSeparators(document.projectFolder()));
    QStringList names = htmlFilesInFolder(folder, true);
    names.sort();
    names.removeIf([this](const QString& name) { return !pageKey(name).isEmpty(); });
    const std::vector<bool> marked = pagesHoldingMarker(folder, names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (!marked[size_t(i)] || !pageKey(name).isEmpty())
            continue;
        addMarkedPage(name);
        // The presets of a newly found page.
        const QString memoryKey = slTabs.last().second;
        // The same values as `kLoadDefaults`, some written in "$" hex that `parsePropertyInteger`
        // reads.
        slTabProps.insert(key(memoryKey, kHeight), QStringLiteral("220"));
        slTabProps.insert(key(memoryKey, kColorFont), QStringLiteral("$00404040"));
        slTabProps.insert(key(memoryKey, kColorContent), QStringLiteral("16777215"));
        slTabProps.insert(key(memoryKey, kColorActive), QStringLiteral("-16777201"));
        slTabProps.insert(key(memoryKey, kColorNotActive), QStringLiteral("$00F1F1F1"));
        slTabProps.insert(key(memoryKey, kColorBar), QStringLiteral("$00CCCCCC"));
        document.markChanged(*this);
    }
}

// Needs a valid selected marked page; only the file name part is stored, with an empty title.
void TabsSection::actTabsAddExecute(ProjectDocument& document, const QString& chosenFile)
{
    if (chosenFile.isEmpty() || selectedPage < 0 || size_t(selectedPage) >= pages.size())
        return;
    pages[size_t(selectedPage)].assigned.push_back(AssignedPage{QFileInfo(chosenFile).fileName(), QString()});
    document.markChanged(*this);
}

void TabsSection::actTabsDeleteExecute(ProjectDocument& document)
{
    if (selectedPage < 0 || size_t(selectedPage) >= pages.size())
        return;
    auto& assigned = pages[size_t(selectedPage)].assigned;
    if (selectedAssigned < 0 || size_t(selectedAssigned) >= assigned.size())
        return;
    // Afterwards the selection keeps the same child index or moves to the new last child: deleting
    // index 2 of three children selects index 1. Only when none remain does it fall back to the
    // page row (-1).
    assigned.erase(assigned.begin() + selectedAssigned);
    // The selection moves to the marked page, as the list selects the row above.
    ngTabsSelectCell(selectedPage, assigned.empty() ? -1 : qMin(selectedAssigned, int(assigned.size()) - 1));
    document.markChanged(*this);
}

// Empty when no child row within range is selected.
QString TabsSection::selectedTitle() const
{
    if (selectedPage < 0 || size_t(selectedPage) >= pages.size())
        return QString();
    const auto& assigned = pages[size_t(selectedPage)].assigned;
    if (selectedAssigned < 0 || size_t(selectedAssigned) >= assigned.size())
        return QString();
    return assigned[size_t(selectedAssigned)].title;
}

void TabsSection::actTabsTitleExecute(ProjectDocument& document, const QString& title)
{
    if (selectedPage < 0 || size_t(selectedPage) >= pages.size())
        return;
    auto& assigned = pages[size_t(selectedPage)].assigned;
    if (selectedAssigned < 0 || size_t(selectedAssigned) >= assigned.size())
        return;
    assigned[size_t(selectedAssigned)].title = title;
    document.markChanged(*this);
}

// assigned = -1 selects the page row. Page-row commands (refresh, properties, add) and child-row
// commands (remove, title) exclude each other; list and label are left as they are. Indices are
// not checked here.
void TabsSection::ngTabsSelectCell(int page, int assigned)
{
    selectedPage = page;
    selectedAssigned = assigned;
    const bool child = assigned >= 0;
    commands.remove = child;
    commands.title = child;
    commands.refresh = !child;
    commands.properties = !child;
    commands.add = !child;
}

// For an unlisted file every file=key pair is shown in the error and false is returned with
// `props` untouched. Absent or unreadable values leave the caller's values in place.
bool TabsSection::tabPropertiesFor(const QString& fileName, TabProperties& props, Dialogs& dialogs) const
{
    const QString pageKeyText = pageKey(fileName);
    if (pageKeyText.isEmpty()) {
        QString listing;
        for (const auto& [name, value] : slTabs)
            listing += name + u'=' + value + QStringLiteral("\r\n");
        dialogs.ShowError(QStringLiteral("_Eintrag für \"") + fileName +
                          QStringLiteral("\" _nicht gefunden:") + QStringLiteral("\r\n") + listing);
        return false;
    }
    const auto fill = [&](const char* suffix, int& target) {
        const auto it = slTabProps.constFind(key(pageKeyText, suffix));
        if (it == slTabProps.constEnd())
            return;
        if (const std::optional<int> value = parsePropertyInteger(it.value()))
            target = *value;
    };
    fill(kHeight, props.height);
    fill(kColorFont, props.colorFontContentTab);
    fill(kColorContent, props.colorBGContent);
    fill(kColorActive, props.colorBGActiveTab);
    fill(kColorNotActive, props.colorBGNotActiveTab);
    fill(kColorBar, props.colorBarContentTab);
    return true;
}

// Stores decimal text; an unlisted file is ignored without a message.
void TabsSection::applyTabProperties(ProjectDocument& document, const QString& fileName,
                                     const TabProperties& props)
{
    const QString pageKeyText = pageKey(fileName);
    if (pageKeyText.isEmpty())
        return;
    slTabProps.insert(key(pageKeyText, kHeight), QString::number(props.height));
    slTabProps.insert(key(pageKeyText, kColorFont), QString::number(props.colorFontContentTab));
    slTabProps.insert(key(pageKeyText, kColorContent), QString::number(props.colorBGContent));
    slTabProps.insert(key(pageKeyText, kColorActive), QString::number(props.colorBGActiveTab));
    slTabProps.insert(key(pageKeyText, kColorNotActive), QString::number(props.colorBGNotActiveTab));
    slTabProps.insert(key(pageKeyText, kColorBar), QString::number(props.colorBarContentTab));
    document.markChanged(*this);
}

// An unlisted file gets default properties. The height is copied as text unchecked, but an
// unreadable colour throws through `colorValue`.
TabsRunProperties TabsSection::runPropertiesFor(const QString& fileName) const
{
    TabsRunProperties props;
    const QString pageKeyText = pageKey(fileName);
    if (pageKeyText.isEmpty())
        return props;
    const auto text = [&](const char* suffix) -> std::optional<QString> {
        const auto it = slTabProps.constFind(key(pageKeyText, suffix));
        if (it == slTabProps.constEnd())
            return std::nullopt;
        return it.value();
    };
    if (const auto height = text(kHeight))
        props.height = *height;
    if (const auto v = text(kColorActive))
        props.colorBGActiveTab = colorValue(*v);
    if (const auto v = text(kColorContent))
        props.colorBGContent = colorValue(*v);
    if (const auto v = text(kColorBar))
        props.colorBarContentTab = colorValue(*v);
    if (const auto v = text(kColorNotActive))
        props.colorBGNotActiveTab = colorValue(*v);
    if (const auto v = text(kColorFont))
        props.colorFontContentTab = colorValue(*v);
    return props;
}

void TabsSection::clear(ProjectDocument&)
{
    active = false;
    pages.clear();
    slTabs.clear();
    slTabProps.clear();
    iTabPages = 0;
    commands = Commands{};
    selectedPage = -1;
    selectedAssigned = -1;
}

// Returns the stored active flag; the list is only built when it is set.
bool TabsSection::load(const ProfileFile& ini, ProjectDocument& document)
{
    pages.clear();
    slTabs.clear();
    slTabProps.clear();
    iTabPages = 0;
    commands = Commands{};
    active = ini.readBool(kSection, QStringLiteral("Active"), false);
    // A project opened with the module on shows the list as switching it on builds it.
    if (active)
        refresh(ini, document);
    return active;
}

void TabsSection::save(ProfileFile& ini, ProjectDocument& document)
{
    try {
        // Erasing first means pages removed since the last save leave no keys behind, and an
        // inactive module leaves no section at all.
        if (ini.sectionExists(kSection))
            ini.eraseSection(kSection);
        if (!active)
            return;
        ini.writeBool(kSection, QStringLiteral("Active"), true);
        QStringList saved;
        for (const MarkedPage& marked : pages) {
            // Pages with fewer than two assigned pages are left out and the rest numbered without
            // gaps: A (3), B (1) and C (2) become Page1 = A, Page2 = C and Pages = 2.
            if (marked.assigned.size() < 2)
                continue;
            saved << marked.fileName;
            const QString page = pageEntry(int(saved.size()));
            ini.writeString(kSection, page, marked.fileName);
            for (size_t s = 0; s < marked.assigned.size(); ++s) {
                ini.writeString(kSection, page + QStringLiteral("_Sub%1").arg(s + 1),
                                marked.assigned[s].fileName);
                ini.writeString(kSection, page + QStringLiteral("_SubName%1").arg(s + 1),
                                marked.assigned[s].title);
            }
            ini.writeInteger(kSection, page + QStringLiteral("_Count"), int(marked.assigned.size()));
        }
        ini.writeInteger(kSection, QStringLiteral("Pages"), int(saved.size()));
        for (qsizetype n = 0; n < saved.size(); ++n) {
            const QString page = pageEntry(int(n + 1));
            // Values are found by file name through the memory key and written under the new
            // number; a missing value is written as the table default.
            const QString memoryKey = pageKey(saved.at(n));
            for (const LoadDefault& d : kLoadDefaults) {
                const auto it = slTabProps.constFind(key(memoryKey, d.suffix));
                const int value = (memoryKey.isEmpty() || it == slTabProps.constEnd())
                                      ? loadDefault(d.suffix)
                                      : colorValue(it.value());
                ini.writeInteger(kSection, key(page, d.suffix), value);
            }
        }
    } catch (const BrindleError& e) {
        // An unreadable value stops the remaining writes; those already made stay in `ini`.
        document.dialogs().ShowError(document.messages()(QStringLiteral("MsgErrorTabs")) +
                                     QStringLiteral("\r\n") + e.message());
    }
}

// --- the run

namespace
{

// The style blocks and the tab controls; the assigned pages of each control are handed to
// `hiding` after it.
void buildTabsPages(RunContext& context, DeferredMenuHiding& hiding)
{
    // The list comes from the settings file as the run sees it. Look values come from the open
    // document's section when there is one, looked up by file name, and otherwise are defaults.
    const ProfileFile& ini = context.ProjectIni;
    const QString folder = context.settingsProjectFolder();
    const int pageCount = ini.readInteger(kSection, QStringLiteral("Pages"));
    if (pageCount <= 0)
        return;
    const TabsSection* memory =
        context.inputs.document ? context.inputs.document->section<TabsSection>() : nullptr;

    // The style sheet is complete before any page is touched.
    const QString cssPath = folder + QStringLiteral("style/template.css");
    QStringList css = context.readPage(cssPath);
    // One block per number n, even for a blank entry, so each ".tabreiterN" class matches control
    // N's div.
    for (int n = 1; n <= pageCount; ++n) {
        const QString pageFile = ini.readString(kSection, pageEntry(n));
        const TabsRunProperties props = memory ? memory->runPropertiesFor(pageFile) : TabsRunProperties{};
        css << TabsCssBlock(n, props) << QStringLiteral("  ");
    }
    writePageLines(cssPath, css);

    for (int n = 1; n <= pageCount; ++n) {
        const QString pageFile = ini.readString(kSection, pageEntry(n));
        if (pageFile.trimmed().isEmpty())
            continue;
        // An error from `buildTabsPage` or `colorValue` stops the later pages; the style sheet is
        // already written by then.
        const std::optional<QStringList> hide = buildTabsPage(context, folder, n, pageFile, hiding);
        // Pages of a control that was not built stay reachable through the menu.
        hiding.endGroup(tabsHideJobs(hide.value_or(QStringList())));
    }
}

} // namespace

void DoTabs(RunContext& context, TabsHiding mode)
{
    // The flag tells `hiding` whether to do its hiding in one pass.
    DeferredMenuHiding hiding(context, mode == TabsHiding::InOnePass);
    try {
        buildTabsPages(context, hiding);
    } catch (...) {
        // The hiding gathered so far is carried out before the error passes on.
        hiding.finish();
        throw;
    }
    hiding.finish();
}

// Skipped when the section is absent, which `save` ensures whenever the module was saved switched
// off. Unlike `DoTabs`, this never calls `finish`.
void runTabsStep(RunContext& context)
{
    // The run carries the hiding out after this step, together with any hiding the steps
    // before left pending.
    if (context.ProjectIni.sectionExists(kSection))
        buildTabsPages(context, DeferredMenuHiding::pendingFor(context));
}

} // namespace brindle
