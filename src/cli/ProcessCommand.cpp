/*
 * Implements two commands. process loads a project settings file the way a batch run does, fills
 * RunInputs from the loaded document, runs the project, and prints the log path plus optional page
 * counters. release prints the release label and number of an exported folder. Both answer
 * questions through console boxes written to stderr.
 */
#include "ProcessCommand.h"

#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/ProcessingRun.h"
#include "core/ProjectDocument.h"
#include "core/Release.h"
#include "core/TextFiles.h"

#include <QFileInfo>

namespace brindle::cli {

void ProcessCommand::configure(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("PROJECT.ini"), QStringLiteral("The project settings file."));
    addHomeOption(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("yes"), QStringLiteral("Answer questions with Yes (default: No).")));
    parser.addOption(QCommandLineOption(QStringLiteral("stats"),
                                        QStringLiteral("Print the number of pages read and written to stderr.")));
}

int ProcessCommand::execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << "brindlework-cli process: expected one project settings file\n";
        return ExitUsage;
    }
    const QString home = programFolder(parser);
    // With --yes every question is answered Yes, otherwise No; Cancel is never given.
    ConsoleDialogs dialogs(err, parser.isSet(QStringLiteral("yes")) ? BoxAnswer::Yes : BoxAnswer::No);
    ProjectDocument document(home, dialogs, languageFile(home));

    // The path is resolved against the current folder at this point.
    const QString settingsPath = QFileInfo(args.first()).absoluteFilePath();
    // A missing file is the run's own first check; reading it would only add a box.
    if (QFileInfo(settingsPath).isFile())
        document.loadForRun(settingsPath);

    RunInputs inputs;
    inputs.settingsPath = settingsPath;
    // When the file was missing and not loaded, these values come from the document as
    // constructed.
    inputs.projectFolderField = document.projectFolder();
    inputs.openInBrowser = document.openInBrowser();
    inputs.batch = true;
    inputs.programFolder = home;
    inputs.langFile = languageFile(home);
    inputs.release = document.release();
    inputs.document = &document;

    // The counters are reset before the run, so --stats reports only this run's pages.
    pageIoCounters() = PageIoCounters{};
    const RunResult result = actStartProjectExecute(inputs, dialogs);
    if (parser.isSet(QStringLiteral("stats")))
        err << "pages read: " << pageIoCounters().pagesRead << ", pages written: " << pageIoCounters().pagesWritten
            << '\n';
    // Nothing is written to stdout after this, so the log path is the last line there.
    if (!result.logFile.isEmpty())
        out << result.logFile << '\n';
    // Every outcome other than Ready gives status 1.
    return result.outcome == RunOutcome::Ready ? ExitOk : ExitStopped;
}

void ReleaseCommand::configure(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The project folder of an exported site."));
    addHomeOption(parser);
}

int ReleaseCommand::execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << "brindlework-cli release: expected one folder\n";
        return ExitUsage;
    }
    const QString home = programFolder(parser);
    ConsoleDialogs dialogs(err, BoxAnswer::No);
    // Questions here are answered No, and texts come from the configured language file.
    const PagoraRelease release = GetRelease(args.first(), dialogs, Messages(languageFile(home)));
    // Prints two lines: the label first, then the release number.
    out << release.label << '\n' << release.release << '\n';
    return ExitOk;
}

} // namespace brindle::cli
