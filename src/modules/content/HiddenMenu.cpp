/*
 * Hides the menu entries of chosen pages in the site's HTML pages by wrapping each page's list
 * item, and a matching footer-pad link, in HTML comments. HiddenMenuSection keeps the project's
 * page list with hidden flags and saves it to the HIDEMENUITEM section; the run step turns that
 * section into HideJob lists. hideInAllFiles carries out groups of jobs over every page file,
 * reading each file once and writing it at most once, and rebuilds the log as if each job had gone
 * through all files in turn. DeferredMenuHiding lets the run step and the tabs step share that
 * pass: while deferred it captures log lines, collects groups and tracks files the tabs step
 * rewrote, and finish runs the combined pass.
 */
#include "HiddenMenu.h"

#include "core/BrindleError.h"
#include "core/PageBytes.h"
#include "core/PageWriter.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("HIDEMENUITEM");

QString projectFolderOf(const RunContext& context)
{
    // Native separators plus a trailing separator, so file names from htmlFilesInFolder can be
    // appended directly.
    return withTrailingSeparator(nativeSeparators(context.inputs.projectFolderField));
}

QString fileKey(const QString& path)
{
    // Absolute, cleaned path used as the key of the earlier, read and written maps, so two
    // spellings of one file's path meet on one entry.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// How many groups a failure at file `failed` lets into the log: up to the group of the
// first job that changed that file, else of the first job that has a page.
size_t groupCount(const std::vector<HideGroup>& groups, const std::vector<HideJob>& jobs,
                  const std::vector<std::vector<QStringList>>& logs, qsizetype failed)
{
    // changing is the first job with a page whose log for the failed file contains "Hide Menu OK";
    // named is the first job with any page. The loop stops once changing is found.
    std::optional<size_t> changing, named;
    for (size_t j = 0; j < jobs.size() && !changing; ++j) {
        if (jobs[j].page.trimmed().isEmpty())
            continue;
        if (!named)
            named = j;
        // A failure index at or past the file count has no log entry and is skipped.
        if (failed < qsizetype(logs[j].size()) &&
            logs[j][size_t(failed)].contains(QStringLiteral("    Hide Menu OK")))
            changing = j;
    }
    const std::optional<size_t> job = changing ? changing : named;
    if (!job)
        return groups.size();
    // The job index is mapped to its group by running job totals: for groups of 2 and 3 jobs and
    // job 3, the totals are 2 then 5, so 2 groups are logged.
    size_t end = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        end += groups[g].jobs.size();
        if (*job < end)
            return g + 1;
    }
    return groups.size();
}

