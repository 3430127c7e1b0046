/*
 * Qt Test cases for the table module. They cover the list-value encoding used in settings values,
 * finding a table marker in a page line, and naming working files. They also cover the refresh
 * command that lists markers, the run that puts framed table HTML into pages, and saving and
 * reloading projects with tables. Most cases build a fixture site and a project settings file
 * inside a RunHarness folder. They then either run the project and compare its log and page lines
 * with expected lines derived from fixturePageLines, or drive ProjectDocument, TablesSection and
 * TableEditor the way the dialogs would and read the saved file back through ProfileFile.
 * RecordingDialogs collects every message box, so a case can check its kind, operation and text.
 */
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/content/ListValue.h"
#include "modules/content/TableEditor.h"
#include "modules/content/Tables.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

// Each private slot is one test function. A slot named X_data fills the rows that X reads with
// QFETCH, and QtTest runs X once per row, naming each run after the row.
class TestTables : public QObject
{
    Q_OBJECT
  private slots:
    void listValueWriting_data();
    void listValueWriting();
    void listValueReading_data();
    void listValueReading();
    void markerInLine_data();
    void markerInLine();
    void workingFileNames_data();
    void workingFileNames();
    void refreshListsMarkersOfAllPages();
    void refreshOnMissingFolderKeepsTheList();

    void runPlacesTable_data();
    void runPlacesTable();
    void runWithUnexpectedMarkup_data();
    void runWithUnexpectedMarkup();
    void runGoesOnAfterProblemsWithSingleTables();
    void runWithoutTablesWritesOnlyItsFrame();
    void tablesOfOnePageReadAndWriteItOnce();

    void saveMovesWorkingFilesAndErasesGoneMarkers();
    void longValuesSurviveSaveReadAndRun();
    void saveNeedsARefreshedList();
    void saveAsKeepsTheTablesOfTheProject();
    void unsafeMarkerKeepsItsSectionName();
};

namespace
{

// Frame lines expected around each placed table. Page checks find blocks by exact line match on
// these two strings, so they must equal what the run writes character for character.
const QString kStart = QStringLiteral("<!-- Code by \"Brindlework\", Start - Table -->");
const QString kEnd = QStringLiteral("<!-- Code by \"Brindlework\", End - Table -->");
// The HTML of the test tables as the settings file stores it, and as lines.
const QString kHtmlValue = QStringLiteral("|<table width=\"100%\">|#|  <tr><td>A</td></tr>|#</table>");
// The items that kHtmlValue encodes. The first two are enclosed in | in the stored value because
// they hold blanks; the third has none and stands bare.
const QStringList kHtmlLines{QStringLiteral("<table width=\"100%\">"),
                             QStringLiteral("  <tr><td>A</td></tr>"), QStringLiteral("</table>")};

// Builds one settings section named by the marker, holding its source page and HTML list value.
// For example, tableSection("@@@table_x", "p.html") gives "[@@@table_x]", "Src=p.html" and "HTML="
// followed by kHtmlValue. With the default HTML, the run places kHtmlLines.
QString tableSection(const QString& marker, const QString& src, const QString& html = kHtmlValue)
{
    return QStringLiteral("[%1]\nSrc=%2\nHTML=%3\n").arg(marker, src, html);
}

// Log lines of a run of a fixture site in folder "site" whose modules wrote `moduleLines`.
QStringList runLog(const RunHarness& h, const QString& site, const QStringList& moduleLines)
{
    // The lines a run writes before any module output. The times come from the harness's timeText,
    // so they match the lines of a run made through the same harness.
    QStringList log{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                    QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: ")};
    log << moduleLines << QStringLiteral("Ready");
    return log;
}

// Index of the first line that contains text anywhere, or -1. Expected pages use it to find the
// line holding a marker after earlier edits have shifted lines.
int lineContaining(const QStringList& lines, const QString& text)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return int(i);
    return -1;
}

// Returns the leading whitespace of a line. A line of only blanks comes back whole, and an empty
// line gives an empty string.
QString indentOf(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return line.left(i);
}

// Writes UTF-8 lines, each ending in CRLF including the last, through writeFileAtomically. It
// produces pages with content the fixture site does not offer.
void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    writeFileAtomically(path, bytes);
}

} // namespace

// ---------------------------------------------------------------------------------------
// List values

void TestTables::listValueWriting_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("written");

    // Every row is checked both ways in listValueWriting, so each written form must also read back
    // to exactly the same items.
    QTest::newRow("table lines of the example") << QStringList{"<table width=\"100%\">", "</table>"}
                                                << QStringLiteral("|<table width=\"100%\">|#</table>");
    QTest::newRow("plain items") << QStringList{"a", "b", "c"} << QStringLiteral("a#b#c");
    QTest::newRow("no item") << QStringList{} << QString();
    // An empty list writes as an empty value (see the row above). One empty item therefore cannot
    // also be written as nothing and is enclosed as "||".
    QTest::newRow("one empty item") << QStringList{""} << QStringLiteral("||");
    // Empty items between delimiters need no quotes: three items give two delimiters, and the
    // outer two are empty. Two empty items give just one "#".
    QTest::newRow("empty items among others") << QStringList{"", "a", ""} << QStringLiteral("#a#");
    QTest::newRow("two empty items") << QStringList{"", ""} << QStringLiteral("#");
    // A delimiter inside an item forces the item to be enclosed, so reading does not split it.
    QTest::newRow("delimiter inside") << QStringList{"a#b"} << QStringLiteral("|a#b|");
    // A | inside an item is doubled and the item enclosed. "a|b" becomes "|a||b|", and a lone "|"
    // becomes "||||": the opening quote, the doubled bar, then the closing quote.
    QTest::newRow("quote inside is doubled") << QStringList{"a|b", "|"} << QStringLiteral("|a||b|#||||");
    // A tab inside and a leading blank both force enclosing; bare items lose the blanks around
    // them on reading.
    QTest::newRow("tab and leading blank") << QStringList{"a\tb", " x"} << QStringLiteral("|a\tb|#| x|");
    QTest::newRow("non-ASCII stays bare") << QStringList{"Größe", "€"} << QStringLiteral("Größe#€");
}

