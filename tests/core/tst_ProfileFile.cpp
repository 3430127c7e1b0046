/*
 * Tests ProfileFile, which reads and rewrites INI-style profile files, through QtTest data-driven
 * and plain test slots. Fixture files are written into a fresh TempDir, opened by path or fed to
 * parse(), and then checked through the read calls, serialize() and the exact bytes left on disk.
 * Writes reach the file immediately unless setDeferWrites(true) holds them until flush() or until
 * deferral ends. The write-fault hook is process-wide state, so cleanup() resets it after every
 * test function.
 */
#include "core/BrindleError.h"
#include "core/ProfileFile.h"
#include "core/TextFiles.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace brindle;
using brindle::test::TempDir;

namespace
{

// Test texts are written with bare newlines for readability; every "\n" becomes "\r\n", so
// "[A]\nX=1\n" yields "[A]\r\nX=1\r\n".
QByteArray crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// Prepends the byte order mark that matches the chosen endianness, so the file under test
// announces its encoding the way an editor-saved UTF-16 file would.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + QByteArray(encoder.encode(text));
}

// Encodes without any marker, so ProfileFile must recognise this code page from the bytes alone.
QByteArray cp1252(const QString& text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

} // namespace

// Each private slot runs as one test function; a slot named X_data supplies the rows that slot X
// fetches with QFETCH.
class TestProfileFile : public QObject
{
    Q_OBJECT
  private slots:
    void cleanup();

    void namesIgnoreLetterCase_data();
    void namesIgnoreLetterCase();
    void integersAndBooleans_data();
    void integersAndBooleans();
    void sectionExistsOnlyWithAnEntry();
    void repeatedNamesReadTheFirst();
    void eraseSectionRemovesEveryPart();
    void deleteKey();
    void missingFileReadsEmptyAndFirstWriteCreatesIt();
    void rewriteKeepsCommentsAndUnknownLines();
    void newEntryGoesAfterTheSectionsLastEntry();
    void valuesAreReadWhole();
    void valueLineBreaksStayOnOneLine();
    void encodings_data();
    void encodings();
    void deferredWritesReachTheDiskOnFlush();
    void refusedWriteRaisesAndKeepsTheFile();
    void rewriteKeepsPermissionsAndLinks();
    void unreadableFileIsNeverReplaced();
    void twoObjectsKeepEachOthersWrites();
    void damagedInput_data();
    void damagedInput();
    void manyWritesIntoALargeFileStayLinear();
};

void TestProfileFile::cleanup()
{
    // Clears the process-wide fault hook so a test that fails while the hook refuses writes cannot
    // make later tests fail too.
    setWriteFaultHookForTesting({});
}

void TestProfileFile::namesIgnoreLetterCase_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as written") << "General"
                                << "ProjectFolder"
                                << "C:\\Sites\\Shop\\";
    QTest::newRow("upper") << "GENERAL"
                           << "PROJECTFOLDER"
                           << "C:\\Sites\\Shop\\";
    QTest::newRow("lower") << "general"
                           << "projectfolder"
                           << "C:\\Sites\\Shop\\";
    QTest::newRow("blanks around names") << " general "
                                         << " projectFolder"
                                         << "C:\\Sites\\Shop\\";
    // The file spells this key "Größe", so the lookup must also fold non-ASCII letters; "ß" must
    // match "ß" within "GRÖßE".
    QTest::newRow("umlaut key") << "general"
                                << "GRÖßE"
                                << "12";
    // The file holds "   a  b \t" after "=", so only the outer blanks and tab are trimmed and the
    // inner double space survives.
    QTest::newRow("value trimmed") << "General"
                                   << "Padded"
                                   << "a  b";
    // "Empty=" is a present key with an empty value: hasKey is true here even though the string is
    // empty.
    QTest::newRow("empty value") << "General"
                                 << "Empty"
                                 << "";
    QTest::newRow("missing key gives default") << "General"
                                               << "Nope"
                                               << "<default>";
    QTest::newRow("missing section gives default") << "Other"
                                                   << "ProjectFolder"
                                                   << "<default>";
}

