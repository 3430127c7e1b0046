/*
 * Tests the module that hides a page's menu entry and footer link by wrapping them in HTML
 * comments, at three levels: the line routine HideMenuEntryInLines, the byte routine
 * HideMenuEntriesInPageBytes, and whole runs through RunHarness or a DirectRun context.
 * compareBytesWithLines is the shared check: it applies pages one by one through lines and in one
 * go through bytes, then compares the output, the changed flag and the per-page logs. Run tests
 * build a fixture site and take the expected log from runLog and the expected pages from
 * hiddenInFixture. Each test that sets the write fault hook resets it with an empty one right
 * after its run. The last three tests cover HiddenMenuSection storing ticked pages in the
 * HIDEMENUITEM section and reading them back.
 */
#include "core/PageBytes.h"
#include "core/ProcessingLog.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/content/HiddenMenu.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

// Each private slot is one QtTest case; a slot with a _data twin runs once for each row that the
// twin adds.
class TestHiddenMenu : public QObject
{
    Q_OBJECT
  private slots:
    void entryInLines_data();
    void entryInLines();
    void bytesGiveWhatLinesGive_data();
    void bytesGiveWhatLinesGive();
    void namesWithAngleBracketsTakeTheLineWay();
    void runHidesStoredPages_data();
    void runHidesStoredPages();
    void runWithoutCountWritesOnlyItsFrame();
    void hidingManyPagesEqualsHidingThemOneByOne();
    void eachPageIsReadAndWrittenOnce();
    void tabsModuleHidesItsPages();
    void failedWriteEndsTheRunWithALogOfWhatWasDone();
    void saveWritesTickedPages();
    void loadTicksStoredPages();
    void loadWithOnePageTicksNothing();
};

namespace
{

// Builds the title used in an expected footer link: page 0 gives "Home" and page 3 gives "Page 3".
QString pageTitle(int page)
{
    return page == 0 ? QStringLiteral("Home") : QStringLiteral("Page %1").arg(page);
}

// Returns the index of the first line holding text as a substring, or -1 if none does, so a later
// duplicate is never found.
int lineContaining(const QStringList& lines, const QString& text)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return int(i);
    return -1;
}

// Returns the leading whitespace of line, tabs and spaces alike; an empty line gives an empty
// string.
QString indentOf(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return line.left(i);
}

// The lines of a fixture page after the menu entry and the footer link of `page` were hidden.
QStringList hiddenInFixture(QStringList lines, int page)
{
    // Nodes are numbered from 1 while pages count from 0, so page 1's entry is zqMnMnNode2. The
    // entry must span three lines (item, link, closing); otherwise the result is a one-line
    // message, which makes the caller's comparison fail with readable text.
    const QString item = QStringLiteral("<li id=\"zqMnMnNode%1\">").arg(page + 1);
    const int at = lineContaining(lines, item);
    if (at < 0 || lines.at(at + 2).trimmed() != QLatin1String("</li>"))
        return {QStringLiteral("fixture has no menu entry for page %1").arg(page)};
    // The opener goes after the indent, as the module places it, and the closing line gets "-->"
    // appended; this assumes the item line is exactly the indent followed by the item.
    lines[at] = indentOf(lines.at(at)) + QStringLiteral("<!--") + item;
    lines[at + 2] += QStringLiteral("-->");
    // The link includes its trailing " |", so the separator is hidden with it, e.g. page 1 becomes
    // "<!--<a href=...>Page 1</a> |-->".
    const QString link = QStringLiteral("<a href=\"%1\">%2</a> |").arg(pageFileName(page), pageTitle(page));
    const int pad = lineContaining(lines, QStringLiteral("<div id=\"zqFooPad\""));
    lines[pad].replace(link, QStringLiteral("<!--") + link + QStringLiteral("-->"));
    return lines;
}

// What a fixture page looks like after the run's site check: the start page carries the marker.
QStringList fixtureAfterCheck(const SiteOptions& options, const QString& fileName)
{
    // The site map page comes back exactly as generated.
    if (fileName == QLatin1String(brindle::test::kSitemapPageName))
        return fixtureSitemapLines(options);
    // Maps a file name back to its page number by trying 0 to pages in turn; a name matching none
    // of them yields an empty list.
    for (int page = 0; page <= options.pages; ++page) {
        if (pageFileName(page) != fileName)
            continue;
        QStringList lines = fixturePageLines(options, page);
        // Only the start page is touched by the check: it gets the processed marker inserted at
        // index 10, the eleventh line.
        if (page == 0)
            lines.insert(10, QString::fromLatin1(kProcessedMarker));
        return lines;
    }
    return {};
}