// Writing must give the expected text and reading that text must give the items again, so each row
// is a full round trip.
void TestTables::listValueWriting()
{
    QFETCH(QStringList, items);
    QFETCH(QString, written);
    QCOMPARE(writeListValue(items), written);
    QCOMPARE(readListValue(written), items);
}

void TestTables::listValueReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    // These rows are read-only because writing never produces blanks around bare items or unclosed
    // quotes.
    QTest::newRow("blanks around items are skipped") << QStringLiteral("  a #  b\t") << QStringList{"a", "b"};
    // A blank ends a bare item without a delimiter. "a b#c" gives three items, not "a b" and "c".
    QTest::newRow("a blank ends a bare item") << QStringLiteral("a b#c") << QStringList{"a", "b", "c"};
    // A delimiter at the very end adds an empty item. The next row shows that blanks after that
    // delimiter leave the list without it: "a # " gives only "a".
    QTest::newRow("final delimiter adds an empty item") << QStringLiteral("a#") << QStringList{"a", ""};
    QTest::newRow("final delimiter after blanks") << QStringLiteral("a # ") << QStringList{"a"};
    QTest::newRow("quoted item with doubled quotes")
        << QStringLiteral("|x||y| # z") << QStringList{"x|y", "z"};
    // The closing quote ends the item. "b" then starts a new item with no delimiter before it, and
    // "#c" adds a third.
    QTest::newRow("text right after a quoted item is its own item")
        << QStringLiteral("|a|b#c") << QStringList{"a", "b", "c"};
    // Without a closing quote, the item takes everything to the end, blanks included.
    QTest::newRow("unclosed quote runs to the end") << QStringLiteral("a#|b c") << QStringList{"a", "b c"};
    QTest::newRow("only blanks") << QStringLiteral("   ") << QStringList{};
}

void TestTables::listValueReading()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(readListValue(text), items);
}

// ---------------------------------------------------------------------------------------
// Markers and the table list

void TestTables::markerInLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("marker");
    // The marker is the prefix plus the next five characters, whatever they are. In the second row
    // those five are "ab</p", taken from the markup. At a line's end fewer characters remain and
    // the marker is shorter.
    QTest::newRow("marker in text") << QStringLiteral("text @@@table_a1b2c more")
                                    << QStringLiteral("@@@table_a1b2c");
    QTest::newRow("short marker takes what follows")
        << QStringLiteral("<p>@@@table_ab</p>") << QStringLiteral("@@@table_ab</p");
    QTest::newRow("two markers give the first")
        << QStringLiteral("@@@table_11111 @@@table_22222") << QStringLiteral("@@@table_11111");
    QTest::newRow("marker at the line's end")
        << QStringLiteral("x @@@table_ab") << QStringLiteral("@@@table_ab");
    // "@@@tabl_" is not the prefix, so no marker is found and the result is an empty string.
    QTest::newRow("no marker") << QStringLiteral("@@@tabl_abcde") << QString();
}

void TestTables::markerInLine()
{
    QFETCH(QString, line);
    QFETCH(QString, marker);
    QCOMPARE(tableMarkerInLine(line), marker);
}

void TestTables::workingFileNames_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("ordinary marker unchanged")
        << QStringLiteral("@@@table_a1b2c") << QStringLiteral("@@@table_a1b2c");
    QTest::newRow("markup after a short marker")
        << QStringLiteral("@@@table_ab</p") << QStringLiteral("@@@table_ab%3C%2Fp");
    // Dots and slashes are escaped as %2E and %2F, so a marker cannot name a parent folder or a
    // sub-folder as its working file.
    QTest::newRow("parent folders") << QStringLiteral("@@@table_../..")
                                    << QStringLiteral("@@@table_%2E%2E%2F%2E%2E");
    QTest::newRow("backslash and control character")
        << QStringLiteral("@@@table_a\\b\tc") << QStringLiteral("@@@table_a%5Cb%09c");
    // Escaping % itself as %25 keeps a literal "%2F" in a marker from giving the same file name as
    // an escaped slash.
    QTest::newRow("percent is escaped too, so names stay distinct")
        << QStringLiteral("@@@table_a%2Fb") << QStringLiteral("@@@table_a%252Fb");
}

