/*
 * Tests the sitemap command of the built command-line program. Without --write, it must print the
 * sitemap XML to stdout with LF line ends and create no file. With --write, it must save
 * sitemap.xml with CRLF line ends and print only the target path. The previous file must be kept
 * as one sitemap_<14 digits>.xml. A processing run with the same keys must produce the same bytes.
 * Failure rows are run in both modes, and the expected text is built independently by
 * expectedText.
 */
#include "core/Messages.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <filesystem>

using namespace brindle;
using namespace brindle::test;

class TestSitemapCommand : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void printsTheTextAndWritesNothing();
    void writeKeepsTheOldFileAndMatchesTheRun();
    void failures_data();
    void failures();
    void help();

  private:
    struct Result {
        int exitCode = -1;
        // Raw bytes, so that line ends are compared exactly; stderr only needs substring checks.
        QByteArray out;
        QString err;
    };
    Result cli(const QStringList& args);
    QString project(const QString& site, const QString& sitemapKeys);
    QString message(const QString& key) const
    {
        return LangMessage(key, m_home.path() + QStringLiteral("/Brindle_DE.lng"));
    }

    QString m_cli;
    TempDir m_home;
    TempDir m_work;
    int m_serial = 0;
};

namespace
{

// The sitemap of a fixture site with two content pages, listed in the order the file
// system gives (read through the standard library as an independent witness).
QStringList expectedText(const QString& site, const QString& base)
{
    // The expected text is the XML header and urlset opening, then an entry for base + "/", then
    // one entry per regular .html file. Every entry has priority 0.5, and the closing comment and
    // urlset end the text.
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                                     "xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\" "
                                     "xmlns:video=\"http://www.google.com/schemas/sitemap-video/1.1\">")};
    auto entry = [&](const QString& address) {
        lines << QStringLiteral("  <url>") << QStringLiteral("    <loc>%1</loc>").arg(address)
              << QStringLiteral("    <priority>0.5</priority>") << QStringLiteral("  </url>");
    };
    entry(base + u'/');
    for (const auto& e : std::filesystem::directory_iterator(site.toStdString())) {
        const QString name = QString::fromStdString(e.path().filename().string());
        if (e.is_regular_file() && name.endsWith(QLatin1String(".html")))
            entry(base + u'/' + name);
    }
    lines << QStringLiteral(
                 "<!-- This sitemap was created using \"Brindlework\" by the Brindlework developers "
                 "(https://brindlework.example.org) -->")
          << QStringLiteral("</urlset>");
    return lines;
}

// Every line gets the terminator, the last one included, so the bytes end with a line end.
QByteArray joined(const QStringList& lines, const char* end)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + end;
    return bytes;
}

} // namespace

void TestSitemapCommand::initTestCase()
{
    m_cli = qEnvironmentVariable("BRINDLE_CLI");
    QVERIFY2(QFileInfo(m_cli).isExecutable(), "BRINDLE_CLI must name the built brindlework-cli");
}

