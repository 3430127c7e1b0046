/*
 * Tests the back-to-top module end to end. A RunHarness writes a fixture site and a project file
 * with a [BACKTOTOP] section and runs the project. The test then compares template.css, every HTML
 * page and the run log against lines built by the helpers below. styleBlock and bodyScript give
 * the exact CSS and script the run adds, withButton and markedStartPage place them in fixture
 * pages, and pageLog and runHead cut the expected log into per-page and opening parts. The later
 * tests drive BackToTopSection through a ProjectDocument instead, checking what saving writes to
 * the project file and copies into the site.
 */
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/layout/BackToTop.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

class TestBackToTop : public QObject
{
    Q_OBJECT
  private slots:
    void runAddsStyleBlockAndScriptsToEveryPage_data();
    void runAddsStyleBlockAndScriptsToEveryPage();
    void styleBlockHasSeventeenLinesAndScriptTwentyTwo();
    void pageEdgeCases_data();
    void pageEdgeCases();
    void brokenBlockOnOnePageLeavesTheOthersDone();
    void styleSheetErrorsCarryTheLineNumber_data();
    void styleSheetErrorsCarryTheLineNumber();
    void missingStyleSheetTouchesNoPage();
    void emptyStyleSheetStopsSilently();
    void moduleOffOrAbsentWritesNothing_data();
    void moduleOffOrAbsentWritesNothing();
    void widthThatIsNoNumberEndsTheRun();
    void secondRunOnFreshExportGivesTheSameSite();
    void buttonWorksInABrowser();
    void saveCopiesPictureAndReadsBack();
    void savingAgainDoesNotCopyThePictureAgain();
    void missingPictureStillWritesTheKeys();
    void switchingOffErasesTheSection();
    void switchingOnOffersTheShippedArrow();
    void clearAndLoadDefaults();
};

