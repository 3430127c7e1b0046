#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace brindle::cli {

// Exit codes of every command.
enum ExitCode { ExitOk = 0, ExitStopped = 1, ExitUsage = 2 };

// One sub-command of brindlework-cli over QCommandLineParser.
class Command {
public:
    virtual ~Command() = default;
    virtual QString name() const = 0;
    virtual QString summary() const = 0;
    // Adds options and positional arguments for this command.
    virtual void configure(QCommandLineParser& parser) = 0;
    // Runs after successful parsing; returns the exit code.
    virtual int execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) = 0;

    int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

protected:
    static void addHomeOption(QCommandLineParser& parser);
    // Program folder from --home (else the usual resolution) and the language file.
    static QString programFolder(const QCommandLineParser& parser);
    static QString languageFile(const QString& programFolder);
};

} // namespace brindle::cli