// tableWorkingFilePath puts the escaped name in the Temp folder of the given folder, with ".tmp"
// added. The absolutePath check proves no escaped character made a sub-folder.
void TestTables::workingFileNames()
{
    QFETCH(QString, marker);
    QFETCH(QString, fileName);
    QCOMPARE(tableFileName(marker), fileName);
    const QString path = tableWorkingFilePath(QStringLiteral("/prog/"), marker);
    QCOMPARE(path, QStringLiteral("/prog/Temp/") + fileName + QStringLiteral(".tmp"));
    QCOMPARE(QFileInfo(path).absolutePath(), QStringLiteral("/prog/Temp"));
}

void TestTables::refreshListsMarkersOfAllPages()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 2;
    options.tableMarkers = {QStringLiteral("@@@table_aaaaa"), QStringLiteral("@@@table_bbbbb")};
    writeFixtureSite(site, options);
    // A line with two markers gives one row; a short marker takes what follows it.
    writeLines(
        site + QStringLiteral("/extra.html"),
        {QStringLiteral("<p>@@@table_11111 and @@@table_22222</p>"), QStringLiteral("<p>@@@table_ab</p>")});
    // The document only gets a project folder, without opening a settings file; refresh reads the
    // pages of that folder.
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    document.setProjectFolder(site);
    auto* tables = document.section<TablesSection>();
    QVERIFY(tables);

    QVERIFY(tables->actTableRefreshExecute(document));

    // Expected rows follow the order htmlFilesInFolder gives, one row per marker found. The
    // comparison therefore holds whatever order the folder listing yields.
    std::vector<TablesSection::Row> expected;
    for (const QString& name : htmlFilesInFolder(site + u'/', false)) {
        if (name == QLatin1String("page1.html"))
            expected.push_back({name, QStringLiteral("@@@table_aaaaa")});
        else if (name == QLatin1String("page2.html"))
            expected.push_back({name, QStringLiteral("@@@table_bbbbb")});
        else if (name == QLatin1String("extra.html"))
            expected.insert(expected.end(), {{name, QStringLiteral("@@@table_11111")},
                                             {name, QStringLiteral("@@@table_ab</p")}});
    }
    QVERIFY(tables->rows == expected);
    // A successful refresh selects the first row and enables editing.
    QCOMPARE(tables->selectedRow, 0);
    QVERIFY(tables->editEnabled);
    // Refreshing is no change of the settings.
    QVERIFY(!tables->changed());
    // No message box may appear on a successful refresh.
    QVERIFY(h.dialogs.boxes.empty());
}

void TestTables::refreshOnMissingFolderKeepsTheList()
{
    RunHarness h;
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    const QString missing = h.path(QStringLiteral("nowhere"));
    document.setProjectFolder(missing);
    auto* tables = document.section<TablesSection>();
    // A row set by hand stands for a list shown before; a failed refresh must leave that row in
    // place.
    tables->rows = {{QStringLiteral("a.html"), QStringLiteral("@@@table_aaaaa")}};

    // The refresh returns false and shows exactly one function error for the missing folder.
    QVERIFY(!tables->actTableRefreshExecute(document));

    QCOMPARE(tables->rows.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actTableRefreshExecute"));
    // The expected text is the two message texts from the harness's language file, with the folder
    // path between them.
    QCOMPARE(h.dialogs.boxes[0].text,
             QStringLiteral("MsgErrorProject1") + missing + QStringLiteral("/MsgErrorProject2"));
}

// ---------------------------------------------------------------------------------------
// The run

void TestTables::runPlacesTable_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("form");
    // Each of the three text-object forms is run for fixture releases 12 and 13, six rows in all.
    for (int release : {12, 13}) {
        QTest::addRow("multi-line text object, release %d", release)
            << release << int(TextObjectForm::MultiLine);
        QTest::addRow("tab content text object, release %d", release)
            << release << int(TextObjectForm::TabContent);
        QTest::addRow("one-line text object, release %d", release) << release << int(TextObjectForm::OneLine);
    }
}

