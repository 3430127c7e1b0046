/*
 * Qt Test suite for the project-links module. It checks how entry fields turn into stored link
 * rows and their search/replace anchor texts, how the LINKS section survives a save and reload
 * through the project file, and how project pages are listed into a drop-down, a list view and a
 * plain path list. It also checks how the run step rewrites every listed page by applying the
 * search/replace pairs in order, ignoring letter case. RunHarness supplies temporary folders,
 * recording dialogs and full project runs; the helpers in the anonymous namespace build fixture
 * sites, LINKS sections and expected page lines. Several tests compare the step with a plain
 * pair-by-pair case-insensitive QString::replace, including 300 seeded random rounds. A guard-held
 * write hook makes a chosen page fail to write.
 */
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextEncoding.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/links/ProjectLinks.h"
#include "support/RunHarness.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

// Registers the two enums with the meta-type system so QTest data columns can hold them and QFETCH
// can read them back.
Q_DECLARE_METATYPE(brindle::LinkKind)
Q_DECLARE_METATYPE(brindle::LinkRelation)

class TestProjectLinks : public QObject
{
    Q_OBJECT
  private slots:
    // Each slot ending in _data fills a row table for the slot of the same name without the
    // suffix; QtTest runs that slot once per row, and QFETCH reads the row's columns by name.
    void addRules_data();
    void addRules();
    void replaceTextOfStoredRows_data();
    void replaceTextOfStoredRows();
    void addEnabled_data();
    void addEnabled();
    void addAppendsInNewEntryModeAndOverwritesOtherwise();
    void selectingRowsFillsTheEntryFields();
    void deleteAsksFirstAndNeedsASelection();
    void tipsJoinThreeMessages();
    void pageListingDestinations();
    void pageListingLeavesDestinationsOfAMissingFolder();
    void sectionRoundTripThroughTheDocument();
    void sectionReadGivesEmptyColumnsForAbsentEntries();
    void runReplacesLinksInEveryPage();
    void runAppliesPairsInOrderIgnoringCase();
    void runWithoutPairsOrSection_data();
    void runWithoutPairsOrSection();
    void thirtyPairsReadAndWriteEachPageOnce();
    void runGivesWhatReplacingPairByPairGives_data();
    void runGivesWhatReplacingPairByPairGives();
    void randomPairsGiveWhatReplacingPairByPairGives();
    void unwritablePageEndsTheRun();
    void pageWithInvalidUtf8IsRewrittenWithAWarning();
    void runLeavesNoFilesBehind();
};

namespace
{

// Start-page lines get this marker inserted, matching what the site check writes, so expected page
// text includes it.
const QString kMarker = QString::fromLatin1(kProcessedMarker);

// Writes a fixture site into the harness's "site" folder and returns that folder; with default
// options the run tests expect four listed pages in it.
QString siteIn(RunHarness& h, const SiteOptions& options = {})
{
    const QString folder = h.path(QStringLiteral("site"));
    writeFixtureSite(folder, options);
    return folder;
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content instead of failing here.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncate drops any old tail bytes when the new content is shorter; the size comparison confirms
// every byte reached the file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// LINKS with the given Search/Replace pairs (written as the module page writes them).
QString linksSection(const QList<QPair<QString, QString>>& pairs, int searchCount = -1)
{
    // A negative searchCount writes the real number of pairs; any other value lets a test make the
    // count disagree with the keys. Example: two pairs give SearchCount=2, then Search1/Replace1
    // and Search2/Replace2.
    QString text =
        QStringLiteral("[LINKS]\nSearchCount=%1\n").arg(searchCount < 0 ? pairs.size() : searchCount);
    for (int i = 0; i < pairs.size(); ++i)
        text += QStringLiteral("Search%1=%2\nReplace%1=%3\n").arg(i + 1).arg(pairs[i].first, pairs[i].second);
    return text;
}

// Builds the opening tag the module searches for and writes, e.g. "page2.html" gives <a
// href="page2.html">.
QString anchor(const QString& address)
{
    return QStringLiteral("<a href=\"") + address + QStringLiteral("\">");
}

// Reference model for the run step: a case-insensitive QString::replace on each line, on a copy of
// the list. Because it works line by line, a search text can never match across a line break here.
QStringList replaced(QStringList lines, const QString& search, const QString& replace)
{
    for (QString& line : lines)
        line.replace(search, replace, Qt::CaseInsensitive);
    return lines;
}

// Lines of a fixture page as they stand after the site check marked the start page.
QStringList markedPageLines(const SiteOptions& options, int page)
{
    // Only page 0, the start page, carries the marker; every other page is returned exactly as the
    // fixture made it.
    QStringList lines = fixturePageLines(options, page);
    if (page == 0)
        lines.insert(10, kMarker);
    return lines;
}

// Installs the write hook on construction and clears it with an empty hook on destruction, so the
// fault cannot outlive the test even when a check returns early. The hook gets the path about to
// be written, and the tests expect a false result to make that write fail.
struct WriteFaultGuard {
    explicit WriteFaultGuard(WriteFaultHook hook) { setWriteFaultHookForTesting(std::move(hook)); }
    ~WriteFaultGuard() { setWriteFaultHookForTesting({}); }
};

} // namespace

void TestProjectLinks::addRules_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("projectFolder");
    QTest::addColumn<QString>("targetFolder");
    QTest::addColumn<LinkRelation>("relation");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("replace");

