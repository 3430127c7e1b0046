/*
 * Works on a page's raw bytes rather than decoded lines. canonicalPageBytes scans once for
 * line-end shape and ASCII, validates UTF-8 only when needed, and then keeps the bytes, prefixes a
 * BOM or rebuilds them with CR LF breaks. lineAround and findBytes then locate text and its line
 * within such a canonical page.
 */
#include "PageBytes.h"

#include "ByteSearch.h"
#include "TextFiles.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brindle
{

namespace
{

const QByteArray kBom("\xEF\xBB\xBF", 3);

struct TextShape {
    bool onlyCrLf = true; // every line break is CR LF, and the text ends with one or is empty
    bool ascii = true;
};

// One pass over a page of hundreds of kilobytes: sixteen bytes at a time, a CR must stand
// before every LF and an LF after every CR.
TextShape shapeOf(QByteArrayView text)
{
    TextShape shape;
    if (text.isEmpty())
        return shape;
    // A text that does not end in CR LF cannot be canonical, so both scanning loops are skipped
    // and ascii ends up false below.
    shape.onlyCrLf = text.endsWith("\r\n");
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    unsigned crBefore = 0; // a CR ended the block before
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    __m128i high = _mm_setzero_si128();
    for (; p + 16 <= end && shape.onlyCrLf; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        high = _mm_or_si128(high, block);
        const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        // Bit k of lfs must equal bit k-1 of crs, with bit 0 taken from crBefore. For example, a
        // CR at byte 15 pairs with an LF at byte 0 of the next block. The 16-bit mask drops the
        // shifted-out CR that crBefore carries.
        shape.onlyCrLf = lfs == (((crs << 1) | crBefore) & 0xFFFF);
        crBefore = crs >> 15;
    }
    // high ORs every block scanned, so its sign bits are all clear only when no byte of 0x80 or
    // above was seen.
    shape.ascii = _mm_movemask_epi8(high) == 0;
#endif
    for (; p < end && shape.onlyCrLf; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n')
            shape.onlyCrLf = crBefore != 0;
        else if (crBefore)
            shape.onlyCrLf = false;
        crBefore = c == '\r';
        shape.ascii = shape.ascii && c < 0x80;
    }
    if (!shape.onlyCrLf || p < end)
        shape.ascii = false; // not looked at to the end: unknown
    return shape;
}

} // namespace

std::optional<QByteArray> canonicalPageBytes(const QByteArray& raw, bool* ascii)
{
    const bool withBom = raw.startsWith(kBom);
    const QByteArrayView text = QByteArrayView(raw).sliced(withBom ? 3 : 0);
    const TextShape shape = shapeOf(text);
    if (ascii)
        *ascii = shape.ascii;
    // ASCII bytes are always valid UTF-8, so validation runs only when the scan did not prove
    // ASCII.
    if (!shape.ascii && !text.isValidUtf8())
        return std::nullopt;
    // Already canonical: the bytes are returned unchanged, with a BOM added in front when it is
    // missing.
    if (shape.onlyCrLf)
        return withBom ? raw : kBom + raw;
    QByteArray out;
    out.reserve(3 + text.size() + text.size() / 16 + 2);
    out += kBom;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        out.append(p, stop - p);
        out.append("\r\n", 2);
        // A lone CR, a lone LF or a CR LF each end one line. Text without a final break still gets
        // one: "a\nb" becomes BOM + "a\r\nb\r\n".
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            ++stop;
        p = stop + 1;
    }
    return out;
}

QByteArray readRawPage(const QString& path)
{
    QByteArray bytes = readFileBytes(path);
    ++pageIoCounters().pagesRead;
    return bytes;
}

LineSpan lineAround(const QByteArray& page, qsizetype at)
{
    const char* const data = page.constData();
    const void* before = ::memrchr(data, '\n', size_t(at));
    qsizetype begin = before ? static_cast<const char*>(before) - data + 1 : 0;
    // The BOM is not part of the first line.
    if (begin == 0 && page.startsWith(kBom))
        begin = 3;
    const void* lf = std::memchr(data + at, '\n', size_t(page.size() - at));
    // end stops at the CR before the next LF. For "ab\r\n" and at 0 the span is 0 to 2. With no LF
    // after `at`, the span runs to the page end.
    const qsizetype end = lf ? static_cast<const char*>(lf) - data - 1 : page.size();
    return LineSpan{begin, end};
}

qsizetype findBytes(const QByteArray& page, QByteArrayView text, qsizetype from, qsizetype to)
{
    if (to < 0 || to > page.size())
        to = page.size();
    if (from < 0 || text.isEmpty() || to - from < text.size())
        return -1;
    if (text.size() <= 3) {
        // Short texts start with a rare byte here (the marks of characters outside ASCII).
        const char* const data = page.constData();
        for (qsizetype at = from; at <= to - text.size(); ++at) {
            // memchr jumps to the next possible first byte no later than the last valid start, and
            // memcmp checks the rest. After a failed start, ++at resumes one byte later.
            const void* hit = std::memchr(data + at, text.front(), size_t(to - text.size() + 1 - at));
            if (!hit)
                return -1;
            at = static_cast<const char*>(hit) - data;
            if (std::memcmp(data + at, text.data(), size_t(text.size())) == 0)
                return at;
        }
        return -1;
    }
    return ByteSearcher(text, false).indexIn(page, from, to);
}

const QList<char32_t>& charactersFoldingToAscii()
{
    static const QList<char32_t> characters{0x017F, 0x212A};
    return characters;
}

bool holdsCharactersFoldingToAscii(const QByteArray& page)
{
    for (char32_t c : charactersFoldingToAscii())
        if (findBytes(page, QString::fromUcs4(&c, 1).toUtf8()) >= 0)
            return true;
    return false;
}

} // namespace brindle
