/*
 * Runs the built command-line program, named by BRINDLE_CLI, as a child process and checks its
 * exit codes and output lines. A finished run gives 0 and the log path, a stopped run gives 1 with
 * exact error lines, and wrong usage gives 2. The release command, help and version are checked as
 * well. Every call passes the same m_home as --home. Expected texts are looked up with message()
 * in the language file there rather than written out. Project settings files go to m_work under
 * serial names.
 */
#include "core/Messages.h"
#include "core/ProcessingRun.h"
#include "fixtures/FixtureSite.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

class TestProcessCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readyRunExitsZeroAndPrintsLog();
    void stoppedRunsExitOne_data();
    void stoppedRunsExitOne();
    void wrongUsageExitsTwo_data();
    void wrongUsageExitsTwo();
    void releaseCommandPrintsLabelAndNumber();
    void helpAndVersion();

private:
    struct Result {
        // Stays -1 when the child does not finish in time, so every exit-code comparison then
        // fails.
        int exitCode = -1;
        QStringList out;
        QStringList err;
    };
    Result cli(const QStringList& args);
    QString message(const QString& key) const
    {
        return LangMessage(key, m_home.path() + QStringLiteral("/Brindle_DE.lng"));
    }
    QString project(const QString& site);

    QString m_cli;
    TempDir m_home;
    TempDir m_work;
    int m_serial = 0;
};

void TestProcessCommand::initTestCase()
{
    m_cli = qEnvironmentVariable("BRINDLE_CLI");
    QVERIFY2(QFileInfo(m_cli).isExecutable(), "BRINDLE_CLI must name the built brindlework-cli");
}

TestProcessCommand::Result TestProcessCommand::cli(const QStringList& args)
{
    QProcess p;
    p.start(m_cli, args);
    if (!p.waitForFinished(60000))
        return {};
    const auto lines = [](const QByteArray& bytes) {
        // SkipEmptyParts drops the empty piece after the final newline, so the lists hold only
        // real lines.
        return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    };
    return {p.exitCode(), lines(p.readAllStandardOutput()), lines(p.readAllStandardError())};
}

QString TestProcessCommand::project(const QString& site)
{
    // ++m_serial gives each project its own file (p1.ini, p2.ini, ...). The settings hold only the
    // project folder, with CRLF line ends.
    return m_work.write(QStringLiteral("p%1.ini").arg(++m_serial),
                        QStringLiteral("[GENERAL]\r\nProjectFolder=%1\r\n").arg(site).toUtf8());
}

void TestProcessCommand::readyRunExitsZeroAndPrintsLog()
{
    const QString site = m_work.file(QStringLiteral("ready"));
    writeFixtureSite(site);
    const Result r = cli({QStringLiteral("process"), project(site), QStringLiteral("--home"), m_home.path()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err.join(u'\n')));
    QVERIFY(!r.out.isEmpty());
    // The last stdout line is the log path, and that log must end with a Ready line in CRLF.
    const QString log = r.out.last();
    QVERIFY(log.startsWith(m_home.path() + QStringLiteral("/Prot/prot_")));
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().endsWith("Ready\r\n"));
}

void TestProcessCommand::stoppedRunsExitOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing settings file") << "missing";
    QTest::newRow("no start page") << "nostart";
    QTest::newRow("already processed") << "processed";
    QTest::newRow("project folder does not exist") << "nofolder";
}

void TestProcessCommand::stoppedRunsExitOne()
{
    QFETCH(QString, kind);
    const QString site = m_work.file(QStringLiteral("site-") + kind);
    QString ini = project(site);
    QStringList expectedErr;
    bool expectLog = true;
    if (kind == QLatin1String("missing")) {
        // This settings file is never written. The expected error is one info line made of two
        // messages joined by a space, followed by the file path, and stdout stays empty.
        ini = m_work.file(QStringLiteral("none.ini"));
        expectedErr = {QStringLiteral("info: ") + message("MsgFile1") + u' ' + message("MsgFile3"), ini};
        expectLog = false;
    } else if (kind == QLatin1String("nostart") || kind == QLatin1String("nofolder")) {
        if (kind == QLatin1String("nostart")) {
            // An empty folder lets loading proceed as far as the release lookup, which adds three
            // lines before the final error. For "nofolder" the folder is never created, and only
            // the final error is expected.
            QDir().mkpath(site);
            // Loading the project already looks for the start page to tell the release.
            expectedErr = {QStringLiteral("error: Funktion: _GetRelease"), message("MsgErrorRelease"),
                           site + QStringLiteral("/index.html: No such file or directory")};
        }
        expectedErr.append(QStringLiteral("error: ") + message("MsgErrorNoIndexhtml"));
    } else {
        writeFixtureSite(site);
        // The first run processes the site, so the second run on the same settings must stop as
        // already processed.
        QCOMPARE(cli({QStringLiteral("process"), ini, QStringLiteral("--home"), m_home.path()}).exitCode, 0);
        expectedErr = {QStringLiteral("info: ") + message("MsgAlreadyEditedByPGR")};
    }
    const Result r = cli({QStringLiteral("process"), ini, QStringLiteral("--home"), m_home.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, expectedErr);
    if (expectLog)
        QVERIFY(r.out.value(r.out.size() - 1).contains(QStringLiteral("/Prot/prot_")));
    else
        QVERIFY(r.out.isEmpty());
}

void TestProcessCommand::wrongUsageExitsTwo_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("process without file") << QStringList{"process"};
    QTest::newRow("process with two files") << QStringList{"process", "a.ini", "b.ini"};
    // An unknown option counts as wrong usage even when the command and file are well formed.
    QTest::newRow("unknown option") << QStringList{"process", "a.ini", "--colour"};
}

void TestProcessCommand::wrongUsageExitsTwo()
{
    QFETCH(QStringList, args);
    const Result r = cli(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestProcessCommand::releaseCommandPrintsLabelAndNumber()
{
    const QString site = m_work.file(QStringLiteral("rel12"));
    SiteOptions options;
    options.release = 12;
    writeFixtureSite(site, options);
    const Result r = cli({QStringLiteral("release"), site, QStringLiteral("--home"), m_home.path()});
    QCOMPARE(r.exitCode, 0);
    // Two lines: the label with the release string, then the bare release number.
    QCOMPARE(r.out, QStringList({message("MsgCreatedWithRel") + QStringLiteral(" 12.0.1.24"), QStringLiteral("12")}));
}

void TestProcessCommand::helpAndVersion()
{
    const Result version = cli({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.value(0).startsWith(QStringLiteral("brindlework-cli 4.")));
    // Each command's help must start with a usage line that names the command.
    for (const QString& command : {QStringLiteral("process"), QStringLiteral("release")}) {
        const Result help = cli({command, QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.value(0).startsWith(QStringLiteral("Usage: brindlework-cli ") + command));
    }
    QCOMPARE(cli({QStringLiteral("--help")}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestProcessCommand)
#include "tst_ProcessCommand.moc"
