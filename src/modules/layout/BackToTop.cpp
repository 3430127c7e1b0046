/*
 * Keeps the back-to-top button's settings and, at run time, adds the button to the exported site.
 * BackToTopSection holds the editor's values and loads them with clamped sizes. On save it copies
 * a newly picked button picture into the project's style folder and records the picked path and
 * the copied file name. runBackToTopStep reads the BACKTOTOP section into the run context, and
 * DoBTTTemplate appends the button's CSS rules to style/template.css. Only when that succeeds does
 * DoBTT visit each page to drop an older generated block and add the jQuery script before
 * "</head>" and the button script before "</body>".
 */
#include "BackToTop.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/FolderOps.h"
#include "core/Messages.h"
#include "core/PageLines.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/RunSteps.h"
#include "core/TextFiles.h"
#include "core/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("BACKTOTOP");

// An earlier version framed its code with these lines; a page exported from a project that
// still carries them must not get the button twice.
const QString kOldBlockStart = QStringLiteral("\t\t\t\t<!-- Code by \"Brindlework\", Start - BTT  -->");
const QString kOldBlockEnd = QStringLiteral("                <!-- Code by \"Brindlework\", End - BTT -->");

// Replaces only the first match, found without regard to case, and returns a text lacking the
// placeholder unchanged. For example, "    width: ##1px;" with "60" gives "    width: 60px;".
QString replaceFirst(QString line, const QString& placeholder, const QString& value)
{
    const qsizetype at = line.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        line.replace(at, placeholder.size(), value);
    return line;
}

