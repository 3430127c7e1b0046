#pragma once

#include "core/ProjectSection.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace brindle
{

class Dialogs;
class Messages;
struct RunContext;

// Section SITEMAP:
//   CreateSM    the processing run writes "sitemap.xml"
//   SubFolders  pages in the sub-folders of the project folder are listed too
//   UsePriority every entry carries <priority>
//   UseChangeFreq every entry carries <changefreq>
//   UseLastMod  every entry carries <lastmod>
//   Ext         extension list, "htm, html" when absent
//   URL         the site address (edited on the general page, also used by the robots file)
// The chosen priority, change frequency and date are not stored: they belong to the session.
// Projects written before the four switches had keys read them as off.
inline constexpr char kSitemapSubFoldersKey[] = "SubFolders";
inline constexpr char kSitemapPriorityKey[] = "UsePriority";
inline constexpr char kSitemapChangeFreqKey[] = "UseChangeFreq";
inline constexpr char kSitemapLastModKey[] = "UseLastMod";

inline constexpr char kSitemapNamespace[] = "http://www.sitemaps.org/schemas/sitemap/0.9";
inline constexpr char kSitemapImageNamespace[] = "http://www.google.com/schemas/sitemap-image/1.1";
inline constexpr char kSitemapVideoNamespace[] = "http://www.google.com/schemas/sitemap-video/1.1";

// Everything one generation works from.
struct SitemapOptions {
    QString projectFolder;
    QString extensions;
    bool subFolders = false;
    bool usePriority = false;
    bool useChangeFreq = false;
    bool useLastMod = false;
    QString priority;
    QString changeFreq;
    QString lastModDate; // yyyy-MM-dd
};

class SitemapSection : public ProjectSection
{
  public:
    SitemapSection() : ProjectSection(QStringLiteral("SITEMAP"), 5) {}

    static QStringList priorityChoices();   // "0.0" .. "1.0"
    static QStringList changeFreqChoices(); // "always" .. "never"
    static QString defaultExtensions() { return QStringLiteral("htm, html, xhtm, xhtml, shtml"); }
    static QString storedExtensionsDefault() { return QStringLiteral("htm, html"); }
    // The date text beside the last-modification switch.
    static QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

    // Stored switches and extension list; the site address is the document's siteUrl().
    bool createSM = false;
    bool subFolders = false;
    bool usePriority = false;
    bool useChangeFreq = false;
    bool useLastMod = false;
    QString extensions = defaultExtensions();
    // Chosen in the drop-down lists, kept for the session only.
    QString priority = QStringLiteral("0.5");
    QString changeFreq = QStringLiteral("monthly");
    // The label beside the last-modification switch and whether it is enabled.
    QString lastModDate;
    bool lastModLabelEnabled = false;
    // The read-only text area with the result of the last generation.
    QStringList resultLines;

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

    // Reads the stored values without a document (the run when no page state is at hand).
    void loadValues(const ProfileFile& ini, const QDate& today);

    // Page rules: each switch marks the section changed; the value lists follow theirs.
    void setCreateSM(ProjectDocument& document, bool on);
    void setSubFolders(ProjectDocument& document, bool on);
    void setUsePriority(ProjectDocument& document, bool on);
    void setUseChangeFreq(ProjectDocument& document, bool on);
    // Turning it on takes today's date from the document's clock.
    void setUseLastMod(ProjectDocument& document, bool on);
    void setExtensions(ProjectDocument& document, const QString& text);
    // The site-address field of the general page: stored in this section.
    void setSiteUrl(ProjectDocument& document, const QString& url);
    // Drop-down choices; values outside the fixed lists are refused. Not stored.
    bool choosePriority(const QString& value);
    bool chooseChangeFreq(const QString& value);
    bool priorityEnabled() const { return usePriority; }
    bool changeFreqEnabled() const { return useChangeFreq; }

    SitemapOptions options(const QString& projectFolder) const;

    // actSitemapTestExecute: generates the text into resultLines; writes "sitemap.xml" only
    // when writeFile is set (the processing run), never for the page's test run. A final
    // "/" removed from the site address goes back into the document's field. False when it
    // stopped with an error box.
    bool actSitemapTestExecute(ProjectDocument& document, bool writeFile);
    bool actSitemapTestExecute(ProjectDocument& document, bool writeFile, Dialogs& dialogs,
                               const Messages& msg, const QDateTime& now);
};

// Percent-encodes an address for the sitemap: letters, digits and * - . / : @ _ stay, a
// blank becomes "+", other characters up to U+00FF become %XX of their code, and characters
// above U+00FF become the %XX of their UTF-8 bytes, so the result is always ASCII.
QString EncodeSitemapUrl(const QString& text);

// Appends the files of `folder` matching `mask` (letter case ignored) to `files`, skipping
// paths the list already holds in any letter case; with includeSubFolders the visible
// sub-folders follow, depth-first. Hidden files are listed, hidden folders are not entered.
// Raises BrindleError for a folder that does not exist or cannot be read.
void CollectSitemapFiles(const QString& folder, const QString& mask, QStringList& files,
                         bool includeSubFolders);

// The sitemap text for the collected files; empty without files. A final "/" of the site
// address is removed (also in `siteUrl`) when there is something to list.
QStringList BuildSitemapText(const QStringList& files, const SitemapOptions& options, QString& siteUrl);

// _SitemapSearch: collects, builds and (with writeFile) moves the old file aside as
// "sitemap_<stamp>.xml" and writes the new one. Errors are shown with their box; returns
// false then.
bool SitemapSearch(const SitemapOptions& options, QString& siteUrl, bool writeFile, QStringList& text,
                   Dialogs& dialogs, const Messages& msg, const QDateTime& now);

// actSitemapTestExecute without a page: the site-address check, then SitemapSearch.
bool SitemapTestExecute(const SitemapOptions& options, QString& siteUrl, bool writeFile, QStringList& text,
                        Dialogs& dialogs, const Messages& msg, const QDateTime& now);

// Moves an existing side file aside as "<base>_<stamp><suffix>" in its folder and returns
// the new path ("" when there was nothing to move). A backup of the same second is never
// replaced: the next free "<base>_<stamp>_<n><suffix>" is taken. Raises when the move fails.
QString moveSideFileAside(const QString& path, const QDateTime& now, Dialogs& dialogs);

void runSitemapStep(RunContext& context);

} // namespace brindle
