/*
 * Tests the text file helpers: how page and side files are decoded and split into lines, how lines
 * are encoded back, and how a rewrite replaces a file without harm. Each test builds its input in
 * a TempDir, calls the library and compares raw bytes, decoded lines or error messages. One test
 * installs a write fault hook that makes writes fail, and cleanup clears it after every test
 * function so no other test sees it. FailDevice and utf16 build the odd devices and encodings the
 * tests need.
 */
#include "core/BrindleError.h"
#include "core/TextEncoding.h"
#include "core/TextFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringEncoder>
#include <QtTest>

#include <unistd.h>

using namespace brindle;
using brindle::test::TempDir;

namespace
{

// A device that takes at most `chunk` bytes per call and refuses everything past
// `failAfter` bytes, as a full disk or a broken network share would.
class FailDevice : public QIODevice
{
  public:
    // Sketches a device that accepts up to failAfter bytes in total, at most chunk bytes per call,
    // so that short writes and mid-stream failures can be staged.
    FailDevice(qint64 failAfter, qint64 chunk) : m_failAfter(failAfter), m_chunk(chunk) {}
    QByteArray written;

  protected:
    // The device is only ever written to, so every read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Example for failAfter 99 and chunk 7: fourteen calls of 7 bytes reach 98, the next call
        // has room 1 and takes one byte, and any call after that gets -1.
        const qint64 room = m_failAfter - written.size();
        if (room <= 0)
            return -1;
        const qint64 n = std::min({len, m_chunk, room});
        written.append(data, n);
        return n;
    }

  private:
    qint64 m_failAfter;
    qint64 m_chunk;
};

// UTF-8 byte order mark, which pages are expected to start with.
const QByteArray kBom("\xEF\xBB\xBF");

// Produces UTF-16 with a byte order mark that matches the endianness, prepended by hand before the
// encoded text, so that readTextBySystem can detect the encoding.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + QByteArray(encoder.encode(text));
}

} // namespace

class TestTextFiles : public QObject
{
    Q_OBJECT
  private slots:
    void cleanup();

    void readPage_data();
    void readPage();
    void writePageLines_data();
    void writePageLines();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void rewriteKeepsPermissions();
    void replacedPagesReuseTheOldFileSafely();
    void writeAllOrThrow_data();
    void writeAllOrThrow();
    void unreadableFilesRaise();
    void readTextBySystem_data();
    void readTextBySystem();
    void writeSystemTextLines();
};

void TestTextFiles::cleanup()
{
    // Clears the hook after every test so that a test that fails before clearing it leaves no
    // failing writes behind.
    setWriteFaultHookForTesting({});
}

void TestTextFiles::readPage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("invalid");
    // Each invalid UTF-8 sequence is expected to decode to one U+FFFD.
    const QString r = QString(QChar::ReplacementCharacter);
    QTest::newRow("BOM, CR LF") << kBom + "<html>\r\n<body>\r\n" << QStringList{"<html>", "<body>"} << false;
    QTest::newRow("no BOM, LF") << QByteArray("a\nb") << QStringList{"a", "b"} << false;
    // A lone CR is a line break too, and a final break adds no trailing empty line.
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"} << false;
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r\n") << QStringList{"a", "b", "c", "d"} << false;
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\nb") << QStringList{"a", "", "", "b"} << false;
    // CR then CR LF is two breaks, so an empty line sits between a and b; LF then CR below is also
    // two breaks.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"} << false;
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << false;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << false;
    QTest::newRow("BOM only") << kBom << QStringList{} << false;
    // A file holding only one break gives one empty line, not an empty list.
    QTest::newRow("one line break") << QByteArray("\r\n") << QStringList{""} << false;
    QTest::newRow("umlauts") << kBom + QStringLiteral("Grüße €").toUtf8() << QStringList{"Grüße €"} << false;
    // Only the first BOM is stripped, and the second stays as U+FEFF at the start of the line.
    QTest::newRow("second BOM is content")
        << kBom + kBom + "x" << QStringList{QStringLiteral("\uFEFFx")} << false;
    QTest::newRow("invalid byte") << QByteArray("a\xFF"
                                                "b\r\nc")
                                  << QStringList{"a" + r + "b", "c"} << true;
    QTest::newRow("cut sequence at end") << QByteArray("ab\xC3") << QStringList{"ab" + r} << true;
    // Without a BOM a page is still read as UTF-8, and the lone high byte is invalid.
    QTest::newRow("Latin-1 is not guessed") << QByteArray("caf\xE9") << QStringList{"caf" + r} << true;
}

