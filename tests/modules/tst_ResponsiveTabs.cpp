/*
 * Tests the responsive-tabs step from start to finish. Each run test writes a fixture site and a
 * project file into a RunHarness, runs the project, and compares the rewritten pages, the copied
 * template files and the log against expectations that the helpers below build. The helpers model
 * the rewrite: pageSections writes the INI sections the step reads, withHeadLines adds the style
 * and script lines put above the first script tag, and expectedPage turns the fixture's row of
 * marker objects into the tab control using controlHead, nextTab and controlEnd. The load and save
 * tests drive the TabsRDSection of a ProjectDocument directly. They check which stored pages
 * survive loading, how the site is scanned when no page is stored, and how saving renumbers and
 * prunes page sections. installTemplates has to run before a run test, because the step stops with
 * an error box when a template file is missing.
 */
#include "core/FolderOps.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/layout/ResponsiveTabs.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

// Each slot ending in _data supplies the rows for the slot of the same name without that suffix,
// and QtTest runs that slot once per row.
class TestResponsiveTabs : public QObject
{
    Q_OBJECT
  private slots:
    void runBuildsControl_data();
    void runBuildsControl();
    void runUsesPassesAsTheyCome_data();
    void runUsesPassesAsTheyCome();
    void runWithoutScriptLine();
    void runCopiesAndColoursTemplates_data();
    void runCopiesAndColoursTemplates();
    void runSkipsSwitchedOffModule_data();
    void runSkipsSwitchedOffModule();
    void runLeavesPagesWithEdgeMarkers_data();
    void runLeavesPagesWithEdgeMarkers();
    void runStopsWithoutTemplates();

    // The load and save tests work on a ProjectDocument without running the project.
    void loadReadsLookAndPages();
    void loadScansSiteWhenNothingIsStored();
    void saveRoundTrip();
    void saveWhenOffKeepsPageSections();
};

namespace
{

// These are the files installTemplates copies and the run copies into the site's
// style/brindle_tabsrd folder, given relative to the template folder.
const char* const kTemplateFiles[] = {"css/style.css", "js/jquery-2.1.1.js", "js/main.js"};

// Prefixes text with n spaces to match the indentation the step writes; for example, blanks(16,
// "</li>") is the line that closes a content item.
QString blanks(int n, const QString& text)
{
    return QString(n, u' ') + text;
}

// Works like blanks but with tab characters; nextTab and controlEnd mix both kinds of indentation.
QString tabs(int n, const QString& text)
{
    return QString(n, u'\t') + text;
}

// Returns the index of the first line that contains text as a substring, or -1 when no line does.
// Callers add offsets to the result, so they rely on the text being present.
int lineContaining(const QStringList& lines, const QString& text)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return int(i);
    return -1;
}

// Reads the whole file and gives an empty array when it cannot be opened. Byte comparisons made
// with it catch any change, line endings included.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// This is the folder in the harness's program where the step looks for its templates; the trailing
// slash lets file names be appended directly.
QString templatesOf(const RunHarness& h)
{
    return h.path(QStringLiteral("Templates/brindle_tabsrd/"));
}

// The program folder of the harness gets the shipped responsive-tabs templates.
void installTemplates(const RunHarness& h)
{
    // The source files come from the folder named by BRINDLE_TEST_DATA. A failed mkpath or copy
    // fails the check, with the file name as the message.
    const QString shipped =
        qEnvironmentVariable("BRINDLE_TEST_DATA") + QStringLiteral("/Templates/brindle_tabsrd/");
    for (const char* file : kTemplateFiles) {
        const QString target = templatesOf(h) + QLatin1String(file);
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY2(QFile::copy(shipped + QLatin1String(file), target), file);
    }
}

// Builds the project INI text the step reads: a [TABSRD] section with `main` and the page count,
// then one [TABSRDn] section per page holding Page, TabsRD_Count and one TABSRDt key per title.
// For page1.html with titles A and B this gives [TABSRD] Active=1 TabsRDPageCount=1, then
// [TABSRD1] Page=page1.html TabsRD_Count=2 TABSRD1=A TABSRD2=B.
QString pageSections(const QList<QPair<QString, QStringList>>& pages,
                     const QString& main = QStringLiteral("Active=1\n"))
{
    // main comes before the count, so a test can add look keys or replace Active; an empty main
    // leaves out the Active key altogether.
    QString text =
        QStringLiteral("[TABSRD]\n") + main + QStringLiteral("TabsRDPageCount=%1\n").arg(pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        text += QStringLiteral("[TABSRD%1]\nPage=%2\nTabsRD_Count=%3\n")
                    .arg(i + 1)
                    .arg(pages.at(i).first)
                    .arg(pages.at(i).second.size());
        for (qsizetype t = 0; t < pages.at(i).second.size(); ++t)
            text += QStringLiteral("TABSRD%1=%2\n").arg(t + 1).arg(pages.at(i).second.at(t));
    }
    return text;
}

