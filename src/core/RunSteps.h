#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace brindle
{

struct RunContext;

// One module's part of the run, with its own section test and opening log lines.
struct RunStep {
    const char* name; // the settings section it belongs to
    void (*run)(RunContext& context);
    // Whether the step reads and writes pages through the work earlier steps left pending
    // (RunContext::pendingPageWork), so that work may wait until after it. Before any other
    // step that does something the run carries the pending work out.
    bool continuesPageWork = false;
    // Whether the step runs when the settings file has no section of its name (every other
    // step then does nothing).
    bool runsWithoutSection = false;

    // Whether the pending page work must be done before this step in a run with `ini`.
    bool needsPendingWorkDone(const class ProfileFile& ini) const;
};

// The module steps in the order the run performs them. Supplied by the modules; a step
// that is not built is absent, never an empty placeholder.
const std::vector<RunStep>& moduleRunSteps();

// Visits the "*.html" pages of a folder (with a trailing separator) as the steps do:
// writes "    _File found: " + folder + name and hands the page's path to `handle`.
void visitPages(RunContext& context, const QString& folder, bool skipSitemap,
                const std::function<void(const QString& pagePath)>& handle);

} // namespace brindle