TestSitemapCommand::Result TestSitemapCommand::cli(const QStringList& args)
{
    QProcess p;
    p.start(m_cli, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

QString TestSitemapCommand::project(const QString& site, const QString& sitemapKeys)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the site path
    // is not substituted again.
    return m_work.write(
        QStringLiteral("p%1.ini").arg(++m_serial),
        QStringLiteral("[GENERAL]\r\nProjectFolder=%1\r\n[SITEMAP]\r\n%2").arg(site, sitemapKeys).toUtf8());
}

void TestSitemapCommand::printsTheTextAndWritesNothing()
{
    const QString site = m_work.file(QStringLiteral("print"));
    SiteOptions options;
    options.pages = 2;
    options.release = 12;
    writeFixtureSite(site, options);
    const QString ini =
        project(site, QStringLiteral("Ext=html\r\nUsePriority=1\r\nURL=https://example.com/\r\n"));

    const Result r = cli({QStringLiteral("sitemap"), ini, QStringLiteral("--home"), m_home.path()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // Printed output uses LF, while the written file (checked below) uses CRLF.
    QCOMPARE(r.out, joined(expectedText(site, QStringLiteral("https://example.com")), "\n"));
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/sitemap.xml")));
    // Printing is not saving: the settings file keeps the address as typed.
    QVERIFY(readFileBytes(ini).contains("URL=https://example.com/"));
}

void TestSitemapCommand::writeKeepsTheOldFileAndMatchesTheRun()
{
    const QString keys =
        QStringLiteral("CreateSM=1\r\nExt=html\r\nUsePriority=1\r\nURL=https://example.com\r\n");
    const QString site = m_work.file(QStringLiteral("write"));
    writeFixtureSite(site);
    const QString target = site + QStringLiteral("/sitemap.xml");
    {
        // The inner scope closes the file, so "old sitemap" is on disk before the command runs.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old sitemap");
    }

    const Result r = cli({QStringLiteral("sitemap"), project(site, keys), QStringLiteral("--write"),
                          QStringLiteral("--home"), m_home.path()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // With --write, stdout holds nothing but the target path and a newline.
    QCOMPARE(r.out, target.toUtf8() + '\n');
    QCOMPARE(readFileBytes(target),
             joined(expectedText(site, QStringLiteral("https://example.com")), "\r\n"));
    // Exactly one backup, named sitemap_, fourteen digits and .xml, and it holds the old bytes
    // unchanged.
    const QStringList backups = QDir(site).entryList({QStringLiteral("sitemap_*")}, QDir::Files);
    QCOMPARE(backups.size(), qsizetype(1));
    QVERIFY2(QRegularExpression(QStringLiteral("^sitemap_\\d{14}\\.xml$")).match(backups.first()).hasMatch(),
             qPrintable(backups.first()));
    QCOMPARE(readFileBytes(site + u'/' + backups.first()), QByteArray("old sitemap"));

    // A processing run of the same settings writes the same file.
    const QString runSite = m_work.file(QStringLiteral("run"));
    writeFixtureSite(runSite);
    const Result run =
        cli({QStringLiteral("process"), project(runSite, keys), QStringLiteral("--home"), m_home.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFileBytes(runSite + QStringLiteral("/sitemap.xml")),
             joined(expectedText(runSite, QStringLiteral("https://example.com")), "\r\n"));
}

void TestSitemapCommand::failures_data()
{
    // A null string, unlike an empty one, means that no settings file is written for the row.
    QTest::addColumn<QString>("keys"); // null: no settings file at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorStart");
    QTest::addColumn<QString>("messageKey");

    QTest::newRow("no site address") << QStringLiteral("Ext=html\r\n") << 1
                                     << QStringLiteral("error: Funktion: actSitemapTestExecute")
                                     << QStringLiteral("Msg_SM_URL");
    QTest::newRow("no extension") << QStringLiteral("Ext=\r\nURL=https://example.com\r\n") << 1
                                  << QStringLiteral("error: Funktion: _SitemapSearch")
                                  << QStringLiteral("MsgErrorNoExtensions");
    QTest::newRow("no settings file")
        << QString() << 1 << QStringLiteral("error: Funktion: ReadIni") << QStringLiteral("MsgFile5");
}

void TestSitemapCommand::failures()
{
    QFETCH(QString, keys);
    QFETCH(int, exitCode);
    QFETCH(QString, errorStart);
    QFETCH(QString, messageKey);

    // m_serial + 1 is the number project() is about to use, so each row gets its own folder
    // (fail1, fail2, fail3). The row without a settings file never calls project().
    const QString site = m_work.file(QStringLiteral("fail%1").arg(m_serial + 1));
    writeFixtureSite(site);
    const QString ini = keys.isNull() ? m_work.file(QStringLiteral("missing.ini")) : project(site, keys);
    // Printing and writing must fail alike: the same exit code, nothing on stdout, and no
    // sitemap.xml left behind.
    for (const bool write : {false, true}) {
        QStringList args{QStringLiteral("sitemap"), ini, QStringLiteral("--home"), m_home.path()};
        if (write)
            args << QStringLiteral("--write");
        const Result r = cli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith(errorStart), qPrintable(r.err));
        QVERIFY2(r.err.contains(message(messageKey)), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(site + QStringLiteral("/sitemap.xml")));
    }
}

void TestSitemapCommand::help()
{
    // The command without a settings file is a usage error, exit code 2.
    const Result usage = cli({QStringLiteral("sitemap")});
    QCOMPARE(usage.exitCode, 2);
    QVERIFY(usage.err.contains(QStringLiteral("expected one project settings file")));

    const Result help = cli({QStringLiteral("sitemap"), QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("Usage: brindlework-cli sitemap"));
    QVERIFY(help.out.contains("--write"));

    const Result list = cli({QStringLiteral("--help")});
    // The top-level help lists the command indented by two spaces.
    QVERIFY(list.out.contains("  sitemap"));
}

QTEST_GUILESS_MAIN(TestSitemapCommand)
#include "tst_SitemapCommand.moc"
