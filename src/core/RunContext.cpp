#include "RunContext.h"

#include "PageBytes.h"

#include "LocaleStamp.h"
#include "PathText.h"
#include "TextFiles.h"

namespace brindle {

QString RunContext::timeText() const
{
    return localeDateTimeText(inputs.now());
}

QString RunContext::settingsProjectFolder() const
{
    return withTrailingSeparator(
        nativeSeparators(ProjectIni.readString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder"))));
}

QStringList RunContext::readPage(const QString& path)
{
    return pageLines(path, readRawPage(path));
}

QStringList RunContext::pageLines(const QString& path, const QByteArray& raw)
{
    PageText page = pageFromBytes(raw);
    if (page.hadInvalidUtf8)
        log(QStringLiteral("    WARNING: ") + path + QStringLiteral(" is not valid UTF-8; invalid bytes were replaced"));
    return std::move(page.lines);
}

} // namespace brindle
