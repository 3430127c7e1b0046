/*
 * Tests the header and footer link step against fixture sites built inside a temporary harness.
 * Each test writes pages and a project profile, then either runs the whole project or calls
 * DoHeaderLink or DoFooterLink directly. It then compares log lines, dialog boxes and page bytes
 * with expectations built from the same fixture lines. For release 13 the step is expected to wrap
 * a subject in the first page line holding one with an anchor; below 13 it inserts a commented
 * image-map block at a fixed offset, after removing any earlier block. The last tests cover the
 * profile round trip through ProjectDocument and the section's edit commands.
 */
#include "core/Dialogs.h"
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/links/HeaderFooterLinks.h"
#include "support/RunHarness.h"
#include "support/TempDir.h"

#include <QFile>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

// Qt Test case: each slot that has a _data twin is run once per row that twin adds, and QFETCH
// reads that row's columns by name.
class TestHeaderFooterLinks : public QObject
{
    Q_OBJECT
  private slots:
    // Release 13 and above: the step edits existing text lines instead of inserting a picture map.
    void release13LinksTheFirstLineWithASubject_data();
    void release13LinksTheFirstLineWithASubject();
    // Releases below 13: a block with an img, a map and one area per entry is inserted into each
    // page.
    void below13InsertsAnImageMap_data();
    void below13InsertsAnImageMap();
    void secondRunReplacesTheOldBlock_data();
    void secondRunReplacesTheOldBlock();
    // Calls the page routine directly on hand-made pages where the insertion point cannot be
    // found.
    void placeNotFound_data();
    void placeNotFound();
    // One page fails and the run is still expected to finish with Ready after a single error box.
    void pageErrorsAreCaughtPerPage_data();
    void pageErrorsAreCaughtPerPage();
    void countZeroVisitsNoPage();
    void missingPictureEndsTheRun();
    void sectionRoundTripThroughTheDocument_data();
    void sectionRoundTripThroughTheDocument();
    void pageCommands();
};