void TestTextFiles::readPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, invalid);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("page.html"), bytes);
    // Qualified because the slot of the same name would hide the library function.
    const PageText page = brindle::readPage(path);
    QCOMPARE(page.lines, lines);
    QCOMPARE(page.hadInvalidUtf8, invalid);
    // readPageLines must return the same lines as readPage.
    QCOMPARE(readPageLines(path), lines);
}

void TestTextFiles::writePageLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    // The page writer always emits a BOM and ends every line, the last one too, with CR LF, so an
    // empty list still gives the three BOM bytes.
    QTest::newRow("no lines") << QStringList{} << kBom;
    QTest::newRow("one empty line") << QStringList{""} << kBom + "\r\n";
    QTest::newRow("lines") << QStringList{"<p>", "", "</p>"} << kBom + "<p>\r\n\r\n</p>\r\n";
    QTest::newRow("umlauts") << QStringList{"Größe €"} << kBom + QStringLiteral("Größe €\r\n").toUtf8();
    // A leading U+FEFF is written after the BOM, so it reads back as content, as in the second BOM
    // row of readPage.
    QTest::newRow("leading ZWNBSP") << QStringList{QStringLiteral("\uFEFFx")} << kBom + kBom + "x\r\n";
}

void TestTextFiles::writePageLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    TempDir dir;
    // The old content is longer than any expected output, so a write that did not truncate would
    // leave a tail and fail the byte comparison.
    const QString path =
        dir.write(QStringLiteral("page.html"), "old content that is longer than the new one");
    brindle::writePageLines(path, lines);
    QCOMPARE(TempDir::read(path), bytes);
    QCOMPARE(encodePageLines(lines), bytes);
    // Read back, the page has the same lines.
    QCOMPARE(readPageLines(path), lines);
    // A page written into a new file.
    const QString fresh = dir.file(QStringLiteral("new.html"));
    brindle::writePageLines(fresh, lines);
    QCOMPARE(TempDir::read(fresh), bytes);
}

void TestTextFiles::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("page");
    QTest::newRow("page") << true;
    QTest::newRow("side file") << false;
}

void TestTextFiles::failedWriteKeepsTheOldFile()
{
    QFETCH(bool, page);
    TempDir dir;
    const QByteArray old = kBom + "<html>\r\n<body>old</body>\r\n</html>\r\n";
    const QString path = dir.write(QStringLiteral("index.html"), old);
    QString hookedPath;
    // The hook records the path it is asked about and returns false, which must make both writers
    // raise.
    setWriteFaultHookForTesting([&](const QString& p) {
        hookedPath = p;
        return false;
    });
    const QStringList lines{"<html>", "<body>new</body>"};
    try {
        if (page)
            brindle::writePageLines(path, lines);
        else
            brindle::writeSystemTextLines(path, lines);
        QFAIL("the injected failure must raise");
    } catch (const BrindleError& e) {
        // The message carries the full target path.
        QCOMPARE(e.message(), QStringLiteral("In %1 kann nicht geschrieben werden").arg(path));
        QVERIFY(e.message().contains(QLatin1String("index.html")));
    }
    QCOMPARE(hookedPath, path);
    // After the failed write the old bytes are still in place, and the directory listing below
    // shows no leftover temporary file.
    QCOMPARE(TempDir::read(path), old);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("index.html")});

    // A folder that does not exist cannot take the file.
    setWriteFaultHookForTesting({});
    // Writing into a folder that does not exist raises the same message as cannotWriteMessage
    // builds.
    const QString nowhere = dir.file(QStringLiteral("missing/index.html"));
    try {
        brindle::writePageLines(nowhere, lines);
        QFAIL("writing into a missing folder must raise");
    } catch (const BrindleError& e) {
        QCOMPARE(e.message(), cannotWriteMessage(nowhere));
    }
}

