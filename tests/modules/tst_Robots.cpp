/*
 * Checks the robots page section of a project document and the run step that writes robots.txt
 * into the site folder. The data-driven runStep test feeds [ROBOT] settings text built by
 * robotSection to a harness run, then compares log lines, written bytes and the kept-aside old
 * file. The other tests drive RobotsSection through the Page fixture: the create and sitemap
 * switches, line selection, edit and new-line modes, deletion, the enable flags and saving and
 * rereading the section. One test hands a written file to Python's urllib.robotparser. Most page
 * tests call setCreate first, because that call puts the heading lines in place that later indices
 * rely on.
 */
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/seo/Robots.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;
using RuleKind = RobotsSection::RuleKind;

// Qt Test collects every private slot as a test; each slot named with a _data suffix supplies the
// rows for the slot of the same name without it.
class TestRobots : public QObject
{
    Q_OBJECT
  private slots:
    void runStep_data();
    void runStep();
    void composedFileIsReadByRobotParser();
    void refusedWriteEndsTheRun();
    void createSwitch_data();
    void createSwitch();
    void createSwitchNeedsSiteAddress();
    void sitemapSwitch_data();
    void sitemapSwitch();
    void sitemapSwitchNeedsSiteAddress();
    void newLinesStayBeforeSitemapReference();
    void ruleLines();
    void selectingLines_data();
    void selectingLines();
    void editModeReplacesTheSelectedLine();
    void replacingAMissingLineIsReported();
    void deletingAsks();
    void addCommandsFollowTheFields();
    void sectionSaveAndReadRoundTrip();
};

namespace
{

// The separator line as the page stores it, three blanks. Saved settings values lose their
// surrounding blanks, so a reread separator comes back as an empty string.
const QString kSep = QStringLiteral("   ");

// Builds the [ROBOT] settings text a run reads. Count defaults to the number of lines but can be
// set higher to leave entries missing, and entries are numbered from 1. Example: create true,
// lines {"User-agent: *"}, count 2 gives Create=1, Sitemap=0, Count=2 and only Robot1=User-agent:
// *.
QString robotSection(bool create, const QStringList& lines, int count = -1)
{
    QString text = QStringLiteral("[ROBOT]\nCreate=%1\nSitemap=0\nCount=%2\n")
                       .arg(create ? 1 : 0)
                       .arg(count < 0 ? lines.size() : count);
    for (int i = 0; i < lines.size(); ++i)
        text += QStringLiteral("Robot%1=%2\n").arg(i + 1).arg(lines.at(i));
    return text;
}

// Expected bytes of a written file: each line in UTF-8 followed by CR LF, the last one included.
// An empty list gives an empty array.
QByteArray crlfBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// A failed open returns from this helper only, but QVERIFY still records the failure for the
// running test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A document with a site address, as the robots page sees it.
struct Page {
    // Declared before doc because members are built in declaration order, and doc's initializer
    // reads the home folder, dialogs and language file from h.
    RunHarness h;
    ProjectDocument doc{h.home(), h.dialogs, h.langFile()};
    // Points into doc and lives only as long as doc; it is set in the constructor after the site
    // address, so it is null only while the constructor runs.
    RobotsSection* robots = nullptr;
    explicit Page(const QString& url = QStringLiteral("https://example.com/"))
    {
        // The address is set before the tests run, because setCreate and setSitemap refuse a blank
        // one.
        doc.setSiteUrl(url);
        robots = doc.section<RobotsSection>();
    }
};

} // namespace

