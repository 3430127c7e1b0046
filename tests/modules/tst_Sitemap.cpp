/*
 * Tests the sitemap module: how addresses are escaped, how page files are gathered, and what a
 * project run writes to sitemap.xml, including backups of an earlier file, error boxes, and how
 * the section is saved and read back. Each run test builds a fixture site with makeSite and runs
 * it through RunHarness. It then compares the written bytes with a file rebuilt independently.
 * expectedPaths lists the pages with std::filesystem, expectedSitemap and encodedByHand build the
 * expected lines, and crlfBytes joins them. Tests that change global state, such as the
 * write-fault hook, restore it before they end.
 */
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/seo/Sitemap.h"
#include "support/RunHarness.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>
#include <filesystem>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

// QtTest runs each private slot as a test. Each slot with a "_data" partner runs once per row that
// partner adds, and reads the row through QFETCH.
class TestSitemap : public QObject
{
    Q_OBJECT
  private slots:
    // Rows pair an input text with the exact escaped text EncodeSitemapUrl must return.
    void encodeSitemapUrl_data();
    void encodeSitemapUrl();
    void collectSitemapFiles_data();
    void collectSitemapFiles();
    // Rows vary the release, the site address, the section keys, and the extensions and value
    // lines the sitemap must then show.
    void runWritesExactSitemap_data();
    void runWritesExactSitemap();
    void writtenSitemapPassesXmllint();
    void existingSitemapIsKeptAsBackup();
    // Calls SitemapSearch directly with fixed clock values, to show how backup names are chosen
    // when two backups fall in the same second.
    void backupsNeverReplaceEachOther();
    void testRunNeverTouchesTheFile();
    void runWorksFromThePageState();
    void runWithoutPageStateReadsTheFile();
    void missingFolderIsReported();
    // Uses the write-fault hook to refuse only the sitemap write and checks that later steps still
    // run.
    void refusedWriteIsReportedAndTheRunGoesOn();
    void failures_data();
    void failures();
    void runOnlyWhenCreateSMIsSet_data();
    void runOnlyWhenCreateSMIsSet();
    // Saves a section set on the page, checks the keys in the settings file, and reads the file
    // back into a second document.
    void sectionSaveAndReadRoundTrip();
    void pageRules();
};

namespace
{

// Second line of every expected sitemap: the root element with the sitemap namespace and the image
// and video namespaces, written as one exact line.
const QString kUrlsetLine =
    QStringLiteral("<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                   "xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\" "
                   "xmlns:video=\"http://www.google.com/schemas/sitemap-video/1.1\">");
// Line written just before the closing urlset tag in every expected sitemap.
const QString kCommentLine =
    QStringLiteral("<!-- This sitemap was created using \"Brindlework\" by the Brindlework developers "
                   "(https://brindlework.example.org) -->");

// Creates any missing parent folders first, so nested paths such as "sub dir/deep/..." can be
// written in one call. When the open fails, QVERIFY2 records the failure and returns from this
// helper only, so the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// A fixture export plus what a sitemap must tell apart: a page with a blank and an umlaut
// in a sub-folder, a hidden page (listed) and a hidden folder (not entered), and pages of a
// second extension at both levels.
QString makeSite(RunHarness& h, int release)
{
    // The site lives in the harness's folder, so each test gets its own tree.
    const QString site = h.path(QStringLiteral("site"));
    SiteOptions options;
    options.release = release;
    options.pages = 2;
    writeFixtureSite(site, options);
    // The page content is irrelevant, because the sitemap lists file names and never their text.
    // The blank and the Ü test escaping in both the folder part and the file part of an address.
    writeFile(site + QStringLiteral("/sub dir/Über.html"), "<html></html>\r\n");
    // A leading dot marks a hidden file. It must still be listed when sub-folders are searched
    // (see collectSitemapFiles).
    writeFile(site + QStringLiteral("/sub dir/.secret.html"), "<html></html>\r\n");
    writeFile(site + QStringLiteral("/sub dir/more.xhtml"), "<html></html>\r\n");
    // A page inside a hidden folder. It must never appear, because the folder is not entered.
    writeFile(site + QStringLiteral("/.hidden/inside.html"), "<html></html>\r\n");
    // With "extra.xhtml" and "sub dir/more.xhtml", a second extension has one page per level, so
    // adding "*.xhtml" adds one or two entries.
    writeFile(site + QStringLiteral("/extra.xhtml"), "<html></html>\r\n");
    return site;
}

// Names of the files of one extension (letter case ignored) in the order the file system
// lists them, read through the standard library as an independent witness.
QStringList filesInSystemOrder(const QString& folder, const QString& extension)
{
    QStringList names;
    // The order of directory_iterator is the file system's own. The tests compare whole lists, so
    // the code under test must give the same order, not a sorted one.
    for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString())) {
        // Skips folders such as "sub dir" and ".hidden", so only files at this level are returned.
        if (!entry.is_regular_file())
            continue;
        const QString name = QString::fromStdString(entry.path().filename().string());
        // Matches on "." plus the extension, ignoring case, so "x.HTML" counts for "html" but
        // "xhtml" does not count for "html".
        if (name.endsWith(u'.' + extension, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// Relative addresses of the site made by makeSite, as they must appear in the sitemap.
QStringList expectedPaths(const QString& site, const QStringList& extensions, bool subFolders)
{
    QStringList paths;
    QStringList seen;
    // Keeps the first spelling of a path and drops later ones that differ only in letter case. For
    // example, extensions "html" and "HTML" find the same files twice, but each is listed once.
    auto add = [&](const QString& path) {
        if (!seen.contains(path, Qt::CaseInsensitive)) {
            seen << path;
            paths << path;
        }
    };
    // Orders the result by extension first. For each extension the top folder comes before "sub
    // dir". So with "xhtml, html", every xhtml page in the tree comes before any html page.
    for (const QString& extension : extensions) {
        for (const QString& name : filesInSystemOrder(site, extension))
            add(name);
        // Without sub-folders only top-level pages count, even though "sub dir" holds matching
        // pages.
        if (!subFolders)
            continue;
        // "style" holds no pages, ".hidden" is not entered: only "sub dir" adds entries.
        for (const QString& name : filesInSystemOrder(site + QStringLiteral("/sub dir"), extension))
            add(QStringLiteral("sub dir/") + name);
    }
    return paths;
}

// Escapes by hand only the two names makeSite adds that need it: the blank in "sub dir" becomes
// "+", and "Über" becomes its single Latin-1 byte "%DCber". Every other path is returned
// unchanged, so this helper is right only for names that need no further escaping.
QString encodedByHand(const QString& relative)
{
    QString text = relative;
    text.replace(QStringLiteral("sub dir/"), QStringLiteral("sub+dir/"));
    text.replace(QStringLiteral("Über"), QStringLiteral("%DCber"));
    return text;
}

// Builds the full expected sitemap line by line. The XML declaration and the urlset line come
// first. Then come one url block per address and the trailing comment line, and the closing tag is
// last.
QStringList expectedSitemap(const QString& base, const QStringList& relatives, const QStringList& valueLines)
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), kUrlsetLine};
    // Each url block is indented by two spaces and its loc by four. The same valueLines (lastmod,
    // changefreq, priority, in that order) follow the loc in every block, the root's included.
    auto entry = [&](const QString& address) {
        lines << QStringLiteral("  <url>") << QStringLiteral("    <loc>%1</loc>").arg(address) << valueLines
              << QStringLiteral("  </url>");
    };
    // The site root is always the first entry, before any page. base must have no final slash, so
    // base plus "/" has exactly one.
    entry(base + u'/');
    for (const QString& relative : relatives)
        entry(base + u'/' + encodedByHand(relative));
    lines << kCommentLine << QStringLiteral("</urlset>");
    return lines;
}