    // Short aliases keep the row lines readable; "below" is the target in a sub-folder of the
    // project, "above" the project in a sub-folder of the target.
    const auto page = LinkKind::ProjectPage;
    const auto below = LinkRelation::TargetInSubfolder;
    const auto above = LinkRelation::ProjectInSubfolder;
    // The folder column holds the target's path relative to the project, ending in a slash, and
    // the replace text puts the target page after it.
    QTest::newRow("target in a sub-folder") << page << "/sites/main/"
                                            << "/sites/main/Shop/" << below << "" << false << "Shop/"
                                            << "<a href=\"Shop/index.html\">";
    QTest::newRow("nested sub-folder") << page << "/sites/main/"
                                       << "/sites/main/a/b/" << below << "" << false << "a/b/"
                                       << "<a href=\"a/b/index.html\">";
    // The project folder matches whatever its letter case, yet the stored folder keeps the
    // target's own case ("Shop/").
    QTest::newRow("letter case of the project folder ignored")
        << page << "/Sites/MAIN/"
        << "/sites/main/Shop/" << below << "" << false << "Shop/"
        << "<a href=\"Shop/index.html\">";
    // A missing trailing separator on either folder must not change the result; both rows expect
    // the same "Shop/" as the first.
    QTest::newRow("project folder typed without separator")
        << page << "/sites/main"
        << "/sites/main/Shop/" << below << "" << false << "Shop/"
        << "<a href=\"Shop/index.html\">";
    QTest::newRow("target folder typed without separator")
        << page << "/sites/main/"
        << "/sites/main/Shop" << below << "" << false << "Shop/"
        << "<a href=\"Shop/index.html\">";
    // Backslash paths give a folder stored with forward slashes, so the href works in a browser.
    QTest::newRow("folders written on Windows")
        << page << "C:\\Sites\\Main\\"
        << "C:\\Sites\\Main\\Shop\\" << below << "" << false << "Shop/"
        << "<a href=\"Shop/index.html\">";
    // The parent relation stores "../" whatever the target folder field holds, as the next row
    // shows with that field empty.
    QTest::newRow("parent relation") << page << "/sites/main/Shop/"
                                     << "/sites/main/" << above << "" << false << "../"
                                     << "<a href=\"../index.html\">";
    QTest::newRow("parent relation ignores the folder field") << page << "/sites/main/Shop/"
                                                              << "" << above << "" << false << "../"
                                                              << "<a href=\"../index.html\">";
    // A target outside the project is stored as its full path, with a trailing slash, and that
    // path goes into the href unchanged.
    QTest::newRow("target outside the project is not refused")
        << page << "/sites/main/"
        << "/other/Shop/" << below << "" << false << "/other/Shop/"
        << "<a href=\"/other/Shop/index.html\">";
    // "/sites/mainshop/" starts with the project text "/sites/main" but is not below it, so the
    // check must compare whole folder names, not a text prefix.
    QTest::newRow("sibling with the same beginning is outside")
        << page << "/sites/main"
        << "/sites/mainshop/" << below << "" << false << "/sites/mainshop/"
        << "<a href=\"/sites/mainshop/index.html\">";
    // An outside address leaves the folder empty, stores the address as the target with external
    // flag "1", and copies it into the href unchanged, query characters included.
    QTest::newRow("outside address") << LinkKind::OutsideAddress << "/sites/main/"
                                     << "/sites/main/Shop/" << below << "https://example.org/a?b=1&c=2"
                                     << false << ""
                                     << "<a href=\"https://example.org/a?b=1&c=2\">";
    // Refused rows expect no link and empty folder and replace columns; a target equal to the
    // project, in any case or separator form, or a blank target is refused.
    QTest::newRow("target is the project itself") << page << "/sites/main/"
                                                  << "/sites/main/" << below << "" << true << ""
                                                  << "";
    QTest::newRow("target is the project, other case and no separator")
        << page << "/sites/main/"
        << "/SITES/MAIN" << below << "" << true << ""
        << "";
    QTest::newRow("blank target folder") << page << "/sites/main/"
                                         << "  " << below << "" << true << ""
                                         << "";
}

// Source and target page are fixed so only the fetched columns vary. A refused entry must show
// exactly one FunctionError box naming the add operation and the error key; an accepted one shows
// no box.
void TestProjectLinks::addRules()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, projectFolder);
    QFETCH(QString, targetFolder);
    QFETCH(LinkRelation, relation);
    QFETCH(QString, address);
    QFETCH(bool, refused);
    QFETCH(QString, folder);
    QFETCH(QString, replace);

    RunHarness h;
    const Messages msg(h.langFile());
    LinkEntryFields fields;
    fields.kind = kind;
    fields.projectFolder = projectFolder;
    fields.sourcePage = QStringLiteral("shop.html");
    fields.externalUrl = address;
    fields.targetFolder = targetFolder;
    fields.targetPage = QStringLiteral("index.html");
    fields.relation = relation;

    const std::optional<ProjectLink> link = makeProjectLink(fields, h.dialogs, msg);
    if (refused) {
        QVERIFY(!link);
        QCOMPARE(h.dialogs.boxes.size(), size_t(1));
        QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
        QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("sbtnAddClick"));
        QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgErrorDestSrc"));
        return;
    }
    QVERIFY(link);
    QVERIFY(h.dialogs.boxes.empty());
    const bool outside = kind == LinkKind::OutsideAddress;
    // Row columns in order are source page, folder, target (the address for outside links) and
    // external flag; the search text always comes from the source page alone.
    QCOMPARE(*link, (ProjectLink{QStringLiteral("shop.html"), folder,
                                 outside ? address : QStringLiteral("index.html"),
                                 outside ? QStringLiteral("1") : QStringLiteral("0")}));
    QCOMPARE(link->searchText(), QStringLiteral("<a href=\"shop.html\">"));
    QCOMPARE(link->replaceText(), replace);
}

// Rows read back from a file may hold backslash folders, so the replace text must convert them
// itself.
void TestProjectLinks::replaceTextOfStoredRows_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("external");
    QTest::addColumn<QString>("replace");
    // Example: "Sub\\Shop\\" with target index.html gives href "Sub/Shop/index.html".
    QTest::newRow("folder stored on Windows") << "Sub\\Shop\\"
                                              << "0"
                                              << "<a href=\"Sub/Shop/index.html\">";
    QTest::newRow("parent stored on Windows") << "..\\"
                                              << "0"
                                              << "<a href=\"../index.html\">";
    QTest::newRow("outside address") << ""
                                     << "1"
                                     << "<a href=\"index.html\">";
    // Anything but "0" is an outside address: its folder column is not used.
    QTest::newRow("empty external column") << "Shop/"
                                           << ""
                                           << "<a href=\"index.html\">";
}

void TestProjectLinks::replaceTextOfStoredRows()
{
    QFETCH(QString, folder);
    QFETCH(QString, external);
    QFETCH(QString, replace);
    // Brace order is source, folder, target, external, the same column order addRules compares
    // against.
    const ProjectLink link{QStringLiteral("x.html"), folder, QStringLiteral("index.html"), external};
    QCOMPARE(link.replaceText(), replace);
}

// Whitespace-only entries count as missing. A project page needs project, source, folder and
// target; an outside address needs only source and address, whatever the other fields hold.
void TestProjectLinks::addEnabled_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("enabled");
    const auto page = LinkKind::ProjectPage;
    const auto outside = LinkKind::OutsideAddress;
    QTest::newRow("project page, all given") << page << "/p/"
                                             << "a.html"
                                             << "/p/s/"
                                             << "b.html"
                                             << "" << true;
    QTest::newRow("project page, blank source entry") << page << "/p/"
                                                      << " "
                                                      << "/p/s/"
                                                      << "b.html"
                                                      << "" << false;
    QTest::newRow("project page, no target page") << page << "/p/"
                                                  << "a.html"
                                                  << "/p/s/"
                                                  << " "
                                                  << "" << false;
    QTest::newRow("project page, no folder") << page << "/p/"
                                             << "a.html"
                                             << ""
                                             << "b.html"
                                             << "" << false;
    QTest::newRow("project page, no project") << page << " "
                                              << "a.html"
                                              << "/p/s/"
                                              << "b.html"
                                              << "" << false;
    QTest::newRow("outside, address and source") << outside << ""
                                                 << "a.html"
                                                 << ""
                                                 << ""
                                                 << "https://x" << true;
    // All project fields are filled here, but with the outside kind a blank address still disables
    // Add.
    QTest::newRow("outside, no address") << outside << "/p/"
                                         << "a.html"
                                         << "/p/s/"
                                         << "b.html"
                                         << " " << false;
    QTest::newRow("outside, no source") << outside << "/p/"
                                        << " "
                                        << ""
                                        << ""
                                        << "https://x" << false;
}

void TestProjectLinks::addEnabled()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, project);
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, target);
    QFETCH(QString, address);
    QFETCH(bool, enabled);
    // Positional initialisation relies on the member order kind, project folder, source page,
    // address, target folder, target page, relation; if that order changes, these rows no longer
    // test what their names say.
    LinkEntryFields fields{kind, project, source, address, folder, target, LinkRelation::TargetInSubfolder};
    QCOMPARE(addAllowed(fields), enabled);
}

