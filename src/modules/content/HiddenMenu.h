#pragma once

#include "core/ProjectSection.h"
#include "core/RunContext.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brindle
{

struct RunContext;

// Section HIDEMENUITEM: the pages whose menu entry (and footer link) the run comments out.
class HiddenMenuSection : public ProjectSection
{
  public:
    HiddenMenuSection() : ProjectSection(QStringLiteral("HIDEMENUITEM"), 8) {}

    struct Entry {
        QString fileName;
        bool hidden = false; // ticked
    };
    // The page list of the module page, sorted by name.
    std::vector<Entry> pages;

    // Refills the page list from a project folder (all ticks are lost). Does nothing when
    // the folder does not exist.
    void refreshPages(const QString& projectFolder);
    // The refresh command: refills the list and marks the settings as changed.
    void actHideMenuItemRefreshExecute(ProjectDocument& document);
    // Ticks or unticks the entry at `index` and marks the settings as changed.
    void setHidden(ProjectDocument& document, int index, bool hidden);

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;
};

// The run's hidden-menu step: "HideMenu Start", HideMenuItems when Count > 0, "HideMenu End".
void runHiddenMenuStep(RunContext& context);

// Hides every page stored in HIDEMENUITEM (Menu1..Menu<count>) in every page of the
// project folder. Each page file is read and written at most once, however many pages
// are hidden; the log reads as if the pages were hidden one after the other.
void HideMenuItems(RunContext& context, int count);

// For the tabs module: hides one page's menu entry in every page of the project folder.
// A blank page name does nothing.
void HideMenuForPage(RunContext& context, const QString& page);

// Same as calling HideMenuForPage for each name in turn (same files, same log), but each
// page file is read and written at most once.
void HideMenuForPages(RunContext& context, const QStringList& pages);

// One page to hide, with the line that announces it in the log.
struct HideJob {
    QString page;
    QString announcement;
};

// Pages to hide one after the other, and the lines of the step that come before them.
struct HideGroup {
    QStringList logBefore;
    std::vector<HideJob> jobs;
};

// The jobs carried out on a file before the one pass over all files, with their log lines.
struct HiddenEarlier {
    size_t jobs = 0;
    std::vector<QStringList> logs;
};

// Hiding that waits for one pass over the site. The hidden-menu step and the tabs step
// (which hides the assigned pages of each marked page after building it) each hide pages in
// every page of the folder; done one after the other, that is one pass per step and per
// marked page. This collects the pages to hide, in order, and hides them all in one pass
// with the same files and the same log: steps in between read and write their pages through
// here, so a page they read looks as the hiding before it would have left it, and every
// line they log is held back to stand between the hiding lines where it belongs.
class DeferredMenuHiding : public PendingPageWork
{
  public:
    // With `deferred` false every group is hidden at once, one pass over the files each.
    DeferredMenuHiding(RunContext& context, bool deferred);
    ~DeferredMenuHiding() override;
    DeferredMenuHiding(const DeferredMenuHiding&) = delete;
    DeferredMenuHiding& operator=(const DeferredMenuHiding&) = delete;

    // The run's pending hiding, started when there is none.
    static DeferredMenuHiding& pendingFor(RunContext& context);

    // A page as the hiding so far would have left it.
    QStringList readPage(const QString& path);
    // Writes a page read through readPage.
    void writePage(const QString& path, const QStringList& lines);
    // Pages to hide after everything logged so far.
    void endGroup(std::vector<HideJob> jobs);
    // Carries out the hiding and writes the held-back log. Also when a step stopped the run,
    // so that the files and the log stand as they would at that point.
    void finish() override;

  private:
    RunContext& m_context;
    bool m_deferred;
    std::vector<QString> m_jobs;
    std::vector<HideGroup> m_groups;
    QStringList m_stepLog;
    QHash<QString, HiddenEarlier> m_read;
    QHash<QString, HiddenEarlier> m_written;
};

// The stored pages of HIDEMENUITEM as jobs, announced with their node key.
std::vector<HideJob> hideMenuItemJobs(const RunContext& context, int count);
// Pages of the tabs module as jobs, announced ", from Tabs"; blank names are left out.
std::vector<HideJob> tabsHideJobs(const QStringList& pages);

// Rewrites one page file so that the menu entry and footer link of `page` are commented out.
void HideMenuEntryInFile(RunContext& context, const QString& filePath, const QString& page);

// The rewrite of HideMenuEntryInFile on lines in memory. Returns true when the lines were
// changed (the file would be saved); on false `lines` are left as they were. The log lines
// the rewrite produces are appended to `logLines`.
bool HideMenuEntryInLines(QStringList& lines, const QString& page, QStringList& logLines);

// Whether HideMenuEntriesInPageBytes gives what HideMenuEntryInLines gives for these pages.
bool hidingInBytesIsExact(const QStringList& pages);
// HideMenuEntryInLines for each of `pages` in turn, on the canonical bytes of a page (see
// core/PageBytes.h): the new bytes, or nothing when the page stays as it is. logLines[j]
// receives what hiding pages[j] logs. Only for pages where hidingInBytesIsExact holds.
std::optional<QByteArray> HideMenuEntriesInPageBytes(const QByteArray& page, const QStringList& pages,
                                                     std::vector<QStringList>& logLines);

} // namespace brindle
