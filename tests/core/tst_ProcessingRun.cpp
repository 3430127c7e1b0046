/*
 * Runs complete processing runs through RunHarness, on a fixture site or on hand-built start
 * pages, and checks the outcome, the log lines, the dialog boxes and the files left behind. A
 * ready run logs the start, project folder, project name and background path, then inserts the
 * processed marker into index.html and rewrites it as UTF-8 with a BOM and CR LF breaks. A refused
 * run leaves the page byte for byte as it was. Further tests cover interactive versus batch mode,
 * project names taken from the folder text, background picture copying, two logs within one
 * second, a marker kept after a failed copy, and file permissions.
 */
#include "core/ProcessingRun.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "support/RunHarness.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

class TestProcessingRun : public QObject {
    Q_OBJECT
private slots:
    void generalOnlyProjectLogsAndMarksTheSite();
    void missingSettingsFileStopsWithoutLog();
    void refusedSites_data();
    void refusedSites();
    void alreadyProcessedNoticeForEveryMarkedLine();
    void startPageOfTenLinesGetsMarkerAsLastLine();
    void interactiveRunShowsReadyOpensPageAndLog();
    void unopenablePageReportsTheStartPage();
    void projectNameFromFolderText_data();
    void projectNameFromFolderText();
    void backgroundImage_data();
    void backgroundImage();
    void missingProtFolderIsCreatedAndRunsInOneSecondKeepBothLogs();
    void markerStaysAfterAFailedRunSoTheNextRunRefuses();
    void startPageKeepsPermissionsWhenMarked();
};

namespace {
// Writes the fixture site into a folder named site below the harness and returns its path. That
// folder name is what the log reports as the project.
QString siteIn(RunHarness& h, const SiteOptions& options = {})
{
    const QString folder = h.path(QStringLiteral("site"));
    writeFixtureSite(folder, options);
    return folder;
}

// Reads a whole file. A file that cannot be opened gives empty bytes, so the comparisons that use
// it do not stop the test.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

void TestProcessingRun::generalOnlyProjectLogsAndMarksTheSite()
{
    RunHarness h;
    const QString site = siteIn(h);
    // The expected lines come from the fixture description, not from reading the page, so they
    // cannot pick up changes made by the run.
    const QStringList before = fixturePageLines(SiteOptions{}, 0);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);

    const RunResult result = h.runProject(ini);

    QCOMPARE(result.outcome, RunOutcome::Ready);
    // The log holds the Start line with its time, the folder and name lines, a BG-Path line that
    // is empty because no background section is set, and Ready.
    QCOMPARE(RunHarness::logLines(result.logFile),
             QStringList({h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                          QStringLiteral("Project: site"), h.timeText() + QStringLiteral(" BG-Path: "),
                          QStringLiteral("Ready")}));
    QCOMPARE(QFileInfo(result.logFile).fileName(), QStringLiteral("prot_091224143905.txt"));
    QVERIFY(h.dialogs.boxes.empty()); // batch mode: no ready box

    QStringList expected = before;
    // The marker goes in at index 10, which makes it the eleventh line.
    expected.insert(10, QString::fromLatin1(kProcessedMarker));
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")), expected);
    // Written back as UTF-8 with BOM and CR LF after every line, the last one included.
    const QByteArray bytes = bytesOf(site + QStringLiteral("/index.html"));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // The CR LF count and the LF count both equal the line count, which shows there is no bare LF
    // and that a break follows the last line.
    QCOMPARE(bytes.count("\r\n"), qsizetype(expected.size()));
    QCOMPARE(bytes.count("\n"), qsizetype(expected.size()));
}

void TestProcessingRun::missingSettingsFileStopsWithoutLog()
{
    RunHarness h;
    const QString missing = h.path(QStringLiteral("Ini/none.ini"));
    // The settings path is never written, so the run stops before any log file exists.
    const RunResult result = h.run(h.inputsFor(missing, h.path(QStringLiteral("site"))));
    QCOMPARE(result.outcome, RunOutcome::NoSettingsFile);
    QVERIFY(result.logFile.isEmpty());
    QVERIFY(QDir(h.path(QStringLiteral("Prot"))).entryList(QDir::Files).isEmpty());
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::Info);
    // The box text joins two message keys as they stand with the missing path, after a CR LF.
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgFile1 MsgFile3\r\n") + missing);
}