void TestProfileFile::namesIgnoreLetterCase()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("p.ini"), crlf("[ General ]\n"
                                                                 "ProjectFolder=C:\\Sites\\Shop\\\n"
                                                                 "  Größe = 12\n"
                                                                 "Padded =   a  b \t\n"
                                                                 "Empty=\n"));
    ProfileFile ini(path);
    // "<default>" can never be a real value in this fixture, so it doubles as the marker for "not
    // found" in the hasKey check below.
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
    QCOMPARE(ini.hasKey(section, key), expected != QLatin1String("<default>"));
}

void TestProfileFile::integersAndBooleans_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("integer"); // read with default 7
    // Boolean column: 0 or 1 is the expected result, while -1 means the value is not a valid
    // integer and readBool must return whatever default it is given.
    QTest::addColumn<int>("boolean"); // read with default true; -1 = default
    QTest::newRow("decimal") << "12" << 12 << 1;
    QTest::newRow("blanks") << "  12 " << 12 << 1;
    QTest::newRow("negative") << "-5" << -5 << 1;
    QTest::newRow("plus sign") << "+5" << 5 << 1;
    QTest::newRow("zero") << "0" << 0 << 0;
    QTest::newRow("one") << "1" << 1 << 1;
    QTest::newRow("any non-zero is true") << "2" << 2 << 1;
    QTest::newRow("hex") << "0x1F" << 31 << 1;
    QTest::newRow("hex upper prefix") << "0X1f" << 31 << 1;
    QTest::newRow("hex zero is false") << "0x0" << 0 << 0;
    // Eight hex digits fill 32 bits and wrap to -1 as a signed int, while nine digits overflow and
    // fall back to the default.
    QTest::newRow("hex full width") << "0xFFFFFFFF" << -1 << 1;
    QTest::newRow("hex too wide") << "0x100000000" << 7 << -1;
    QTest::newRow("hex prefix only") << "0x" << 7 << -1;
    QTest::newRow("hex with blank inside") << "0x 1F" << 7 << -1;
    QTest::newRow("hex with sign") << "0x+1F" << 7 << -1;
    QTest::newRow("hex prefix twice") << "0x0x10" << 7 << -1;
    QTest::newRow("hex without prefix") << "1F" << 7 << -1;
    QTest::newRow("text") << "abc" << 7 << -1;
    QTest::newRow("number then text") << "12abc" << 7 << -1;
    QTest::newRow("decimal point") << "1.5" << 7 << -1;
    QTest::newRow("sign only") << "-" << 7 << -1;
    QTest::newRow("too large") << "99999999999" << 7 << -1;
    // Only ASCII digits count, so full-width digits are rejected even though they are Unicode
    // digits.
    QTest::newRow("full-width digits") << "１２" << 7 << -1;
    QTest::newRow("empty") << "" << 7 << -1;
    QTest::newRow("true as a word") << "true" << 7 << -1;
}

void TestProfileFile::integersAndBooleans()
{
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(int, boolean);
    ProfileFile ini;
    ini.parse(QStringLiteral("[S]\r\nK=") + value + QStringLiteral("\r\n"));
    QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), 7), integer);
    if (boolean < 0) {
        // Asking with both defaults shows that an invalid value does not read as true or false on
        // its own.
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), true), true);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), false), false);
    } else {
        // Passing the opposite of the expected result as the default proves the stored value, not
        // the default, decided the answer.
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), !boolean), bool(boolean));
    }
}

