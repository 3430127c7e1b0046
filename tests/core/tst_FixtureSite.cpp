/*
 * Tests the fixture site generator that the module tests use in place of real pages. Most cases
 * write a site into a TempDir with writeFixtureSite, read it back with readPageLines and require
 * the same lines as fixturePageLines, fixtureSitemapLines or fixtureTemplateCssLines, so disk
 * output and in-memory lines never drift apart. The cases then check the line shapes other modules
 * search for: menu links, table and tab markers, head meta tags and style-sheet rules. They also
 * check that "<div" and "</div>" counts balance over the ranges a module would comment out.
 * Release detection, through GetRelease, and the written pictures, through QImageReader, are
 * checked against the options that produced them.
 */
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/Release.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "support/TempDir.h"

#include <QImageReader>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

// Registering TextObjectForm as a metatype lets it serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(brindle::test::TextObjectForm)

// The generator stands in for Pagora in every module test, so these cases check the line
// shapes the modules search for, not the look of the pages.
class TestFixtureSite : public QObject
{
    Q_OBJECT
  private slots:
    void startPage_data();
    void startPage();
    void headMetaLinesFollowOptions();
    void menuAndFooterLinks_data();
    void menuAndFooterLinks();
    void tableMarkers_data();
    void tableMarkers();
    void tabsMarker_data();
    void tabsMarker();
    void responsiveTabsMarkers();
    void imagesAndStyleSheet_data();
    void imagesAndStyleSheet();
    void bomOnRequest();
};

namespace
{

// Returns the first index at or after `from` whose line contains `needle` as a substring, or -1 if
// none does. A `from` past the end also gives -1.
int indexOfLine(const QStringList& lines, const QString& needle, int from = 0)
{
    for (int i = from; i < lines.size(); ++i)
        if (lines.at(i).contains(needle))
            return i;
    return -1;
}

// Counts every "<div" in lines first to last inclusive, so one line can add several. "</div>" does
// not contain "<div", so closing tags are not counted here. Equal open and close counts over a
// range mean the range balances by count only; nesting order is not checked.
int openDivs(const QStringList& lines, int first, int last)
{
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += lines.at(i).count(QStringLiteral("<div"));
    return n;
}

int closeDivs(const QStringList& lines, int first, int last)
{
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += lines.at(i).count(QStringLiteral("</div>"));
    return n;
}

// The text between `from` and the next `to` after it, as the style-sheet measuring takes
// values out of a line.
QString between(const QString& line, const QString& from, const QString& to)
{
    // Returns empty when `from` is missing, or when no `to` follows it. Example: in
    // "a{height:44px;}" with "height:" and "px;", start is 2, the value begins at 9, "px;" is
    // found at 11, and mid(9, 2) gives "44".
    const int start = line.indexOf(from);
    if (start < 0)
        return QString();
    const int end = line.indexOf(to, start + from.size());
    return end < 0 ? QString() : line.mid(start + from.size(), end - start - from.size());
}

} // namespace

// "labelEnd" is the suffix the detected release label must end with. Release 0 stands for a page
// with no release line, whose label must come back empty.
void TestFixtureSite::startPage_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("labelEnd");
    QTest::newRow("release 13: generator line") << 13 << " Professional 13.0.4.10";
    QTest::newRow("release 12: reset.css link") << 12 << " 12.0.1.24";
    QTest::newRow("release unknown: neither line") << 0 << "";
}

void TestFixtureSite::startPage()
{
    QFETCH(int, release);
    QFETCH(QString, labelEnd);
    TempDir dir;
    SiteOptions options;
    options.release = release;
    writeFixtureSite(dir.path(), options);

    const QString index = dir.file(QStringLiteral("index.html"));
    const QByteArray bytes = TempDir::read(index);
    // By default no byte order mark is written, the file ends with CR LF, and every LF belongs to
    // a CR LF pair, so there is no bare LF anywhere.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));

    const QStringList lines = readPageLines(index);
    // Page 0 is index.html, the start page.
    QCOMPARE(lines, fixturePageLines(options, 0));
    QVERIFY(lines.size() >= 10);
    QCOMPARE(openDivs(lines, 0, lines.size() - 1), closeDivs(lines, 0, lines.size() - 1));

    // The program's own release detection is the judge of the head line.
    RecordingDialogs dialogs;
    // Detecting the release of a well-formed site must not show any box.
    const PagoraRelease detected = GetRelease(dir.path(), dialogs, Messages());
    QCOMPARE(dialogs.boxes.size(), size_t(0));
    QCOMPARE(detected.release, release);
    if (release > 0)
        QVERIFY2(detected.label.endsWith(labelEnd), qPrintable(detected.label));
    else
        QVERIFY(detected.label.isEmpty());
    // The release line stands inside the head exactly when a release is set. For release 0,
    // releaseLine(0) must not be found before "</head>".
    const int at = lines.indexOf(releaseLine(release));
    QCOMPARE(at >= 0 && at<lines.indexOf(QStringLiteral("\t</head>")), release> 0);

    QVERIFY(QFileInfo::exists(dir.file(QLatin1String(kSitemapPageName))));
    QCOMPARE(readPageLines(dir.file(QLatin1String(kSitemapPageName))), fixtureSitemapLines(options));
    // Content pages run from 1 to options.pages, and no page is written past the last one.
    for (int page = 1; page <= options.pages; ++page)
        QCOMPARE(readPageLines(dir.file(pageFileName(page))), fixturePageLines(options, page));
    QVERIFY(!QFileInfo::exists(dir.file(pageFileName(options.pages + 1))));
}