// Adds the six lines the run writes above the page's first line containing `<script type=`: the
// start comment, the style sheet link, the jQuery and main.js script tags, the end comment and a
// line holding one blank. The page must contain such a line.
QStringList withHeadLines(QStringList page)
{
    const int script = lineContaining(page, QStringLiteral("<script type="));
    const QStringList head{
        QStringLiteral("\t\t<!-- Brindlework> Start -->"),
        QStringLiteral(
            "\t\t<link rel=\"stylesheet\" type=\"text/css\" href=\"style/brindle_tabsrd/css/style.css\" "
            "media=\"screen,print\" />"),
        QStringLiteral(
            "\t\t<script type=\"text/javascript\" src=\"style/brindle_tabsrd/js/jquery-2.1.1.js\"></script>"),
        QStringLiteral(
            "\t\t<script type=\"text/javascript\" src=\"style/brindle_tabsrd/js/main.js\"></script>"),
        QStringLiteral("       <!-- Brindlework> End -->"),
        QStringLiteral(" "),
    };
    // Inserting at script + i places each line after the one before it, so the block keeps its
    // order and the script line ends up below it.
    for (qsizetype i = 0; i < head.size(); ++i)
        page.insert(script + i, head.at(i));
    return page;
}

// What the first start marker's line and the line below it become: the object's own code
// div is closed and the control opened, with one navigation item per stored title.
QStringList controlHead(const QStringList& titles)
{
    // The first line closes the code div that the marker line leaves open once the marker text is
    // cut off.
    QStringList lines{QStringLiteral("</div>"), QStringLiteral("<!-- Start TABS RD: -->"),
                      QStringLiteral("<div class=\"cd-tabs\">"), QStringLiteral("    <nav>"),
                      QStringLiteral("        <ul class=\"cd-tabs-navigation\">")};
    // Only the first navigation item carries class="selected" and brindletabs_1. Item t gets
    // brindletabs_(t+1), so titles {One, Two} give brindletabs_1 and brindletabs_2.
    for (qsizetype t = 0; t < titles.size(); ++t)
        lines << blanks(
            12, t == 0 ? QStringLiteral("<li><a data-content=\"brindletabs_1\" class=\"selected\" "
                                        "href=\"#0\">%1</a></li>")
                             .arg(titles.at(t))
                       : QStringLiteral("<li><a data-content=\"brindletabs_%1\" href=\"#0\">%2</a></li>")
                             .arg(t + 1)
                             .arg(titles.at(t)));
    // The head ends by opening the first content item, so the text object that follows becomes the
    // first tab's content.
    lines << QStringLiteral("        </ul> <!-- cd-tabs-navigation -->") << QStringLiteral("    </nav>")
          << QStringLiteral(" ") << QStringLiteral("<ul class=\"cd-tabs-content\">")
          << QStringLiteral("    <li data-content=\"brindletabs_1\" class=\"selected\">")
          << QStringLiteral("<!--End TABS RD -->");
    return lines;
}

// Takes the place of a further start object: it closes the previous content item and opens item
// `tab`, so the text object that follows becomes that tab's content.
QStringList nextTab(int tab)
{
    return {blanks(16, QStringLiteral("</li>")),
            tabs(6, QStringLiteral("<li data-content=\"brindletabs_%1\">").arg(tab))};
}

// Takes the place of the five-line end object: it closes the last content item, the content list
// and the control, then ends with the five closing divs indented by four tabs.
QStringList controlEnd()
{
    return {blanks(16, QStringLiteral("</li>")), blanks(8, QStringLiteral("</ul> <!-- cd-tabs-content -->")),
            blanks(8, QStringLiteral("</div> <!-- cd-tabs -->")), QStringLiteral("<!--Brindle: End -->"),
            tabs(4, QStringLiteral("</div></div></div></div></div>"))};
}

// The fixture's row of marker objects after the run: `markers` start objects (each five
// lines, followed by its five-line text object), then the five-line end object. With
// `storedTitles` tabs the run makes one pass more than there are tabs; objects beyond the
// passes stay as they are.
QStringList expectedPage(const QStringList& fixture, const QStringList& storedTitles, int markers)
{
    // The head lines go in first, so every marker offset below is measured in the page as the run
    // writes it.
    QStringList page = withHeadLines(fixture);
    // There is one pass for the first start marker plus one per further tab. Each later pass takes
    // the next marker in page order, whether it is a start marker or the end marker.
    const int passes = int(storedTitles.size()) + 1;
    // The marker sits on the fourth line of its five-line object, so the object begins three lines
    // above it.
    const int first = lineContaining(page, QStringLiteral("@@@tabsrdstart")) - 3;
    // Start objects and text objects alternate at ten lines per pair; text(index) is the five
    // lines that follow object(index).
    const auto object = [&](int index) { return page.mid(first + index * 10, 5); }; // start object `index`
    const auto text = [&](int index) { return page.mid(first + index * 10 + 5, 5); };
    // The end object directly follows the last text object.
    const int endObject = first + markers * 10;
    // Of the first object, only its three opening lines and the code line up to the marker remain.
    // Its fifth line is dropped, and the control head follows.
    QStringList row = object(0).mid(0, 3);
    const QString code = object(0).at(3);
    row << code.left(code.indexOf(QStringLiteral("@@@tabsrdstart"))) << controlHead(storedTitles) << text(0);
    // Worked example: three markers and two stored titles give three passes. Objects 1 and 2
    // become tabs 2 and 3, and 3 + 1 > 3 leaves the end object as it is. With four markers, object
    // 3 stays as well.
    for (int i = 1; i < markers; ++i) {
        if (i + 1 <= passes)
            row << nextTab(i + 1) << text(i);
        else
            row << object(i) << text(i);
    }
    // The end marker is replaced only when a pass is left for it. Two markers with two or three
    // titles give 3 <= 3 or 3 <= 4, so the control gets closed.
    if (markers + 1 <= passes)
        row << controlEnd();
    else
        row << page.mid(endObject, 5);
    // Lines above the first object and below the end object are kept unchanged.
    QStringList result = page.mid(0, first);
    result << row << page.mid(endObject + 5);
    return result;
}

} // namespace

