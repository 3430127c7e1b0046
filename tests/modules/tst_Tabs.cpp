/*
 * Tests the tabs module at three levels. The first level is the pure helpers that build a
 * control's CSS block, renumber cell ids and collect a page's tab content. The second is full
 * project runs through RunHarness on a generated fixture site, which compare the rewritten marked
 * page, template.css and the log line by line. The third is the document side, which loads, saves
 * and edits the TABS section. Helpers in the anonymous namespaces rebuild each expected page from
 * the fixture's own lines, so run tests compare whole files. The step-level tests run the same
 * steps on two copies of one site, require identical files and logs, and bound how many page reads
 * and writes each way needs.
 */
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/RunSteps.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/content/HiddenMenu.h"
#include "modules/layout/Tabs.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

// Qt Test fixture: each private slot is one test function, and a slot ending in _data supplies the
// rows that QFETCH reads in the slot of the same name.
class TestTabs : public QObject
{
    Q_OBJECT
  private slots:
    // Tests of the module's helpers, called directly without a site.
    void cssBlockHas116Lines();
    void renumberTabIds_data();
    void renumberTabIds();
    void collectTabContent_data();
    void collectTabContent();

    // Tests of whole project runs on a fixture site written into the harness folder.
    void runBuildsTabControl_data();
    void runBuildsTabControl();
    void runPlacesLastContentLines_data();
    void runPlacesLastContentLines();
    void runStyleBlocksUseMemoryProperties();
    void runLeavesUnsafePagesUnchanged_data();
    void runLeavesUnsafePagesUnchanged();
    void runEmptyAssignedPagesKeepMarkupBalanced_data();
    void runEmptyAssignedPagesKeepMarkupBalanced();
    void runStopsWhenMarkedBoxIsNotClosed();
    void oneHidingPassEqualsHidingAfterEachPage_data();
    void oneHidingPassEqualsHidingAfterEachPage();
    void hiddenMenuAndTabsShareOnePass();
    void runWithoutPagesChangesNothing();

    // Tests of the TABS section as loaded into a ProjectDocument: listing, saving, switching off
    // and the properties dialog.
    void loadListsStoredAndScannedPages();
    void saveRoundTrip();
    void saveWhenOffErasesSection();
    void propertiesDialog();
};

namespace
{

// Prefixes `n` tab characters, which is the indentation the fixture pages use for their cell
// markup.
QString tabs(int n, const QString& text)
{
    return QString(n, u'\t') + text;
}

// Prefixes `n` spaces, which is the indentation the module uses for the tab control it inserts.
QString blanks(int n, const QString& text)
{
    return QString(n, u' ') + text;
}

// Linear search for the first line holding `text` as a substring; returns -1 when no line does.
int lineContaining(const QStringList& lines, const QString& text)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return int(i);
    return -1;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeLines(const QString& path, const QStringList& lines)
{
    // Writes the lines as a page file through the same writer the module uses.
    writePageLines(path, lines);
}

// The TABS section for one marked page and its assigned pages (file, title).
QString tabsSection(const QString& page, const QList<QPair<QString, QString>>& assigned,
                    const QString& extra = {})
{
    // Always describes exactly one marked page (Pages=1, key Page1); for two assigned pages this
    // yields Page1_Count=2 followed by Page1_Sub1/Page1_SubName1 and Page1_Sub2/Page1_SubName2,
    // with `extra` appended verbatim.
    QString text = QStringLiteral("[TABS]\nActive=1\nPages=1\nPage1=%1\nPage1_Count=%2\n")
                       .arg(page)
                       .arg(assigned.size());
    // Keys are numbered from 1, so index s writes Sub(s+1).
    for (qsizetype s = 0; s < assigned.size(); ++s)
        text += QStringLiteral("Page1_Sub%1=%2\nPage1_SubName%1=%3\n")
                    .arg(s + 1)
                    .arg(assigned.at(s).first, assigned.at(s).second);
    return text + extra;
}

// The lines of a fixture page after the menu entry and footer link of `pageNumber` were
// commented out (what the tabs module asks the hidden-menu module for).
QStringList withMenuHidden(QStringList lines, int pageNumber)
{
    // Menu node ids are one above the page number, so page 2's entry is zqMnMnNode3; the entry
    // spans three lines, so the comment opens on the `<li` line and closes two lines below it.
    const int item = lineContaining(lines, QStringLiteral("<li id=\"zqMnMnNode%1\">").arg(pageNumber + 1));
    lines[item].replace(QStringLiteral("<li id="), QStringLiteral("<!--<li id="));
    lines[item + 2].append(QStringLiteral("-->"));
    const QString link = QStringLiteral("<a href=\"page%1.html\">Page %1</a> |").arg(pageNumber);
    // The footer links all sit on the pad line, so only this page's link is wrapped in a comment
    // there.
    const int pad = lineContaining(lines, QStringLiteral("<div id=\"zqFooPad\""));
    lines[pad].replace(link, QStringLiteral("<!--") + link + QStringLiteral("-->"));
    return lines;
}

// The content lines the fixture's page `pageNumber` gives a tab whose cell gets `id`.
QStringList fixtureTabContent(int release, int pageNumber, int id)
{
    // Release 13 wraps the cell in an extra content container, so every line below it is indented
    // one tab deeper (d = 1).
    const int d = release >= 13 ? 1 : 0;
    QStringList lines;
    if (release >= 13)
        lines << tabs(5, QStringLiteral("<div class=\"zqContentDataContainer\">"));
    lines << tabs(5 + d, QStringLiteral("<div id=\"zqCell_%1\" class=\"zqCell\">").arg(id))
          << tabs(6 + d, QStringLiteral("<div id=\"zqCellStyle_%1\" class=\"zqCellStyle\">").arg(id))
          << tabs(7 + d,
                  QStringLiteral("<div id=\"zqCellStyleGraphics_%1\" class=\"zqCellStyleGraphics\">").arg(id))
          << tabs(8 + d, QStringLiteral("<div id=\"zqTextObject_%1\" class=\"zqTextObject\">").arg(id))
          << tabs(9 + d, QStringLiteral("<div class=\"zqTextObjectText\">"))
          << tabs(10 + d, QStringLiteral("<p>Text of Page %1.</p>").arg(pageNumber))
          // The first closing line of the row: the row's own opening is not taken over.
          << tabs(9 + d, QStringLiteral("<!--</div>-->"));
    // Closes the cell's remaining divs from the innermost outward: four lines (depths 8 to 5) for
    // release 12, five lines (9 to 5) for release 13.
    for (int depth = 8 + d; depth >= 5; --depth)
        lines << tabs(depth, QStringLiteral("</div>"));
    lines << tabs(4, QStringLiteral("</div>")); // the row's closing line
    return lines;
}

// `n` numbers the control and `s` the tab inside it; all radios of one control share a name, so
// only one can be checked, and only the tab passed `checked` carries the attribute. For example,
// (1, 2) gives the id tabreiter1-0-2.
QStringList tabOpening(int n, int s, const QString& title, bool checked)
{
    return {
        blanks(24, QStringLiteral("<li>")),
        blanks(26, QStringLiteral("<input type=\"radio\" name=\"tabreiter%1-0\" %2id=\"tabreiter%1-0-%3\" />")
                       .arg(n)
                       .arg(checked ? QStringLiteral("checked=\"checked\" ") : QString())
                       .arg(s)),
        blanks(26, QStringLiteral("<label for=\"tabreiter%1-0-%2\">%3</label>").arg(n).arg(s).arg(title)),
        blanks(26, QStringLiteral("<div>"))};
}

QStringList tabClosing(int release)
{
    // Release 13 ends a tab with the div alone; below 13 the list item is closed here as well.
    QStringList lines{blanks(26, QStringLiteral("</div>"))};
    if (release < 13)
        lines << blanks(24, QStringLiteral("</li>"));
    return lines;
}

// Comment lines that bracket the inserted control; tests find the control by them and count list
// items between them.
const QString kStart = QStringLiteral("<!-- Code by \"Brindlework\", Start - Tabs -->");
const QString kEnd = QStringLiteral("<!-- Code by \"Brindlework\", End - Tabs -->");

QStringList controlOpening(int n)
{
    // The first three lines of a control with number `n`: start marker, outer div with the
    // control's class, and the list.
    return {kStart, blanks(20, QStringLiteral("<div class=\"tabreiter%1\">").arg(n)),
            blanks(22, QStringLiteral("<ul>"))};
}

QStringList controlClosing()
{
    // Indentation mixes tabs and spaces exactly as the module writes it, because pages are
    // compared line by line.
    return {QStringLiteral("\t\t\t\t       </ul>"), QStringLiteral("\t\t\t         </div>"), kEnd};
}

// The fixture page with its tabs box commented out and `control` inserted after it.
QStringList withControl(QStringList page, const QStringList& control)
{
    const int marker = lineContaining(page, QStringLiteral("@@@tabs@@@"));
    // The box: cell line five lines above the marker, its fifth closing five lines below.
    Q_ASSERT(page.at(marker - 5).contains(QStringLiteral("<div id=\"zqCell_")));
    page[marker - 5].prepend(QStringLiteral("<!--"));
    page[marker + 5].append(QStringLiteral("-->"));
    for (qsizetype i = 0; i < control.size(); ++i)
        page.insert(marker + 6 + i, control.at(i));
    return page;
}

// A page that only carries content for a tab: what CollectTabContent reads between the
// anchor and the footer pad.
QStringList contentPage(const QStringList& content)
{
    // Minimal frame for an assigned page: the content anchor, then the content, then the footer
    // pad and the closing tags.
    return QStringList{QStringLiteral("<html><body>"), QStringLiteral("<a id=\"zqGoToCont\"></a>")} +
           content +
           QStringList{QStringLiteral("<div id=\"zqFooPad\"></div>"), QStringLiteral("</body></html>")};
}

} // namespace