void TestProfileFile::sectionExistsOnlyWithAnEntry()
{
    ProfileFile ini;
    // EMPTY holds only a comment, while BLANKS holds entries with empty or blank values; only
    // entries make a section exist.
    ini.parse(QString::fromLatin1(crlf("[EMPTY]\n; only a comment\n[BLANKS]\nA=\nB=  \n[full]\nX=1\n")));
    QVERIFY(!ini.sectionExists(QStringLiteral("EMPTY")));
    QVERIFY(ini.sectionExists(QStringLiteral("blanks")));
    QVERIFY(ini.sectionExists(QStringLiteral("FULL")));
    QVERIFY(!ini.sectionExists(QStringLiteral("NONE")));
    // Names are listed in the spelling of their header, in file order, and EMPTY is left out.
    QCOMPARE(ini.sections(), QStringList({QStringLiteral("BLANKS"), QStringLiteral("full")}));
    QCOMPARE(ini.keys(QStringLiteral("Blanks")), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // Writing into a header that has no entries reuses it, and from then on the section exists.
    ini.writeString(QStringLiteral("empty"), QStringLiteral("Now"), QStringLiteral("here"));
    QVERIFY(ini.sectionExists(QStringLiteral("EMPTY")));
}

void TestProfileFile::repeatedNamesReadTheFirst()
{
    ProfileFile ini;
    // "k=second" repeats "K" in another letter case, and "[a]" repeats "[A]"; lookups must settle
    // on the first occurrence.
    ini.parse(QString::fromLatin1(crlf("[A]\nK=first\nk=second\n[B]\nK=b\n[a]\nK=third\nL=later\n")));
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("first"));
    // A repeated header continues its section.
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("L")), QStringLiteral("later"));
    QCOMPARE(ini.keys(QStringLiteral("A")), QStringList({QStringLiteral("K"), QStringLiteral("L")}));
    // The repeated header does not add a second name; the first spelling, "A", is the one listed.
    QCOMPARE(ini.sections(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    ini.writeString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("new"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("m"));
    // Only the first "K" is overwritten; the new key M lands after the last entry of the section,
    // which sits in the repeated "[a]" part.
    QCOMPARE(ini.serialize().toLatin1(),
             crlf("[A]\nK=new\nk=second\n[B]\nK=b\n[a]\nK=third\nL=later\nM=m\n"));
}

void TestProfileFile::eraseSectionRemovesEveryPart()
{
    TempDir dir;
    const QString path =
        dir.write(QStringLiteral("p.ini"),
                  crlf("; head\n[KEEP]\nA=1\n[Table]\nCount=2\n; note\n[keep2]\nB=2\n[TABLE]\nX=y\n"));
    ProfileFile ini(path);
    ini.eraseSection(QStringLiteral("table"));
    QVERIFY(!ini.sectionExists(QStringLiteral("TABLE")));
    QVERIFY(!ini.hasKey(QStringLiteral("TABLE"), QStringLiteral("X")));
    // A path-backed object writes through at once, so the erase is already on disk; the head
    // comment and the kept sections stay in place.
    QCOMPARE(TempDir::read(path), crlf("; head\n[KEEP]\nA=1\n[keep2]\nB=2\n"));
    // A section written after erasing starts afresh at the end.
    ini.writeString(QStringLiteral("Table"), QStringLiteral("Count"), QStringLiteral("0"));
    QCOMPARE(ini.readString(QStringLiteral("TABLE"), QStringLiteral("X"), QStringLiteral("-")),
             QStringLiteral("-"));
    // Writing the section again after erasing it appends a brand-new header at the end, spelled as
    // given in this call.
    QCOMPARE(TempDir::read(path), crlf("; head\n[KEEP]\nA=1\n[keep2]\nB=2\n[Table]\nCount=0\n"));
    // Erasing what is not there writes nothing.
    QVERIFY(QFile::remove(path));
    ini.eraseSection(QStringLiteral("TABLE"));
    // Erasing a section the file never had changes nothing, so no write happens and the removed
    // file is not recreated.
    QVERIFY(!QFile::exists(path));
}

void TestProfileFile::deleteKey()
{
    ProfileFile ini;
    ini.parse(QString::fromLatin1(crlf("[S]\nA=1\nB=2\n[T]\nA=3\n")));
    ini.deleteKey(QStringLiteral("s"), QStringLiteral("a"));
    // Deleting a missing key or a key in a missing section is silently a no-op.
    ini.deleteKey(QStringLiteral("S"), QStringLiteral("missing"));
    ini.deleteKey(QStringLiteral("missing"), QStringLiteral("A"));
    QCOMPARE(ini.serialize().toLatin1(), crlf("[S]\nB=2\n[T]\nA=3\n"));
    ini.deleteKey(QStringLiteral("S"), QStringLiteral("B"));
    // Removing the last entry makes the section count as absent, yet its header line stays, as the
    // next comparison shows.
    QVERIFY(!ini.sectionExists(QStringLiteral("S")));
    ini.writeString(QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("4"));
    // The remaining "[S]" header is reused, so the new entry appears in S's old place before T
    // rather than at the end.
    QCOMPARE(ini.serialize().toLatin1(), crlf("[S]\nC=4\n[T]\nA=3\n"));
}

void TestProfileFile::missingFileReadsEmptyAndFirstWriteCreatesIt()
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("new.ini"));
    ProfileFile ini(path);
    QVERIFY(ini.sections().isEmpty());
    QCOMPARE(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(ini.readInteger(QStringLiteral("GENERAL"), QStringLiteral("N"), 5), 5);
    // Reading alone never creates a missing file.
    QVERIFY(!QFile::exists(path));
    // The first write creates the file at once; the later writes rewrite it and add each entry in
    // turn.
    ini.writeString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder"),
                    QStringLiteral("/srv/Größe/"));
    ini.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("PGRReleaseNumber"), 13);
    ini.writeBool(QStringLiteral("GENERAL"), QStringLiteral("OpenInBrowser"), true);
    ini.writeBool(QStringLiteral("GENERAL"), QStringLiteral("Other"), false);
    // New files are in the system code page (UTF-8 here), without BOM.
    QCOMPARE(TempDir::read(path), QByteArray("[GENERAL]\r\nProjectFolder=/srv/Gr\xC3\xB6\xC3\x9F"
                                             "e/\r\nPGRReleaseNumber=13\r\nOpenInBrowser=1\r\nOther=0\r\n"));
    ProfileFile again(path);
    QCOMPARE(again.readBool(QStringLiteral("general"), QStringLiteral("openinbrowser")), true);
}

