#pragma once

#include "Messages.h"
#include "ProcessingLog.h"
#include "ProfileFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace brindle
{

class Dialogs;
class ProjectDocument;

// What a run takes from the window (or the command line): the few values it does not read
// from the settings file on disk.
struct RunInputs {
    QString settingsPath;       // sedtIni
    QString projectFolderField; // sedtPathSrc
    bool openInBrowser = false; // sckbStartProject
    bool showLog = false;       // sckbShowLog
    bool batch = false;         // bBatch
    QString programFolder;      // sPath, with a trailing separator
    QString langFile;           // sLangFile
    int release = 0;            // iRelease as the window found it
    // Module pages whose current state a step uses (the sitemap); may be null.
    ProjectDocument* document = nullptr;
    // Shows a processing log modally; unset where there is nothing to show it with.
    std::function<void(const QString& logFile)> showLogViewer;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    QString templatesFolder() const { return programFolder + QStringLiteral("Templates/"); }
};

// Page work a step leaves for a later pass over the site (see RunStep::continuesPageWork).
struct PendingPageWork {
    virtual ~PendingPageWork() = default;
    // Carries the work out and writes its log lines.
    virtual void finish() = 0;
};

// The log line for a page read with replacement characters.
QString invalidUtf8Warning(const QString& path);

// The state of one processing run that every module step receives.
struct RunContext {
    RunContext(const RunInputs& in, Dialogs& d) : inputs(in), dialogs(d), msg(in.langFile) {}

    const RunInputs& inputs; // Form
    Dialogs& dialogs;
    Messages msg;
    ProcessingLog Log;
    QString LogFileName;
    ProfileFile ProjectIni;
    QString ProjectFolder;
    int SectionCount = 0;
    QStringList PageList;
    int PageIndex = 0;
    int SearchCount = 0;
    QString SearchText;
    QString ReplaceText;
    QStringList WorkLines;
    int ImageWidth = 0;
    int ImageHeight = 0;
    QString StyleSheetPath;
    QString ButtonColor;
    QString ButtonColorOnMouse;
    QString ButtonWidth;
    QString ButtonHeight;
    bool RoundButton = true;
    QString ButtonImage;
    int HalfWidth = 0;
    QString ScrollPixels;
    QString BgImagePath;

    // Date and time as log lines carry them.
    QString timeText() const;
    // Work on every page that steps left to be done in one pass; null when there is none.
    std::unique_ptr<PendingPageWork> pendingPageWork;
    // Carries out and clears pendingPageWork.
    void finishPendingPageWork();
    // Where log lines go instead of the log while a step holds them back (may be null).
    QStringList* logCapture = nullptr;
    void log(const QString& line)
    {
        if (logCapture)
            logCapture->append(line);
        else
            Log.writeLine(line);
    }
    void logUnflushed(const QString& line)
    {
        if (logCapture)
            logCapture->append(line);
        else
            Log.writeLine(line, false);
    }

    // GENERAL/ProjectFolder of the settings file with a trailing separator.
    QString settingsProjectFolder() const;

    // Reads a page for a step; a page that is not valid UTF-8 is read with replacement
    // characters and noted in the log, so the user can find what was changed.
    QStringList readPage(const QString& path);
    // The same for a page whose bytes were read already.
    QStringList pageLines(const QString& path, const QByteArray& raw);
};

} // namespace brindle
