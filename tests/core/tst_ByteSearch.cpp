/*
 * Checks ByteSearcher's indexIn and scan, and also findBytes for case-sensitive searches. They run
 * against table rows and against plainIndex, a position-by-position reference, on 20000 random
 * inputs. A match must lie wholly between from and to. Ignoring case folds only ASCII letters, and
 * all other bytes compare exactly.
 */
#include "core/ByteSearch.h"
#include "core/PageBytes.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace brindle;

class TestByteSearch : public QObject
{
    Q_OBJECT
  private slots:
    void finds_data();
    void finds();
    void agreesWithPlainSearch();
};

namespace
{

// Position by position, the obvious way.
qsizetype plainIndex(const QByteArray& text, const QByteArray& pattern, qsizetype from, qsizetype to,
                     bool ignoreCase)
{
    // A negative from starts at 0. The condition lets a match end exactly at to but not past it,
    // and the loop returns -1 when to is too small for the pattern.
    for (qsizetype at = std::max<qsizetype>(from, 0); at + pattern.size() <= to; ++at) {
        bool same = true;
        for (qsizetype i = 0; i < pattern.size() && same; ++i)
            same = ignoreCase
                       ? ByteSearcher::foldAscii(text.at(at + i)) == ByteSearcher::foldAscii(pattern.at(i))
                       : text.at(at + i) == pattern.at(i);
        if (same)
            return at;
    }
    return -1;
}

} // namespace

void TestByteSearch::finds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<int>("expected");

    const QByteArray menu("<li><a href=\"page1.html\">1</a><A HREF=\"PAGE2.HTML\">2</a>");
    // The menu text starts with "<li>", so the first link is found at offset 4.
    QTest::newRow("exact") << menu << QByteArray("<a href=\"page1.html\">") << 0 << -1 << false << 4;
    QTest::newRow("exact misses other case")
        << menu << QByteArray("<a href=\"page2.html\">") << 0 << -1 << false << -1;
    // 4 bytes for "<li>", 21 for the first link and 5 for "1</a>" put the upper-case link at 30.
    QTest::newRow("case ignored") << menu << QByteArray("<a href=\"page2.html\">") << 0 << -1 << true << 30;
    QTest::newRow("from after the match")
        << menu << QByteArray("<a href=\"page1.html\">") << 5 << -1 << false << -1;
    // The pattern is 21 bytes long, so the match at 4 ends at 25: a to of 24 cuts it off, and 25
    // admits it.
    QTest::newRow("match must end before to")
        << menu << QByteArray("<a href=\"page1.html\">") << 0 << 24 << false << -1;
    QTest::newRow("match ending at to")
        << menu << QByteArray("<a href=\"page1.html\">") << 0 << 25 << false << 4;
    // '[' and '{' differ from each other by the same bit as a letter's two cases, so a fold
    // applied to every byte would wrongly match at 0.
    QTest::newRow("non-letters never fold")
        << QByteArray("[x]{x}") << QByteArray("{X}") << 0 << -1 << true << 3;
    // Bytes above 0x7F are compared exactly even when case is ignored, so only the second two-byte
    // pair matches.
    QTest::newRow("bytes outside ASCII exact")
        << QByteArray("\xC3\xA4\xC3\x84") << QByteArray("\xC3\x84") << 0 << -1 << true << 2;
    QTest::newRow("pattern longer than text")
        << QByteArray("<a") << QByteArray("<a href") << 0 << -1 << false << -1;
    // The three-byte non-ASCII pattern sits right after two ASCII letters, at offset 2.
    QTest::newRow("short text, rare first byte")
        << QByteArray("ab\xE2\x84\xAA") << QByteArray("\xE2\x84\xAA") << 0 << -1 << false << 2;
}

void TestByteSearch::finds()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, ignoreCase);
    QFETCH(int, expected);
    QCOMPARE(ByteSearcher(pattern, ignoreCase).indexIn(text, from, to), qsizetype(expected));
    if (!ignoreCase)
        QCOMPARE(findBytes(text, pattern, from, to), qsizetype(expected));
}

void TestByteSearch::agreesWithPlainSearch()
{
    // Small alphabets make matches, near misses and repeated prefixes common.
    QRandomGenerator random(1212);
    const QByteArray alphabet("aAbB<\">");
    for (int round = 0; round < 20000; ++round) {
        QByteArray text, pattern;
        // Text lengths alternate between under 40 and under 90 with the round's parity; patterns
        // are 1 to 5 bytes long.
        for (int i = random.bounded(round % 2 ? 40 : 90); i > 0; --i)
            text += alphabet.at(random.bounded(alphabet.size()));
        for (int i = 1 + random.bounded(5); i > 0; --i)
            pattern += alphabet.at(random.bounded(alphabet.size()));
        const qsizetype from = random.bounded(5);
        // to can fall below from, or below 0 when the text is short. For example, a 1-byte text
        // minus 2 gives -1, which every call clamps to 0.
        const qsizetype to = text.size() - random.bounded(3);
        for (bool ignoreCase : {false, true}) {
            const qsizetype expected =
                plainIndex(text, pattern, from, std::max<qsizetype>(to, 0), ignoreCase);
            if (ByteSearcher(pattern, ignoreCase).indexIn(text, from, std::max<qsizetype>(to, 0)) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" in \"%2\" from %3 to %4")
                                     .arg(QString::fromLatin1(pattern), QString::fromLatin1(text))
                                     .arg(from)
                                     .arg(to)));
            if (!ignoreCase)
                QCOMPARE(findBytes(text, pattern, from, std::max<qsizetype>(to, 0)), expected);
            // Every match, overlapping ones too, in order.
            QList<qsizetype> all, plain;
            ByteSearcher(pattern, ignoreCase)
                .scan(text, from, std::max<qsizetype>(to, 0), [&all](qsizetype at) {
                    all << at;
                    return false;
                });
            // Each search starts one byte after the previous match, so overlapping matches count
            // too: "aa" in "aaa" gives 0 and 1.
            for (qsizetype at = plainIndex(text, pattern, from, std::max<qsizetype>(to, 0), ignoreCase);
                 at >= 0; at = plainIndex(text, pattern, at + 1, std::max<qsizetype>(to, 0), ignoreCase))
                plain << at;
            QCOMPARE(all, plain);
        }
    }
}

QTEST_GUILESS_MAIN(TestByteSearch)
#include "tst_ByteSearch.moc"
