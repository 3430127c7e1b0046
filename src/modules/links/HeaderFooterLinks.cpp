/*
 * Edits and runs the HEADER and FOOTER link areas: clickable regions or linked words on the site's
 * header and footer. LinkMapSection holds the areas as text rows, moves them through the edit
 * fields with selectRow, actSave, actNew and actDel, and writes them as numbered keys. The run
 * step reads those keys back from the settings file, measures the header or footer picture, and
 * hands each page that visitPages yields to doLinkMap. From release 13 on, matching subject text
 * is wrapped in anchors; below that, an earlier inserted block is replaced with a fresh image map.
 * One Twin record carries every name and log text that differs, so header and footer share one
 * code path.
 */
#include "HeaderFooterLinks.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/RunSteps.h"
#include "core/TextFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <vector>

namespace brindle
{

namespace
{

// What tells the twins apart: names, pictures and log texts.
struct Twin {
    QString section;     // HEADER
    QString name;        // "Header" in the block markers
    QString operation;   // _DoHeaderLink
    QString errorKey;    // MsgErrorHeader
    QString startLine;   // Start Header-Link
    QString pictureBase; // style/top
    QString imgSource;   // style/top.png
    QString imgAlt;      // HeaderNew
    QString mapName;     // HeaderLinks
    QString removedLine; // old header link deleted
    QString setLine;     // "Header-Link " + count + setInfix + path
    // The footer's infix is " _set: ", so the two set lines differ by more than the name.
    QString setInfix;    // " set: "
    QString set13Line;   // Header-Link13 set:
    QString notFound13;  // ERROR Header-Text13 not found 1
};

// Built on first call and returned by reference, so every use shares one instance.
const Twin& headerTwin()
{
    static const Twin twin{QStringLiteral("HEADER"),
                           QStringLiteral("Header"),
                           QStringLiteral("_DoHeaderLink"),
                           QStringLiteral("MsgErrorHeader"),
                           QStringLiteral("Start Header-Link"),
                           QStringLiteral("style/top"),
                           QStringLiteral("style/top.png"),
                           QStringLiteral("HeaderNew"),
                           QStringLiteral("HeaderLinks"),
                           QStringLiteral("old header link deleted"),
                           QStringLiteral("Header-Link "),
                           QStringLiteral(" set: "),
                           QStringLiteral("Header-Link13 set: "),
                           QStringLiteral("ERROR Header-Text13 not found 1")};
    return twin;
}

const Twin& footerTwin()
{
    static const Twin twin{QStringLiteral("FOOTER"),
                           QStringLiteral("Footer"),
                           QStringLiteral("_DoFooterLink"),
                           QStringLiteral("MsgErrorFooter"),
                           QStringLiteral("Start Footer-Link"),
                           QStringLiteral("style/bottom"),
                           QStringLiteral("style/bottom.png"),
                           QStringLiteral("FooterNew"),
                           QStringLiteral("FooterLinks"),
                           QStringLiteral("old Footer-Link removed"),
                           QStringLiteral("Footer-Link "),
                           QStringLiteral(" _set: "),
                           QStringLiteral("Footer-Link13 set: "),
                           QStringLiteral("ERROR Footer-Text13 not found 1")};
    return twin;
}

// Numbered settings keys, counted from 1: key("Link", 3) gives "Link3".
QString key(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

// An area as the run reads it from the settings file.
struct RunArea {
    QString subject;
    QString link;
    // -1 marks a coordinate missing from the settings file; it goes into the map's coords
    // unchanged.
    qint64 left = -1;
    qint64 top = -1;
    qint64 width = -1;
    qint64 height = -1;
    bool newWindow = false;
};

// Reads areas 1..count; a count of zero or less gives an empty list, and the reserve is clamped so
// a negative count cannot become a huge size.
std::vector<RunArea> readRunAreas(const ProfileFile& ini, const QString& section, int count)
{
    std::vector<RunArea> areas;
    areas.reserve(size_t(std::max(count, 0)));
    for (int n = 1; n <= count; ++n) {
        RunArea area;
        area.subject = ini.readString(section, key("Subject", n));
        area.link = ini.readString(section, key("Link", n));
        area.left = ini.readInteger(section, key("Left", n), -1);
        area.top = ini.readInteger(section, key("Top", n), -1);
        area.width = ini.readInteger(section, key("Width", n), -1);
        area.height = ini.readInteger(section, key("Height", n), -1);
        // Only a Target of exactly 1 opens a new window; any other value keeps the same one.
        area.newWindow = ini.readInteger(section, key("Target", n), 0) == 1;
        areas.push_back(area);
    }
    return areas;
}

// The start marker has four tabs and two spaces before "-->", the end marker sixteen spaces and
// one; insertImageMap finds old blocks by these exact texts, so they must match what earlier runs
// wrote.
QString blockStartMarker(const Twin& twin)
{
    return QString(4, u'\t') + QStringLiteral("<!-- Code by \"Brindlework\", Start - ") + twin.name +
           QStringLiteral("  -->");
}

QString blockEndMarker(const Twin& twin)
{
    return QString(16, u' ') + QStringLiteral("<!-- Code by \"Brindlework\", End - ") + twin.name +
           QStringLiteral(" -->");
}

// Release 13 and later: wraps the subjects of the first line that holds any of them in
// links; the page is written only when a line changed.
void linkSubjects(const Twin& twin, const QString& page, QStringList& lines,
                  const std::vector<RunArea>& areas, int& lastArea, RunContext& context)
{
    // Only lines holding this mark are candidates, and a subject matches only when it follows the
    // mark directly.
    const QString textMark = QStringLiteral("_text\">");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& asRead = lines.at(i);
        if (!asRead.contains(textMark))
            continue;
        QString built = asRead;
        bool changed = false;
        // Every matching area is applied to the same line in turn, each editing the text the
        // previous one left; lastArea keeps the last one applied for the error message.
        for (size_t n = 0; n < areas.size(); ++n) {
            const RunArea& area = areas[n];
            // An empty subject would match every text line and put an empty link in front
            // of its markup.
            if (area.subject.isEmpty() || !asRead.contains(textMark + area.subject))
                continue;
            const QString anchor =
                area.newWindow ? QStringLiteral("<a href=\"##1\" target=\"_blank\">##2</a>")
                               : QStringLiteral("<a href=\"##1\" onclick=\"return "
                                                "pagoraengine.utils.location('##1', null, false)\">##2</a>");
            // The search is case-insensitive and starts at the line's beginning, so the first
            // occurrence anywhere in the built line is wrapped; if none is found only the
            // placeholders below are filled.
            const qsizetype at = built.indexOf(area.subject, 0, Qt::CaseInsensitive);
            if (at >= 0)
                built.replace(at, area.subject.size(), anchor);
            // ##1 fills both the href and, in the same-window form, the onclick argument with the
            // link.
            built.replace(QStringLiteral("##1"), area.link, Qt::CaseInsensitive);
            built.replace(QStringLiteral("##2"), area.subject, Qt::CaseInsensitive);
            changed = true;
            lastArea = int(n) + 1;
        }
        // Only the first line with a match is changed and written; later lines stay as they are
        // even if they hold subjects.
        if (changed) {
            lines[i] = built;
            writePageLines(page, lines);
            context.log(twin.set13Line + page);
            return;
        }
    }
    // Reached only when no line had a match, so the page is not written.
    context.log(twin.notFound13);
}

// Below release 13: removes the block of an earlier run and inserts an image map.
void insertImageMap(const Twin& twin, bool header, const QString& page, QStringList& lines,
                    const std::vector<RunArea>& areas, int count, int& lastArea, RunContext& context)
{
    // Taken before the old block is removed; it bounds the search and its last index appears in
    // the logs.
    const qsizetype linesRead = lines.size();
    const QString startMarker = blockStartMarker(twin);
    const QString endMarker = blockEndMarker(twin);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(startMarker))
            continue;
        qsizetype end = i;
        while (end < lines.size() && !lines.at(end).contains(endMarker))
            ++end;
        if (end >= lines.size())
            throw BrindleError(
                QStringLiteral("The block inserted by an earlier run from line %1 has no end line "
                               "(%2)")
                    .arg(i + 1)
                    .arg(endMarker.trimmed()));
        // Both marker lines go with the block: start at index 10 and end at 18 removes nine lines.
        // Only the first block found is removed.
        lines.erase(lines.begin() + i, lines.begin() + end + 1);
        context.log(twin.removedLine);
        break;
    }