// Each row gives the release passed to the fixture site, the settings text, whether an old
// robots.txt already exists, the expected file lines and the expected step log.
void TestRobots::runStep_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QStringList>("written"); // empty: no file written
    QTest::addColumn<QStringList>("stepLog");

    // The empty strings must come out as empty lines, so an empty entry is written as CR LF alone
    // and not skipped.
    const QStringList lines{QStringLiteral("#robots.txt for https://example.com/"),
                            QString(),
                            QStringLiteral("User-agent: *"),
                            QStringLiteral("Disallow: /private/"),
                            QString(),
                            QStringLiteral("Sitemap: https://example.com/sitemap.xml")};
    const QString start = QStringLiteral("robots Start");
    const QString end = QStringLiteral("robots End");
    const QString written = QStringLiteral("robots.txt was written");
    // Releases 12 and 13 must give the same file and the same log for the same section.
    for (int release : {12, 13}) {
        QTest::addRow("r%d: new file", release)
            << release << robotSection(true, lines) << false << lines << QStringList{start, written, end};
        QTest::addRow("r%d: old file kept aside", release)
            << release << robotSection(true, lines) << true << lines
            << QStringList{start, QStringLiteral("robots old file renamed in %1"), written, end};
    }
    // An existing file is left untouched and is not renamed when there is nothing to write.
    QTest::newRow("Create with Count 0 writes nothing")
        << 13 << robotSection(true, {}) << true << QStringList{} << QStringList{start, end};
    QTest::newRow("Create off writes nothing")
        << 12 << robotSection(false, lines) << false << QStringList{} << QStringList{start, end};
    // Count 2 with only Robot1 present writes two lines, the second one empty.
    QTest::newRow("Count counts, not the entries: a missing entry is an empty line")
        << 13 << robotSection(true, {QStringLiteral("User-agent: *")}, 2) << false
        << QStringList{QStringLiteral("User-agent: *"), QString()} << QStringList{start, written, end};
    // Without a [ROBOT] section the step logs neither Start nor End.
    QTest::newRow("no section: no lines at all") << 13 << QString() << true << QStringList{} << QStringList{};
}

// Builds a fixture site, optionally puts an old robots.txt there, runs a project holding the row's
// section and checks the log, the target file and the kept-aside copy.
void TestRobots::runStep()
{
    QFETCH(int, release);
    QFETCH(QString, section);
    QFETCH(bool, existing);
    QFETCH(QStringList, written);
    QFETCH(QStringList, stepLog);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = release;
    writeFixtureSite(site, options);
    const QString target = site + QStringLiteral("/robots.txt");
    // CR LF endings, so the copy can be compared byte for byte after the rename.
    const QByteArray old = "User-agent: *\r\nDisallow: /\r\n";
    if (existing)
        writeFile(target, old);
    // The kept-aside name the run is expected to use; rows without a rename check that no file of
    // this name appears.
    const QString backup = site + QStringLiteral("/robots_20241209143905.txt");

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("r.ini"), site, section));
    QCOMPARE(result.outcome, RunOutcome::Ready);

    QStringList log = stepLog;
    // Only the rename line carries %1; it is filled with the full kept-aside path.
    for (QString& line : log)
        if (line.contains(QLatin1String("%1")))
            line = line.arg(backup);
    // Every successful run ends its log with Ready.
    log << QStringLiteral("Ready");
    // The first four log lines are skipped; the comparison starts at the step's own lines.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4), log);
    // An empty written list covers both "nothing to write" and "no section": the old file, if any,
    // stays as it was and nothing is kept aside.
    if (written.isEmpty()) {
        QCOMPARE(QFileInfo::exists(target), existing);
        if (existing)
            QCOMPARE(readFileBytes(target), old);
        QVERIFY(!QFileInfo::exists(backup));
    } else {
        // System code page (UTF-8 here) without byte-order mark, CR LF after every line.
        QCOMPARE(readFileBytes(target), crlfBytes(written));
        QCOMPARE(QFileInfo::exists(backup), existing);
        if (existing)
            QCOMPARE(readFileBytes(backup), old);
    }
    // No row may raise a dialog box, not even when an old file is renamed.
    QVERIFY(h.dialogs.boxes.empty());
}

// A refused write of robots.txt must end the run as Failed after the old file was already renamed,
// and the [TABLE] section added after [ROBOT] must not run.
void TestRobots::refusedWriteEndsTheRun()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    const QString target = site + QStringLiteral("/robots.txt");
    writeFile(target, "old");
    const QString ini = h.writeProject(QStringLiteral("r.ini"), site,
                                       robotSection(true, {QStringLiteral("User-agent: *")}) +
                                           QStringLiteral("[TABLE]\nCount=0\n"));
    // The hook answers false only for paths ending in robots.txt, so every other write goes on.
    setWriteFaultHookForTesting(
        [](const QString& path) { return !path.endsWith(QLatin1String("robots.txt")); });
    const RunResult result = h.runProject(ini);
    // Reset before any QCOMPARE, since a failing comparison returns at once and would leave the
    // hook in place for later tests.
    setWriteFaultHookForTesting({});

    QCOMPARE(result.outcome, RunOutcome::Failed);
    // The log stops after the rename line: no "was written", no End, no Ready and no line from the
    // [TABLE] module.
    const QString backup = site + QStringLiteral("/robots_20241209143905.txt");
    // The old file stays kept aside; later modules do not run.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4),
             (QStringList{QStringLiteral("robots Start"),
                          QStringLiteral("robots old file renamed in ") + backup}));
    QCOMPARE(readFileBytes(backup), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("actStartProjectExecute"));
    // The box text is the general error key, CR LF, then the target path.
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgErrorGeneral\r\nIn ") + target +
                                          QStringLiteral(" kann nicht geschrieben werden"));
}

