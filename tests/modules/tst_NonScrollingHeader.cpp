/*
 * Drives the non-scrolling-header module through RunHarness on a generated fixture site and checks
 * what a run leaves behind. The checks cover the rule block added to style/template.css, the
 * wrapper div placed in each page, the run log and any dialog boxes. They also cover how the
 * module measures page width and header, menu and footer heights from the style sheet, page edge
 * cases, and runs that fail or do nothing. Expected results are built from the fixture generator's
 * own lines (fixturePageLines, fixtureTemplateCssLines), changed by the helpers below, so they
 * follow the fixture. The last two tests call FillNSCRLine and nscrBlockTemplate directly and
 * check that the project section is saved and reloaded.
 */
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/layout/NonScrollingHeader.h"
#include "support/RunHarness.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

class TestNonScrollingHeader : public QObject
{
    Q_OBJECT
  private slots:
    void runAddsMediaBlockAndWrapsPages_data();
    void runAddsMediaBlockAndWrapsPages();
    void mediaBlockHasThirtyOneLines();
    void styleSheetMeasuring_data();
    void styleSheetMeasuring();
    void pageEdgeCases_data();
    void pageEdgeCases();
    void missingStyleSheetEndsTheRun();
    void moduleOffOrAbsentWritesNothing_data();
    void moduleOffOrAbsentWritesNothing();
    void secondRunOnFreshExportGivesTheSameSite();
    void fillLineReplacesFirstOccurrences();
    void sectionSavesOnlyWhileSwitchedOn();
};

namespace
{

// Marker line the run writes into index.html. The tests expect it only on that page, at line index
// 10.
const QString kMarker = QString::fromLatin1(kProcessedMarker);
// Opening tag of the wrapper the module puts around each page's content. The tests count it to
// catch double wrapping.
const QString kOpen = QStringLiteral("<div id=\"zqContentBrindle\">");

// Writes a fresh fixture site into the harness folder "site" and returns that folder path.
QString siteIn(RunHarness& h, const SiteOptions& options)
{
    const QString folder = h.path(QStringLiteral("site"));
    writeFixtureSite(folder, options);
    return folder;
}

// Returns an empty array when the file cannot be opened, so a comparison against real content then
// fails instead of aborting.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY and QCOMPARE here return only from this helper on failure. The calling test goes on but
// is already marked failed.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every line, the last included, ends in CRLF, so an empty list gives empty bytes.
QByteArray crlfBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// The 31 lines the module adds to template.css, written out from the page-width and the
// five heights.
QStringList mediaBlock(int release, int width, const QList<int>& heights)
{
    const QString rule13 = QStringLiteral("  #zqContentBrindle {height: %1px; position: relative; width: "
                                          "100%; overflow: auto; background-attachment: "
                                          "scroll; background-color: transparent; }");
    const QString rule12 = QStringLiteral("  #zqContentBrindle {height: %1px; position: relative; width: "
                                          "100%; overflow: auto; background-image: "
                                          "url('content.jpg'); background-position: left top; "
                                          "background-repeat: repeat-y; background-attachment: "
                                          "scroll; background-color: transparent; }");
    // Release 13 drops the background-image, position and repeat parts of the content rule. Index
    // 0 of heights fills the tallest screen band (above 900 px) and index 4 fills the 501–600
    // band. The band below 500 px gets no height and scrolls the body instead.
    const QString rule = release >= 13 ? rule13 : rule12;
    const QString hidden = QStringLiteral("  body { height:100%; overflow: hidden; }");
    const QString w = QString::number(width);
    return {QStringLiteral(" "),
            QStringLiteral("/*Code by \"Brindlework\", Start - NSCR*/"),
            QStringLiteral("@media screen and (min-height: 901px) and (min-width: %1px) {").arg(w),
            hidden,
            rule.arg(heights.at(0)),
            QStringLiteral("}"),
            QStringLiteral(" "),
            QStringLiteral(
                "@media screen and (min-height: 801px) and (max-height: 900px) and (min-width: %1px) {")
                .arg(w),
            hidden,
            rule.arg(heights.at(1)),
            QStringLiteral("  }"),
            QStringLiteral(" "),
            QStringLiteral(
                "@media screen and (min-height: 701px) and (max-height: 800px) and (min-width: %1px) {")
                .arg(w),
            hidden,
            rule.arg(heights.at(2)),
            QStringLiteral("  }"),
            QStringLiteral(" "),
            QStringLiteral(
                "@media screen and (min-height: 601px) and (max-height: 700px) and (min-width: %1px) {")
                .arg(w),
            hidden,
            rule.arg(heights.at(3)),
            QStringLiteral("  }"),
            QStringLiteral(" "),
            QStringLiteral(
                "@media screen and (min-height: 501px) and (max-height: 600px) and (min-width: %1px) {")
                .arg(w),
            hidden,
            rule.arg(heights.at(4)),
            QStringLiteral("  }"),
            QStringLiteral(" "),
            QStringLiteral("@media screen and (max-height: 500px) and (min-width: %1px) {").arg(w),
            QStringLiteral("  body { height:100%; overflow: auto; }"),
            QStringLiteral("  }"),
            QStringLiteral("/*Code by \"Brindlework\", End - NSCR*/")};
}

// A fixture page with its content wrapped: from release 13 the wrapper opens after the
// content-graphics line and closes one line above the footer pad; below, it opens before the
// content graphics and closes directly before the pad.
QStringList wrapped(QStringList lines, int release)
{
    // Returns the index of the first line containing text, or -1.
    const auto find = [&](const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(text))
                return i;
        return qsizetype(-1);
    };
    const qsizetype graphics = find(QStringLiteral("<div id=\"zqContentGraphics\">"));
    lines.insert(release >= 13 ? graphics + 1 : graphics, kOpen);
    // The pad is looked up after the opening was inserted, so its index already counts the new
    // line. For release 13 the closing goes at pad - 1, above the line just before the pad.
    const qsizetype pad = find(QStringLiteral("<div id=\"zqFooPad\""));
    lines.insert(release >= 13 ? pad - 1 : pad, QStringLiteral("</div>"));
    return lines;
}

