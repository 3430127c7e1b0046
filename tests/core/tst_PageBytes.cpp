/*
 * Tests the page byte helpers against a simple reference that decodes a page with pageFromBytes
 * and writes its lines back with encodePageLines. canonicalPageBytes must produce exactly those
 * bytes for every valid UTF-8 page and nothing for an invalid one, matching the hadInvalidUtf8
 * flag. This is checked on fixed cases and on twenty thousand random pages. Other tests cover the
 * line span around a found position, the bounds of findBytes, the list of characters whose case
 * folding lands in ASCII, and ASCII text that sits beside broken sequences.
 */
#include "core/PageBytes.h"
#include "core/TextFiles.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace brindle;

class TestPageBytes : public QObject
{
    Q_OBJECT
  private slots:
    void canonicalBytesAreWhatALineRewriteWrites_data();
    void canonicalBytesAreWhatALineRewriteWrites();
    void randomPagesAgreeWithTheLineRewrite();
    void unchangedPageIsNotCopied();
    void linesAroundAPlace_data();
    void linesAroundAPlace();
    void charactersFoldingToAsciiAreAllKnown();
    void asciiTextSurvivesInvalidBytesBeforeIt();
};

namespace
{

// The reference: decode, split into lines, write them back.
QByteArray lineRewrite(const QByteArray& raw)
{
    return encodePageLines(pageFromBytes(raw).lines);
}

} // namespace

// Each row gives raw bytes and whether they are valid UTF-8. Mixed or missing line breaks and a
// second BOM are all valid, while overlong forms, encoded surrogates, code points past the top and
// cut sequences are not.
void TestPageBytes::canonicalBytesAreWhatALineRewriteWrites_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("valid");

    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("BOM only") << bom << true;
    QTest::newRow("CR LF page with BOM") << bom + "a\r\nb\r\n" << true;
    QTest::newRow("no BOM, LF") << QByteArray("a\nb\n") << true;
    QTest::newRow("lone CR, LF CR, no final break") << QByteArray("a\rb\n\rc") << true;
    QTest::newRow("break only") << QByteArray("\r\n") << true;
    QTest::newRow("CR at the end") << QByteArray("a\r") << true;
    // Only a leading BOM is taken off, so the second BOM becomes part of the first line and the
    // rewrite must keep it.
    QTest::newRow("second BOM is content") << bom + bom + "x\r\n" << true;
    QTest::newRow("umlauts and emoji") << QByteArray("\xC3\xA4\r\n\xF0\x9F\x98\x80\n") << true;
    // A noncharacter is still valid UTF-8 and must be kept, not rejected.
    QTest::newRow("noncharacter U+FFFF") << QByteArray("\xEF\xBF\xBF\r\n") << true;
    QTest::newRow("invalid byte") << QByteArray("a\xFF\r\n") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF\r\n") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80\r\n") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80\r\n") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("ab\xE2\x82") << false;
}

void TestPageBytes::canonicalBytesAreWhatALineRewriteWrites()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, valid);
    const std::optional<QByteArray> canonical = canonicalPageBytes(raw);
    QCOMPARE(canonical.has_value(), valid);
    QCOMPARE(pageFromBytes(raw).hadInvalidUtf8, !valid);
    // The bytes are compared only for valid pages, because an invalid page yields no canonical
    // bytes.
    if (canonical)
        QCOMPARE(*canonical, lineRewrite(raw));
}