void TestTables::runPlacesTable()
{
    QFETCH(int, release);
    QFETCH(int, form);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = release;
    options.pages = 1;
    // Two tables in one page: each is placed into what the previous one saved.
    options.tableMarkers = {QStringLiteral("@@@table_first"), QStringLiteral("@@@table_secnd")};
    options.tableForm = TextObjectForm(form);
    writeFixtureSite(site, options);
    // The keys "Table1" and "TABLE2" differ in case, and the expected page holds both tables. The
    // run must therefore find table keys whatever their case.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABLE]\nCount=2\nTable1=@@@table_first\nTABLE2=@@@table_secnd\n") +
                           tableSection(QStringLiteral("@@@table_first"), QStringLiteral("page1.html")) +
                           tableSection(QStringLiteral("@@@table_secnd"), QStringLiteral("page1.html"),
                                        QStringLiteral("<p>second</p>")));

    const RunResult result = h.runProject(ini);

    QCOMPARE(RunHarness::logLines(result.logFile), runLog(h, site, {"Table Start", "Table End"}));
    QVERIFY(h.dialogs.boxes.empty());

    // The expected page starts as the untouched fixture page and is edited per marker to show what
    // the run should write.
    QStringList expected = fixturePageLines(options, 1);
    const QStringList tables[] = {kHtmlLines, QStringList{QStringLiteral("<p>second</p>")}};
    const QString markers[] = {QStringLiteral("@@@table_first"), QStringLiteral("@@@table_secnd")};
    // Edits go from the first marker to the second. Lines inserted for the first shift the second
    // down, and lineContaining finds it again on each pass.
    for (int t = 0; t < 2; ++t) {
        const int k = lineContaining(expected, markers[t]);
        // The marker must sit at least three lines down, so that the opening line two above it
        // exists for the multi-line forms.
        QVERIFY(k > 2);
        QStringList block{kStart};
        block << tables[t] << kEnd;
        const QString indent = indentOf(expected.at(k));
        if (form == int(TextObjectForm::OneLine)) {
            // The object goes; what followed its text moves below the next line.
            QCOMPARE(expected.at(k),
                     indent + QStringLiteral("<div id=\"zqTextObject_%1\" class=\"zqTextObject\"><div "
                                             "class=\"zqTextObjectText\"><p><span>%2</span></p></div>"
                                             "</div>")
                                  .arg(t + 2)
                                  .arg(markers[t]));
            // The line keeps only its indent and the block follows it directly. The "</div>" left
            // from the line's tail is expected after the line that followed the object.
            expected[k] = indent;
            expected.insert(k + 2, QStringLiteral("</div>"));
            for (int b = 0; b < block.size(); ++b)
                expected.insert(k + 1 + b, block.at(b));
        } else {
            // In the multi-line forms, the object's opening sits two lines above the marker line
            // and its closing two lines below. The fixture numbers the marker objects from 2 on.
            const QString opening = expected.at(k - 2);
            if (form == int(TextObjectForm::TabContent)) {
                QCOMPARE(
                    opening.trimmed(),
                    QStringLiteral("<div class=\"text-tab-content\"  id=\"zqTextObject_%1\">").arg(t + 2));
                // A tab-content opening gets "<!--" in front of the whole line, indent included.
                // The multi-line opening below keeps its indent before "<!--".
                expected[k - 2] = QStringLiteral("<!--") + opening;
            } else {
                QCOMPARE(opening.trimmed(),
                         QStringLiteral("<div id=\"zqTextObject_%1\" class=\"zqTextObject\">").arg(t + 2));
                expected[k - 2] = indentOf(opening) + QStringLiteral("<!--") + opening.trimmed();
            }
            QCOMPARE(expected.at(k + 2).trimmed(), QStringLiteral("</div>"));
            // The closing gets "-->", and the block goes right after it. The object is commented
            // out and the table stands in its place.
            expected[k + 2] += QStringLiteral("-->");
            for (int b = 0; b < block.size(); ++b)
                expected.insert(k + 3 + b, block.at(b));
        }
    }
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), expected);
}

void TestTables::runWithUnexpectedMarkup_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logLine");

    const QString m = QStringLiteral("@@@table_abcde");
    // The opening carries a style attribute after the class, so the run must match the opening by
    // its id and class without the line ending there.
    const QString open =
        QStringLiteral("<div id=\"zqTextObject_3\" class=\"zqTextObject\" style=\"left:0\">");
    const QString inner = QStringLiteral("<div class=\"zqTextObjectText\">");
    const QString text = QStringLiteral("<p>") + m + QStringLiteral("</p>");
    QStringList block{kStart};
    block << kHtmlLines << kEnd;

    // A well-formed multi-line object: opening, inner div, the text line with the marker, and two
    // closings.
    QStringList ok{
        QStringLiteral("<body>"), open, inner, text, QStringLiteral("</div>"), QStringLiteral("</div>"),
        QStringLiteral("</body>")};
    // Expected result: the opening commented in, the second closing commented out, and the block
    // directly below it, with no log line.
    QStringList okResult{QStringLiteral("<body>"), QStringLiteral("<!--") + open, inner, text,
                         QStringLiteral("</div>"), QStringLiteral("</div>-->")};
    okResult << block << QStringLiteral("</body>");
    QTest::newRow("multi-line object with further attributes") << ok << okResult << QString();

    // With the second closing replaced by "</span>", no end is found. The block is expected above
    // the marker line, nothing is commented out, and an error line is logged.
    QStringList span = ok;
    span[5] = QStringLiteral("</span>");
    QStringList spanResult = span;
    for (int b = 0; b < block.size(); ++b)
        spanResult.insert(3 + b, block.at(b));
    QTest::newRow("end not found: block above the marker, nothing commented out")
        << span << spanResult
        << QStringLiteral("ERROR: Table-Key \"@@@table_abcde\": R10, R11-13 End not found!");

    // With a different id, no opening is found, yet the closing still gets "-->" and the block
    // goes above the marker line. An error line is logged.
    QStringList noOpen = ok;
    noOpen[1] = QStringLiteral("<div id=\"zqCell_3\">");
    QStringList noOpenResult = noOpen;
    noOpenResult[5] += QStringLiteral("-->");
    for (int b = 0; b < block.size(); ++b)
        noOpenResult.insert(3 + b, block.at(b));
    QTest::newRow("start not found: the end comment stays")
        << noOpen << noOpenResult
        << QStringLiteral("ERROR: Table-Key \"@@@table_abcde\": R11-13 Start not found!");

    // With the marker on the first line, no opening can lie two lines above it. The block goes on
    // top, and the closing two lines below still gets "-->".
    QStringList nearTop{text, QStringLiteral("</div>"), QStringLiteral("</div>")};
    QStringList nearTopResult = block;
    nearTopResult << text << QStringLiteral("</div>") << QStringLiteral("</div>-->");
    QTest::newRow("marker on the first line")
        << nearTop << nearTopResult
        << QStringLiteral("ERROR: Table-Key \"@@@table_abcde\": R11-13 Start not found!");

    // With the marker on the last line, no closing can follow. The block goes above the marker and
    // an end error is logged.
    QStringList atEnd{QStringLiteral("<body>"), open, inner, text};
    QStringList atEndResult = atEnd;
    for (int b = 0; b < block.size(); ++b)
        atEndResult.insert(3 + b, block.at(b));
    QTest::newRow("marker on the last line")
        << atEnd << atEndResult
        << QStringLiteral("ERROR: Table-Key \"@@@table_abcde\": R10, R11-13 End not found!");

    // A one-line object with more markup after its own closings. The line keeps its tab, the block
    // follows, the next page line comes next, and then "</div><div id=\"next\">".
    const QString oneLine = QStringLiteral("\t<div id=\"zqTextObject_4\" class=\"zqTextObject\"><p><span>") +
                            m + QStringLiteral("</span></p></div></div><div id=\"next\">");
    QStringList r9{QStringLiteral("<body>"), oneLine, QStringLiteral("</div>"), QStringLiteral("</body>")};
    QStringList r9Result{QStringLiteral("<body>"), QStringLiteral("\t")};
    r9Result << block << QStringLiteral("</div>") << QStringLiteral("</div><div id=\"next\">")
             << QStringLiteral("</body>");
    QTest::newRow("one-line object") << r9 << r9Result << QString();

    // On the last line there is no following line, so the remaining tail comes straight after the
    // block.
    QStringList r9Last{QStringLiteral("<body>"), oneLine};
    QStringList r9LastResult{QStringLiteral("<body>"), QStringLiteral("\t")};
    r9LastResult << block << QStringLiteral("</div><div id=\"next\">");
    QTest::newRow("one-line object on the last line") << r9Last << r9LastResult << QString();

    // A one-line object whose line lacks its closings. The line becomes empty, the block follows,
    // the next line stays, and an error is logged.
    QStringList r9Open{QStringLiteral("<body>"), QStringLiteral("<div id=\"zqTextObject_4\"><p>") + m,
                       QStringLiteral("</p></div>")};
    QStringList r9OpenResult{QStringLiteral("<body>"), QString()};
    r9OpenResult << block << QStringLiteral("</p></div>");
    QTest::newRow("one-line object without its end: the rest is dropped")
        << r9Open << r9OpenResult << QStringLiteral("ERROR: Table-Key \"@@@table_abcde\": R9 End not found!");
}