// The lines every run of the fixture site starts with, then `more`.
QStringList runHead(const RunHarness& h, const QString& site, const QStringList& more = {})
{
    return QStringList{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                       QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: ")} +
           more;
}

// Returns the log lines written for one page: those after its "_File found" line up to the next
// page or "End NSCR". The sentinel for an unvisited page keeps it apart from a visited page that
// logged nothing, which returns an empty list.
QStringList pageLog(const QStringList& log, const QString& pagePath)
{
    const qsizetype at = log.indexOf(QStringLiteral("    _File found: ") + pagePath);
    if (at < 0)
        return {QStringLiteral("<page not visited>")};
    QStringList out;
    for (qsizetype i = at + 1; i < log.size(); ++i) {
        if (log.at(i).startsWith(QLatin1String("    _File found: ")) ||
            log.at(i) == QLatin1String("End NSCR"))
            break;
        out << log.at(i);
    }
    return out;
}

// Project-file text that switches the module on. Most tests use it.
const QString kSection = QStringLiteral("[NSCR]\nActive=1\n");

// Snapshot of every page file plus template.css, keyed by path relative to the site, used to
// compare a whole site byte for byte.
QMap<QString, QByteArray> siteFiles(const QString& site)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : htmlFilesInFolder(site + u'/', false))
        files.insert(name, bytesOf(site + u'/' + name));
    files.insert(QStringLiteral("style/template.css"), bytesOf(site + QStringLiteral("/style/template.css")));
    return files;
}

} // namespace

void TestNonScrollingHeader::runAddsMediaBlockAndWrapsPages_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("headerHeight");
    QTest::addColumn<int>("footerHeight");
    QTest::addColumn<bool>("mediaQuery");
    QTest::addColumn<QList<int>>("heights");

    // Header 150, menu 50, footer 100: 300 pixels reserved.
    QTest::newRow("release 13, reserved 300")
        << 13 << 150 << 100 << false << QList<int>{601, 501, 401, 301, 201};
    QTest::newRow("release 12, reserved 300")
        << 12 << 150 << 100 << false << QList<int>{601, 501, 401, 301, 201};
    // Reserved 480: the smallest screen would leave 21 pixels; 60 is the least height.
    QTest::newRow("release 13, reserved 480")
        << 13 << 330 << 100 << false << QList<int>{421, 321, 221, 121, 60};
    // Footer 80 reserves 280, so heights start at 900 - 280 + 1 = 621. With the fixture's media
    // query present, the block must go before it rather than at the end.
    QTest::newRow("release 12, narrow-screen rule kept last")
        << 12 << 150 << 80 << true << QList<int>{621, 521, 421, 321, 221};
    QTest::newRow("release 13, narrow-screen rule kept last")
        << 13 << 150 << 80 << true << QList<int>{621, 521, 421, 321, 221};
}