void TestProjectLinks::addAppendsInNewEntryModeAndOverwritesOtherwise()
{
    RunHarness h;
    // A main site with a Shop site inside it gives the target folder real pages to list.
    const QString main = h.path(QStringLiteral("main"));
    writeFixtureSite(main, SiteOptions{});
    writeFixtureSite(main + QStringLiteral("/Shop"), SiteOptions{});
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.actIniNew());
    doc.setProjectFolder(main + u'/');
    auto* links = doc.section<ProjectLinksSection>();
    QVERIFY(links);
    links->refillSourcePages(doc.projectFolder());
    // Source pages begin with a blank entry; the site map file is not listed.
    QCOMPARE(links->sourcePages.items,
             QStringList({QStringLiteral(" "), QStringLiteral("index.html"), QStringLiteral("page1.html"),
                          QStringLiteral("page2.html"), QStringLiteral("page3.html")}));

    links->newLink();
    QVERIFY(links->newLinkMode);
    links->sourcePages.select(QStringLiteral("page2.html"));
    links->targetFolder = main + QStringLiteral("/Shop/");
    // Changing the target folder refills the target pages and selects the blank entry, so Add
    // stays disabled until a page is chosen.
    links->targetFolderChanged(doc.projectFolder());
    QCOMPARE(links->targetPages.selectedText(), QStringLiteral(" "));
    QVERIFY(!links->addEnabled);
    links->targetPages.select(QStringLiteral("index.html"));
    // The Add state is not recomputed by the selection alone; this call must follow it.
    links->updateAddEnabled(doc.projectFolder());
    QVERIFY(links->addEnabled);
    // The first add appends, then clears the fields for the next entry.
    QVERIFY(links->add(doc));
    // Still in new-entry mode with cleared fields, ready for the next link.
    QVERIFY(links->newLinkMode);
    QCOMPARE(links->sourcePages.selected, 0);
    QVERIFY(links->targetFolder.isEmpty());
    QVERIFY(links->changed());
    QVERIFY(doc.isModified());

    links->sourcePages.select(QStringLiteral("page3.html"));
    // Switching to an outside address enables the address field and disables the project fields.
    links->setLinkKind(LinkKind::OutsideAddress);
    QVERIFY(links->addressEnabled);
    QVERIFY(!links->projectFieldsEnabled);
    links->externalUrl = QStringLiteral("https://example.org/");
    QVERIFY(links->add(doc));

    // A refused entry adds nothing and leaves new-entry mode as it was.
    links->sourcePages.select(QStringLiteral("page1.html"));
    // The target equals the project (without a slash), so the add is refused with one
    // FunctionError box.
    links->targetFolder = main;
    QVERIFY(!links->add(doc));
    QVERIFY(links->newLinkMode);
    QCOMPARE(h.dialogs.count(Kind::FunctionError), 1);

    QCOMPARE(links->links,
             (QList<ProjectLink>{{QStringLiteral("page2.html"), QStringLiteral("Shop/"),
                                  QStringLiteral("index.html"), QStringLiteral("0")},
                                 {QStringLiteral("page3.html"), QString(),
                                  QStringLiteral("https://example.org/"), QStringLiteral("1")}}));

    // Selecting a row leaves new-entry mode; Add then overwrites that row.
    links->selectRow(0, doc.projectFolder());
    QVERIFY(!links->newLinkMode);
    // Only the relation changes, so the overwritten row keeps its source and target and gets "../"
    // as folder; the row count stays 2.
    links->relation = LinkRelation::ProjectInSubfolder;
    QVERIFY(links->add(doc));
    QCOMPARE(links->links.size(), 2);
    QCOMPARE(links->links[0], (ProjectLink{QStringLiteral("page2.html"), QStringLiteral("../"),
                                           QStringLiteral("index.html"), QStringLiteral("0")}));
}

void TestProjectLinks::selectingRowsFillsTheEntryFields()
{
    RunHarness h;
    const QString main = h.path(QStringLiteral("sites/main"));
    writeFixtureSite(main, SiteOptions{});
    writeFixtureSite(main + QStringLiteral("/Shop"), SiteOptions{});
    // The parent "sites" folder gets a site too, so the "../" rows have target pages to select.
    writeFixtureSite(h.path(QStringLiteral("sites")), SiteOptions{});
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.actIniNew());
    auto* links = doc.section<ProjectLinksSection>();
    const QString project = main + u'/';
    links->refillSourcePages(project);
    // Rows cover a sub-folder target, a parent target, an outside address with an unlisted source,
    // and a parent stored with a backslash and a target page that does not exist.
    links->links = {
        {QStringLiteral("page1.html"), QStringLiteral("Shop/"), QStringLiteral("page2.html"),
         QStringLiteral("0")},
        {QStringLiteral("page2.html"), QStringLiteral("../"), QStringLiteral("page1.html"),
         QStringLiteral("0")},
        {QStringLiteral("gone.html"), QString(), QStringLiteral("https://example.org/"), QStringLiteral("1")},
        {QStringLiteral("page3.html"), QStringLiteral("..\\"), QStringLiteral("missing.html"),
         QStringLiteral("0")},
    };

    // The stored folder is resolved against the project folder, giving an absolute target folder
    // ending in a slash.
    links->selectRow(0, project);
    QCOMPARE(links->sourcePages.selectedText(), QStringLiteral("page1.html"));
    QCOMPARE(links->kind, LinkKind::ProjectPage);
    QCOMPARE(links->relation, LinkRelation::TargetInSubfolder);
    QCOMPARE(links->targetFolder, main + QStringLiteral("/Shop/"));
    QCOMPARE(links->targetPages.selectedText(), QStringLiteral("page2.html"));

    // "../" resolves to the project's parent folder, here the "sites/" path.
    links->selectRow(1, project);
    QCOMPARE(links->relation, LinkRelation::ProjectInSubfolder);
    QCOMPARE(links->targetFolder, h.path(QStringLiteral("sites/")));
    QCOMPARE(links->targetPages.selectedText(), QStringLiteral("page1.html"));

    links->selectRow(2, project);
    // A source page missing from the list leaves no selection (-1) instead of keeping the previous
    // one.
    QCOMPARE(links->sourcePages.selected, -1); // not listed
    QCOMPARE(links->kind, LinkKind::OutsideAddress);
    QCOMPARE(links->externalUrl, QStringLiteral("https://example.org/"));
    QVERIFY(links->targetFolder.isEmpty());

    // A parent row stored by Windows; its target page is not in the list.
    links->selectRow(3, project);
    QCOMPARE(links->relation, LinkRelation::ProjectInSubfolder);
    QCOMPARE(links->targetPages.selected, -1);
    // Selecting a row replaces the selection rather than adding to it.
    QCOMPARE(links->selectedRows, QList<int>{3});

    // parentFolder drops the last folder name and returns forward slashes with a trailing slash; a
    // path with no trailing separator loses its last name the same way.
    QCOMPARE(parentFolder(QStringLiteral("C:\\Sites\\Main\\Shop\\")), QStringLiteral("C:/Sites/Main/"));
    QCOMPARE(parentFolder(QStringLiteral("/sites/main/shop")), QStringLiteral("/sites/main/"));
}