// Gives every line, the last one included, a CRLF ending and UTF-8 bytes, which is the exact form
// the module is expected to write.
QByteArray crlfBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// CreateSM=1 switches the step on. runOnlyWhenCreateSMIsSet shows that without it the step does
// not run at all.
QString sitemapSection(const QString& extra)
{
    return QStringLiteral("[SITEMAP]\nCreateSM=1\n") + extra;
}

// exitCode stays -1 unless the process finished normally, so a timeout or a crash both fail a
// check for 0.
struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // The program is started directly with an argument list, so file paths with blanks need no
    // quoting.
    process.start(program, arguments);
    ToolResult result;
    // Waits at most 30 seconds. On timeout the result keeps exitCode -1 and empty output.
    if (!process.waitForFinished(30000))
        return result;
    // A crashed process has an exit code that means nothing, so it is reported as -1 as well.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The published structure of the Sitemaps 0.9 format, as far as our files use it.
const char* kSitemapSchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema"
            targetNamespace="http://www.sitemaps.org/schemas/sitemap/0.9"
            xmlns="http://www.sitemaps.org/schemas/sitemap/0.9" elementFormDefault="qualified">
  <xsd:element name="urlset">
    <xsd:complexType>
      <xsd:sequence>
        <xsd:any namespace="##other" processContents="lax" minOccurs="0" maxOccurs="unbounded"/>
        <xsd:element name="url" maxOccurs="unbounded">
          <xsd:complexType>
            <xsd:sequence>
              <xsd:element name="loc">
                <xsd:simpleType>
                  <xsd:restriction base="xsd:anyURI">
                    <xsd:minLength value="12"/><xsd:maxLength value="2048"/>
                  </xsd:restriction>
                </xsd:simpleType>
              </xsd:element>
              <xsd:element name="lastmod" minOccurs="0">
                <xsd:simpleType><xsd:union memberTypes="xsd:date xsd:dateTime"/></xsd:simpleType>
              </xsd:element>
              <xsd:element name="changefreq" minOccurs="0">
                <xsd:simpleType>
                  <xsd:restriction base="xsd:string">
                    <xsd:enumeration value="always"/><xsd:enumeration value="hourly"/>
                    <xsd:enumeration value="daily"/><xsd:enumeration value="weekly"/>
                    <xsd:enumeration value="monthly"/><xsd:enumeration value="yearly"/>
                    <xsd:enumeration value="never"/>
                  </xsd:restriction>
                </xsd:simpleType>
              </xsd:element>
              <xsd:element name="priority" minOccurs="0">
                <xsd:simpleType>
                  <xsd:restriction base="xsd:decimal">
                    <xsd:minInclusive value="0.0"/><xsd:maxInclusive value="1.0"/>
                  </xsd:restriction>
                </xsd:simpleType>
              </xsd:element>
              <xsd:any namespace="##other" processContents="lax" minOccurs="0" maxOccurs="unbounded"/>
            </xsd:sequence>
          </xsd:complexType>
        </xsd:element>
      </xsd:sequence>
    </xsd:complexType>
  </xsd:element>
</xsd:schema>
)";

} // namespace

