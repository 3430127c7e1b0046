#pragma once

#include "core/Dialogs.h"
#include "core/ProcessingRun.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brindle::test {

// A program folder for tests of the processing run and the project document: a language
// file in which every message key reads as its own name ("MsgErrorGeneral" gives
// "MsgErrorGeneral"), a German locale and a fixed clock (09.12.24 14:39:05), and a
// RecordingDialogs that answers questions.
class RunHarness {
public:
    RunHarness();
    ~RunHarness();

    QString home() const;      // with a trailing separator
    QString langFile() const;  // Brindle_EN.lng of the harness
    QString path(const QString& relative) const { return home() + relative; }

    // Writes a project settings file (text as given, CR LF added) into Ini/ and returns its path.
    QString writeSettings(const QString& fileName, const QString& iniText) const;
    // A settings file with GENERAL/ProjectFolder = folder plus the extra text.
    QString writeProject(const QString& fileName, const QString& projectFolder, const QString& extraSections = {}) const;

    // Loads the project as batch processing does and runs it (batch mode unless told).
    RunResult runProject(const QString& settingsPath, bool batch = true);
    // Runs with the inputs given as they are.
    RunResult run(const RunInputs& inputs);
    RunInputs inputsFor(const QString& settingsPath, const QString& projectFolderField, int release = 0) const;

    // The lines of a log file (CR LF split), empty when there is none.
    static QStringList logLines(const QString& logFile);
    // Lines of a page as the engine reads them.
    static QStringList pageLines(const QString& pagePath);

    QDateTime now = QDateTime(QDate(2024, 12, 9), QTime(14, 39, 5));
    // Date-time text of log lines for `now` in the pinned locale.
    QString timeText() const;

    RecordingDialogs dialogs;

private:
    QTemporaryDir m_dir;
};

} // namespace brindle::test