// The block is what sites compare across runs, so it is checked line by line.
void TestTabs::cssBlockHas116Lines()
{
    // Expected CSS colours put the lowest byte first as red, so a stored 0x0000FF prints as
    // #FF0000.
    TabsRunProperties props;
    props.height = QStringLiteral("220");
    // 13421772 is 0xCCCCCC and appears as the border colour #CCCCCC; 4210752 is 0x404040 and
    // appears as the font colour #404040.
    props.colorBarContentTab = 13421772;
    props.colorFontContentTab = 4210752;
    props.colorBGContent = 0x0000FF;      // red
    props.colorBGNotActiveTab = 0x123456; // #563412
    // As 32 bits, -16777201 is 0xFF00000F; the high byte is dropped and the low bytes 0F 00 00,
    // read red first, give the selected tab's #0F0000.
    props.colorBGActiveTab = -16777201;   // system colour: only the low bytes count
    const QStringList expected{
        QStringLiteral(" "),
        QStringLiteral("/*Code by \"Brindlework\", Start - Tabs*/"),
        QStringLiteral(".tabreiter7"),
        QStringLiteral("{"),
        QStringLiteral("    width: 100%;"),
        QStringLiteral("    height: 220px;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 ul,"),
        QStringLiteral(".tabreiter7 li"),
        QStringLiteral("{"),
        QStringLiteral("    margin: 0;"),
        QStringLiteral("    padding: 0;"),
        QStringLiteral("    list-style: none;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7, "),
        QStringLiteral(".tabreiter7 input[type=\"radio\"]:checked + label"),
        QStringLiteral("{"),
        QStringLiteral("    position: relative;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 li, "),
        QStringLiteral(".tabreiter7 input[type=\"radio\"] + label"),
        QStringLiteral("{"),
        QStringLiteral("    display: inline-block;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 li > div, "),
        QStringLiteral(".tabreiter7 input[type=\"radio\"]"),
        QStringLiteral("{"),
        QStringLiteral("    position: absolute;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 li > div, "),
        QStringLiteral(".tabreiter7 input[type=\"radio\"] + label"),
        QStringLiteral("{"),
        QStringLiteral("    border: solid 1px #CCCCCC;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7"),
        QStringLiteral("{"),
        QStringLiteral("    font-family: Arial, Sans-serif;"),
        QStringLiteral("\tfont-size: 1em;"),
        QStringLiteral("\tfont-weight: 400;"),
        QStringLiteral("    color: #404040;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 li"),
        QStringLiteral("{"),
        QStringLiteral("    vertical-align: top;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 li:first-child"),
        QStringLiteral("{"),
        QStringLiteral("    margin-left: 8px;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 li > div"),
        QStringLiteral("{"),
        QStringLiteral("    top: 33px;"),
        QStringLiteral("    bottom: 0;"),
        QStringLiteral("    left: 0;"),
        QStringLiteral("    width: 100%;"),
        QStringLiteral("    padding: 8px;"),
        QStringLiteral("    overflow: auto;"),
        QStringLiteral("    background: #FF0000;"),
        QStringLiteral("    -moz-box-sizing: border-box;"),
        QStringLiteral("    -webkit-box-sizing: border-box;"),
        QStringLiteral("    box-sizing: border-box;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 input[type=\"radio\"] + label"),
        QStringLiteral("{"),
        QStringLiteral("    margin: 0 2px 0 0;"),
        QStringLiteral("    padding: 0 18px;"),
        QStringLiteral("    line-height: 32px;"),
        QStringLiteral("    background: #563412;"),
        QStringLiteral("    text-align: center;"),
        QStringLiteral("    border-radius: 5px 5px 0 0;"),
        QStringLiteral("    cursor: pointer;"),
        QStringLiteral("    -moz-user-select: none;"),
        QStringLiteral("    -webkit-user-select: none;"),
        QStringLiteral("    user-select: none;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 input[type=\"radio\"]:checked + label"),
        QStringLiteral("{"),
        QStringLiteral("    z-index: 1;"),
        QStringLiteral("    background: #0F0000;"),
        QStringLiteral("    border-bottom-color: #FF0000;"),
        QStringLiteral("    cursor: default;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 input[type=\"radio\"]"),
        QStringLiteral("{"),
        QStringLiteral("    opacity: 0;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 input[type=\"radio\"] ~ div"),
        QStringLiteral("{"),
        QStringLiteral("    display: none;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 input[type=\"radio\"]:checked:not(:disabled) ~ div"),
        QStringLiteral("{"),
        QStringLiteral("    display: block;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".tabreiter7 input[type=\"radio\"]:disabled + label"),
        QStringLiteral("{"),
        QStringLiteral("    opacity: .5;"),
        QStringLiteral("    cursor: no-drop;"),
        QStringLiteral("}"),
        QStringLiteral("/*Code by \"Brindlework\", End - Tabs*/"),
        QStringLiteral(" "),
    };
    // Control number 7 appears in every selector as .tabreiter7; the height string "220" becomes
    // "height: 220px;".
    const QStringList block = TabsCssBlock(7, props);
    // The size is checked first so that a length mismatch is reported plainly before the full list
    // comparison.
    QCOMPARE(block.size(), 116);
    QCOMPARE(block, expected);
}

void TestTabs::renumberTabIds_data()
{
    // Each row passes one line through RenumberTabIds with new id 105 and states the exact line
    // expected back.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // Once an id is found, every "_7" later in the line is renumbered too, not only the id
    // attribute.
    QTest::newRow("cell id everywhere in the line")
        << QStringLiteral("<div id=\"zqCell_7\" class=\"zqCell\"><span data-for=\"x_7\">")
        << QStringLiteral("<div id=\"zqCell_105\" class=\"zqCell\"><span data-for=\"x_105\">");
    // Only the first matching prefix in the order tried is renumbered; zqTextObject_3 keeps its
    // number because the cell prefix wins.
    QTest::newRow("cell prefix is tried before text object")
        << QStringLiteral("<div id=\"zqTextObject_3\"><div id=\"zqCell_9\">")
        << QStringLiteral("<div id=\"zqTextObject_3\"><div id=\"zqCell_105\">");
    QTest::newRow("style graphics") << QStringLiteral("<div id=\"zqCellStyleGraphics_4\" class=\"g\">")
                                    << QStringLiteral("<div id=\"zqCellStyleGraphics_105\" class=\"g\">");
    QTest::newRow("style") << QStringLiteral("<div id=\"zqCellStyle_4\" class=\"s\">")
                           << QStringLiteral("<div id=\"zqCellStyle_105\" class=\"s\">");
    QTest::newRow("text object") << QStringLiteral("<div id=\"zqTextObject_12\">")
                                 << QStringLiteral("<div id=\"zqTextObject_105\">");
    // Numbers are matched whole: replacing id 1 must not touch "_10".
    QTest::newRow("id 1 leaves _10 alone") << QStringLiteral("<div id=\"zqCell_1\" data-x=\"y_10\">")
                                           << QStringLiteral("<div id=\"zqCell_105\" data-x=\"y_10\">");
    // An id whose number is not closed by a quote is not recognised, and the line comes back as it
    // was.
    QTest::newRow("id without closing quote")
        << QStringLiteral("<div id=\"zqCell_12") << QStringLiteral("<div id=\"zqCell_12");
    QTest::newRow("no cell id") << QStringLiteral("<div id=\"zqHeader\">")
                                << QStringLiteral("<div id=\"zqHeader\">");
}

void TestTabs::renumberTabIds()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(RenumberTabIds(line, 105), expected);
}

