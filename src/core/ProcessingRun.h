#pragma once

#include "RunContext.h"

namespace brindle {

class Dialogs;

enum class RunOutcome {
    NoSettingsFile, // stopped before the log: the settings file is missing
    LogNotCreated,  // the log could not be made
    SiteRefused,    // no start page, or the site check refused it
    Failed,         // an error ended the run after the check
    Ready           // the run wrote "Ready"
};

struct RunResult {
    RunOutcome outcome = RunOutcome::NoSettingsFile;
    QString logFile; // empty when no log was created
};

// The processed marker: inserted as the 11th line of the start page.
inline constexpr const char* kProcessedMarker = "<!-- edited by Brindlework -->";

// Project processing: checks and marks the site, runs every configured module step in
// order, logs every step.
RunResult actStartProjectExecute(const RunInputs& inputs, Dialogs& dialogs);

// The site check: 0 for an empty or unreadable start page, 1 for a site processed before,
// 2 for a site that is now marked as processed.
int CheckEditPGR(const QString& startPage, RunContext& context);

} // namespace brindle
