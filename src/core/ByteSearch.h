#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brindle
{

// Finds a text of a few dozen bytes in pages of hundreds of kilobytes. Page texts start
// with "<", the commonest byte of HTML, so scanning for the first byte and comparing
// finds a candidate at every tag; looking at sixteen places at once for both the first and
// the last byte of the pattern (or, without SSE2, skipping by the byte under the pattern's
// end) passes over most of the page instead. Letter case of ASCII letters may be ignored
// (other bytes always compare exactly).
class ByteSearcher
{
    static constexpr std::array<char, 256> kFold = [] {
        std::array<char, 256> fold{};
        for (int c = 0; c < 256; ++c)
            fold[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
        return fold;
    }();

  public:
    ByteSearcher() = default;
    ByteSearcher(QByteArrayView pattern, bool ignoreAsciiCase);

    qsizetype size() const { return m_pattern.size(); }

    // The first match starting in [from, to - size()], or -1.
    qsizetype indexIn(QByteArrayView text, qsizetype from = 0, qsizetype to = -1) const
    {
        qsizetype found = -1;
        scan(text, from, to, [&found](qsizetype at) {
            found = at;
            return true;
        });
        return found;
    }

    // Calls `visit` with every match in [from, to) from left to right, overlapping ones
    // included, until it returns true.
    template <class Visit> void scan(QByteArrayView text, qsizetype from, qsizetype to, Visit&& visit) const;

    // Whether the pattern stands at `at`.
    bool matchesAt(QByteArrayView text, qsizetype at) const;

    static char foldAscii(char c) { return kFold[static_cast<unsigned char>(c)]; }

  private:
    char folded(char c) const { return m_ignoreCase ? foldAscii(c) : c; }
    char otherCase(char c) const { return m_ignoreCase && c >= 'a' && c <= 'z' ? char(c - 0x20) : c; }

    QByteArray m_pattern; // letter case folded when ignored
    bool m_ignoreCase = false;
    std::array<std::uint32_t, 256> m_skip{};
};

template <class Visit>
void ByteSearcher::scan(QByteArrayView text, qsizetype from, qsizetype to, Visit&& visit) const
{
    const qsizetype n = m_pattern.size();
    if (to < 0 || to > text.size())
        to = text.size();
    if (from < 0 || n == 0 || to - from < n)
        return;
    const char* const data = text.data();
    const char* const pattern = m_pattern.constData();
    const char last = pattern[n - 1];
    qsizetype at = from;
#ifdef __SSE2__
    if (n >= 2) {
        const __m128i first1 = _mm_set1_epi8(pattern[0]);
        const __m128i first2 = _mm_set1_epi8(otherCase(pattern[0]));
        const __m128i last1 = _mm_set1_epi8(last);
        const __m128i last2 = _mm_set1_epi8(otherCase(last));
        for (; at + n - 1 + 16 <= to; at += 16) {
            const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + n - 1));
            const __m128i both =
                _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, first1), _mm_cmpeq_epi8(head, first2)),
                              _mm_or_si128(_mm_cmpeq_epi8(tail, last1), _mm_cmpeq_epi8(tail, last2)));
            for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
                const qsizetype candidate = at + __builtin_ctz(mask);
                if (matchesAt(text, candidate) && visit(candidate))
                    return;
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
            if (i < 0 && visit(at))
                return;
            if (i < 0) {
                ++at;
                continue;
            }
        }
        at += m_skip[static_cast<unsigned char>(c)];
    }
}

} // namespace brindle