// A file composed on the page, saved and written by a run, as a crawler reads it.
void TestRobots::composedFileIsReadByRobotParser()
{
    // Without python3 the test is skipped rather than failed.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed; robots.txt is not checked by urllib.robotparser");

    Page p;
    const QString site = p.h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    // A new settings file is started with the fixture site as project folder, so the run after
    // actIniSave writes into that site.
    p.doc.actIniNew();
    p.doc.setProjectFolder(site);
    p.doc.setSiteUrl(QStringLiteral("https://example.com/"));
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->setSitemap(p.doc, true);
    p.robots->setRobotName(p.doc, QStringLiteral("*"));
    QVERIFY(p.robots->actRobotAddRobot(p.doc));
    p.robots->setKind(p.doc, RuleKind::Disallow);
    // The backslash is turned into a slash, and the folder gains a leading and trailing slash:
    // "private\data" becomes "Disallow: /private/data/".
    p.robots->setFolder(p.doc, QStringLiteral("private\\data"));
    QVERIFY(p.robots->actRobotAdd(p.doc));
    p.robots->setKind(p.doc, RuleKind::Disallow);
    p.robots->setFolder(p.doc, QStringLiteral("tmp"));
    QVERIFY(p.robots->actRobotAdd(p.doc));
    // Editing the nested rule and adding it back unchanged keeps it a nested folder.
    const int nested = int(p.robots->lines.indexOf(QStringLiteral("Disallow: /private/data/")));
    QVERIFY(nested > 0);
    // Selecting the rule reads the folder back as "private/data"; setting that same value and
    // adding again must give the same line and not a flattened or doubled one.
    p.robots->selectLine(p.doc, nested);
    p.robots->setFolder(p.doc, p.robots->folder);
    QVERIFY(p.robots->actRobotAdd(p.doc));
    // New rules sit before the last separator and the sitemap reference, because the sitemap
    // switch is on.
    QCOMPARE(p.robots->lines,
             (QStringList{QStringLiteral("#robots.txt MsgTo https://example.com/"), kSep, QString(),
                          QStringLiteral("User-agent: *"), QStringLiteral("Disallow: /private/data/"),
                          QStringLiteral("Disallow: /tmp/"), kSep,
                          QStringLiteral("Sitemap: https://example.com/sitemap.xml")}));
    // The run reads the saved settings file, not the page's state in memory.
    QVERIFY(p.doc.actIniSave());

    const RunResult result = p.h.runProject(p.doc.settingsPath());
    QCOMPARE(result.outcome, RunOutcome::Ready);
    const QString file = site + QStringLiteral("/robots.txt");
    QVERIFY(QFileInfo::exists(file));

    // The file is opened with newline='' so the CR LF endings reach splitlines unchanged. The
    // script prints one JSON object with four can_fetch answers and the sitemap list.
    const QString script =
        QStringLiteral("import json, sys, urllib.robotparser\n"
                       "rp = urllib.robotparser.RobotFileParser()\n"
                       "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
                       "    rp.parse(f.read().splitlines())\n"
                       "base = 'https://example.com/'\n"
                       "print(json.dumps({\n"
                       "    'nested': rp.can_fetch('AnyBot', base + 'private/data/page.html'),\n"
                       "    'tmp': rp.can_fetch('*', base + 'tmp/x.html'),\n"
                       "    'sibling': rp.can_fetch('AnyBot', base + 'private/other.html'),\n"
                       "    'page': rp.can_fetch('AnyBot', base + 'index.html'),\n"
                       "    'sitemaps': rp.site_maps()}))\n");
    QProcess process;
    // With -c, the path after the script becomes sys.argv[1].
    process.start(python, {QStringLiteral("-c"), script, file});
    // Waits at most 30 seconds; a stderr dump is shown if Python exits with an error.
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QJsonObject answer = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // Each toBool default is the opposite of the expected answer, so a missing key fails the
    // comparison instead of passing.
    QCOMPARE(answer.value(QStringLiteral("nested")).toBool(true), false);
    QCOMPARE(answer.value(QStringLiteral("tmp")).toBool(true), false);
    // A sibling under /private/ stays allowed: only the nested folder is blocked.
    QCOMPARE(answer.value(QStringLiteral("sibling")).toBool(false), true);
    QCOMPARE(answer.value(QStringLiteral("page")).toBool(false), true);
    QCOMPARE(answer.value(QStringLiteral("sitemaps")).toVariant().toStringList(),
             QStringList{QStringLiteral("https://example.com/sitemap.xml")});
}

