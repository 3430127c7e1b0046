/*
 * Starts the desktop program. It names the application, then reads the --home and
 * --measure-startup options. Next it resolves the program folder, and a failure there is reported
 * in an error box and ends with exit code 1. It then builds and shows the main window. With
 * --measure-startup, the time since launch is printed one event-loop turn after the window signals
 * started, and the program quits with 0.
 */
#include "BrindleVersion.h"
#include "MainWindow.h"
#include "QtDialogs.h"
#include "core/BrindleError.h"
#include "core/ProgramFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    // Started before QApplication so that the measurement includes the toolkit's own start-up.
    clock.start();
    QApplication app(argc, argv);
    // The title of every message box.
    QApplication::setApplicationName(QStringLiteral("Brindlework"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindlework"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Brindlework - post-processing of Pagora websites"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"),
                                  QStringLiteral("Program folder (settings, logs, projects)."),
                                  QStringLiteral("folder"));
    const QCommandLineOption measure(
        QStringLiteral("measure-startup"),
        QStringLiteral("Print the time until the window is shown and ready, then quit "
                       "without writing settings."));
    parser.addOption(home);
    parser.addOption(measure);
    // --help and --version print their text and end the process here.
    parser.process(app);

    brindle::ui::QtDialogs dialogs;
    QString programFolder;
    try {
        // Without --home the value is an empty string.
        programFolder = brindle::resolveProgramFolder(parser.value(home));
    } catch (const std::exception& e) {
        dialogs.ShowFunctionError(QStringLiteral("Brindlework - FormCreate"), brindle::errorText(e));
        return 1;
    }

    brindle::ui::MainWindow window(programFolder, dialogs);
    if (parser.isSet(measure)) {
        // The connection is made before show(), so the window cannot emit started before the
        // handler exists.
        QObject::connect(&window, &brindle::ui::MainWindow::started, &app, [&] {
            // Let the first frame reach the screen before the clock stops.
            QTimer::singleShot(0, &app, [&] {
                std::printf("startup: %lld ms\n", static_cast<long long>(clock.elapsed()));
                std::fflush(stdout);
                QApplication::exit(0);
            });
        });
    }
    window.show();
    return QApplication::exec();
}