namespace
{

// The processed marker as a QString, so it can be inserted into or removed from page line lists.
const QString kMarker = QString::fromLatin1(kProcessedMarker);
// Indentation of the inserted block: 16 spaces before the end comment, 20 before the img and map
// lines, 24 before each area line.
const QString kBlank16(16, u' ');
const QString kBlank20(20, u' ');
const QString kBlank24(24, u' ');

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; DirectRun::log relies on this to treat an absent log as empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY and QCOMPARE only return from this void helper on failure, so the test is marked failed
// but the caller keeps running.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Joins lines with CR LF and ends with one more, e.g. {"a","b"} gives a\r\nb\r\n; tests compare
// untouched pages against this form to prove they were not rewritten.
QByteArray exportBytes(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Fixture lines as a run is expected to leave them apart from the links: page 0 gets the processed
// marker at index 10, and other pages stay as written.
QStringList markedPageLines(const SiteOptions& options, int page)
{
    QStringList lines = fixturePageLines(options, page);
    if (page == 0)
        lines.insert(10, kMarker);
    return lines;
}

// Index of the first line that holds text as a substring, or -1 when none does; callers add an
// offset to it.
qsizetype indexContaining(const QStringList& lines, const QString& text)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

// Replaces the first line whose text (without its indentation) is `from` by `to`, keeping
// the indentation.
QStringList withLineChanged(QStringList lines, const QString& from, const QString& to)
{
    // Only the first match is changed; with no match the list comes back unchanged, which the
    // release-13 test rejects.
    for (QString& line : lines) {
        if (line.trimmed() != from)
            continue;
        // indexOf(from) finds where the trimmed text begins, so left() keeps exactly the leading
        // whitespace; e.g. "    <b>x" with from "<b>x" keeps four spaces.
        line = line.left(line.indexOf(from)) + to;
        return lines;
    }
    return lines;
}

// Installs the write fault hook for the guard's lifetime and sets an empty hook again in the
// destructor, including when a failed check returns early from the test.
struct WriteFaultGuard {
    explicit WriteFaultGuard(WriteFaultHook hook) { setWriteFaultHookForTesting(std::move(hook)); }
    ~WriteFaultGuard() { setWriteFaultHookForTesting({}); }
};

// A run context for calling a page routine directly, with the log open.
struct DirectRun {
    // Builds inputs for the given release with the harness site folder, then opens the log under
    // Prot before any page routine can write to it.
    DirectRun(RunHarness& h, const QString& iniPath, int release)
        : inputs(h.inputsFor(iniPath, h.path(QStringLiteral("site")), release)), context(inputs, h.dialogs)
    {
        context.Log.create(h.path(QStringLiteral("Prot")), h.now);
        context.ProjectIni = ProfileFile(iniPath);
        context.ImageWidth = 640;
        context.ImageHeight = 90;
    }
    // Closes the log before reading it back; an empty log file yields an empty list, so rows that
    // expect no output can compare with {}.
    QStringList log()
    {
        context.Log.close();
        if (bytesOf(context.Log.fileName()).isEmpty())
            return {};
        return RunHarness::logLines(context.Log.fileName());
    }
    // Declared before context because context is built from inputs, and members are initialised in
    // declaration order.
    RunInputs inputs;
    RunContext context;
};

} // namespace

// Rows give the texts placed into every fixture page's header or footer, the section's area keys,
// and one page line before and after the run. An empty "from" means no page is expected to change,
// and each page logs a not-found line instead.
void TestHeaderFooterLinks::release13LinksTheFirstLineWithASubject_data()
{
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QString>("from"); // the line changed, without indentation; empty: none
    QTest::addColumn<QString>("to");

    // Expected anchor when Target is empty: the link stays in the same window through an onclick
    // call instead of target="_blank".
    const QString onclick =
        QStringLiteral("<a href=\"https://example.org/\" onclick=\"return "
                       "pagoraengine.utils.location('https://example.org/', null, false)\">");
    // Both lines hold the subject, yet only the first line is expected to be wrapped.
    QTest::newRow("new window, only the first of two lines")
        << false << QStringList{"Brindle Demo", "Brindle Demo"}
        << "Subject1=Brindle Demo\nLink1=https://example.org/\nTarget1=1\n"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\">Brindle Demo</div>"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\"><a href=\"https://example.org/\" "
           "target=\"_blank\">Brindle Demo</a></div>";
    // Target1 is present but empty, so the onclick form is expected.
    QTest::newRow("same window") << false << QStringList{"Brindle Demo"}
                                 << "Subject1=Brindle Demo\nLink1=https://example.org/\nTarget1=\n"
                                 << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\">Brindle Demo</div>"
                                 << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\">" + onclick +
                                        "Brindle Demo</a></div>";
    // The second area's subject stands first in the header, so its line is the one changed.
    QTest::newRow("first line holding any subject")
        << false << QStringList{"Shop", "News"}
        << "Subject1=News\nLink1=news.html\nTarget1=1\nSubject2=Shop\nLink2=shop.html\nTarget2=1\n"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\">Shop</div>"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\"><a href=\"shop.html\" "
           "target=\"_blank\">Shop</a></div>";
    // One line holding both subjects gets each wrapped at its own first occurrence.
    QTest::newRow("two subjects in one line")
        << false << QStringList{"Alpha</div><div class=\"zqHeaderText_text\">Beta"}
        << "Subject1=Alpha\nLink1=a.html\nTarget1=1\nSubject2=Beta\nLink2=b.html\nTarget2=1\n"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\">Alpha</div><div "
           "class=\"zqHeaderText_text\">Beta</div>"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\"><a href=\"a.html\" "
           "target=\"_blank\">Alpha</a></div>"
           "<div class=\"zqHeaderText_text\"><a href=\"b.html\" target=\"_blank\">Beta</a></div>";
    // The first occurrence in the line is wrapped, even inside an attribute.
    QTest::newRow("subject earlier in the line")
        << false << QStringList{"Header"} << "Subject1=Header\nLink1=h.html\nTarget1=1\n"
        << "<div id=\"zqHeaderText1\" class=\"zqHeaderText_text\">Header</div>"
        << "<div id=\"zq<a href=\"h.html\" target=\"_blank\">Header</a>Text1\" "
           "class=\"zqHeaderText_text\">Header</div>";
    // Matching is case-sensitive: a lower-case subject leaves every page as it was and logs not
    // found.
    QTest::newRow("letter case must match to be found")
        << false << QStringList{"Brindle Demo"} << "Subject1=brindle demo\nLink1=x.html\nTarget1=1\n"
        << ""
        << "";
    // Without a Subject1 key the subject is empty, and it is expected to match no line.
    QTest::newRow("empty subject matches nothing")
        << false << QStringList{"Brindle Demo"} << "Link1=x.html\nTarget1=1\n"
        << ""
        << "";
    QTest::newRow("footer")
        << true << QStringList{"Impressum"}
        << "Subject1=Impressum\nLink1=https://example.org/imprint\nTarget1=1\n"
        << "<div id=\"zqFooterText1\" class=\"zqFooterText_text\">Impressum</div>"
        << "<div id=\"zqFooterText1\" class=\"zqFooterText_text\"><a href=\"https://example.org/imprint\" "
           "target=\"_blank\">Impressum</a></div>";
    // The footer holds a different text than the subject, so each page logs the footer's not-found
    // line.
    QTest::newRow("footer not found")
        << true << QStringList{"Impressum"} << "Subject1=Kontakt\nLink1=k.html\n"
        << ""
        << "";
}

void TestHeaderFooterLinks::release13LinksTheFirstLineWithASubject()
{
    QFETCH(bool, footer);
    QFETCH(QStringList, texts);
    QFETCH(QString, areas);
    QFETCH(QString, from);
    QFETCH(QString, to);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = 13;
    options.pages = 2;
    (footer ? options.footerTexts : options.headerTexts) = texts;
    writeFixtureSite(site, options);
    // Captured before the run to prove the step leaves the sitemap untouched.
    const QByteArray sitemapBefore = bytesOf(site + QStringLiteral("/zqsitemap.html"));
    const QString section = footer ? QStringLiteral("FOOTER") : QStringLiteral("HEADER");
    // Count is the number of "Link" occurrences in the area keys, e.g. the rows with Link1 and
    // Link2 give Count=2.
    const int count = int(areas.count(QStringLiteral("Link")));
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site,
                                       QStringLiteral("[%1]\nCount=%2\n").arg(section).arg(count) + areas);

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // Not-found cases are only logged, never shown in a box.
    QVERIFY(h.dialogs.boxes.empty());