void TestResponsiveTabs::runBuildsControl_data()
{
    // The fixture is written once per release value, and the expected page is derived from that
    // fixture's own lines, so both rows check the same rewrite rules.
    QTest::addColumn<int>("release");
    QTest::newRow("release 12") << 12;
    QTest::newRow("release 13") << 13;
}

void TestResponsiveTabs::runBuildsControl()
{
    QFETCH(int, release);
    RunHarness h;
    installTemplates(h);
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.release = release;
    // The fixture's titles differ from the stored ones, so the checks below show which set ends up
    // in the navigation.
    o.responsiveTabTitles = {QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")};
    writeFixtureSite(site, o);
    // Read before the run, so the page not listed in the project can be compared byte for byte
    // afterwards.
    const QByteArray page2 = fileBytes(site + QStringLiteral("/page2.html"));
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("page1.html"),
                       {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}}}));
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // A successful run must raise no message box.
    QVERIFY(h.dialogs.boxes.empty());

    const QStringList page = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    const QStringList expected = expectedPage(
        fixturePageLines(o, 1), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, 3);
    QCOMPARE(page, expected);
    // The titles in the navigation are the stored ones; the three content items follow.
    QVERIFY(page.contains(blanks(
        12, QStringLiteral(
                "<li><a data-content=\"brindletabs_1\" class=\"selected\" href=\"#0\">One</a></li>"))));
    QVERIFY(page.contains(tabs(6, QStringLiteral("<li data-content=\"brindletabs_3\">"))));
    // Unlisted pages and the log stay as they were: the step writes no log lines.
    QCOMPARE(fileBytes(site + QStringLiteral("/page2.html")), page2);
    // These five lines are the whole run log; a TabsRD warning would appear just before Ready, as
    // runLeavesPagesWithEdgeMarkers shows.
    QCOMPARE(RunHarness::logLines(result.logFile),
             QStringList({h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                          QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: "),
                          QStringLiteral("Ready")}));
}

void TestResponsiveTabs::runUsesPassesAsTheyCome_data()
{
    QTest::addColumn<QStringList>("pageTitles");   // start objects in the page
    QTest::addColumn<QStringList>("storedTitles"); // tabs in the settings
    const QStringList two{QStringLiteral("A"), QStringLiteral("B")};
    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList four{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D")};
    // Surplus start markers become further tabs until the passes run out; the end marker
    // then stays.
    QTest::newRow("more markers than tabs") << three << two;
    QTest::newRow("two markers more than tabs") << four << two;
    // Fewer markers: the end marker is handled early and the last passes find nothing.
    QTest::newRow("fewer markers than tabs") << two << three;
    // Two markers and two tabs give three passes: the second start marker becomes tab 2, and the
    // third pass closes the control at the end marker.
    QTest::newRow("as many markers as tabs") << two << two;
}

void TestResponsiveTabs::runUsesPassesAsTheyCome()
{
    QFETCH(QStringList, pageTitles);
    QFETCH(QStringList, storedTitles);
    RunHarness h;
    installTemplates(h);
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.responsiveTabTitles = pageTitles;
    writeFixtureSite(site, o);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site,
                                       pageSections({{QStringLiteral("page1.html"), storedTitles}}));
    QCOMPARE(h.runProject(ini).outcome, RunOutcome::Ready);
    // expectedPage gets the number of start markers in the page rather than the stored tab count,
    // because its row of objects follows the page.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")),
             expectedPage(fixturePageLines(o, 1), storedTitles, int(pageTitles.size())));
}