void TestSitemap::encodeSitemapUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // These characters pass through unchanged. The tilde is not among them; the next rows show
    // that it and the percent sign are escaped.
    QTest::newRow("unreserved stay") << QStringLiteral("AZaz09*-./:@_") << QStringLiteral("AZaz09*-./:@_");
    // A blank becomes "+" rather than "%20", so a literal "+" must itself be escaped, as the "plus
    // and control" row checks.
    QTest::newRow("blank") << QStringLiteral("sub dir") << QStringLiteral("sub+dir");
    // Characters up to U+00FF are written as their single Latin-1 byte ("ä" becomes "%E4"), not as
    // two UTF-8 bytes.
    QTest::newRow("a umlaut") << QStringLiteral("ä") << QStringLiteral("%E4");
    QTest::newRow("tilde") << QStringLiteral("~") << QStringLiteral("%7E");
    QTest::newRow("percent") << QStringLiteral("%") << QStringLiteral("%25");
    QTest::newRow("question mark") << QStringLiteral("?") << QStringLiteral("%3F");
    QTest::newRow("XML specials") << QStringLiteral("a&b<c>\"'") << QStringLiteral("a%26b%3Cc%3E%22%27");
    QTest::newRow("plus and control") << QStringLiteral("+\t") << QStringLiteral("%2B%09");
    QTest::newRow("top of Latin-1") << QString(QChar(0xFF)) << QStringLiteral("%FF");
    // Above U+00FF the UTF-8 bytes are escaped one by one: "€" gives three bytes, and a character
    // outside the basic plane gives four.
    QTest::newRow("euro sign as UTF-8") << QStringLiteral("€") << QStringLiteral("%E2%82%AC");
    QTest::newRow("outside the basic plane") << QStringLiteral("😀") << QStringLiteral("%F0%9F%98%80");
    // A lone surrogate cannot be encoded, so the U+FFFD replacement character's three UTF-8 bytes
    // take its place.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringLiteral("%EF%BF%BD");
    // A whole address is escaped as one text. The ":" and "/" of the scheme stay as they are,
    // while the blank and the Ü are escaped as in the rows above.
    QTest::newRow("address") << QStringLiteral("https://example.com/sub dir/Über.html")
                             << QStringLiteral("https://example.com/sub+dir/%DCber.html");
}

void TestSitemap::encodeSitemapUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString encoded = EncodeSitemapUrl(text);
    QCOMPARE(encoded, expected);
    // Besides the exact match, every output character must be ASCII, whatever the input.
    for (const QChar c : encoded)
        QVERIFY(c.unicode() < 0x80);
}

void TestSitemap::collectSitemapFiles_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("subFolders");

    QTest::newRow("top folder only") << QStringLiteral("*.html") << false;
    QTest::newRow("with sub-folders, mask in capitals") << QStringLiteral("*.HTML") << true;
}

void TestSitemap::collectSitemapFiles()
{
    QFETCH(QString, mask);
    QFETCH(bool, subFolders);
    RunHarness h;
    // Release 13 fixture. The row's mask and sub-folder flag decide which of makeSite's pages must
    // be found.
    const QString site = makeSite(h, 13);

    QStringList files;
    CollectSitemapFiles(site, mask, files, subFolders);
    QStringList relative;
    for (const QString& file : files) {
        // Every result is an absolute path under the site joined by exactly one "/". The next line
        // strips that prefix to get the relative form that expectedPaths returns.
        QVERIFY2(file.startsWith(site + u'/'), qPrintable(file));
        relative << file.mid(site.size() + 1);
    }
    QCOMPARE(relative, expectedPaths(site, {QStringLiteral("html")}, subFolders));
    // The hidden file in "sub dir" appears exactly when sub-folders are searched, so hidden files
    // are not skipped, only hidden folders.
    QCOMPARE(relative.contains(QStringLiteral("sub dir/.secret.html")), subFolders);
    QVERIFY(!relative.contains(QStringLiteral(".hidden/inside.html")));
    // A page the fixture itself provides must be among the top-level results in both rows.
    QVERIFY(relative.contains(QStringLiteral("zqsitemap.html")));

    // A second mask in another letter case adds nothing, an entry already listed in other
    // letters is not added again, and a further extension's files follow.
    QStringList again = files;
    // Flips the mask's letter case. Every file found is already in the list, so the list must not
    // change, which shows the duplicate check ignores case.
    CollectSitemapFiles(site, mask.toUpper() == mask ? mask.toLower() : mask.toUpper(), again, subFolders);
    QCOMPARE(again, files);
    // The list is seeded with the first path in capitals. Collecting again must skip that file's
    // normal spelling, so the count stays equal to files.size().
    QStringList upper{files.first().toUpper()};
    CollectSitemapFiles(site, mask, upper, subFolders);
    QCOMPARE(upper.size(), files.size());
    // A different extension appends its files after the existing entries, leaving those in their
    // places.
    CollectSitemapFiles(site, QStringLiteral("*.xhtml"), again, subFolders);
    QCOMPARE(again.mid(0, files.size()), files);
    // The xhtml pages add one entry at the top level only ("extra.xhtml") and two with sub-folders
    // (also "sub dir/more.xhtml").
    QCOMPARE(again.size(), files.size() + (subFolders ? 2 : 1));

    // A folder given with a final separator gives the same paths.
    QStringList withSeparator;
    // A folder given with a final separator must not produce a double "/" in the paths.
    CollectSitemapFiles(site + u'/', mask, withSeparator, subFolders);
    QCOMPARE(withSeparator, files);
}

