#include "ByteSearch.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brindle
{

ByteSearcher::ByteSearcher(QByteArrayView pattern, bool ignoreAsciiCase)
    : m_pattern(pattern.toByteArray()), m_ignoreCase(ignoreAsciiCase)
{
    if (m_ignoreCase)
        m_pattern = m_pattern.toLower();
    const auto n = std::uint32_t(m_pattern.size());
    m_skip.fill(n);
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const auto c = static_cast<unsigned char>(m_pattern.at(i));
        m_skip[c] = n - 1 - i;
        if (m_ignoreCase && c >= 'a' && c <= 'z')
            m_skip[c - 0x20] = n - 1 - i;
    }
}

bool ByteSearcher::matchesAt(QByteArrayView text, qsizetype at) const
{
    const qsizetype n = m_pattern.size();
    if (at < 0 || text.size() - at < n)
        return false;
    const char* const data = text.data() + at;
    if (!m_ignoreCase)
        return std::memcmp(data, m_pattern.constData(), size_t(n)) == 0;
    for (qsizetype i = 0; i < n; ++i)
        if (foldAscii(data[i]) != m_pattern.at(i))
            return false;
    return true;
}

qsizetype ByteSearcher::indexIn(QByteArrayView text, qsizetype from, qsizetype to) const
{
    const qsizetype n = m_pattern.size();
    if (to < 0 || to > text.size())
        to = text.size();
    if (from < 0 || n == 0 || to - from < n)
        return -1;
    const char* const data = text.data();
    const char* const pattern = m_pattern.constData();
    const char last = pattern[n - 1];
    qsizetype at = from;
#ifdef __SSE2__
    // Sixteen places at a time: a place is looked at closer only where both the first and
    // the last byte of the pattern stand (either letter case, where that is ignored).
    if (n >= 2) {
        const auto other = [this](char c) {
            return m_ignoreCase && c >= 'a' && c <= 'z' ? char(c - 0x20) : c;
        };
        const __m128i first1 = _mm_set1_epi8(pattern[0]);
        const __m128i first2 = _mm_set1_epi8(other(pattern[0]));
        const __m128i last1 = _mm_set1_epi8(last);
        const __m128i last2 = _mm_set1_epi8(other(last));
        for (; at + n - 1 + 16 <= to; at += 16) {
            const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + n - 1));
            const __m128i both =
                _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, first1), _mm_cmpeq_epi8(head, first2)),
                              _mm_or_si128(_mm_cmpeq_epi8(tail, last1), _mm_cmpeq_epi8(tail, last2)));
            for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
                const qsizetype candidate = at + __builtin_ctz(mask);
                if (matchesAt(text, candidate))
                    return candidate;
            }
        }
    }
#endif
    while (at <= to - n) {
        const char c = data[at + n - 1];
        if (folded(c) == last) {
            qsizetype i = n - 2;
            while (i >= 0 && folded(data[at + i]) == pattern[i])
                --i;
            if (i < 0)
                return at;
        }
        at += m_skip[static_cast<unsigned char>(c)];
    }
    return -1;
}

} // namespace brindle