void TestNonScrollingHeader::runAddsMediaBlockAndWrapsPages()
{
    QFETCH(int, release);
    QFETCH(int, headerHeight);
    QFETCH(int, footerHeight);
    QFETCH(bool, mediaQuery);
    QFETCH(QList<int>, heights);

    // Menu height is fixed at 50 for every row. Header and footer come from the row, and width 980
    // is the image width used for the block.
    RunHarness h;
    SiteOptions options;
    options.release = release;
    options.headerImageSize = QSize(980, headerHeight);
    options.footerImageSize = QSize(980, footerHeight);
    options.menuHeight = 50;
    options.cssMediaQuery = mediaQuery;
    const QString site = siteIn(h, options);
    // Saved before the run so we can show afterwards that the site map is not rewritten.
    const QByteArray sitemap = bytesOf(site + QStringLiteral("/zqsitemap.html"));

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kSection));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // A good run shows no dialog boxes at all.
    QVERIFY(h.dialogs.boxes.empty());

    QStringList css = fixtureTemplateCssLines(options);
    const QStringList block = mediaBlock(release, 980, heights);
    // The block is inserted before the first "@media (max-width:" line. The check below makes sure
    // that line exists and is not the last one, so the splice is meaningful.
    if (mediaQuery) {
        qsizetype at = 0;
        while (at < css.size() && !css.at(at).startsWith(QLatin1String("@media (max-width:")))
            ++at;
        QVERIFY(at < css.size() - 1);
        css = css.mid(0, at) + block + css.mid(at);
    } else {
        css += block;
    }
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")), css);
    // The rewritten style sheet must start with the UTF-8 byte order mark.
    QVERIFY(bytesOf(site + QStringLiteral("/style/template.css")).startsWith("\xEF\xBB\xBF"));

    // Only the start page gets the processed marker. The other pages are expected to be the
    // fixture page plus the wrapper.
    QStringList start = fixturePageLines(options, 0);
    start.insert(10, kMarker);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")), wrapped(start, release));
    for (int page = 1; page <= options.pages; ++page)
        QCOMPARE(RunHarness::pageLines(site + u'/' + pageFileName(page)),
                 wrapped(fixturePageLines(options, page), release));
    // The site map page is not visited.
    QCOMPARE(bytesOf(site + QStringLiteral("/zqsitemap.html")), sitemap);

    // The expected log walks the same listing, in its order, with one start-item and one end-item
    // line per page.
    QStringList expected = runHead(h, site);
    expected << QStringLiteral("Start NSCR");
    const QStringList visited = htmlFilesInFolder(site + u'/', true);
    // The listing must have exactly the start page plus each numbered page, matching the pages
    // checked above.
    QCOMPARE(visited.size(), options.pages + 1);
    for (const QString& name : visited)
        expected << QStringLiteral("    _File found: ") + site + u'/' + name
                 << QStringLiteral("NSCR-Start-Item set") << QStringLiteral("NSCR-End-Item set");
    expected << QStringLiteral("End NSCR") << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expected);
}

// Uses default fixture options so the count holds apart from the heights.
void TestNonScrollingHeader::mediaBlockHasThirtyOneLines()
{
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kSection));
    const QStringList before = fixtureTemplateCssLines(options);
    const QStringList after = RunHarness::pageLines(site + QStringLiteral("/style/template.css"));
    // The original lines stay as the prefix. The first added line is a single blank, so the start
    // comment sits one past the old end.
    QCOMPARE(after.size() - before.size(), 31);
    QCOMPARE(after.mid(0, before.size()), before);
    QCOMPARE(after.at(before.size() + 1), QStringLiteral("/*Code by \"Brindlework\", Start - NSCR*/"));
    QCOMPARE(after.last(), QStringLiteral("/*Code by \"Brindlework\", End - NSCR*/"));
    // Six screen bands, five with a height and one that only lets the body scroll.
    QCOMPARE(after.filter(QStringLiteral("@media screen")).size(), 6);
}