void TestProjectLinks::deleteAsksFirstAndNeedsASelection()
{
    RunHarness h;
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.actIniNew());
    auto* links = doc.section<ProjectLinksSection>();
    const ProjectLink a{QStringLiteral("a.html"), QStringLiteral("S/"), QStringLiteral("x.html"),
                        QStringLiteral("0")};
    const ProjectLink b{QStringLiteral("b.html"), QString(), QStringLiteral("https://b"),
                        QStringLiteral("1")};
    const ProjectLink c{QStringLiteral("c.html"), QStringLiteral("../"), QStringLiteral("y.html"),
                        QStringLiteral("0")};
    links->links = {a, b, c};

    // With no row selected, delete only shows an info tip and asks nothing.
    QVERIFY(!links->deleteSelected(doc));
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::Info);
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgTipMarkEntry"));

    links->selectedRows = {0, 2};
    // Recorded dialogs answer questions from this queue; a No must leave every row and the changed
    // state alone.
    h.dialogs.answers = {BoxAnswer::No};
    QVERIFY(!links->deleteSelected(doc));
    QCOMPARE(links->links.size(), 3);
    QVERIFY(!links->changed());

    h.dialogs.answers = {BoxAnswer::Yes};
    // Yes removes rows 0 and 2, leaving only b, empties the selection and marks the section
    // changed.
    QVERIFY(links->deleteSelected(doc));
    QCOMPARE(links->links, QList<ProjectLink>{b});
    QVERIFY(links->selectedRows.isEmpty());
    QVERIFY(links->changed());
    const RecordingDialogs::Box& question = h.dialogs.boxes.back();
    QCOMPARE(question.kind, Kind::Question);
    QCOMPARE(question.text, QStringLiteral("MsgQuestionDelEntry"));
    // The delete question offers only Yes and No.
    QVERIFY(!question.withCancel);
}

void TestProjectLinks::tipsJoinThreeMessages()
{
    RunHarness h;
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    // The first two tip texts are separated by a blank line (CR LF twice), the second and third by
    // a single CR LF.
    doc.section<ProjectLinksSection>()->showTips(doc);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::Info);
    QCOMPARE(h.dialogs.boxes[0].text,
             QStringLiteral("MsgProjectLinkTip1\r\n\r\nMsgProjectLinkTip2\r\nMsgProjectLinkTip3"));
}

void TestProjectLinks::pageListingDestinations()
{
    TempDir dir;
    // The names mix letter case, a site map in two cases, a .htm, a text file and a page in a
    // sub-folder; only top-level .html files should be listed.
    for (const char* name : {"b.html", "A.html", "zqsitemap.html", "ZQSitemap.html", "c.htm", "notes.txt"})
        dir.write(QLatin1String(name), "x");
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    dir.write(QStringLiteral("sub/inner.html"), "x");

    PageDropDown dropDown{{QStringLiteral("old")}, 0};
    ListProjectPages(dir.path(), dropDown);
    // Only the exact site map name is left out; the list is sorted after its blank entry.
    QCOMPARE(dropDown.items, QStringList({QStringLiteral(" "), QStringLiteral("A.html"),
                                          QStringLiteral("b.html"), QStringLiteral("ZQSitemap.html")}));
    QCOMPARE(dropDown.selected, 0);

    // The list view has no blank entry; its captions are sorted here because only the drop-down's
    // order is checked. Its selection becomes 0 once it has items.
    PageListView view{{QStringLiteral("old")}, -1};
    ListProjectPages(dir.path(), view);
    QStringList captions = view.captions;
    captions.sort();
    QCOMPARE(captions, QStringList({QStringLiteral("A.html"), QStringLiteral("ZQSitemap.html"),
                                    QStringLiteral("b.html")}));
    QCOMPARE(view.selected, 0);

    QStringList pageList{QStringLiteral("old")};
    // The plain list holds full paths in the view's caption order, each as folder, slash and file
    // name.
    ListProjectPages(dir.path(), pageList);
    QCOMPARE(pageList.size(), view.captions.size());
    for (int i = 0; i < pageList.size(); ++i)
        QCOMPARE(pageList[i], dir.path() + u'/' + view.captions[i]);

    TempDir empty;
    // An existing but empty folder clears every destination: the drop-down keeps just its blank
    // entry, and the view's selection goes to -1.
    ListProjectPages(empty.path(), dropDown);
    ListProjectPages(empty.path(), view);
    ListProjectPages(empty.path(), pageList);
    QCOMPARE(dropDown.items, QStringList{QStringLiteral(" ")});
    QCOMPARE(dropDown.selected, 0);
    QVERIFY(view.captions.isEmpty());
    QCOMPARE(view.selected, -1);
    QVERIFY(pageList.isEmpty());
}

void TestProjectLinks::pageListingLeavesDestinationsOfAMissingFolder()
{
    TempDir dir;
    const QString missing = dir.file(QStringLiteral("nothing-here"));
    PageDropDown dropDown{{QStringLiteral(" "), QStringLiteral("kept.html")}, 1};
    PageListView view{{QStringLiteral("kept.html")}, 0};
    QStringList pageList{QStringLiteral("/kept.html")};
    // A missing folder, unlike an empty one, leaves all three destinations and the drop-down's
    // selection as they were.
    ListProjectPages(missing, dropDown);
    ListProjectPages(missing, view);
    ListProjectPages(missing, pageList);
    QCOMPARE(dropDown.items, QStringList({QStringLiteral(" "), QStringLiteral("kept.html")}));
    QCOMPARE(dropDown.selected, 1);
    QCOMPARE(view.captions, QStringList{QStringLiteral("kept.html")});
    QCOMPARE(pageList, QStringList{QStringLiteral("/kept.html")});
}