void TestSitemap::runWritesExactSitemap_data()
{
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QStringList>("valueLines");

    // Expected lastmod value: the current date in year-month-day form, matching what the row with
    // UseLastMod=1 must write.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Each release is tested with the same address with and without a final slash. Both must give
    // identical entries, because the slash is dropped before the addresses are built.
    for (int release : {12, 13}) {
        QTest::addRow("r%d: address with final slash, values off", release)
            << release << QStringLiteral("https://example.com/shop/") << QStringLiteral("Ext=htm, html\n")
            << QStringList{QStringLiteral("htm"), QStringLiteral("html")} << false << QStringList{};
        QTest::addRow("r%d: address without final slash, same entries", release)
            << release << QStringLiteral("https://example.com/shop") << QStringLiteral("Ext=htm, html\n")
            << QStringList{QStringLiteral("htm"), QStringLiteral("html")} << false << QStringList{};
    }
    QTest::newRow("r13: sub-folders and all values")
        << 13 << QStringLiteral("https://example.com/")
        << QStringLiteral("Ext=html\nSubFolders=1\nUsePriority=1\nUseChangeFreq=1\nUseLastMod=1\n")
        << QStringList{QStringLiteral("html")} << true
        << QStringList{QStringLiteral("    <lastmod>%1</lastmod>").arg(today),
                       QStringLiteral("    <changefreq>monthly</changefreq>"),
                       QStringLiteral("    <priority>0.5</priority>")};
    // Blanks around list entries are trimmed (" xhtml " reads as "xhtml"), and the order of the
    // list decides the order of the entries across the whole tree.
    QTest::newRow("r12: first extension's pages in the whole tree come first")
        << 12 << QStringLiteral("https://example.com")
        << QStringLiteral("Ext= xhtml ,html\nSubFolders=1\nUseChangeFreq=1\n")
        << QStringList{QStringLiteral("xhtml"), QStringLiteral("html")} << true
        << QStringList{QStringLiteral("    <changefreq>monthly</changefreq>")};
    // An empty keys string leaves out Ext, and the sitemap must then hold the htm and html pages.
    QTest::newRow("r13: no Ext key reads as htm, html")
        << 13 << QStringLiteral("https://example.com") << QString()
        << QStringList{QStringLiteral("htm"), QStringLiteral("html")} << false << QStringList{};
    // Listing "html" and "HTML" must not double any page, which the case-insensitive merge in
    // CollectSitemapFiles ensures.
    QTest::newRow("r13: html, HTML lists every page once")
        << 13 << QStringLiteral("https://example.com") << QStringLiteral("Ext=html, HTML\nUsePriority=1\n")
        << QStringList{QStringLiteral("html")} << false
        << QStringList{QStringLiteral("    <priority>0.5</priority>")};
}

void TestSitemap::runWritesExactSitemap()
{
    QFETCH(int, release);
    QFETCH(QString, url);
    QFETCH(QString, keys);
    QFETCH(QStringList, extensions);
    QFETCH(bool, subFolders);
    QFETCH(QStringList, valueLines);

    RunHarness h;
    const QString site = makeSite(h, release);
    // The URL key is appended after the row's keys, so every row sets an address.
    const QString ini = h.writeProject(QStringLiteral("s.ini"), site,
                                       sitemapSection(keys + QStringLiteral("URL=") + url + u'\n'));

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // Drops one final slash, so base plus "/" gives single slashes. An address ending in "/shop/"
    // and one ending in "/shop" both yield ".../shop/" as the root entry.
    QString base = url;
    if (base.endsWith(u'/'))
        base.chop(1);
    // The site check marks index.html before the sitemap is made; the sitemap lists pages,
    // not their content, so the listing is the same.
    const QStringList expected =
        expectedSitemap(base, expectedPaths(site, extensions, subFolders), valueLines);
    // Compares raw bytes, so line endings, indentation and escaping must match exactly.
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")), crlfBytes(expected));
    // From the fifth log line on, only the step's start and end lines and the final state may
    // appear. The step logs nothing of its own.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4),
             (QStringList{QStringLiteral("Sitemap Start"), QStringLiteral("Sitemap End"),
                          QStringLiteral("Ready")}));
    QVERIFY(h.dialogs.boxes.empty());
    // No sitemap existed before the run, so no backup of any name may appear, hidden ones
    // included.
    QVERIFY(QDir(site).entryList({QStringLiteral("sitemap_*")}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestSitemap::writtenSitemapPassesXmllint()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Skips rather than fails when the tool is not on the path, because the other tests already
    // check the exact bytes.
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (package libxml2-utils); the sitemap is not checked by it");

    RunHarness h;
    const QString site = makeSite(h, 13);
    // These names bring in XML special characters, a blank, the euro sign, a percent sign, quotes,
    // a tilde and a question mark. "sub dir/deep" also adds a second folder level.
    writeFile(site + QStringLiteral("/a&b <c>.html"), "x");
    writeFile(site + QStringLiteral("/€ 100%.html"), "x");
    writeFile(site + QStringLiteral("/sub dir/deep/\"quoted\" ~x?.html"), "x");
    const QString ini = h.writeProject(
        QStringLiteral("s.ini"), site,
        sitemapSection(QStringLiteral("Ext=html\nSubFolders=1\nUsePriority=1\nUseChangeFreq=1\nUseLastMod=1\n"
                                      "URL=https://example.com/sh op/\n")));
    QCOMPARE(h.runProject(ini).outcome, RunOutcome::Ready);
    const QString file = site + QStringLiteral("/sitemap.xml");
    const QByteArray bytes = readFileBytes(file);
    QVERIFY(!bytes.isEmpty());
    // Every byte must be ASCII, which follows from the escaping rules in encodeSitemapUrl.
    for (const char c : bytes)
        QVERIFY2(uchar(c) < 0x80, "the sitemap holds a byte outside ASCII");

    // First pass: only well-formedness, with no schema.
    const ToolResult wellFormed = runTool(xmllint, {QStringLiteral("--noout"), file});
    QVERIFY2(wellFormed.exitCode == 0, wellFormed.err.constData());

    TempDir schemaDir;
    // The schema is written to a separate temporary folder, so it is never listed as part of the
    // site.
    const QString schema = schemaDir.write(QStringLiteral("sitemap.xsd"), kSitemapSchema);
    const ToolResult valid =
        runTool(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file});
    QVERIFY2(valid.exitCode == 0, valid.err.constData());

    // Checks the root element's namespace URI, not just its name, which a prefix mix-up would
    // break.
    const ToolResult ns =
        runTool(xmllint, {QStringLiteral("--xpath"), QStringLiteral("namespace-uri(/*)"), file});
    QCOMPARE(ns.exitCode, 0);
    QCOMPARE(ns.out.trimmed(), QByteArray("http://www.sitemaps.org/schemas/sitemap/0.9"));

    const ToolResult locs =
        runTool(xmllint, {QStringLiteral("--xpath"), QStringLiteral("//*[local-name()='loc']/text()"), file});
    QCOMPARE(locs.exitCode, 0);
    // xmllint prints one loc text per line, so splitting on newlines gives one address each.
    const QList<QByteArray> addresses = locs.out.trimmed().split('\n');
    // Root, index, two pages, zqsitemap, the three odd names and the two sub-folder pages.
    QCOMPARE(addresses.size(), qsizetype(10));
    for (const QByteArray& address : addresses) {
        // StrictMode rejects any character that is not allowed in a URL, so any escape the encoder
        // missed would show up here.
        const QUrl parsed(QString::fromLatin1(address), QUrl::StrictMode);
        QVERIFY2(parsed.isValid() && !parsed.isRelative() && parsed.scheme() == QLatin1String("https") &&
                     parsed.host() == QLatin1String("example.com"),
                 address.constData());
        // The blank in the site address itself becomes "+", so every entry starts with the escaped
        // base.
        QVERIFY2(address.startsWith("https://example.com/sh+op/"), address.constData());
    }
    QVERIFY(addresses.contains("https://example.com/sh+op/a%26b+%3Cc%3E.html"));
    QVERIFY(addresses.contains("https://example.com/sh+op/%E2%82%AC+100%25.html"));
    QVERIFY(addresses.contains("https://example.com/sh+op/sub+dir/deep/%22quoted%22+%7Ex%3F.html"));
}

