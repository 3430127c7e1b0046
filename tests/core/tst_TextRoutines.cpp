/*
 * Qt Test cases for the text routines: splitting text into fields by a delimiter and counting
 * them, counting substring matches, converting HTML colour strings to packed colour values and
 * back, the program version string and the file time stamp. Each data-driven case has a _data slot
 * that declares typed columns and rows, and a matching slot that reads the current row with
 * QFETCH. QtTest runs that matching slot once per row. GetField cases pass a RecordingDialogs so
 * the test can check which message boxes, if any, were shown.
 */
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/TextRoutines.h"

#include <QtTest>

using namespace brindle;

// QtTest runs each private slot as a test, and a slot named X_data feeds its rows to the slot X.
class TestTextRoutines : public QObject
{
    Q_OBJECT
  private slots:
    void fieldCount_data();
    void fieldCount();
    void getField_data();
    void getField();
    void getFieldZeroShowsFixedInfo();
    void getFieldOtherDelimiters_data();
    void getFieldOtherDelimiters();
    void getFieldPastSixteenBitsOfFields();
    void countOccurrences_data();
    void countOccurrences();
    void colors_data();
    void colors();
    void htmlToColorRejectsNonHex();
    void versionHasFourParts();
    void fileStamp();
};

// The rows show that blank or empty text has no fields. Otherwise the count is the number of
// non-overlapping delimiter matches plus one, with no trimming and letter case kept.
void TestTextRoutines::fieldCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << ""
                           << "/" << 0;
    QTest::newRow("blank") << "   "
                           << "/" << 0;
    QTest::newRow("no delimiter") << "abc"
                                  << "/" << 1;
    QTest::newRow("two-char delimiter") << "a--b"
                                        << "--" << 2;
    // Two matches of "--" in "a----b" give 2 + 1 = 3 fields, while "a---b" below holds only one
    // non-overlapping match and so gives 2.
    QTest::newRow("no overlap") << "a----b"
                                << "--" << 3;
    QTest::newRow("trailing delimiter") << "a/b/"
                                        << "/" << 3;
    QTest::newRow("empty delimiter never found") << "a/b"
                                                 << "" << 1;
    QTest::newRow("backslash path") << "C:\\Sites\\Shop\\"
                                    << "\\" << 4;
    // Tabs alone count as blank text, so the result is 0 rather than the 2 + 1 = 3 the delimiter
    // rule would give.
    QTest::newRow("only blank delimiters") << "\t\t"
                                           << "\t" << 0;
    QTest::newRow("blanks around, untrimmed count") << " a/b "
                                                    << "/" << 2;
    QTest::newRow("delimiter only") << "/"
                                    << "/" << 2;
    QTest::newRow("overlapping delimiter counted once") << "a---b"
                                                        << "--" << 2;
    QTest::newRow("letter case counts") << "aXbxc"
                                        << "x" << 2;
}

// Columns are fetched by name, and the types must match those declared in fieldCount_data.
void TestTextRoutines::fieldCount()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, expected);
    QCOMPARE(FieldCount(text, delimiter), expected);
}

// GetField numbers fields from 1, and "/" is the delimiter here. A number past the last field, and
// any field of blank text, yields an empty string.
void TestTextRoutines::getField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("middle") << "a/b/c" << 2 << "b";
    QTest::newRow("last") << "a/b/c" << 3 << "c";
    QTest::newRow("past the end") << "a/b/c" << 4 << "";
    QTest::newRow("empty last") << "a/b/" << 3 << "";
    QTest::newRow("first of one") << "abc" << 1 << "abc";
    QTest::newRow("first of many") << "ab/c" << 1 << "ab";
    QTest::newRow("blank text field 1") << "  " << 1 << "";
    QTest::newRow("blank text field 3") << "" << 3 << "";
    QTest::newRow("empty middle") << "a//c" << 2 << "";
}

void TestTextRoutines::getField()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    RecordingDialogs dialogs;
    // The int column is narrowed to quint16, the type GetField takes. No row here may show a
    // dialog, which the next check requires.
    QCOMPARE(GetField(text, QStringLiteral("/"), quint16(n), dialogs), expected);
    QVERIFY(dialogs.boxes.empty());
}