void TestProfileFile::rewriteKeepsCommentsAndUnknownLines()
{
    TempDir dir;
    // Holds lines ProfileFile must keep but cannot use: an entry before any section, a "#" line,
    // an entry with no name, and a header with no closing bracket.
    const QByteArray before = crlf("; Brindlework project\n"
                                   "orphan=before any section\n"
                                   "\n"
                                   "[GENERAL]\n"
                                   "  ProjectFolder = /old/  \n"
                                   "# not a comment to us, nor an entry\n"
                                   "=no name\n"
                                   "[broken header\n"
                                   "Z=1\n");
    const QString path = dir.write(QStringLiteral("p.ini"), before);
    ProfileFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder")),
             QStringLiteral("/old/"));
    // A header missing its "]" still opens a section named by the rest of the line.
    QCOMPARE(ini.readString(QStringLiteral("broken header"), QStringLiteral("Z")), QStringLiteral("1"));
    ini.writeString(QStringLiteral("general"), QStringLiteral("projectfolder"), QStringLiteral("/new/"));
    ini.writeString(QStringLiteral("GENERAL"), QStringLiteral("Added"), QStringLiteral("x"));
    // The entry keeps its place and the spelling of its name; everything else stays as it was.
    QCOMPARE(TempDir::read(path), crlf("; Brindlework project\n"
                                       "orphan=before any section\n"
                                       "\n"
                                       "[GENERAL]\n"
                                       "ProjectFolder=/new/\n"
                                       "Added=x\n"
                                       "# not a comment to us, nor an entry\n"
                                       "=no name\n"
                                       "[broken header\n"
                                       "Z=1\n"));
}