void TestSitemap::existingSitemapIsKeptAsBackup()
{
    RunHarness h;
    const QString site = makeSite(h, 13);
    // An earlier sitemap exists, so the run must move it aside before writing the new one.
    writeFile(site + QStringLiteral("/sitemap.xml"), "old sitemap\r\n");
    const QString ini = h.writeProject(QStringLiteral("s.ini"), site,
                                       sitemapSection(QStringLiteral("Ext=html\nURL=https://example.com\n")));

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);
    // The backup name is built from the harness's fixed clock, formatted as date and time digits,
    // so it can be named exactly.
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap_20241209143905.xml")),
             QByteArray("old sitemap\r\n"));
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")),
             crlfBytes(expectedSitemap(QStringLiteral("https://example.com"),
                                       expectedPaths(site, {QStringLiteral("html")}, false), {})));
    // The step itself writes nothing to the log beyond its frame.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4),
             (QStringList{QStringLiteral("Sitemap Start"), QStringLiteral("Sitemap End"),
                          QStringLiteral("Ready")}));
}

void TestSitemap::backupsNeverReplaceEachOther()
{
    RunHarness h;
    const QString site = makeSite(h, 12);
    SitemapOptions options;
    options.projectFolder = site;
    options.extensions = QStringLiteral("html");
    QString url = QStringLiteral("https://example.com");
    QStringList text;
    const QDateTime first(QDate(2024, 3, 7), QTime(14, 5, 9));
    const Messages msg(h.langFile());

    // No sitemap exists yet, so this call makes no backup at all.
    QVERIFY(SitemapSearch(options, url, true, text, h.dialogs, msg, first));
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/sitemap_20240307140509.xml")));
    writeFile(site + QStringLiteral("/sitemap.xml"), "one");
    // The file with "one" is moved to the plain timestamp name.
    QVERIFY(SitemapSearch(options, url, true, text, h.dialogs, msg, first));
    writeFile(site + QStringLiteral("/sitemap.xml"), "two");
    // Same moment as before, so the plain name is taken and "_2" is added instead of overwriting
    // "one".
    QVERIFY(SitemapSearch(options, url, true, text, h.dialogs, msg, first));
    writeFile(site + QStringLiteral("/sitemap.xml"), "three");
    // One second later the plain name for the new moment is free again, so no suffix is needed.
    QVERIFY(SitemapSearch(options, url, true, text, h.dialogs, msg, first.addSecs(1)));

    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap_20240307140509.xml")), QByteArray("one"));
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap_20240307140509_2.xml")), QByteArray("two"));
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap_20240307140510.xml")), QByteArray("three"));
    // text holds exactly the lines that were written to sitemap.xml.
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")), crlfBytes(text));
    QVERIFY(h.dialogs.boxes.empty());
}

void TestSitemap::testRunNeverTouchesTheFile()
{
    RunHarness h;
    const QString site = makeSite(h, 13);
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    doc.setProjectFolder(site);
    auto* sitemap = doc.section<SitemapSection>();
    QVERIFY(sitemap);
    sitemap->setExtensions(doc, QStringLiteral("html"));
    sitemap->setSiteUrl(doc, QStringLiteral("https://example.com/"));
    // Stale output from an earlier call, which the next call must replace completely.
    sitemap->resultLines = QStringList{QStringLiteral("earlier text")};

    // No file yet: none is created.
    QVERIFY(sitemap->actSitemapTestExecute(doc, false));
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/sitemap.xml")));
    const QStringList expected = expectedSitemap(QStringLiteral("https://example.com"),
                                                 expectedPaths(site, {QStringLiteral("html")}, false), {});
    QCOMPARE(sitemap->resultLines, expected);
    // The address field loses its final "/" once there was something to list.
    QCOMPARE(doc.siteUrl(), QStringLiteral("https://example.com"));

    // An existing file is neither changed nor moved.
    writeFile(site + QStringLiteral("/sitemap.xml"), "kept");
    // The file's modification time is taken so that even a rewrite with the same bytes would be
    // detected.
    const QDateTime modified = QFileInfo(site + QStringLiteral("/sitemap.xml")).lastModified();
    QVERIFY(sitemap->actSitemapTestExecute(doc, false));
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")), QByteArray("kept"));
    QCOMPARE(QFileInfo(site + QStringLiteral("/sitemap.xml")).lastModified(), modified);
    // No backup may appear either: the test run neither moves nor copies the existing file.
    QCOMPARE(QDir(site).entryList({QStringLiteral("sitemap*")}, QDir::Files),
             QStringList{QStringLiteral("sitemap.xml")});
    QCOMPARE(sitemap->resultLines, expected);
}