void TestPageBytes::randomPagesAgreeWithTheLineRewrite()
{
    // Short pages from an alphabet of line breaks, ASCII and the pieces of multi-byte
    // sequences, so that valid and invalid pages both come up often.
    const QList<QByteArray> pieces{"\r",   "\n",   "\r\n",         "a",    "<",    "\xEF\xBB\xBF",
                                   "\xC3", "\xA4", "\xE2\x82\xAC", "\xED", "\xA0", "\xF0\x9F\x98\x80",
                                   "\x80"};
    // The seed is fixed, so a failing page comes back on every run and the hex dump in the failure
    // message names it.
    QRandomGenerator random(20261212);
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray raw;
        // Up to about a hundred bytes: the line breaks are checked sixteen bytes at a time.
        const int count = random.bounded(round % 2 ? 12 : 60);
        for (int i = 0; i < count; ++i)
            raw += pieces.at(random.bounded(pieces.size()));
        bool ascii = false;
        const std::optional<QByteArray> canonical = canonicalPageBytes(raw, &ascii);
        QCOMPARE(canonical.has_value(), !pageFromBytes(raw).hadInvalidUtf8);
        // The ascii flag may be set only when no byte at or above 0x80 follows an optional leading
        // BOM. The test does not require the flag for every ASCII page.
        if (ascii)
            QVERIFY(std::none_of(raw.begin() + (raw.startsWith("\xEF\xBB\xBF") ? 3 : 0), raw.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
        if (!canonical)
            continue;
        ++valid;
        if (*canonical != lineRewrite(raw))
            QFAIL(qPrintable(QStringLiteral("differs for %1").arg(QString::fromLatin1(raw.toHex(' ')))));
    }
    // This checks the generator itself: if fewer than a tenth of the rounds were valid, the
    // comparison above tested too little.
    QVERIFY(valid > 2000);
    // Long pages of plain lines are found ASCII, and so are taken as they are.
    bool ascii = false;
    const QByteArray plain = QByteArray("<p>x</p>\r\n").repeated(50);
    // Fifty plain lines without a BOM come back with a BOM in front and are otherwise unchanged,
    // since each line already ends in CR LF.
    QCOMPARE(canonicalPageBytes(plain, &ascii),
             std::optional<QByteArray>(QByteArray("\xEF\xBB\xBF") + plain));
    QVERIFY(ascii);
}

void TestPageBytes::unchangedPageIsNotCopied()
{
    // A page already in the written form is handed on as it is: no copy of 250 KB per page.
    const QByteArray raw = QByteArray("\xEF\xBB\xBF") + QByteArray("<p>x</p>\r\n").repeated(1000);
    const std::optional<QByteArray> canonical = canonicalPageBytes(raw);
    QVERIFY(canonical.has_value());
    // Equal data pointers show that the result shares the input's buffer instead of holding a
    // copy.
    QCOMPARE(canonical->constData(), raw.constData());
}

void TestPageBytes::linesAroundAPlace_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("line");

    // Four lines after a BOM, with the second line empty. Each row searches for some text and
    // expects the whole line around it, without the line break.
    const QByteArray page = QByteArray("\xEF\xBB\xBF") + "first x\r\n\r\nthird y\r\nlast z\r\n";
    QTest::newRow("first line, after the BOM") << page << QByteArray("x") << QByteArray("first x");
    QTest::newRow("middle line") << page << QByteArray("y") << QByteArray("third y");
    QTest::newRow("last line") << page << QByteArray("z") << QByteArray("last z");
    QTest::newRow("line start") << page << QByteArray("third") << QByteArray("third y");
}

void TestPageBytes::linesAroundAPlace()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, line);
    const qsizetype at = findBytes(page, text);
    QVERIFY(at >= 0);
    const LineSpan span = lineAround(page, at);
    QCOMPARE(page.mid(span.begin, span.end - span.begin), line);
    // The text occurs only once, so a search starting one byte later finds nothing. A search whose
    // end bound stops one byte before the match ends also misses it.
    QCOMPARE(findBytes(page, text, at + 1), qsizetype(-1));
    QCOMPARE(findBytes(page, text, 0, at + text.size() - 1), qsizetype(-1));
}

void TestPageBytes::charactersFoldingToAsciiAreAllKnown()
{
    QList<char32_t> found;
    // Scans every code point from 0x80 upward, skipping the surrogate range, and collects those
    // whose case folding is below 0x80. The built-in list must match this result in the same
    // ascending order, so it must change whenever QChar's folding does.
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && QChar::toCaseFolded(c) < 0x80)
            found << c;
    QCOMPARE(found, charactersFoldingToAscii());
    // A sequence that folds to ASCII is found between ASCII letters. Plain letters plus a sequence
    // that does not fold to ASCII give false.
    QVERIFY(holdsCharactersFoldingToAscii(QByteArray("x\xE2\x84\xAAy")));
    QVERIFY(!holdsCharactersFoldingToAscii(QByteArray("k s \xC3\x9F")));
}

void TestPageBytes::asciiTextSurvivesInvalidBytesBeforeIt()
{
    // A marker found in a page's bytes is found in its decoded lines too: the decoder never
    // takes an ASCII byte into a replacement character.
    for (const QByteArray& broken : {QByteArray("\xE2"), QByteArray("\xF0\x9F"), QByteArray("\xC3"),
                                     QByteArray("\xFF"), QByteArray("\xED\xA0"), QByteArray("\xC0")}) {
        // Each broken lead or stray byte is placed on both sides of the marker. The page must be
        // flagged invalid, stay a single line, and keep the marker whole.
        const PageText page = pageFromBytes(broken + "@@@tabs@@@" + broken);
        QVERIFY(page.hadInvalidUtf8);
        QCOMPARE(page.lines.size(), 1);
        QVERIFY2(page.lines.at(0).contains(QStringLiteral("@@@tabs@@@")), broken.toHex().constData());
    }
}

QTEST_GUILESS_MAIN(TestPageBytes)
#include "tst_PageBytes.moc"