    const QString folder = site + u'/';
    QStringList expectedLog{h.timeText() + QStringLiteral(" Start"),
                            QStringLiteral("Project Folder: ") + site,
                            QStringLiteral("Project: site"),
                            h.timeText() + QStringLiteral(" BG-Path: "),
                            footer ? QStringLiteral("Start Footer-Link")
                                   : QStringLiteral("Start Header-Link"),
                            QStringLiteral("    Project-Folder: ") + folder};
    // Two extra pages plus page 0 give three files; the order returned by htmlFilesInFolder fixes
    // the order of the per-file log lines.
    const QStringList names = htmlFilesInFolder(site, true);
    QCOMPARE(names.size(), 3);
    for (const QString& name : names) {
        expectedLog << QStringLiteral("    _File found: ") + folder + name;
        if (from.isEmpty())
            expectedLog << (footer ? QStringLiteral("ERROR Footer-Text13 not found 1")
                                   : QStringLiteral("ERROR Header-Text13 not found 1"));
        else
            expectedLog << (footer ? QStringLiteral("Footer-Link13 set: ")
                                   : QStringLiteral("Header-Link13 set: ")) +
                               folder + name;
    }
    expectedLog << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expectedLog);

    for (int page = 0; page <= 2; ++page) {
        const QString path = folder + pageFileName(page);
        const QStringList before = markedPageLines(options, page);
        if (from.isEmpty()) {
            // Not written: an exported page keeps its bytes.
            if (page > 0)
                QCOMPARE(bytesOf(path), exportBytes(before));
            // Page 0 is compared only line by line because it is expected to carry the processed
            // marker, so its bytes differ from the export.
            QCOMPARE(RunHarness::pageLines(path), before);
            continue;
        }
        const QStringList expected = withLineChanged(before, from, to);
        // Guards the row data: a "from" that matches no line would make expected equal to before
        // and hide a missing change.
        QVERIFY(expected != before);
        QCOMPARE(RunHarness::pageLines(path), expected);
        // A rewritten page must equal encodePageLines byte for byte, so line endings and encoding
        // are checked as well as the text.
        QCOMPARE(bytesOf(path), encodePageLines(expected));
    }
    // The link step is expected to leave the sitemap byte for byte as it was.
    QCOMPARE(bytesOf(site + QStringLiteral("/zqsitemap.html")), sitemapBefore);
}

// Rows give the section keys, the block expected in every page, and the log text written before
// each page path. In jpeg rows the fixture writes only .jpg pictures, yet the expected img line
// still names the .png file.
void TestHeaderFooterLinks::below13InsertsAnImageMap_data()
{
    QTest::addColumn<bool>("footer");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<QString>("setLine"); // before the page path

    // Area 1 shows the coordinate rule: left 10, top 5, width 100, height 20 give 10,5,110,25,
    // i.e. right = left + width and bottom = top + height. Area 2 traces the bad fields: left
    // "ten" is -1, top "0x10" is 16, right -1 + 50 = 49, and the empty height reads as -1, so
    // bottom is 16 - 1 = 15.
    const QString twoAreas =
        QStringLiteral("Count=2\nSubject1=Shop\nLink1=https://shop.example/\nLeft1=10\nTop1=5\n"
                       "Width1=100\nHeight1=20\nTarget1=1\n"
                       "Subject2=Home\nLink2=index.html\nLeft2=ten\nTop2=0x10\nWidth2=50\n"
                       "Height2=\nTarget2=\n");
    // The exact spacing is compared: the start comment has four tabs and two spaces before -->,
    // the end comment 16 spaces and one space.
    const QString start = QStringLiteral("\t\t\t\t<!-- Code by \"Brindlework\", Start - %1  -->");
    const QString end = kBlank16 + QStringLiteral("<!-- Code by \"Brindlework\", End - %1 -->");
    const QStringList headerBlock{
        start.arg(QStringLiteral("Header")),
        kBlank20 + "<img src=\"style/top.png\" width=\"800\" height=\"120\" border=\"0\" alt=\"HeaderNew\" "
                   "usemap=\"#HeaderLinks\">",
        kBlank20 + "<map name=\"HeaderLinks\">",
        kBlank24 +
            "<area shape=\"rect\" coords=\"10,5,110,25\" href=\"https://shop.example/\" target=\"_blank\" "
            "alt=\"Shop\" title=\"Shop\">",
        // Rectangle fields that are not whole numbers read as -1; "0x10" is hexadecimal.
        kBlank24 +
            "<area shape=\"rect\" coords=\"-1,16,49,15\" href=\"index.html\" alt=\"Home\" title=\"Home\">",
        kBlank20 + "</map>",
        end.arg(QStringLiteral("Header")),
    };
    // Target1=1 adds target="_blank" to the first area, while the empty Target2 adds none.
    QTest::newRow("header, png") << false << false << twoAreas << headerBlock << "Header-Link 2 set: ";
    QTest::newRow("header, only top.jpg")
        << false << true << twoAreas << headerBlock << "Header-Link 2 set: ";
    const QStringList footerBlock{
        start.arg(QStringLiteral("Footer")),
        kBlank20 + "<img src=\"style/bottom.png\" width=\"800\" height=\"60\" border=\"0\" alt=\"FooterNew\" "
                   "usemap=\"#FooterLinks\">",
        kBlank20 + "<map name=\"FooterLinks\">",
        kBlank24 + "<area shape=\"rect\" coords=\"0,0,200,60\" href=\"mailto:info@example.org\" alt=\"Mail\" "
                   "title=\"Mail\">",
        kBlank20 + "</map>",
        end.arg(QStringLiteral("Footer")),
    };
    // Target1=0 is expected to produce no target attribute, the same as an empty target.
    const QString oneArea =
        QStringLiteral("Count=1\nSubject1=Mail\nLink1=mailto:info@example.org\nLeft1=0\nTop1=0\n"
                       "Width1=200\nHeight1=60\nTarget1=0\n");
    // The footer's log text reads "_set" where the header's reads "set", and both carry the area
    // count.
    QTest::newRow("footer, png") << true << false << oneArea << footerBlock << "Footer-Link 1 _set: ";
    QTest::newRow("footer, only bottom.jpg")
        << true << true << oneArea << footerBlock << "Footer-Link 1 _set: ";
}