void TestProfileFile::newEntryGoesAfterTheSectionsLastEntry()
{
    ProfileFile ini;
    ini.parse(QString::fromLatin1(crlf("[A]\nX=1\n\n; about B\n[B]\nY=2\n")));
    ini.writeString(QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("3"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("W"), QStringLiteral("4"));
    ini.writeString(QStringLiteral("C"), QStringLiteral("V"), QStringLiteral("5"));
    ini.writeString(QStringLiteral("B"), QStringLiteral("U"), QStringLiteral("6"));
    // New entries are slotted after the section's last entry, ahead of the blank line and comment
    // that lead into the next header; the unknown section C goes at the very end.
    QCOMPARE(ini.serialize().toLatin1(), crlf("[A]\nX=1\nZ=3\nW=4\n\n; about B\n[B]\nY=2\nU=6\n[C]\nV=5\n"));
    QCOMPARE(ini.keys(QStringLiteral("A")),
             QStringList({QStringLiteral("X"), QStringLiteral("Z"), QStringLiteral("W")}));
}

void TestProfileFile::valuesAreReadWhole()
{
    TempDir dir;
    QString value;
    // Builds a value of exactly 100000 characters, so any line or value length limit would show as
    // a shorter read.
    for (int i = 0; value.size() < 100000; ++i)
        value += QStringLiteral("<td>%1</td>").arg(i);
    value.truncate(100000);
    const QString path = dir.file(QStringLiteral("t.ini"));
    {
        ProfileFile ini(path);
        ini.writeString(QStringLiteral("TABLE"), QStringLiteral("HTML1"), value);
        ini.writeString(QStringLiteral("TABLE"), QStringLiteral("After"), QStringLiteral("ok"));
    }
    ProfileFile ini(path);
    const QString read = ini.readString(QStringLiteral("TABLE"), QStringLiteral("HTML1"));
    QCOMPARE(read.size(), 100000);
    QCOMPARE(read, value);
    QCOMPARE(ini.readString(QStringLiteral("TABLE"), QStringLiteral("After")), QStringLiteral("ok"));
}

void TestProfileFile::valueLineBreaksStayOnOneLine()
{
    ProfileFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\nb\nc\rd"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("Next"), QStringLiteral("[S2]"));
    // Each CR and each LF becomes one space, so "a\r\nb" turns into "a  b" with two spaces; "[S2]"
    // after "=" is a value, not a header.
    QCOMPARE(ini.serialize(), QStringLiteral("[S]\r\nK=a  b c d\r\nNext=[S2]\r\n"));
    ProfileFile again;
    // Parsing the serialized text back must give the flattened value and must not open a section
    // S2.
    again.parse(ini.serialize());
    QCOMPARE(again.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("a  b c d"));
    QCOMPARE(again.readString(QStringLiteral("S"), QStringLiteral("Next")), QStringLiteral("[S2]"));
}

void TestProfileFile::encodings_data()
{
    // The file as found, and the same file after adding "New=ä€" to its section.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("rewritten");
    // Includes characters outside ASCII, one of them the euro sign, so each row tests decoding
    // beyond plain Latin letters.
    const QString text = QStringLiteral("[LANG]\r\nText=Grüße € ß\r\n");
    const QString added = QStringLiteral("[LANG]\r\nText=Grüße € ß\r\nNew=ä€\r\n");
    QTest::newRow("UTF-8") << text.toUtf8() << added.toUtf8();
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8()
                               << QByteArray("\xEF\xBB\xBF") + added.toUtf8();
    // Made on Windows in its code page: read right, written back as UTF-8.
    QTest::newRow("Windows-1252") << cp1252(text) << added.toUtf8();
    QTest::newRow("UTF-16 LE") << utf16(text, false) << utf16(added, false);
    QTest::newRow("UTF-16 BE") << utf16(text, true) << utf16(added, true);
}

void TestProfileFile::encodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, rewritten);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Brindle.ini"), file);
    ProfileFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("lang"), QStringLiteral("TEXT")), QStringLiteral("Grüße € ß"));
    ini.writeString(QStringLiteral("LANG"), QStringLiteral("New"), QStringLiteral("ä€"));
    QCOMPARE(TempDir::read(path), rewritten);
    ProfileFile again(path);
    QCOMPARE(again.readString(QStringLiteral("LANG"), QStringLiteral("New")), QStringLiteral("ä€"));
    // For the Windows-1252 row this holds only if the writing object reports the encoding it wrote
    // in, not the one it read.
    QCOMPARE(again.encoding(), ini.encoding());
}

void TestProfileFile::deferredWritesReachTheDiskOnFlush()
{
    TempDir dir;
    const QByteArray before = crlf("[A]\nX=1\n");
    const QString path = dir.write(QStringLiteral("p.ini"), before);
    ProfileFile ini(path);
    ini.setDeferWrites(true);
    ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2"));
    ini.writeInteger(QStringLiteral("B"), QStringLiteral("Count"), 3);
    // Erasing a section that does not exist adds no change of its own; the pending state here
    // comes from the two writes above.
    ini.eraseSection(QStringLiteral("none"));
    QVERIFY(ini.hasUnflushedChanges());
    QCOMPARE(TempDir::read(path), before);
    // Reads see pending changes before they are flushed, with names matched ignoring case.
    QCOMPARE(ini.readInteger(QStringLiteral("b"), QStringLiteral("count")), 3);
    ini.flush();
    QVERIFY(!ini.hasUnflushedChanges());
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=2\n[B]\nCount=3\n"));

    ini.writeBool(QStringLiteral("B"), QStringLiteral("Active"), true);
    // Deferral is still on after flush(), so this write stays in memory and the file is unchanged.
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=2\n[B]\nCount=3\n"));
    // Ending the deferral writes what is pending.
    ini.setDeferWrites(false);
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=2\n[B]\nCount=3\nActive=1\n"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("3"));
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=3\n[B]\nCount=3\nActive=1\n"));
}