// Builds the frame of a project run's log: the start, folder, project and BG-Path lines, then the
// module's lines and a closing "Ready". timeText supplies the time stamps.
QStringList runLog(const RunHarness& h, const QString& site, const QStringList& moduleLines)
{
    QStringList log{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                    QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: ")};
    log << moduleLines << QStringLiteral("Ready");
    return log;
}

// Reads raw bytes, so the byte order mark and the encoding are compared as written; if the file
// cannot be opened, readAll gives an empty array and the comparison fails.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A run context of our own, for calling the routines directly.
struct DirectRun {
    // The log folder is made before create puts the log in it, and the log gets a fixed start
    // time; ProjectIni reads the same settings file that inputs came from.
    DirectRun(RunHarness& h, const QString& settings, const QString& folder)
        : inputs(h.inputsFor(settings, folder)), context(inputs, h.dialogs)
    {
        QDir(folder).mkpath(QStringLiteral("log"));
        context.Log.create(folder + QStringLiteral("/log"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        context.ProjectIni = ProfileFile(settings);
    }
    // Closes the log, then reads its lines back from the file, so the context should not log
    // anything after this call.
    QStringList logLines()
    {
        context.Log.close();
        return RunHarness::logLines(context.Log.fileName());
    }
    // Must stay declared before context, which is built from it: members are initialized in
    // declaration order, so swapping them would hand context an unbuilt RunInputs.
    RunInputs inputs;
    RunContext context;
};

} // namespace

namespace
{

// What hiding `pages` one after the other does through lines, against the bytes routine
// that hides them all in one go.
void compareBytesWithLines(const QStringList& lines, const QStringList& pages)
{
    // Names with angle brackets fall outside the byte routine's exact cases, so no row may contain
    // them.
    QVERIFY(hidingInBytesIsExact(pages));
    QStringList hiddenLines = lines;
    std::vector<QStringList> lineLogs(size_t(pages.size()));
    bool changed = false;
    // Blank names are skipped and their log slot stays empty, and the byte routine must leave the
    // same slot empty. The call sits before || so it runs for every page, and changed stays true
    // once any page has changed.
    for (qsizetype j = 0; j < pages.size(); ++j)
        if (!pages.at(j).trimmed().isEmpty())
            changed = HideMenuEntryInLines(hiddenLines, pages.at(j), lineLogs[size_t(j)]) || changed;

    // The byte routine works on canonical page bytes, so encoding and canonicalizing the input
    // must succeed for every row.
    const std::optional<QByteArray> canonical = canonicalPageBytes(encodePageLines(lines));
    QVERIFY(canonical.has_value());
    std::vector<QStringList> byteLogs(size_t(pages.size()));
    const std::optional<QByteArray> hidden = HideMenuEntriesInPageBytes(*canonical, pages, byteLogs);
    // An empty result from the byte routine means nothing changed, so its presence must match the
    // line path's flag; when present, it must equal the encoded lines after the sequential edits.
    QCOMPARE(hidden.has_value(), changed);
    if (hidden)
        QCOMPARE(*hidden, encodePageLines(hiddenLines));
    // Logs are compared page by page in the given order; for {b, b, a}, the second b must log what
    // the line routine logs for an entry that is already hidden.
    QCOMPARE(byteLogs, lineLogs);
}

} // namespace

// Each row gives the input lines, the page name, the expected lines and the expected log; a row
// whose log has no OK line also expects no change.
void TestHiddenMenu::entryInLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("log");

    const QString ok = QStringLiteral("    Hide Menu OK");
    const QString fooPad = QStringLiteral("    Hide Menu FooPad OK");
    const QStringList menu{QStringLiteral("\t<li id=\"zqMnMnNode4\">"),
                           QStringLiteral("\t\t<a href=\"b.html\">B</a>"), QStringLiteral("\t</li>")};

    // The link line is found, the item line above gets "<!--" after its indent, and the line below
    // gets "-->" right after its "</li>".
    QTest::newRow("menu entry") << menu << QStringLiteral("b.html")
                                << QStringList{QStringLiteral("\t<!--<li id=\"zqMnMnNode4\">"), menu.at(1),
                                               QStringLiteral("\t</li>-->")}
                                << QStringList{ok};

    // "-->" goes directly after "</li>", so the "</ul>" that follows on the same line stays
    // outside the comment.
    QTest::newRow("closing with the list end")
        << QStringList{menu.at(0), menu.at(1), QStringLiteral("</li></ul>")} << QStringLiteral("b.html")
        << QStringList{QStringLiteral("\t<!--<li id=\"zqMnMnNode4\">"), menu.at(1),
                       QStringLiteral("</li>--></ul>")}
        << QStringList{ok};

    const QString pad =
        QStringLiteral("<div id=\"zqFooPad\"><a href=\"a.html\">A</a> | <a href=\"b.html\">B</a> | "
                       "<a href=\"c.html\">C</a></div>");
    // The page's footer link is hidden together with its " |" separator, which adds the FooPad OK
    // line to the log.
    QTest::newRow("menu entry and footer link")
        << (menu + QStringList{QStringLiteral("<p>x</p>"), pad}) << QStringLiteral("b.html")
        << QStringList{QStringLiteral("\t<!--<li id=\"zqMnMnNode4\">"), menu.at(1),
                       QStringLiteral("\t</li>-->"), QStringLiteral("<p>x</p>"),
                       QStringLiteral(
                           "<div id=\"zqFooPad\"><a href=\"a.html\">A</a> | <!--<a href=\"b.html\">B</a> "
                           "|--> <a href=\"c.html\">C</a></div>")}
        << QStringList{ok, fooPad};

    const QStringList menuC{QStringLiteral("\t<li id=\"zqMnMnNode5\">"),
                            QStringLiteral("\t\t<a href=\"c.html\">C</a>"), QStringLiteral("\t</li>")};
    // Only a link followed by " |" is treated as a footer entry; C is the last link and has no
    // bar, so the footer stays as it is.
    QTest::newRow("last footer link has no bar: footer unchanged")
        << (menuC + QStringList{pad}) << QStringLiteral("c.html")
        << QStringList{QStringLiteral("\t<!--<li id=\"zqMnMnNode5\">"), menuC.at(1),
                       QStringLiteral("\t</li>-->"), pad}
        << QStringList{ok};

    const QString casePad =
        QStringLiteral("<div id=\"zqFooPad\"><a href=\"B.html\">B</a> | <a href=\"b.html\">b</a> | "
                       "</div>");
    // Matching is case-sensitive: B.html earlier on the footer line is left alone, and only b.html
    // is hidden.
    QTest::newRow("footer link whose name differs in case earlier on the line stays")
        << (menu + QStringList{casePad}) << QStringLiteral("b.html")
        << QStringList{QStringLiteral("\t<!--<li id=\"zqMnMnNode4\">"), menu.at(1),
                       QStringLiteral("\t</li>-->"),
                       QStringLiteral(
                           "<div id=\"zqFooPad\"><a href=\"B.html\">B</a> | <!--<a href=\"b.html\">b</a> "
                           "|--> </div>")}
        << QStringList{ok, fooPad};

    // The first line holding the link is the footer itself, and no "</li>" follows it, so the
    // error is logged and the footer is not touched.
    QTest::newRow("link only in the footer: no closing below it")
        << QStringList{pad} << QStringLiteral("b.html") << QStringList{pad}
        << QStringList{QStringLiteral("    Hide Menu ERROR: </li> not found!")};

    // A case mismatch finds no line at all, which is not an error, so the log stays empty.
    QTest::newRow("name in other letter case is not hidden")
        << (menu + QStringList{pad}) << QStringLiteral("B.html") << (menu + QStringList{pad})
        << QStringList{};

    QTest::newRow("closing missing: unchanged")
        << QStringList{menu.at(0), menu.at(1), QStringLiteral("</ul>")} << QStringLiteral("b.html")
        << QStringList{menu.at(0), menu.at(1), QStringLiteral("</ul>")}
        << QStringList{QStringLiteral("    Hide Menu ERROR: </li> not found!")};

    // The line above the link is not an item with an id, so it gets no opener; the closing is
    // still commented and OK is logged.
    QTest::newRow("no list item above: only the end comment")
        << QStringList{QStringLiteral("<li>"), menu.at(1), menu.at(2)} << QStringLiteral("b.html")
        << QStringList{QStringLiteral("<li>"), menu.at(1), QStringLiteral("\t</li>-->")} << QStringList{ok};

    // There is no line above the link, so only the closing is commented.
    QTest::newRow("link on the first line")
        << QStringList{menu.at(1), menu.at(2)} << QStringLiteral("b.html")
        << QStringList{menu.at(1), QStringLiteral("\t</li>-->")} << QStringList{ok};

    // Only the first line holding the link is used, so the second, identical entry stays visible.
    QTest::newRow("only the first entry is hidden")
        << (menu + menu) << QStringLiteral("b.html")
        << (QStringList{QStringLiteral("\t<!--<li id=\"zqMnMnNode4\">"), menu.at(1),
                        QStringLiteral("\t</li>-->")} +
            menu)
        << QStringList{ok};

    // An empty page finds nothing and logs nothing.
    QTest::newRow("empty file") << QStringList{} << QStringLiteral("b.html") << QStringList{}
                                << QStringList{};
}

void TestHiddenMenu::entryInLines()
{
    QFETCH(QStringList, lines);
    // Kept as a copy because HideMenuEntryInLines edits lines in place and the byte comparison
    // needs the original input.
    const QStringList original = lines;
    QFETCH(QString, page);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, log);

    QStringList actualLog;
    const bool changed = HideMenuEntryInLines(lines, page, actualLog);
    QCOMPARE(lines, expected);
    QCOMPARE(actualLog, log);
    // changed must be true exactly when the OK line was logged; both an error and a missing link
    // return false.
    QCOMPARE(changed, log.contains(QStringLiteral("    Hide Menu OK")));
    compareBytesWithLines(original, {page});
}

