#include "SiteListing.h"

#include "PathText.h"

#include <QDir>
#include <QDirIterator>

namespace brindle {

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

} // namespace brindle