void TestProfileFile::refusedWriteRaisesAndKeepsTheFile()
{
    TempDir dir;
    const QByteArray before = crlf("[A]\nX=1\n");
    const QString path = dir.write(QStringLiteral("p.ini"), before);
    ProfileFile ini(path);
    QStringList attempts;
    // The hook receives each target path and returns false to refuse the write, standing in for a
    // full or read-only disk.
    setWriteFaultHookForTesting([&](const QString& p) {
        attempts << p;
        return false;
    });
    try {
        ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2"));
        QFAIL("a refused write must raise");
    } catch (const BrindleError& e) {
        // The error carries a fixed message that includes the path; the test compares it exactly.
        QCOMPARE(e.message(), QStringLiteral("In %1 kann nicht geschrieben werden").arg(path));
    }
    // Exactly one attempt for one write: a refused write is not retried on its own.
    QCOMPARE(attempts, QStringList{path});
    QCOMPARE(TempDir::read(path), before);
    // The folder still holds only the original file, so a refused write leaves no temporary or
    // backup file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.ini")});
    // The change is not lost: it is written once the disk takes it.
    QVERIFY(ini.hasUnflushedChanges());
    setWriteFaultHookForTesting({});
    // With the hook cleared, flush() writes the change that was kept in memory after the refusal.
    ini.flush();
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=2\n"));

    // A file in a folder that does not exist cannot be written either.
    ProfileFile nowhere(dir.file(QStringLiteral("missing/sub/p.ini")));
    // A missing parent folder raises the same kind of error instead of creating the folders.
    QVERIFY_THROWS_EXCEPTION(BrindleError,
                             nowhere.writeString(QStringLiteral("A"), QStringLiteral("X"), "1"));
}

void TestProfileFile::rewriteKeepsPermissionsAndLinks()
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("p.ini"), crlf("[A]\nX=1\n"));
    const QFile::Permissions perms =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(path, perms));
    ProfileFile ini(path);
    ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2"));
    QCOMPARE(QFile::permissions(path), perms);
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=2\n"));

    // A settings file kept elsewhere behind a link stays a link; its target gets the change.
    const QString link = dir.file(QStringLiteral("link.ini"));
    QVERIFY(QFile::link(path, link));
    ProfileFile linked(link);
    linked.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("3"));
    // The rewrite goes through the link: the link is still a link and the file it points to
    // carries the new value.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(TempDir::read(path), crlf("[A]\nX=3\n"));
}

void TestProfileFile::unreadableFileIsNeverReplaced()
{
    // Root reads every file, so the reading and writing happen in a child process that has
    // given up root; without root the test can take the file's read permission away itself.
    TempDir dir;
    const QByteArray before = crlf("[GENERAL]\nProjectFolder=/srv/site/\n[TABLE]\nCount=9\n");
    const QString path = dir.write(QStringLiteral("p.ini"), before);
    // Writable but not readable: nothing but our own check keeps the file from being replaced.
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                            QFile::WriteOther));
    // The folder is opened up so the child, once it no longer runs as root, can still reach the
    // file and could replace it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    const bool root = geteuid() == 0;
    // Without root no child is needed, so child is 0 and the same branch runs in this process.
    const pid_t child = root ? fork() : 0;
    QVERIFY(child >= 0);
    if (child == 0) {
        // Result codes mark each failing step: 3 giving up root, 4 file not seen as unreadable, 5
        // write accepted, 6 wrong error message.
        int result = 0;
        if (root && (setgid(65534) != 0 || setuid(65534) != 0))
            result = 3;
        if (result == 0) {
            ProfileFile ini(path);
            result = ini.isUnreadable() ? 0 : 4;
            try {
                ini.writeString(QStringLiteral("GENERAL"), QStringLiteral("OpenInBrowser"),
                                QStringLiteral("1"));
                result = 5;
            } catch (const BrindleError& e) {
                if (e.message() != cannotWriteMessage(path))
                    result = 6;
            }
        }
        // _exit ends the child at once, without running the destructors and test teardown that
        // belong to the parent's copy of this state.
        if (root)
            _exit(result);
        // Reached only without root, where the checks ran in this process and can be compared
        // directly.
        QCOMPARE(result, 0);
    } else {
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    // Read permission comes back only so the test can confirm that the bytes were never replaced.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(TempDir::read(path), before);
}