namespace
{

// The run writes this marker into the start page only, which is why index.html is compared with
// markedStartPage.
const QString kMarker = QString::fromLatin1(kProcessedMarker);
const QString kJQueryLine =
    QStringLiteral("    <script src=\"https://code.jquery.com/jquery-1.11.3.min.js\"></script>");

// Writes the fixture site into the harness folder and returns its path without a trailing slash;
// callers add '/' themselves.
QString siteIn(RunHarness& h, const SiteOptions& options)
{
    const QString folder = h.path(QStringLiteral("site"));
    writeFixtureSite(folder, options);
    return folder;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The QVERIFY and QCOMPARE macros return from this helper only, so a failed write is recorded
// while the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Each line gets CRLF, the last one too, and the text is UTF-8 with no byte order mark.
QByteArray crlfBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// The 17 lines appended to template.css; an empty radius stands for the rectangular shape.
QStringList styleBlock(const QString& width, const QString& height, const QString& colour,
                       const QString& image, const QString& radius, const QString& hover)
{
    // Keeping the three radius lines as four spaces holds the block at 17 lines for the
    // rectangular shape too.
    const QString four = QStringLiteral("    ");
    return {QStringLiteral("a.back-to-top {"),
            QStringLiteral("    display: none;"),
            QStringLiteral("    width: %1px;").arg(width),
            QStringLiteral("    height: %1px;").arg(height),
            QStringLiteral("    text-indent: -9999px;"),
            QStringLiteral("    position: fixed;"),
            QStringLiteral("    z-index: 999;"),
            QStringLiteral("    right: 20px;"),
            QStringLiteral("    bottom: 20px;"),
            QStringLiteral("    background: %1 url(\"%2\") no-repeat center 43%;").arg(colour, image),
            radius.isEmpty() ? four : QStringLiteral("    -webkit-border-radius: %1px;").arg(radius),
            radius.isEmpty() ? four : QStringLiteral("    -moz-border-radius: %1px;").arg(radius),
            radius.isEmpty() ? four : QStringLiteral("    border-radius: %1px;").arg(radius),
            QStringLiteral("}"),
            QStringLiteral("a:hover.back-to-top {"),
            QStringLiteral("    background-color: %1;").arg(hover),
            QStringLiteral("}")};
}

QStringList bodyScript(const QString& scroll)
{
    // The blank lines of the script are three spaces each; with them the list has 22 lines.
    const QString three = QStringLiteral("   ");
    return {QStringLiteral("<script type=\"text/javascript\">"),
            QStringLiteral("  // create the back to top button"),
            QStringLiteral("  $('body').prepend('<a href=\"#\" class=\"back-to-top\">Back to Top</a>');"),
            three,
            QStringLiteral("  var amountScrolled = %1;").arg(scroll),
            three,
            QStringLiteral("  $(window).scroll(function() {"),
            QStringLiteral("  if ( $(window).scrollTop() > amountScrolled ) {"),
            QStringLiteral("    $('a.back-to-top').fadeIn('slow');"),
            QStringLiteral("  } else {"),
            QStringLiteral("    $('a.back-to-top').fadeOut('slow');"),
            QStringLiteral("  }"),
            three,
            QStringLiteral("  });"),
            three,
            QStringLiteral("  $('a.back-to-top, a.simple-back-to-top').click(function() {"),
            QStringLiteral("  $('html, body').animate({"),
            QStringLiteral("    scrollTop: 0"),
            QStringLiteral("  }, 700);"),
            QStringLiteral("  return false;"),
            QStringLiteral("  });"),
            QStringLiteral("</script>")};
}

// A page as the fixture wrote it with jQuery before "</head>" and the script before "</body>".
QStringList withButton(QStringList lines, const QString& scroll)
{
    // The jQuery line goes in first, and the </body> index is looked up afterwards so it already
    // counts that extra line. Both patterns need the tag alone on its line.
    lines.insert(lines.indexOf(QRegularExpression(QStringLiteral("^\\s*</head>$"))), kJQueryLine);
    const qsizetype body = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*</body>$")));
    const QStringList script = bodyScript(scroll);
    // Inserting at body + i keeps the script in order and leaves </body> right after it.
    for (qsizetype i = 0; i < script.size(); ++i)
        lines.insert(body + i, script.at(i));
    return lines;
}

QStringList markedStartPage(const SiteOptions& options)
{
    QStringList lines = fixturePageLines(options, 0);
    // Index 10 is where the run puts the processed marker in the fixture start page.
    lines.insert(10, kMarker);
    return lines;
}

// The log lines that follow "    _File found: <page>" up to the next page or the end.
QStringList pageLog(const QStringList& log, const QString& pagePath)
{
    // A page the run never logged gives a one-item list that no expected log contains, so the
    // comparison fails with a readable value.
    const qsizetype at = log.indexOf(QStringLiteral("    _File found: ") + pagePath);
    if (at < 0)
        return {QStringLiteral("<page not visited>")};
    QStringList out;
    for (qsizetype i = at + 1; i < log.size(); ++i) {
        // Ready ends the lines of the last page.
        if (log.at(i).startsWith(QLatin1String("    _File found: ")) || log.at(i) == QLatin1String("Ready"))
            break;
        out << log.at(i);
    }
    return out;
}

// The lines every run of the fixture site starts with, then `more`.
QStringList runHead(const RunHarness& h, const QString& site, const QStringList& more = {})
{
    // h.timeText() gives the timestamp text the run writes; the BG-Path line ends with nothing
    // after the colon for the fixture project.
    return QStringList{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                       QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: ")} +
           more;
}

// The stored defaults: ButtonColor 32768 is green 128 in the 0x00BBGGRR order, Round=0 is the
// round shape, and its radius is half the 60 px width, 30.
const QString kFullSection =
    QStringLiteral("[BACKTOTOP]\nActive=1\nImage=up-arrow.png\nButtonColor=32768\n"
                   "ButtonColorOnMouse=0\nWidth=60\nHeight=60\nRound=0\nScrollPixels=100\n");

// The site files that a run may change, by file name.
QMap<QString, QByteArray> siteFiles(const QString& site)
{
    // Pages are listed without subfolders, as the run visits them, plus the one style sheet.
    QMap<QString, QByteArray> files;
    for (const QString& name : htmlFilesInFolder(site + u'/', false))
        files.insert(name, bytesOf(site + u'/' + name));
    files.insert(QStringLiteral("style/template.css"), bytesOf(site + QStringLiteral("/style/template.css")));
    return files;
}

} // namespace

void TestBackToTop::runAddsStyleBlockAndScriptsToEveryPage_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<QString>("scroll");

    // Trace for this row: width 60 gives radius 60 / 2 = 30, ButtonColor 32768 becomes #008000 and
    // 0 becomes #000000.
    QTest::newRow("release 13, round, stored defaults")
        << 13 << kFullSection << styleBlock("60", "60", "#008000", "up-arrow.png", "30", "#000000") << "100";
    // Colour values are 0x00BBGGRR: 255 is red, 16711680 blue. Width 61 gives the radius 30.
    QTest::newRow("release 12, round, width 61")
        << 12
        << QStringLiteral(
               "[BACKTOTOP]\nActive=1\nImage=pfeil.png\nButtonColor=255\nButtonColorOnMouse=16711680\n"
               "Width=61\nHeight=40\nRound=0\nScrollPixels=250\n")
        << styleBlock("61", "40", "#FF0000", "pfeil.png", "30", "#0000FF") << "250";
    // 1193046 is 0x123456, so in the 0x00BBGGRR order blue 12, green 34 and red 56 give #563412.
    // Round=1 blanks the radius lines, and 150 and 2 are kept as given.
    QTest::newRow("release 13, rectangular keeps blank radius lines")
        << 13
        << QStringLiteral("[BACKTOTOP]\nActive=1\nImage=up.png\nButtonColor=1193046\nButtonColorOnMouse=0\n"
                          "Width=150\nHeight=2\nRound=1\nScrollPixels=0\n")
        << styleBlock("150", "2", "#563412", "up.png", "", "#000000") << "0";
    // Absent keys take the run's own fallbacks; absent colours do not fail the step.
    QTest::newRow("release 12, only Active: run fallbacks")
        << 12 << QStringLiteral("[BACKTOTOP]\nActive=1\n")
        << styleBlock("60", "60", "#267F00", "up-arrow.png", "30", "#000000") << "100";
    // Only the hover colour is given: 65535 has red and green at 255, so #FFFF00. The button
    // colour takes the same fallback as the row above, and Round=1 blanks the radius.
    QTest::newRow("release 13, one colour absent")
        << 13 << QStringLiteral("[BACKTOTOP]\nActive=1\nButtonColorOnMouse=65535\nRound=1\n")
        << styleBlock("60", "60", "#267F00", "up-arrow.png", "", "#FFFF00") << "100";
}

void TestBackToTop::runAddsStyleBlockAndScriptsToEveryPage()
{
    QFETCH(int, release);
    QFETCH(QString, section);
    QFETCH(QStringList, block);
    QFETCH(QString, scroll);

    RunHarness h;
    SiteOptions options;
    options.release = release;
    const QString site = siteIn(h, options);
    // A run that reports Ready with no dialog boxes is the baseline every row shares.
    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, section));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QVERIFY(h.dialogs.boxes.empty());

    // The block is appended after the fixture's own lines, and the file is written back with a
    // UTF-8 byte order mark.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")),
             fixtureTemplateCssLines(options) + block);
    QVERIFY(bytesOf(site + QStringLiteral("/style/template.css")).startsWith("\xEF\xBB\xBF"));

    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")),
             withButton(markedStartPage(options), scroll));
    // Fixture pages are numbered from 1 to options.pages.
    for (int page = 1; page <= options.pages; ++page)
        QCOMPARE(RunHarness::pageLines(site + u'/' + pageFileName(page)),
                 withButton(fixturePageLines(options, page), scroll));
    // The site map page gets the button like every other page.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/zqsitemap.html")),
             withButton(fixtureSitemapLines(options), scroll));

    QStringList expected = runHead(h, site);
    // One BTT-Body-Item set line comes before any page is found; after that, every page logs one
    // header line and one body line.
    expected << QStringLiteral("Start BackToTop") << QStringLiteral("    Project-Folder: ") + site + u'/'
             << QStringLiteral("BTT-Body-Item set");
    const QStringList visited = htmlFilesInFolder(site + u'/', false);
    // The numbered pages plus index.html and zqsitemap.html.
    QCOMPARE(visited.size(), options.pages + 2);
    for (const QString& name : visited)
        expected << QStringLiteral("    _File found: ") + site + u'/' + name
                 << QStringLiteral("BTT-Header-Item set") << QStringLiteral("BTT-Body-Item set");
    expected << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expected);
}