    // The search examines the lines the page had when read, but never past its current
    // end: removing an old block may have shortened it.
    const qsizetype limit = std::min(linesRead, lines.size());
    const QString pageMark = QStringLiteral("<div id=\"zqPage\">");
    const QString headerMark = QStringLiteral("<div id=\"zqHeader\">");
    const QString footerMark = QStringLiteral("<div id=\"zqFooter\">");
    const QString highest = QString::number(linesRead - 1);
    qsizetype insertAt = -1;
    qsizetype examined = 0;
    for (qsizetype i = 0; i < limit; ++i) {
        examined = i + 1;
        // The header block goes two lines below the header div, which must directly follow the
        // page div: page div at 5, header div at 6, block inserted at 8. A page div not so
        // followed is logged and the search goes on.
        if (header) {
            if (!lines.at(i).contains(pageMark))
                continue;
            if (i + 1 < lines.size() && lines.at(i + 1).contains(headerMark)) {
                insertAt = i + 3;
                break;
            }
            context.log(QStringLiteral("ERROR Header-Text not found 2: ") + QString::number(i) +
                        QStringLiteral(" / ") + highest);
        } else if (lines.at(i).contains(footerMark)) {
            // The footer block goes directly after the footer div line.
            insertAt = i + 1;
            break;
        }
    }
    // examined is how many lines were looked at, logged against the highest index the page had
    // when read.
    if (insertAt < 0) {
        context.log((header ? QStringLiteral("ERROR Header-Text not found 1: ")
                            : QStringLiteral("ERROR Footer-Text not found 2: ")) +
                    QString::number(examined) + QStringLiteral(" / ") + highest);
        return;
    }
    // Inserting at the page's size appends; only a larger index, possible when the page ends right
    // after the header div, throws.
    if (insertAt > lines.size())
        throw BrindleError(QStringLiteral("The page ends inside the header element (line %1 of %2)")
                               .arg(insertAt)
                               .arg(lines.size()));

