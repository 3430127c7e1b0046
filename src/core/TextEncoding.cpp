/*
 * Turns bytes into text and back, keeping the encoding so a file can be written again as it was
 * read. General decoding picks the encoding from a byte-order mark, else strict UTF-8, else
 * Windows-1252. Pages are always decoded as UTF-8 and only flag bad bytes. Encoding puts the mark
 * back, and line splitting works on the decoded text.
 */
#include "TextEncoding.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

namespace brindle
{

namespace
{

// False for input shorter than the prefix, so an empty array matches no mark.
bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    return true;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return decoder.decode(bytes);
}

} // namespace

DecodedText decodeByBomOrSystem(const QByteArray& bytes)
{
    DecodedText result;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        result.encoding = TextEncoding::Utf8Bom;
        result.text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
        return result;
    }
    // The UTF-8 mark is tested first, and the two UTF-16 marks differ in their first byte, so at
    // most one of them matches.
    if (startsWith(bytes, {0xFF, 0xFE})) {
        result.encoding = TextEncoding::Utf16LE;
        result.text = decodeUtf16(QByteArrayView(bytes).sliced(2), false);
        return result;
    }
    if (startsWith(bytes, {0xFE, 0xFF})) {
        result.encoding = TextEncoding::Utf16BE;
        result.text = decodeUtf16(QByteArrayView(bytes).sliced(2), true);
        return result;
    }
    // The decoder is stateless so the whole buffer is judged in one call; any invalid sequence
    // sends the bytes to the single-byte fallback.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        result.text = text;
        result.encoding = TextEncoding::Utf8;
        return result;
    }
    QStringDecoder ansi("windows-1252");
    // Latin-1 is used when the converter has no windows-1252 codec.
    result.text = ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
    result.encoding = TextEncoding::Windows1252;
    return result;
}

DecodedText decodeUtf8Page(const QByteArray& bytes)
{
    DecodedText result;
    QByteArrayView view(bytes);
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        result.encoding = TextEncoding::Utf8Bom;
        view = view.sliced(3);
    }
    // Only the first mark is the BOM; a second one is page content (the decoder would
    // silently drop it, so every rewrite would eat one).
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    result.text = utf8.decode(view);
    // Invalid bytes are replaced and never change the encoding; the caller decides whether to log
    // them.
    result.hadInvalidBytes = utf8.hasError();
    return result;
}

QByteArray encodeText(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        // The mark removed on reading is put back, so a Utf8Bom file keeps it after a rewrite.
        return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool be = encoding == TextEncoding::Utf16BE;
        QStringEncoder encoder(be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        QByteArray out = be ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        out += QByteArray(encoder.encode(text));
        return out;
    }
    case TextEncoding::Windows1252: {
        QStringEncoder encoder("windows-1252");
        if (encoder.isValid())
            return encoder.encode(text);
        return text.toLatin1();
    }
    }
    // This line is reached only with a value outside the enumerators.
    return text.toUtf8();
}

QStringList splitLines(const QString& text)
{
    // Every step reads its pages through here, thousands of lines each on a large site: a
    // plain pointer walk that tests the rare characters up to CR only once per character.
    QStringList lines;
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* start = begin;
    for (const QChar* c = begin; c < end; ++c) {
        const char16_t u = c->unicode();
        // One comparison skips every character above CR; below it only CR and LF end a line.
        if (u > u'\r' || (u != u'\r' && u != u'\n'))
            continue;
        lines.append(QString(start, c - start));
        // CR LF counts as one break and a lone CR or LF as one each, so "a\n\nb" gives "a", "",
        // "b".
        if (u == u'\r' && c + 1 < end && c[1] == u'\n')
            ++c;
        start = c + 1;
    }
    // Text after the last break becomes the final line; text ending in a break adds no empty line,
    // and empty text gives no lines.
    if (start < end)
        lines.append(QString(start, end - start));
    return lines;
}

} // namespace brindle