// setCreate puts the heading with the current site address and a separator first. An empty list
// also gets one empty line after them, and an old heading at the top is replaced in place instead
// of being doubled.
void TestRobots::createSwitch_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    const QString heading = QStringLiteral("#robots.txt MsgTo https://example.com/");
    QTest::newRow("empty list") << QStringList{} << QStringList{heading, kSep, QString()};
    QTest::newRow("list without heading") << QStringList{QStringLiteral("User-agent: *")}
                                          << QStringList{heading, kSep, QStringLiteral("User-agent: *")};
    QTest::newRow("old heading is refreshed")
        << QStringList{QStringLiteral("#robots.txt MsgTo http://old.example"), kSep,
                       QStringLiteral("User-agent: *")}
        << QStringList{heading, kSep, QStringLiteral("User-agent: *")};
}

// Turning create on runs the page's new command as well: robotName starts as "left over" to show
// that it is cleared.
void TestRobots::createSwitch()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    Page p;
    p.robots->lines = before;
    p.robots->robotName = QStringLiteral("left over");
    QVERIFY(p.robots->setCreate(p.doc, true));
    QCOMPARE(p.robots->lines, after);
    QVERIFY(p.robots->create && p.robots->sitemapSwitchEnabled && p.robots->listEnabled &&
            p.robots->newEnabled);
    // The new command ran: empty fields, kind allow, new-line mode.
    QVERIFY(p.robots->robotName.isEmpty() && p.robots->fieldsEnabled);
    QCOMPARE(p.robots->kind, RuleKind::Allow);
    QCOMPARE(p.robots->mode, RobotsSection::Mode::NewLine);
    // changed() compares against the loaded state; isModified covers the whole document.
    QVERIFY(p.robots->changed() && p.doc.isModified());
    QVERIFY(p.h.dialogs.boxes.empty());

    // Turning it off disables the page but keeps the lines.
    QVERIFY(!p.robots->setCreate(p.doc, false));
    QCOMPARE(p.robots->lines, after);
    QVERIFY(!p.robots->sitemapSwitchEnabled && !p.robots->listEnabled && !p.robots->fieldsEnabled);
}