void TestHeaderFooterLinks::below13InsertsAnImageMap()
{
    QFETCH(bool, footer);
    QFETCH(bool, jpeg);
    QFETCH(QString, areas);
    QFETCH(QStringList, block);
    QFETCH(QString, setLine);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = 12;
    options.pages = 2;
    options.imagesAsJpeg = jpeg;
    // These sizes are expected to reappear as width and height in the img line of the block.
    options.headerImageSize = QSize(800, 120);
    options.footerImageSize = QSize(800, 60);
    writeFixtureSite(site, options);
    // Confirms the fixture really left top.png out in jpeg rows, so those rows exercise the .jpg
    // picture.
    QCOMPARE(QFile::exists(site + QStringLiteral("/style/top.png")), !jpeg);
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       (footer ? QStringLiteral("[FOOTER]\n") : QStringLiteral("[HEADER]\n")) + areas);

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QVERIFY(h.dialogs.boxes.empty());

    const QString folder = site + u'/';
    QStringList expectedLog{h.timeText() + QStringLiteral(" Start"),
                            QStringLiteral("Project Folder: ") + site,
                            QStringLiteral("Project: site"),
                            h.timeText() + QStringLiteral(" BG-Path: "),
                            footer ? QStringLiteral("Start Footer-Link")
                                   : QStringLiteral("Start Header-Link"),
                            QStringLiteral("    Project-Folder: ") + folder};
    // Each file is expected to log its found line followed by the row's set line with the same
    // path.
    for (const QString& name : htmlFilesInFolder(site, true))
        expectedLog << QStringLiteral("    _File found: ") + folder + name << setLine + folder + name;
    expectedLog << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expectedLog);

    for (int page = 0; page <= 2; ++page) {
        QStringList expected = markedPageLines(options, page);
        // Header: from the third line after the page element; footer: right after its element.
        const qsizetype at = footer ? indexContaining(expected, QStringLiteral("<div id=\"zqFooter\">")) + 1
                                    : indexContaining(expected, QStringLiteral("<div id=\"zqPage\">")) + 3;
        // A missing element gives -1 plus an offset of at most 3, so this check catches it before
        // the insert.
        QVERIFY(at > 3);
        // Inserting at increasing indexes keeps the block lines in their order.
        for (qsizetype k = 0; k < block.size(); ++k)
            expected.insert(at + k, block[k]);
        const QString path = folder + pageFileName(page);
        QCOMPARE(RunHarness::pageLines(path), expected);
        QCOMPARE(bytesOf(path), encodePageLines(expected));
    }
}

void TestHeaderFooterLinks::secondRunReplacesTheOldBlock_data()
{
    QTest::addColumn<bool>("footer");
    QTest::newRow("header") << false;
    QTest::newRow("footer") << true;
}