void TestFixtureSite::headMetaLinesFollowOptions()
{
    // The needles include the two-tab indent and the opening of the tag, so a match must sit at
    // that exact indent.
    const QString description = QStringLiteral("\t\t<meta name=\"description\"");
    const QString keywords = QStringLiteral("\t\t<meta name=\"keywords\"");
    const QString viewport = QStringLiteral("\t\t<meta name=\"viewport\"");

    SiteOptions options;
    // All three meta tags appear by default, and each lies after the first line and before
    // "</head>".
    QStringList lines = fixturePageLines(options, 0);
    const int headEnd = indexOfLine(lines, QStringLiteral("</head>"));
    for (const QString& meta : {description, keywords, viewport}) {
        const int at = indexOfLine(lines, meta);
        QVERIFY2(at > 0 && at < headEnd, qPrintable(meta));
    }
    // The keyword read-in of the module page expects the tag closed on its own line.
    QVERIFY(lines.at(indexOfLine(lines, keywords)).endsWith(QStringLiteral("\" />")));

    // Turning the description and keywords lines off removes only those two; the viewport tag
    // stays and the page keeps at least ten lines.
    options.withDescriptionLine = false;
    options.withKeywordsLine = false;
    lines = fixturePageLines(options, 0);
    QCOMPARE(indexOfLine(lines, description), -1);
    QCOMPARE(indexOfLine(lines, keywords), -1);
    QVERIFY(indexOfLine(lines, viewport) > 0);
    QVERIFY(lines.size() >= 10);
}

void TestFixtureSite::menuAndFooterLinks_data()
{
    // "menuEntries" -1 means one entry per page plus the start page, so 3 pages give 4 entries. A
    // larger count is capped at pages + 1, and with no content pages only the start page's entry
    // remains.
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("menuEntries");
    QTest::addColumn<int>("expectedEntries");
    QTest::newRow("one entry per page") << 3 << -1 << 4;
    QTest::newRow("fewer entries") << 3 << 2 << 2;
    QTest::newRow("more entries than pages") << 1 << 5 << 2;
    QTest::newRow("start page only") << 0 << -1 << 1;
}

void TestFixtureSite::menuAndFooterLinks()
{
    QFETCH(int, pages);
    QFETCH(int, menuEntries);
    QFETCH(int, expectedEntries);
    SiteOptions options;
    options.pages = pages;
    options.menuEntries = menuEntries;
    // The page checked is page 1, or the start page when there are no content pages.
    const QStringList lines = fixturePageLines(options, qMin(1, pages));

    int entries = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // Each menu entry spans three lines: an li with an id numbered from 1, the link on the
        // next line, and "</li>" after that. Entry n links to pageFileName(n - 1), so entry 1
        // points at the start page.
        if (!lines.at(i).contains(QStringLiteral("<li id=\"zqMnMnNode")))
            continue;
        ++entries;
        QVERIFY(lines.at(i).contains(QStringLiteral("<li id=\"zqMnMnNode%1\">").arg(entries)));
        const QString link = QStringLiteral("<a href=\"%1\">").arg(pageFileName(entries - 1));
        QVERIFY2(lines.at(i + 1).contains(link), qPrintable(lines.at(i + 1)));
        QVERIFY(lines.at(i + 2).contains(QStringLiteral("</li>")));
        // Hiding a menu entry comments out the first line that holds the link: it must be
        // the menu's, not one further up.
        QCOMPARE(indexOfLine(lines, link), i + 1);
    }
    QCOMPARE(entries, expectedEntries);

    // The footer pad holds the links to every page on a single line, "Home" for page 0 and "Page
    // N" for the rest, each followed by " |".
    const int pad = indexOfLine(lines, QStringLiteral("<div id=\"zqFooPad\""));
    QVERIFY(pad > 0);
    for (int page = 0; page <= pages; ++page)
        QVERIFY(lines.at(pad).contains(
            QStringLiteral("<a href=\"%1\">%2</a> |")
                .arg(pageFileName(page), page == 0 ? "Home" : QString("Page %1").arg(page))));
}