void TestProfileFile::twoObjectsKeepEachOthersWrites()
{
    // The project window and a code wizard each hold the project file; what one writes must
    // survive the other's next write, as with the system's own profile functions.
    TempDir dir;
    const QString path = dir.write(QStringLiteral("p.ini"), crlf("[GENERAL]\nProjectFolder=/a/\n"));
    ProfileFile window(path);
    ProfileFile wizard(path);
    wizard.writeString(QStringLiteral("EAR_BACKTOTOP"), QStringLiteral("Width"), QStringLiteral("60"));
    window.writeString(QStringLiteral("GENERAL"), QStringLiteral("OpenInBrowser"), QStringLiteral("1"));
    // Each write merges with what is on disk, so the window's write keeps the wizard's section
    // instead of overwriting it with its own older view.
    QCOMPARE(TempDir::read(path),
             crlf("[GENERAL]\nProjectFolder=/a/\nOpenInBrowser=1\n[EAR_BACKTOTOP]\nWidth=60\n"));
    // The window also sees the wizard's entry, so its in-memory state was refreshed from the file.
    QCOMPARE(window.readString(QStringLiteral("EAR_BACKTOTOP"), QStringLiteral("Width")),
             QStringLiteral("60"));
    // A batch of deferred writes takes up the other's changes when it begins.
    wizard.writeString(QStringLiteral("EAR_BACKTOTOP"), QStringLiteral("Height"), QStringLiteral("40"));
    // Starting deferral reloads the file, so the wizard's Height entry is in the batch before the
    // window's change is made.
    window.setDeferWrites(true);
    window.writeString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder"), QStringLiteral("/b/"));
    window.setDeferWrites(false);
    QCOMPARE(TempDir::read(path), crlf("[GENERAL]\nProjectFolder=/b/\nOpenInBrowser=1\n"
                                       "[EAR_BACKTOTOP]\nWidth=60\nHeight=40\n"));
    // A file deleted meanwhile starts afresh, as the system's functions would.
    QVERIFY(QFile::remove(path));
    // The wizard's older view does not resurrect the deleted contents; the file is recreated
    // holding only the new entry.
    wizard.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c"));
    QCOMPARE(TempDir::read(path), crlf("[A]\nB=c\n"));
}

void TestProfileFile::damagedInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QByteArray garbage;
    // A fixed 4096-byte pattern of mixed byte values, the same on every run, which is not valid
    // text in any of the handled encodings.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    QTest::newRow("binary garbage") << garbage << "A"
                                    << "K"
                                    << "";
    QTest::newRow("garbage after a good entry") << QByteArray("[A]\r\nK=v\r\n") + garbage << "A"
                                                << "K"
                                                << "v";
    // The explicit length keeps the embedded NUL byte; the value must come back with the NUL
    // inside it rather than cut short.
    QTest::newRow("NUL bytes") << QByteArray("[A]\r\nK=a\0b\r\n", 12) << "A"
                               << "K" << QString::fromLatin1("a\0b", 3);
    // Dropping the last byte leaves an odd byte count; this row expects nothing to be found.
    QTest::newRow("truncated UTF-16") << utf16(QStringLiteral("[A]\r\nK=v"), false).chopped(1) << "A"
                                      << "K"
                                      << "";
    QTest::newRow("UTF-16 BOM only") << QByteArray("\xFF\xFE") << "A"
                                     << "K"
                                     << "";
    // A lone lead byte is not valid UTF-8; the expected value shows that it is read as the single
    // character Ã instead of being dropped.
    QTest::newRow("truncated UTF-8") << QByteArray("[A]\r\nK=\xC3") << "A"
                                     << "K" << QStringLiteral("Ã");
    QTest::newRow("no line end") << QByteArray("[A]\r\nK=v") << "A"
                                 << "K"
                                 << "v";
    QTest::newRow("lines without =") << QByteArray("[A]\nnothing here\nK\nK=v\n") << "A"
                                     << "K"
                                     << "v";
    QTest::newRow("name only") << QByteArray("[A]\nK=\n") << "A"
                               << "K"
                               << "";
    // A bare "[" opens a section with an empty name, which is still found under "".
    QTest::newRow("bare header bracket") << QByteArray("[\nK=v\n") << ""
                                         << "K"
                                         << "v";
    QTest::newRow("unclosed header") << QByteArray("[A\nK=v\n") << "a"
                                     << "k"
                                     << "v";
    QTest::newRow("CR only") << QByteArray("[A]\rK=v\r") << "A"
                             << "K"
                             << "v";
    // An entry before the first header belongs to no section, so it is not found under A.
    QTest::newRow("entry before sections") << QByteArray("K=v\n[A]\n") << "A"
                                           << "K"
                                           << "";
}

