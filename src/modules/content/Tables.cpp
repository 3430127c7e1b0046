/*
 * Keeps the project's table list and settings sections in step with the table editor's working
 * files, and at run time puts each table's stored HTML into the page that carries its marker. The
 * module page fills `rows` only through actTableRefreshExecute, which scans the pages for
 * "@@@table_" markers. load() leaves the list empty and snapshots the TABLE and marker sections in
 * m_stored, so save() can carry them over unchanged. With a refreshed list, save() rewrites TABLE,
 * copies each working file into its marker's section, drops sections of markers no longer found,
 * and deletes the working files. DoTables reads each page once, lets placeTable comment out the
 * marked text object and insert the framed table, and writes each changed page once.
 */
#include "Tables.h"

#include "ListValue.h"
#include "TableGrid.h"
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace brindle
{

namespace
{

const QString kTableSection = QStringLiteral("TABLE");

// True for the characters tableFileName escapes: control characters (below 0x20 and DEL), both
// path separators, the dot, "%" itself so an escape cannot be mistaken for plain text, and the
// characters a Windows file name refuses.
bool isUnsafeInFileName(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return true;
    switch (u) {
    case u'/':
    case u'\\':
    case u'.':
    case u'%':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return false;
    }
}

// The key of the i-th listed marker in TABLE, counted from 1: tableKey(3) gives "Table3".
QString tableKey(int i)
{
    return QStringLiteral("Table") + QString::number(i);
}

// The markers TABLE lists under Table1..Table<Count>, in that order; a missing Count gives an
// empty list. Blank entries keep their place here, and the callers skip them.
QStringList listedMarkers(const ProfileFile& ini)
{
    QStringList markers;
    const int count = ini.readInteger(kTableSection, QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i)
        markers << ini.readString(kTableSection, tableKey(i));
    return markers;
}

bool containsMarker(const std::vector<TablesSection::Row>& rows, const QString& marker)
{
    // Section names compare without regard to letter case, so markers do too here.
    for (const auto& row : rows)
        if (row.marker.compare(marker, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Removes every *.tmp file, hidden ones included, from the Temp folder. save() calls it after the
// listed working files were copied, so working files of tables that are not listed go too.
void deleteWorkingFiles(const QString& programFolder)
{
    QDir temp(programFolder + QStringLiteral("Temp"));
    if (!temp.exists())
        return;
    for (const QString& name : temp.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden))
        temp.remove(name);
}

} // namespace

QString tableMarkerInLine(const QString& line)
{
    // Only the first prefix on the line counts, and the marker is the prefix plus the next five
    // characters: "<p>@@@table_abcde</p>" gives "@@@table_abcde". A prefix closer than 14
    // characters to the line's end gives a shorter string.
    const qsizetype at = line.indexOf(QLatin1String(kTableMarkerPrefix));
    return at < 0 ? QString() : line.mid(at, kTableMarkerLength);
}

QString tableFileName(const QString& marker)
{
    QString name;
    // Each unsafe character becomes "%" and its code in two upper-case hex digits, and the rest is
    // copied: "@@@table_a.b/c" becomes "@@@table_a%2Eb%2Fc". Every unsafe code is below 0x80, so
    // two digits always suffice.
    for (const QChar c : marker) {
        if (isUnsafeInFileName(c))
            name += u'%' + QStringLiteral("%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        else
            name += c;
    }
    return name;
}

QString tableWorkingFilePath(const QString& programFolder, const QString& marker)
{
    return withTrailingSeparator(programFolder) + QStringLiteral("Temp/") + tableFileName(marker) +
           QStringLiteral(".tmp");
}

// ---------------------------------------------------------------------------------------
// The module page's state

std::vector<TablesSection::Row> TablesSection::scanFolder(const QString& projectFolder)
{
    std::vector<Row> found;
    const QString folder = withTrailingSeparator(nativeSeparators(projectFolder));
    // Every marker found becomes a row with the page's bare file name. A page with several marked
    // lines gives several rows, the same marker in two pages gives two rows, and a line with two
    // markers yields only its first.
    for (const QString& name : htmlFilesInFolder(folder, false)) {
        for (const QString& line : readPageLines(folder + name)) {
            const QString marker = tableMarkerInLine(line);
            if (!marker.isEmpty())
                found.push_back({name, marker});
        }
    }
    return found;
}

bool TablesSection::actTableRefreshExecute(ProjectDocument& document)
{
    // Without the folder nothing is scanned, and rows, selection and editEnabled keep their
    // values.
    if (!document.projectFolderExists()) {
        const Messages& msg = document.messages();
        document.dialogs().ShowFunctionError(QStringLiteral("actTableRefreshExecute"),
                                             msg(QStringLiteral("MsgErrorProject1")) +
                                                 withTrailingSeparator(document.projectFolder()) +
                                                 msg(QStringLiteral("MsgErrorProject2")));
        return false;
    }
    try {
        // rows is assigned only once the scan returns, so a thrown error leaves the previous list
        // in place.
        rows = scanFolder(document.projectFolder());
    } catch (const std::exception& e) {
        document.dialogs().ShowFunctionError(QStringLiteral("actTableRefreshExecute"),
                                             document.messages()(QStringLiteral("MsgErrorGeneral")) +
                                                 QStringLiteral("\r\n") + errorText(e));
        return false;
    }
    editEnabled = !rows.empty();
    // The first table is selected whenever any was found; with no marker in the pages, nothing is
    // selected and editing is off.
    selectedRow = rows.empty() ? -1 : 0;
    emit document.changed();
    return true;
}

void TablesSection::tableEdited(ProjectDocument& document, bool tableChanged)
{
    // Only a real edit marks the section changed, and wantsSave() then lets save() run as long as
    // the list is not empty.
    if (tableChanged)
        document.markChanged(*this);
}

void TablesSection::clear(ProjectDocument&)
{
    rows.clear();
    selectedRow = -1;
    editEnabled = false;
    m_stored.clear();
}

bool TablesSection::load(const ProfileFile& ini, ProjectDocument&)
{
    // The list is never read from the file: it stays empty until the next refresh, while
    // remember() keeps the sections so that a Save as can still write them. The result says
    // whether TABLE lists any table.
    rows.clear();
    selectedRow = -1;
    editEnabled = false;
    remember(ini);
    return ini.readInteger(kTableSection, QStringLiteral("Count"), 0) > 0;
}

void TablesSection::remember(const ProfileFile& ini)
{
    // The snapshot is rebuilt from scratch. A file without TABLE leaves it empty, so a later
    // save() with an empty list writes nothing.
    m_stored.clear();
    if (!ini.sectionExists(kTableSection))
        return;
    QStringList sections{kTableSection};
    // Blank markers are skipped, and a section already in the snapshot (names compared without
    // case) is not taken twice, so a marker listed twice is stored once.
    for (const QString& marker : listedMarkers(ini))
        if (!marker.trimmed().isEmpty())
            sections << marker;
    for (const QString& section : sections) {
        if (!ini.sectionExists(section) || stored(section))
            continue;
        Entries entries;
        for (const QString& key : ini.keys(section))
            entries.append({key, ini.readString(section, key)});
        m_stored.emplace_back(section, entries);
    }
}

const TablesSection::Entries* TablesSection::stored(const QString& section) const
{
    // A linear search that returns the first match found without regard to case. The pointer
    // points into m_stored and is invalidated by its next clear or emplace_back.
    for (const auto& [name, entries] : m_stored)
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            return &entries;
    return nullptr;
}

void TablesSection::writeEntries(ProfileFile& ini, const QString& section, const Entries& entries)
{
    // Erasing first means that keys the snapshot lacks do not survive in the target file.
    ini.eraseSection(section);
    for (const auto& [key, value] : entries)
        ini.writeString(section, key, value);
}

void TablesSection::save(ProfileFile& ini, ProjectDocument& document)
{
    if (rows.empty()) {
        // Only a copy of the project gets here: carry the tables over as they were read.
        for (const auto& [section, entries] : m_stored)
            writeEntries(ini, section, entries);
        return;
    }
    // The markers the target file listed before this save, needed further down to drop the
    // sections of tables that have since vanished from the pages.
    const QStringList before = listedMarkers(ini);
    ini.eraseSection(kTableSection);
    ini.writeInteger(kTableSection, QStringLiteral("Count"), int(rows.size()));
    // Rows are written in list order, row 0 under TABLE1, with upper-case keys.
    for (size_t i = 0; i < rows.size(); ++i)
        ini.writeString(kTableSection, tableKey(int(i) + 1).toUpper(), rows[i].marker);

    for (const Row& row : rows) {
        // A blank marker keeps its place in the list, but gets no section and no working-file
        // lookup.
        if (row.marker.trimmed().isEmpty())
            continue;
        const QString workingFile = tableWorkingFilePath(document.programFolder(), row.marker);
        // A working file, when present, has its TABLE section copied key by key under the marker's
        // name. Keys it lacks get the editor's defaults: Border on, the other switches off,
        // columns of 33 % aligned "L".
        if (QFileInfo(workingFile).isFile()) {
            const ProfileFile working(workingFile);
            const QString src = kTableSection;
            // The old section is erased, so keys such as Col5 from a former wider table do not
            // linger.
            ini.eraseSection(row.marker);
            ini.writeString(row.marker, QStringLiteral("Src"), row.fileName);
            for (const char* key : {"Header", "Footer", "AutoRow"})
                ini.writeBool(row.marker, QLatin1String(key),
                              working.readBool(src, QLatin1String(key), false));
            ini.writeBool(row.marker, QStringLiteral("Border"),
                          working.readBool(src, QStringLiteral("Border"), true));
            const int columns = working.readInteger(src, QStringLiteral("ColCount"), 0);
            ini.writeInteger(row.marker, QStringLiteral("ColCount"), columns);
            ini.writeInteger(row.marker, QStringLiteral("RowCount"),
                             working.readInteger(src, QStringLiteral("RowCount"), 0));
            // Columns are numbered from 0: ColCount 3 copies Col0..Col2 and ColAlign0..ColAlign2.
            for (int c = 0; c < columns; ++c) {
                const QString col = QStringLiteral("Col") + QString::number(c);
                const QString align = QStringLiteral("ColAlign") + QString::number(c);
                ini.writeInteger(row.marker, col,
                                 working.readInteger(src, col, TableGrid::kDefaultColumnPercent));
                ini.writeString(row.marker, align, working.readString(src, align, QStringLiteral("L")));
            }
            ini.writeString(row.marker, QStringLiteral("HTML"),
                            working.readString(src, QStringLiteral("HTML")));
            ini.writeString(row.marker, QStringLiteral("Content"),
                            working.readString(src, QStringLiteral("Content")));
            // The file is removed once copied. When two rows share a marker, the later rows find
            // no working file but an existing section, so the first row's page stays as Src.
            QFile::remove(workingFile);
        } else if (!ini.sectionExists(row.marker)) {
            // A copy of the project into a new file: the table's section as it was read.
            if (const Entries* entries = stored(row.marker))
                writeEntries(ini, row.marker, *entries);
        }
    }

    // A marker counts as kept when any row carries it, compared without case, so "@@@TABLE_abcde"
    // in the old list survives a row with "@@@table_abcde".
    for (const QString& marker : before)
        // Only marker sections: a hand-edited list must not take GENERAL or a module with it.
        if (marker.startsWith(QLatin1String(kTableMarkerPrefix), Qt::CaseInsensitive) &&
            !containsMarker(rows, marker))
            ini.eraseSection(marker);

    // Working files are cleared only after every section was written. remember() then snapshots
    // what this save produced, so a later Save as starts from it.
    deleteWorkingFiles(document.programFolder());
    remember(ini);
}

// ---------------------------------------------------------------------------------------
// The run

QStringList placeTable(QStringList& lines, int k, const QString& marker, const QStringList& tableLines)
{
    QStringList log;
    const QString textObject = QStringLiteral("<div id=\"zqTextObject_");
    const QString tabTextObject = QStringLiteral("<div class=\"text-tab-content\"  id=\"zqTextObject_");
    // Where the framed table goes. It stays k, before the marker line, when the closing markup is
    // not found.
    int insertAt = k;
    const QString line = lines.at(k);
    const qsizetype c = line.indexOf(textObject);
    // Case one, the marker line itself opens the text object: everything from the opening tag on
    // is cut from that line.
    if (c >= 0) {
        // The whole text object on one line: drop it, keep what follows its text.
        const QString end = QStringLiteral("</span></p></div>");
        lines[k] = line.left(c);
        const qsizetype e = line.indexOf(end);
        // The text after "</span></p></div>" is inserted on its own line two lines further on, or
        // at the end of a short page. The block inserted at k + 1 then puts it below the block and
        // the line that followed the marker. Without that closing markup, the rest of the line is
        // dropped and R9 is logged.
        if (e >= 0)
            lines.insert(qMin(k + 2, int(lines.size())), line.mid(e + end.size()));
        else
            log << QStringLiteral("ERROR: Table-Key \"") + marker + QStringLiteral("\": R9 End not found!");
        insertAt = k + 1;
    } else {
        // Case two, the object spans lines: the next two lines must each be just "</div>", and k +
        // 2 < size keeps both reads inside the page.
        const bool closed = k + 2 < lines.size() && lines.at(k + 1).trimmed() == QLatin1String("</div>") &&
                            lines.at(k + 2).trimmed() == QLatin1String("</div>");
        if (!closed) {
            log << QStringLiteral("ERROR: Table-Key \"") + marker +
                       QStringLiteral("\": R10, R11-13 End not found!");
        } else {
            // Closes an HTML comment after the second "</div>". The opener goes two lines above
            // the marker, so the table follows the hidden object at k + 3.
            lines[k + 2] += QStringLiteral("-->");
            const QString opening = k >= 2 ? lines.at(k - 2) : QString();
            const qsizetype at = opening.indexOf(textObject);
            if (at >= 0) {
                lines[k - 2].insert(at, QStringLiteral("<!--"));
                insertAt = k + 3;
            } else if (opening.contains(tabTextObject)) {
                lines[k - 2].prepend(QStringLiteral("<!--"));
                insertAt = k + 3;
            } else {
                log << QStringLiteral("ERROR: Table-Key \"") + marker +
                           QStringLiteral("\": R11-13 Start not found!");
            }
        }
    }
    QStringList block;
    block << QStringLiteral("<!-- Code by \"Brindlework\", Start - Table -->") << tableLines
          << QStringLiteral("<!-- Code by \"Brindlework\", End - Table -->");
    // Inserted one by one at rising positions, so the block keeps its order.
    for (qsizetype i = 0; i < block.size(); ++i)
        lines.insert(insertAt + i, block.at(i));
    return log;
}

void DoTables(RunContext& context, int count)
{
    const QString folder = nativeSeparators(context.inputs.projectFolderField);
    // Several tables in one page: the page is read once and written once, each table placed
    // into the lines the previous one left, as if each had read the page afresh.
    struct Page {
        QString file; // canonical, so two spellings of one page share their lines
        QString path; // as the first table named it
        QStringList lines;
        bool changed = false;
    };
    std::vector<Page> pages;
    // Writes each page that got a table, in the order the pages were first named, and clears its
    // flag.
    auto writeChanged = [&] {
        for (Page& page : pages) {
            if (page.changed)
                writePageLines(page.path, page.lines);
            page.changed = false;
        }
    };
    try {
        for (int i = 1; i <= count; ++i) {
            // Markers come from TABLE1 onward in list order, and each marker's Src names its page
            // under the project folder.
            const QString key = context.ProjectIni.readString(kTableSection, tableKey(i));
            if (key.trimmed().isEmpty()) {
                context.log(QStringLiteral("Tablename No. ") + QString::number(i) +
                            QStringLiteral(" is empty"));
                continue;
            }
            const QString path =
                folder + u'/' + nativeSeparators(context.ProjectIni.readString(key, QStringLiteral("Src")));
            const QFileInfo info(path);
            // A missing page shows an error box and a log line for that table, and the loop goes
            // on with the next one.
            if (!info.isFile()) {
                context.dialogs.ShowFunctionError(QStringLiteral("_DoTables:"),
                                                  context.msg(QStringLiteral("MsgFile5")) + path +
                                                      context.msg(QStringLiteral("MsgFile8")));
                context.log(QStringLiteral("ERROR: File \"") + path + QStringLiteral("\" not found!"));
                continue;
            }
            // Two tables whose Src spell one page differently, such as "a.html" and "./a.html",
            // find the same Page and so edit one shared copy of its lines.
            const QString file = info.canonicalFilePath();
            auto page =
                std::find_if(pages.begin(), pages.end(), [&](const Page& p) { return p.file == file; });
            if (page == pages.end()) {
                pages.push_back({file, path, context.readPage(path), false});
                page = pages.end() - 1;
            }
            const QStringList tableLines =
                readListValue(context.ProjectIni.readString(key, QStringLiteral("HTML")));
            // A table without HTML, or a page that read as empty, is skipped without a log line
            // and does not mark the page changed.
            if (tableLines.join(QString()).trimmed().isEmpty() || page->lines.isEmpty())
                continue;
            int k = -1;
            // The first line containing the marker, compared with case, receives the table.
            for (qsizetype n = 0; n < page->lines.size(); ++n) {
                if (page->lines.at(n).contains(key)) {
                    k = int(n);
                    break;
                }
            }
            if (k < 0) {
                context.log(QStringLiteral("ERROR: Table-Key \"") + key +
                            QStringLiteral("\" not found in file \"") + path + QStringLiteral("\"!"));
                continue;
            }
            for (const QString& line : placeTable(page->lines, k, key, tableLines))
                context.log(line);
            // The page is marked changed even when placeTable logged missing markup, because the
            // table block is inserted in every case.
            page->changed = true;
        }
    } catch (...) {
        // Tables placed before the failure stay placed, as they would had each been saved at once.
        writeChanged();
        throw;
    }
    writeChanged();
}

void runTablesStep(RunContext& context)
{
    if (!context.ProjectIni.sectionExists(kTableSection))
        return;
    context.log(QStringLiteral("Table Start"));
    // SectionCount keeps the listed count in the context. A missing Count gives 0, and then only
    // the start and end lines are logged.
    context.SectionCount = context.ProjectIni.readInteger(kTableSection, QStringLiteral("Count"), 0);
    if (context.SectionCount > 0)
        DoTables(context, context.SectionCount);
    context.log(QStringLiteral("Table End"));
}

} // namespace brindle