// These rows exercise only the comparison, mostly with several pages in one call, where order and
// overlapping comments matter.
void TestHiddenMenu::bytesGiveWhatLinesGive_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("pages");

    const QString pad =
        QStringLiteral("<div id=\"zqFooPad\"><a href=\"a.html\">A</a> | <a href=\"b.html\">B</a> | "
                       "<a href=\"c.html\">C</a> | </div>");
    // Entries that share a line: one page's "-->" and the next page's "<!--" meet at one place.
    const QStringList shared{QStringLiteral("<ul><li id=\"zqMnMnNode1\">"),
                             QStringLiteral("<a href=\"a.html\">A</a>"),
                             QStringLiteral("</li><li id=\"zqMnMnNode2\">"),
                             QStringLiteral("<a href=\"b.html\">B</a>"),
                             QStringLiteral("</li></ul>"),
                             pad};
    // Both orders must match the line routine applied in that same order, because the two comments
    // meet on the shared "</li><li" line.
    QTest::newRow("shared line, a then b") << shared << QStringList{"a.html", "b.html"};
    QTest::newRow("shared line, b then a") << shared << QStringList{"b.html", "a.html"};
    // A page named twice is hidden twice on the line path, so the byte path must nest the second
    // hiding the same way.
    QTest::newRow("one page twice") << shared << QStringList{"b.html", "b.html", "a.html"};
    QTest::newRow("footer links next to each other")
        << (shared + QStringList{QStringLiteral("<li id=\"zqMnMnNode3\">"),
                                 QStringLiteral("<a href=\"c.html\">C</a>"), QStringLiteral("</li>")})
        << QStringList{"c.html", "a.html", "b.html"};
    // Mixes outcomes: c.html first appears in the footer with no closing below it, so it logs the
    // error; a.html is hidden; the blank name is skipped; the unknown name logs nothing.
    QTest::newRow("missing closing for one page, blank and unknown pages")
        << QStringList{QStringLiteral("<li id=\"zqMnMnNode1\">"), QStringLiteral("<a href=\"a.html\">A</a>"),
                       QStringLiteral("</li>"), pad, QStringLiteral("<a href=\"c.html\">C</a>")}
        << QStringList{"c.html", "a.html", " ", "nowhere.html"};
    // The a.html footer link sits inside the b.html footer anchor, so the two footer hidings
    // overlap, and the byte result must still equal the line result.
    QTest::newRow("link in the label of another footer link")
        << QStringList{QStringLiteral("<li id=\"zqMnMnNode1\">"),
                       QStringLiteral("<a href=\"a.html\">A</a>"),
                       QStringLiteral("</li>"),
                       QStringLiteral(
                           "<div id=\"zqFooPad\"><a href=\"b.html\">x<a href=\"a.html\">y</a> | </div>"),
                       QStringLiteral("<li id=\"zqMnMnNode2\">"),
                       QStringLiteral("<a href=\"b.html\">B</a>"),
                       QStringLiteral("</li>")}
        << QStringList{"a.html", "b.html"};
    // Non-ASCII letters, a blank and a bar inside a name must match on the byte path exactly as
    // they do on the line path.
    QTest::newRow("names with blanks, umlauts and bars")
        << QStringList{QStringLiteral("<li id=\"zqMnMnNode1\">"),
                       QStringLiteral("<a href=\"\u00e4 |.html\">\u00c4</a>"), QStringLiteral("</li>"),
                       QStringLiteral("<div id=\"zqFooPad\"><a href=\"\u00e4 |.html\">\u00c4</a> | </div>")}
        << QStringList{QStringLiteral("\u00e4 |.html")};
    // Names that are prefixes of others (x, x.htm, x.html) and a quote inside a name must give the
    // same matches on both paths.
    QTest::newRow("names that begin other names, and a quote in a name")
        << QStringList{QStringLiteral("<li id=\"zqMnMnNode1\">"),
                       QStringLiteral("<a href=\"x\".html\">Q</a><a href=\"x\">X</a>"),
                       QStringLiteral("</li>"),
                       QStringLiteral("<li id=\"zqMnMnNode2\">"),
                       QStringLiteral("<a href=\"x.html\">Y</a>"),
                       QStringLiteral("</li>"),
                       QStringLiteral("<div id=\"zqFooPad\"><a href=\"x.html\">Y</a> | <a href=\"x\">X</a> | "
                                      "<a href=\"x\".html\">Q</a> | </div>")}
        << QStringList{"x", "x\".html", "x.htm", "x.html"};
    // A link on the first line and empty lines around the closing must behave the same on both
    // paths.
    QTest::newRow("first line and empty lines") << QStringList{QStringLiteral("<a href=\"a.html\">A</a>"),
                                                               QString(), QStringLiteral("</li>"), QString()}
                                                << QStringList{"a.html"};
    QTest::newRow("empty page") << QStringList{} << QStringList{"a.html"};
}