void TestBackToTop::styleBlockHasSeventeenLinesAndScriptTwentyTwo()
{
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const QStringList cssBefore = fixtureTemplateCssLines(options);
    const QStringList pageBefore = fixturePageLines(options, 1);
    h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kFullSection));

    const QStringList css = RunHarness::pageLines(site + QStringLiteral("/style/template.css"));
    // The CSS grows by the 17-line block and keeps its old lines in front, unchanged.
    QCOMPARE(css.size() - cssBefore.size(), 17);
    QCOMPARE(css.mid(0, cssBefore.size()), cssBefore);
    QCOMPARE(css.at(cssBefore.size()), QStringLiteral("a.back-to-top {"));
    QCOMPARE(css.last(), QStringLiteral("}"));

    const QStringList page = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    // A page grows by the jQuery line and the 22-line script. The script ends on the line right
    // above </body>, so its opening tag is 22 lines above it.
    QCOMPARE(page.size() - pageBefore.size(), 1 + 22);
    const qsizetype open = page.indexOf(QStringLiteral("<script type=\"text/javascript\">"));
    const qsizetype bodyEnd = page.indexOf(QRegularExpression(QStringLiteral("^\\s*</body>$")));
    QVERIFY(open > 0);
    QCOMPARE(bodyEnd - open, 22);
    QCOMPARE(page.at(bodyEnd - 1), QStringLiteral("</script>"));
    QCOMPARE(page.count(kJQueryLine), 1);
    // The jQuery line sits directly above </head>.
    QCOMPARE(page.at(page.indexOf(kJQueryLine) + 1).trimmed(), QStringLiteral("</head>"));
}

void TestBackToTop::pageEdgeCases_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("expected"); // empty: the file is left as it was
    QTest::addColumn<QStringList>("log");

    // Start and end markers are written exactly as the module writes them; the row with other
    // indentation shows that a start marker indented differently is not taken as one.
    const QString start = QStringLiteral("\t\t\t\t<!-- Code by \"Brindlework\", Start - BTT  -->");
    const QString end = QStringLiteral("                <!-- Code by \"Brindlework\", End - BTT -->");
    const QStringList script = bodyScript(QStringLiteral("100"));
    const QString headEnd = QStringLiteral("</head>");
    const QString bodyEnd = QStringLiteral("</body>");

    // The block from the start marker to the end marker is removed, and the page gets jQuery and
    // the script as usual; the log notes the removal first.
    QTest::newRow("earlier block between the markers is replaced")
        << QStringList{"<html>", "<head>",   headEnd, "<body>", start, "<p>old button</p>",
                       end,      "<p>x</p>", bodyEnd, "</html>"}
        << (QStringList{"<html>", "<head>", kJQueryLine, headEnd, "<body>", "<p>x</p>"} + script +
            QStringList{bodyEnd, "</html>"})
        << QStringList{"old btt deleted", "BTT-Header-Item set", "BTT-Body-Item set"};
    // Only the first start-to-end block is removed; the second block stays ahead of the new
    // script.
    QTest::newRow("only the first block goes")
        << QStringList{"<head>", headEnd, start, "a", end, start, "b", end, bodyEnd}
        << (QStringList{"<head>", kJQueryLine, headEnd, start, "b", end} + script + QStringList{bodyEnd})
        << QStringList{"old btt deleted", "BTT-Header-Item set", "BTT-Body-Item set"};
    // Without a head end nothing is saved before the body step, so the old block stays.
    QTest::newRow("no head end: script only, old block kept")
        << QStringList{"<html>", "<body>", start, "<p>old</p>", end, bodyEnd, "</html>"}
        << (QStringList{"<html>", "<body>", start, "<p>old</p>", end} + script +
            QStringList{bodyEnd, "</html>"})
        << QStringList{"old btt deleted", "ERROR Header-End not found: 7 / 6", "BTT-Body-Item set"};
    // The log numbers follow the page's line count at that step: the four-line page reports 5 / 4
    // because the jQuery line is already in.
    QTest::newRow("no body end: jQuery only")
        << QStringList{"<html>", "<head>", headEnd, "<p>cut off</p>"}
        << QStringList{"<html>", "<head>", kJQueryLine, headEnd, "<p>cut off</p>"}
        << QStringList{"BTT-Header-Item set", "ERROR Body-End not found: 5 / 4"};
    // With neither tag the file keeps its bytes, which the empty expected list asks pageEdgeCases
    // to check.
    QTest::newRow("neither end: page untouched")
        << QStringList{"<p>fragment</p>", "<p>more</p>"} << QStringList{}
        << QStringList{"ERROR Header-End not found: 2 / 1", "ERROR Body-End not found: 2 / 1"};
    // The tags are found inside longer lines too: jQuery goes above the line holding </head> and
    // the script above the line holding </body>.
    QTest::newRow("ends inside other text count")
        << QStringList{"<head><title>t</title></head><body>", "<p>x</p></body></html>"}
        << (QStringList{kJQueryLine, "<head><title>t</title></head><body>"} + script +
            QStringList{"<p>x</p></body></html>"})
        << QStringList{"BTT-Header-Item set", "BTT-Body-Item set"};
    QTest::newRow("marker with other indentation is not ours")
        << QStringList{"<head>", headEnd, "\t\t<!-- Code by \"Brindlework\", Start - BTT  -->", bodyEnd}
        << (QStringList{"<head>", kJQueryLine, headEnd,
                        "\t\t<!-- Code by \"Brindlework\", Start - BTT  -->"} +
            script + QStringList{bodyEnd})
        << QStringList{"BTT-Header-Item set", "BTT-Body-Item set"};
    // An empty file gives no log lines at all, not even errors.
    QTest::newRow("empty page is left alone") << QStringList{} << QStringList{} << QStringList{};
}