// The whole rewrite on a page small enough to read: no script line, so no head lines.
void TestResponsiveTabs::runWithoutScriptLine()
{
    RunHarness h;
    installTemplates(h);
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    // Here each text object is a single line and the page has no script line, so expectedPage's
    // geometry does not apply and the result is spelled out in full.
    const QStringList page{
        QStringLiteral("<html><body>"),
        QStringLiteral("<div id=\"row\"><div id=\"cell\">"),
        QStringLiteral("<div class=\"o\">"),
        QStringLiteral("<div class=\"f\">"),
        QStringLiteral("<div class=\"c\">"),
        QStringLiteral("<div class=\"code\">@@@tabsrdstartA</div>"),
        QStringLiteral("</div></div></div>"),
        QStringLiteral("<p>A</p>"),
        QStringLiteral("<div class=\"o\">"),
        QStringLiteral("<div class=\"f\">"),
        QStringLiteral("<div class=\"c\">"),
        QStringLiteral("<div class=\"code\">@@@tabsrdstartB</div>"),
        QStringLiteral("</div></div></div>"),
        QStringLiteral("<p>B</p>"),
        QStringLiteral("<div class=\"o\">"),
        QStringLiteral("<div class=\"f\">"),
        QStringLiteral("<div class=\"c\">"),
        QStringLiteral("<div class=\"code\">@@@tabsrdend</div>"),
        QStringLiteral("</div></div></div></div></div>"),
        QStringLiteral("</body></html>"),
    };
    writePageLines(site + QStringLiteral("/small.html"), page);
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("small.html"), {QStringLiteral("Tab A"), QStringLiteral("Tab B")}}}));
    QCOMPARE(h.runProject(ini).outcome, RunOutcome::Ready);
    // The marker line keeps `<div class="code">`, the object's closing line gives way to the
    // control head, the second start object to the switch to tab 2, and the end object to the
    // closing lines.
    const QStringList expected{
        QStringLiteral("<html><body>"),
        QStringLiteral("<div id=\"row\"><div id=\"cell\">"),
        QStringLiteral("<div class=\"o\">"),
        QStringLiteral("<div class=\"f\">"),
        QStringLiteral("<div class=\"c\">"),
        QStringLiteral("<div class=\"code\">"),
        QStringLiteral("</div>"),
        QStringLiteral("<!-- Start TABS RD: -->"),
        QStringLiteral("<div class=\"cd-tabs\">"),
        QStringLiteral("    <nav>"),
        QStringLiteral("        <ul class=\"cd-tabs-navigation\">"),
        QStringLiteral("            <li><a data-content=\"brindletabs_1\" class=\"selected\" href=\"#0\">Tab "
                       "A</a></li>"),
        QStringLiteral("            <li><a data-content=\"brindletabs_2\" href=\"#0\">Tab B</a></li>"),
        QStringLiteral("        </ul> <!-- cd-tabs-navigation -->"),
        QStringLiteral("    </nav>"),
        QStringLiteral(" "),
        QStringLiteral("<ul class=\"cd-tabs-content\">"),
        QStringLiteral("    <li data-content=\"brindletabs_1\" class=\"selected\">"),
        QStringLiteral("<!--End TABS RD -->"),
        QStringLiteral("<p>A</p>"),
        QStringLiteral("                </li>"),
        QStringLiteral("\t\t\t\t\t\t<li data-content=\"brindletabs_2\">"),
        QStringLiteral("<p>B</p>"),
        QStringLiteral("                </li>"),
        QStringLiteral("        </ul> <!-- cd-tabs-content -->"),
        QStringLiteral("        </div> <!-- cd-tabs -->"),
        QStringLiteral("<!--Brindle: End -->"),
        QStringLiteral("\t\t\t\t</div></div></div></div></div>"),
        QStringLiteral("</body></html>"),
    };
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/small.html")), expected);
}

void TestResponsiveTabs::runCopiesAndColoursTemplates_data()
{
    QTest::addColumn<QString>("lookKeys");
    QTest::addColumn<QStringList>("values"); // for /*##101*/ .. /*##107*/
    // The selected tab's default is the button-face system colour, of which only the low
    // bytes count.
    QTest::newRow("default look") << QString()
                                  << QStringList{QStringLiteral("#C3B9C2"), QStringLiteral("#0F0000"),
                                                 QStringLiteral("#000000"), QStringLiteral("10px"),
                                                 QStringLiteral("#FFFFFF"), QStringLiteral("#F05154"),
                                                 QStringLiteral("#F1F1F1")};
    // Colours are stored as integers whose low byte is written first: 255 becomes #FF0000, 1193046
    // (0x123456) becomes #563412, and 16711680 becomes #0000FF. The font size gains px.
    QTest::newRow("own look") << QStringLiteral(
                                     "TabsRD_FontSize=14\nTabsRD_ColorFontNotActiveTab=255\n"
                                     "TabsRD_ColorFontActiveTab=65280\nTabsRD_ColorBGNotActiveTab=16711680\n"
                                     "TabsRD_ColorBGActiveTab=1193046\nTabsRD_ColorBGContent=0\n"
                                     "TabsRD_ColorBarActiveTab=8421504\n")
                              << QStringList{QStringLiteral("#FF0000"), QStringLiteral("#563412"),
                                             QStringLiteral("#00FF00"), QStringLiteral("14px"),
                                             QStringLiteral("#000000"), QStringLiteral("#808080"),
                                             QStringLiteral("#0000FF")};
}