void TestFixtureSite::tableMarkers_data()
{
    // "markerPages" gives, for each marker index, the page the generator puts it on. Two markers
    // over 3 pages land on 1 and 2. Three markers over 2 pages wrap around to 1, 2, 1. With no
    // content pages, both go to the start page.
    QTest::addColumn<TextObjectForm>("form");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("markerPages");
    QTest::newRow("multi-line, one per page") << TextObjectForm::MultiLine << 3 << QList<int>{1, 2};
    QTest::newRow("one-line") << TextObjectForm::OneLine << 3 << QList<int>{1, 2};
    QTest::newRow("tab content") << TextObjectForm::TabContent << 3 << QList<int>{1, 2};
    QTest::newRow("more markers than pages share a page")
        << TextObjectForm::MultiLine << 2 << QList<int>{1, 2, 1};
    QTest::newRow("no content pages: start page") << TextObjectForm::MultiLine << 0 << QList<int>{0, 0};
}

void TestFixtureSite::tableMarkers()
{
    QFETCH(TextObjectForm, form);
    QFETCH(int, pages);
    QFETCH(QList<int>, markerPages);
    TempDir dir;
    SiteOptions options;
    options.pages = pages;
    options.tableForm = form;
    for (int i = 0; i < markerPages.size(); ++i)
        options.tableMarkers << QStringLiteral("@@@table_ab%1cd").arg(i);
    writeFixtureSite(dir.path(), options);

    for (int i = 0; i < markerPages.size(); ++i) {
        const QString marker = options.tableMarkers.at(i);
        // The test's expected page must agree with the generator's own placement rule in
        // tableMarkerPage.
        QCOMPARE(tableMarkerPage(options, i), markerPages.at(i));
        const QStringList lines = readPageLines(dir.file(pageFileName(markerPages.at(i))));
        const int k = indexOfLine(lines, marker);
        // k > 2 keeps k - 2 on an existing line after the first, so the lines above the marker can
        // be read.
        QVERIFY2(k > 2, qPrintable(marker));
        QCOMPARE(openDivs(lines, 0, lines.size() - 1), closeDivs(lines, 0, lines.size() - 1));
        // In the one-line form, the object's opening div, the marker and the closing
        // "</span></p></div>" all stand on one line, in that order.
        if (form == TextObjectForm::OneLine) {
            const QString line = lines.at(k);
            const int object = line.indexOf(QStringLiteral("<div id=\"zqTextObject_"));
            QVERIFY(object >= 0 && object < line.indexOf(marker));
            QVERIFY(line.indexOf(QStringLiteral("</span></p></div>")) > line.indexOf(marker));
            continue;
        }
        // The tab-content opening carries a class before the id, and the double space is part of
        // the text searched for.
        const QString opening = form == TextObjectForm::TabContent
                                    ? QStringLiteral("<div class=\"text-tab-content\"  id=\"zqTextObject_")
                                    : QStringLiteral("<div id=\"zqTextObject_");
        // In the multi-line forms the opening stands two lines above the marker and two
        // closing-div lines follow it.
        QVERIFY2(lines.at(k - 2).contains(opening), qPrintable(lines.at(k - 2)));
        QCOMPARE(lines.at(k + 1).trimmed(), QStringLiteral("</div>"));
        QCOMPARE(lines.at(k + 2).trimmed(), QStringLiteral("</div>"));
        // Commenting out lines k-2 to k+2 takes out exactly the text object.
        QCOMPARE(openDivs(lines, k - 2, k + 2), closeDivs(lines, k - 2, k + 2));
    }
}

void TestFixtureSite::tabsMarker_data()
{
    // "boxStart" is the line searched for upward from the marker. "commentOffset" moves from that
    // line to the cell line: the cell line itself in release 12, and the line after the container
    // in release 13.
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("boxStart");
    QTest::addColumn<int>("commentOffset");
    QTest::newRow("release 12: from the cell line") << 12 << "<div id=\"zqCell_" << 0;
    QTest::newRow("release 13: after the container line") << 13 << "class=\"zqContentDataContainer\">" << 1;
}