void TestProjectLinks::sectionRoundTripThroughTheDocument()
{
    RunHarness h;
    const QString site = siteIn(h);
    QString iniPath;
    // Rows cover a sub-folder link, a parent link and an outside address whose query must survive
    // the file.
    const QList<ProjectLink> rows{
        {QStringLiteral("shop.html"), QStringLiteral("Shop/"), QStringLiteral("index.html"),
         QStringLiteral("0")},
        {QStringLiteral("up.html"), QStringLiteral("../"), QStringLiteral("start.html"), QStringLiteral("0")},
        {QStringLiteral("ext.html"), QString(), QStringLiteral("https://example.org/?a=1"),
         QStringLiteral("1")},
    };
    {
        ProjectDocument doc(h.home(), h.dialogs, h.langFile());
        QVERIFY(doc.actIniNew());
        doc.setProjectFolder(site);
        auto* links = doc.section<ProjectLinksSection>();
        links->links = rows;
        // Rows set directly do not mark the section changed; without this call Save would not
        // write it. Save clears the changed state.
        doc.markChanged(*links);
        QVERIFY(doc.Save());
        QVERIFY(!links->changed());
        // The path is taken while the document still exists; it is used after the document goes
        // out of scope.
        iniPath = doc.settingsPath();
    }

    const ProfileFile ini(iniPath);
    const QString s = QStringLiteral("LINKS");
    // Keys expected in file order: SearchCount, then the six keys of row 1, row 2 and row 3,
    // numbered from 1.
    QStringList expectedKeys{QStringLiteral("SearchCount")};
    for (int n = 1; n <= 3; ++n)
        for (const char* k : {"ListSrc", "ListFolder", "ListDest", "ListExternal", "Search", "Replace"})
            expectedKeys << QLatin1String(k) + QString::number(n);
    QCOMPARE(ini.keys(s), expectedKeys);
    // The stored Search and Replace texts are built at save time from the row columns, the outside
    // row's from its address.
    QCOMPARE(ini.readString(s, QStringLiteral("SearchCount")), QStringLiteral("3"));
    QCOMPARE(ini.readString(s, QStringLiteral("Search1")), QStringLiteral("<a href=\"shop.html\">"));
    QCOMPARE(ini.readString(s, QStringLiteral("Replace1")), QStringLiteral("<a href=\"Shop/index.html\">"));
    QCOMPARE(ini.readString(s, QStringLiteral("Replace2")), QStringLiteral("<a href=\"../start.html\">"));
    QCOMPARE(ini.readString(s, QStringLiteral("ListFolder3")), QString());
    QCOMPARE(ini.readString(s, QStringLiteral("ListExternal3")), QStringLiteral("1"));
    QCOMPARE(ini.readString(s, QStringLiteral("Replace3")),
             QStringLiteral("<a href=\"https://example.org/?a=1\">"));

    {
        ProjectDocument doc(h.home(), h.dialogs, h.langFile());
        // Reloading for a run must give back equal rows, and index 0 is expected to report in use
        // while rows exist.
        QVERIFY(doc.loadForRun(iniPath));
        auto* links = doc.section<ProjectLinksSection>();
        QCOMPARE(links->links, rows);
        QVERIFY(doc.inUse(0));
        QCOMPARE(doc.navIndex(), 0);

        // Deleting every row and saving removes the section; the next run has no link step.
        links->links.clear();
        doc.markChanged(*links);
        QVERIFY(doc.Save());
    }
    // With no rows left, Save removed the LINKS section from the file.
    QVERIFY(!ProfileFile(iniPath).sectionExists(s));
    {
        ProjectDocument doc(h.home(), h.dialogs, h.langFile());
        QVERIFY(doc.loadForRun(iniPath));
        QVERIFY(doc.section<ProjectLinksSection>()->links.isEmpty());
        QVERIFY(!doc.inUse(0));
    }
    const RunResult result = h.runProject(iniPath);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // A project without the section runs to Ready without logging the link step's start line.
    QVERIFY(!RunHarness::logLines(result.logFile).contains(QStringLiteral("Start Link")));
}

void TestProjectLinks::sectionReadGivesEmptyColumnsForAbsentEntries()
{
    RunHarness h;
    // SearchCount says 2 but only part of row 1 is written; the project folder does not exist, and
    // loading does not need it.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), h.path(QStringLiteral("nowhere")),
                       QStringLiteral("[LINKS]\nSearchCount=2\nListSrc1=a.html\nListDest1=b.html\n"
                                      "ListExternal1=1\n"));
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.loadForRun(ini));
    // The count sets the row count: absent keys give empty columns, so row 2 is all empty strings.
    QCOMPARE(doc.section<ProjectLinksSection>()->links,
             (QList<ProjectLink>{
                 {QStringLiteral("a.html"), QString(), QStringLiteral("b.html"), QStringLiteral("1")},
                 {QString(), QString(), QString(), QString()}}));
    QVERIFY(doc.inUse(0));
}

void TestProjectLinks::runReplacesLinksInEveryPage()
{
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    // The site map is captured before the run to show it is not rewritten.
    const QByteArray sitemapBefore = bytesOf(site + QStringLiteral("/zqsitemap.html"));
    const QString search = anchor(QStringLiteral("page2.html"));
    const QString replace = anchor(QStringLiteral("Shop/index.html"));
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site, linksSection({{search, replace}}));

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    const QStringList pages = ListProjectPages(site);
    QCOMPARE(pages.size(), 4);
    // Log layout: start time, project folder, project name, "Start Link", four lines per page
    // (page line, file, search, replace), then the background path line and Ready.
    QStringList expectedLog{h.timeText() + QStringLiteral(" Start"),
                            QStringLiteral("Project Folder: ") + site, QStringLiteral("Project: site"),
                            QStringLiteral("Start Link")};
    for (const QString& page : pages)
        expectedLog << page + QStringLiteral("=3") << QStringLiteral("File = ") + page
                    << QStringLiteral("Search = ") + search << QStringLiteral("Replace = ") + replace;
    expectedLog << h.timeText() + QStringLiteral(" BG-Path: ") << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expectedLog);

    for (int page = 0; page <= 3; ++page) {
        const QString path = site + u'/' + pageFileName(page);
        // Each page must equal the reference replacement of its fixture lines, the start page
        // including the marker.
        const QStringList expected = replaced(markedPageLines(options, page), search, replace);
        QCOMPARE(RunHarness::pageLines(path), expected);
        // Pages are written as UTF-8 with BOM, CR LF after every line.
        QCOMPARE(bytesOf(path), encodePageLines(expected));
    }
    // The menu entry of the page links to the other project now.
    const QStringList page1 = RunHarness::pageLines(site + QStringLiteral("/page1.html"));
    // Page 1's menu line now starts with the new anchor and keeps its caption and closing tag.
    QVERIFY(std::any_of(page1.begin(), page1.end(), [&](const QString& line) {
        return line.trimmed() == replace + QStringLiteral("Page 2</a>");
    }));
    QCOMPARE(bytesOf(site + QStringLiteral("/zqsitemap.html")), sitemapBefore);
}

void TestProjectLinks::runAppliesPairsInOrderIgnoringCase()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.pages = 1;
    writeFixtureSite(site, options);
    // A page of our own: links in other letter case, a link with further attributes, and a
    // page that holds none of the links (it is rewritten all the same and gains a BOM).
    const QStringList links{
        QStringLiteral("<p><A HREF=\"Page1.HTML\">one</A> <a href=\"page1.html\">two</a></p>"),
        QStringLiteral("<p><a href=\"page1.html\" target=\"_blank\">kept</a></p>"),
        QStringLiteral("<p><a href=\"step.html\">chained</a></p>"),
        QStringLiteral("<p>Grüße</p>"),
    };
    // This page is written with LF endings and no BOM, so the run's rewrite must also convert its
    // endings.
    writeBytes(site + QStringLiteral("/links.html"), (links.join(QStringLiteral("\n")) + u'\n').toUtf8());
    writeBytes(site + QStringLiteral("/plain.html"), QByteArray("<p>no links</p>"));
    // Pairs: page1 to step, step to Shop/final, and plain.html with an empty replacement.
    const QString ini = h.writeProject(
        QStringLiteral("p.ini"), site,
        linksSection({{anchor(QStringLiteral("page1.html")), anchor(QStringLiteral("step.html"))},
                      {anchor(QStringLiteral("step.html")), anchor(QStringLiteral("Shop/final.html"))},
                      {anchor(QStringLiteral("plain.html")), QString()}}));

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // A later pair sees what the earlier ones made of the page.
    const QString finalLink = anchor(QStringLiteral("Shop/final.html"));
    // Both case forms of the page1 anchor end as the final link through step. The link with a
    // target attribute stays, because its text lacks the closing quote and bracket of the search
    // anchor. The non-ASCII line is unchanged.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/links.html")),
             QStringList({QStringLiteral("<p>") + finalLink + QStringLiteral("one</A> ") + finalLink +
                              QStringLiteral("two</a></p>"),
                          links[1], QStringLiteral("<p>") + finalLink + QStringLiteral("chained</a></p>"),
                          links[3]}));
    // plain.html holds none of the anchors, yet comes back with a BOM and a CR LF after its single
    // line.
    QCOMPARE(bytesOf(site + QStringLiteral("/plain.html")), QByteArray("\xEF\xBB\xBF<p>no links</p>\r\n"));

    // Every pair is logged for every page, the one without a replacement included.
    const QStringList log = RunHarness::logLines(result.logFile);
    const QString plain = site + QStringLiteral("/plain.html");
    // Eight lines from the one before "File =": the page line, the file line and three
    // search/replace pairs; an empty replacement still logs "Replace = ".
    const qsizetype at = log.indexOf(QStringLiteral("File = ") + plain);
    QVERIFY(at > 0);
    QCOMPARE(log.mid(at - 1, 8),
             QStringList({plain + QStringLiteral("=3"), QStringLiteral("File = ") + plain,
                          QStringLiteral("Search = ") + anchor(QStringLiteral("page1.html")),
                          QStringLiteral("Replace = ") + anchor(QStringLiteral("step.html")),
                          QStringLiteral("Search = ") + anchor(QStringLiteral("step.html")),
                          QStringLiteral("Replace = ") + finalLink,
                          QStringLiteral("Search = ") + anchor(QStringLiteral("plain.html")),
                          QStringLiteral("Replace = ")}));
}

