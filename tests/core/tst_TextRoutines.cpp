#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/TextRoutines.h"

#include <QtTest>

using namespace brindle;

class TestTextRoutines : public QObject {
    Q_OBJECT
private slots:
    void fieldCount_data();
    void fieldCount();
    void getField_data();
    void getField();
    void getFieldZeroShowsFixedInfo();
    void countOccurrences_data();
    void countOccurrences();
    void colors_data();
    void colors();
    void htmlToColorRejectsNonHex();
    void versionHasFourParts();
};

void TestTextRoutines::fieldCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << "" << "/" << 0;
    QTest::newRow("blank") << "   " << "/" << 0;
    QTest::newRow("no delimiter") << "abc" << "/" << 1;
    QTest::newRow("two-char delimiter") << "a--b" << "--" << 2;
    QTest::newRow("no overlap") << "a----b" << "--" << 3;
    QTest::newRow("trailing delimiter") << "a/b/" << "/" << 3;
    QTest::newRow("empty delimiter never found") << "a/b" << "" << 1;
    QTest::newRow("backslash path") << "C:\\Sites\\Shop\\" << "\\" << 4;
}

void TestTextRoutines::fieldCount()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, expected);
    QCOMPARE(FieldCount(text, delimiter), expected);
}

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
    QCOMPARE(GetField(text, QStringLiteral("/"), quint16(n), dialogs), expected);
    QVERIFY(dialogs.boxes.empty());
}

void TestTextRoutines::getFieldZeroShowsFixedInfo()
{
    RecordingDialogs dialogs;
    QCOMPARE(GetField(QStringLiteral("a/b"), QStringLiteral("/"), 0, dialogs), QStringLiteral("error"));
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].kind, RecordingDialogs::Kind::Info);
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("Elemente zählen bei 1 beginnen!"));
}

void TestTextRoutines::countOccurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("expected");
    QTest::newRow("two") << "abcabc" << "bc" << 2;
    QTest::newRow("case counts") << "abcabc" << "BC" << 0;
    QTest::newRow("overlapping") << "aaaa" << "aa" << 3;
    QTest::newRow("empty part counts every position") << "abcd" << "" << 4;
    QTest::newRow("empty text") << "" << "a" << 0;
}

void TestTextRoutines::countOccurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(int, expected);
    QCOMPARE(CountOccurrences(text, part), expected);
}

void TestTextRoutines::colors_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("back");
    QTest::newRow("red with hash") << "#FF0000" << 0x0000FFu << "#FF0000";
    QTest::newRow("red without hash") << "FF0000" << 0x0000FFu << "#FF0000";
    QTest::newRow("green") << "#008000" << 0x008000u << "#008000";
    QTest::newRow("lower case") << "#267f00" << 0x007F26u << "#267F00";
    QTest::newRow("three digits") << "#F00" << 0u << "#000000";
    QTest::newRow("empty") << "" << 0u << "#000000";
}

void TestTextRoutines::colors()
{
    QFETCH(QString, html);
    QFETCH(uint, color);
    QFETCH(QString, back);
    QCOMPARE(HtmlToColor(html), color);
    QCOMPARE(ColorToHtml(color), back);
}

void TestTextRoutines::htmlToColorRejectsNonHex()
{
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("#GG0000")));
    QVERIFY_THROWS_EXCEPTION(BrindleError, HtmlToColor(QStringLiteral("+12345")));
    // The top byte marks a system colour; its low bytes are written as they are.
    QCOMPARE(ColorToHtml(0xFF00000Fu), QStringLiteral("#0F0000"));
}

void TestTextRoutines::versionHasFourParts()
{
    const QStringList parts = ProgramVersion().split(u'.');
    QCOMPARE(parts.size(), 4);
    for (const QString& p : parts) {
        bool ok = false;
        p.toInt(&ok);
        QVERIFY2(ok, qPrintable(p));
    }
}

QTEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_TextRoutines.moc"
