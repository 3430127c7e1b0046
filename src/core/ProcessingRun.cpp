/*
 * Runs one processing pass over a project's web site. actStartProjectExecute checks the settings
 * file, creates the run log, takes the project name from the folder field, then calls CheckEditPGR
 * on the folder's index.html. The configured module steps run only when that check returns 2,
 * meaning the marker was just inserted. All steps share one RunContext that carries the log, the
 * loaded settings and the pending page work. Pending page work is finished before any step that
 * asks for it, after the last step, and also when a step throws, before the error reaches the
 * outer handler.
 */
#include "ProcessingRun.h"

#include "BrindleError.h"
#include "Dialogs.h"
#include "PathText.h"
#include "RunSteps.h"
#include "SiteListing.h"
#include "TextFiles.h"
#include "TextRoutines.h"

#include <QFileInfo>

namespace brindle
{

namespace
{

// Zero-based index at which the marker is inserted, so it becomes the 11th line; a page needs at
// least 10 lines to take it.
const int kMarkerLine = 10;

// Takes the last '/'-separated field of the folder text as the project name. A blank last field,
// as a trailing separator would leave, falls back to the field before it; with no fields at all
// the text comes back unchanged.
QString projectNameFromFolder(const QString& folderText, Dialogs& dialogs)
{
    const QString delimiter = QStringLiteral("/");
    const QString folder = nativeSeparators(folderText);
    const int n = FieldCount(folder, delimiter);
    if (n < 1)
        return folderText;
    QString name = GetField(folder, delimiter, quint16(n), dialogs);
    if (name.trimmed().isEmpty() && n > 1)
        name = GetField(folder, delimiter, quint16(n - 1), dialogs);
    return name;
}

} // namespace

void visitPages(RunContext& context, const QString& folder, bool skipSitemap,
                const std::function<void(const QString& pagePath)>& handle)
{
    // The folder text is joined to each name as given, so it must already end with a separator for
    // the paths to be right.
    for (const QString& name : htmlFilesInFolder(folder, skipSitemap)) {
        const QString path = folder + name;
        context.log(QStringLiteral("    _File found: ") + path);
        handle(path);
    }
}

int CheckEditPGR(const QString& startPage, RunContext& context)
{
    const QString marker = QLatin1String(kProcessedMarker);
    // Stays -1 until the page has been read and found unmarked, then names the insert line. The
    // error text reports it, so -1 marks a failure while reading and 10 a failure while inserting
    // or writing.
    int position = -1;
    try {
        QStringList lines = context.readPage(startPage);
        if (lines.isEmpty()) {
            context.log(QStringLiteral("_CheckEditPGR - index.html is empty!"));
            context.dialogs.ShowFunctionError(QStringLiteral("_CheckEditPGR"),
                                              context.msg(QStringLiteral("MsgCheckEditPGR")));
            return 0;
        }
        bool found = false;
        // The whole page is scanned, and every line holding the marker logs and shows the notice
        // before the function returns 1.
        for (const QString& line : lines) {
            if (!line.contains(marker))
                continue;
            found = true;
            const QString notice = context.msg(QStringLiteral("MsgAlreadyEditedByPGR"));
            context.log(notice);
            context.dialogs.ShowInfo(notice);
        }
        if (found)
            return 1;
        position = kMarkerLine;
        // With exactly 10 lines the insert at index 10 appends; fewer lines throw, which lands in
        // the catch below with position 10.
        if (lines.size() < kMarkerLine)
            throw BrindleError(QStringLiteral("index.html has %1 lines; the marker belongs in line %2")
                                   .arg(lines.size())
                                   .arg(kMarkerLine + 1));
        lines.insert(kMarkerLine, marker);
        writePageLines(startPage, lines);
        return 2;
    } catch (const std::exception& e) {
        const QString text = context.msg(QStringLiteral("MsgErrorEditedByBrindle")) + u' ' +
                             QString::number(position) + QStringLiteral(":\r\n") + errorText(e);
        context.dialogs.ShowFunctionError(QStringLiteral("_CheckEditPGR"), text);
        context.log(text);
        return 0;
    }
}

RunResult actStartProjectExecute(const RunInputs& inputs, Dialogs& dialogs)
{
    RunResult result;
    const Messages msg(inputs.langFile);
    // Without the settings file nothing is logged: the run stops before the log exists, so
    // RunResult::logFile stays empty.
    if (!QFileInfo(inputs.settingsPath).isFile()) {
        dialogs.ShowInfo(msg(QStringLiteral("MsgFile1")) + u' ' + msg(QStringLiteral("MsgFile3")) +
                         QStringLiteral("\r\n") + inputs.settingsPath);
        result.outcome = RunOutcome::NoSettingsFile;
        return result;
    }

    RunContext context(inputs, dialogs);
    try {
        context.Log.create(inputs.programFolder + QStringLiteral("Prot"), inputs.now());
    } catch (const std::exception& e) {
        dialogs.ShowError(errorText(e));
        result.outcome = RunOutcome::LogNotCreated;
        return result;
    }
    context.LogFileName = context.Log.fileName();
    result.logFile = context.LogFileName;

    context.logUnflushed(context.timeText() + QStringLiteral(" Start"));
    context.logUnflushed(QStringLiteral("Project Folder: ") + inputs.projectFolderField);
    context.ProjectFolder = projectNameFromFolder(inputs.projectFolderField, dialogs);
    context.logUnflushed(QStringLiteral("Project: ") + context.ProjectFolder);

    context.ProjectIni = ProfileFile(inputs.settingsPath);
    // Set before the try, so any exception from here on leaves the outcome Failed unless a later
    // line sets another.
    result.outcome = RunOutcome::Failed;
    try {
        const QString startPage =
            withTrailingSeparator(nativeSeparators(inputs.projectFolderField)) + QStringLiteral("index.html");
        int check = 0;
        if (!QFileInfo(startPage).isFile())
            dialogs.ShowError(msg(QStringLiteral("MsgErrorNoIndexhtml")));
        else
            check = CheckEditPGR(startPage, context);
        // Both 0 (empty page or failed check) and 1 (already processed) end the run here; the log
        // is closed at once and the log viewer is not offered.
        if (check < 2) {
            context.Log.close();
            result.outcome = RunOutcome::SiteRefused;
            return result;
        }

        try {
            for (const RunStep& step : moduleRunSteps()) {
                // A step may need the page work queued by earlier steps finished before it runs;
                // the step decides this from the project settings.
                if (step.needsPendingWorkDone(context.ProjectIni))
                    context.finishPendingPageWork();
                step.run(context);
            }
            context.finishPendingPageWork();
        } catch (...) {
            // The files and the log as they would stand had the pending work been done
            // before the step that failed.
            try {
                context.finishPendingPageWork();
            } catch (...) {
            }
            // Rethrown so the outer handler reports the original error; a failure while finishing
            // is swallowed so that it cannot replace that error.
            throw;
        }
        // Page writes are finished on both paths: here after success, and in the catch below after
        // a failure.
        finishPageWrites();

        context.log(QStringLiteral("Ready"));
        result.outcome = RunOutcome::Ready;
        if (!inputs.batch)
            dialogs.ShowInfo(msg(QStringLiteral("Msg_ReadyCaption")));
        // The browser is only tried for interactive runs; a failure to open it is reported but
        // leaves the outcome Ready.
        if (!inputs.batch && inputs.openInBrowser && !dialogs.openDocument(startPage))
            dialogs.ShowFunctionError(QStringLiteral("_Save"),
                                      msg(QStringLiteral("MsgError")) + QStringLiteral("\r\n") + startPage);
    } catch (const std::exception& e) {
        result.outcome = RunOutcome::Failed;
        finishPageWrites();
        dialogs.ShowFunctionError(QStringLiteral("actStartProjectExecute"),
                                  msg(QStringLiteral("MsgErrorGeneral")) + QStringLiteral("\r\n") +
                                      errorText(e));
    }
    context.Log.close();
    // The viewer callback is optional, and an empty std::function is skipped.
    if (!inputs.batch && inputs.showLog && inputs.showLogViewer)
        inputs.showLogViewer(context.LogFileName);
    return result;
}

} // namespace brindle