void TestNonScrollingHeader::styleSheetMeasuring_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QStringList>("css");
    QTest::addColumn<int>("width");          // for the block
    // Width is only read when heights is non-empty. Rows that change nothing pass 0.
    QTest::addColumn<QList<int>>("heights"); // empty: the style sheet stays as it is
    QTest::addColumn<QString>("boxText");    // empty: no box

    const QString page13 = QStringLiteral("#zqPage { margin: 0 auto; min-width: 960px; }");
    const QString page12 = QStringLiteral("#zqPage { margin: 0 auto; width: 960px; }");
    const QString header = QStringLiteral("#zqHeader { height:150px; }");
    const QString menu = QStringLiteral("#zqMnMn { height:50px; }");
    const QString footer = QStringLiteral("#zqFooter { height: 100px; }");
    // Header 150, menu 50, footer 100, the same 300 reserved as in the first test.
    const QList<int> r300{601, 501, 401, 301, 201};
    // Padding lines used to push a measured rule toward the edge of the range the module scans.
    QStringList filler;
    for (int i = 0; i < 32; ++i)
        filler << QStringLiteral(".f%1 { color: red; }").arg(i);

    QTest::newRow("all four measured")
        << 13 << QStringList{page13, header, menu, footer} << 960 << r300 << QString();
    // This row and the next differ by one filler line, so together they pin where the scanned
    // range ends.
    QTest::newRow("page rule on line 32 is not seen")
        << 13 << (QStringList{header, menu, footer} + filler.mid(0, 29) + QStringList{page13}) << 0
        << QList<int>{} << QString();
    QTest::newRow("page rule on line 31 is seen")
        << 13 << (QStringList{header, menu, footer} + filler.mid(0, 28) + QStringList{page13}) << 960 << r300
        << QString();
    QTest::newRow("footer rule on line 32 is not seen")
        << 12 << (QStringList{page12, header, menu} + filler.mid(0, 29) + QStringList{footer}) << 0
        << QList<int>{} << QString();
    // The release 13 page rule is looked for as min-width:, so a plain width: rule is not measured
    // and nothing is written.
    QTest::newRow("release 13 measures min-width only")
        << 13 << QStringList{page12, header, menu, footer} << 0 << QList<int>{} << QString();
    QTest::newRow("release 12 finds width: also inside min-width:")
        << 12 << QStringList{page13, header, menu, footer} << 960 << r300 << QString();
    // The first page line has no number and is skipped. The next one's "1000 px" with a space is
    // still read as 1000.
    QTest::newRow("first page line without a number is passed over")
        << 12
        << QStringList{QStringLiteral("#zqPage { width: auto; }"),
                       QStringLiteral("#zqPage { width:  1000 px; }"), header, menu, footer}
        << 1000 << r300 << QString();
    // A footer line without a height is skipped for the next footer line. Its "80 px" gives
    // reserved 280 and heights from 621.
    QTest::newRow("footer without height is passed over")
        << 13
        << QStringList{page13, header, menu, QStringLiteral("#zqFooter { position: relative; }"),
                       QStringLiteral("#zqFooter { height: 80 px; }")}
        << 960 << QList<int>{621, 521, 421, 321, 221} << QString();
    // No usable footer height means the sheet is left alone silently, unlike a bad header or menu
    // height.
    QTest::newRow("no footer height: nothing, no box")
        << 13 << QStringList{page13, header, menu, QStringLiteral("#zqFooter { position: relative; }")} << 0
        << QList<int>{} << QString();
    // 0 + 0 + 100 = 100 reserved, so 900 - 100 + 1 = 801 down to 401.
    QTest::newRow("header and menu absent count 0")
        << 13 << QStringList{page13, footer} << 960 << QList<int>{801, 701, 601, 501, 401} << QString();
    QTest::newRow("header without height")
        << 13 << QStringList{page13, QStringLiteral("#zqHeader { position: relative; }"), menu, footer} << 0
        << QList<int>{} << QStringLiteral("MsgErrorNSCR4");
    // Header and menu heights are read as they stand.
    QTest::newRow("header height with a blank")
        << 13 << QStringList{page13, QStringLiteral("#zqHeader { height: 150px; }"), menu, footer} << 0
        << QList<int>{} << QStringLiteral("MsgErrorNSCR3: #zqHeader { height: 150px; }");
    // The first header line has no height. The module reports it instead of moving on to the next
    // header line, unlike page and footer.
    QTest::newRow("only the first header line counts")
        << 13 << QStringList{page13, QStringLiteral("#zqHeader { top: 0; }"), header, menu, footer} << 0
        << QList<int>{} << QStringLiteral("MsgErrorNSCR4");
    QTest::newRow("menu without height")
        << 12 << QStringList{page12, header, QStringLiteral("#zqMnMn { position: relative; }"), footer} << 0
        << QList<int>{} << QStringLiteral("MsgErrorNSCR6");
    QTest::newRow("menu height in em")
        << 12 << QStringList{page12, header, QStringLiteral("#zqMnMn { height:3em; }"), footer} << 0
        << QList<int>{} << QStringLiteral("MsgErrorNSCR5: #zqMnMn { height:3em; }");
}