void TestTabs::collectTabContent_data()
{
    // `counterAfter` is the counter's value after the call; collectTabContent always starts it at
    // 100.
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("counterAfter");

    // Without the zqGoToCont anchor nothing is collected and the counter is untouched.
    QTest::newRow("no anchor") << QStringList{QStringLiteral("<p>x</p>"),
                                              QStringLiteral("<div id=\"zqFooPad\">")}
                               << QStringList{} << 100;
    // The breadcrumb, the page title and the row's opening line are dropped, and the content line
    // is kept.
    QTest::newRow("title, breadcrumb and row line are left out")
        << contentPage({QStringLiteral("<div id=\"zqBreadcrumb\">Home</div>"),
                        QStringLiteral("<h2 id=\"zqPgTitle\">T</h2>"),
                        QStringLiteral("<div id=\"zqPageRowContent_1\">"), QStringLiteral("<p>one</p>")})
        << QStringList{QStringLiteral("<p>one</p>")} << 100;
    // Directly below the row line a closing is the row's first child's and stays; the next
    // line that ends in its first "</div>" closes for the row and is commented out once.
    QTest::newRow("first closing of a row")
        << contentPage({QStringLiteral("<div id=\"zqPageRowContent_1\">"), QStringLiteral("<p>a</p></div>"),
                        QStringLiteral("<div>b</div></div>"), QStringLiteral("\t</div>"),
                        QStringLiteral("</div>")})
        << QStringList{QStringLiteral("<p>a</p></div>"), QStringLiteral("<div>b</div></div>"),
                       QStringLiteral("\t<!--</div>-->"), QStringLiteral("</div>")}
        << 100;
    // The first cell takes the counter's value 100 and the next cell 101; the text object that
    // follows cell 2 takes that cell's new number, and the counter is left at 101.
    QTest::newRow("cells are numbered on")
        << contentPage({QStringLiteral("<div id=\"zqCell_1\">"), QStringLiteral("</div>"),
                        QStringLiteral("<div id=\"zqCell_2\">"),
                        QStringLiteral("<div id=\"zqTextObject_2\">")})
        << QStringList{QStringLiteral("<div id=\"zqCell_100\">"), QStringLiteral("</div>"),
                       QStringLiteral("<div id=\"zqCell_101\">"),
                       QStringLiteral("<div id=\"zqTextObject_101\">")}
        << 101;
    // Without a footer pad, reading stops before the file's last line, so "<p>b</p>" is not taken.
    QTest::newRow("last line of the file is never taken")
        << QStringList{QStringLiteral("<a id=\"zqGoToCont\"></a>"), QStringLiteral("<p>a</p>"),
                       QStringLiteral("<p>b</p>")}
        << QStringList{QStringLiteral("<p>a</p>")} << 100;
    // With the anchor as the only line, there is nothing after it to take.
    QTest::newRow("anchor on the last line")
        << QStringList{QStringLiteral("<a id=\"zqGoToCont\"></a>")} << QStringList{} << 100;
}

void TestTabs::collectTabContent()
{
    QFETCH(QStringList, page);
    QFETCH(QStringList, expected);
    QFETCH(int, counterAfter);
    // The counter is passed by reference and shared across calls, which is how cell ids stay
    // unique across the tabs of one control.
    int counter = 100;
    QCOMPARE(CollectTabContent(page, counter), expected);
    QCOMPARE(counter, counterAfter);
}

void TestTabs::runBuildsTabControl_data()
{
    QTest::addColumn<int>("release");
    QTest::newRow("release 12") << 12;
    QTest::newRow("release 13") << 13;
}

void TestTabs::runBuildsTabControl()
{
    QFETCH(int, release);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.release = release;
    // Three pages, with the tabs marker only on page1, so page2 and page3 can be its assigned
    // pages.
    o.pages = 3;
    o.tabsPages = {1};
    writeFixtureSite(site, o);
    // The second title shows that a title is itself subject to the tab number.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       tabsSection(QStringLiteral("page1.html"),
                                   {{QStringLiteral("page2.html"), QStringLiteral("Erste")},
                                    {QStringLiteral("page3.html"), QStringLiteral("Zweite ##9")}}));

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // No message box may appear for a well-formed page with two assigned pages.
    QVERIFY(h.dialogs.boxes.empty());

    // The last content line of every tab stays outside the tab: for release 13 directly
    // after its closing line, below 13 after the whole control, last tab first.
    QStringList control = controlOpening(1);
    control << tabOpening(1, 1, QStringLiteral("Erste"), true);
    // Page2's cell becomes 101 and page3's becomes 102, one new id per collected cell.
    QStringList content2 = fixtureTabContent(release, 2, 101);
    QStringList content3 = fixtureTabContent(release, 3, 102);
    const QString areaEnd = tabs(3, QStringLiteral("</div>")); // closes the assigned page's content area
    control << content2 << tabClosing(release);
    if (release >= 13)
        control << areaEnd;
    // The stored title "Zweite ##9" is expected as "Zweite 2" on the second tab; only the first
    // tab is checked.
    control << tabOpening(1, 2, QStringLiteral("Zweite 2"), false) << content3 << tabClosing(release);
    if (release >= 13)
        control << areaEnd;
    control << controlClosing();
    // Below release 13 both area closings follow the whole control, in the same position that the
    // last content lines take.
    if (release < 13)
        control << areaEnd << areaEnd;
    // Expected page: the fixture's page1 with the menu entries and footer links of pages 2 and 3
    // hidden, then its box commented out and the control inserted.
    const QStringList expected =
        withControl(withMenuHidden(withMenuHidden(fixturePageLines(o, 1), 2), 3), control);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), expected);

    // The loading defaults of the properties: height 220, button-face selected tab.
    TabsRunProperties props;
    props.height = QStringLiteral("220");
    props.colorBGActiveTab = -16777201;
    // template.css gains the block for control 1 followed by one line of two spaces.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")),
             fixtureTemplateCssLines(o) + TabsCssBlock(1, props) + QStringList{QStringLiteral("  ")});

    // The four header lines every run writes; the module's own lines follow, and the log ends with
    // "Ready".
    QStringList log{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                    QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: ")};
    // Each assigned page is hidden by a pass over every HTML file in the site, and each file logs
    // three lines.
    for (const QString& hidden : {QStringLiteral("page2.html"), QStringLiteral("page3.html")}) {
        log << QStringLiteral("    Hide Menu for: ") + hidden + QStringLiteral(", from Tabs");
        for (const QString& file : htmlFilesInFolder(site, false))
            log << QStringLiteral("        File found: ") + site + u'/' + file
                << QStringLiteral("    Hide Menu OK") << QStringLiteral("    Hide Menu FooPad OK");
    }
    log << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), log);
}