void TestProfileFile::damagedInput()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("p.ini"), file);
    ProfileFile ini(path);
    QCOMPARE(ini.readString(section, key), expected);
    (void)ini.readInteger(section, key, 1);
    // Rewriting keeps whatever else the file held.
    const QString before = ini.serialize();
    ini.writeString(QStringLiteral("New"), QStringLiteral("Entry"), QStringLiteral("1"));
    ProfileFile again(path);
    QCOMPARE(again.readString(section, key), expected);
    QCOMPARE(again.readString(QStringLiteral("new"), QStringLiteral("entry")), QStringLiteral("1"));
    // The new section is appended after everything the file already held, so the old text survives
    // as an exact prefix.
    QVERIFY(again.serialize().startsWith(before));
}

void TestProfileFile::manyWritesIntoALargeFileStayLinear()
{
    // Saving a big table section rewrites thousands of entries into a file that already
    // holds thousands; the batch must not cost a pass over the whole file per entry.
    QString text;
    // 200 sections of 100 keys each give 20000 existing entries for the batch to work through.
    for (int s = 0; s < 200; ++s) {
        text += QStringLiteral("[SECTION%1]\r\n").arg(s);
        for (int k = 0; k < 100; ++k)
            text += QStringLiteral("Key%1=value %1\r\n").arg(k);
    }
    TempDir dir;
    const QString path = dir.write(QStringLiteral("big.ini"), text.toUtf8());
    ProfileFile ini(path);
    QElapsedTimer timer;
    timer.start();
    ini.setDeferWrites(true);
    // i % 3 == 0 sends every third key, 6667 of 20000, to SECTION100 and the rest to SECTION500,
    // all as new names.
    for (int i = 0; i < 20000; ++i)
        ini.writeString(QStringLiteral("SECTION%1").arg(i % 3 == 0 ? 100 : 500),
                        QStringLiteral("New%1").arg(i), QString::number(i));
    // This second loop only overwrites Key0 to Key99 of SECTION100, matched ignoring case; it adds
    // no keys.
    for (int i = 0; i < 20000; ++i)
        ini.writeString(QStringLiteral("section100"), QStringLiteral("key%1").arg(i % 100),
                        QString::number(i));
    ini.setDeferWrites(false);
    const qint64 ms = timer.elapsed();
    // A pass over the file per entry takes minutes here; the linear way well under a second.
    QVERIFY2(ms < 15000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    ProfileFile again(path);
    QCOMPARE(again.readString(QStringLiteral("SECTION500"), QStringLiteral("New19999")),
             QStringLiteral("19999"));
    QCOMPARE(again.readString(QStringLiteral("SECTION100"), QStringLiteral("New19998")),
             QStringLiteral("19998"));
    // Key99 was last written at i = 19999, since 19999 % 100 is 99.
    QCOMPARE(again.readString(QStringLiteral("SECTION100"), QStringLiteral("Key99")),
             QStringLiteral("19999"));
    // The 100 original keys plus the 6667 new ones; the overwrites do not add duplicates.
    QCOMPARE(again.keys(QStringLiteral("SECTION100")).size(), 100 + 6667);
    // New keys follow the original ones, so New0 directly follows the last original key, at index
    // 100.
    QCOMPARE(again.keys(QStringLiteral("SECTION100")).at(100), QStringLiteral("New0"));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_ProfileFile.moc"