void TestHiddenMenu::bytesGiveWhatLinesGive()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, pages);
    compareBytesWithLines(lines, pages);
}

void TestHiddenMenu::namesWithAngleBracketsTakeTheLineWay()
{
    // One name with < or > makes the whole list inexact, even next to a plain name; empty names,
    // punctuation and non-ASCII letters keep the list exact.
    QVERIFY(!hidingInBytesIsExact({"a.html", "x<y.html"}));
    QVERIFY(!hidingInBytesIsExact({"x>y.html"}));
    QVERIFY(hidingInBytesIsExact({"a-b!c.html", "", "\u00e4.html"}));
}

void TestHiddenMenu::runHidesStoredPages_data()
{
    // The same expectations are checked against fixture sites built for release 12 and release 13.
    QTest::addColumn<int>("release");
    QTest::newRow("release 12") << 12;
    QTest::newRow("release 13") << 13;
}

void TestHiddenMenu::runHidesStoredPages()
{
    QFETCH(int, release);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = release;
    options.pages = 3;
    writeFixtureSite(site, options);
    // page1 and page3 hidden; a node whose page is blank; a page that no longer exists.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[HIDEMENUITEM]\nMenu1=Node2\nNode2=page1.html\nMenu2=Node9\n"
                                      "Menu3=Node4\nNode4=page3.html\nMenu4=Node5\nNode5=gone.html\n"
                                      "Count=4\n"));

    const RunResult result = h.runProject(ini);

    const QString folder = site + u'/';
    // The expected log visits files in the order of this list, which includes the site map page.
    const QStringList files = htmlFilesInFolder(folder, false);
    QCOMPARE(files.size(), 5); // the site map page is visited too
    QStringList moduleLines{QStringLiteral("HideMenu Start")};
    // Each stored page visits every HTML file; perFile is what the module logs for each file, and
    // it is empty when the link is found nowhere.
    auto visit = [&](const QStringList& perFile) {
        for (const QString& name : files)
            moduleLines << QStringLiteral("        File found: ") + folder + name << perFile;
    };
    const QStringList hidden{QStringLiteral("    Hide Menu OK"), QStringLiteral("    Hide Menu FooPad OK")};
    moduleLines << QStringLiteral("    Hide Menu for: page1.html, Node=Node2");
    visit(hidden);
    // Node9 has no key of its own, so its page is empty: the header line is logged, but no file is
    // visited.
    moduleLines << QStringLiteral("    Hide Menu for: , Node=Node9");
    moduleLines << QStringLiteral("    Hide Menu for: page3.html, Node=Node4");
    visit(hidden);
    // gone.html is searched for in every file; nothing is logged for any of them and no error is
    // raised.
    moduleLines << QStringLiteral("    Hide Menu for: gone.html, Node=Node5");
    visit({});
    moduleLines << QStringLiteral("HideMenu End");
    QCOMPARE(RunHarness::logLines(result.logFile), runLog(h, site, moduleLines));

    for (const QString& name : files) {
        // Every page, the site map included, shows pages 1 and 3 hidden on top of what the site
        // check left.
        const QStringList expected = hiddenInFixture(hiddenInFixture(fixtureAfterCheck(options, name), 1), 3);
        QCOMPARE(RunHarness::pageLines(folder + name), expected);
        // Rewritten pages begin with a UTF-8 byte order mark.
        QVERIFY(bytesOf(folder + name).startsWith("\xEF\xBB\xBF"));
    }
    // No message box appears: the blank node and the missing page are not failures.
    QVERIFY(h.dialogs.boxes.empty());
}