// Throws instead of falling back to a default, so a bad number ends the caller's try block with
// the offending text in the message.
int toInteger(const QString& text)
{
    int value = 0;
    if (!ProfileFile::parseInteger(text, value))
        throw BrindleError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// The settings hold colour numbers; only the run's own fallback for an absent key is a CSS
// colour already, and it is used as it stands rather than failing the whole step.
QString cssColor(const QString& setting, const char* runDefault)
{
    if (setting == QLatin1String(runDefault))
        return setting;
    // Any other text must be an integer colour number; one that is not makes toInteger throw.
    return ColorToHtml(quint32(toInteger(setting)));
}

// The body script prepends the button link to the body and fades it in once the window scrolls
// past scrollPixels, and out again above that. On a click it animates back to the top in 700 ms
// and returns false, so the "#" link is not followed.
QStringList bodyScriptLines(const QString& scrollPixels)
{
    const QString gap = QStringLiteral("   ");
    return {
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("  // create the back to top button"),
        QStringLiteral("  $('body').prepend('<a href=\"#\" class=\"back-to-top\">Back to Top</a>');"),
        gap,
        replaceFirst(QStringLiteral("  var amountScrolled = ##7;"), QStringLiteral("##7"), scrollPixels),
        gap,
        QStringLiteral("  $(window).scroll(function() {"),
        QStringLiteral("  if ( $(window).scrollTop() > amountScrolled ) {"),
        QStringLiteral("    $('a.back-to-top').fadeIn('slow');"),
        QStringLiteral("  } else {"),
        QStringLiteral("    $('a.back-to-top').fadeOut('slow');"),
        QStringLiteral("  }"),
        gap,
        QStringLiteral("  });"),
        gap,
        QStringLiteral("  $('a.back-to-top, a.simple-back-to-top').click(function() {"),
        QStringLiteral("  $('html, body').animate({"),
        QStringLiteral("    scrollTop: 0"),
        QStringLiteral("  }, 700);"),
        QStringLiteral("  return false;"),
        QStringLiteral("  });"),
        QStringLiteral("</script>"),
    };
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    // Files that cannot both be opened count as different, so the caller copies. The sizes are
    // compared before any bytes are read.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    return fa.readAll() == fb.readAll();
}

QString samePathKey(const QString& path)
{
    // Paths are compared only as text, after making them absolute and removing "." and ".." parts;
    // links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// --- section -------------------------------------------------------------------------

QString BackToTopSection::defaultImagePath(const ProjectDocument& document)
{
    return document.programFolder() + QStringLiteral("style/up-arrow.png");
}

void BackToTopSection::setActive(bool on, ProjectDocument& document)
{
    active = on;
    // Turning the button on fills in the default picture when none is set; turning it off leaves
    // image as it is.
    if (on && image.trimmed().isEmpty())
        image = defaultImagePath(document);
    // The section is marked changed even when `on` equals the current state.
    document.markChanged(*this);
}

QString BackToTopSection::imageOriginalLine(const Messages& messages) const
{
    // The flag is set only by a load that found an Image key; the label then prefixes the picked
    // path.
    if (!imageOriginalShown)
        return imageOriginal;
    return messages(QStringLiteral("MsgBTTImgOriginal")) + u' ' + imageOriginal;
}

void BackToTopSection::clear(ProjectDocument& document)
{
    active = false;
    image = defaultImagePath(document);
    imageOriginal.clear();
    imageOriginalShown = false;
    // These defaults match load()'s fallbacks: colour number 32768, hover colour 0, a 60 × 60
    // button, shape 0 (a round button at run time) and a 100-pixel scroll threshold.
    buttonColor = 32768;
    buttonColorOnMouse = 0;
    width = 60;
    height = 60;
    shape = 0;
    scrollPixels = 100;
}

bool BackToTopSection::load(const ProfileFile& ini, ProjectDocument&)
{
    active = ini.readBool(kSection, QStringLiteral("Active"), false);
    imageOriginal = ini.readString(kSection, QStringLiteral("ImageOriginal"));
    image = ini.readString(kSection, QStringLiteral("Image"));
    // After a load, image holds the stored copy's file name rather than the picked path, and
    // save() compares it with that same key.
    imageOriginalShown = !image.isEmpty();
    buttonColor = ini.readInteger(kSection, QStringLiteral("ButtonColor"), 32768);
    buttonColorOnMouse = ini.readInteger(kSection, QStringLiteral("ButtonColorOnMouse"), 0);
    // The spin fields keep their bounds whatever the file says.
    width = qBound(kMinSize, ini.readInteger(kSection, QStringLiteral("Width"), 60), kMaxSize);
    height = qBound(kMinSize, ini.readInteger(kSection, QStringLiteral("Height"), 60), kMaxSize);
    // Round is read into shape and pinned to 0 or 1; scrollPixels alone is taken without bounds.
    shape = qBound(0, ini.readInteger(kSection, QStringLiteral("Round"), 0), 1);
    scrollPixels = ini.readInteger(kSection, QStringLiteral("ScrollPixels"), 100);
    return active;
}

void BackToTopSection::save(ProfileFile& ini, ProjectDocument& document)
{
    // An inactive button removes the whole section, so the run skips the step.
    if (!active) {
        ini.eraseSection(kSection);
        return;
    }
    ini.writeBool(kSection, QStringLiteral("Active"), true);

    const QString storedImage = ini.readString(kSection, QStringLiteral("Image"));
    // Only a picture that differs from the stored Image key is handled, and right after a load the
    // two match. A picked "/pics/arrow.png" is copied to <project>/style/arrow.png and written as
    // ImageOriginal "/pics/arrow.png" and Image "arrow.png".
    if (image != storedImage) {
        // The project folder is read from the GENERAL section of the file being written, so a Save
        // as copies into that file's project folder.
        const QString projectFolder = withTrailingSeparator(
            nativeSeparators(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder"))));
        const QString source = nativeSeparators(image);
        const QString fileName = QFileInfo(source).fileName();
        const QString target = projectFolder + QStringLiteral("style/") + fileName;
        // The page keeps showing the picked path after a save; saving again (or saving a copy
        // of the project) must not copy the picture and ask to replace it each time, unless
        // the site lacks it.
        const bool alreadyCopied = QFileInfo::exists(target) &&
                                   (image == ini.readString(kSection, QStringLiteral("ImageOriginal")) ||
                                    sameContent(source, target));
        // Without a project folder the target would land in whatever folder we run in.
        if (!projectFolder.trimmed().isEmpty() && !alreadyCopied && QFileInfo(source).isFile() &&
            samePathKey(source) != samePathKey(target))
            CopyFolder(source, target, false, document.dialogs());
        // Both keys are written even when nothing was copied, for example without a project folder
        // or when the picked picture is missing.
        ini.writeString(kSection, QStringLiteral("ImageOriginal"), image);
        ini.writeString(kSection, QStringLiteral("Image"), QFileInfo(target).fileName());
    }

    ini.writeInteger(kSection, QStringLiteral("ButtonColor"), buttonColor);
    ini.writeInteger(kSection, QStringLiteral("ButtonColorOnMouse"), buttonColorOnMouse);
    ini.writeInteger(kSection, QStringLiteral("Width"), width);
    ini.writeInteger(kSection, QStringLiteral("Height"), height);
    ini.writeInteger(kSection, QStringLiteral("Round"), shape);
    ini.writeInteger(kSection, QStringLiteral("ScrollPixels"), scrollPixels);
}

// --- run -----------------------------------------------------------------------------

bool DoBTTTemplate(const QString& projectFolder, RunContext& context)
{
    // StyleSheetPath is set before the check, so it holds the path even when the step fails.
    context.StyleSheetPath = projectFolder + QStringLiteral("style/template.css");
    // A blank project folder would point at a style sheet relative to wherever we run.
    if (projectFolder.trimmed().isEmpty() || !QFileInfo(context.StyleSheetPath).isFile()) {
        context.dialogs.ShowFunctionError(QStringLiteral("_DoBTTTemplate"),
                                          context.msg(QStringLiteral("MsgErrorBTT")) + u' ' +
                                              context.msg(QStringLiteral("MsgErrorBTTCSS")));
        context.log(context.msg(QStringLiteral("MsgErrorBTT")) +
                    QStringLiteral(" File \"template.css\" not found!"));
        return false;
    }

    // The number of the line being built goes into the error text, so a bad value can be
    // told from a failed save.
    int k = -1;
    try {
        QStringList lines = context.readPage(context.StyleSheetPath);
        // An empty style sheet ends the step without an error box, and no page is visited.
        if (lines.isEmpty())
            return false;

        // Arguments are built before add() runs: lines whose values can fail set k first.
        const auto add = [&](int number, const QString& line) {
            k = number;
            lines.append(line);
        };
        // The corner radius is half the button width: 30 for a width of 60.
        const QString radius = QString::number(context.HalfWidth);
        const QString blank4 = QStringLiteral("    ");
        add(1, QStringLiteral("a.back-to-top {"));
        add(2, QStringLiteral("    display: none;"));
        add(3, replaceFirst(QStringLiteral("    width: ##1px;"), QStringLiteral("##1"), context.ButtonWidth));
        add(4,
            replaceFirst(QStringLiteral("    height: ##2px;"), QStringLiteral("##2"), context.ButtonHeight));
        add(5, QStringLiteral("    text-indent: -9999px;"));
        add(6, QStringLiteral("    position: fixed;"));
        add(7, QStringLiteral("    z-index: 999;"));
        add(8, QStringLiteral("    right: 20px;"));
        add(9, QStringLiteral("    bottom: 20px;"));
        k = 10;
        QString background = QStringLiteral("    background: ##3 url(\"##4\") no-repeat center 43%;");
        background = replaceFirst(background, QStringLiteral("##3"),
                                  cssColor(context.ButtonColor, kBTTDefaultButtonColor));
        background = replaceFirst(background, QStringLiteral("##4"), context.ButtonImage);
        add(10, background);
        add(11, context.RoundButton ? replaceFirst(QStringLiteral("    -webkit-border-radius: ##6px;"),
                                                   QStringLiteral("##6"), radius)
                                    : blank4);
        add(12, context.RoundButton ? replaceFirst(QStringLiteral("    -moz-border-radius: ##6px;"),
                                                   QStringLiteral("##6"), radius)
                                    : blank4);
        add(13, context.RoundButton
                    ? replaceFirst(QStringLiteral("    border-radius: ##6px;"), QStringLiteral("##6"), radius)
                    : blank4);
        add(14, QStringLiteral("}"));
        add(15, QStringLiteral("a:hover.back-to-top {"));
        k = 16;
        add(16, replaceFirst(QStringLiteral("    background-color: ##5;"), QStringLiteral("##5"),
                             cssColor(context.ButtonColorOnMouse, kBTTDefaultButtonColorOnMouse)));
        add(17, QStringLiteral("}"));

        k = 999;
        // The rules are appended after the sheet's existing content, and the whole sheet is
        // rewritten.
        writePageLines(context.StyleSheetPath, lines);
        context.log(QStringLiteral("BTT-Body-Item set"));
        return true;
    } catch (const std::exception& e) {
        const QString text = context.msg(QStringLiteral("MsgErrorBTT")) + u' ' + QString::number(k) +
                             QStringLiteral(":\r\n") + errorText(e);
        context.dialogs.ShowFunctionError(QStringLiteral("_DoBTTTemplate"), text);
        context.log(text);
        return false;
    }
}

void DoBTT(const QString& pagePath, RunContext& context)
{
    try {
        // One read and at most one write per page: what the page would hold after each of
        // the two saves is kept in memory, so the result is the same as saving twice.
        const QStringList onDisk = context.readPage(pagePath);
        const qsizetype n = onDisk.size();
        if (n == 0)
            return;
        QStringList lines = onDisk;
        QStringList doneLines; // logged once the page is written
        bool changed = false;

        // The old block is found by its exact frame lines, the start's tabs and the end's spaces
        // included, and every line from start to end is removed.
        const qsizetype start = firstLineContaining(lines, kOldBlockStart);
        if (start >= 0) {
            const qsizetype end = firstLineContaining(lines, kOldBlockEnd, start + 1);
            // A start without an end throws, and the catch below leaves the page unwritten; the
            // message gives the start's 1-based line.
            if (end < 0)
                throw BrindleError(
                    QStringLiteral("The block that begins in line %1 has no end marker").arg(start + 1));
            lines.remove(start, end - start + 1);
            // Logged at once, although the removal reaches disk only with the later write.
            context.log(QStringLiteral("old btt deleted"));
        }

        const qsizetype head = firstLineContaining(lines, QStringLiteral("</head>"));
        if (head >= 0) {
            // The jQuery script goes directly before the first "</head>" line, which moves down by
            // one.
            lines.insert(
                head, QStringLiteral("    <script src=\"%1\"></script>").arg(QLatin1String(kJQuery1113Url)));
            changed = true;
            doneLines << QStringLiteral("BTT-Header-Item set");
        } else {
            // Nothing was saved, so a removed block comes back with the page as it is on disk.
            lines = onDisk;
            // n is the page's line count as read: a 40-line page logs "ERROR Header-End not found:
            // 40 / 39".
            doneLines << QStringLiteral("ERROR Header-End not found: %1 / %2").arg(n).arg(n - 1);
        }

        // m counts the lines after the head step: one more for the inserted script, or fewer by a
        // removed block's lines.
        const qsizetype m = lines.size();
        const qsizetype body = firstLineContaining(lines, QStringLiteral("</body>"));
        if (body >= 0) {
            // The body script goes before the first "</body>", searched in lines that may already
            // hold the head script.
            const QStringList script = bodyScriptLines(context.ScrollPixels);
            for (qsizetype i = 0; i < script.size(); ++i)
                lines.insert(body + i, script.at(i));
            changed = true;
            doneLines << QStringLiteral("BTT-Body-Item set");
        } else {
            doneLines << QStringLiteral("ERROR Body-End not found: %1 / %2").arg(m).arg(m - 1);
        }

        // A page where neither tag was found is not written, even with an old block in it, because
        // the head branch restored the lines as read.
        if (changed)
            writePageLines(pagePath, lines);
        // The outcome lines are logged after the write, so a failed write logs its error instead
        // of them.
        for (const QString& line : doneLines)
            context.log(line);
    } catch (const std::exception& e) {
        // Every failure here is reported with line -1, whichever step failed.
        const QString text =
            context.msg(QStringLiteral("MsgErrorHeader")) + QStringLiteral(" -1:\r\n") + errorText(e);
        context.dialogs.ShowFunctionError(QStringLiteral("_DoBTT"), text);
        context.log(text);
    }
}

void runBackToTopStep(RunContext& context)
{
    const ProfileFile& ini = context.ProjectIni;
    // The step runs only when BACKTOTOP exists and says Active; save() erases the section for an
    // inactive button.
    if (!ini.sectionExists(kSection) || !ini.readBool(kSection, QStringLiteral("Active"), false))
        return;
    context.log(QStringLiteral("Start BackToTop"));
    context.ProjectFolder = context.settingsProjectFolder();
    context.log(QStringLiteral("    Project-Folder: ") + context.ProjectFolder);

    // The values are kept as text, with the run's own defaults for absent keys; cssColor turns the
    // colours into CSS later.
    context.ButtonColor =
        ini.readString(kSection, QStringLiteral("ButtonColor"), QLatin1String(kBTTDefaultButtonColor));
    context.ButtonColorOnMouse = ini.readString(kSection, QStringLiteral("ButtonColorOnMouse"),
                                                QLatin1String(kBTTDefaultButtonColorOnMouse));
    context.ButtonWidth = ini.readString(kSection, QStringLiteral("Width"), QStringLiteral("60"));
    context.ButtonHeight = ini.readString(kSection, QStringLiteral("Height"), QStringLiteral("60"));
    // Round 0, the editor's default shape, means a round button, and any other value a square one.
    context.RoundButton = ini.readInteger(kSection, QStringLiteral("Round"), 0) == 0;
    context.ButtonImage = ini.readString(kSection, QStringLiteral("Image"), QLatin1String(kBTTDefaultImage));
    // Integer division: a Width of "61" gives 30. A Width that is not an integer throws here, and
    // nothing in this function catches it.
    context.HalfWidth = toInteger(context.ButtonWidth) / 2;
    context.ScrollPixels = ini.readString(kSection, QStringLiteral("ScrollPixels"), QStringLiteral("100"));

    // Without the CSS rules, no page is touched.
    if (!DoBTTTemplate(context.ProjectFolder, context))
        return;
    // DoBTT reports std::exception failures of a page itself and returns, so the visit goes on
    // with the next page.
    visitPages(context, context.ProjectFolder, false, [&](const QString& page) { DoBTT(page, context); });
}

} // namespace brindle