void TestSitemap::runWorksFromThePageState()
{
    RunHarness h;
    const QString site = makeSite(h, 13);
    const QString ini =
        h.writeProject(QStringLiteral("s.ini"), site,
                       sitemapSection(QStringLiteral("Ext=html\nURL=https://stored.example\n")));
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    // Loads the stored settings. The edits below change only the document's state in memory, not
    // the file.
    QVERIFY(doc.loadForRun(ini));
    // Unsaved edits on the page: another address, sub-folders and a chosen priority.
    auto* sitemap = doc.section<SitemapSection>();
    sitemap->setSiteUrl(doc, QStringLiteral("https://page.example/"));
    sitemap->setSubFolders(doc, true);
    sitemap->setUsePriority(doc, true);
    // choosePriority accepts only listed values. "0.8" is one of them, so the returned true is
    // checked.
    QVERIFY(sitemap->choosePriority(QStringLiteral("0.8")));

    RunInputs inputs = h.inputsFor(ini, doc.projectFolder());
    // With a document attached, the run takes the page's address, sub-folder switch and priority
    // instead of the stored ones. The expected result below uses the page's values throughout.
    inputs.document = &doc;
    QCOMPARE(h.run(inputs).outcome, RunOutcome::Ready);

    const QStringList expected = expectedSitemap(QStringLiteral("https://page.example"),
                                                 expectedPaths(site, {QStringLiteral("html")}, true),
                                                 {QStringLiteral("    <priority>0.8</priority>")});
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")), crlfBytes(expected));
    QCOMPARE(sitemap->resultLines, expected);
    // After writing, the document's address field keeps its value without the final slash.
    QCOMPARE(doc.siteUrl(), QStringLiteral("https://page.example"));
}

void TestSitemap::runWithoutPageStateReadsTheFile()
{
    RunHarness h;
    const QString site = makeSite(h, 12);
    const QString ini =
        h.writeProject(QStringLiteral("s.ini"), site,
                       sitemapSection(QStringLiteral(
                           "Ext=html\nSubFolders=1\nUseLastMod=1\nURL=https://stored.example/\n")));
    // No document is attached, so the run reads the section from the settings file.
    RunInputs inputs = h.inputsFor(ini, site);
    QCOMPARE(h.run(inputs).outcome, RunOutcome::Ready);
    const QStringList expected = expectedSitemap(
        QStringLiteral("https://stored.example"), expectedPaths(site, {QStringLiteral("html")}, true),
        {QStringLiteral("    <lastmod>2024-12-09</lastmod>")}); // the run's clock
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")), crlfBytes(expected));
}

void TestSitemap::missingFolderIsReported()
{
    RunHarness h;
    SitemapOptions options;
    options.projectFolder = h.path(QStringLiteral("gone"));
    options.extensions = QStringLiteral("html");
    QString url = QStringLiteral("https://example.com/");
    QStringList text{QStringLiteral("stale")};
    // A missing project folder makes SitemapSearch return false and show one error box.
    QVERIFY(!SitemapSearch(options, url, true, text, h.dialogs, Messages(h.langFile()), h.now));
    // The stale text is cleared even on failure, so callers never see old output.
    QVERIFY(text.isEmpty());
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_SitemapSearch"));
    // The message follows the key's text directly.
    QCOMPARE(h.dialogs.boxes[0].text,
             QStringLiteral("MsgErrorGeneralDer Ordner %1 existiert nicht").arg(options.projectFolder));
    // The check must not create the folder it reports as missing.
    QVERIFY(!QFileInfo::exists(options.projectFolder));
}

void TestSitemap::refusedWriteIsReportedAndTheRunGoesOn()
{
    RunHarness h;
    const QString site = makeSite(h, 13);
    const QString target = site + QStringLiteral("/sitemap.xml");
    writeFile(target, "old");
    const QString ini = h.writeProject(QStringLiteral("s.ini"), site,
                                       sitemapSection(QStringLiteral("Ext=html\nURL=https://example.com\n")) +
                                           QStringLiteral("[ROBOT]\nCreate=0\n"));
    // Fails every write whose path ends in "sitemap.xml", so only the new sitemap is refused and
    // other writes go through.
    setWriteFaultHookForTesting(
        [](const QString& path) { return !path.endsWith(QLatin1String("sitemap.xml")); });
    const RunResult result = h.runProject(ini);
    // Clears the hook right after the run so that later tests write normally.
    setWriteFaultHookForTesting({});

    // A refused write shows a box but does not stop the run. The step after it still runs, as the
    // log shows.
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(
        RunHarness::logLines(result.logFile).mid(4),
        (QStringList{QStringLiteral("Sitemap Start"), QStringLiteral("Sitemap End"),
                     QStringLiteral("robots Start"), QStringLiteral("robots End"), QStringLiteral("Ready")}));
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_SitemapSearch"));
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgErrorGeneralIn ") + target +
                                          QStringLiteral(" kann nicht geschrieben werden"));
    // What was done before the failure stays done: the old file is kept aside.
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap_20241209143905.xml")), QByteArray("old"));
    // The move to the backup happened before the write was refused, so the old name is left with
    // no file.
    QVERIFY(!QFileInfo::exists(target));
}