void TestNonScrollingHeader::styleSheetMeasuring()
{
    QFETCH(int, release);
    QFETCH(QStringList, css);
    QFETCH(int, width);
    QFETCH(QList<int>, heights);
    QFETCH(QString, boxText);

    RunHarness h;
    SiteOptions options;
    options.release = release;
    const QString site = siteIn(h, options);
    const QString cssPath = site + QStringLiteral("/style/template.css");
    // Replaces the fixture style sheet with the row's lines in CRLF form before the snapshot.
    writeBytes(cssPath, crlfBytes(css));
    const QMap<QString, QByteArray> before = siteFiles(site);

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kSection));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    const QStringList log = RunHarness::logLines(result.logFile);

    // A measuring error is a FunctionError box from _DONSCR, yet the run still ends Ready.
    if (boxText.isEmpty()) {
        QVERIFY(h.dialogs.boxes.empty());
    } else {
        QCOMPARE(h.dialogs.boxes.size(), size_t(1));
        QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
        QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DONSCR"));
        QCOMPARE(h.dialogs.boxes[0].text, boxText);
    }
    // When nothing is measured, no page is visited: the log has only the start and end of the
    // module, and every file but index.html keeps its bytes.
    if (heights.isEmpty()) {
        QCOMPARE(log, runHead(h, site,
                              {QStringLiteral("Start NSCR"), QStringLiteral("End NSCR"),
                               QStringLiteral("Ready")}));
        QMap<QString, QByteArray> after = siteFiles(site);
        after.remove(QStringLiteral("index.html")); // carries the processed marker
        QMap<QString, QByteArray> unchanged = before;
        unchanged.remove(QStringLiteral("index.html"));
        QCOMPARE(after, unchanged);
    } else {
        QCOMPARE(RunHarness::pageLines(cssPath), css + mediaBlock(release, width, heights));
        // Each page, the start page included, still gets its closing line.
        QCOMPARE(log.count(QStringLiteral("NSCR-End-Item set")), options.pages + 1);
    }
}

void TestNonScrollingHeader::pageEdgeCases_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("expected"); // empty: the file is left as it was
    // Log rows are the lines pageLog returns for the edge page.
    QTest::addColumn<QStringList>("log");      // "%1" stands for the page path
    QTest::addColumn<QString>("boxText");

    const QString graphics = QStringLiteral("\t\t\t<div id=\"zqContentGraphics\">");
    const QString pad = QStringLiteral("\t\t\t<div id=\"zqFooPad\"><a href=\"index.html\">Home</a></div>");
    const QString close = QStringLiteral("</div>");

    // In each row the number after the slash in the not-found lines equals the page's line count
    // minus one. For example 5 lines give 4 and 3 lines give 2.
    QTest::newRow("release 12, footer pad only: closing only")
        << 12 << QStringList{"<body>", "<p>a</p>", "\t\t</div>", pad, "</body>"}
        << QStringList{"<body>", "<p>a</p>", "\t\t</div>", close, pad, "</body>"}
        << QStringList{"ERROR NSCR-Start not found: %1 / 4", "NSCR-End-Item set"} << QString();
    QTest::newRow("release 13, footer pad only: closing one line earlier")
        << 13 << QStringList{"<body>", "<p>a</p>", "\t\t</div>", pad, "</body>"}
        << QStringList{"<body>", "<p>a</p>", close, "\t\t</div>", pad, "</body>"}
        << QStringList{"ERROR NSCR-Start not found: %1 / 4", "NSCR-End-Item set"} << QString();
    QTest::newRow("release 12, content graphics only: opening only")
        << 12 << QStringList{"<body>", graphics, "<p>a</p>", "</body>"}
        << QStringList{"<body>", kOpen, graphics, "<p>a</p>", "</body>"}
        << QStringList{"NSCR-Start-Item set", "ERROR NSCR-End not found: %1 / 4"} << QString();
    QTest::newRow("neither line: page untouched")
        << 13 << QStringList{"<body>", "<p>a</p>", "</body>"} << QStringList{}
        << QStringList{"ERROR NSCR-Start not found: %1 / 2", "ERROR NSCR-End not found: %1 / 2"} << QString();
    // From release 13 the closing goes above the line before the pad; a pad on the first line
    // has none. The opening is kept and the page is reported.
    QTest::newRow("release 13, footer pad on the first line")
        << 13 << QStringList{pad, "<body>", graphics, "</body>"}
        << QStringList{pad, "<body>", graphics, kOpen, "</body>"}
        << QStringList{"NSCR-Start-Item set",
                       "MsgErrorNSCR %1 / 0:", "No line before the footer pad in line 1"}
        << QStringLiteral("MsgErrorNSCR %1 / 0:\r\nNo line before the footer pad in line 1");
    QTest::newRow("release 12, footer pad on the first line")
        << 12 << QStringList{pad, "</body>"} << QStringList{close, pad, "</body>"}
        << QStringList{"ERROR NSCR-Start not found: %1 / 1", "NSCR-End-Item set"} << QString();
    // An empty page is visited but logs nothing and keeps its bytes.
    QTest::newRow("empty page is left alone")
        << 13 << QStringList{} << QStringList{} << QStringList{} << QString();
}