// Hides every job's page in every page file of the project folder. The outcome and the log
// are those of hiding the pages one after the other, each in every file, but each file is
// read once and written at most once. A group's `logBefore` lines come before its jobs in
// the log; `earlier` names files on which leading jobs were already carried out.
void hideInAllFiles(RunContext& context, const std::vector<HideGroup>& groups,
                    const QHash<QString, HiddenEarlier>& earlier = {})
{
    const QString folder = projectFolderOf(context);
    const QString found = QStringLiteral("        File found: ");
    std::vector<HideJob> jobs;
    for (const HideGroup& group : groups)
        jobs.insert(jobs.end(), group.jobs.begin(), group.jobs.end());
    bool anyPage = false;
    for (const HideJob& job : jobs)
        anyPage = anyPage || !job.page.trimmed().isEmpty();
    // With only blank pages no file is listed, and the pass logs just the announcements.
    const QStringList files = anyPage ? htmlFilesInFolder(folder, false) : QStringList();

    // logs[j][f]: what hiding job j in file f wrote after its "File found" line.
    std::vector<std::vector<QStringList>> logs(jobs.size(), std::vector<QStringList>(size_t(files.size())));
    qsizetype done = 0;
    // Logs the first groupCount groups: each group's logBefore, then per job its announcement and,
    // for jobs with a page, for each of the first filesDone files a "File found" line and that
    // job's lines for the file. The log goes job by job, though the work went file by file.
    auto writeLog = [&](qsizetype filesDone, size_t groupCount) {
        size_t j = 0;
        for (size_t g = 0; g < groupCount; ++g) {
            const HideGroup& group = groups[g];
            for (const QString& line : group.logBefore)
                context.log(line);
            for (size_t end = j + group.jobs.size(); j < end; ++j) {
                context.log(jobs[j].announcement);
                if (jobs[j].page.trimmed().isEmpty())
                    continue;
                for (qsizetype f = 0; f < filesDone; ++f) {
                    context.log(found + folder + files.at(f));
                    for (const QString& line : logs[j][size_t(f)])
                        context.log(line);
                }
            }
        }
    };
    // Page `done` is read and changed while the page before it is written.
    PageWriter writer;
    try {
        for (; done < files.size(); ++done) {
            const QString path = folder + files.at(done);
            size_t first = 0;
            // Jobs up to before->jobs are already on disk in this file, so their logs are copied
            // and only the rest run; if all ran, the file is not read.
            const auto before = earlier.constFind(fileKey(path));
            if (before != earlier.cend()) {
                first = std::min(before->jobs, jobs.size());
                for (size_t j = 0; j < first; ++j)
                    logs[j][size_t(done)] = before->logs.at(j);
            }
            if (first == jobs.size())
                continue;
            QStringList pages;
            for (size_t j = first; j < jobs.size(); ++j)
                pages << jobs[j].page;
            const QByteArray raw = readRawPage(path);
            // The byte-level path is taken when hidingInBytesIsExact and canonicalPageBytes accept
            // the page; its logs come back per remaining job, and the file is written only when
            // HideMenuEntriesInPageBytes returns bytes.
            if (hidingInBytesIsExact(pages)) {
                if (const std::optional<QByteArray> canonical = canonicalPageBytes(raw)) {
                    std::vector<QStringList> fileLogs(pages.size());
                    std::optional<QByteArray> hidden =
                        HideMenuEntriesInPageBytes(*canonical, pages, fileLogs);
                    for (size_t j = first; j < jobs.size(); ++j)
                        logs[j][size_t(done)] = std::move(fileLogs[j - first]);
                    if (hidden)
                        writer.write(done, path, std::move(*hidden));
                    continue;
                }
            }
            PageText page = pageFromBytes(raw);
            bool changed = false;
            bool warned = false;
            for (size_t j = first; j < jobs.size(); ++j) {
                if (jobs[j].page.trimmed().isEmpty())
                    continue;
                QStringList& log = logs[j][size_t(done)];
                // The invalid-UTF-8 warning appears once per file, in the log of the first
                // remaining job with a page.
                if (page.hadInvalidUtf8 && !warned) {
                    log << invalidUtf8Warning(path);
                    warned = true;
                }
                // The call comes before the ||, so every job runs even after an earlier one
                // changed the page.
                changed = HideMenuEntryInLines(page.lines, jobs[j].page, log) || changed;
            }
            // The write carries the file index, so a failed write can be matched to its file.
            if (changed)
                writer.write(done, path, encodePageLines(page.lines));
        }
        writer.finish();
    } catch (...) {
        // The page that stopped the step is the first one that failed: one being written
        // may have failed before the one being read did.
        std::exception_ptr error = std::current_exception();
        // The writer's failure replaces the caught error only when its file comes at or before the
        // one being read, since that file was reached first.
        if (const std::optional<PageWriter::Failed> failed = writer.settle();
            failed && failed->index <= done) {
            done = failed->index;
            error = failed->error;
        }
        // The log says what was done and which file stopped the step: the pages hidden one
        // after the other would have stopped at the first one that changes that file, and
        // nothing logged after its group would have been reached.
        writeLog(done, groupCount(groups, jobs, logs, done));
        // The file that stopped the step gets its "File found" line but no job lines.
        if (done < files.size())
            context.log(found + folder + files.at(done));
        std::rethrow_exception(error);
    }
    // On success every group is logged for every file.
    writeLog(done, groups.size());
}