// Three ways a start page is refused: it is absent, empty, or too short to hold the marker line.
// boxKind holds the Kind as an int, and extraLogLines lists the lines logged after the project
// name.
void TestProcessingRun::refusedSites_data()
{
    QTest::addColumn<QByteArray>("startPage"); // null: no start page at all
    QTest::addColumn<int>("boxKind");
    QTest::addColumn<QString>("boxOperation");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QStringList>("extraLogLines");

    const QString failure = QStringLiteral("MsgErrorEditedByBrindle 10:\r\nindex.html has 9 lines; the marker belongs in line 11");
    QTest::newRow("no start page") << QByteArray() << int(Kind::Error) << QString() << "MsgErrorNoIndexhtml"
                                   << QStringList();
    QTest::newRow("empty start page") << QByteArray("") << int(Kind::FunctionError) << "_CheckEditPGR"
                                      << "MsgCheckEditPGR" << QStringList{"_CheckEditPGR - index.html is empty!"};
    QTest::newRow("nine lines") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n") << int(Kind::FunctionError)
                                << "_CheckEditPGR" << failure << failure.split(QStringLiteral("\r\n"));
}

void TestProcessingRun::refusedSites()
{
    QFETCH(QByteArray, startPage);
    QFETCH(int, boxKind);
    QFETCH(QString, boxOperation);
    QFETCH(QString, boxText);
    QFETCH(QStringList, extraLogLines);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    // A null startPage writes no file at all, while an empty one writes a zero-byte file, so the
    // first two rows take different paths.
    if (!startPage.isNull()) {
        QFile f(site + QStringLiteral("/index.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(startPage);
    }
    const QByteArray before = startPage.isNull() ? QByteArray() : bytesOf(site + QStringLiteral("/index.html"));
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);

    const RunResult result = h.run(h.inputsFor(ini, site));

    QCOMPARE(result.outcome, RunOutcome::SiteRefused);
    QStringList expectedLog{h.timeText() + QStringLiteral(" Start"), QStringLiteral("Project Folder: ") + site,
                            QStringLiteral("Project: site")};
    expectedLog += extraLogLines;
    QCOMPARE(RunHarness::logLines(result.logFile), expectedLog);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(int(h.dialogs.boxes[0].kind), boxKind);
    QCOMPARE(h.dialogs.boxes[0].operation, boxOperation);
    QCOMPARE(h.dialogs.boxes[0].text, boxText);
    if (!startPage.isNull())
        QCOMPARE(bytesOf(site + QStringLiteral("/index.html")), before); // nothing half-written
}

void TestProcessingRun::alreadyProcessedNoticeForEveryMarkedLine()
{
    RunHarness h;
    const QString site = siteIn(h);
    QStringList lines = RunHarness::pageLines(site + QStringLiteral("/index.html"));
    // Two lines count as marked: one with a comment inside other text, and one holding the marker
    // alone. Each logs its own notice and shows its own Info box.
    lines.insert(3, QStringLiteral("<p>x <!-- edited by Brindlework --> y</p>"));
    lines.insert(12, QString::fromLatin1(kProcessedMarker));
    writePageLines(site + QStringLiteral("/index.html"), lines);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);

    const RunResult result = h.runProject(ini);

    QCOMPARE(result.outcome, RunOutcome::SiteRefused);
    const QStringList log = RunHarness::logLines(result.logFile);
    QCOMPARE(log.mid(3), QStringList({"MsgAlreadyEditedByPGR", "MsgAlreadyEditedByPGR"}));
    QCOMPARE(h.dialogs.count(Kind::Info), 2);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")), lines);
}

void TestProcessingRun::startPageOfTenLinesGetsMarkerAsLastLine()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("line %1").arg(i);
    QDir().mkpath(site);
    writePageLines(site + QStringLiteral("/index.html"), ten);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);

    QCOMPARE(h.runProject(ini).outcome, RunOutcome::Ready);
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")),
             ten + QStringList{QString::fromLatin1(kProcessedMarker)});
}