void TestTabs::runPlacesLastContentLines_data()
{
    QTest::addColumn<int>("release");
    QTest::newRow("release 12") << 12;
    QTest::newRow("release 13") << 13;
}

// With distinct last lines the order the insertions leave them in becomes visible.
void TestTabs::runPlacesLastContentLines()
{
    QFETCH(int, release);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.release = release;
    o.tabsPages = {1};
    writeFixtureSite(site, o);
    // Each assigned page ends in its own comment line before the pad, so the test can see where
    // each last line lands.
    writeLines(site + QStringLiteral("/a.html"),
               contentPage({QStringLiteral("<p>A</p>"), QStringLiteral("<!--last A-->")}));
    writeLines(site + QStringLiteral("/b.html"),
               contentPage({QStringLiteral("<p>B</p>"), QStringLiteral("<!--last B-->")}));
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        tabsSection(QStringLiteral("page1.html"), {{QStringLiteral("a.html"), QStringLiteral("A")},
                                                   {QStringLiteral("b.html"), QStringLiteral("B")}}));
    QCOMPARE(h.runProject(ini).outcome, RunOutcome::Ready);

    QStringList control = controlOpening(1);
    control << tabOpening(1, 1, QStringLiteral("A"), true) << QStringLiteral("<p>A</p>")
            << tabClosing(release);
    if (release >= 13)
        control << QStringLiteral("<!--last A-->");
    control << tabOpening(1, 2, QStringLiteral("B"), false) << QStringLiteral("<p>B</p>")
            << tabClosing(release);
    if (release >= 13)
        control << QStringLiteral("<!--last B-->");
    control << controlClosing();
    // Below release 13 the last lines follow the control in reverse order, B's before A's.
    if (release < 13)
        control << QStringLiteral("<!--last B-->") << QStringLiteral("<!--last A-->");
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")),
             withControl(fixturePageLines(o, 1), control));
}

// The run takes each page's look from memory under the key the list gave that file, which
// need not be the page's number in the file; a page memory does not know gets the run's own
// fallbacks.
void TestTabs::runStyleBlocksUseMemoryProperties()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.pages = 4;
    o.tabsPages = {1, 3};
    writeFixtureSite(site, o);
    // The file lists three pages: page4.html with one assigned page, page1.html with two assigned
    // pages and its own colours under Page2_, and page3.html with none; only pages 1 and 3 carry
    // the marker.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABS]\nActive=1\nPages=3\n"
                                      "Page1=page4.html\nPage1_Count=1\nPage1_Sub1=page2.html\n"
                                      "Page2=page1.html\nPage2_Count=2\n"
                                      "Page2_Sub1=page2.html\nPage2_Sub2=page4.html\n"
                                      "Page2_Height=300\nPage2_ColorFontContentTab=255\n"
                                      "Page2_ColorBGContent=65280\nPage2_ColorBGActiveTab=16711680\n"
                                      "Page2_ColorBGNotActiveTab=1193046\nPage2_ColorBarContentTab=0\n"
                                      "Page3=page3.html\nPage3_Count=0\n"));
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // Loading lists page1.html as the first page (key Page1) and reports the short ones;
    // the scan finds page3.html again by its marker and gives it the presets.
    QCOMPARE(h.dialogs.count(RecordingDialogs::Kind::Info), 2);
    QCOMPARE(h.dialogs.boxes.at(0).text, QStringLiteral("MsgTabsNoPages\r\npage4.html"));
    QCOMPARE(h.dialogs.boxes.at(1).text, QStringLiteral("MsgTabsNoPages\r\npage3.html"));

    TabsRunProperties fromFile;
    fromFile.height = QStringLiteral("300");
    fromFile.colorFontContentTab = 255;
    fromFile.colorBGContent = 65280;
    fromFile.colorBGActiveTab = 16711680;
    fromFile.colorBGNotActiveTab = 1193046;
    fromFile.colorBarContentTab = 0;
    TabsRunProperties scanned;
    scanned.height = QStringLiteral("220");
    scanned.colorBGActiveTab = -16777201;
    const QStringList css = RunHarness::pageLines(site + QStringLiteral("/style/template.css"));
    const QStringList twoBlanks{QStringLiteral("  ")};
    // One block per listed page, numbered 1 to 3, each followed by a two-space line:
    // default-constructed properties, the Page2_ values from the file, and the scan presets.
    QCOMPARE(css, fixtureTemplateCssLines(o) + TabsCssBlock(1, TabsRunProperties{}) + twoBlanks +
                      TabsCssBlock(2, fromFile) + twoBlanks + TabsCssBlock(3, scanned) + twoBlanks);
    // Each block is 116 lines plus its two-space separator, which makes 117 per page.
    QCOMPARE(css.size(), fixtureTemplateCssLines(o).size() + 3 * 117);
    // These literal checks pin a few lines independently, because the comparison above builds its
    // expectation with TabsCssBlock itself.
    QVERIFY(css.contains(QStringLiteral("    height: 400px;")));
    QVERIFY(css.contains(QStringLiteral(".tabreiter2 li > div, ")));
    // The font colour 255 is 0x0000FF, which prints red first as #FF0000.
    QVERIFY(css.contains(QStringLiteral("    color: #FF0000;")));

    // page1.html becomes control 2; page3.html has fewer than two pages and gets an empty one.
    const QStringList page1 = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    QVERIFY(page1.contains(blanks(20, QStringLiteral("<div class=\"tabreiter2\">"))));
    const QStringList page3 = RunHarness::pageLines(site + QStringLiteral("/page3.html"));
    const int start = lineContaining(page3, kStart);
    QVERIFY(start > 0);
    // With no assigned pages, the three opening lines are directly followed by the three closing
    // lines.
    QCOMPARE(page3.mid(start, 6), controlOpening(3) + controlClosing());
    // page4.html holds no marker: it is left as it was, apart from its hidden menu entry.
    QVERIFY(RunHarness::logLines(result.logFile)
                .contains(QStringLiteral("    Tabs: ") + site +
                          QStringLiteral("/page4.html left unchanged: no "
                                         "\"@@@tabs@@@\" found")));
}

void TestTabs::runLeavesUnsafePagesUnchanged_data()
{
    QTest::addColumn<int>("release");
    // The empty list stands for "keep the fixture page", which has no marker because tabsPages is
    // left at its default.
    QTest::addColumn<QStringList>("page"); // empty: the fixture page without a marker
    QTest::addColumn<QString>("reason");

    const QString noMarker = QStringLiteral("no \"@@@tabs@@@\" found");
    const QString noBox = QStringLiteral("the box holding \"@@@tabs@@@\" was not found");
    QStringList closings;
    for (int i = 0; i < 5; ++i)
        closings << QStringLiteral("</div>");
    QTest::newRow("no marker") << 13 << QStringList{} << noMarker;
    // The marker is on the very first line, so there is no line above it that could hold a box.
    QTest::newRow("marker on the first line") << 12
                                              << QStringList{QStringLiteral("<p>@@@tabs@@@</p>")} + closings +
                                                     QStringList{QStringLiteral("</html>")}
                                              << noBox;
    // Release 12 needs a cell line above the marker; a content container alone is not enough.
    QTest::newRow("no cell above the marker, release 12")
        << 12
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<div class=\"zqContentDataContainer\">"),
                       QStringLiteral("<p>@@@tabs@@@</p>")} +
               closings
        << noBox;
    // Release 13 needs the content container above the marker; a cell line alone is not enough.
    QTest::newRow("no content container above the marker, release 13")
        << 13
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<div id=\"zqCell_1\">"),
                       QStringLiteral("<p>@@@tabs@@@</p>")} +
               closings
        << noBox;
}