HideJob tabsJob(const QString& page)
{
    return {page, QStringLiteral("    Hide Menu for: ") + page + QStringLiteral(", from Tabs")};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Hiding for the tabs step

DeferredMenuHiding::DeferredMenuHiding(RunContext& context, bool deferred)
    : m_context(context), m_deferred(deferred)
{
    // While deferred, the context's logCapture points at m_stepLog, so lines logged by this and
    // later steps are held until the next endGroup or finish.
    if (m_deferred)
        m_context.logCapture = &m_stepLog;
}

DeferredMenuHiding::~DeferredMenuHiding()
{
    // Cleared only if it still points here, so a capture set elsewhere is left alone.
    if (m_context.logCapture == &m_stepLog)
        m_context.logCapture = nullptr;
}

DeferredMenuHiding& DeferredMenuHiding::pendingFor(RunContext& context)
{
    // An existing deferred hiding in pendingPageWork is reused; any other pending work goes
    // through finishPendingPageWork before this one replaces it.
    if (auto* hiding = dynamic_cast<DeferredMenuHiding*>(context.pendingPageWork.get()))
        return *hiding;
    context.finishPendingPageWork();
    auto hiding = std::make_unique<DeferredMenuHiding>(context, true);
    DeferredMenuHiding& result = *hiding;
    context.pendingPageWork = std::move(hiding);
    return result;
}

QStringList DeferredMenuHiding::readPage(const QString& path)
{
    if (!m_deferred)
        return m_context.readPage(path);
    // Pending jobs are applied to the lines handed back, so the caller sees the menu as it will be
    // after hiding; jobs the file on disk already carries, as m_written records, are skipped.
    QStringList lines = m_context.pageLines(path, readRawPage(path));
    const QString key = fileKey(path);
    HiddenEarlier state = m_written.value(key);
    state.logs.resize(m_jobs.size());
    for (size_t j = state.jobs; j < m_jobs.size(); ++j)
        if (!m_jobs[j].trimmed().isEmpty())
            HideMenuEntryInLines(lines, m_jobs[j], state.logs[j]);
    state.jobs = m_jobs.size();
    // Recorded as read, not written: the hiding counts as on disk only once writePage stores this
    // page.
    m_read.insert(key, std::move(state));
    return lines;
}

void DeferredMenuHiding::writePage(const QString& path, const QStringList& lines)
{
    writePageLines(path, lines);
    if (!m_deferred)
        return;
    const QString key = fileKey(path);
    // The file now holds the jobs counted at its read, so finish starts this file after them; a
    // file not read through readPage gets a default HiddenEarlier from value.
    m_written.insert(key, m_read.value(key));
}

void DeferredMenuHiding::endGroup(std::vector<HideJob> jobs)
{
    if (!m_deferred) {
        // Not deferred: the jobs are hidden across all files at once.
        if (!jobs.empty())
            hideInAllFiles(m_context, {HideGroup{{}, std::move(jobs)}});
        return;
    }
    for (const HideJob& job : jobs)
        m_jobs.push_back(job.page);
    // The lines captured since the previous group become the log that precedes these jobs.
    m_groups.push_back(HideGroup{m_stepLog, std::move(jobs)});
    m_stepLog.clear();
}

void DeferredMenuHiding::finish()
{
    if (!m_deferred)
        return;
    if (m_context.logCapture == &m_stepLog)
        m_context.logCapture = nullptr;
    if (!m_stepLog.isEmpty()) {
        // Lines logged after the last pages to hide, up to the step that stopped here.
        m_groups.push_back(HideGroup{m_stepLog, {}});
        m_stepLog.clear();
    }
    std::vector<HideGroup> groups = std::move(m_groups);
    m_groups.clear();
    // Cleared before the pass, so later calls read, write and end groups directly.
    m_deferred = false;
    hideInAllFiles(m_context, groups, m_written);
}

std::vector<HideJob> tabsHideJobs(const QStringList& pages)
{
    std::vector<HideJob> jobs;
    for (const QString& page : pages)
        if (!page.trimmed().isEmpty())
            jobs.push_back(tabsJob(page));
    return jobs;
}

// ---------------------------------------------------------------------------------------
// The module page's state

void HiddenMenuSection::refreshPages(const QString& projectFolder)
{
    const QString folder = nativeSeparators(projectFolder);
    // A missing folder leaves the current list as it was.
    if (folder.trimmed().isEmpty() || !QDir(folder).exists())
        return;
    pages.clear();
    QStringList names = htmlFilesInFolder(withTrailingSeparator(folder), true);
    // Case-insensitive order with a case-sensitive tie-break: "b.html", "a.html", "A.html" become
    // "A.html", "a.html", "b.html" whatever order the listing gave.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& name : names)
        pages.push_back({name, false});
}

void HiddenMenuSection::actHideMenuItemRefreshExecute(ProjectDocument& document)
{
    refreshPages(document.projectFolder());
    document.markChanged(*this);
}

void HiddenMenuSection::setHidden(ProjectDocument& document, int index, bool hidden)
{
    if (index < 0 || index >= int(pages.size()))
        return;
    pages[size_t(index)].hidden = hidden;
    document.markChanged(*this);
}

void HiddenMenuSection::clear(ProjectDocument&)
{
    pages.clear();
}

bool HiddenMenuSection::load(const ProfileFile& ini, ProjectDocument& document)
{
    pages.clear();
    // Returns true for a positive Count even when none of its pages is in the folder; flags are
    // set only when at least two pages are listed, each on the first entry with the exact file
    // name.
    const int count = ini.sectionExists(kSection) ? ini.readInteger(kSection, QStringLiteral("Count"), 0) : 0;
    if (count <= 0)
        return false;
    refreshPages(document.projectFolder());
    if (pages.size() >= 2) {
        for (int i = 1; i <= count; ++i) {
            const QString node = ini.readString(kSection, QStringLiteral("Menu") + QString::number(i));
            if (node.isEmpty())
                continue;
            const QString page = ini.readString(kSection, node);
            for (Entry& entry : pages) {
                if (entry.fileName == page) {
                    entry.hidden = true;
                    break;
                }
            }
        }
    }
    return true;
}

void HiddenMenuSection::save(ProfileFile& ini, ProjectDocument&)
{
    ini.eraseSection(kSection);
    int k = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (!pages[p].hidden)
            continue;
        ++k;
        // Node numbers follow list positions, Menu numbers run consecutively: hidden pages at
        // positions 0 and 2 give Menu1=Node1 and Menu2=Node3. Count is written only when some page
        // is hidden, so load otherwise reports the section unused.
        const QString node = QStringLiteral("Node") + QString::number(p + 1);
        ini.writeString(kSection, QStringLiteral("Menu") + QString::number(k), node);
        ini.writeString(kSection, node, pages[p].fileName);
    }
    if (k > 0)
        ini.writeInteger(kSection, QStringLiteral("Count"), k);
}