// Without Count the stored entries are ignored: the log holds only the module's start and end
// lines, and page1.html is unchanged.
void TestHiddenMenu::runWithoutCountWritesOnlyItsFrame()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site,
                                       QStringLiteral("[HIDEMENUITEM]\nMenu1=Node2\nNode2=page1.html\n"));
    const RunResult result = h.runProject(ini);
    QCOMPARE(RunHarness::logLines(result.logFile), runLog(h, site, {"HideMenu Start", "HideMenu End"}));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), fixturePageLines(SiteOptions{}, 1));
}

void TestHiddenMenu::hidingManyPagesEqualsHidingThemOneByOne()
{
    RunHarness h;
    SiteOptions options;
    options.pages = 4;
    const QString batched = h.path(QStringLiteral("batched"));
    const QString single = h.path(QStringLiteral("single"));
    writeFixtureSite(batched, options);
    writeFixtureSite(single, options);
    // A page that is hidden twice and a page whose closing line is missing in one file.
    QStringList broken = fixturePageLines(options, 2);
    // In page2.html the line after the page4 link becomes "</ul>", so that one file logs the
    // missing-closing error for page4.
    broken[lineContaining(broken, QStringLiteral("<a href=\"page4.html\">")) + 1] = QStringLiteral("</ul>");
    writePageLines(batched + QStringLiteral("/page2.html"), broken);
    writePageLines(single + QStringLiteral("/page2.html"), broken);
    // Node2 is referenced twice, so page1 is hidden twice; Menu4 hides the start page.
    const QString settings = h.writeSettings(
        QStringLiteral("p.ini"), QStringLiteral("[HIDEMENUITEM]\nCount=4\nMenu1=Node2\nNode2=page1.html\n"
                                                "Menu2=Node5\nNode5=page4.html\nMenu3=Node2\n"
                                                "Menu4=Node1\nNode1=index.html\n"));

    DirectRun all(h, settings, batched);
    // All four stored pages are applied in a single call.
    HideMenuItems(all.context, 4);
    const QStringList batchedLog = all.logLines();

    // The same, page by page and file by file, through the one-file routine.
    DirectRun one(h, settings, single);
    const QString folder = single + u'/';
    // Rebuilds the module's log by hand: for each stored page, every file goes through the
    // one-file routine.
    for (int i = 1; i <= 4; ++i) {
        const QString node =
            one.context.ProjectIni.readString("HIDEMENUITEM", QStringLiteral("Menu%1").arg(i));
        const QString page = one.context.ProjectIni.readString("HIDEMENUITEM", node);
        one.context.log(QStringLiteral("    Hide Menu for: ") + page + QStringLiteral(", Node=") + node);
        for (const QString& name : htmlFilesInFolder(folder, false)) {
            one.context.log(QStringLiteral("        File found: ") + folder + name);
            HideMenuEntryInFile(one.context, folder + name, page);
        }
    }
    QStringList singleLog = one.logLines();
    // The two sites live in different folders, so the paths in the log are rewritten before the
    // logs are compared.
    singleLog.replaceInStrings(single, batched);

    QCOMPARE(batchedLog, singleLog);
    QVERIFY(batchedLog.contains(QStringLiteral("    Hide Menu ERROR: </li> not found!")));
    for (const QString& name : htmlFilesInFolder(folder, false))
        QCOMPARE(bytesOf(batched + u'/' + name), bytesOf(folder + name));
    // Hidden twice: the comments nest as the one-by-one hiding makes them.
    const QStringList page3 = RunHarness::pageLines(batched + QStringLiteral("/page3.html"));
    // The page1 entry's closing carries two "-->", one for each hiding.
    QCOMPARE(page3.at(lineContaining(page3, QStringLiteral("<a href=\"page1.html\">")) + 1).trimmed(),
             QStringLiteral("</li>-->-->"));
}