    QStringList block;
    block << startMarker;
    // Width and height are the picture size measured in runLinkMapStep.
    block << QString(20, u' ') + QStringLiteral("<img src=\"") + twin.imgSource +
                 QStringLiteral("\" width=\"") + QString::number(context.ImageWidth) +
                 QStringLiteral("\" height=\"") + QString::number(context.ImageHeight) +
                 QStringLiteral("\" border=\"0\" alt=\"") + twin.imgAlt + QStringLiteral("\" usemap=\"#") +
                 twin.mapName + QStringLiteral("\">");
    block << QString(20, u' ') + QStringLiteral("<map name=\"") + twin.mapName + QStringLiteral("\">");
    for (size_t n = 0; n < areas.size(); ++n) {
        const RunArea& area = areas[n];
        // Coords are left, top, right, bottom: left 10, top 5, width 100, height 20 give
        // "10,5,110,25".
        QString line = QString(24, u' ') + QStringLiteral("<area shape=\"rect\" coords=\"") +
                       QString::number(area.left) + u',' + QString::number(area.top) + u',' +
                       QString::number(area.left + area.width) + u',' +
                       QString::number(area.top + area.height) + QStringLiteral("\" href=\"") + area.link +
                       u'"';
        if (area.newWindow)
            line += QStringLiteral(" target=\"_blank\"");
        line += QStringLiteral(" alt=\"") + area.subject + QStringLiteral("\" title=\"") + area.subject +
                QStringLiteral("\">");
        block << line;
        lastArea = int(n) + 1;
    }
    block << QString(20, u' ') + QStringLiteral("</map>");
    block << endMarker;

