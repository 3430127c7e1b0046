/*
 * Picks a sub-command by the first argument and handles global help and version. It forwards the
 * remaining arguments to that command's run, whose return value becomes the exit status.
 */
#include "ProcessCommand.h"
#include "SitemapCommand.h"
#include "core/TextRoutines.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

using namespace brindle::cli;

namespace {

// Builds a new list on each call; this order is also the order in the usage text.
std::vector<std::unique_ptr<Command>> commands()
{
    std::vector<std::unique_ptr<Command>> list;
    list.push_back(std::make_unique<ProcessCommand>());
    list.push_back(std::make_unique<ReleaseCommand>());
    list.push_back(std::make_unique<SitemapCommand>());
    return list;
}

// Pads each name to 10 characters and shows only the first summary line, e.g. "  process   Process
// the site of a project settings file, as a batch run does."
void printUsage(QTextStream& out, const std::vector<std::unique_ptr<Command>>& list)
{
    out << "Usage: brindlework-cli COMMAND [options]\n\n"
           "Post-processes sites exported by Pagora, without windows.\n\nCommands:\n";
    for (const auto& c : list)
        out << "  " << c->name().leftJustified(10) << c->summary().section(u'\n', 0, 0) << '\n';
    out << "\nOptions:\n  -h, --help     Show this help.\n  -v, --version  Show the program version.\n"
           "\n'brindlework-cli COMMAND --help' describes a command.\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brindlework"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto list = commands();
    const QStringList args = app.arguments();
    // With no arguments, usage goes to stderr with status 2, whereas asking for help prints to
    // stdout with status 0.
    if (args.size() < 2) {
        printUsage(err, list);
        return ExitUsage;
    }
    const QString first = args.at(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printUsage(out, list);
        return ExitOk;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        out << "brindlework-cli " << brindle::ProgramVersion() << '\n';
        return ExitOk;
    }
    // args.mid(1) keeps the command name as the first element, where the command's parser expects
    // a program name.
    for (const auto& c : list)
        if (c->name() == first)
            return c->run(args.mid(1), out, err);
    // An unknown command prints a message and the usage to stderr and gives status 2.
    err << "brindlework-cli: unknown command '" << first << "'\n";
    printUsage(err, list);
    return ExitUsage;
}