// A page whose box cannot be commented out safely keeps its markup, and the assigned pages
// keep their menu entries, since no tab shows them.
void TestTabs::runLeavesUnsafePagesUnchanged()
{
    QFETCH(int, release);
    QFETCH(QStringList, page);
    QFETCH(QString, reason);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.release = release;
    writeFixtureSite(site, o);
    // Only rows that supply markup overwrite page1.html.
    if (!page.isEmpty())
        writeLines(site + QStringLiteral("/page1.html"), page);
    // Every HTML file's bytes are recorded before the run, so any change made by the run shows up.
    QHash<QString, QByteArray> before;
    for (const QString& file : htmlFilesInFolder(site, false))
        before.insert(file, fileBytes(site + u'/' + file));
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        tabsSection(QStringLiteral("page1.html"), {{QStringLiteral("page2.html"), QStringLiteral("A")},
                                                   {QStringLiteral("page3.html"), QStringLiteral("B")}}));
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // index.html is excluded; every other HTML file must come back byte for byte.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != QLatin1String("index.html"))
            QVERIFY2(fileBytes(site + u'/' + it.key()) == it.value(), qPrintable(it.key()));
    const QStringList log = RunHarness::logLines(result.logFile);
    // After the four header lines the log has only the skip reason and "Ready"; no hiding lines
    // appear, so no assigned page was hidden.
    QCOMPARE(log.mid(4), QStringList({QStringLiteral("    Tabs: ") + site +
                                          QStringLiteral("/page1.html left unchanged: ") + reason,
                                      QStringLiteral("Ready")}));
}

void TestTabs::runEmptyAssignedPagesKeepMarkupBalanced_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("control");

    // A blank Sub2 builds no tab at all, while empty.html, which has no anchor, still gets a tab
    // with nothing inside it. Tab indices keep their position in the file (1, 3, 4).
    QStringList emptyTab = controlOpening(1);
    emptyTab << tabOpening(1, 1, QStringLiteral("A"), true) << QStringLiteral("<p>A</p>") << tabClosing(12)
             << tabOpening(1, 3, QStringLiteral("Leer"), false) << tabClosing(12)
             << tabOpening(1, 4, QStringLiteral("B"), false) << QStringLiteral("<p>B</p>") << tabClosing(12)
             << controlClosing() << QStringLiteral("<!--last B-->") << QStringLiteral("<!--last A-->");
    QTest::newRow("blank entry and page without content")
        << QStringLiteral("[TABS]\nActive=1\nPages=1\nPage1=page1.html\nPage1_Count=4\n"
                          "Page1_Sub1=a.html\nPage1_SubName1=A\nPage1_Sub2=\nPage1_SubName2=Nichts\n"
                          "Page1_Sub3=empty.html\nPage1_SubName3=Leer\nPage1_Sub4=b.html\nPage1_SubName4=B\n")
        << emptyTab;

    // The first tab that is built is the one selected at first.
    QStringList blankFirst = controlOpening(1);
    blankFirst << tabOpening(1, 2, QStringLiteral("A"), true) << QStringLiteral("<p>A</p>") << tabClosing(12)
               << tabOpening(1, 3, QStringLiteral("B"), false) << QStringLiteral("<p>B</p>") << tabClosing(12)
               << controlClosing() << QStringLiteral("<!--last B-->") << QStringLiteral("<!--last A-->");
    QTest::newRow("blank first entry")
        << QStringLiteral(
               "[TABS]\nActive=1\nPages=1\nPage1=page1.html\nPage1_Count=3\n"
               "Page1_Sub1=\nPage1_Sub2=a.html\nPage1_SubName2=A\nPage1_Sub3=b.html\nPage1_SubName3=B\n")
        << blankFirst;
}

void TestTabs::runEmptyAssignedPagesKeepMarkupBalanced()
{
    QFETCH(QString, section);
    QFETCH(QStringList, control);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.release = 12;
    o.tabsPages = {1};
    writeFixtureSite(site, o);
    writeLines(site + QStringLiteral("/a.html"),
               contentPage({QStringLiteral("<p>A</p>"), QStringLiteral("<!--last A-->")}));
    writeLines(site + QStringLiteral("/b.html"),
               contentPage({QStringLiteral("<p>B</p>"), QStringLiteral("<!--last B-->")}));
    // empty.html has no zqGoToCont anchor, so collecting from it yields no lines.
    writeLines(site + QStringLiteral("/empty.html"),
               {QStringLiteral("<html>"), QStringLiteral("<p>no anchor</p>"), QStringLiteral("</html>")});
    QCOMPARE(h.runProject(h.writeProject(QStringLiteral("p.ini"), site, section)).outcome, RunOutcome::Ready);

    const QStringList page = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    QCOMPARE(page, withControl(fixturePageLines(o, 1), control));
    // The slice runs from the start marker up to, but not including, the end marker.
    const int start = lineContaining(page, kStart);
    const int end = lineContaining(page, kEnd);
    // Every opened list item must also be closed inside the control, even when a tab has no
    // content.
    QCOMPARE(page.mid(start, end - start).join(QString()).count(QStringLiteral("<li>")),
             page.mid(start, end - start).join(QString()).count(QStringLiteral("</li>")));
}

// The run has no way to tell where the box ends; it stops with the error box after the
// style sheet is written and leaves the page as it was.
void TestTabs::runStopsWhenMarkedBoxIsNotClosed()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.release = 12;
    writeFixtureSite(site, o);
    // The closings after the marker are packed onto fewer lines than the box's closing lines, so
    // no line can be found where the box ends.
    const QStringList page{QStringLiteral("<html>"),       QStringLiteral("<div id=\"zqCell_1\">"),
                           QStringLiteral("<div>"),        QStringLiteral("<p>@@@tabs@@@</p>"),
                           QStringLiteral("</div></div>"), QStringLiteral("</div>"),
                           QStringLiteral("</html>")};
    writeLines(site + QStringLiteral("/page1.html"), page);
    const QByteArray before = fileBytes(site + QStringLiteral("/page1.html"));
    const RunResult result = h.runProject(h.writeProject(
        QStringLiteral("p.ini"), site,
        tabsSection(QStringLiteral("page1.html"), {{QStringLiteral("page2.html"), QStringLiteral("A")},
                                                   {QStringLiteral("page3.html"), QStringLiteral("B")}})));
    QCOMPARE(result.outcome, RunOutcome::Failed);
    // Exactly one box appears; it names the run action as the operation, and its text begins with
    // the general error key and "Tabs: ".
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).operation, QStringLiteral("actStartProjectExecute"));
    QVERIFY2(h.dialogs.boxes.at(0).text.startsWith(QStringLiteral("MsgErrorGeneral\r\nTabs: ")),
             qPrintable(h.dialogs.boxes.at(0).text));
    QCOMPARE(fileBytes(site + QStringLiteral("/page1.html")), before);
    // The style sheet already holds one 117-line block, so it is written before the page is
    // examined.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/style/template.css")).size(),
             fixtureTemplateCssLines(o).size() + 117);
    // A failed run never reaches the final "Ready" line.
    QVERIFY(!RunHarness::logLines(result.logFile).contains(QStringLiteral("Ready")));
}

