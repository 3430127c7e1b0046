/*
 * Gives a run its log time text and the settings file's project folder, decides when page work
 * left pending must be carried out, and reads pages, logging a warning for each one that is not
 * valid UTF-8.
 */
#include "RunContext.h"

#include "PageBytes.h"
#include "RunSteps.h"

#include "LocaleStamp.h"
#include "PathText.h"
#include "TextFiles.h"

namespace brindle
{

QString RunContext::timeText() const
{
    return localeDateTimeText(inputs.now());
}

QString RunContext::settingsProjectFolder() const
{
    return withTrailingSeparator(
        nativeSeparators(ProjectIni.readString(QStringLiteral("GENERAL"), QStringLiteral("ProjectFolder"))));
}

bool RunStep::needsPendingWorkDone(const ProfileFile& ini) const
{
    // A step that continues page work never forces it; any other step does so only when it would
    // run, by having its section or by not needing one.
    return !continuesPageWork && (runsWithoutSection || ini.sectionExists(QLatin1String(name)));
}

void RunContext::finishPendingPageWork()
{
    // The work is moved out first, so the member is already null while finish runs and a second
    // call does nothing.
    if (std::unique_ptr<PendingPageWork> work = std::move(pendingPageWork))
        work->finish();
}

QStringList RunContext::readPage(const QString& path)
{
    return pageLines(path, readRawPage(path));
}

QString invalidUtf8Warning(const QString& path)
{
    return QStringLiteral("    WARNING: ") + path +
           QStringLiteral(" is not valid UTF-8; invalid bytes were replaced");
}

QStringList RunContext::pageLines(const QString& path, const QByteArray& raw)
{
    PageText page = pageFromBytes(raw);
    // The warning goes through log(), so a step holding log lines back in logCapture also gets
    // this one.
    if (page.hadInvalidUtf8)
        log(invalidUtf8Warning(path));
    return std::move(page.lines);
}

} // namespace brindle