void TestSitemap::failures_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QByteArray>("sitemapAfter"); // content of sitemap.xml after the run
    QTest::addColumn<bool>("backup");

    // A blank address is reported under actSitemapTestExecute before any file work, so the old
    // file stays and no backup is made.
    QTest::newRow("blank site address")
        << QStringLiteral("Ext=html\nURL=   \n") << QStringLiteral("actSitemapTestExecute")
        << QStringLiteral("Msg_SM_URL") << QByteArray("old") << false;
    QTest::newRow("no URL key") << QStringLiteral("Ext=html\n") << QStringLiteral("actSitemapTestExecute")
                                << QStringLiteral("Msg_SM_URL") << QByteArray("old") << false;
    // An extension list holding only blanks is reported by SitemapSearch. Here too the old file is
    // neither moved nor changed.
    QTest::newRow("blank extension list")
        << QStringLiteral("Ext= \nURL=https://example.com\n") << QStringLiteral("_SitemapSearch")
        << QStringLiteral("MsgErrorNoExtensions") << QByteArray("old") << false;
    // Nothing to list: the old file is still kept aside and an empty one takes its place.
    QTest::newRow("no matching file") << QStringLiteral("Ext=php\nURL=https://example.com\n") << QString()
                                      << QString() << QByteArray() << true;
    // Commas with only blanks between them give no extension at all, yet the result matches "no
    // matching file", not the blank-list error.
    QTest::newRow("only empty extension fields") << QStringLiteral("Ext=, ,\nURL=https://example.com\n")
                                                 << QString() << QString() << QByteArray() << true;
}

void TestSitemap::failures()
{
    QFETCH(QString, keys);
    QFETCH(QString, operation);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, sitemapAfter);
    QFETCH(bool, backup);

    RunHarness h;
    const QString site = makeSite(h, 13);
    // Every row starts with an existing sitemap, so the rows differ only in whether it is kept,
    // moved or replaced.
    writeFile(site + QStringLiteral("/sitemap.xml"), "old");
    const QString ini = h.writeProject(QStringLiteral("s.ini"), site, sitemapSection(keys));

    const RunResult result = h.runProject(ini);
    // The box does not stop the run.
    QCOMPARE(result.outcome, RunOutcome::Ready);
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4),
             (QStringList{QStringLiteral("Sitemap Start"), QStringLiteral("Sitemap End"),
                          QStringLiteral("Ready")}));
    // An empty operation column means the row expects no box at all.
    if (operation.isEmpty()) {
        QVERIFY(h.dialogs.boxes.empty());
    } else {
        QCOMPARE(h.dialogs.boxes.size(), size_t(1));
        // Every box a row expects is a function error.
        QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
        QCOMPARE(h.dialogs.boxes[0].operation, operation);
        QCOMPARE(h.dialogs.boxes[0].text, boxText);
    }
    QCOMPARE(readFileBytes(site + QStringLiteral("/sitemap.xml")), sitemapAfter);
    // The backup name comes from the harness's fixed clock, the same name as in
    // existingSitemapIsKeptAsBackup.
    QCOMPARE(QFileInfo::exists(site + QStringLiteral("/sitemap_20241209143905.xml")), backup);
}

void TestSitemap::runOnlyWhenCreateSMIsSet_data()
{
    QTest::addColumn<QString>("section");
    // Rows cover CreateSM=0, a missing CreateSM key and a missing section. In each case the step
    // must not start.
    QTest::newRow("CreateSM=0") << QStringLiteral(
        "[SITEMAP]\nCreateSM=0\nExt=html\nURL=https://example.com\n");
    QTest::newRow("no CreateSM key") << QStringLiteral("[SITEMAP]\nExt=html\nURL=https://example.com\n");
    QTest::newRow("no section") << QString();
}

void TestSitemap::runOnlyWhenCreateSMIsSet()
{
    QFETCH(QString, section);
    RunHarness h;
    const QString site = makeSite(h, 13);
    const RunResult result = h.runProject(h.writeProject(QStringLiteral("s.ini"), site, section));
    // Only "Ready" follows the first four log lines, so the step did not even log its start.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4), QStringList{QStringLiteral("Ready")});
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/sitemap.xml")));
}

