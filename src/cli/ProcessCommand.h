#pragma once

#include "Command.h"

namespace brindle::cli {

// brindlework-cli process PROJECT.ini: loads the project as batch processing does and runs it.
class ProcessCommand : public Command {
public:
    QString name() const override { return QStringLiteral("process"); }
    QString summary() const override
    {
        return QStringLiteral("Process the site of a project settings file, as a batch run does.\n"
                              "Exit status: 0 when the run is ready, 1 when it stopped earlier, 2 for wrong usage.\n"
                              "The last line on standard output is the path of the processing log.");
    }
    void configure(QCommandLineParser& parser) override;
    int execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};

// brindlework-cli release FOLDER: the Pagora release of an exported site.
class ReleaseCommand : public Command {
public:
    QString name() const override { return QStringLiteral("release"); }
    QString summary() const override
    {
        return QStringLiteral("Print the release label and the main release number of the Pagora export in FOLDER.");
    }
    void configure(QCommandLineParser& parser) override;
    int execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};

} // namespace brindle::cli