void TestHiddenMenu::eachPageIsReadAndWrittenOnce()
{
    RunHarness h;
    SiteOptions options;
    options.pages = 6;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, options);
    QString section = QStringLiteral("[HIDEMENUITEM]\nCount=5\n");
    // Menu k points to Node k+1, whose page is page k; for k=1 this gives Menu1=Node2 and
    // Node2=page1.html, matching the fixture's node numbering.
    for (int k = 1; k <= 5; ++k)
        section += QStringLiteral("Menu%1=Node%2\nNode%2=page%1.html\n").arg(k).arg(k + 1);
    const QString settings = h.writeSettings(QStringLiteral("p.ini"), section);
    QHash<QString, int> writes;
    // The hook sees each page write; returning true lets the write proceed, and each write is
    // counted under its cleaned path.
    setWriteFaultHookForTesting([&](const QString& path) {
        ++writes[QDir::cleanPath(path)];
        return true;
    });
    DirectRun run(h, settings, site);
    // The counters are reset right before the call, so only this module's reads and writes are
    // counted.
    pageIoCounters() = PageIoCounters{};
    HideMenuItems(run.context, 5);
    const PageIoCounters io = pageIoCounters();
    setWriteFaultHookForTesting({});

    const QStringList files = htmlFilesInFolder(site + u'/', false);
    // The eight files are index.html, page1 to page6 and the site map; each is read once and
    // written once, even though five pages are hidden in each.
    QCOMPARE(files.size(), 8);
    QCOMPARE(io.pagesRead, qint64(8));
    QCOMPARE(io.pagesWritten, qint64(8));
    for (const QString& name : files)
        QCOMPARE(writes.value(QDir::cleanPath(site + u'/' + name)), 1);
    QStringList expected = fixturePageLines(options, 6);
    for (int page = 1; page <= 5; ++page)
        expected = hiddenInFixture(expected, page);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page6.html")), expected);
}