void TestBackToTop::pageEdgeCases()
{
    QFETCH(QStringList, page);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, log);

    RunHarness h;
    const QString site = siteIn(h, SiteOptions{});
    // edge.html sits among the fixture pages, so the run visits it with the others.
    const QString edge = site + QStringLiteral("/edge.html");
    const QByteArray original = crlfBytes(page); // as Pagora writes it: no BOM
    writeBytes(edge, original);

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kFullSection));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QVERIFY(h.dialogs.boxes.empty());
    // An empty expectation compares raw bytes, so even a rewrite with the same lines plus a byte
    // order mark would fail.
    if (expected.isEmpty())
        QCOMPARE(bytesOf(edge), original);
    else
        QCOMPARE(RunHarness::pageLines(edge), expected);
    QCOMPARE(pageLog(RunHarness::logLines(result.logFile), edge), log);
}

void TestBackToTop::brokenBlockOnOnePageLeavesTheOthersDone()
{
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const QString broken = site + QStringLiteral("/broken.html");
    const QByteArray original =
        crlfBytes({"<head>", "</head>", "\t\t\t\t<!-- Code by \"Brindlework\", Start - BTT  -->", "<p>x</p>",
                   "</body>"});
    writeBytes(broken, original);

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kFullSection));
    QCOMPARE(result.outcome, RunOutcome::Ready);

    const QString message = QStringLiteral("The block that begins in line 3 has no end marker");
    // The broken page gives one function error box from _DoBTT, while the run still ends Ready.
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DoBTT"));
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgErrorHeader -1:\r\n") + message);
    // The broken page is left byte for byte as it was.
    QCOMPARE(bytesOf(broken), original);
    const QStringList log = RunHarness::logLines(result.logFile);
    QCOMPARE(pageLog(log, broken), QStringList({QStringLiteral("MsgErrorHeader -1:"), message}));
    // Every other page is still done.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page2.html")),
             withButton(fixturePageLines(options, 2), QStringLiteral("100")));
    // The site now has options.pages + 3 pages. Every one but broken.html logs its header line, so
    // the count stays at options.pages + 2.
    QCOMPARE(log.count(QStringLiteral("BTT-Header-Item set")), options.pages + 2);
}

void TestBackToTop::styleSheetErrorsCarryTheLineNumber_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("refuseSave");
    QTest::addColumn<QString>("text");

    // The number after MsgErrorBTT is part of the error text: 10 for the button colour and 16 for
    // the hover colour here.
    QTest::newRow("button colour no number")
        << QStringLiteral("[BACKTOTOP]\nActive=1\nButtonColor=green\nButtonColorOnMouse=0\n") << false
        << QStringLiteral("MsgErrorBTT 10:\r\n'green' is not a valid integer value");
    // Only an absent key falls back: a stored CSS colour is no colour number.
    QTest::newRow("hover colour stored as CSS")
        << QStringLiteral("[BACKTOTOP]\nActive=1\nButtonColor=0\nButtonColorOnMouse=#00FF00\n") << false
        << QStringLiteral("MsgErrorBTT 16:\r\n'#00FF00' is not a valid integer value");
    // 999 goes with a failed save of the style sheet; %1 is filled in with the write error for
    // that path.
    QTest::newRow("save refused") << kFullSection << true << QStringLiteral("MsgErrorBTT 999:\r\n%1");
}

void TestBackToTop::styleSheetErrorsCarryTheLineNumber()
{
    QFETCH(QString, section);
    QFETCH(bool, refuseSave);
    QFETCH(QString, text);

    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const QString css = site + QStringLiteral("/style/template.css");
    if (refuseSave) {
        text = text.arg(cannotWriteMessage(css));
        // The hook lets every write through except to template.css. It is reset right after the
        // run so later tests write normally.
        setWriteFaultHookForTesting(
            [](const QString& path) { return !path.endsWith(QLatin1String("template.css")); });
    }
    const QMap<QString, QByteArray> before = siteFiles(site);
    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, section));
    setWriteFaultHookForTesting({});

    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DoBTTTemplate"));
    QCOMPARE(h.dialogs.boxes[0].text, text);

    QStringList expected = runHead(h, site);
    expected << QStringLiteral("Start BackToTop") << QStringLiteral("    Project-Folder: ") + site + u'/';
    // The log holds the box text split at its CRLF, and the run goes on to Ready.
    expected << text.split(QStringLiteral("\r\n")) << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expected);

    // No page is touched (the start page only carries the processed marker).
    QMap<QString, QByteArray> after = siteFiles(site);
    // index.html differs only by the processed marker, so it is checked on its own and left out of
    // the byte comparison of all the other files.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")), markedStartPage(options));
    after.remove(QStringLiteral("index.html"));
    QMap<QString, QByteArray> unchanged = before;
    unchanged.remove(QStringLiteral("index.html"));
    QCOMPARE(after, unchanged);
}