// Field number 0 is the one case that returns the text "error" and records exactly one Info box
// with a fixed message.
void TestTextRoutines::getFieldZeroShowsFixedInfo()
{
    RecordingDialogs dialogs;
    QCOMPARE(GetField(QStringLiteral("a/b"), QStringLiteral("/"), 0, dialogs), QStringLiteral("error"));
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].kind, RecordingDialogs::Kind::Info);
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("Elemente zählen bei 1 beginnen!"));
}

void TestTextRoutines::getFieldOtherDelimiters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-char middle") << "a--b--c"
                                     << "--" << 2 << "b";
    QTest::newRow("two-char last") << "a--b--c"
                                   << "--" << 3 << "c";
    // The last field is what follows the rightmost delimiter.
    QTest::newRow("overlap, last") << "a---b"
                                   << "--" << 2 << "b";
    QTest::newRow("overlap, first") << "a---b"
                                    << "--" << 1 << "a";
    // The two matches in "a----b" leave an empty second field between them.
    QTest::newRow("four dashes, middle") << "a----b"
                                         << "--" << 2 << "";
    // With an empty delimiter nothing is split: field 1 is the whole text and any later field is
    // empty.
    QTest::newRow("empty delimiter, first") << "a/b"
                                            << "" << 1 << "a/b";
    QTest::newRow("empty delimiter, second") << "a/b"
                                             << "" << 2 << "";
    QTest::newRow("backslash path, folder") << "C:\\Sites\\Shop\\"
                                            << "\\" << 3 << "Shop";
    QTest::newRow("backslash path, after the last") << "C:\\Sites\\Shop\\"
                                                    << "\\" << 4 << "";
    QTest::newRow("blanks kept") << " a / b "
                                 << "/" << 2 << " b ";
    // 65535 is the largest value the quint16 parameter can hold.
    QTest::newRow("highest field number") << "a/b"
                                          << "/" << 65535 << "";
}

void TestTextRoutines::getFieldOtherDelimiters()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, n);
    QFETCH(QString, expected);
    RecordingDialogs dialogs;
    QCOMPARE(GetField(text, delimiter, quint16(n), dialogs), expected);
    QVERIFY(dialogs.boxes.empty());
}

// Checks that counting and lookup do not wrap at 65536: 70000 - 65536 = 4464, so a 16-bit count
// would end at field 4464 and field 5000 would be missing.
void TestTextRoutines::getFieldPastSixteenBitsOfFields()
{
    // 70,000 fields: cut to 16 bits the count would be 4,464.
    QStringList fields;
    for (int i = 1; i <= 70000; ++i)
        fields << QStringLiteral("f%1").arg(i);
    const QString text = fields.join(u'/');
    QCOMPARE(FieldCount(text, QStringLiteral("/")), 70000);
    RecordingDialogs dialogs;
    QCOMPARE(GetField(text, QStringLiteral("/"), 1, dialogs), QStringLiteral("f1"));
    QCOMPARE(GetField(text, QStringLiteral("/"), 4464, dialogs), QStringLiteral("f4464"));
    QCOMPARE(GetField(text, QStringLiteral("/"), 5000, dialogs), QStringLiteral("f5000"));
    // Field 65535 is the highest number a quint16 can name, far past 4464.
    QCOMPARE(GetField(text, QStringLiteral("/"), 65535, dialogs), QStringLiteral("f65535"));
}