namespace
{

// Snapshot of one step sequence, with the site path in the log and the error replaced by "<site>"
// so that runs on two folders can be compared.
struct TabsStepResult {
    QHash<QString, QByteArray> files; // by path below the site
    QStringList log;
    QString error;
    PageIoCounters io;
};

TabsStepResult runSteps(RunHarness& h, const QString& site, const QString& section,
                        const std::function<void(RunContext&)>& steps)
{
    // The settings file is named after the site folder, so each site in one harness gets its own
    // file.
    const QString settings =
        h.writeProject(QFileInfo(site).fileName() + QStringLiteral(".ini"), site, section);
    const RunInputs inputs = h.inputsFor(settings, site);
    RunContext context(inputs, h.dialogs);
    const QString logFolder = site + QStringLiteral("-log");
    QDir().mkpath(logFolder);
    // A fixed start time keeps the log timestamps of the two runs equal.
    context.Log.create(logFolder, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    context.ProjectIni = ProfileFile(settings);
    TabsStepResult result;
    // The global counters are reset so that `io` counts only the page reads and writes of `steps`.
    pageIoCounters() = {};
    // A thrown error is kept as text instead of ending the test, so the files and log left by a
    // failing step can still be compared.
    try {
        steps(context);
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    // As the run does before it ends: the replaced texts are gone.
    finishPageWrites();
    result.io = pageIoCounters();
    context.Log.close();
    result.log = RunHarness::logLines(context.Log.fileName());
    result.log.replaceInStrings(site, QStringLiteral("<site>"));
    result.error.replace(site, QStringLiteral("<site>"));
    // Every file below the site, in all subfolders, is keyed by its path relative to the site.
    QDirIterator files(site, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        result.files.insert(QDir(site).relativeFilePath(path), fileBytes(path));
    }
    return result;
}

TabsStepResult runTabsStep(RunHarness& h, const QString& site, const QString& section, TabsHiding mode)
{
    // Runs only DoTabs with the given hiding mode on a fresh context.
    return runSteps(h, site, section, [mode](RunContext& context) { DoTabs(context, mode); });
}

void compareResults(const TabsStepResult& onePass, const TabsStepResult& reference)
{
    // Error text, log lines, the set of file paths and then each file's bytes must all match; the
    // failing path is printed as the message.
    QCOMPARE(onePass.error, reference.error);
    QCOMPARE(onePass.log, reference.log);
    QCOMPARE(onePass.files.keys(), reference.files.keys());
    for (auto it = reference.files.cbegin(); it != reference.files.cend(); ++it)
        QVERIFY2(onePass.files.value(it.key()) == it.value(), qPrintable(it.key()));
}

} // namespace

void TestTabs::oneHidingPassEqualsHidingAfterEachPage_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("fails");

    // page3 has no marker and is left as it is; page1, built first, is content of a later
    // control, and so is page2; page5 is hidden twice; page7 belongs to two controls.
    const QString section = QStringLiteral("[TABS]\nActive=1\nPages=4\n"
                                           "Page1=page1.html\nPage1_Count=2\nPage1_Sub1=page5.html\nPage1_"
                                           "SubName1=A\nPage1_Sub2=page6.html\nPage1_SubName2=B\n"
                                           "Page2=page3.html\nPage2_Count=2\nPage2_Sub1=page7.html\nPage2_"
                                           "SubName1=C\nPage2_Sub2=page8.html\nPage2_SubName2=D\n"
                                           "Page3=page2.html\nPage3_Count=2\nPage3_Sub1=page7.html\nPage3_"
                                           "SubName1=E\nPage3_Sub2=page1.html\nPage3_SubName2=F\n"
                                           "Page4=page4.html\nPage4_Count=2\nPage4_Sub1=page2.html\nPage4_"
                                           "SubName1=G\nPage4_Sub2=page5.html\nPage4_SubName2=H\n");
    for (int release : {12, 13}) {
        QTest::addRow("marked pages that are content of each other, release %d", release)
            << release << section << false;
        // With gone.html as the last entry, the step must throw, and both modes must stop with the
        // same error and leave the same files.
        QTest::addRow("a missing assigned page stops the step, release %d", release)
            << release
            << QString(section).replace(QStringLiteral("Page4_Sub2=page5.html"),
                                        QStringLiteral("Page4_Sub2=gone.html"))
            << true;
    }
}

void TestTabs::oneHidingPassEqualsHidingAfterEachPage()
{
    QFETCH(int, release);
    QFETCH(QString, section);
    QFETCH(bool, fails);
    RunHarness h;
    SiteOptions o;
    o.release = release;
    o.pages = 8;
    o.tabsPages = {1, 2, 4};
    const QString once = h.path(QStringLiteral("once"));
    const QString each = h.path(QStringLiteral("each"));
    writeFixtureSite(once, o);
    writeFixtureSite(each, o);

    const TabsStepResult inOnePass = runTabsStep(h, once, section, TabsHiding::InOnePass);
    const TabsStepResult afterEachPage = runTabsStep(h, each, section, TabsHiding::AfterEachPage);

    // `fails` decides whether an error is expected; compareResults then requires the reference run
    // to end the same way.
    QCOMPARE(inOnePass.error.isEmpty(), !fails);
    compareResults(inOnePass, afterEachPage);
    // The site was changed at all, and in one pass over its pages instead of one per control.
    QVERIFY(inOnePass.log.contains(QStringLiteral("    Hide Menu FooPad OK")));
    // The budget counts the fixture's numbered pages plus two further files.
    const qint64 pages = o.pages + 2;
    // The reference mode rereads the site per control, so it must need at least three full rounds
    // of reads.
    QVERIFY2(afterEachPage.io.pagesRead >= 3 * pages,
             qPrintable(QString::number(afterEachPage.io.pagesRead)));
    // The one-pass mode is allowed only one round of reads plus 12, and one round of writes plus
    // 4.
    QVERIFY2(inOnePass.io.pagesRead <= pages + 12, qPrintable(QString::number(inOnePass.io.pagesRead)));
    QVERIFY2(inOnePass.io.pagesWritten <= pages + 4, qPrintable(QString::number(inOnePass.io.pagesWritten)));
}

void TestTabs::hiddenMenuAndTabsShareOnePass()
{
    // The run leaves the hidden-menu step's hiding pending until after the tabs step, whose
    // pages read as if it had been done; against both steps done one after the other.
    RunHarness h;
    SiteOptions o;
    o.pages = 8;
    o.tabsPages = {1, 2};
    const QString shared = h.path(QStringLiteral("shared"));
    const QString apart = h.path(QStringLiteral("apart"));
    writeFixtureSite(shared, o);
    writeFixtureSite(apart, o);
    // page5 is hidden by both steps; page2, a marked page, is hidden by the first one.
    const QString section = QStringLiteral("[HIDEMENUITEM]\nCount=3\nMenu1=Node6\nNode6=page5.html\nMenu2="
                                           "Node3\nNode3=page2.html\nMenu3=Node9\nNode9=\n"
                                           "[TABS]\nActive=1\nPages=2\n"
                                           "Page1=page1.html\nPage1_Count=2\nPage1_Sub1=page5.html\nPage1_"
                                           "SubName1=A\nPage1_Sub2=page6.html\nPage1_SubName2=B\n"
                                           "Page2=page2.html\nPage2_Count=2\nPage2_Sub1=page1.html\nPage2_"
                                           "SubName1=C\nPage2_Sub2=page7.html\nPage2_SubName2=D\n");

    // Before each module step, pending page work is completed when the step says it needs that;
    // only the two steps under test run, and anything still pending is completed at the end.
    const TabsStepResult onePass = runSteps(h, shared, section, [](RunContext& context) {
        for (const RunStep& step : moduleRunSteps()) {
            if (step.needsPendingWorkDone(context.ProjectIni))
                context.finishPendingPageWork();
            if (QLatin1String(step.name) == QLatin1String("HIDEMENUITEM") ||
                QLatin1String(step.name) == QLatin1String("TABS"))
                step.run(context);
        }
        context.finishPendingPageWork();
    });
    // The reference writes the framing lines that the hidden-menu step logs, then hides at once,
    // then runs tabs with hiding after each page.
    const TabsStepResult reference = runSteps(h, apart, section, [](RunContext& context) {
        context.log(QStringLiteral("HideMenu Start"));
        HideMenuItems(context, 3);
        context.log(QStringLiteral("HideMenu End"));
        DoTabs(context, TabsHiding::AfterEachPage);
    });
    QVERIFY(onePass.error.isEmpty());
    compareResults(onePass, reference);
    const qint64 pages = o.pages + 2;
    // Sharing one pass keeps reads within one round plus 8, while the reference needs at least
    // three rounds.
    QVERIFY2(onePass.io.pagesRead <= pages + 8, qPrintable(QString::number(onePass.io.pagesRead)));
    QVERIFY2(reference.io.pagesRead >= 3 * pages, qPrintable(QString::number(reference.io.pagesRead)));
}

void TestTabs::runWithoutPagesChangesNothing()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.tabsPages = {1};
    writeFixtureSite(site, o);
    const QByteArray css = fileBytes(site + QStringLiteral("/style/template.css"));
    const QByteArray page = fileBytes(site + QStringLiteral("/page1.html"));
    const RunResult result = h.runProject(
        h.writeProject(QStringLiteral("p.ini"), site, QStringLiteral("[TABS]\nActive=1\nPages=0\n")));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(fileBytes(site + QStringLiteral("/style/template.css")), css);
    QCOMPARE(fileBytes(site + QStringLiteral("/page1.html")), page);
    // Five lines: the four header lines and "Ready", with nothing from the module.
    QCOMPARE(RunHarness::logLines(result.logFile).size(), 5);
}