void TestBackToTop::missingStyleSheetTouchesNoPage()
{
    RunHarness h;
    const QString site = siteIn(h, SiteOptions{});
    QVERIFY(QFile::remove(site + QStringLiteral("/style/template.css")));
    const QByteArray page1 = bytesOf(site + QStringLiteral("/page1.html"));

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kFullSection));

    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DoBTTTemplate"));
    // The box carries two message keys, while the log names the missing file.
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgErrorBTT MsgErrorBTTCSS"));
    QCOMPARE(
        RunHarness::logLines(result.logFile),
        runHead(h, site,
                {QStringLiteral("Start BackToTop"), QStringLiteral("    Project-Folder: ") + site + u'/',
                 QStringLiteral("MsgErrorBTT File \"template.css\" not found!"), QStringLiteral("Ready")}));
    QCOMPARE(bytesOf(site + QStringLiteral("/page1.html")), page1);
    // The run does not create a missing style sheet.
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/style/template.css")));
}

void TestBackToTop::emptyStyleSheetStopsSilently()
{
    RunHarness h;
    const QString site = siteIn(h, SiteOptions{});
    // An empty style sheet ends the module after the folder line, with neither a box nor a further
    // log line.
    writeBytes(site + QStringLiteral("/style/template.css"), QByteArray());
    const QByteArray page1 = bytesOf(site + QStringLiteral("/page1.html"));

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kFullSection));

    QVERIFY(h.dialogs.boxes.empty());
    QCOMPARE(RunHarness::logLines(result.logFile),
             runHead(h, site,
                     {QStringLiteral("Start BackToTop"), QStringLiteral("    Project-Folder: ") + site + u'/',
                      QStringLiteral("Ready")}));
    QCOMPARE(bytesOf(site + QStringLiteral("/page1.html")), page1);
    QCOMPARE(bytesOf(site + QStringLiteral("/style/template.css")), QByteArray());
}

void TestBackToTop::moduleOffOrAbsentWritesNothing_data()
{
    QTest::addColumn<QString>("section");
    // Only Active=1 switches the module on. A missing key or a missing section counts as off, and
    // the log goes straight from the run head to Ready.
    QTest::newRow("switched off") << QStringLiteral("[BACKTOTOP]\nActive=0\nWidth=60\n");
    QTest::newRow("no Active key") << QStringLiteral("[BACKTOTOP]\nWidth=60\n");
    QTest::newRow("no section") << QString();
}

void TestBackToTop::moduleOffOrAbsentWritesNothing()
{
    QFETCH(QString, section);
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, section));
    QCOMPARE(RunHarness::logLines(result.logFile), runHead(h, site, {QStringLiteral("Ready")}));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), fixturePageLines(options, 1));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")),
             fixtureTemplateCssLines(options));
}

void TestBackToTop::widthThatIsNoNumberEndsTheRun()
{
    // The half width is worked out by the run itself, outside the module's own error handling.
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const RunResult result = h.runProject(
        h.writeProject(QStringLiteral("p.ini"), site, QStringLiteral("[BACKTOTOP]\nActive=1\nWidth=wide\n")));

    // Width=wide fails outside the module, so the whole run fails. It shows one general error box
    // from actStartProjectExecute, the log stops after the folder line with no Ready, and
    // template.css keeps its lines.
    QCOMPARE(result.outcome, RunOutcome::Failed);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actStartProjectExecute"));
    QCOMPARE(h.dialogs.boxes[0].text,
             QStringLiteral("MsgErrorGeneral\r\n'wide' is not a valid integer value"));
    QCOMPARE(
        RunHarness::logLines(result.logFile),
        runHead(h, site,
                {QStringLiteral("Start BackToTop"), QStringLiteral("    Project-Folder: ") + site + u'/'}));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")),
             fixtureTemplateCssLines(options));
}

void TestBackToTop::secondRunOnFreshExportGivesTheSameSite()
{
    RunHarness h;
    SiteOptions options;
    options.release = 12;
    const QString site = siteIn(h, options);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site, kFullSection);
    const RunResult first = h.runProject(ini);
    const QMap<QString, QByteArray> afterFirst = siteFiles(site);

    // Writing the fixture again puts back unprocessed pages and CSS over the processed site.
    writeFixtureSite(site, options); // Pagora exports the site again
    const RunResult second = h.runProject(ini);

    QCOMPARE(second.outcome, RunOutcome::Ready);
    // Each run writes its own log file, yet both logs hold the same lines.
    QVERIFY(first.logFile != second.logFile);
    QCOMPARE(siteFiles(site), afterFirst);
    QCOMPARE(RunHarness::logLines(second.logFile), RunHarness::logLines(first.logFile));
    const QStringList css = RunHarness::pageLines(site + QStringLiteral("/style/template.css"));
    // The style block is not added a second time.
    QCOMPARE(css.count(QStringLiteral("a.back-to-top {")), 1);
}