// Matches are counted at every start position, so overlaps count and case matters. An empty part
// matches once per character, but never in empty text.
void TestTextRoutines::countOccurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("expected");
    QTest::newRow("two") << "abcabc"
                         << "bc" << 2;
    QTest::newRow("case counts") << "abcabc"
                                 << "BC" << 0;
    // Matches start at positions 0, 1 and 2 of "aaaa", which gives 3.
    QTest::newRow("overlapping") << "aaaa"
                                 << "aa" << 3;
    QTest::newRow("empty part counts every position") << "abcd"
                                                      << "" << 4;
    QTest::newRow("empty text") << ""
                                << "a" << 0;
    QTest::newRow("empty text, empty part") << ""
                                            << "" << 0;
    QTest::newRow("part longer than text") << "aaa"
                                           << "aaaa" << 0;
    QTest::newRow("whole text") << "abc"
                                << "abc" << 1;
    QTest::newRow("umlauts") << "Größe größer"
                             << "öß" << 2;
    QTest::newRow("markup") << "<div id=\"zqHeader\"><div>"
                            << "<div" << 2;
}

void TestTextRoutines::countOccurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(int, expected);
    QCOMPARE(CountOccurrences(text, part), expected);
}

// HtmlToColor puts red in the low byte and blue in the high byte, so "#123456" becomes 0x563412.
// ColorToHtml writes the bytes back in upper-case hex after a single "#".
void TestTextRoutines::colors_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("back");
    QTest::newRow("red with hash") << "#FF0000" << 0x0000FFu << "#FF0000";
    QTest::newRow("red without hash") << "FF0000" << 0x0000FFu << "#FF0000";
    QTest::newRow("green") << "#008000" << 0x008000u << "#008000";
    QTest::newRow("lower case") << "#267f00" << 0x007F26u << "#267F00";
    // Text that is not exactly six characters once the hashes are handled gives 0, which turns
    // back into "#000000"; this holds for three digits as well as seven.
    QTest::newRow("three digits") << "#F00" << 0u << "#000000";
    QTest::newRow("empty") << "" << 0u << "#000000";
    // When the text starts with "#", every hash is removed, inner ones included.
    QTest::newRow("every hash removed") << "##FF0000" << 0x0000FFu << "#FF0000";
    QTest::newRow("inner hash removed too") << "#FF#0000" << 0x0000FFu << "#FF0000";
    QTest::newRow("seven characters") << "#FF00000" << 0u << "#000000";
    // The leading blank is not trimmed, so the length is seven and the result is 0.
    QTest::newRow("blank before") << " FF0000" << 0u << "#000000";
    QTest::newRow("white") << "#FFFFFF" << 0xFFFFFFu << "#FFFFFF";
    QTest::newRow("byte order") << "#123456" << 0x563412u << "#123456";
}

void TestTextRoutines::colors()
{
    QFETCH(QString, html);
    QFETCH(uint, color);
    QFETCH(QString, back);
    QCOMPARE(HtmlToColor(html), color);
    QCOMPARE(ColorToHtml(color), back);
}

// Six characters that are not all hex digits make HtmlToColor throw BrindleError. A sign, a blank
// and full-width digits all count as not hex.
void TestTextRoutines::htmlToColorRejectsNonHex()
{
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("#GG0000")));
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("+12345")));
    // Without a leading "#" nothing is removed: six characters that are not all hex.
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("FF#000")));
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("#12 456")));
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("#１２３４５６")));
    // The top byte marks a system colour; its low bytes are written as they are.
    QCOMPARE(ColorToHtml(0xFF00000Fu), QStringLiteral("#0F0000"));
}

// Requires the version to split on dots into four integers, the first two being 4 and 0.
void TestTextRoutines::versionHasFourParts()
{
    const QStringList parts = ProgramVersion().split(u'.');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("4"));
    QCOMPARE(parts[1], QStringLiteral("0"));
    for (const QString& p : parts) {
        bool ok = false;
        p.toInt(&ok);
        QVERIFY2(ok, qPrintable(p));
    }
}

// The stamp is year, month, day, hour, minute and second with leading zeros and no separators; for
// example, 2025-01-02 03:04:00 gives "20250102030400".
void TestTextRoutines::fileStamp()
{
    const QDateTime when(QDate(2024, 12, 9), QTime(14, 39, 5));
    QCOMPARE(brindle::fileStamp(when), QStringLiteral("20241209143905"));
    QCOMPARE(brindle::fileStamp(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 0))),
             QStringLiteral("20250102030400"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed, and the
// .moc include builds this class's meta-object here.
QTEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_TextRoutines.moc"