void TestTables::runWithUnexpectedMarkup()
{
    QFETCH(QStringList, page);
    QFETCH(QStringList, expected);
    QFETCH(QString, logLine);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    // The default fixture site supplies the project; the page under test is written separately as
    // t.html.
    writeFixtureSite(site, SiteOptions{});
    writeLines(site + QStringLiteral("/t.html"), page);
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABLE]\nCount=1\nTABLE1=@@@table_abcde\n") +
                           tableSection(QStringLiteral("@@@table_abcde"), QStringLiteral("t.html")));

    const RunResult result = h.runProject(ini);

    // Module lines are "Table Start", then the row's error line if it has one, then "Table End".
    QStringList moduleLines{QStringLiteral("Table Start")};
    if (!logLine.isEmpty())
        moduleLines << logLine;
    moduleLines << QStringLiteral("Table End");
    QCOMPARE(RunHarness::logLines(result.logFile), runLog(h, site, moduleLines));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/t.html")), expected);
}

void TestTables::runGoesOnAfterProblemsWithSingleTables()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 3;
    options.tableMarkers = {QStringLiteral("@@@table_one11"), QStringLiteral("@@@table_two22"),
                            QStringLiteral("@@@table_thr33")};
    writeFixtureSite(site, options);
    // Removing page3.html makes the third table's source file missing while its section stays in
    // the settings.
    QFile::remove(site + QStringLiteral("/page3.html"));
    // The six entries cover a blank name, a missing page, a marker absent from its page, HTML of
    // only blank items, and two good tables. Only the first three give log lines.
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        QStringLiteral("[TABLE]\nCount=6\nTABLE1=@@@table_one11\nTABLE2=  \nTABLE3=@@@table_thr33\n"
                       "TABLE4=@@@table_other\nTABLE5=@@@table_empty\nTABLE6=@@@table_two22\n") +
            tableSection(QStringLiteral("@@@table_one11"), QStringLiteral("page1.html")) +
            tableSection(QStringLiteral("@@@table_thr33"), QStringLiteral("page3.html")) +
            tableSection(QStringLiteral("@@@table_other"), QStringLiteral("page1.html")) +
            tableSection(QStringLiteral("@@@table_empty"), QStringLiteral("page2.html"),
                         QStringLiteral("| |#")) +
            tableSection(QStringLiteral("@@@table_two22"), QStringLiteral("page2.html")));

    const RunResult result = h.runProject(ini);

    const QString missing = site + QStringLiteral("/page3.html");
    QCOMPARE(RunHarness::logLines(result.logFile),
             runLog(h, site,
                    {QStringLiteral("Table Start"), QStringLiteral("Tablename No. 2 is empty"),
                     QStringLiteral("ERROR: File \"") + missing + QStringLiteral("\" not found!"),
                     QStringLiteral("ERROR: Table-Key \"@@@table_other\" not found in file \"") + site +
                         QStringLiteral("/page1.html\"!"),
                     QStringLiteral("Table End")}));
    // Only the missing file raises a dialog; the blank name and the absent marker are only logged.
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DoTables:"));
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgFile5") + missing + QStringLiteral("MsgFile8"));

    // Both good tables are in place; the table with blank HTML left its page alone.
    for (const QString& page : {QStringLiteral("page1.html"), QStringLiteral("page2.html")}) {
        const QStringList lines = RunHarness::pageLines(site + u'/' + page);
        QCOMPARE(lines.count(kStart), qsizetype(1));
        const int start = int(lines.indexOf(kStart));
        QCOMPARE(lines.mid(start, 5), QStringList({kStart}) + kHtmlLines + QStringList({kEnd}));
    }
}