namespace
{

// Scrolls down, waits, clicks the button and waits again, noting what a visitor would see;
// the result goes into an element the DOM dump shows.
const char kButtonProbe[] = R"(<script type="text/javascript">
(function () {
    var state = [];
    var b = $('a.back-to-top');
    function look(when) {
        state.push(when + ': ' + (b.is(':visible') ? 'shown' : 'hidden') + ' y=' + Math.round(window.scrollY));
    }
    // Scroll events queue fades; wait until the page has come to rest (or give up).
    function settled(then) {
        var waited = 0;
        var timer = setInterval(function () {
            waited += 100;
            if ((!b.is(':animated') && !$('html, body').is(':animated') && b.queue('fx').length === 0) ||
                waited > 8000) {
                clearInterval(timer);
                then();
            }
        }, 100);
    }
    $(window).on('load', function () {
        $('body').css('min-height', '4000px');
        state.push('buttons ' + b.length + ', first ' + (document.body.firstElementChild === b[0]));
        state.push('style ' + b.css('position') + ' ' + b.css('width') + ' ' + b.css('background-color') + ' ' +
                   b.css('border-top-left-radius'));
        look('top');
        window.scrollTo(0, 600);
        $(window).trigger('scroll');
        setTimeout(function () {
            settled(function () {
                look('scrolled');
                b[0].click();
                // Half-way through the 700 ms the page is on its way up, not there at once.
                setTimeout(function () {
                    state.push('moving ' + (window.scrollY > 0 && window.scrollY < 600));
                }, 350);
                setTimeout(function () {
                    settled(function () {
                        // Headless time hands out scroll events for script scrolling only
                        // now and then; a visitor's browser reports the final position.
                        $(window).trigger('scroll');
                        settled(function () {
                            look('clicked');
                            state.push('address ' + (location.href.indexOf('#') < 0 ? 'unchanged' : 'changed'));
                            $('body').append($('<pre>').attr('id', 'probe').text(state.join('; ')));
                        });
                    });
                }, 800);
            });
        }, 300);
    });
})();
</script>)";

} // namespace

// Loads a processed page in headless Chromium, with the probe script below the button script, and
// compares the probe's report. It expects one button placed first in the body with the stored
// style. The button is hidden at the top, shown after scrolling 600 px and moving half-way through
// the 700 ms climb. It is hidden again back at 0, and the address has no '#'.
void TestBackToTop::buttonWorksInABrowser()
{
    QString browser;
    // The first of these names found on the PATH is used.
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"})
        if (browser.isEmpty())
            browser = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (browser.isEmpty())
        QSKIP("no Chromium to run the page in");
    // The page loads jQuery 1.11.3 from the network; the shipped 2.1.1 has the same API for
    // everything the button uses and keeps the test offline.
    const QString jquery = qEnvironmentVariable("BRINDLE_TEST_DATA") +
                           QStringLiteral("/Templates/brindle_tabsrd/js/jquery-2.1.1.js");
    if (!QFileInfo(jquery).isFile())
        QSKIP("jQuery 2.1.1 was not fetched for this build");

    RunHarness h;
    const QString site = siteIn(h, SiteOptions{});
    QCOMPARE(h.runProject(h.writeProject(QStringLiteral("p.ini"), site, kFullSection)).outcome,
             RunOutcome::Ready);
    QVERIFY(QFile::copy(jquery, site + QStringLiteral("/jquery.js")));

    QStringList page = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    QCOMPARE(page.count(kJQueryLine), 1);
    // Exactly one jQuery line is expected; it is replaced to load the local copy. The probe goes
    // right above </body>, after the button script.
    page.replace(page.indexOf(kJQueryLine), QStringLiteral("    <script src=\"jquery.js\"></script>"));
    const qsizetype bodyEnd = page.indexOf(QRegularExpression(QStringLiteral("^\\s*</body>$")));
    page.insert(bodyEnd, QString::fromUtf8(kButtonProbe));
    const QString probePage = site + QStringLiteral("/probe.html");
    writePageLines(probePage, page);

    QProcess chromium;
    // --virtual-time-budget lets the page's timers run ahead of real time, and --dump-dom prints
    // the final DOM, probe element included, to standard output. The profile folder lives in the
    // harness folder.
    chromium.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                             QStringLiteral("--disable-gpu"),
                             QStringLiteral("--user-data-dir=") + h.path(QStringLiteral("chromium-profile")),
                             QStringLiteral("--virtual-time-budget=30000"), QStringLiteral("--dump-dom"),
                             QUrl::fromLocalFile(probePage).toString()});
    QVERIFY2(chromium.waitForFinished(120000), "Chromium did not finish");
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    // The lazy match stops at the first closing pre tag.
    static const QRegularExpression probe(QStringLiteral(R"(<pre id="probe">(.*?)</pre>)"));
    const QRegularExpressionMatch m = probe.match(dom);
    QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("page did not run: ") + dom.left(2000)));
    // Quotes in the dump come out as &quot; and are turned back before comparing; rgb(0, 128, 0)
    // and 30px follow from ButtonColor 32768 and half the 60 px width.
    QCOMPARE(m.captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\"")),
             QStringLiteral("buttons 1, first true; style fixed 60px rgb(0, 128, 0) 30px; top: hidden y=0; "
                            "scrolled: shown y=600; moving true; clicked: hidden y=0; address unchanged"));
}

// --- the section ---------------------------------------------------------------------

namespace
{

// Sets up a new project document whose folder is a fixture site under the harness, after copying
// the shipped arrow into the harness's style folder.
struct Project {
    explicit Project(RunHarness& harness) : h(harness)
    {
        // The program folder ships the default arrow.
        QDir().mkpath(h.path(QStringLiteral("style")));
        // The copy result is not checked; tests that need the arrow compare its bytes later.
        QFile::copy(qEnvironmentVariable("BRINDLE_TEST_DATA") + QStringLiteral("/style/up-arrow.png"),
                    h.path(QStringLiteral("style/up-arrow.png")));
        // The site path ends in '/', so the tests append file names to it directly.
        site = h.path(QStringLiteral("site/"));
        writeFixtureSite(site, SiteOptions{});
        doc.actIniNew();
        doc.setProjectFolder(site);
    }
    // Dereferences the document's section without a null check, relying on a new document always
    // having one.
    BackToTopSection& btt() { return *doc.section<BackToTopSection>(); }
    ProfileFile saved() const { return ProfileFile(doc.settingsPath()); }