void TestTabs::loadListsStoredAndScannedPages()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.pages = 3;
    o.tabsPages = {1, 3};
    writeFixtureSite(site, o);
    // The site map page is Pagora's own and never becomes a tab page.
    QStringList sitemap = fixtureSitemapLines(o);
    // A marker is placed inside the site map page, which must still stay off the list.
    sitemap.insert(20, QStringLiteral("<p>@@@tabs@@@</p>"));
    writeLines(site + QStringLiteral("/zqsitemap.html"), sitemap);
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       QStringLiteral("[TABS]\nActive=1\nPages=3\n"
                                      "Page1=page2.html\nPage1_Count=1\n"
                                      "Page2=page1.html\nPage2_Count=3\nPage2_Sub1=page2.html\n"
                                      "Page2_SubName1=Eins\nPage2_Sub2=\nPage2_Sub3=index.html\n"
                                      "Page2_Height=333\nPage2_ColorBGActiveTab=0xFF\n"
                                      "Page3=page1.html\nPage3_Count=2\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* tabs = document.section<TabsSection>();
    QVERIFY(tabs);
    QVERIFY(tabs->active);
    QVERIFY(document.inUse(10));

    // The list ends up with page1.html from the file and page3.html from the scan; page2.html and
    // the duplicate entry are gone.
    QCOMPARE(tabs->pages.size(), size_t(2));
    QCOMPARE(tabs->pages[0].fileName, QStringLiteral("page1.html"));
    QCOMPARE(tabs->pages[0].assigned.size(), size_t(2));
    QCOMPARE(tabs->pages[0].assigned[0].fileName, QStringLiteral("page2.html"));
    QCOMPARE(tabs->pages[0].assigned[0].title, QStringLiteral("Eins"));
    // The blank entry is dropped, so index.html moves up to the second assigned place.
    QCOMPARE(tabs->pages[0].assigned[1].fileName, QStringLiteral("index.html"));
    QCOMPARE(tabs->pages[1].fileName, QStringLiteral("page3.html"));
    QVERIFY(tabs->pages[1].assigned.empty());
    // Keys follow the list position, not the file: page1.html, read from Page2, is now Page1.
    const QList<QPair<QString, QString>> keys{{QStringLiteral("page1.html"), QStringLiteral("Page1")},
                                              {QStringLiteral("page3.html"), QStringLiteral("Page2")}};
    QCOMPARE(tabs->slTabs, keys);
    QCOMPARE(tabs->iTabPages, 2);

    // Values read from the file are kept as decimals: "0xFF" becomes "255", and the absent ones
    // take the presets in decimal (0x404040 is 4210752). The scanned page keeps the presets in
    // their $00 form.
    QMap<QString, QString> props{
        {QStringLiteral("Page1_Height"), QStringLiteral("333")},
        {QStringLiteral("Page1_ColorFontContentTab"), QStringLiteral("4210752")},
        {QStringLiteral("Page1_ColorBGContent"), QStringLiteral("16777215")},
        {QStringLiteral("Page1_ColorBGActiveTab"), QStringLiteral("255")},
        {QStringLiteral("Page1_ColorBGNotActiveTab"), QStringLiteral("15856113")},
        {QStringLiteral("Page1_ColorBarContentTab"), QStringLiteral("13421772")},
        {QStringLiteral("Page2_Height"), QStringLiteral("220")},
        {QStringLiteral("Page2_ColorFontContentTab"), QStringLiteral("$00404040")},
        {QStringLiteral("Page2_ColorBGContent"), QStringLiteral("16777215")},
        {QStringLiteral("Page2_ColorBGActiveTab"), QStringLiteral("-16777201")},
        {QStringLiteral("Page2_ColorBGNotActiveTab"), QStringLiteral("$00F1F1F1")},
        {QStringLiteral("Page2_ColorBarContentTab"), QStringLiteral("$00CCCCCC")},
    };
    QCOMPARE(tabs->slTabProps, props);

    // One box for the short page; the duplicate is passed over silently.
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).text, QStringLiteral("MsgTabsNoPages\r\npage2.html"));
    // The scan found a new page: the tabs settings need saving.
    QVERIFY(tabs->changed());
    // After loading, the first page is selected with no assigned entry, so the page-level commands
    // are enabled and the entry-level ones are not.
    QCOMPARE(tabs->selectedPage, 0);
    QCOMPARE(tabs->selectedAssigned, -1);
    QVERIFY(tabs->commands.add && tabs->commands.list && tabs->commands.label && tabs->commands.properties &&
            tabs->commands.refresh);
    QVERIFY(!tabs->commands.remove && !tabs->commands.title);

    // Selecting the first page's second assigned entry swaps the enabled commands over to the
    // entry-level ones.
    tabs->ngTabsSelectCell(0, 1);
    QVERIFY(tabs->commands.remove && tabs->commands.title);
    QVERIFY(!tabs->commands.add && !tabs->commands.properties && !tabs->commands.refresh);

    // A missing project folder: the error box, and the list stays as it was.
    h.dialogs.clear();
    QDir(site).removeRecursively();
    // Refreshing with the project folder deleted must raise the error box under the refresh
    // action's name.
    tabs->actTabsRefreshExecute(document);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).operation, QStringLiteral("actTabsRefreshExecute"));
    // The box text is the two message keys with the site path between them.
    QCOMPARE(h.dialogs.boxes.at(0).text,
             QStringLiteral("MsgErrorProject1") + site + QStringLiteral("/MsgErrorProject2"));
}

