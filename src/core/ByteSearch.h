#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace brindle
{

// Finds a text of a few dozen bytes in pages of hundreds of kilobytes. Page texts start
// with "<", the commonest byte of HTML, so scanning for the first byte and comparing
// finds a candidate at every tag; skipping by the page byte under the pattern's last byte
// (Horspool) passes over most of the page instead. Letter case of ASCII letters may be
// ignored (other bytes always compare exactly).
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
    qsizetype indexIn(QByteArrayView text, qsizetype from = 0, qsizetype to = -1) const;
    // Whether the pattern stands at `at`.
    bool matchesAt(QByteArrayView text, qsizetype at) const;

    static char foldAscii(char c) { return kFold[static_cast<unsigned char>(c)]; }

  private:
    char folded(char c) const { return m_ignoreCase ? foldAscii(c) : c; }

    QByteArray m_pattern; // letter case folded when ignored
    bool m_ignoreCase = false;
    std::array<std::uint32_t, 256> m_skip{};
};

} // namespace brindle
