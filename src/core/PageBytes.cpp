#include "PageBytes.h"

#include "ByteSearch.h"
#include "TextFiles.h"

#include <cstring>

namespace brindle
{

namespace
{

const QByteArray kBom("\xEF\xBB\xBF", 3);

// Whether every line break of `text` is CR LF and the text ends with one (or is empty).
bool hasOnlyCrLf(QByteArrayView text)
{
    if (text.isEmpty())
        return true;
    if (!text.endsWith("\r\n"))
        return false;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        if (p == begin || p[-1] != '\r')
            return false;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)))); ++p)
        if (p + 1 == end || p[1] != '\n')
            return false;
    return true;
}

} // namespace

std::optional<QByteArray> canonicalPageBytes(const QByteArray& raw)
{
    const bool withBom = raw.startsWith(kBom);
    const QByteArrayView text = QByteArrayView(raw).sliced(withBom ? 3 : 0);
    if (!text.isValidUtf8())
        return std::nullopt;
    if (hasOnlyCrLf(text))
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