void TestSitemap::sectionSaveAndReadRoundTrip()
{
    RunHarness h;
    const QString site = makeSite(h, 13);
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    // A fixed clock makes any date the section fills in predictable.
    doc.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)); };
    doc.actIniNew();
    doc.setProjectFolder(site);
    auto* sitemap = doc.section<SitemapSection>();
    // A new project shows the long extension list.
    QCOMPARE(sitemap->extensions, QStringLiteral("htm, html, xhtm, xhtml, shtml"));
    sitemap->setCreateSM(doc, true);
    sitemap->setSubFolders(doc, true);
    sitemap->setUseChangeFreq(doc, true);
    sitemap->setUseLastMod(doc, true);
    sitemap->setExtensions(doc, QStringLiteral("html, php"));
    sitemap->setSiteUrl(doc, QStringLiteral("https://example.com/"));
    // The chosen frequency is checked here and, after reading back, is found not to have been
    // stored.
    QVERIFY(sitemap->chooseChangeFreq(QStringLiteral("weekly")));
    QVERIFY(doc.actIniSave());
    // Saving resets the section's changed flag.
    QVERIFY(!sitemap->changed());

    const ProfileFile file(doc.settingsPath());
    const QString s = QStringLiteral("SITEMAP");
    // The keys are saved in this fixed order, including UsePriority, which was never switched on.
    QCOMPARE(file.keys(s),
             (QStringList{QStringLiteral("CreateSM"), QStringLiteral("SubFolders"),
                          QStringLiteral("UsePriority"), QStringLiteral("UseChangeFreq"),
                          QStringLiteral("UseLastMod"), QStringLiteral("Ext"), QStringLiteral("URL")}));
    QCOMPARE(file.readString(s, QStringLiteral("CreateSM")), QStringLiteral("1"));
    QCOMPARE(file.readString(s, QStringLiteral("SubFolders")), QStringLiteral("1"));
    QCOMPARE(file.readString(s, QStringLiteral("UsePriority")), QStringLiteral("0"));
    QCOMPARE(file.readString(s, QStringLiteral("UseChangeFreq")), QStringLiteral("1"));
    QCOMPARE(file.readString(s, QStringLiteral("UseLastMod")), QStringLiteral("1"));
    QCOMPARE(file.readString(s, QStringLiteral("Ext")), QStringLiteral("html, php"));
    // The address is stored exactly as entered, final slash included. Only a run or test run drops
    // that slash.
    QCOMPARE(file.readString(s, QStringLiteral("URL")), QStringLiteral("https://example.com/"));

    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    // A different clock for the second document, to show that the lastmod date is taken at reading
    // time.
    reread.now = [] { return QDateTime(QDate(2025, 1, 2), QTime(8, 0, 0)); };
    QVERIFY(reread.loadForRun(doc.settingsPath()));
    auto* loaded = reread.section<SitemapSection>();
    QVERIFY(loaded->createSM && loaded->subFolders && !loaded->usePriority && loaded->useChangeFreq &&
            loaded->useLastMod);
    QCOMPARE(loaded->extensions, QStringLiteral("html, php"));
    QCOMPARE(reread.siteUrl(), QStringLiteral("https://example.com/"));
    // After reading CreateSM=1 the document reports inUse(5). It does not after reading CreateSM=0
    // below.
    QVERIFY(reread.inUse(5));
    // The chosen values are not stored; the date is the day of reading.
    QCOMPARE(loaded->changeFreq, QStringLiteral("monthly"));
    // Read back with UseLastMod on, the date is the reading document's day in year-month-day form.
    QCOMPARE(loaded->lastModDate, QStringLiteral("2025-01-02"));
    QVERIFY(loaded->lastModLabelEnabled);

    // Files without the switch keys and without Ext read as off and "htm, html".
    const QString old = h.writeProject(QStringLiteral("old.ini"), site,
                                       QStringLiteral("[SITEMAP]\nCreateSM=0\nURL=https://x.example\n"));
    // Reading a second file into the same document must reset every switch, not keep the earlier
    // values.
    QVERIFY(reread.loadForRun(old));
    QVERIFY(!loaded->createSM && !loaded->subFolders && !loaded->usePriority && !loaded->useChangeFreq &&
            !loaded->useLastMod);
    QCOMPARE(loaded->extensions, QStringLiteral("htm, html"));
    QVERIFY(!reread.inUse(5));
}

void TestSitemap::pageRules()
{
    RunHarness h;
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    doc.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)); };
    // ClearAllFields sets defaults: priority "0.5", frequency "monthly", and a date in the
    // locale's short format. No switch is on and nothing counts as changed.
    doc.ClearAllFields();
    auto* sitemap = doc.section<SitemapSection>();
    QCOMPARE(sitemap->priority, QStringLiteral("0.5"));
    QCOMPARE(sitemap->changeFreq, QStringLiteral("monthly"));
    QCOMPARE(sitemap->lastModDate, QLocale().toString(QDate(2024, 3, 7), QLocale::ShortFormat));
    QVERIFY(!sitemap->priorityEnabled() && !sitemap->changeFreqEnabled() && !sitemap->lastModLabelEnabled);
    QVERIFY(!sitemap->changed());

    // Choosing a value marks nothing; only the fixed values can be chosen.
    QVERIFY(sitemap->choosePriority(QStringLiteral("1.0")));
    // Values that are not among the fixed choices are refused and leave the current value alone.
    QVERIFY(!sitemap->choosePriority(QStringLiteral("0.55")));
    QVERIFY(!sitemap->chooseChangeFreq(QStringLiteral("sometimes")));
    QCOMPARE(sitemap->priority, QStringLiteral("1.0"));
    // Choosing a value alone does not mark the section as changed; only the set... calls below do.
    QVERIFY(!sitemap->changed());

    // A switch turned on with no value chosen picks the default.
    sitemap->priority.clear();
    sitemap->setUsePriority(doc, true);
    QCOMPARE(sitemap->priority, QStringLiteral("0.5"));
    QVERIFY(sitemap->priorityEnabled());
    QVERIFY(sitemap->changed());

    sitemap->setUseLastMod(doc, true);
    // Switching lastmod on replaces the locale date with the year-month-day form and enables its
    // label. Switching it off clears the date and disables the label.
    QCOMPARE(sitemap->lastModDate, QStringLiteral("2024-03-07"));
    QVERIFY(sitemap->lastModLabelEnabled);
    sitemap->setUseLastMod(doc, false);
    QVERIFY(sitemap->lastModDate.isEmpty());
    QVERIFY(!sitemap->lastModLabelEnabled);

    // Eleven priority choices. The frequency choices below are exactly the seven values the
    // sitemap schema allows, in the same order.
    QCOMPARE(SitemapSection::priorityChoices().size(), qsizetype(11));
    QCOMPARE(SitemapSection::changeFreqChoices(),
             (QStringList{QStringLiteral("always"), QStringLiteral("hourly"), QStringLiteral("daily"),
                          QStringLiteral("weekly"), QStringLiteral("monthly"), QStringLiteral("yearly"),
                          QStringLiteral("never")}));
}

// Runs the tests without a GUI application object, since no widgets are created.
QTEST_GUILESS_MAIN(TestSitemap)
#include "tst_Sitemap.moc"