void TestTables::runWithoutTablesWritesOnlyItsFrame()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.tableMarkers = {QStringLiteral("@@@table_abcde")};
    writeFixtureSite(site, options);
    // Count=0 wins over the TABLE1 key present after it. The run places nothing, logs only its
    // frame, and leaves the page as the fixture wrote it.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABLE]\nCount=0\nTABLE1=@@@table_abcde\n") +
                           tableSection(QStringLiteral("@@@table_abcde"), QStringLiteral("page1.html")));
    const RunResult result = h.runProject(ini);
    QCOMPARE(RunHarness::logLines(result.logFile), runLog(h, site, {"Table Start", "Table End"}));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), fixturePageLines(options, 1));
}

void TestTables::tablesOfOnePageReadAndWriteItOnce()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 2;
    options.tableMarkers = {QStringLiteral("@@@table_aaaaa"), QStringLiteral("@@@table_bbbbb"),
                            QStringLiteral("@@@table_ccccc")};
    writeFixtureSite(site, options);
    // Confirms the fixture puts the third marker on page 1, so the third table's Src, spelled
    // "./page1.html", names the page that holds it.
    QCOMPARE(tableMarkerPage(options, 2), 1);
    // The third table names the first one's page in another spelling.
    const QString settings =
        h.writeSettings(QStringLiteral("p.ini"),
                        QStringLiteral("[TABLE]\nCount=3\nTABLE1=@@@table_aaaaa\nTABLE2=@@@table_bbbbb\n"
                                       "TABLE3=@@@table_ccccc\n") +
                            tableSection(QStringLiteral("@@@table_aaaaa"), QStringLiteral("page1.html")) +
                            tableSection(QStringLiteral("@@@table_bbbbb"), QStringLiteral("page2.html")) +
                            tableSection(QStringLiteral("@@@table_ccccc"), QStringLiteral("./page1.html")));
    // DoTables is called directly with its own RunContext instead of runProject. This way the page
    // I/O counters can be reset just before the call and read right after it.
    const RunInputs inputs = h.inputsFor(settings, site);
    RunContext context(inputs, h.dialogs);
    context.Log.create(h.path(QStringLiteral("Prot")), h.now);
    context.ProjectIni = ProfileFile(settings);
    pageIoCounters() = PageIoCounters{};

    DoTables(context, 3);

    // Three tables on two pages give two reads and two writes. Both spellings of page1 share one
    // read and one write, and the page still gets both frames.
    QCOMPARE(pageIoCounters().pagesRead, qint64(2));
    QCOMPARE(pageIoCounters().pagesWritten, qint64(2));
    const QStringList page1 = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    QCOMPARE(page1.count(kStart), qsizetype(2));
    QCOMPARE(page1.count(kEnd), qsizetype(2));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page2.html")).count(kStart), qsizetype(1));
    // DoTables writes no log line for three good tables.
    QCOMPARE(context.Log.linesWritten(), 0);
}

// ---------------------------------------------------------------------------------------
// Saving and loading