void TestTabs::saveRoundTrip()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.pages = 4;
    o.tabsPages = {1, 3, 4};
    writeFixtureSite(site, o);
    // page3.html has three entries with an empty second title and its own properties; page1.html
    // has two untitled entries and no properties.
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        QStringLiteral("[TABS]\nActive=1\nPages=2\n"
                       "Page1=page3.html\nPage1_Count=3\nPage1_Sub1=page2.html\nPage1_SubName1=Zwei\n"
                       "Page1_Sub2=index.html\nPage1_SubName2=\nPage1_Sub3=page4.html\n"
                       "Page1_SubName3=Vier\nPage1_Height=150\nPage1_ColorFontContentTab=1\n"
                       "Page1_ColorBGContent=2\nPage1_ColorBGActiveTab=3\nPage1_ColorBGNotActiveTab=4\n"
                       "Page1_ColorBarContentTab=5\n"
                       "Page2=page1.html\nPage2_Count=2\nPage2_Sub1=page2.html\nPage2_Sub2=page3.html\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* tabs = document.section<TabsSection>();
    // page4.html was found by the scan; give it two pages through the page's commands.
    QCOMPARE(tabs->pages.size(), size_t(3));
    QCOMPARE(tabs->pages[2].fileName, QStringLiteral("page4.html"));
    // -1 selects the page itself, which is what allows adding files to it; files are given as full
    // paths.
    tabs->ngTabsSelectCell(2, -1);
    tabs->actTabsAddExecute(document, site + QStringLiteral("/page1.html"));
    tabs->actTabsAddExecute(document, site + QStringLiteral("/index.html"));
    // Selects index.html, the scanned page's second entry, to set its title.
    tabs->ngTabsSelectCell(2, 1);
    tabs->actTabsTitleExecute(document, QStringLiteral("Start"));
    QCOMPARE(tabs->selectedTitle(), QStringLiteral("Start"));

    const QString copy = h.path(QStringLiteral("Ini/copy.ini"));
    QVERIFY(document.actIniSaveAs([&](const QString&) { return copy; }));
    const ProfileFile saved(copy);
    const QString s = QStringLiteral("TABS");
    // Per page, each Sub is followed by its SubName, even where the title is empty, and the count
    // comes last; Pages comes after all pages, and the property keys follow after that.
    const QStringList expectedKeys{
        QStringLiteral("Active"),         QStringLiteral("Page1"),          QStringLiteral("Page1_Sub1"),
        QStringLiteral("Page1_SubName1"), QStringLiteral("Page1_Sub2"),     QStringLiteral("Page1_SubName2"),
        QStringLiteral("Page1_Sub3"),     QStringLiteral("Page1_SubName3"), QStringLiteral("Page1_Count"),
        QStringLiteral("Page2"),          QStringLiteral("Page2_Sub1"),     QStringLiteral("Page2_SubName1"),
        QStringLiteral("Page2_Sub2"),     QStringLiteral("Page2_SubName2"), QStringLiteral("Page2_Count"),
        QStringLiteral("Page3"),          QStringLiteral("Page3_Sub1"),     QStringLiteral("Page3_SubName1"),
        QStringLiteral("Page3_Sub2"),     QStringLiteral("Page3_SubName2"), QStringLiteral("Page3_Count"),
        QStringLiteral("Pages"),
    };
    QStringList keys = saved.keys(s);
    QCOMPARE(keys.mid(0, expectedKeys.size()), expectedKeys);
    // Six property keys for each of the three pages.
    QCOMPARE(keys.size(), expectedKeys.size() + 3 * 6);
    QCOMPARE(saved.readString(s, QStringLiteral("Page1")), QStringLiteral("page3.html"));
    QCOMPARE(saved.readString(s, QStringLiteral("Page1_Sub3")), QStringLiteral("page4.html"));
    QCOMPARE(saved.readString(s, QStringLiteral("Page1_SubName3")), QStringLiteral("Vier"));
    QCOMPARE(saved.readInteger(s, QStringLiteral("Page1_Count")), 3);
    QCOMPARE(saved.readString(s, QStringLiteral("Page3")), QStringLiteral("page4.html"));
    QCOMPARE(saved.readString(s, QStringLiteral("Page3_Sub2")), QStringLiteral("index.html"));
    QCOMPARE(saved.readString(s, QStringLiteral("Page3_SubName2")), QStringLiteral("Start"));
    QCOMPARE(saved.readInteger(s, QStringLiteral("Pages")), 3);
    const auto props = [&](int n) {
        QList<int> values;
        for (const char* name : {"Height", "ColorFontContentTab", "ColorBGContent", "ColorBGActiveTab",
                                 "ColorBGNotActiveTab", "ColorBarContentTab"})
            values << saved.readInteger(s, QStringLiteral("Page%1_").arg(n) + QLatin1String(name), 12345);
        return values;
    };
    QCOMPARE(props(1), QList<int>({150, 1, 2, 3, 4, 5}));
    // page1.html had no properties in the file and is saved with the presets.
    QCOMPARE(props(2), QList<int>({220, 4210752, 16777215, -16777201, 15856113, 13421772}));
    // The presets of a scanned page are stored as decimal numbers.
    QCOMPARE(saved.readString(s, QStringLiteral("Page3_ColorFontContentTab")), QStringLiteral("4210752"));
    QCOMPARE(props(3), QList<int>({220, 4210752, 16777215, -16777201, 15856113, 13421772}));

    // Reading the copy gives the same list.
    ProjectDocument again(h.home(), h.dialogs, h.langFile());
    QVERIFY(again.loadForRun(copy));
    auto* reread = again.section<TabsSection>();
    QCOMPARE(reread->pages.size(), tabs->pages.size());
    for (size_t i = 0; i < tabs->pages.size(); ++i) {
        QCOMPARE(reread->pages[i].fileName, tabs->pages[i].fileName);
        QCOMPARE(reread->pages[i].assigned.size(), tabs->pages[i].assigned.size());
        for (size_t a = 0; a < tabs->pages[i].assigned.size(); ++a) {
            QCOMPARE(reread->pages[i].assigned[a].fileName, tabs->pages[i].assigned[a].fileName);
            QCOMPARE(reread->pages[i].assigned[a].title, tabs->pages[i].assigned[a].title);
        }
    }
}

void TestTabs::saveWhenOffErasesSection()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.tabsPages = {1};
    writeFixtureSite(site, o);
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        tabsSection(QStringLiteral("page1.html"),
                    {{QStringLiteral("page2.html"), QString()}, {QStringLiteral("page3.html"), QString()}}));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* tabs = document.section<TabsSection>();
    // Switching tabs off disables the list and refresh commands.
    tabs->sckbTabsAktivClick(document, false);
    QVERIFY(!tabs->commands.list && !tabs->commands.refresh);
    QVERIFY(document.Save());
    // Saving while off removes the whole TABS section from the file and clears the changed flag.
    QVERIFY(!ProfileFile(ini).sectionExists(QStringLiteral("TABS")));
    QVERIFY(!tabs->changed());
}

void TestTabs::propertiesDialog()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions o;
    o.tabsPages = {1, 2};
    writeFixtureSite(site, o);
    // Only Active=1 is given, so the list comes from the scan alone: page1.html and page2.html.
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site, QStringLiteral("[TABS]\nActive=1\n"));
    ProjectDocument document(h.home(), h.dialogs, h.langFile());
    QVERIFY(document.loadForRun(ini));
    auto* tabs = document.section<TabsSection>();

    TabProperties props;
    // An unknown file fails with an error box that lists each known file with its key, one per
    // line.
    QVERIFY(!tabs->tabPropertiesFor(QStringLiteral("page3.html"), props, h.dialogs));
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes.at(0).kind, RecordingDialogs::Kind::Error);
    QCOMPARE(h.dialogs.boxes.at(0).text, QStringLiteral("_Eintrag für \"page3.html\" _nicht gefunden:\r\n"
                                                        "page1.html=Page1\r\npage2.html=Page2\r\n"));
    QCOMPARE(props.height, 50); // the controls keep their presets

    // A scanned page answers with the presets.
    QVERIFY(tabs->tabPropertiesFor(QStringLiteral("page2.html"), props, h.dialogs));
    QCOMPARE(props.height, 220);
    QCOMPARE(props.colorFontContentTab, 0x404040);
    QCOMPARE(props.colorBGActiveTab, -16777201);
    QCOMPARE(props.colorBGNotActiveTab, 0xF1F1F1);
    QCOMPARE(props.colorBarContentTab, 0xCCCCCC);

    // The flag is cleared first so that it is applyTabProperties that sets it.
    tabs->setChanged(false);
    props.height = 480;
    props.colorBGContent = 0x336699;
    tabs->applyTabProperties(document, QStringLiteral("page2.html"), props);
    QVERIFY(tabs->changed());
    // Applied values are stored as decimal strings under the page's key, and unchanged fields are
    // written as well.
    QCOMPARE(tabs->slTabProps.value(QStringLiteral("Page2_Height")), QStringLiteral("480"));
    QCOMPARE(tabs->slTabProps.value(QStringLiteral("Page2_ColorBGContent")), QString::number(0x336699));
    QCOMPARE(tabs->slTabProps.value(QStringLiteral("Page2_ColorFontContentTab")), QString::number(0x404040));
    // The run properties report the height as text; page1.html keeps the preset 220.
    QCOMPARE(tabs->runPropertiesFor(QStringLiteral("page2.html")).height, QStringLiteral("480"));
    QCOMPARE(tabs->runPropertiesFor(QStringLiteral("page1.html")).height, QStringLiteral("220"));
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTabs)
#include "tst_Tabs.moc"
