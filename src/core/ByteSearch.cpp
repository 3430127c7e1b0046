/*
 * Prepares the pattern and skip table that the header's scan uses, and compares the pattern at a
 * single position.
 */
#include "ByteSearch.h"

#include <cstring>

namespace brindle
{

ByteSearcher::ByteSearcher(QByteArrayView pattern, bool ignoreAsciiCase)
    : m_pattern(pattern.toByteArray()), m_ignoreCase(ignoreAsciiCase)
{
    if (m_ignoreCase)
        m_pattern = m_pattern.toLower();
    // Bytes absent from the pattern skip its full length. For "abcab", the loop stops before the
    // last byte, leaving a=1, b=3, c=2 and every other byte 5.
    const auto n = std::uint32_t(m_pattern.size());
    m_skip.fill(n);
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const auto c = static_cast<unsigned char>(m_pattern.at(i));
        m_skip[c] = n - 1 - i;
        // Lookups use the text's unfolded byte, so the uppercase letter needs the same skip.
        if (m_ignoreCase && c >= 'a' && c <= 'z')
            m_skip[c - 0x20] = n - 1 - i;
    }
}

bool ByteSearcher::matchesAt(QByteArrayView text, qsizetype at) const
{
    const qsizetype n = m_pattern.size();
    // A negative position, or a pattern that would run past the end, gives false.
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

} // namespace brindle