void TestNonScrollingHeader::pageEdgeCases()
{
    QFETCH(int, release);
    QFETCH(QStringList, page);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, log);
    QFETCH(QString, boxText);

    RunHarness h;
    SiteOptions options;
    options.release = release;
    const QString site = siteIn(h, options);
    // An extra page added beside the fixture pages, so the run picks it up with the rest.
    const QString edge = site + QStringLiteral("/edge.html");
    const QByteArray original = crlfBytes(page);
    writeBytes(edge, original);

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kSection));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    if (expected.isEmpty())
        QCOMPARE(bytesOf(edge), original);
    else
        QCOMPARE(RunHarness::pageLines(edge), expected);
    // Puts the real edge-page path in place of the placeholder in the expected log lines.
    for (QString& line : log)
        line.replace(QStringLiteral("%1"), edge);
    QCOMPARE(pageLog(RunHarness::logLines(result.logFile), edge), log);
    if (boxText.isEmpty()) {
        QVERIFY(h.dialogs.boxes.empty());
    } else {
        QCOMPARE(h.dialogs.boxes.size(), size_t(1));
        QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DONSCRHTML"));
        QCOMPARE(h.dialogs.boxes[0].text, QString(boxText).replace(QStringLiteral("%1"), edge));
    }
    // The other pages are done all the same.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")),
             wrapped(fixturePageLines(options, 1), release));
}

void TestNonScrollingHeader::missingStyleSheetEndsTheRun()
{
    RunHarness h;
    const QString site = siteIn(h, SiteOptions{});
    // Without the style sheet the run fails from actStartProjectExecute with a general error
    // naming the missing path.
    QVERIFY(QFile::remove(site + QStringLiteral("/style/template.css")));
    const QByteArray page1 = bytesOf(site + QStringLiteral("/page1.html"));

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kSection));

    QCOMPARE(result.outcome, RunOutcome::Failed);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actStartProjectExecute"));
    QVERIFY(h.dialogs.boxes[0].text.startsWith(QStringLiteral("MsgErrorGeneral\r\n") + site +
                                               QStringLiteral("/style/template.css")));
    // The log ends right after "Start NSCR" and page1 keeps its bytes, so the sheet is read before
    // any page is touched.
    QCOMPARE(RunHarness::logLines(result.logFile), runHead(h, site, {QStringLiteral("Start NSCR")}));
    QCOMPARE(bytesOf(site + QStringLiteral("/page1.html")), page1);
}

void TestNonScrollingHeader::moduleOffOrAbsentWritesNothing_data()
{
    QTest::addColumn<QString>("section");
    QTest::newRow("switched off") << QStringLiteral("[NSCR]\nActive=0\n");
    QTest::newRow("no section") << QString();
}