void TestHiddenMenu::tabsModuleHidesItsPages()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 2;
    writeFixtureSite(site, options);
    const QString settings = h.writeSettings(QStringLiteral("p.ini"), QStringLiteral("[GENERAL]\nX=1\n"));
    DirectRun run(h, settings, site);
    // Empty and blank names are ignored without any log line.
    HideMenuForPage(run.context, QString());
    HideMenuForPage(run.context, QStringLiteral("  "));
    HideMenuForPage(run.context, QStringLiteral("page2.html"));
    // The list form skips its empty entry as well.
    HideMenuForPages(run.context, {QStringLiteral("page1.html"), QString()});

    const QString folder = site + u'/';
    QStringList expectedLog;
    for (const QString& page : {QStringLiteral("page2.html"), QStringLiteral("page1.html")}) {
        // Pages that come from the tabs module are logged with "from Tabs" in place of a node.
        expectedLog << QStringLiteral("    Hide Menu for: ") + page + QStringLiteral(", from Tabs");
        for (const QString& name : htmlFilesInFolder(folder, false))
            expectedLog << QStringLiteral("        File found: ") + folder + name
                        << QStringLiteral("    Hide Menu OK") << QStringLiteral("    Hide Menu FooPad OK");
    }
    QCOMPARE(run.logLines(), expectedLog);
    QCOMPARE(RunHarness::pageLines(folder + QStringLiteral("index.html")),
             hiddenInFixture(hiddenInFixture(fixturePageLines(options, 0), 2), 1));
}

void TestHiddenMenu::failedWriteEndsTheRunWithALogOfWhatWasDone()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 3;
    writeFixtureSite(site, options);
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[HIDEMENUITEM]\nCount=2\nMenu1=Node2\nNode2=page1.html\n"
                                      "Menu2=Node3\nNode3=page2.html\n"));
    const QString folder = site + u'/';
    const QStringList files = htmlFilesInFolder(folder, false);
    // The start page takes the processed marker before the step, so another page fails.
    const int failing = files.at(2) == QLatin1String("index.html") ? 3 : 2;
    const QString failingPath = folder + files.at(failing);
    // Every write goes through except the one to the chosen file.
    setWriteFaultHookForTesting([&](const QString& path) { return QDir::cleanPath(path) != failingPath; });
    const RunResult result = h.runProject(ini);
    setWriteFaultHookForTesting({});

    // A failed write fails the run and raises a single message box, attributed to
    // actStartProjectExecute.
    QCOMPARE(result.outcome, RunOutcome::Failed);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actStartProjectExecute"));
    QStringList expected = runLog(h, site, {QStringLiteral("HideMenu Start")});
    expected.removeLast(); // no "Ready"
    // The log keeps its per-page layout but lists, for each page, only the files before the
    // failing one, followed by a single File found line for the failing file, where the run stops.
    for (const QString& page :
         {QStringLiteral("page1.html, Node=Node2"), QStringLiteral("page2.html, Node=Node3")}) {
        expected << QStringLiteral("    Hide Menu for: ") + page;
        for (int f = 0; f < failing; ++f)
            expected << QStringLiteral("        File found: ") + folder + files.at(f)
                     << QStringLiteral("    Hide Menu OK") << QStringLiteral("    Hide Menu FooPad OK");
    }
    expected << QStringLiteral("        File found: ") + failingPath;
    QCOMPARE(RunHarness::logLines(result.logFile), expected);
    for (int f = 0; f < files.size(); ++f) {
        const QStringList before = fixtureAfterCheck(options, files.at(f));
        const QStringList after = RunHarness::pageLines(folder + files.at(f));
        // Files before the failing one carry both hidings; the failing file and all files after it
        // keep the content left by the check.
        QCOMPARE(after, f < failing ? hiddenInFixture(hiddenInFixture(before, 1), 2) : before);
    }
}

