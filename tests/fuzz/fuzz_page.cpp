// Pages and side files are read from the exported site and from Windows tools; any bytes
// must decode without a crash, and a page read and written back unchanged must keep every
// character and line.
#include "core/TextEncoding.h"
#include "core/TextFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brindle;

namespace
{

void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool hasBreak(const QString& line)
{
    return line.contains(u'\r') || line.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const DecodedText page = decodeUtf8Page(bytes);
    const QStringList lines = splitLines(page.text);
    for (const QString& line : lines)
        require(!hasBreak(line), "no line holds a line break");

    // What writePageLines would put on disk, read back as readPage would.
    const QByteArray written = encodePageLines(lines);
    require(written.startsWith("\xEF\xBB\xBF"), "pages are written with a BOM");
    const DecodedText reread = decodeUtf8Page(written);
    require(!reread.hadInvalidBytes, "written pages are valid UTF-8");
    require(splitLines(reread.text) == lines, "a page survives a rewrite line for line");
    // A valid page that already has our form is written back byte for byte.
    const bool ourForm = !page.hadInvalidBytes && page.encoding == TextEncoding::Utf8Bom &&
                         (bytes.size() == 3 || bytes.endsWith("\r\n")) && !bytes.contains("\r\r") &&
                         QByteArray(bytes).replace("\r\n", "").count('\r') == 0 &&
                         QByteArray(bytes).replace("\r\n", "").count('\n') == 0;
    if (ourForm)
        require(written == bytes, "a page in our own form is written back unchanged");

    const DecodedText system = decodeByBomOrSystem(bytes);
    for (const QString& line : splitLines(system.text))
        require(!hasBreak(line), "no system-text line holds a line break");
    switch (system.encoding) {
    case TextEncoding::Utf8:
        require(system.text.toUtf8() == bytes, "valid UTF-8 reads exactly");
        break;
    case TextEncoding::Windows1252:
        require(decodeUtf8Page(bytes).hadInvalidBytes, "only invalid UTF-8 falls back");
        require(encodeText(system.text, TextEncoding::Windows1252) == bytes, "Windows-1252 reads exactly");
        break;
    default:
        break;
    }
    const QByteArray side = encodeSystemTextLines(splitLines(system.text));
    require(decodeByBomOrSystem(side).encoding != TextEncoding::Windows1252, "side files are valid UTF-8");
    return 0;
}