void TestNonScrollingHeader::moduleOffOrAbsentWritesNothing()
{
    QFETCH(QString, section);
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, section));
    // Neither a switched-off section nor a missing one writes any NSCR line, and pages and style
    // sheet equal the fixture.
    QCOMPARE(RunHarness::logLines(result.logFile), runHead(h, site, {QStringLiteral("Ready")}));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), fixturePageLines(options, 1));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")),
             fixtureTemplateCssLines(options));
}

void TestNonScrollingHeader::secondRunOnFreshExportGivesTheSameSite()
{
    RunHarness h;
    SiteOptions options;
    options.release = 13;
    options.cssMediaQuery = true;
    const QString site = siteIn(h, options);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site, kSection);
    const RunResult first = h.runProject(ini);
    const QMap<QString, QByteArray> afterFirst = siteFiles(site);

    // Rewriting the fixture over the processed folder puts back the unprocessed files, so the
    // second run starts from the same input.
    writeFixtureSite(site, options); // Pagora exports the site again
    const RunResult second = h.runProject(ini);

    QCOMPARE(second.outcome, RunOutcome::Ready);
    // The same input must give the same bytes and log, with one block in the sheet and one wrapper
    // per page, so nothing is added twice.
    QCOMPARE(siteFiles(site), afterFirst);
    QCOMPARE(RunHarness::logLines(second.logFile), RunHarness::logLines(first.logFile));
    const QStringList css = RunHarness::pageLines(site + QStringLiteral("/style/template.css"));
    QCOMPARE(css.count(QStringLiteral("/*Code by \"Brindlework\", Start - NSCR*/")), 1);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page2.html")).count(kOpen), 1);
}

void TestNonScrollingHeader::fillLineReplacesFirstOccurrences()
{
    // Width first, then the five heights, standing for ##1 through ##6.
    const NSCRValues values{980, 601, 501, 401, 301, 201};
    // Each placeholder is replaced only at its first occurrence. ##7 and a single # are left as
    // they are.
    QCOMPARE(FillNSCRLine(QStringLiteral("a ##1 b ##1 ##6 ##7 #1"), values),
             QStringLiteral("a 980 b ##1 201 ##7 #1"));
    QCOMPARE(FillNSCRLine(QStringLiteral("##2##3##4##5"), values), QStringLiteral("601501401301"));
    QCOMPARE(FillNSCRLine(QString(), values), QString());
    // Both release templates have the same 31 lines the module adds.
    QCOMPARE(nscrBlockTemplate(13).size(), 31);
    QCOMPARE(nscrBlockTemplate(12).size(), 31);
}

void TestNonScrollingHeader::sectionSavesOnlyWhileSwitchedOn()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site/"));
    writeFixtureSite(site, SiteOptions{});
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    // A new project starts with the section off.
    doc.actIniNew();
    doc.setProjectFolder(site);
    NonScrollingHeaderSection& s = *doc.section<NonScrollingHeaderSection>();
    QVERIFY(!s.active);

    // Switching on marks the section changed, and saving clears the mark.
    s.setActive(true, doc);
    QVERIFY(s.changed());
    QVERIFY(doc.actIniSave());
    QVERIFY(!s.changed());
    ProfileFile ini(doc.settingsPath());
    // The saved section holds only the Active key, with value 1.
    QCOMPARE(ini.keys(QStringLiteral("NSCR")), QStringList{QStringLiteral("Active")});
    QCOMPARE(ini.readString(QStringLiteral("NSCR"), QStringLiteral("Active")), QStringLiteral("1"));

    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.openPath(doc.settingsPath()));
    QVERIFY(reread.section<NonScrollingHeaderSection>()->active);
    // A reopened project with the section on reports slot 11 in use and selects it for navigation.
    QVERIFY(reread.inUse(11));
    QCOMPARE(reread.navIndex(), 11);

    // Clearing all fields switches the section off again.
    reread.ClearAllFields();
    QVERIFY(!reread.section<NonScrollingHeaderSection>()->active);

    // Saving while off removes the NSCR section from the file entirely, instead of writing
    // Active=0.
    s.setActive(false, doc);
    QVERIFY(doc.actIniSave());
    ini.reload();
    QVERIFY(!ini.sectionExists(QStringLiteral("NSCR")));
    QVERIFY(h.dialogs.boxes.empty());
}

QTEST_GUILESS_MAIN(TestNonScrollingHeader)
#include "tst_NonScrollingHeader.moc"
