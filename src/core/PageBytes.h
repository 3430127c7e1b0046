#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace brindle
{

// Steps that only look for and insert text in pages of thousands of lines can work on the
// page's bytes instead of a string per line: for a page that is valid UTF-8, the bytes
// writePageLines would write (BOM, every line ended by CR LF) are the page's own bytes with
// its line breaks made CR LF. Those bytes are the "canonical" page here.

// The canonical bytes of a page read as `raw`, or nothing when the page is not valid UTF-8
// (such a page takes the general way, which replaces the invalid bytes and says so).
// `ascii`, when given, is set to whether the page was found to be ASCII throughout (false
// when that was not looked into).
std::optional<QByteArray> canonicalPageBytes(const QByteArray& raw, bool* ascii = nullptr);

// A page's file as it is, counted as a page read.
QByteArray readRawPage(const QString& path);

// The byte range of one line of a canonical page, without its CR LF.
struct LineSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The line of a canonical page that holds byte `at`.
LineSpan lineAround(const QByteArray& page, qsizetype at);

// The first occurrence of `text` at or after `from`, or -1. `text` holds no line break, so
// an occurrence never spans two lines.
qsizetype findBytes(const QByteArray& page, QByteArrayView text, qsizetype from = 0, qsizetype to = -1);

// Whether the page holds a character outside ASCII whose letter case folding is ASCII
// (Qt folds U+017F to "s" and U+212A to "k"). Without one, an ASCII text matches the page,
// letter case ignored, exactly where its bytes match with ASCII letter case ignored.
bool holdsCharactersFoldingToAscii(const QByteArray& page);

// Those characters, for the test that asks Qt for them.
const QList<char32_t>& charactersFoldingToAscii();

} // namespace brindle