// ---------------------------------------------------------------------------------------
// The run

void runHiddenMenuStep(RunContext& context)
{
    if (!context.ProjectIni.sectionExists(kSection))
        return;
    // The pages are hidden in the pass over the site that the next step may share (the
    // tabs step hides pages too); the log reads as if they were hidden here.
    DeferredMenuHiding& hiding = DeferredMenuHiding::pendingFor(context);
    context.log(QStringLiteral("HideMenu Start"));
    context.SectionCount = context.ProjectIni.readInteger(kSection, QStringLiteral("Count"), 0);
    // A zero count logs only the start and end lines.
    if (context.SectionCount > 0)
        hiding.endGroup(hideMenuItemJobs(context, context.SectionCount));
    context.log(QStringLiteral("HideMenu End"));
}

std::vector<HideJob> hideMenuItemJobs(const RunContext& context, int count)
{
    std::vector<HideJob> jobs;
    for (int i = 1; i <= count; ++i) {
        const QString node =
            context.ProjectIni.readString(kSection, QStringLiteral("Menu") + QString::number(i));
        // Every Menu index yields a job; a missing node or page gives a blank page, which is only
        // announced.
        const QString page = node.isEmpty() ? QString() : context.ProjectIni.readString(kSection, node);
        jobs.push_back(
            {page, QStringLiteral("    Hide Menu for: ") + page + QStringLiteral(", Node=") + node});
    }
    return jobs;
}

