/*
 * Runs one sub-command. It builds a parser with a shared -h/--help option and lets the subclass
 * add its options through configure. It then reports a parse error (status 2), prints the help
 * (status 0), or hands the parsed options to execute. Any std::exception escaping execute becomes
 * one "error:" line and status 1. The static helpers give subclasses a common --home option and
 * derive the program folder and language file from it.
 */
#include "Command.h"

#include "core/BrindleError.h"
#include "core/ProfileFile.h"
#include "core/ProgramFolder.h"

#include <QRegularExpression>

namespace brindle::cli {

int Command::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(summary());
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    configure(parser);
    // The parser takes the first element as the program name; main passes the command name in that
    // place.
    QStringList args = arguments;
    if (!parser.parse(args)) {
        err << "brindlework-cli " << name() << ": " << parser.errorText() << '\n';
        err << "Try 'brindlework-cli " << name() << " --help'.\n";
        return ExitUsage;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The parser names the program; our commands are called through it.
        text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                     QStringLiteral("Usage: brindlework-cli ") + name());
        out << text;
        return ExitOk;
    }
    try {
        return execute(parser, out, err);
    } catch (const std::exception& e) {
        // errorText prefers a BrindleError's own message over what().
        err << "error: " << errorText(e) << '\n';
        return ExitStopped;
    }
}

void Command::addHomeOption(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption(QStringLiteral("home"),
                                        QStringLiteral("Program folder (Ini, Prot, Temp, language files)."),
                                        QStringLiteral("DIR")));
}

QString Command::programFolder(const QCommandLineParser& parser)
{
    // Without --home, an empty string goes to resolveProgramFolder.
    return resolveProgramFolder(parser.isSet(QStringLiteral("home")) ? parser.value(QStringLiteral("home")) : QString());
}

QString Command::languageFile(const QString& programFolder)
{
    // The folder is concatenated directly, so it must already end with a separator. With no Lang
    // entry the result is "<folder>Brindle_DE.lng".
    const ProfileFile settings(programFolder + QStringLiteral("Brindle.ini"));
    const QString lang = settings.readString(QStringLiteral("GENERAL"), QStringLiteral("Lang"), QStringLiteral("DE"));
    return programFolder + QStringLiteral("Brindle_") + lang + QStringLiteral(".lng");
}

} // namespace brindle::cli