void TestHeaderFooterLinks::secondRunReplacesTheOldBlock()
{
    QFETCH(bool, footer);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = 12;
    options.pages = 1;
    writeFixtureSite(site, options);
    const QString section = footer ? QStringLiteral("[FOOTER]\n") : QStringLiteral("[HEADER]\n");
    // The first run inserts a two-area block that the second run must replace.
    const QString first = h.writeProject(
        QStringLiteral("first.ini"), site,
        section + QStringLiteral("Count=2\nSubject1=A\nLink1=a.html\nLeft1=1\nTop1=2\nWidth1=3\nHeight1=4\n"
                                 "Subject2=B\nLink2=b.html\nLeft2=5\nTop2=6\nWidth2=7\nHeight2=8\n"));
    QCOMPARE(h.runProject(first).outcome, RunOutcome::Ready);

    // The user removes the processed marker by hand and runs again with one area.
    const QString index = site + QStringLiteral("/index.html");
    QStringList indexLines = RunHarness::pageLines(index);
    // Fails if the first run left no processed marker in index.html.
    QVERIFY(indexLines.removeOne(kMarker));
    writePageLines(index, indexLines);
    const QString second = h.writeProject(
        QStringLiteral("second.ini"), site,
        section +
            QStringLiteral("Count=1\nSubject1=C\nLink1=c.html\nLeft1=0\nTop1=0\nWidth1=10\nHeight1=10\n"));
    const RunResult result = h.runProject(second);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    const QString folder = site + u'/';
    QStringList expectedLog{h.timeText() + QStringLiteral(" Start"),
                            QStringLiteral("Project Folder: ") + site,
                            QStringLiteral("Project: site"),
                            h.timeText() + QStringLiteral(" BG-Path: "),
                            footer ? QStringLiteral("Start Footer-Link")
                                   : QStringLiteral("Start Header-Link"),
                            QStringLiteral("    Project-Folder: ") + folder};
    // Each page is expected to log the removal of the old block before the new one is set; header
    // and footer use different wording for both lines.
    for (const QString& name : htmlFilesInFolder(site, true))
        expectedLog << QStringLiteral("    _File found: ") + folder + name
                    << (footer ? QStringLiteral("old Footer-Link removed")
                               : QStringLiteral("old header link deleted"))
                    << (footer ? QStringLiteral("Footer-Link 1 _set: ")
                               : QStringLiteral("Header-Link 1 set: ")) +
                           folder + name;
    expectedLog << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expectedLog);

    const QString name = footer ? QStringLiteral("Footer") : QStringLiteral("Header");
    // No picture sizes are set in options here, so the img line carries the sizes the fixture
    // writes without them.
    const QString img = footer ? QStringLiteral("style/bottom.png\" width=\"960\" height=\"80")
                               : QStringLiteral("style/top.png\" width=\"960\" height=\"150");
    // Only the one-area block of the second run may remain; seeing area C alone shows the A and B
    // block was replaced rather than kept alongside.
    const QStringList block{
        QStringLiteral("\t\t\t\t<!-- Code by \"Brindlework\", Start - %1  -->").arg(name),
        kBlank20 +
            QStringLiteral("<img src=\"%1\" border=\"0\" alt=\"%2New\" usemap=\"#%2Links\">").arg(img, name),
        kBlank20 + QStringLiteral("<map name=\"%1Links\">").arg(name),
        kBlank24 + QStringLiteral(
                       "<area shape=\"rect\" coords=\"0,0,10,10\" href=\"c.html\" alt=\"C\" title=\"C\">"),
        kBlank20 + QStringLiteral("</map>"),
        kBlank16 + QStringLiteral("<!-- Code by \"Brindlework\", End - %1 -->").arg(name),
    };
    for (int page = 0; page <= 1; ++page) {
        QStringList expected = markedPageLines(options, page);
        const qsizetype at = footer ? indexContaining(expected, QStringLiteral("<div id=\"zqFooter\">")) + 1
                                    : indexContaining(expected, QStringLiteral("<div id=\"zqPage\">")) + 3;
        for (qsizetype k = 0; k < block.size(); ++k)
            expected.insert(at + k, block[k]);
        QCOMPARE(RunHarness::pageLines(folder + pageFileName(page)), expected);
    }
}

// Rows give a hand-made page and the log lines expected when no insertion point is found. In the
// traced rows the first number after the colon is a line position and the second is the last index
// of the page as read. With six lines that is 5, and the shortened page stops at 3, its new line
// count, while still showing 5.
void TestHeaderFooterLinks::placeNotFound_data()
{
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("log");

    const QString start = QStringLiteral("\t\t\t\t<!-- Code by \"Brindlework\", Start - Header  -->");
    const QString end = kBlank16 + QStringLiteral("<!-- Code by \"Brindlework\", End - Header -->");
    QTest::newRow("page element without header")
        << false << QStringList{"<html>",
                                "<div id=\"zqPage\">",
                                "<div id=\"zqMnMn\">",
                                "<div id=\"zqPage\">",
                                "</div>",
                                "</html>"}
        << QStringList{"ERROR Header-Text not found 2: 1 / 5", "ERROR Header-Text not found 2: 3 / 5",
                       "ERROR Header-Text not found 1: 6 / 5"};
    QTest::newRow("page element on the last line")
        << false << QStringList{"<html>", "<div id=\"zqPage\">"}
        << QStringList{"ERROR Header-Text not found 2: 1 / 1", "ERROR Header-Text not found 1: 2 / 1"};
    // Removing the old block shortened the page: the search stops at its new end.
    QTest::newRow("old block removed, no place")
        << false << QStringList{"<html>", start, "x", end, "<div id=\"zqPage\">", "</html>"}
        << QStringList{"old header link deleted", "ERROR Header-Text not found 2: 1 / 5",
                       "ERROR Header-Text not found 1: 3 / 5"};
    QTest::newRow("footer element missing")
        << true << QStringList{"<html>", "<div id=\"zqFooterText1\">", "</html>"}
        << QStringList{"ERROR Footer-Text not found 2: 3 / 2"};
    // An empty page is expected to log nothing at all.
    QTest::newRow("empty page") << false << QStringList{} << QStringList{};
    QTest::newRow("empty page, footer") << true << QStringList{} << QStringList{};
}