void TestProjectLinks::runWithoutPairsOrSection_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("startLine");
    // A count of 0 ignores the Search1/Replace1 keys present; a count that is not a number behaves
    // the same; both still log "Start Link". Without the section, no step line appears.
    QTest::newRow("SearchCount 0")
        << "[LINKS]\nSearchCount=0\nSearch1=<a href=\"page1.html\">\nReplace1=<a href=\"x\">\n"
        << true;
    QTest::newRow("SearchCount not a number") << "[LINKS]\nSearchCount=many\n" << true;
    QTest::newRow("no section") << "" << false;
}

void TestProjectLinks::runWithoutPairsOrSection()
{
    QFETCH(QString, section);
    QFETCH(bool, startLine);
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site, section);
    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QStringList expected{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                         QStringLiteral("Project: site")};
    if (startLine)
        expected << QStringLiteral("Start Link");
    expected << h.timeText() + QStringLiteral(" BG-Path: ") << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile), expected);
    // Pages other than the start page are not touched.
    QCOMPARE(bytesOf(site + QStringLiteral("/page1.html")),
             (fixturePageLines(options, 1).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void TestProjectLinks::thirtyPairsReadAndWriteEachPageOnce()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    // Four extra pages plus the start page make five listed pages.
    options.pages = 4;
    writeFixtureSite(site, options);
    // Pair i leads p<i> to p<i+1>: only applying all 30 in order gives p31.
    QList<QPair<QString, QString>> pairs;
    for (int i = 1; i <= 30; ++i)
        pairs.append(
            {anchor(QStringLiteral("p%1.html").arg(i)), anchor(QStringLiteral("P%1.html").arg(i + 1))});
    for (int page = 1; page <= 4; ++page) {
        QStringList lines = fixturePageLines(options, page);
        // The inserted line holds two chain starts; "p17" joins half way through and must still
        // end at P31.
        lines.insert(5, QStringLiteral("<a href=\"p1.html\">chain</a><a href=\"p17.html\">mid</a>"));
        writeBytes(site + u'/' + pageFileName(page),
                   (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    const QString iniPath = h.writeProject(QStringLiteral("p.ini"), site, linksSection(pairs));

    // The step runs alone on a context built by hand, so the log holds only its own lines; the I/O
    // counters are reset just before so they count this step only.
    RunInputs inputs = h.inputsFor(iniPath, site);
    RunContext context(inputs, h.dialogs);
    context.Log.create(h.path(QStringLiteral("Prot")), h.now);
    context.ProjectIni = ProfileFile(iniPath);
    pageIoCounters() = PageIoCounters{};
    runProjectLinksStep(context);
    context.Log.close();

    const QStringList pages = ListProjectPages(site);
    QCOMPARE(pages.size(), 5);
    // However many pairs there are, each page is read once and written once.
    QCOMPARE(pageIoCounters().pagesRead, qint64(pages.size()));
    QCOMPARE(pageIoCounters().pagesWritten, qint64(pages.size()));

    for (int page = 1; page <= 4; ++page) {
        QStringList expected = fixturePageLines(options, page);
        expected.insert(5, QStringLiteral("<a href=\"P31.html\">chain</a><a href=\"P31.html\">mid</a>"));
        QCOMPARE(RunHarness::pageLines(site + u'/' + pageFileName(page)), expected);
    }

    QStringList expectedLog{QStringLiteral("Start Link")};
    for (const QString& page : pages) {
        expectedLog << page + QStringLiteral("=4") << QStringLiteral("File = ") + page;
        for (const auto& pair : pairs)
            expectedLog << QStringLiteral("Search = ") + pair.first
                        << QStringLiteral("Replace = ") + pair.second;
    }
    QCOMPARE(RunHarness::logLines(context.Log.fileName()), expectedLog);
    // After the step the context keeps the pair count and the texts of the last pair.
    QCOMPARE(context.SearchCount, 30);
    QCOMPARE(context.SearchText, pairs.last().first);
    QCOMPARE(context.ReplaceText, pairs.last().second);
}

void TestProjectLinks::runGivesWhatReplacingPairByPairGives_data()
{
    // The step does not try every pair on every line; whatever it skips must be what plain
    // replacing, pair after pair over the whole page, would have left alone.
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<QStringList>("replaces");
    QTest::addColumn<QStringList>("lines");

    // One long line with 40 menu anchors gives many near-matches: "page1.html" is a prefix of
    // "page10.html" to "page19.html" but the full anchor does not match them.
    QStringList foopad;
    for (int i = 1; i <= 40; ++i)
        foopad << anchor(QStringLiteral("page%1.html").arg(i)) + QStringLiteral("Page %1</a> | ").arg(i);
    // The last line ends with a partial anchor that cannot complete before the line ends.
    QTest::newRow("menu and footer lines, other letter case, a beginning too near the end")
        << QStringList{anchor(QStringLiteral("page2.html")), anchor(QStringLiteral("page10.html")),
                       anchor(QStringLiteral("page1.html"))}
        << QStringList{anchor(QStringLiteral("../two.html")), anchor(QStringLiteral("shop/page10.html")),
                       anchor(QStringLiteral("https://example.invalid/one"))}
        << QStringList{QStringLiteral("\t\t<a href=\"page10.html\">Page 10</a>"),
                       QStringLiteral("<A HREF=\"PAGE1.HTML\">one</A><a href=\"page3.html\">three</a>"),
                       QStringLiteral("plain text"),
                       QString(),
                       foopad.join(QString()),
                       QStringLiteral("ends in <a href=\"page1.ht")};
    // Cyclic pairs a to b, b to c, c to a: the anchor a becomes b, then c, then a again; the
    // anchor c changes only at the third pair.
    QTest::newRow("a later pair sees what an earlier one wrote, not the other way round")
        << QStringList{anchor(QStringLiteral("a.html")), anchor(QStringLiteral("b.html")),
                       anchor(QStringLiteral("c.html"))}
        << QStringList{anchor(QStringLiteral("b.html")), anchor(QStringLiteral("c.html")),
                       anchor(QStringLiteral("a.html"))}
        << QStringList{anchor(QStringLiteral("a.html")), anchor(QStringLiteral("c.html")),
                       anchor(QStringLiteral("b.html")) + anchor(QStringLiteral("A.HTML"))};
    // A search can begin inside a partial match of the same text; the matcher must restart there
    // to find the b anchor.
    QTest::newRow("beginnings that overlap")
        << QStringList{anchor(QStringLiteral("a.html")), anchor(QStringLiteral("b.html"))}
        << QStringList{anchor(QStringLiteral("x.html")), anchor(QStringLiteral("y.html"))}
        << QStringList{QStringLiteral("<a href=\"<a href=\"b.html\">x</a>")};
    // The first pair turns "<a href=\"abc" into "<a href=\"zbc", so the longer second search no
    // longer matches; the c anchor still becomes d.
    QTest::newRow("matches of two pairs overlapping")
        << QStringList{QStringLiteral("<a href=\"a"), QStringLiteral("<a href=\"ab"),
                       anchor(QStringLiteral("c.html"))}
        << QStringList{QStringLiteral("<a href=\"z"), QStringLiteral("<a href=\"y"),
                       anchor(QStringLiteral("d.html"))}
        << QStringList{QStringLiteral("<a href=\"abc.html\">") + anchor(QStringLiteral("c.html"))};
    QTest::newRow("search texts without a common beginning, letters outside ASCII")
        << QStringList{anchor(QStringLiteral("Über.html")), QStringLiteral("grüße"),
                       anchor(QStringLiteral("Ärger.html"))}
        << QStringList{anchor(QStringLiteral("ueber.html")), QStringLiteral("Hallo"),
                       anchor(QStringLiteral("aerger.html"))}
        << QStringList{QStringLiteral("<A HREF=\"über.HTML\">GRÜßE</A>"),
                       QStringLiteral("<a href=\"ärger.html\">x</a> Grüße")};
    QTest::newRow("shared beginning outside ASCII")
        << QStringList{anchor(QStringLiteral("Über.html")), anchor(QStringLiteral("Übel.html"))}
        << QStringList{anchor(QStringLiteral("1.html")), anchor(QStringLiteral("2.html"))}
        << QStringList{QStringLiteral("<a href=\"üBEL.html\"><a href=\"über.html\">")};
    // The emoji is a surrogate pair. The first pair turns it into smile; the second later writes
    // an emoji anchor, which the already-applied first pair does not touch again.
    QTest::newRow("a character beyond the basic plane in a search text")
        << QStringList{anchor(QStringLiteral("\U0001F600.html")), anchor(QStringLiteral("page1.html"))}
        << QStringList{anchor(QStringLiteral("smile.html")), anchor(QStringLiteral("\U0001F600.html"))}
        << QStringList{anchor(QStringLiteral("\U0001F600.html")) + anchor(QStringLiteral("PAGE1.html"))};
    // U+212A and U+017F are upper- and lower-case forms outside ASCII; whatever QString's
    // case-insensitive replace does with them, the step must do the same.
    QTest::newRow("characters outside ASCII whose letter case is s and k")
        << QStringList{anchor(QStringLiteral("kiosk.html")), anchor(QStringLiteral("page1.html"))}
        << QStringList{anchor(QStringLiteral("shop/kiosk.html")), anchor(QStringLiteral("one.html"))}
        << QStringList{anchor(QStringLiteral("\u212Aio\u017Fk.html")) + anchor(QStringLiteral("page1.html")),
                       anchor(QStringLiteral("KIOSK.html"))};
    // The line itself holds LF and CR CR, so the page has more lines than the list; both sides are
    // compared after the same split.
    QTest::newRow("line breaks of every kind")
        << QStringList{anchor(QStringLiteral("a.html")), anchor(QStringLiteral("b.html"))}
        << QStringList{anchor(QStringLiteral("x.html")), anchor(QStringLiteral("y.html"))}
        << QStringList{anchor(QStringLiteral("a.html")) + QStringLiteral("\n") +
                       anchor(QStringLiteral("B.html")) + QStringLiteral("\r\r") +
                       anchor(QStringLiteral("a.html"))};
    // An empty replacement is skipped by the reference, so the b anchor must stay while a and c
    // change.
    QTest::newRow("a pair without replacement between two others")
        << QStringList{anchor(QStringLiteral("a.html")), anchor(QStringLiteral("b.html")),
                       anchor(QStringLiteral("c.html"))}
        << QStringList{anchor(QStringLiteral("x.html")), QString(), anchor(QStringLiteral("y.html"))}
        << QStringList{anchor(QStringLiteral("a.html")) + anchor(QStringLiteral("b.html")) +
                       anchor(QStringLiteral("c.html"))};
}

void TestProjectLinks::runGivesWhatReplacingPairByPairGives()
{
    QFETCH(QStringList, searches);
    QFETCH(QStringList, replaces);
    QFETCH(QStringList, lines);
    QList<QPair<QString, QString>> pairs;
    QStringList expected = lines;
    for (qsizetype i = 0; i < searches.size(); ++i) {
        pairs.append({searches.at(i), replaces.at(i)});
        if (!replaces.at(i).isEmpty())
            expected = replaced(expected, searches.at(i), replaces.at(i));
    }
    // Each row must change something, so a step that writes pages unchanged cannot pass.
    QVERIFY(expected != lines);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(site));
    writeBytes(site + QStringLiteral("/t.html"),
               (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    const QString iniPath = h.writeProject(QStringLiteral("p.ini"), site, linksSection(pairs));
    RunInputs inputs = h.inputsFor(iniPath, site);
    RunContext context(inputs, h.dialogs);
    context.Log.create(h.path(QStringLiteral("Prot")), h.now);
    context.ProjectIni = ProfileFile(iniPath);
    runProjectLinksStep(context);
    context.Log.close();

    // The expected lines are joined and split again with splitLines, so both sides break lines the
    // same way.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/t.html")),
             splitLines(expected.join(QStringLiteral("\r\n"))));
}

void TestProjectLinks::randomPairsGiveWhatReplacingPairByPairGives()
{
    // Many pages and pair lists built from a few pieces, so that shared beginnings, keys of
    // every length, matches in other letter case, overlaps and replacements that make or
    // break later matches all come up; the page bytes and the line way must both agree with
    // plain replacing.
    const QStringList names{"p1.html", "p12.html", "P1.HTML", "p123.html",
                            "p2.html", "q.html",   "p1.htm",  "\u00e4.html"};
    // Noise pieces include partial and upper-case anchor starts, the Kelvin sign and a non-ASCII
    // letter, so near-matches and case folding come up.
    const QStringList noise{"<a href=\"", "\">", "x", " | ", "</a>", "<A HREF=\"", "\u212A", "\u00e4"};
    // A fixed seed makes every run produce the same 300 rounds, so a reported round number can be
    // reproduced.
    QRandomGenerator random(1212);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(site));
    for (int round = 0; round < 300; ++round) {
        QList<QPair<QString, QString>> pairs;
        // One to seven pairs; about one search in six is a bare name, not an anchor, and about one
        // replacement in five is empty.
        for (int i = 1 + random.bounded(7); i > 0; --i) {
            const QString search = random.bounded(6) == 0 ? names.at(random.bounded(names.size()))
                                                          : anchor(names.at(random.bounded(names.size())));
            const QString replace =
                random.bounded(5) == 0 ? QString() : anchor(names.at(random.bounded(names.size())));
            pairs.append({search, replace});
        }
        QStringList lines;
        // One to four lines of up to eleven pieces each; a line may be empty.
        for (int l = 1 + random.bounded(4); l > 0; --l) {
            QString line;
            for (int k = random.bounded(12); k > 0; --k)
                line += random.bounded(2) ? anchor(names.at(random.bounded(names.size())))
                                          : noise.at(random.bounded(noise.size()));
            lines << line;
        }
        QStringList expected = lines;
        for (const auto& pair : pairs)
            if (!pair.second.isEmpty())
                expected = replaced(expected, pair.first, pair.second);

        writeBytes(site + QStringLiteral("/t.html"),
                   (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        const QString iniPath = h.writeProject(QStringLiteral("p.ini"), site, linksSection(pairs));
        RunInputs inputs = h.inputsFor(iniPath, site);
        RunContext context(inputs, h.dialogs);
        context.ProjectIni = ProfileFile(iniPath);
        runProjectLinksStep(context);
        if (RunHarness::pageLines(site + QStringLiteral("/t.html")) != expected) {
            QString pairText;
            for (const auto& pair : pairs)
                pairText += pair.first + QStringLiteral(" => ") + pair.second + u'\n';
            // The failure message gives the round, every pair and the input lines so the case can
            // be rebuilt.
            QFAIL(qPrintable(QStringLiteral("round %1\n%2%3").arg(round).arg(pairText, lines.join(u'\n'))));
        }
    }
}

void TestProjectLinks::unwritablePageEndsTheRun()
{
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const QString search = anchor(QStringLiteral("page2.html"));
    const QString replace = anchor(QStringLiteral("Shop/index.html"));
    // A HEADER section is added so a later module exists, which a failed link step must keep from
    // running.
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site,
                       linksSection({{search, replace}}) +
                           QStringLiteral("[HEADER]\nCount=1\nSubject1=Brindle Demo\nLink1=x\n"));
    const QStringList pages = ListProjectPages(site);
    QCOMPARE(pages.size(), 4);
    // The second page in run order, unless that is the start page, whose marker must be
    // written for the run to get that far.
    const int failingAt = pages[1].endsWith(QStringLiteral("/index.html")) ? 2 : 1;
    const QString failing = pages[failingAt];
    // Every write except the chosen page's is allowed.
    WriteFaultGuard guard([failing](const QString& path) { return path != failing; });

    const RunResult result = h.runProject(ini);
    // The run fails with a single FunctionError box: the general error key, CR LF, and the
    // cannot-write message for that page.
    QCOMPARE(result.outcome, RunOutcome::Failed);

    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actStartProjectExecute"));
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgErrorGeneral\r\n") + cannotWriteMessage(failing));

    // The log ends with the failing page's lines: no later page, no later module, no Ready.
    QStringList expectedLog{h.timeText() + QStringLiteral(" Start"),
                            QStringLiteral("Project Folder: ") + site, QStringLiteral("Project: site"),
                            QStringLiteral("Start Link")};
    // The failing page's four log lines are present, since it was searched before its write
    // failed.
    for (int i = 0; i <= failingAt; ++i)
        expectedLog << pages[i] + QStringLiteral("=3") << QStringLiteral("File = ") + pages[i]
                    << QStringLiteral("Search = ") + search << QStringLiteral("Replace = ") + replace;
    QCOMPARE(RunHarness::logLines(result.logFile), expectedLog);

    // Pages before stay rewritten; the failing page and the ones after are as they were.
    auto pageNumber = [&](const QString& path) {
        for (int page = 0; page <= 3; ++page)
            if (path.endsWith(u'/' + pageFileName(page)))
                return page;
        return -1;
    };
    for (int i = 0; i < 4; ++i) {
        const QStringList before = markedPageLines(options, pageNumber(pages[i]));
        // Pages before the failing one are rewritten; the failing page and later ones keep their
        // marked fixture lines.
        QCOMPARE(RunHarness::pageLines(pages[i]), i < failingAt ? replaced(before, search, replace) : before);
    }
}

void TestProjectLinks::pageWithInvalidUtf8IsRewrittenWithAWarning()
{
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    const QString path = site + QStringLiteral("/page1.html");
    QByteArray bytes = encodePageLines(fixturePageLines(options, 1));
    // A single 0xFF byte, never valid in UTF-8, goes right after the anchor that will be replaced.
    bytes.replace("<a href=\"page2.html\">", "<a href=\"page2.html\">\xFF");
    writeBytes(path, bytes);
    const QString search = anchor(QStringLiteral("page2.html"));
    const QString replace = anchor(QStringLiteral("two.html"));
    const RunResult result =
        h.runProject(h.writeProject(QStringLiteral("p.ini"), site, linksSection({{search, replace}})));
    QCOMPARE(result.outcome, RunOutcome::Ready);

    const QStringList log = RunHarness::logLines(result.logFile);
    const QString warning = QStringLiteral("    WARNING: ") + path +
                            QStringLiteral(" is not valid UTF-8; invalid bytes were replaced");
    // The warning appears exactly once, right after that page's Replace line.
    QCOMPARE(log.count(warning), 1);
    // The warning follows the page's own lines.
    QCOMPARE(log.at(log.indexOf(warning) - 1), QStringLiteral("Replace = ") + replace);
    const QByteArray written = bytesOf(path);
    // The bad byte comes back as U+FFFD (EF BF BD) after the new anchor, and the old anchor is
    // gone.
    QVERIFY(written.contains("<a href=\"two.html\">\xEF\xBF\xBD"));
    QVERIFY(!written.contains("page2.html\">"));
}

void TestProjectLinks::runLeavesNoFilesBehind()
{
    // Pages are swapped with their new text; the old texts must be gone when the run ends,
    // and every page keeps its permissions.
    RunHarness h;
    const SiteOptions options;
    const QString site = siteIn(h, options);
    // Owner read/write plus group read, with no access for others, makes it visible whether the
    // rewrite keeps the permissions.
    QFile::setPermissions(site + QStringLiteral("/page2.html"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Hidden files are listed too, so a leftover old or temporary page file would show up in the
    // comparison.
    const QStringList before = QDir(site).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QFile::Permissions permissions = QFile::permissions(site + QStringLiteral("/page2.html"));
    QVERIFY(!(permissions & QFile::ReadOther));
    const RunResult result = h.runProject(h.writeProject(
        QStringLiteral("p.ini"), site,
        linksSection({{anchor(QStringLiteral("page1.html")), anchor(QStringLiteral("x.html"))}})));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(QDir(site).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    QCOMPARE(QFile::permissions(site + QStringLiteral("/page2.html")), permissions);
    // Page 2 really was rewritten, so the permission check applies to a replaced file.
    QVERIFY(bytesOf(site + QStringLiteral("/page2.html")).contains("<a href=\"x.html\">"));
}

// Runs the suite with a QCoreApplication and no GUI; the moc include is needed because the
// Q_OBJECT test class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestProjectLinks)
#include "tst_ProjectLinks.moc"