void TestFixtureSite::tabsMarker()
{
    QFETCH(int, release);
    QFETCH(QString, boxStart);
    QFETCH(int, commentOffset);
    SiteOptions options;
    options.release = release;
    options.tabsPages = {1};
    const QStringList lines = fixturePageLines(options, 1);
    // Only pages listed in tabsPages get the tabs marker; page 2 has none.
    QCOMPARE(indexOfLine(fixturePageLines(options, 2), QStringLiteral("@@@tabs@@@")), -1);

    const int m = indexOfLine(lines, QStringLiteral("@@@tabs@@@"));
    QVERIFY(m > 0);
    // The box ends where the fifth "</div>" after the marker stands...
    int j = m + 1;
    // The running sum starts with the "</div>" count of the line just below the marker and stops
    // at the line that brings it to five or more; the marker line itself is not counted.
    for (int sum = closeDivs(lines, j, j); sum < 5; sum += closeDivs(lines, j, j))
        ++j;
    // ...and starts at the nearest box line above it, so the comment holds one whole element.
    int start = m - 1;
    while (start >= 0 && !lines.at(start).contains(boxStart))
        --start;
    QVERIFY(start >= 0);
    start += commentOffset;
    QVERIFY(lines.at(start).contains(QStringLiteral("<div id=\"zqCell_")));
    // The range from the cell line to that closing line must balance, so commenting it out removes
    // whole elements.
    QCOMPARE(openDivs(lines, start, j), closeDivs(lines, start, j));

    // What the tabs collect from an assigned page: content after the anchor, rows and cells.
    const QStringList assigned = fixturePageLines(options, 2);
    const int anchor = indexOfLine(assigned, QStringLiteral("<a id=\"zqGoToCont\">"));
    QVERIFY(anchor > 0);
    const int row = indexOfLine(assigned, QStringLiteral("<div id=\"zqPageRowContent_"), anchor);
    QVERIFY(row > anchor);
    QVERIFY(indexOfLine(assigned, QStringLiteral("<div id=\"zqCell_"), row) > row);
    QVERIFY(indexOfLine(assigned, QStringLiteral("<div id=\"zqFooPad\""), row) > row);
}

void TestFixtureSite::responsiveTabsMarkers()
{
    SiteOptions options;
    options.responsiveTabTitles = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    options.responsiveTabsPage = 2;
    // Only responsiveTabsPage carries the markers; page 1 has none.
    const QStringList lines = fixturePageLines(options, 2);
    QCOMPARE(indexOfLine(fixturePageLines(options, 1), QStringLiteral("@@@tabsrd")), -1);
    QCOMPARE(openDivs(lines, 0, lines.size() - 1), closeDivs(lines, 0, lines.size() - 1));

    const int end = indexOfLine(lines, QStringLiteral("@@@tabsrdend"));
    QVERIFY(end > 3);
    int from = 0;
    for (const QString& title : options.responsiveTabTitles) {
        // Each search starts just past the previous start marker, so the titles must appear in the
        // order given and all before the end marker.
        const int k = indexOfLine(lines, QStringLiteral("@@@tabsrdstart"), from);
        QVERIFY(k > 3 && k < end);
        // The title as the page scan reads it: the rest of the line less "</div>".
        QString rest = lines.at(k).mid(lines.at(k).indexOf(QStringLiteral("@@@tabsrdstart")));
        QCOMPARE(rest.remove(QStringLiteral("</div>")).remove(QStringLiteral("@@@tabsrdstart")), title);
        // Three wrapper lines above, one closing line below: the object as a whole.
        QCOMPARE(openDivs(lines, k - 3, k + 1), closeDivs(lines, k - 3, k + 1));
        QCOMPARE(closeDivs(lines, k + 1, k + 1), 3);
        from = k + 1;
    }
    // The end object's closing line closes its three wrappers, the cell and the row.
    QCOMPARE(closeDivs(lines, end + 1, end + 1), 5);
    QVERIFY(indexOfLine(lines, QStringLiteral("<script type=")) > 0);
}

void TestFixtureSite::imagesAndStyleSheet_data()
{
    // "release" decides which width property holds the page width, "asJpeg" picks the picture
    // format, and "mediaQuery" says whether the style sheet must end with an @media rule.
    QTest::addColumn<int>("release");
    QTest::addColumn<bool>("asJpeg");
    QTest::addColumn<QSize>("header");
    QTest::addColumn<QSize>("footer");
    QTest::addColumn<bool>("mediaQuery");
    QTest::newRow("release 13, png") << 13 << false << QSize(960, 150) << QSize(960, 80) << false;
    QTest::newRow("release 12, png, other sizes")
        << 12 << false << QSize(1000, 210) << QSize(1000, 95) << false;
    QTest::newRow("jpeg pictures, media query") << 13 << true << QSize(800, 120) << QSize(800, 60) << true;
}

