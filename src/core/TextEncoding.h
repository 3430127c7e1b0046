#pragma once

#include <QByteArray>
#include <QString>

namespace brindle {

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hadInvalidBytes = false; // only for UTF-8 that was forced (pages)
};

// Files made on Windows carry a BOM or the ANSI code page; ours are UTF-8. Decide by BOM,
// then by whether the bytes are valid UTF-8, else Windows-1252.
DecodedText decodeByBomOrSystem(const QByteArray& bytes);

// Pages are UTF-8 whatever they hold: invalid sequences become replacement characters.
DecodedText decodeUtf8Page(const QByteArray& bytes);

QByteArray encodeText(const QString& text, TextEncoding encoding);

// Splits at CR LF, LF or CR. A final line break does not open another line.
QStringList splitLines(const QString& text);

} // namespace brindle