    // Inserting at increasing indices keeps the block's own line order.
    for (qsizetype k = 0; k < block.size(); ++k)
        lines.insert(insertAt + k, block.at(k));
    writePageLines(page, lines);
    context.log(twin.setLine + QString::number(count) + twin.setInfix + page);
}

void doLinkMap(const Twin& twin, bool header, const QString& page, int count, RunContext& context)
{
    // A lastArea of -1 in the error text means the failure came before any area was applied.
    int lastArea = -1;
    try {
        QStringList lines = context.readPage(page);
        // A page that reads as no lines is skipped without a log line.
        if (lines.isEmpty())
            return;
        const std::vector<RunArea> areas = readRunAreas(context.ProjectIni, twin.section, count);
        if (context.inputs.release >= 13)
            linkSubjects(twin, page, lines, areas, lastArea, context);
        else
            insertImageMap(twin, header, page, lines, areas, count, lastArea, context);
    } catch (const std::exception& e) {
        const QString text = context.msg(twin.errorKey) + u' ' + QString::number(lastArea) +
                             QStringLiteral(":\r\n") + errorText(e);
        context.dialogs.ShowFunctionError(twin.operation, text);
        context.log(text);
    }
}

void runLinkMapStep(const Twin& twin, RunContext& context, void (*doPage)(const QString&, int, RunContext&))
{
    if (!context.ProjectIni.sectionExists(twin.section))
        return;
    context.log(twin.startLine);
    // Set here for the picture lookup and the page visits that follow.
    context.ProjectFolder = context.settingsProjectFolder();
    context.log(QStringLiteral("    Project-Folder: ") + context.ProjectFolder);

    // The .png picture is preferred; the .jpg name is used whenever no png file exists, even if it
    // is missing too, and then reading fails below.
    QString picture = context.ProjectFolder + twin.pictureBase + QStringLiteral(".png");
    if (!QFileInfo(picture).isFile())
        picture = context.ProjectFolder + twin.pictureBase + QStringLiteral(".jpg");
    QImageReader reader(picture);
    // size() may come from the image header alone; an invalid size falls back to a full decode,
    // and a failed decode throws out of the step, since this runs outside doLinkMap's catch.
    QSize size = reader.size();
    if (!size.isValid()) {
        const QImage image = reader.read();
        size = image.size();
        if (image.isNull())
            throw BrindleError(picture + QStringLiteral(": ") + reader.errorString());
    }
    context.ImageWidth = size.width();
    context.ImageHeight = size.height();

    // Stored in the context for the page visitor; with no count the picture is still measured but
    // no page is touched.
    context.SectionCount = context.ProjectIni.readInteger(twin.section, QStringLiteral("Count"), 0);
    if (context.SectionCount <= 0)
        return;
    visitPages(context, context.ProjectFolder, true,
               [&](const QString& page) { doPage(page, context.SectionCount, context); });
}

} // namespace

void LinkMapSection::clear(ProjectDocument&)
{
    areas.clear();
    selectedRow = -1;
    subject.clear();
    link.clear();
    newWindow = false;
    // A cleared section shows 0 in the coordinate fields, whereas actNew leaves them blank.
    left = top = width = height = QStringLiteral("0");
}

bool LinkMapSection::load(const ProfileFile& ini, ProjectDocument&)
{
    areas.clear();
    selectedRow = -1;
    const int count = ini.readInteger(name(), QStringLiteral("Count"), 0);
    // Every value is kept as text, Target included, so a row passes through save unchanged.
    for (int n = 1; n <= count; ++n)
        areas.append(LinkArea{ini.readString(name(), key("Subject", n)),
                              ini.readString(name(), key("Link", n)), ini.readString(name(), key("Left", n)),
                              ini.readString(name(), key("Top", n)), ini.readString(name(), key("Width", n)),
                              ini.readString(name(), key("Height", n)),
                              ini.readString(name(), key("Target", n))});
    return count > 0;
}