void TestHeaderFooterLinks::placeNotFound()
{
    QFETCH(bool, footer);
    QFETCH(QStringList, page);
    QFETCH(QStringList, log);

    RunHarness h;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("page.html"));
    // An empty page is written as zero bytes, not as a lone CR LF.
    const QByteArray before = page.isEmpty() ? QByteArray() : exportBytes(page);
    writeBytes(path, before);
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), dir.path(),
        QStringLiteral(
            "[HEADER]\nCount=1\nSubject1=S\nLink1=l.html\n[FOOTER]\nCount=1\nSubject1=S\nLink1=l.html\n"));

    // Release 12 selects the image-map path, which looks for the page or footer element.
    DirectRun run(h, ini, 12);
    if (footer)
        DoFooterLink(path, 1, run.context);
    else
        DoHeaderLink(path, 1, run.context);

    QCOMPARE(run.log(), log);
    QVERIFY(h.dialogs.boxes.empty());
    // In every row the page bytes must stay the same, even where an old block was found and
    // removed in memory.
    QCOMPARE(bytesOf(path), before);
}

// In unwritable rows the write fault hook refuses page 2; in the other rows page 2 gets a start
// comment without its end comment. The prefix is the expected start of the box text, CR LF
// included.
void TestHeaderFooterLinks::pageErrorsAreCaughtPerPage_data()
{
    QTest::addColumn<bool>("footer");
    QTest::addColumn<int>("release");
    QTest::addColumn<bool>("unwritable"); // else: an old block without its end line
    QTest::addColumn<QString>("prefix");  // of the box text and the log line

    QTest::newRow("header, old block without end") << false << 12 << false << "MsgErrorHeader -1:\r\n";
    QTest::newRow("footer, old block without end") << true << 12 << false << "MsgErrorFooter -1:\r\n";
    QTest::newRow("header, unwritable") << false << 12 << true << "MsgErrorHeader 2:\r\n";
    QTest::newRow("footer, unwritable") << true << 12 << true << "MsgErrorFooter 2:\r\n";
    QTest::newRow("header 13, unwritable") << false << 13 << true << "MsgErrorHeader 1:\r\n";
}

void TestHeaderFooterLinks::pageErrorsAreCaughtPerPage()
{
    QFETCH(bool, footer);
    QFETCH(int, release);
    QFETCH(bool, unwritable);
    QFETCH(QString, prefix);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = release;
    options.pages = 2;
    writeFixtureSite(site, options);
    const QString folder = site + u'/';
    const QString broken = folder + pageFileName(2);
    QStringList brokenLines = fixturePageLines(options, 2);
    // The unmatched start comment goes in at index 3 and is written directly, replacing the
    // fixture's page 2.
    if (!unwritable) {
        const QString name = footer ? QStringLiteral("Footer") : QStringLiteral("Header");
        brokenLines.insert(3,
                           QStringLiteral("\t\t\t\t<!-- Code by \"Brindlework\", Start - %1  -->").arg(name));
        writeBytes(broken, exportBytes(brokenLines));
    }
    const QString section = footer ? QStringLiteral("[FOOTER]\n") : QStringLiteral("[HEADER]\n");
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        section + QStringLiteral(
                      "Count=2\nSubject1=Brindle Demo\nLink1=a.html\nLeft1=0\nTop1=0\nWidth1=9\nHeight1=9\n"
                      "Subject2=Impressum\nLink2=b.html\nLeft2=1\nTop2=1\nWidth2=9\nHeight2=9\n"));
    // The hook returns false only for the broken page in unwritable rows; in other rows it returns
    // true for every path.
    WriteFaultGuard guard([&](const QString& path) { return !unwritable || path != broken; });

    const RunResult result = h.runProject(ini);
    // The step goes on with the next page and the run ends normally.
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // Exactly one box: only page 2 fails, and the other pages raise nothing.
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    const RecordingDialogs::Box box = h.dialogs.boxes[0];
    QCOMPARE(box.kind, Kind::FunctionError);
    QCOMPARE(box.operation, footer ? QStringLiteral("_DoFooterLink") : QStringLiteral("_DoHeaderLink"));
    QVERIFY2(box.text.startsWith(prefix), qPrintable(box.text));
    // For a refused write the full text is known; for the unmatched block only the prefix is
    // fixed, so the test just checks that more text follows.
    if (unwritable)
        QCOMPARE(box.text, prefix + cannotWriteMessage(broken));
    else
        QVERIFY(box.text.size() > prefix.size());

    // The same text is logged right after the page's "_File found" line (its CR LF makes
    // it two lines of the log).
    const QStringList log = RunHarness::logLines(result.logFile);
    const qsizetype found = log.indexOf(QStringLiteral("    _File found: ") + broken);
    QVERIFY(found > 0);
    QCOMPARE(log.mid(found + 1, 2).join(QStringLiteral("\r\n")), box.text);
    QCOMPARE(log.last(), QStringLiteral("Ready"));

    // The broken page is left as it was; the others got their links.
    QCOMPARE(RunHarness::pageLines(broken), brokenLines);
    // Page 1 differs from its fixture lines, showing the step went on to the other pages.
    QVERIFY(RunHarness::pageLines(folder + pageFileName(1)) != fixturePageLines(options, 1));
}