void TestTextFiles::replacedPagesReuseTheOldFileSafely()
{
    // The file left with a replaced page's old text takes the next page of the folder; it
    // must be cut to the new length, take that page's permissions, and never be written over
    // while another name still shows the old text.
    TempDir dir;
    // Sizes differ so that reusing the file of a 5000 byte page for a 4 byte page shows whether it
    // is truncated.
    const QString a = dir.write(QStringLiteral("a.html"), QByteArray(5000, 'a'));
    const QString b = dir.write(QStringLiteral("b.html"), QByteArray(10, 'b'));
    const QString c = dir.write(QStringLiteral("c.html"), QByteArray(300, 'c'));
    const QFile::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(b, ownerOnly));
    const QFile::Permissions cPermissions = QFile::permissions(c);
    const QString cLink = dir.file(QStringLiteral("c-link.txt"));
    // A hard link gives c's file a second name, so the old text must survive under c-link.txt
    // after c is rewritten.
    QCOMPARE(::link(QFile::encodeName(c).constData(), QFile::encodeName(cLink).constData()), 0);

    // The order a, b, c, a makes each later write follow a replaced page in the same folder.
    writePageBytes(a, "A1\r\n");
    writePageBytes(b, QByteArray(20, 'B'));
    writePageBytes(c, "C\r\n");
    writePageBytes(a, "A2\r\n");

    QCOMPARE(TempDir::read(a), QByteArray("A2\r\n"));
    QCOMPARE(TempDir::read(b), QByteArray(20, 'B'));
    QCOMPARE(TempDir::read(c), QByteArray("C\r\n"));
    QCOMPARE(TempDir::read(cLink), QByteArray(300, 'c'));
    QCOMPARE(QFile::permissions(b), ownerOnly);
    QCOMPARE(QFile::permissions(c), cPermissions);
    // After finishPageWrites only the four named files remain in the directory.
    finishPageWrites();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("c-link.txt"),
                          QStringLiteral("c.html")}));
}

void TestTextFiles::rewriteKeepsPermissions()
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("page.html"), "x");
    // Includes ReadOther so the kept permissions can differ from a default mask.
    const QFile::Permissions perms =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, perms));
    brindle::writePageLines(path, {"y"});
    QCOMPARE(QFile::permissions(path), perms);
    QCOMPARE(TempDir::read(path), kBom + "y\r\n");
}

void TestTextFiles::writeAllOrThrow_data()
{
    QTest::addColumn<qint64>("failAfter");
    QTest::addColumn<qint64>("chunk");
    QTest::addColumn<bool>("raises");
    // Rows: a device that refuses the first byte, one that refuses after 10 bytes, one that
    // refuses the last of 100 bytes in 7-byte steps, one that takes everything in 7-byte steps,
    // and one that takes it all in a single call.
    QTest::newRow("refuses at once") << qint64(0) << qint64(1 << 20) << true;
    QTest::newRow("refuses half-way") << qint64(10) << qint64(1 << 20) << true;
    QTest::newRow("refuses the last byte") << qint64(99) << qint64(7) << true;
    QTest::newRow("short writes complete") << qint64(1 << 20) << qint64(7) << false;
    QTest::newRow("one write") << qint64(1 << 20) << qint64(1 << 20) << false;
}

void TestTextFiles::writeAllOrThrow()
{
    QFETCH(qint64, failAfter);
    QFETCH(qint64, chunk);
    QFETCH(bool, raises);
    QByteArray bytes;
    // 100 bytes of letters a to z repeated, longer than the chunk size in the short-write rows.
    for (int i = 0; i < 100; ++i)
        bytes.append(char('a' + i % 26));
    FailDevice device(failAfter, chunk);
    QVERIFY(device.open(QIODevice::WriteOnly));
    bool raised = false;
    try {
        brindle::writeAllOrThrow(device, bytes, QStringLiteral("/srv/site/robots.txt"));
    } catch (const BrindleError& e) {
        raised = true;
        QCOMPARE(e.message(), QStringLiteral("In /srv/site/robots.txt kann nicht geschrieben werden"));
    }
    QCOMPARE(raised, raises);
    // The written bytes are only checked when no error was expected.
    if (!raises)
        QCOMPARE(device.written, bytes);
}