void TestHiddenMenu::saveWritesTickedPages()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    // Only HTML files other than the site map are offered, so three of these five files appear.
    for (const char* name : {"c.html", "a.html", "b.html", "zqsitemap.html", "notes.txt"})
        writePageLines(site + u'/' + QLatin1String(name), {QStringLiteral("x")});
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site, QStringLiteral("[HIDEMENUITEM]\nOld=1\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    auto* hidden = document.section<HiddenMenuSection>();
    QVERIFY(hidden);
    // inUse(8) reports false while the stored section holds only the unrelated key Old.
    QVERIFY(!document.inUse(8));

    // Refresh lists the pages sorted by name and marks the section as changed.
    hidden->actHideMenuItemRefreshExecute(document);
    QCOMPARE(hidden->pages.size(), size_t(3));
    QCOMPARE(hidden->pages[0].fileName, QStringLiteral("a.html"));
    QCOMPARE(hidden->pages[1].fileName, QStringLiteral("b.html"));
    QCOMPARE(hidden->pages[2].fileName, QStringLiteral("c.html"));
    QVERIFY(hidden->changed());
    // Ticks positions 0 and 2, which are a.html and c.html.
    hidden->setHidden(document, 0, true);
    hidden->setHidden(document, 2, true);
    QVERIFY(document.Save());

    const ProfileFile saved(ini);
    // Menu keys count the ticked pages from 1, while each Node number is the page's one-based
    // position in the list (c.html is third, so Node3); Old is dropped and Count holds 2.
    QCOMPARE(saved.keys("HIDEMENUITEM"), QStringList({"Menu1", "Node1", "Menu2", "Node3", "Count"}));
    QCOMPARE(saved.readString("HIDEMENUITEM", "Menu1"), QStringLiteral("Node1"));
    QCOMPARE(saved.readString("HIDEMENUITEM", "Node1"), QStringLiteral("a.html"));
    QCOMPARE(saved.readString("HIDEMENUITEM", "Menu2"), QStringLiteral("Node3"));
    QCOMPARE(saved.readString("HIDEMENUITEM", "Node3"), QStringLiteral("c.html"));
    QCOMPARE(saved.readInteger("HIDEMENUITEM", "Count"), 2);
    // Saving clears the changed flag.
    QVERIFY(!hidden->changed());

    // Nothing ticked leaves no section, so the run skips the module.
    hidden->setHidden(document, 0, false);
    hidden->setHidden(document, 2, false);
    QVERIFY(document.Save());
    QVERIFY(!ProfileFile(ini).sectionExists("HIDEMENUITEM"));
}

void TestHiddenMenu::loadTicksStoredPages()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    for (const char* name : {"c.html", "a.html", "b.html", "B.html"})
        writePageLines(site + u'/' + QLatin1String(name), {QStringLiteral("x")});
    // Positions may have moved since saving; the file name decides. A blank node ticks nothing.
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site,
                                       QStringLiteral("[HIDEMENUITEM]\nCount=3\nMenu1=Node7\nNode7=c.html\n"
                                                      "Menu2=\nMenu3=Node2\nNode2=b.html\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    // inUse(8) reports true once the stored section has ticked pages.
    QVERIFY(document.inUse(8));
    const auto* hidden = document.section<HiddenMenuSection>();
    QStringList ticked;
    QStringList names;
    for (const auto& entry : hidden->pages) {
        names << entry.fileName;
        if (entry.hidden)
            ticked << entry.fileName;
    }
    // The pages are listed with B.html placed before b.html.
    QCOMPARE(names, QStringList({"a.html", "B.html", "b.html", "c.html"}));
    // Node7 does not match c.html's fourth position, yet c.html is ticked; b.html is ticked but
    // B.html is not, so names are matched case-sensitively.
    QCOMPARE(ticked, QStringList({"b.html", "c.html"}));
}

void TestHiddenMenu::loadWithOnePageTicksNothing()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    writePageLines(site + QStringLiteral("/a.html"), {QStringLiteral("x")});
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[HIDEMENUITEM]\nCount=1\nMenu1=Node1\nNode1=a.html\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.openPath(ini));
    QVERIFY(document.inUse(8));
    const auto* hidden = document.section<HiddenMenuSection>();
    QCOMPARE(hidden->pages.size(), size_t(1));
    // With only one page in the site, the stored tick is not restored.
    QVERIFY(!hidden->pages[0].hidden);
}

// Runs the tests under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHiddenMenu)
#include "tst_HiddenMenu.moc"