void TestTables::saveMovesWorkingFilesAndErasesGoneMarkers()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 2;
    options.tableMarkers = {QStringLiteral("@@@table_aaaaa"), QStringLiteral("@@@table_bbbbb")};
    writeFixtureSite(site, options);
    // The settings give aaaaa a stale source page and list gone1, which no page holds, plus an
    // unrelated KEEP section that saving must leave alone.
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        QStringLiteral(
            "[TABLE]\nCount=3\nTABLE1=@@@table_aaaaa\nTABLE2=@@@table_gone1\nTABLE3=@@@table_bbbbb\n") +
            tableSection(QStringLiteral("@@@table_aaaaa"), QStringLiteral("old.html")) +
            tableSection(QStringLiteral("@@@table_gone1"), QStringLiteral("page1.html")) +
            tableSection(QStringLiteral("@@@table_bbbbb"), QStringLiteral("page2.html")) +
            QStringLiteral("[KEEP]\nX=1\n"));

    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    auto* tables = document.section<TablesSection>();
    QVERIFY(tables->rows.empty()); // filled only by the refresh command
    QVERIFY(document.inUse(7));
    // The refresh replaces the row list with the markers of the pages; gone1 drops out and aaaaa
    // takes page1.html.
    QVERIFY(tables->actTableRefreshExecute(document));

    const Messages messages(h.langFile());
    TableEditor editor(h.home(), h.dialogs, messages);
    editor.sTableName = QStringLiteral("@@@table_aaaaa");
    // The editor loads the table from the settings path; edits and OK leave a working file in Temp
    // until the project is saved.
    editor.load(document.settingsPath());
    editor.grid.resize(2, 2);
    editor.setCell(0, 0, QStringLiteral("cell one"));
    editor.setCell(1, 1, QStringLiteral("x#y|z"));
    QVERIFY(editor.actEditOK());
    // Marking the section edited after a refresh makes it both changed and wanting a save.
    tables->tableEdited(document, editor.bChanged);
    QVERIFY(tables->changed());
    QVERIFY(tables->wantsSave());
    // A stray working file of a marker that is not listed goes too.
    writeFileAtomically(h.path(QStringLiteral("Temp/@@@table_zzzzz.tmp")), "[TABLE]\r\nColCount=1\r\n");

    QVERIFY(document.Save());

    const ProfileFile saved(ini);
    // Count and the TABLE keys follow the refreshed rows, two of them, in row order.
    QCOMPARE(saved.readInteger("TABLE", "Count"), int(tables->rows.size()));
    QCOMPARE(tables->rows.size(), size_t(2));
    for (size_t i = 0; i < tables->rows.size(); ++i)
        QCOMPARE(saved.readString("TABLE", QStringLiteral("TABLE%1").arg(i + 1)), tables->rows[i].marker);
    const QString a = QStringLiteral("@@@table_aaaaa");
    // The edited table's section is rewritten from its working file: Src first, then the editor's
    // keys, with HTML and Content last.
    QCOMPARE(saved.keys(a),
             QStringList({"Src", "Header", "Footer", "AutoRow", "Border", "ColCount", "RowCount", "Col0",
                          "ColAlign0", "Col1", "ColAlign1", "HTML", "Content"}));
    QCOMPARE(saved.readString(a, "Src"), QStringLiteral("page1.html"));
    // Content lists the 2×2 grid row by row: "cell one", two empty cells, then "x#y|z". That last
    // cell is enclosed, with its | doubled.
    QCOMPARE(saved.readString(a, "Content"), QStringLiteral("|cell one|###|x#y||z|"));
    QCOMPARE(readListValue(saved.readString(a, "HTML")), editor.grid.htmlLines());
    // Without a working file a table keeps its section as it was.
    QCOMPARE(saved.keys(QStringLiteral("@@@table_bbbbb")), QStringList({"Src", "HTML"}));
    QCOMPARE(saved.readString(QStringLiteral("@@@table_bbbbb"), "HTML"), kHtmlValue);
    // The section of the marker gone from the list is erased, while other sections stay.
    QVERIFY(!saved.sectionExists(QStringLiteral("@@@table_gone1")));
    QVERIFY(saved.sectionExists(QStringLiteral("KEEP")));
    // After saving, no working file is left, neither the edited table's nor the stray one.
    QCOMPARE(QDir(h.path(QStringLiteral("Temp"))).entryList({QStringLiteral("*.tmp")}, QDir::Files),
             QStringList());
    // Saving clears the changed mark.
    QVERIFY(!tables->changed());

    // Reading the file back and reopening the table shows the same cells.
    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.openPath(ini));
    QVERIFY(reread.inUse(7));
    TableEditor again(h.home(), h.dialogs, messages);
    again.sTableName = a;
    again.load(reread.settingsPath());
    QCOMPARE(again.grid.rowCount(), 2);
    QCOMPARE(again.grid.cell(0, 0), QStringLiteral("cell one"));
    QCOMPARE(again.grid.cell(1, 1), QStringLiteral("x#y|z"));
    QVERIFY(h.dialogs.boxes.empty());
}

void TestTables::longValuesSurviveSaveReadAndRun()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 1;
    options.tableMarkers = {QStringLiteral("@@@table_large")};
    writeFixtureSite(site, options);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    auto* tables = document.section<TablesSection>();
    QVERIFY(tables->actTableRefreshExecute(document));

    const Messages messages(h.langFile());
    TableEditor editor(h.home(), h.dialogs, messages);
    editor.sTableName = QStringLiteral("@@@table_large");
    editor.load(document.settingsPath());
    QString big;
    for (int i = 0; i < 300; ++i)
        big += QStringLiteral("Wort%1 ").arg(i, 3, 10, QLatin1Char('0'));
    big = big.trimmed(); // 2399 characters with blanks, so the item is enclosed
    // The cell is longer than 2047 characters, and both the Content and HTML values must keep that
    // length through saving and reading.
    QVERIFY(big.size() > 2047);
    editor.setCell(2, 2, big);
    QVERIFY(editor.actEditOK());
    tables->tableEdited(document, editor.bChanged);
    QVERIFY(document.Save());

    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.openPath(ini));
    const ProfileFile saved(ini);
    // Both stored values hold the long cell in full, and a reopened editor gives it back
    // unchanged.
    QVERIFY(saved.readString(QStringLiteral("@@@table_large"), "Content").size() > 2047);
    QVERIFY(saved.readString(QStringLiteral("@@@table_large"), "HTML").size() > 2047);
    TableEditor again(h.home(), h.dialogs, messages);
    again.sTableName = QStringLiteral("@@@table_large");
    again.load(reread.settingsPath());
    QCOMPARE(again.grid.cell(2, 2), big);

    // The run puts the whole cell into the page.
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    const QStringList lines = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    // The run writes the whole cell into one table line of the page.
    QVERIFY(lines.contains(QStringLiteral("    <td style=\"text-align: left; \">") + big +
                           QStringLiteral("</td>")));
    QVERIFY(h.dialogs.boxes.empty());
}