    RunHarness& h;
    QString site;
    // doc is declared after h so that h is already bound when this initializer reads it;
    // reordering the members would use h before it is set.
    ProjectDocument doc{h.home(), h.dialogs, h.langFile()};
};

// Writes bytes to pictures/name in the harness folder, replacing any earlier file, and returns the
// full path; the open and write results are not checked.
QString picture(RunHarness& h, const QString& name, const QByteArray& bytes)
{
    const QString path = h.path(QStringLiteral("pictures/") + name);
    QDir().mkpath(h.path(QStringLiteral("pictures")));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

void TestBackToTop::saveCopiesPictureAndReadsBack()
{
    RunHarness h;
    Project p(h);
    const QString source = picture(h, QStringLiteral("knopf.png"), QByteArray("picture bytes"));
    BackToTopSection& s = p.btt();
    s.setActive(true, p.doc);
    s.image = source;
    s.buttonColor = 255;
    s.buttonColorOnMouse = 16711680;
    s.width = 61;
    s.height = 40;
    s.shape = 1;
    s.scrollPixels = 250;
    // Saving copies the picture into the site's style folder. It stores the picked path as
    // ImageOriginal and the bare file name as Image.
    QVERIFY(p.doc.actIniSave());

    QCOMPARE(bytesOf(p.site + QStringLiteral("style/knopf.png")), QByteArray("picture bytes"));
    const ProfileFile ini = p.saved();
    const QString sec = QStringLiteral("BACKTOTOP");
    // Keys are written in this order, with ImageOriginal before Image.
    QCOMPARE(ini.keys(sec), QStringList({"Active", "ImageOriginal", "Image", "ButtonColor",
                                         "ButtonColorOnMouse", "Width", "Height", "Round", "ScrollPixels"}));
    QCOMPARE(ini.readString(sec, "Active"), QStringLiteral("1"));
    QCOMPARE(ini.readString(sec, "ImageOriginal"), source);
    QCOMPARE(ini.readString(sec, "Image"), QStringLiteral("knopf.png"));
    QCOMPARE(ini.readString(sec, "ButtonColor"), QStringLiteral("255"));
    QCOMPARE(ini.readString(sec, "ButtonColorOnMouse"), QStringLiteral("16711680"));
    QCOMPARE(ini.readString(sec, "Width"), QStringLiteral("61"));
    QCOMPARE(ini.readString(sec, "Height"), QStringLiteral("40"));
    // shape 1 is stored under the Round key.
    QCOMPARE(ini.readString(sec, "Round"), QStringLiteral("1"));
    QCOMPARE(ini.readString(sec, "ScrollPixels"), QStringLiteral("250"));
    QVERIFY(!s.changed());

    // A second document reads the file back; it must show the original-path line and report no
    // pending change.
    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.openPath(p.doc.settingsPath()));
    const BackToTopSection& r = *reread.section<BackToTopSection>();
    QVERIFY(r.active);
    QCOMPARE(r.image, QStringLiteral("knopf.png"));
    QCOMPARE(r.imageOriginal, source);
    QVERIFY(r.imageOriginalShown);
    // The line is the MsgBTTImgOriginal text followed by the picked path.
    QCOMPARE(r.imageOriginalLine(reread.messages()), QStringLiteral("MsgBTTImgOriginal ") + source);
    QCOMPARE(r.buttonColor, 255);
    QCOMPARE(r.buttonColorOnMouse, 16711680);
    QCOMPARE(r.width, 61);
    QCOMPARE(r.height, 40);
    QCOMPARE(r.shape, 1);
    QCOMPARE(r.scrollPixels, 250);
    QVERIFY(!r.changed());
    QVERIFY(reread.inUse(9));
    QCOMPARE(reread.navIndex(), 9);
    QVERIFY(h.dialogs.boxes.empty());
}

void TestBackToTop::savingAgainDoesNotCopyThePictureAgain()
{
    RunHarness h;
    Project p(h);
    const QString source = picture(h, QStringLiteral("knopf.png"), QByteArray("first"));
    BackToTopSection& s = p.btt();
    s.setActive(true, p.doc);
    s.image = source;
    QVERIFY(p.doc.actIniSave());
    const QString target = p.site + QStringLiteral("style/knopf.png");
    QCOMPARE(bytesOf(target), QByteArray("first"));

    // A copy of the project under a new name finds the same picture in the site: no question.
    QVERIFY(p.doc.actIniSaveAs([&](const QString&) { return h.path(QStringLiteral("Ini/copy.ini")); }));
    const ProfileFile copy(h.path(QStringLiteral("Ini/copy.ini")));
    QCOMPARE(copy.readString(QStringLiteral("BACKTOTOP"), QStringLiteral("Image")),
             QStringLiteral("knopf.png"));
    QCOMPARE(copy.readString(QStringLiteral("BACKTOTOP"), QStringLiteral("ImageOriginal")), source);
    QVERIFY(h.dialogs.boxes.empty());

    // The page still shows the picked path; another edit and save must not copy again.
    picture(h, QStringLiteral("knopf.png"), QByteArray("second"));
    s.width = 70;
    p.doc.markChanged(s);
    QVERIFY(p.doc.actIniSave());
    QCOMPARE(bytesOf(target), QByteArray("first"));
    QCOMPARE(p.saved().readString(QStringLiteral("BACKTOTOP"), QStringLiteral("Width")),
             QStringLiteral("70"));

    // After reading the project back the field holds the stored name: no copy either.
    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.openPath(p.doc.settingsPath()));
    // Marking the section changed forces it to be saved without any edit.
    reread.markChanged(*reread.section<BackToTopSection>());
    QVERIFY(reread.actIniSave());
    QCOMPARE(bytesOf(target), QByteArray("first"));