void TestFixtureSite::imagesAndStyleSheet()
{
    QFETCH(int, release);
    QFETCH(bool, asJpeg);
    QFETCH(QSize, header);
    QFETCH(QSize, footer);
    QFETCH(bool, mediaQuery);
    TempDir dir;
    SiteOptions options;
    options.release = release;
    options.imagesAsJpeg = asJpeg;
    options.headerImageSize = header;
    options.footerImageSize = footer;
    options.menuHeight = 44;
    options.cssMediaQuery = mediaQuery;
    writeFixtureSite(dir.path(), options);

    // The header and footer pictures are style/top and style/bottom with an extension that matches
    // the format. QImageReader reports size and format from the file header, and top.png is absent
    // when JPEG is chosen.
    const QString ext = asJpeg ? QStringLiteral("jpg") : QStringLiteral("png");
    const QByteArray format = asJpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png");
    QCOMPARE(QImageReader(dir.file(QStringLiteral("style/top.") + ext)).size(), header);
    QCOMPARE(QImageReader(dir.file(QStringLiteral("style/top.") + ext)).format(), format);
    QCOMPARE(QImageReader(dir.file(QStringLiteral("style/bottom.") + ext)).size(), footer);
    QCOMPARE(QFileInfo::exists(dir.file(QStringLiteral("style/top.png"))), !asJpeg);
    // The background is always a JPEG, and it must decode to a non-null image.
    QImageReader background(dir.file(QStringLiteral("style/bg.jpg")));
    QCOMPARE(background.format(), QByteArrayLiteral("jpeg"));
    QVERIFY(!background.read().isNull());

    // The non-scrolling header measures these rules within the first 32 lines.
    const QStringList css = readPageLines(dir.file(QStringLiteral("style/template.css")));
    QCOMPARE(css, fixtureTemplateCssLines(options));
    // Only the first 32 lines are searched, so the page, header, menu and footer rules must all
    // start within them.
    const QStringList measured = css.mid(0, 32);
    const int page = indexOfLine(measured, QStringLiteral("#zqPage "));
    const int head = indexOfLine(measured, QStringLiteral("#zqHeader "));
    const int menu = indexOfLine(measured, QStringLiteral("#zqMnMn {"));
    const int foot = indexOfLine(measured, QStringLiteral("#zqFooter "));
    QVERIFY(page >= 0 && head >= 0 && menu >= 0 && foot >= 0);
    const QString widthKey = release >= 13 ? QStringLiteral("min-width:") : QStringLiteral("width:");
    QCOMPARE(between(measured.at(page), widthKey, QStringLiteral("px;")).trimmed().toInt(), header.width());
    // The header and menu values are compared untrimmed, so the number must follow "height:" with
    // no space. The page width and footer height are trimmed, so spacing is allowed there.
    QCOMPARE(between(measured.at(head), QStringLiteral("height:"), QStringLiteral("px;")),
             QString::number(header.height()));
    QCOMPARE(between(measured.at(menu), QStringLiteral("height:"), QStringLiteral("px;")),
             QStringLiteral("44"));
    QCOMPARE(between(measured.at(foot), QStringLiteral("height:"), QStringLiteral("px;")).trimmed().toInt(),
             footer.height());
    // When the rule is absent, indexOfLine gives -1, which is never past the footer rule.
    QCOMPARE(indexOfLine(css, QStringLiteral("@media (max-width:")) > foot, mediaQuery);
}

void TestFixtureSite::bomOnRequest()
{
    TempDir dir;
    SiteOptions options;
    // With withBom set, the start page, page 1 and the sitemap each begin with the byte order mark
    // directly before the doctype line.
    options.withBom = true;
    writeFixtureSite(dir.path(), options);
    for (const QString& name : {pageFileName(0), pageFileName(1), QString::fromLatin1(kSitemapPageName)})
        QVERIFY2(TempDir::read(dir.file(name)).startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n"),
                 qPrintable(name));
    // readPageLines drops the mark, so the lines still equal the generator's in-memory lines.
    QCOMPARE(readPageLines(dir.file(pageFileName(0))), fixturePageLines(options, 0));
}

QTEST_MAIN(TestFixtureSite)
#include "tst_FixtureSite.moc"