void TestTables::saveNeedsARefreshedList()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABLE]\nCount=1\nTABLE1=@@@table_aaaaa\n") +
                           tableSection(QStringLiteral("@@@table_aaaaa"), QStringLiteral("page1.html")));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    auto* tables = document.section<TablesSection>();
    // Without a refresh since opening, an edit marks the section changed but does not make it want
    // a save.
    tables->tableEdited(document, true);
    QVERIFY(tables->changed());
    QVERIFY(!tables->wantsSave());
    tables->tableEdited(document, false); // a dialog closed without change keeps the mark
    QVERIFY(tables->changed());

    // Saving still succeeds and leaves the table section as it was read.
    QVERIFY(document.Save());

    const ProfileFile saved(ini);
    QCOMPARE(saved.readInteger("TABLE", "Count"), 1);
    QCOMPARE(saved.readString(QStringLiteral("@@@table_aaaaa"), "HTML"), kHtmlValue);
}

void TestTables::saveAsKeepsTheTablesOfTheProject()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABLE]\nCount=2\nTABLE1=@@@table_aaaaa\nTABLE2=\n") +
                           tableSection(QStringLiteral("@@@table_aaaaa"), QStringLiteral("page1.html")));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    const QString copy = h.path(QStringLiteral("Ini/copy.ini"));

    // The lambda answers the file dialog with the copy's path.
    QVERIFY(document.actIniSaveAs([&](const QString&) { return copy; }));

    const ProfileFile saved(copy);
    QCOMPARE(saved.readInteger("TABLE", "Count"), 2);
    QCOMPARE(saved.readString("TABLE", "TABLE1"), QStringLiteral("@@@table_aaaaa"));
    // The empty TABLE2 entry is copied as a key, not dropped.
    QVERIFY(saved.hasKey("TABLE", "TABLE2"));
    QCOMPARE(saved.readString(QStringLiteral("@@@table_aaaaa"), "Src"), QStringLiteral("page1.html"));
    QCOMPARE(saved.readString(QStringLiteral("@@@table_aaaaa"), "HTML"), kHtmlValue);

    // A project without tables gets no TABLE section in its copy.
    const QString plain = h.writeProject(QStringLiteral("plain.ini"), site);
    ProjectDocument other(h.home(), h.dialogs, h.langFile());
    QVERIFY(other.openPath(plain));
    const QString plainCopy = h.path(QStringLiteral("Ini/plaincopy.ini"));
    QVERIFY(other.actIniSaveAs([&](const QString&) { return plainCopy; }));
    QVERIFY(!ProfileFile(plainCopy).sectionExists("TABLE"));
}

void TestTables::unsafeMarkerKeepsItsSectionName()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 1;
    // Five characters after the prefix are "ab</p": markup that holds a separator.
    options.tableMarkers = {QStringLiteral("@@@table_ab")};
    writeFixtureSite(site, options);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    auto* tables = document.section<TablesSection>();
    QVERIFY(tables->actTableRefreshExecute(document));
    QCOMPARE(tables->rows.size(), size_t(1));
    // The marker holds "</p", so its raw text cannot serve as a file name, yet it stays the
    // section and key name.
    const QString marker = QStringLiteral("@@@table_ab</p");
    QCOMPARE(tables->rows[0].marker, marker);

    const Messages messages(h.langFile());
    TableEditor editor(h.home(), h.dialogs, messages);
    editor.sTableName = marker;
    editor.load(document.settingsPath());
    editor.setCell(0, 0, QStringLiteral("safe"));
    QVERIFY(editor.actEditOK());
    // The working file is the only file in Temp, named by the escaped marker.
    QCOMPARE(QDir(h.path(QStringLiteral("Temp"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("@@@table_ab%3C%2Fp.tmp")});
    // No file named after the part of the marker before its slash was made.
    QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("Temp/@@@table_ab<"))));
    tables->tableEdited(document, editor.bChanged);
    QVERIFY(document.Save());

    const ProfileFile saved(ini);
    // The saved settings use the raw marker as the TABLE1 value and as the section name.
    QCOMPARE(saved.readString("TABLE", "TABLE1"), marker);
    QCOMPARE(saved.readString(marker, "Src"), QStringLiteral("page1.html"));
    QCOMPARE(readListValue(saved.readString(marker, "Content")).first(), QStringLiteral("safe"));

    // The run finds the table by its marker and puts it into the page.
    const RunResult result = h.runProject(ini);
    QCOMPARE(RunHarness::logLines(result.logFile), runLog(h, site, {"Table Start", "Table End"}));
    const QStringList lines = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    const int start = int(lines.indexOf(kStart));
    QVERIFY(start > 0);
    // The line right above the block is the commented-out closing of the multi-line object, so the
    // table took the object's place.
    QCOMPARE(lines.at(start - 1).trimmed(), QStringLiteral("</div>-->"));
    QCOMPARE(lines.mid(start + 1, editor.grid.htmlLines().size()), editor.grid.htmlLines());
    QVERIFY(h.dialogs.boxes.empty());
}

// Runs the tests with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_Tables.moc"