void LinkMapSection::save(ProfileFile& ini, ProjectDocument&)
{
    // The whole section is erased first, so keys of areas removed since the last save do not
    // remain; with no areas it stays absent.
    if (ini.sectionExists(name()))
        ini.eraseSection(name());
    if (areas.isEmpty())
        return;
    ini.writeInteger(name(), QStringLiteral("Count"), int(areas.size()));
    for (int i = 0; i < areas.size(); ++i) {
        const LinkArea& area = areas.at(i);
        const int n = i + 1;
        ini.writeString(name(), key("Subject", n), area.subject);
        ini.writeString(name(), key("Link", n), area.link);
        ini.writeString(name(), key("Left", n), area.left);
        ini.writeString(name(), key("Top", n), area.top);
        ini.writeString(name(), key("Width", n), area.width);
        ini.writeString(name(), key("Height", n), area.height);
        ini.writeString(name(), key("Target", n), area.target);
    }
}

void LinkMapSection::actNew()
{
    subject.clear();
    link.clear();
    left.clear();
    top.clear();
    width.clear();
    height.clear();
    newWindow = false;
    // The next save appends instead of overwriting the selected row.
    newEntryMode = true;
    saveEnabled = false;
    deleteEnabled = false;
}

void LinkMapSection::fieldsEdited()
{
    // Saving needs a subject and a link; the coordinates may stay empty.
    saveEnabled = !subject.isEmpty() && !link.isEmpty();
}

void LinkMapSection::actSave(ProjectDocument& document)
{
    // Target is "1" or empty, which the run reads as new window or same window.
    const LinkArea area{subject, link, left, top, width, height, newWindow ? QStringLiteral("1") : QString()};
    if (newEntryMode)
        areas.append(area);
    else if (selectedRow >= 0 && selectedRow < areas.size())
        areas[selectedRow] = area;
    // Reached also when editing with a row out of range: the list is unchanged, yet the document
    // is marked changed and the fields are cleared.
    document.markChanged(*this);
    actNew();
}

void LinkMapSection::selectRow(int row)
{
    if (row < 0 || row >= areas.size())
        return;
    // Switches to editing this row; save stays off until fieldsEdited runs.
    selectedRow = row;
    const LinkArea& area = areas.at(row);
    subject = area.subject;
    link = area.link;
    left = area.left;
    top = area.top;
    width = area.width;
    height = area.height;
    newWindow = area.target == QLatin1String("1");
    newEntryMode = false;
    saveEnabled = false;
    deleteEnabled = true;
}

bool LinkMapSection::actDel(ProjectDocument& document)
{
    if (selectedRow < 0 || selectedRow >= areas.size())
        return false;
    // Nothing is removed unless the answer is Yes; any other answer returns false.
    if (document.dialogs().AskQuestion(document.messages()(QStringLiteral("MsgQuestionDelEntry")), false) !=
        BoxAnswer::Yes)
        return false;
    areas.removeAt(selectedRow);
    selectedRow = -1;
    actNew();
    document.markChanged(*this);
    return true;
}

void runHeaderLinksStep(RunContext& context)
{
    runLinkMapStep(headerTwin(), context, &DoHeaderLink);
}

void runFooterLinksStep(RunContext& context)
{
    runLinkMapStep(footerTwin(), context, &DoFooterLink);
}

// The per-page entry, also handed to runLinkMapStep as the visitor for header pages.
void DoHeaderLink(const QString& page, int count, RunContext& context)
{
    doLinkMap(headerTwin(), true, page, count, context);
}

void DoFooterLink(const QString& page, int count, RunContext& context)
{
    doLinkMap(footerTwin(), false, page, count, context);
}

} // namespace brindle