void HideMenuItems(RunContext& context, int count)
{
    hideInAllFiles(context, {HideGroup{{}, hideMenuItemJobs(context, count)}});
}

void HideMenuForPage(RunContext& context, const QString& page)
{
    HideMenuForPages(context, {page});
}

void HideMenuForPages(RunContext& context, const QStringList& pages)
{
    std::vector<HideJob> jobs = tabsHideJobs(pages);
    if (!jobs.empty())
        hideInAllFiles(context, {HideGroup{{}, std::move(jobs)}});
}

void HideMenuEntryInFile(RunContext& context, const QString& filePath, const QString& page)
{
    // One file, with its log lines emitted at once and the page written only if changed.
    QStringList lines = context.readPage(filePath);
    QStringList log;
    const bool changed = HideMenuEntryInLines(lines, page, log);
    for (const QString& line : log)
        context.log(line);
    if (changed)
        writePageLines(filePath, lines);
}

bool HideMenuEntryInLines(QStringList& lines, const QString& page, QStringList& logLines)
{
    if (lines.isEmpty())
        return false;
    const QString link = QStringLiteral("<a href=\"") + page + QStringLiteral("\">");
    qsizetype i = -1;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Only the first line with the exact link counts, letter case included.
        if (lines.at(n).contains(link)) {
            i = n;
            break;
        }
    }
    if (i < 0)
        return false;

    const QString closing = QStringLiteral("</li>");
    qsizetype close = -1;
    // The search starts on the line after the link; the link's own line is not checked for the
    // closing tag.
    for (qsizetype n = i + 1; n < lines.size(); ++n) {
        if (lines.at(n).contains(closing)) {
            close = n;
            break;
        }
    }
    if (close < 0) {
        logLines << QStringLiteral("    Hide Menu ERROR: </li> not found!");
        return false;
    }

    const QString item = QStringLiteral("<li id=\"zqMnMnNode");
    // The opening marker goes before the item id on the line above the link, if that line has one;
    // otherwise only the closing marker is added.
    if (i > 0) {
        const qsizetype at = lines.at(i - 1).indexOf(item);
        if (at >= 0)
            lines[i - 1].insert(at, QStringLiteral("<!--"));
    }
    // With "<li id=\"zqMnMnNode5\">" above the link and "</li>" below it, the result is "<!--<li
    // ...>" and "</li>-->".
    lines[close].insert(lines.at(close).indexOf(closing) + closing.size(), QStringLiteral("-->"));
    logLines << QStringLiteral("    Hide Menu OK");

    const QString pad = QStringLiteral("<div id=\"zqFooPad\"");
    const QString linkEnd = QStringLiteral("</a> |");
    // The first line from the link's line onward that has the pad id, the link and a following
    // "</a> |" gets that link wrapped; later lines are left.
    for (qsizetype n = i; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (!line.contains(pad))
            continue;
        const qsizetype start = line.indexOf(link);
        if (start < 0)
            continue;
        const qsizetype end = line.indexOf(linkEnd, start + link.size());
        if (end < 0)
            continue;
        // Enclosed where it was found: a link to a page whose name differs only in letter
        // case, earlier on the line, stays visible.
        lines[n].insert(end + linkEnd.size(), QStringLiteral("-->"));
        lines[n].insert(start, QStringLiteral("<!--"));
        logLines << QStringLiteral("    Hide Menu FooPad OK");
        break;
    }
    // true means the menu item was enclosed, whether or not a footer link was.
    return true;
}

} // namespace brindle