void TestTextFiles::unreadableFilesRaise()
{
    TempDir dir;
    QVERIFY_THROWS_EXCEPTION(BrindleError, readFileBytes(dir.file(QStringLiteral("missing.html"))));
    QVERIFY_THROWS_EXCEPTION(BrindleError, readPageLines(dir.file(QStringLiteral("missing.html"))));
    // A directory path cannot be read as text and must raise too.
    QVERIFY_THROWS_EXCEPTION(BrindleError, readTextLinesBySystem(dir.path()));
    // A file that opens but breaks off while reading (an I/O error) must not pass for an
    // empty or shortened page, which the caller would then write back.
    const QString broken = QStringLiteral("/proc/self/mem");
    // Skips where this file does not exist, since the check needs a file that opens but fails on
    // read.
    if (!QFile::exists(broken))
        QSKIP("no file here that fails while reading");
    try {
        readPageLines(broken);
        QFAIL("a read error must raise");
    } catch (const BrindleError& e) {
        // A read error message starts with the path followed by a colon and a space.
        QVERIFY2(e.message().startsWith(broken + QStringLiteral(": ")), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(BrindleError, brindle::readTextBySystem(broken));
}

void TestTextFiles::readTextBySystem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    // Non-ASCII letters, a euro sign and both CR LF and LF breaks, so each encoding row must
    // decode the same text.
    const QString text = QStringLiteral("Grüße € ß\r\nzweite Zeile\n");
    QTest::newRow("UTF-8") << text.toUtf8() << int(TextEncoding::Utf8);
    QTest::newRow("UTF-8 BOM") << kBom + text.toUtf8() << int(TextEncoding::Utf8Bom);
    QTest::newRow("UTF-16 LE") << utf16(text, false) << int(TextEncoding::Utf16LE);
    QTest::newRow("UTF-16 BE") << utf16(text, true) << int(TextEncoding::Utf16BE);
    // Bytes without a BOM that are not valid UTF-8, expected to be detected as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("Gr\xFC\xDF"
                                                "e \x80 \xDF\r\nzweite Zeile\n")
                                  << int(TextEncoding::Windows1252);
}

void TestTextFiles::readTextBySystem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("robots.txt"), bytes);
    const DecodedText decoded = brindle::readTextBySystem(path);
    QCOMPARE(int(decoded.encoding), encoding);
    QCOMPARE(decoded.text, QStringLiteral("Grüße € ß\r\nzweite Zeile\n"));
    // Splitting into lines drops the final break and yields two lines, not three.
    QCOMPARE(readTextLinesBySystem(path),
             QStringList({QStringLiteral("Grüße € ß"), QStringLiteral("zweite Zeile")}));
    // Written back as a side file: UTF-8 without BOM, CR LF after every line.
    brindle::writeSystemTextLines(path, readTextLinesBySystem(path));
    QCOMPARE(TempDir::read(path), QStringLiteral("Grüße € ß\r\nzweite Zeile\r\n").toUtf8());
}

void TestTextFiles::writeSystemTextLines()
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("sitemap.xml"));
    const QStringList lines{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "", "<urlset>Größe</urlset>"};
    brindle::writeSystemTextLines(path, lines);
    const QByteArray expected = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                               "<urlset>Größe</urlset>\r\n")
                                    .toUtf8();
    QCOMPARE(TempDir::read(path), expected);
    // encodeSystemTextLines must produce exactly the bytes that writeSystemTextLines puts on disk.
    QCOMPARE(encodeSystemTextLines(lines), expected);
    QCOMPARE(readTextLinesBySystem(path), lines);
    // Unlike the page writer, an empty list gives an empty file with no BOM.
    brindle::writeSystemTextLines(path, {});
    QCOMPARE(TempDir::read(path), QByteArray());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_TextFiles.moc"