// Count=0 in both sections: each step logs its start and folder lines and then nothing per page,
// even though FOOTER also holds a Subject1 key.
void TestHeaderFooterLinks::countZeroVisitsNoPage()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = 12;
    options.pages = 1;
    writeFixtureSite(site, options);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site,
                                       QStringLiteral("[HEADER]\nCount=0\n[FOOTER]\nCount=0\nSubject1=x\n"));
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(RunHarness::logLines(result.logFile),
             QStringList({h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                          QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: "),
                          QStringLiteral("Start Header-Link"),
                          QStringLiteral("    Project-Folder: ") + site + u'/',
                          QStringLiteral("Start Footer-Link"),
                          QStringLiteral("    Project-Folder: ") + site + u'/', QStringLiteral("Ready")}));
    // The page keeps its exported bytes, so it was not rewritten.
    QCOMPARE(bytesOf(site + QStringLiteral("/page1.html")), exportBytes(fixturePageLines(options, 1)));
}

// Without top.png, and with no top.jpg written for a png fixture, the header step is expected to
// fail the whole run. The error box names the .jpg path, and the log ends at the header step's
// folder line, so the footer step never starts.
void TestHeaderFooterLinks::missingPictureEndsTheRun()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = 12;
    options.pages = 1;
    writeFixtureSite(site, options);
    QVERIFY(QFile::remove(site + QStringLiteral("/style/top.png")));
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[HEADER]\nCount=1\nSubject1=x\nLink1=y\n[FOOTER]\nCount=1\n"));
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Failed);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actStartProjectExecute"));
    QVERIFY(h.dialogs.boxes[0].text.startsWith(QStringLiteral("MsgErrorGeneral\r\n") + site +
                                               QStringLiteral("/style/top.jpg")));
    const QStringList log = RunHarness::logLines(result.logFile);
    QCOMPARE(log.mid(log.size() - 2), QStringList({QStringLiteral("Start Header-Link"),
                                                   QStringLiteral("    Project-Folder: ") + site + u'/'}));
}

void TestHeaderFooterLinks::sectionRoundTripThroughTheDocument_data()
{
    QTest::addColumn<bool>("footer");
    QTest::newRow("HEADER") << false;
    QTest::newRow("FOOTER") << true;
}

