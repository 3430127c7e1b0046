#pragma once

#include <QString>
#include <QStringList>

namespace brindle
{

// The name Pagora gives its site map page; most steps pass it over (letter case counts).
inline constexpr const char* kSitemapPageName = "zqsitemap.html";

// File names of the "*.html" entries directly in a folder, of any attribute, in the order
// the file system returns them; no sub-folders. A missing folder gives nothing.
QStringList htmlFilesInFolder(const QString& folder, bool skipSitemapPage);

// Full paths of the project's pages: every "*.html" file directly in the folder except the
// site map page.
QStringList ListProjectPages(const QString& folder);

// The three places the page listing fills. Each is emptied and refilled from the folder;
// when the folder does not exist it is left as it was, so a mistyped folder does not wipe
// what the user already sees.

// A page drop-down list (source and target pages of the project links): a single blank
// entry " " first, then the file names in the list's sorted order; the blank is selected.
struct PageDropDown {
    QStringList items;
    int selected = -1;
    QString selectedText() const
    {
        return selected >= 0 && selected < items.size() ? items.at(selected) : QString();
    }
    // Selects the entry with exactly this text; no selection when it is not listed.
    void select(const QString& text) { selected = int(items.indexOf(text)); }
};
// A list view of page names (one row each, file-system order); the first row is selected.
struct PageListView {
    QStringList captions;
    int selected = -1;
};
void ListProjectPages(const QString& folder, PageDropDown& destination);
void ListProjectPages(const QString& folder, PageListView& destination);
// Full paths, file-system order (the run's page list).
void ListProjectPages(const QString& folder, QStringList& destination);

} // namespace brindle