// An interactive run shows only the ready box, opens the start page through the dialogs, and
// passes the log file path to the viewer callback.
void TestProcessingRun::interactiveRunShowsReadyOpensPageAndLog()
{
    RunHarness h;
    const QString site = siteIn(h);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);
    RunInputs inputs = h.inputsFor(ini, site);
    inputs.batch = false;
    inputs.openInBrowser = true;
    inputs.showLog = true;
    QString shownLog;
    inputs.showLogViewer = [&](const QString& log) { shownLog = log; };

    const RunResult result = h.run(inputs);

    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("Msg_ReadyCaption"));
    QCOMPARE(h.dialogs.opened, QStringList{site + QStringLiteral("/index.html")});
    QCOMPARE(shownLog, result.logFile);

    // Batch mode changes exactly these three things.
    RunHarness batch;
    const QString site2 = siteIn(batch);
    // These inputs keep the batch setting from inputsFor and only turn on opening and log showing.
    // The ready box, the page opening and the log viewer must all stay suppressed.
    RunInputs quiet = batch.inputsFor(batch.writeProject(QStringLiteral("p.ini"), site2), site2);
    quiet.openInBrowser = true;
    quiet.showLog = true;
    bool viewerShown = false;
    quiet.showLogViewer = [&](const QString&) { viewerShown = true; };
    QCOMPARE(batch.run(quiet).outcome, RunOutcome::Ready);
    QVERIFY(batch.dialogs.boxes.empty());
    QVERIFY(batch.dialogs.opened.isEmpty());
    QVERIFY(!viewerShown);
}

// With opening made to fail, the run still ends Ready. A second box, a function error under _Save,
// names the start page after the ready box.
void TestProcessingRun::unopenablePageReportsTheStartPage()
{
    RunHarness h;
    h.dialogs.openSucceeds = false;
    const QString site = siteIn(h);
    RunInputs inputs = h.inputsFor(h.writeProject(QStringLiteral("p.ini"), site), site);
    inputs.batch = false;
    inputs.openInBrowser = true;
    QCOMPARE(h.run(inputs).outcome, RunOutcome::Ready);
    QCOMPARE(h.dialogs.boxes.size(), size_t(2));
    QCOMPARE(h.dialogs.boxes[1].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[1].operation, QStringLiteral("_Save"));
    QCOMPARE(h.dialogs.boxes[1].text, QStringLiteral("MsgError\r\n") + site + QStringLiteral("/index.html"));
}

// The folder text may end with nothing, a slash or a backslash. The project name must be the bare
// folder name in every case, while the logged folder keeps the text as given.
void TestProcessingRun::projectNameFromFolderText_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::newRow("without separator") << "" << "Shop";
    QTest::newRow("with separator") << "/" << "Shop";
    QTest::newRow("windows separators") << "\\" << "Shop";
}

void TestProcessingRun::projectNameFromFolderText()
{
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    RunHarness h;
    const QString site = h.path(QStringLiteral("Shop"));
    writeFixtureSite(site);
    const QString field = site + suffix;
    const RunResult result = h.run(h.inputsFor(h.writeProject(QStringLiteral("p.ini"), field), field));
    QCOMPARE(result.outcome, RunOutcome::Ready);
    const QStringList log = RunHarness::logLines(result.logFile);
    QCOMPARE(log.value(1), QStringLiteral("Project Folder: ") + field);
    QCOMPARE(log.value(2), QStringLiteral("Project: ") + name);
}

void TestProcessingRun::backgroundImage_data()
{
    QTest::addColumn<QString>("configured"); // "", "missing", "png", "nostyle"
    QTest::addColumn<QStringList>("tail");   // log lines after "Project: site", time prefix as {t}
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no section") << "" << QStringList{"{t} BG-Path: "} << false;
    QTest::newRow("file missing") << "missing"
                                  << QStringList{"{t} BG-Path: {p}", "{t} ERROR: BG-File not found!"} << false;
    // The success line has no blank after the time, unlike the other lines, and it is compared
    // exactly.
    QTest::newRow("png copied as bg.jpg") << "png" << QStringList{"{t} BG-Path: {p}", "{t}BG-File was successful copied"}
                                          << true;
}