// An address of only blanks counts as missing: create stays off and one FunctionError box names
// the switch's operation.
void TestRobots::createSwitchNeedsSiteAddress()
{
    Page p(QStringLiteral("  "));
    QVERIFY(!p.robots->setCreate(p.doc, true));
    QVERIFY(!p.robots->create);
    QVERIFY(!p.robots->sitemapSwitchEnabled);
    QCOMPARE(p.h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(p.h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(p.h.dialogs.boxes[0].operation, QStringLiteral("sckbRobotCreateClick"));
    QCOMPARE(p.h.dialogs.boxes[0].text, QStringLiteral("Msg_SM_URL"));
    // No heading line is built from the blank address.
    QVERIFY(!p.robots->lines.contains(QStringLiteral("#robots.txt MsgTo   ")));
}

// The reference is always "<address>/sitemap.xml", with the slash added only when the address
// lacks one. Turning the switch on appends a separator and the reference; a reference already
// present is rewritten with the current address. Turning it off removes only the last line when it
// is a reference and keeps the separator above it.
void TestRobots::sitemapSwitch_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("after");

    const QStringList body{QStringLiteral("#robots.txt MsgTo x"), kSep, QStringLiteral("User-agent: *")};
    QTest::newRow("address with slash")
        << QStringLiteral("x/") << body << true
        << (body + QStringList{kSep, QStringLiteral("Sitemap: x/sitemap.xml")});
    QTest::newRow("address without slash")
        << QStringLiteral("x") << body << true
        << (body + QStringList{kSep, QStringLiteral("Sitemap: x/sitemap.xml")});
    QTest::newRow("empty list") << QStringLiteral("x") << QStringList{} << true
                                << QStringList{kSep, QStringLiteral("Sitemap: x/sitemap.xml")};
    QTest::newRow("existing reference is refreshed")
        << QStringLiteral("https://new.example")
        << (body + QStringList{kSep, QStringLiteral("Sitemap: old/sitemap.xml")}) << true
        << (body + QStringList{kSep, QStringLiteral("Sitemap: https://new.example/sitemap.xml")});
    QTest::newRow("off removes only the reference")
        << QStringLiteral("x") << (body + QStringList{kSep, QStringLiteral("Sitemap: x/sitemap.xml")})
        << false << (body + QStringList{kSep});
    QTest::newRow("off leaves other last lines") << QStringLiteral("x") << body << false << body;
}

// changed() must be true in every row, even the last one where the lines stay as they were, since
// the switch value itself changed.
void TestRobots::sitemapSwitch()
{
    QFETCH(QString, url);
    QFETCH(QStringList, before);
    QFETCH(bool, on);
    QFETCH(QStringList, after);
    Page p(url);
    p.robots->lines = before;
    p.robots->setSitemap(p.doc, on);
    QCOMPARE(p.robots->lines, after);
    QCOMPARE(p.robots->sitemap, on);
    QVERIFY(p.robots->changed());
    QVERIFY(p.h.dialogs.boxes.empty());
}

void TestRobots::sitemapSwitchNeedsSiteAddress()
{
    // An empty address: the switch stays off and the list is left as it was.
    Page p{QString()};
    const QStringList body{QStringLiteral("#robots.txt MsgTo x"), kSep, QStringLiteral("User-agent: *")};
    p.robots->lines = body;
    p.robots->setSitemap(p.doc, true);
    QCOMPARE(p.robots->lines, body);
    // Left off: new lines must not go before the last two lines of a list without reference.
    QVERIFY(!p.robots->sitemap);
    QCOMPARE(p.h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(p.h.dialogs.boxes[0].operation, QStringLiteral("sckbRobotSMClick"));
    QCOMPARE(p.h.dialogs.boxes[0].text, QStringLiteral("Msg_SM_URL"));
}

// While the sitemap switch is on, added lines go in before the last two lines, the separator and
// the reference.
void TestRobots::newLinesStayBeforeSitemapReference()
{
    Page p;
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->setSitemap(p.doc, true);
    p.robots->setRobotName(p.doc, QStringLiteral("Googlebot"));
    QVERIFY(p.robots->actRobotAddRobot(p.doc));
    // No setKind call here: setCreate's new command left the kind at Allow.
    p.robots->setFolder(p.doc, QStringLiteral("intern"));
    QVERIFY(p.robots->actRobotAdd(p.doc)); // the new command set the kind to allow
    QCOMPARE(p.robots->lines,
             (QStringList{QStringLiteral("#robots.txt MsgTo https://example.com/"), kSep, QString(),
                          QStringLiteral("User-agent: Googlebot"), QStringLiteral("Allow: /intern/"), kSep,
                          QStringLiteral("Sitemap: https://example.com/sitemap.xml")}));

    // Without the sitemap switch, lines are appended.
    p.robots->setSitemap(p.doc, false);
    p.robots->setRobotName(p.doc, QStringLiteral("*"));
    QVERIFY(p.robots->actRobotAddRobot(p.doc));
    // From index 4 on: the rule, the kept separator, then the appended user agent.
    QCOMPARE(p.robots->lines.mid(4),
             (QStringList{QStringLiteral("Allow: /intern/"), kSep, QStringLiteral("User-agent: *")}));
}

// The free functions that build single lines; the page and the run both depend on these exact
// texts.
void TestRobots::ruleLines()
{
    QCOMPARE(robotsRuleLine(RuleKind::Disallow, QStringLiteral("private\\data")),
             QStringLiteral("Disallow: /private/data/"));
    QCOMPARE(robotsRuleLine(RuleKind::Allow, QStringLiteral("public")), QStringLiteral("Allow: /public/"));
    QCOMPARE(robotsUserAgentLine(QStringLiteral("*")), QStringLiteral("User-agent: *"));
    QCOMPARE(robotsHeadingLine(QStringLiteral("for"), QStringLiteral("https://a.example")),
             QStringLiteral("#robots.txt for https://a.example"));
    // Both forms of the address give one slash before sitemap.xml.
    QCOMPARE(robotsSitemapLine(QStringLiteral("x/")), QStringLiteral("Sitemap: x/sitemap.xml"));
    QCOMPARE(robotsSitemapLine(QStringLiteral("x")), QStringLiteral("Sitemap: x/sitemap.xml"));
}

// Each row is one line put at the end of the list and then selected. Rule and user-agent lines
// fill the fields; matching is case-insensitive and trims trailing blanks, while inner slashes of
// a folder stay. The heading and the sitemap reference raise an Info box and cannot be deleted; a
// separator or an empty line raises a FunctionError box.
void TestRobots::selectingLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("robotName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<int>("boxKind"); // -1: no box
    QTest::addColumn<QString>("boxOperation");
    QTest::addColumn<QString>("boxText");

    const int disallow = int(RuleKind::Disallow);
    const int allow = int(RuleKind::Allow);
    // Marks rows that expect no dialog box.
    const int none = -1;
    const QString noText;
    QTest::newRow("user agent") << QStringLiteral("User-agent: Googlebot ") << QStringLiteral("Googlebot")
                                << QString() << allow << true << none << noText << noText;
    QTest::newRow("user agent in capitals") << QStringLiteral("USER-AGENT: *") << QStringLiteral("*")
                                            << QString() << allow << true << none << noText << noText;
    QTest::newRow("nested disallow keeps its inner slash")
        << QStringLiteral("Disallow: /private/data/") << QString() << QStringLiteral("private/data")
        << disallow << true << none << noText << noText;
    QTest::newRow("allow") << QStringLiteral("Allow: /public/") << QString() << QStringLiteral("public")
                           << allow << true << none << noText << noText;
    QTest::newRow("allow in lower case")
        << QStringLiteral("allow: /a/b/c/") << QString() << QStringLiteral("a/b/c") << allow << true << none
        << noText << noText;
    QTest::newRow("heading") << QStringLiteral("#robots.txt MsgTo x") << QString() << QString() << allow
                             << false << int(Kind::Info) << QString() << QStringLiteral("MsgItemNotEdit");
    QTest::newRow("sitemap reference")
        << QStringLiteral("Sitemap: x/sitemap.xml") << QString() << QString() << allow << false
        << int(Kind::Info) << QString() << QStringLiteral("MsgItemNotEdit MsgItemNotEdit2");
    QTest::newRow("separator") << kSep << QString() << QString() << allow << false << int(Kind::FunctionError)
                               << QStringLiteral("slvRobotSelectItem") << QStringLiteral("MsgItem");
    QTest::newRow("empty line") << QString() << QString() << QString() << allow << false
                                << int(Kind::FunctionError) << QStringLiteral("slvRobotSelectItem")
                                << QStringLiteral("MsgItem");
}

// Typed text in both fields shows that selecting a line overwrites them or clears them, depending
// on the line. Mode becomes Edit for every row, and both add commands are disabled right after a
// selection.
void TestRobots::selectingLines()
{
    QFETCH(QString, line);
    QFETCH(QString, robotName);
    QFETCH(QString, folder);
    QFETCH(int, kind);
    QFETCH(bool, deletable);
    QFETCH(int, boxKind);
    QFETCH(QString, boxOperation);
    QFETCH(QString, boxText);

    Page p;
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->lines << line;
    p.robots->setRobotName(p.doc, QStringLiteral("typed"));
    p.robots->setFolder(p.doc, QStringLiteral("typed"));
    // setCreate left three lines, so the row's line is at index 3.
    p.robots->selectLine(p.doc, int(p.robots->lines.size()) - 1);

    QCOMPARE(p.robots->robotName, robotName);
    QCOMPARE(p.robots->folder, folder);
    QCOMPARE(int(p.robots->kind), kind);
    QCOMPARE(p.robots->deleteEnabled, deletable);
    QCOMPARE(p.robots->mode, RobotsSection::Mode::Edit);
    QVERIFY(!p.robots->addRobotEnabled && !p.robots->addFolderEnabled);
    if (boxKind < 0) {
        QVERIFY(p.h.dialogs.boxes.empty());
    } else {
        QCOMPARE(p.h.dialogs.boxes.size(), size_t(1));
        QCOMPARE(int(p.h.dialogs.boxes[0].kind), boxKind);
        QCOMPARE(p.h.dialogs.boxes[0].operation, boxOperation);
        QCOMPARE(p.h.dialogs.boxes[0].text, boxText);
    }
}

// After setCreate the list holds the heading, a separator and an empty line, so the user agent is
// at index 3 and "/private/data/" at index 4.
void TestRobots::editModeReplacesTheSelectedLine()
{
    Page p;
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->lines << QStringLiteral("User-agent: *") << QStringLiteral("Disallow: /private/data/")
                    << QStringLiteral("Disallow: /tmp/");
    p.robots->selectLine(p.doc, 4);
    QCOMPARE(p.robots->folder, QStringLiteral("private/data"));
    p.robots->setFolder(p.doc, QStringLiteral("private/data/archive"));
    p.robots->setKind(p.doc, RuleKind::Allow);
    // In Edit mode adding replaces the selected line in place, with both the new folder and the
    // new kind.
    QVERIFY(p.robots->actRobotAdd(p.doc));
    p.robots->selectLine(p.doc, 3);
    p.robots->setRobotName(p.doc, QStringLiteral("Bingbot"));
    QVERIFY(p.robots->actRobotAddRobot(p.doc));
    QCOMPARE(p.robots->lines.mid(3), (QStringList{QStringLiteral("User-agent: Bingbot"),
                                                  QStringLiteral("Allow: /private/data/archive/"),
                                                  QStringLiteral("Disallow: /tmp/")}));
    // After adding, the next line is a new one again.
    QCOMPARE(p.robots->mode, RobotsSection::Mode::NewLine);
}

// The selection is kept as an index; when that index no longer exists, adding leaves the list
// alone and reports one error box whose text starts with MsgErrorRobot and CR LF, yet the command
// still returns true.
void TestRobots::replacingAMissingLineIsReported()
{
    Page p;
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->lines << QStringLiteral("Disallow: /a/");
    p.robots->selectLine(p.doc, 3);
    p.robots->lines.removeLast(); // the selection points past the list now
    p.robots->setFolder(p.doc, QStringLiteral("b"));
    const QStringList before = p.robots->lines;
    QVERIFY(p.robots->actRobotAdd(p.doc));
    QCOMPARE(p.robots->lines, before);
    QCOMPARE(p.h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(p.h.dialogs.boxes[0].operation, QStringLiteral("actRobotAddExecute"));
    QVERIFY(p.h.dialogs.boxes[0].text.startsWith(QStringLiteral("MsgErrorRobot\r\n")));
}

// Deleting asks a yes/no question without Cancel, and only Yes removes the line.
void TestRobots::deletingAsks()
{
    Page p;
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->lines << QStringLiteral("User-agent: *") << QStringLiteral("Disallow: /a/");
    const QStringList before = p.robots->lines;

    // Nothing deletable selected: no question.
    p.robots->selectLine(p.doc, 0);
    p.h.dialogs.clear();
    QVERIFY(!p.robots->actRobotsDel(p.doc));
    QVERIFY(p.h.dialogs.boxes.empty());

    // Index 4 is "Disallow: /a/".
    p.robots->selectLine(p.doc, 4);
    p.h.dialogs.answers = {BoxAnswer::No};
    QVERIFY(!p.robots->actRobotsDel(p.doc));
    QCOMPARE(p.robots->lines, before);
    QCOMPARE(p.h.dialogs.boxes.back().kind, Kind::Question);
    QCOMPARE(p.h.dialogs.boxes.back().text, QStringLiteral("MsgQuestionDelRobot"));
    QVERIFY(!p.h.dialogs.boxes.back().withCancel);

    p.h.dialogs.answers = {BoxAnswer::Yes};
    QVERIFY(p.robots->actRobotsDel(p.doc));
    // Yes removes the selected line, clears the selection to -1 and disables Delete.
    QCOMPARE(p.robots->lines, before.mid(0, 4));
    QCOMPARE(p.robots->selected, -1);
    QVERIFY(!p.robots->deleteEnabled);
}

// Add Robot needs a non-blank robot name; Add Folder needs a non-blank folder as well. Blank input
// also makes the commands return false.
void TestRobots::addCommandsFollowTheFields()
{
    Page p;
    QVERIFY(p.robots->setCreate(p.doc, true));
    QVERIFY(!p.robots->addRobotEnabled && !p.robots->addFolderEnabled);
    p.robots->setRobotName(p.doc, QStringLiteral("  "));
    QVERIFY(!p.robots->addRobotEnabled);
    QVERIFY(!p.robots->actRobotAddRobot(p.doc));
    p.robots->setRobotName(p.doc, QStringLiteral("*"));
    QVERIFY(p.robots->addRobotEnabled);
    QVERIFY(!p.robots->addFolderEnabled);
    p.robots->setFolder(p.doc, QStringLiteral("x"));
    QVERIFY(p.robots->addFolderEnabled);
    p.robots->setFolder(p.doc, QStringLiteral(" "));
    QVERIFY(!p.robots->addFolderEnabled);
    QVERIFY(!p.robots->actRobotAdd(p.doc));
    // The kind list re-evaluates the folder command too.
    p.robots->folder = QStringLiteral("y");
    p.robots->setKind(p.doc, RuleKind::Disallow);
    QVERIFY(p.robots->addFolderEnabled);
    const qsizetype count = p.robots->lines.size();
    // The new command clears the fields and disables both add commands but does not touch the
    // list.
    p.robots->actRobotsNew(p.doc);
    QVERIFY(!p.robots->addRobotEnabled && !p.robots->addFolderEnabled);
    QCOMPARE(p.robots->lines.size(), count);
}

// Saves a page with a heading, a user agent and the sitemap reference, checks the stored keys,
// then loads the file into a fresh document.
void TestRobots::sectionSaveAndReadRoundTrip()
{
    Page p;
    const QString site = p.h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    p.doc.actIniNew();
    p.doc.setProjectFolder(site);
    p.doc.setSiteUrl(QStringLiteral("https://example.com/"));
    QVERIFY(p.robots->setCreate(p.doc, true));
    p.robots->setSitemap(p.doc, true);
    p.robots->setRobotName(p.doc, QStringLiteral("*"));
    p.robots->actRobotAddRobot(p.doc);
    QVERIFY(p.doc.actIniSave());
    QVERIFY(!p.robots->changed());

    const ProfileFile file(p.doc.settingsPath());
    const QString s = QStringLiteral("ROBOT");
    // Six lines: heading, separator, empty line, user agent, separator, sitemap reference.
    QCOMPARE(file.readInteger(s, QStringLiteral("Count")), 6);
    QCOMPARE(file.readString(s, QStringLiteral("Robot1")),
             QStringLiteral("#robots.txt MsgTo https://example.com/"));
    QCOMPARE(file.readString(s, QStringLiteral("Robot4")), QStringLiteral("User-agent: *"));
    QCOMPARE(file.readString(s, QStringLiteral("Robot6")),
             QStringLiteral("Sitemap: https://example.com/sitemap.xml"));
    QVERIFY(file.readBool(s, QStringLiteral("Create")));
    QVERIFY(file.readBool(s, QStringLiteral("Sitemap")));

    ProjectDocument reread(p.h.home(), p.h.dialogs, p.h.langFile());
    // loadForRun reads the same settings file into a second document, so the section is built from
    // disk and not from memory.
    QVERIFY(reread.loadForRun(p.doc.settingsPath()));
    auto* loaded = reread.section<RobotsSection>();
    QVERIFY(loaded->create && loaded->sitemap);
    // Settings values are read without surrounding blanks: separators come back empty.
    QCOMPARE(loaded->lines, (QStringList{QStringLiteral("#robots.txt MsgTo https://example.com/"), QString(),
                                         QString(), QStringLiteral("User-agent: *"), QString(),
                                         QStringLiteral("Sitemap: https://example.com/sitemap.xml")}));
    // The loaded section reports no change right after reading, and its switches are enabled to
    // match Create.
    QVERIFY(reread.inUse(6));
    QVERIFY(loaded->sitemapSwitchEnabled && loaded->listEnabled);
    QVERIFY(!loaded->changed());

    // An empty list leaves only the two switches.
    loaded->lines.clear();
    loaded->setCreate(reread, false);
    // The saved section then holds only Create and Sitemap; Count and the Robot entries are gone.
    QVERIFY(reread.Save());
    const ProfileFile after(p.doc.settingsPath());
    QCOMPARE(after.keys(s), (QStringList{QStringLiteral("Create"), QStringLiteral("Sitemap")}));
    QVERIFY(!after.readBool(s, QStringLiteral("Create")));
}

QTEST_GUILESS_MAIN(TestRobots)
#include "tst_Robots.moc"
