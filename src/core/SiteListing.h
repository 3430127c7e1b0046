#pragma once

#include <QString>
#include <QStringList>

namespace brindle {

// The name Pagora gives its site map page; most steps pass it over (letter case counts).
inline constexpr const char* kSitemapPageName = "zqsitemap.html";

// File names of the "*.html" entries directly in a folder, of any attribute, in the order
// the file system returns them; no sub-folders. A missing folder gives nothing.
QStringList htmlFilesInFolder(const QString& folder, bool skipSitemapPage);

// Full paths of the project's pages: every "*.html" file directly in the folder except the
// site map page.
QStringList ListProjectPages(const QString& folder);

} // namespace brindle