void TestResponsiveTabs::runCopiesAndColoursTemplates()
{
    QFETCH(QString, lookKeys);
    QFETCH(QStringList, values);
    RunHarness h;
    installTemplates(h);
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.responsiveTabTitles = {QStringLiteral("A"), QStringLiteral("B")};
    writeFixtureSite(site, o);
    // Files an earlier run left behind are removed first.
    const QString target = site + QStringLiteral("/style/brindle_tabsrd/");
    // An empty stray file stands in the js folder; the listing check below expects the run to have
    // removed it.
    QVERIFY(QDir().mkpath(target + QStringLiteral("js")));
    QFile old(target + QStringLiteral("js/old.js"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    // Two pages: the style sheet is still coloured only once.
    writePageLines(site + QStringLiteral("/copy.html"), fixturePageLines(o, 1));
    // Both pages list the same titles, and the look keys follow Active=1 in the main section.
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("page1.html"), {QStringLiteral("A"), QStringLiteral("B")}},
                      {QStringLiteral("copy.html"), {QStringLiteral("A"), QStringLiteral("B")}}},
                     QStringLiteral("Active=1\n") + lookKeys));
    QCOMPARE(h.runProject(ini).outcome, RunOutcome::Ready);

    // Only the template files remain in js, sorted by name, which shows old.js was removed.
    QCOMPARE(QDir(target + QStringLiteral("js")).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("jquery-2.1.1.js"), QStringLiteral("main.js")}));
    QCOMPARE(QDir(target + QStringLiteral("css")).entryList(QDir::Files),
             QStringList{QStringLiteral("style.css")});
    // The script files are copied byte for byte, unlike the style sheet.
    for (const char* js : {"js/jquery-2.1.1.js", "js/main.js"})
        QCOMPARE(fileBytes(target + QLatin1String(js)), fileBytes(templatesOf(h) + QLatin1String(js)));

    // The expected sheet is the template with each placeholder replaced by its row value. Each
    // placeholder must first appear in the template, so a template without one fails here rather
    // than comparing equal.
    QStringList expected = readTextLinesBySystem(templatesOf(h) + QStringLiteral("css/style.css"));
    for (int p = 0; p < 7; ++p) {
        const QString placeholder = QStringLiteral("/*##%1*/").arg(101 + p);
        QVERIFY2(expected.join(u'\n').contains(placeholder), qPrintable(placeholder));
        for (QString& line : expected)
            line.replace(placeholder, values.at(p));
    }
    // The written sheet has no UTF-8 byte order mark and uses CRLF line ends, including one after
    // the last line; that is why splitting yields a trailing empty string.
    const QByteArray css = fileBytes(target + QStringLiteral("css/style.css"));
    QVERIFY(!css.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(css).split(QStringLiteral("\r\n")), expected + QStringList{QString()});

    // Both pages were built.
    QVERIFY(lineContaining(RunHarness::pageLines(site + QStringLiteral("/copy.html")),
                           QStringLiteral("<!--Brindle: End -->")) > 0);
    QVERIFY(lineContaining(RunHarness::pageLines(site + QStringLiteral("/page1.html")),
                           QStringLiteral("<!--Brindle: End -->")) > 0);
}

void TestResponsiveTabs::runSkipsSwitchedOffModule_data()
{
    QTest::addColumn<QString>("main");
    // A missing Active key counts as switched off, just like Active=0.
    QTest::newRow("Active=0") << QStringLiteral("Active=0\n");
    QTest::newRow("no Active key") << QString();
}

// A module switched off keeps its page sections for later; the run leaves the site alone.
void TestResponsiveTabs::runSkipsSwitchedOffModule()
{
    QFETCH(QString, main);
    RunHarness h;
    installTemplates(h);
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.responsiveTabTitles = {QStringLiteral("A"), QStringLiteral("B")};
    writeFixtureSite(site, o);
    const QByteArray before = fileBytes(site + QStringLiteral("/page1.html"));
    const RunResult result = h.runProject(h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("page1.html"), {QStringLiteral("A"), QStringLiteral("B")}}}, main)));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // The unchanged page bytes, the missing style folder and the five-line log together show the
    // step wrote nothing.
    QCOMPARE(fileBytes(site + QStringLiteral("/page1.html")), before);
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/style/brindle_tabsrd")));
    QCOMPARE(RunHarness::logLines(result.logFile).size(), 5);
}

void TestResponsiveTabs::runLeavesPagesWithEdgeMarkers_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<int>("tabCount");
    // The end object spans three lines above its marker line and one below, so an end marker on
    // the first or third line has no room above it.
    QTest::newRow("end marker on the first line")
        << QStringList{QStringLiteral("<div>@@@tabsrdend</div>"), QStringLiteral("</div></div>"),
                       QStringLiteral("</html>")}
        << 2;
    QTest::newRow("end marker in the third line")
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<div>"),
                       QStringLiteral("<div>@@@tabsrdend</div>"), QStringLiteral("</div></div>")}
        << 2;
    // Rewriting the first start marker also replaces the line below it, which the last line lacks;
    // because this page has a script line, head lines would have been added had it been built.
    QTest::newRow("start marker on the last line")
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<script type=\"text/javascript\"></script>"),
                       QStringLiteral("<div>@@@tabsrdstartA</div>")}
        << 1;
    // The three lines above are present, but the line below the end marker is missing.
    QTest::newRow("end marker on the last line")
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<div>"), QStringLiteral("<div>"),
                       QStringLiteral("<div>"), QStringLiteral("<div>@@@tabsrdend</div>")}
        << 1;
}

