/*
 * Lists the "*.html" pages directly in a project folder for the run and for the window's page
 * pickers. One helper reads the folder unsorted and can leave out the site map page. The overloads
 * turn its names into full paths, a sorted drop-down or a list view, and those with a destination
 * leave it as it was when the folder is missing.
 */
#include "SiteListing.h"

#include "PathText.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace brindle
{

QStringList htmlFilesInFolder(const QString& folder, bool skipSitemapPage)
{
    QStringList names;
    if (folder.isEmpty() || !QDir(nativeSeparators(folder)).exists())
        return names;
    // Unsorted: the order the file system returns, as the run has always visited pages.
    QDir dir(nativeSeparators(folder), QStringLiteral("*.html"), QDir::Unsorted,
             QDir::Files | QDir::Hidden | QDir::System);
    const QStringList entries = dir.entryList();
    for (const QString& name : entries) {
        // Exact, case-sensitive comparison, so "ZQSitemap.html" is kept.
        if (skipSitemapPage && name == QLatin1String(kSitemapPageName))
            continue;
        names.append(name);
    }
    return names;
}

QStringList ListProjectPages(const QString& folder)
{
    QStringList pages;
    const QString base = withTrailingSeparator(nativeSeparators(folder));
    for (const QString& name : htmlFilesInFolder(folder, true))
        pages.append(base + name);
    return pages;
}

namespace
{
bool folderExists(const QString& folder)
{
    return !folder.isEmpty() && QDir(nativeSeparators(folder)).exists();
}
} // namespace

void ListProjectPages(const QString& folder, PageDropDown& destination)
{
    if (!folderExists(folder))
        return;
    QStringList names = htmlFilesInFolder(folder, true);
    // The drop-down lists sort their entries without regard to letter case.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // The sort is stable, so names equal but for case keep file-system order; "b.html",
        // "A.html" becomes " ", "A.html", "b.html".
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    destination.items = QStringList{QStringLiteral(" ")} + names;
    destination.selected = 0;
}

void ListProjectPages(const QString& folder, PageListView& destination)
{
    if (!folderExists(folder))
        return;
    destination.captions = htmlFilesInFolder(folder, true);
    // The selection is -1 when the folder holds no pages.
    destination.selected = destination.captions.isEmpty() ? -1 : 0;
}

void ListProjectPages(const QString& folder, QStringList& destination)
{
    // The one-argument overload returns an empty list for a missing folder, but this one keeps the
    // old destination.
    if (!folderExists(folder))
        return;
    destination = ListProjectPages(folder);
}

} // namespace brindle