    // A site that lost the picture (a new export folder) gets it again.
    QVERIFY(QFile::remove(target));
    // Once the site copy is gone, the next save copies the current source, which now holds
    // "second".
    p.doc.markChanged(s);
    QVERIFY(p.doc.actIniSave());
    QCOMPARE(bytesOf(target), QByteArray("second"));
    QVERIFY(h.dialogs.boxes.empty());
}

void TestBackToTop::missingPictureStillWritesTheKeys()
{
    RunHarness h;
    Project p(h);
    BackToTopSection& s = p.btt();
    s.setActive(true, p.doc);
    s.image = h.path(QStringLiteral("pictures/gone.png"));
    // A picture that does not exist gives no box and no copy, but both image keys and the other
    // defaults are still saved.
    QVERIFY(p.doc.actIniSave());
    QVERIFY(h.dialogs.boxes.empty());
    QVERIFY(!QFileInfo::exists(p.site + QStringLiteral("style/gone.png")));
    const ProfileFile ini = p.saved();
    QCOMPARE(ini.readString(QStringLiteral("BACKTOTOP"), QStringLiteral("Image")),
             QStringLiteral("gone.png"));
    QCOMPARE(ini.readString(QStringLiteral("BACKTOTOP"), QStringLiteral("ImageOriginal")), s.image);
    QCOMPARE(ini.readString(QStringLiteral("BACKTOTOP"), QStringLiteral("ScrollPixels")),
             QStringLiteral("100"));
}

void TestBackToTop::switchingOffErasesTheSection()
{
    RunHarness h;
    Project p(h);
    BackToTopSection& s = p.btt();
    s.setActive(true, p.doc);
    QVERIFY(p.doc.actIniSave());
    QVERIFY(p.saved().sectionExists(QStringLiteral("BACKTOTOP")));

    // Switching off marks the document modified, and saving then drops the whole section.
    s.setActive(false, p.doc);
    QVERIFY(p.doc.isModified());
    QVERIFY(p.doc.actIniSave());
    QVERIFY(!p.saved().sectionExists(QStringLiteral("BACKTOTOP")));

    // ... and the run has nothing to do for the module.
    const RunResult result = h.runProject(p.doc.settingsPath());
    QVERIFY(!RunHarness::logLines(result.logFile).contains(QStringLiteral("Start BackToTop")));
}

void TestBackToTop::switchingOnOffersTheShippedArrow()
{
    RunHarness h;
    Project p(h);
    BackToTopSection& s = p.btt();
    // Blank text counts as no picture, so switching on fills in the shipped arrow from the program
    // folder and marks the section changed.
    s.image = QStringLiteral("   ");
    s.setActive(true, p.doc);
    QCOMPARE(s.image, h.home() + QStringLiteral("style/up-arrow.png"));
    QVERIFY(s.changed());
    QVERIFY(p.doc.isModified());

    // A chosen picture is kept when the switch goes off and on again.
    s.image = QStringLiteral("/elsewhere/mine.png");
    // A non-blank picture survives switching off and on again.
    s.setActive(false, p.doc);
    s.setActive(true, p.doc);
    QCOMPARE(s.image, QStringLiteral("/elsewhere/mine.png"));

    // Saved with the shipped arrow, the site gets a copy of it and the run names it.
    s.image = h.home() + QStringLiteral("style/up-arrow.png");
    QVERIFY(p.doc.actIniSave());
    QCOMPARE(bytesOf(p.site + QStringLiteral("style/up-arrow.png")),
             bytesOf(h.home() + QStringLiteral("style/up-arrow.png")));
    QVERIFY(!bytesOf(p.site + QStringLiteral("style/up-arrow.png")).isEmpty());
    const RunResult result = h.runProject(p.doc.settingsPath());
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // With the stored default colour the run writes #008000 and names the picture by file name
    // only.
    QVERIFY(
        RunHarness::pageLines(p.site + QStringLiteral("style/template.css"))
            .contains(QStringLiteral("    background: #008000 url(\"up-arrow.png\") no-repeat center 43%;")));
}

void TestBackToTop::clearAndLoadDefaults()
{
    RunHarness h;
    Project p(h);
    BackToTopSection& s = p.btt();
    s.active = true;
    s.width = 99;
    s.imageOriginal = QStringLiteral("x");
    s.imageOriginalShown = true;
    // Clearing resets every field: the image goes back to the shipped arrow and the original-path
    // line is hidden.
    p.doc.ClearAllFields();
    QVERIFY(!s.active);
    QCOMPARE(s.image, h.home() + QStringLiteral("style/up-arrow.png"));
    QVERIFY(!s.imageOriginalShown);
    QCOMPARE(s.buttonColor, 32768); // red 0, green 128, blue 0
    QCOMPARE(s.buttonColorOnMouse, 0);
    QCOMPARE(s.width, 60);
    QCOMPARE(s.height, 60);
    QCOMPARE(s.shape, 0);
    QCOMPARE(s.scrollPixels, 100);

    // Absent keys read as the page's defaults; sizes stay within the spin fields' bounds;
    // without a picture the original line is hidden.
    const QString ini = h.writeProject(QStringLiteral("load.ini"), p.site,
                                       QStringLiteral("[BACKTOTOP]\nActive=1\nWidth=500\nHeight=1\n"));
    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.openPath(ini));
    const BackToTopSection& r = *reread.section<BackToTopSection>();
    QVERIFY(r.active);
    QCOMPARE(r.image, QString());
    QVERIFY(!r.imageOriginalShown);
    QCOMPARE(r.buttonColor, 32768);
    QCOMPARE(r.buttonColorOnMouse, 0);
    // Width 500 is cut to 150 and Height 1 is raised to 2.
    QCOMPARE(r.width, 150);
    QCOMPARE(r.height, 2);
    QCOMPARE(r.shape, 0);
    QCOMPARE(r.scrollPixels, 100);
}

QTEST_GUILESS_MAIN(TestBackToTop)
#include "tst_BackToTop.moc"