// A marker whose rule would reach above the first or below the last line leaves its page as
// it was (head lines included); the other pages are still built.
void TestResponsiveTabs::runLeavesPagesWithEdgeMarkers()
{
    QFETCH(QStringList, page);
    QFETCH(int, tabCount);
    RunHarness h;
    installTemplates(h);
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.responsiveTabTitles = {QStringLiteral("A"), QStringLiteral("B")};
    writeFixtureSite(site, o);
    writePageLines(site + QStringLiteral("/edge.html"), page);
    const QByteArray before = fileBytes(site + QStringLiteral("/edge.html"));
    // The titles T1 to Tn only need the right count, since the edge page is never rewritten.
    QStringList titles;
    for (int t = 1; t <= tabCount; ++t)
        titles << QStringLiteral("T%1").arg(t);
    const RunResult result = h.runProject(h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("edge.html"), titles},
                      {QStringLiteral("page1.html"), {QStringLiteral("A"), QStringLiteral("B")}}})));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // The unchanged bytes also mean no head lines were added, so the edge is detected before
    // anything is written to the page.
    QCOMPARE(fileBytes(site + QStringLiteral("/edge.html")), before);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")),
             expectedPage(fixturePageLines(o, 1), {QStringLiteral("A"), QStringLiteral("B")}, 2));
    // The first four log lines are the run header; the warning names the page, is indented by four
    // spaces, and the run still ends Ready.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4),
             QStringList(
                 {QStringLiteral("    TabsRD: ") + site +
                      QStringLiteral("/edge.html left unchanged: a marker stands too near the top or the end "
                                     "of the page to be replaced"),
                  QStringLiteral("Ready")}));
}

// Without its templates the step cannot produce working pages: the run ends with the error
// box before any file of the site is touched.
void TestResponsiveTabs::runStopsWithoutTemplates()
{
    RunHarness h;
    installTemplates(h);
    // With jquery missing, the error below names that full template path.
    QVERIFY(QFile::remove(templatesOf(h) + QStringLiteral("js/jquery-2.1.1.js")));
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.responsiveTabTitles = {QStringLiteral("A"), QStringLiteral("B")};
    writeFixtureSite(site, o);
    // An earlier copy of main.js in the site lets the test show that, when the run stops, the
    // target folder is not cleared the way runCopiesAndColoursTemplates shows it is on success.
    const QString target = site + QStringLiteral("/style/brindle_tabsrd/js/main.js");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    QVERIFY(QFile::copy(templatesOf(h) + QStringLiteral("js/main.js"), target));
    const QByteArray before = fileBytes(site + QStringLiteral("/page1.html"));
    const RunResult result = h.runProject(h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("page1.html"), {QStringLiteral("A"), QStringLiteral("B")}}})));
    // The run fails with exactly one box, raised under the project-run operation; its text is the
    // general error key, a CRLF and the step's message.
    QCOMPARE(result.outcome, RunOutcome::Failed);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).operation, QStringLiteral("actStartProjectExecute"));
    QCOMPARE(h.dialogs.boxes.at(0).text,
             QStringLiteral("MsgErrorGeneral\r\nTabsRD: template file not found: ") + templatesOf(h) +
                 QStringLiteral("js/jquery-2.1.1.js"));
    QCOMPARE(fileBytes(site + QStringLiteral("/page1.html")), before);
    QVERIFY(QFileInfo::exists(target)); // the site's earlier copy is still there
}