// Saves two areas through ProjectDocument, checks the profile keys, loads the file back for a run,
// and then clears the areas.
void TestHeaderFooterLinks::sectionRoundTripThroughTheDocument()
{
    QFETCH(bool, footer);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    const QString name = footer ? QStringLiteral("FOOTER") : QStringLiteral("HEADER");
    // The second area holds text in number fields, an empty top and a null target, to show values
    // are kept as text rather than parsed.
    const QList<LinkArea> areas{
        {QStringLiteral("Shop"), QStringLiteral("https://shop.example/"), QStringLiteral("10"),
         QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("1")},
        {QStringLiteral("Home"), QStringLiteral("index.html"), QStringLiteral("ten"), QStringLiteral(""),
         QStringLiteral("0"), QStringLiteral("0"), QString()},
    };
    QString iniPath;
    {
        ProjectDocument doc(h.home(), h.dialogs, h.langFile());
        QVERIFY(doc.actIniNew());
        doc.setProjectFolder(site);
        // Both section types are cast to their common base so the conditional has one type.
        LinkMapSection* section = footer ? static_cast<LinkMapSection*>(doc.section<FooterLinksSection>())
                                         : doc.section<HeaderLinksSection>();
        QCOMPARE(section->name(), name);
        section->areas = areas;
        doc.markChanged(*section);
        QVERIFY(doc.Save());
        iniPath = doc.settingsPath();
    }
    const ProfileFile ini(iniPath);
    // Count comes first, then seven keys per area in a fixed order; Left2 stays "ten" and is
    // written as it was given.
    QCOMPARE(ini.keys(name),
             QStringList({"Count", "Subject1", "Link1", "Left1", "Top1", "Width1", "Height1", "Target1",
                          "Subject2", "Link2", "Left2", "Top2", "Width2", "Height2", "Target2"}));
    QCOMPARE(ini.readString(name, QStringLiteral("Count")), QStringLiteral("2"));
    QCOMPARE(ini.readString(name, QStringLiteral("Left2")), QStringLiteral("ten"));
    QCOMPARE(ini.readString(name, QStringLiteral("Target1")), QStringLiteral("1"));
    // Only the edited section appears in the file.
    QVERIFY(!ini.sectionExists(footer ? QStringLiteral("HEADER") : QStringLiteral("FOOTER")));

    {
        ProjectDocument doc(h.home(), h.dialogs, h.langFile());
        QVERIFY(doc.loadForRun(iniPath));
        LinkMapSection* section = footer ? static_cast<LinkMapSection*>(doc.section<FooterLinksSection>())
                                         : doc.section<HeaderLinksSection>();
        QCOMPARE(section->areas, areas);
        // The section holding areas is expected to be in use and selected by navIndex, while the
        // other section is not.
        QVERIFY(doc.inUse(footer ? 3 : 2));
        QVERIFY(!doc.inUse(footer ? 2 : 3));
        QCOMPARE(doc.navIndex(), footer ? 3 : 2);
        // Clearing the areas and saving is expected to remove the section from the file, checked
        // after the scope ends.
        section->areas.clear();
        doc.markChanged(*section);
        QVERIFY(doc.Save());
    }
    QVERIFY(!ProfileFile(iniPath).sectionExists(name));
}

void TestHeaderFooterLinks::pageCommands()
{
    RunHarness h;
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.actIniNew());
    auto* header = doc.section<HeaderLinksSection>();
    // A new document opens the header section in new-entry mode with Left preset to "0".
    QVERIFY(header->newEntryMode);
    QCOMPARE(header->left, QStringLiteral("0"));

    header->subject = QStringLiteral("Shop");
    // A subject alone leaves Save disabled; it becomes enabled once the link is filled too.
    header->fieldsEdited();
    QVERIFY(!header->saveEnabled);
    header->link = QStringLiteral("https://shop.example/");
    header->left = QStringLiteral("10");
    header->newWindow = true;
    header->fieldsEdited();
    QVERIFY(header->saveEnabled);
    header->actSave(doc);
    QVERIFY(header->changed());
    // Save runs New: empty fields, new-entry mode, both commands off.
    QVERIFY(header->subject.isEmpty());
    QVERIFY(header->left.isEmpty());
    QVERIFY(!header->newWindow);
    QVERIFY(header->newEntryMode);
    QVERIFY(!header->saveEnabled);
    QVERIFY(!header->deleteEnabled);

    header->subject = QStringLiteral("Home");
    header->link = QStringLiteral("index.html");
    header->actSave(doc);
    // The first entry kept the "0" presets for Top, Width and Height, but the second has empty
    // strings, because the New step run by Save clears fields to empty. A set new-window flag
    // becomes Target "1".
    QCOMPARE(header->areas, (QList<LinkArea>{{"Shop", "https://shop.example/", "10", "0", "0", "0", "1"},
                                             {"Home", "index.html", "", "", "", "", ""}}));

    // Selecting a row loads its fields, leaves new-entry mode and enables Delete.
    header->selectRow(0);
    QCOMPARE(header->subject, QStringLiteral("Shop"));
    QVERIFY(header->newWindow);
    QVERIFY(!header->newEntryMode);
    QVERIFY(header->deleteEnabled);
    header->subject = QStringLiteral("Store");
    header->newWindow = false;
    // Saving while a row is selected replaces that row in place, and clearing new-window turns its
    // Target into an empty string.
    header->actSave(doc);
    QCOMPARE(header->areas[0], (LinkArea{"Store", "https://shop.example/", "10", "0", "0", "0", ""}));
    QCOMPARE(header->areas.size(), 2);

    header->selectRow(1);
    // Answers are consumed in order: No makes actDel return false and keeps both rows.
    h.dialogs.answers = {BoxAnswer::No};
    QVERIFY(!header->actDel(doc));
    QCOMPARE(header->areas.size(), 2);
    h.dialogs.answers = {BoxAnswer::Yes};
    QVERIFY(header->actDel(doc));
    QCOMPARE(header->areas.size(), 1);
    QVERIFY(header->newEntryMode);
    QCOMPARE(h.dialogs.boxes.back().text, QStringLiteral("MsgQuestionDelEntry"));
    // With no row selected, actDel returns false without asking, so only two questions were shown.
    QVERIFY(!header->actDel(doc)); // nothing selected any more
    QCOMPARE(h.dialogs.count(Kind::Question), 2);
    // The footer is a separate section.
    QVERIFY(doc.section<FooterLinksSection>()->areas.isEmpty());
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHeaderFooterLinks)
#include "tst_HeaderFooterLinks.moc"