void TestProcessingRun::backgroundImage()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, tail);
    QFETCH(bool, replaced);
    RunHarness h;
    const QString site = siteIn(h);
    QString picture;
    QString extra;
    // An empty configured value writes no [BGIMAGE] section. The missing case names a picture that
    // is never written, and png writes a small file with a blank in its name.
    if (configured == QLatin1String("missing")) {
        picture = h.path(QStringLiteral("nothing.png"));
    } else if (configured == QLatin1String("png")) {
        picture = h.path(QStringLiteral("my background.png"));
        QFile f(picture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG not really");
    }
    if (!picture.isEmpty())
        extra = QStringLiteral("[BGIMAGE]\nBGImgPath=%1\n").arg(picture);
    // Read before the run, so that a bg.jpg left unreplaced can be checked against its old bytes.
    const QByteArray oldBg = bytesOf(site + QStringLiteral("/style/bg.jpg"));

    const RunResult result = h.runProject(h.writeProject(QStringLiteral("p.ini"), site, extra));

    QCOMPARE(result.outcome, RunOutcome::Ready);
    QStringList expected;
    for (QString line : tail)
        expected << line.replace(QStringLiteral("{t}"), h.timeText()).replace(QStringLiteral("{p}"), picture);
    expected << QStringLiteral("Ready");
    QCOMPARE(RunHarness::logLines(result.logFile).mid(3), expected);
    // Replacement stores the picture's bytes under the name bg.jpg, whatever the source file type.
    QCOMPARE(bytesOf(site + QStringLiteral("/style/bg.jpg")), replaced ? bytesOf(picture) : oldBg);
}

void TestProcessingRun::missingProtFolderIsCreatedAndRunsInOneSecondKeepBothLogs()
{
    RunHarness h;
    // Prot is removed first, so the run itself must create the log folder.
    QDir(h.path(QStringLiteral("Prot"))).removeRecursively();
    const QString site = siteIn(h);
    const QString ini = h.writeProject(QStringLiteral("p.ini"), site);
    const RunResult first = h.runProject(ini);
    QCOMPARE(first.outcome, RunOutcome::Ready);
    // Same second, site now processed: a second log beside the first, not over it.
    const RunResult second = h.runProject(ini);
    QCOMPARE(second.outcome, RunOutcome::SiteRefused);
    // Both runs log under the same time text, so the second log gets a _2 suffix instead of
    // overwriting the first.
    QCOMPARE(QFileInfo(second.logFile).fileName(), QStringLiteral("prot_091224143905_2.txt"));
    QCOMPARE(RunHarness::logLines(first.logFile).last(), QStringLiteral("Ready"));
    QCOMPARE(RunHarness::logLines(second.logFile).last(), QStringLiteral("MsgAlreadyEditedByPGR"));
}

void TestProcessingRun::markerStaysAfterAFailedRunSoTheNextRunRefuses()
{
    RunHarness h;
    const QString site = siteIn(h);
    // The background picture's copy is refused: the run goes on and says so.
    QDir(site + QStringLiteral("/style")).removeRecursively();
    QFile f(site + QStringLiteral("/style"));
    QVERIFY(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    f.close();
    const QString picture = h.path(QStringLiteral("bg.png"));
    QFile p(picture);
    QVERIFY(p.open(QIODevice::WriteOnly));
    p.write("png");
    p.close();
    const QString ini =
        h.writeProject(QStringLiteral("p.ini"), site, QStringLiteral("[BGIMAGE]\nBGImgPath=%1\n").arg(picture));
    const RunResult result = h.runProject(ini);
    // The copy error is logged as the fifth line, after the BG-Path line, and the outcome stays
    // Ready.
    QCOMPARE(result.outcome, RunOutcome::Ready);
    const QStringList log = RunHarness::logLines(result.logFile);
    QVERIFY2(log.value(4).startsWith(h.timeText() + QStringLiteral(" ERROR: BG-File could not be copied!")),
             qPrintable(log.value(4)));
    // The marker was written despite the copy error, so a second run on the same site is refused.
    QCOMPARE(h.runProject(ini).outcome, RunOutcome::SiteRefused);
}

void TestProcessingRun::startPageKeepsPermissionsWhenMarked()
{
    RunHarness h;
    const QString site = siteIn(h);
    const QString index = site + QStringLiteral("/index.html");
    // Owner read and write plus group read. The run rewrites the page, and this mode must still be
    // in place afterwards.
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(index, perms));
    QCOMPARE(h.runProject(h.writeProject(QStringLiteral("p.ini"), site)).outcome, RunOutcome::Ready);
    // Owner, group and others; the "user" bits only mirror the owner's for the caller.
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    QCOMPARE(QFile::permissions(index) & ownerGroupOther, perms);
}

QTEST_GUILESS_MAIN(TestProcessingRun)
#include "tst_ProcessingRun.moc"