void TestResponsiveTabs::loadReadsLookAndPages()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    // The page sections hold page1.html with an empty middle title, page2.html with a single
    // title, and page1.html again with two titles.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABSRD]\nActive=1\nTabsRDPageCount=3\nTabsRD_FontSize=12\n"
                                      "TabsRD_ColorBGContent=255\n"
                                      "[TABSRD1]\nPage=page1.html\nTabsRD_Count=3\nTABSRD1=Eins\n"
                                      "TabsRD2=\nTABSRD3=Drei\n"
                                      "[TABSRD2]\nPage=page2.html\nTabsRD_Count=1\nTABSRD1=Allein\n"
                                      "[TABSRD3]\nPage=page1.html\nTabsRD_Count=2\nTABSRD1=X\nTABSRD2=Y\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* rd = document.section<TabsRDSection>();
    QVERIFY(rd);
    QVERIFY(rd->active);
    QVERIFY(document.inUse(12));
    // Only the first page1.html entry is kept. page2.html is dropped with the MsgTabsRDNoPages
    // box, and the repeated page1.html entry is dropped without a box, as the single box shows.
    QCOMPARE(rd->pages.size(), size_t(1));
    QCOMPARE(rd->pages[0].fileName, QStringLiteral("page1.html"));
    // The empty title is skipped, so three stored keys give two titles.
    QCOMPARE(rd->pages[0].titles, QStringList({QStringLiteral("Eins"), QStringLiteral("Drei")}));
    // iTabsRDPages follows the pages that were kept, not TabsRDPageCount.
    QCOMPARE(rd->iTabsRDPages, 1);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).text, QStringLiteral("MsgTabsRDNoPages\r\npage2.html"));
    // A default look with only the two stored keys changed must equal what was read, so keys that
    // are not stored fall back to the defaults.
    TabsRDDefault look;
    look.iSizeFontTab = 12;
    look.iColorBGContent = 255;
    QVERIFY(rd->rTabsRDDef == look);
    // Loading is not an edit.
    QVERIFY(!rd->changed());
    // All four commands are enabled while the module is on; saveWhenOffKeepsPageSections checks
    // that three of them go off with it.
    QVERIFY(rd->commands.list && rd->commands.label && rd->commands.refresh && rd->commands.look);

    // Switched off, the look is still read, the list stays empty.
    const QString off =
        h.writeProject(QStringLiteral("off.ini"), site,
                       QStringLiteral("[TABSRD]\nActive=0\nTabsRDPageCount=1\nTabsRD_FontSize=9\n"
                                      "[TABSRD1]\nPage=page1.html\nTabsRD_Count=2\nTABSRD1=A\nTABSRD2=B\n"));
    // The test reuses rd after reloading the same document, relying on the section object staying
    // the same.
    QVERIFY(document.loadForRun(off));
    QVERIFY(!rd->active);
    QVERIFY(!document.inUse(12));
    QVERIFY(rd->pages.empty());
    QCOMPARE(rd->rTabsRDDef.iSizeFontTab, 9);
}

void TestResponsiveTabs::loadScansSiteWhenNothingIsStored()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    // fixturePageLines(o, 2) gives the marker page that the copies below are built from.
    o.pages = 3;
    o.responsiveTabsPage = 2;
    o.responsiveTabTitles = {QStringLiteral("Eins"), QStringLiteral("Zwei")};
    writeFixtureSite(site, o);
    // A title's closing tags are dropped whatever their case; a page without the end marker
    // is no tab page, and neither is the site map.
    QStringList page3 = fixturePageLines(o, 2);
    // An upper-case </DIV> goes in before the real closing tag, and the scan still reads the title
    // as Zwei.
    page3[lineContaining(page3, QStringLiteral("@@@tabsrdstartZwei"))].replace(
        QStringLiteral("</div>"), QStringLiteral("</DIV></div>"));
    writePageLines(site + QStringLiteral("/page3.html"), page3);
    QStringList open = fixturePageLines(o, 2);
    // Removing the end-marker line makes page1.html fail the scan.
    open.removeAt(lineContaining(open, QStringLiteral("@@@tabsrdend")));
    writePageLines(site + QStringLiteral("/page1.html"), open);
    // A full tab page saved under the site-map name is still skipped.
    writePageLines(site + QStringLiteral("/zqsitemap.html"), fixturePageLines(o, 2));

    const QString ini = h.writeProject(QStringLiteral("p.ini"), site, QStringLiteral("[TABSRD]\nActive=1\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* rd = document.section<TabsRDSection>();
    // page2.html comes before page3.html, and neither page1.html nor the site map is listed.
    QCOMPARE(rd->pages.size(), size_t(2));
    QCOMPARE(rd->pages[0].fileName, QStringLiteral("page2.html"));
    QCOMPARE(rd->pages[0].titles, QStringList({QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    QCOMPARE(rd->pages[1].fileName, QStringLiteral("page3.html"));
    QCOMPARE(rd->pages[1].titles, QStringList({QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    // A scan result counts as an edit, unlike pages loaded from storage.
    QVERIFY(rd->changed());
    QVERIFY(h.dialogs.boxes.empty());

    // Refreshing with the folder gone: the error box names the refresh command.
    QDir(site).removeRecursively();
    rd->actTabsRDRefreshExecute(document);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).operation, QStringLiteral("actTabsRDRefreshExecute"));
    QVERIFY(rd->pages.empty());
}

void TestResponsiveTabs::saveRoundTrip()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    // page2.html stores an empty middle title, and page3.html stores one title plus one empty
    // title.
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        QStringLiteral("[TABSRD]\nActive=1\nTabsRDPageCount=3\n"
                       "[TABSRD1]\nPage=page1.html\nTabsRD_Count=2\nTABSRD1=A\nTABSRD2=B\n"
                       "[TABSRD2]\nPage=page2.html\nTabsRD_Count=3\nTABSRD1=C\nTABSRD2=\nTABSRD3=D\n"
                       "[TABSRD3]\nPage=page3.html\nTabsRD_Count=2\nTABSRD1=E\nTABSRD2=\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* rd = document.section<TabsRDSection>();
    // page3.html is listed with one title and is dropped on saving.
    QCOMPARE(rd->pages.size(), size_t(3));
    TabsRDDefault look;
    look.iSizeFontTab = 16;
    look.iColorBarActiveTab = 0x00FF00;
    // applyLook takes the whole look, so fields not set here are written with their defaults; it
    // sets the change flag, which Save then clears.
    rd->applyLook(document, look);
    QVERIFY(rd->changed());
    QVERIFY(document.Save());
    QVERIFY(!rd->changed());

    const ProfileFile saved(ini);
    // The look keys are written after Active in this order, followed by the page count.
    QCOMPARE(saved.keys(QStringLiteral("TABSRD")),
             QStringList({QStringLiteral("Active"), QStringLiteral("TabsRD_FontSize"),
                          QStringLiteral("TabsRD_ColorFontNotActiveTab"),
                          QStringLiteral("TabsRD_ColorFontActiveTab"),
                          QStringLiteral("TabsRD_ColorBGNotActiveTab"),
                          QStringLiteral("TabsRD_ColorBGActiveTab"), QStringLiteral("TabsRD_ColorBGContent"),
                          QStringLiteral("TabsRD_ColorBarActiveTab"), QStringLiteral("TabsRDPageCount")}));
    QCOMPARE(saved.readInteger(QStringLiteral("TABSRD"), QStringLiteral("TabsRD_FontSize")), 16);
    QCOMPARE(saved.readInteger(QStringLiteral("TABSRD"), QStringLiteral("TabsRD_ColorBarActiveTab")),
             0x00FF00);
    // The untouched default for the selected tab's background is saved as this integer.
    QCOMPARE(saved.readInteger(QStringLiteral("TABSRD"), QStringLiteral("TabsRD_ColorBGActiveTab")),
             -16777201);
    // page3.html, left with a single title, is not counted.
    QCOMPARE(saved.readInteger(QStringLiteral("TABSRD"), QStringLiteral("TabsRDPageCount")), 2);
    QCOMPARE(saved.keys(QStringLiteral("TABSRD1")),
             QStringList({QStringLiteral("Page"), QStringLiteral("TabsRD_Count"), QStringLiteral("TABSRD1"),
                          QStringLiteral("TABSRD2")}));
    QCOMPARE(saved.readString(QStringLiteral("TABSRD2"), QStringLiteral("Page")),
             QStringLiteral("page2.html"));
    // Saving drops the empty title and renumbers the rest: C stays first and D moves to TabsRD2.
    QCOMPARE(saved.readInteger(QStringLiteral("TABSRD2"), QStringLiteral("TabsRD_Count")), 2);
    QCOMPARE(saved.readString(QStringLiteral("TABSRD2"), QStringLiteral("TabsRD2")), QStringLiteral("D"));
    // The page section beyond the new count is gone.
    QVERIFY(!saved.sectionExists(QStringLiteral("TABSRD3")));

    // A fresh document rereads the saved file and gets back the same two pages and the same look.
    ProjectDocument again(h.home(), h.dialogs, h.langFile());
    QVERIFY(again.loadForRun(ini));
    auto* reread = again.section<TabsRDSection>();
    QCOMPARE(reread->pages.size(), size_t(2));
    QCOMPARE(reread->pages[1].titles, QStringList({QStringLiteral("C"), QStringLiteral("D")}));
    QVERIFY(reread->rTabsRDDef == look);
}

void TestResponsiveTabs::saveWhenOffKeepsPageSections()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, SiteOptions{});
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        pageSections({{QStringLiteral("page1.html"), {QStringLiteral("A"), QStringLiteral("B")}}}));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* rd = document.section<TabsRDSection>();
    // Switching off through the checkbox handler disables the list, refresh and look commands; the
    // label command is not checked here.
    rd->sckbTabsRDAktivClick(document, false);
    QVERIFY(!rd->commands.list && !rd->commands.refresh && !rd->commands.look);
    QVERIFY(document.Save());
    const ProfileFile saved(ini);
    // Active is written as 0 while the page count and titles stay, so the stored pages are not
    // lost.
    QCOMPARE(saved.readString(QStringLiteral("TABSRD"), QStringLiteral("Active")), QStringLiteral("0"));
    QCOMPARE(saved.readInteger(QStringLiteral("TABSRD"), QStringLiteral("TabsRDPageCount")), 1);
    QCOMPARE(saved.readString(QStringLiteral("TABSRD1"), QStringLiteral("TABSRD2")), QStringLiteral("B"));

    // Switching on again finds the stored page.
    rd->sckbTabsRDAktivClick(document, true);
    QCOMPARE(rd->pages.size(), size_t(1));
    QCOMPARE(rd->pages[0].titles, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // Rereading the stored pages on switching on counts as an edit.
    QVERIFY(rd->changed());
}

// Runs the slots with a non-GUI application object; boxes the code raises are checked through
// h.dialogs.boxes.
QTEST_GUILESS_MAIN(TestResponsiveTabs)
#include "tst_ResponsiveTabs.moc"
