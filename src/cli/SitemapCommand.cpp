/*
 * Loads a project as a batch run would, finds its sitemap section, and asks that section to build
 * the sitemap or write it into the site. It then prints either the generated lines or the path of
 * the written file. A failed load, a missing section, or a failed build all give status 1.
 */
#include "SitemapCommand.h"

#include "core/Dialogs.h"
#include "core/PathText.h"
#include "core/ProjectDocument.h"
#include "modules/seo/Sitemap.h"

#include <QFileInfo>

namespace brindle::cli
{

void SitemapCommand::configure(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("PROJECT.ini"), QStringLiteral("The project settings file."));
    addHomeOption(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("write"),
        QStringLiteral(
            "Write sitemap.xml into the project folder and print its path, instead of printing the text.")));
}

int SitemapCommand::execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << "brindlework-cli sitemap: expected one project settings file\n";
        return ExitUsage;
    }
    const QString home = programFolder(parser);
    ConsoleDialogs dialogs(err, BoxAnswer::No);
    ProjectDocument document(home, dialogs, languageFile(home));
    // Loaded as batch processing loads a project, so the text is the one a run would write.
    if (!document.loadForRun(QFileInfo(args.first()).absoluteFilePath()))
        return ExitStopped;
    // section<T> yields null when no such section exists; that case is reported and gives status
    // 1.
    SitemapSection* sitemap = document.section<SitemapSection>();
    if (!sitemap) {
        err << "brindlework-cli sitemap: this build has no sitemap module\n";
        return ExitStopped;
    }
    const bool write = parser.isSet(QStringLiteral("write"));
    // The write flag is passed through; false from the section gives status 1.
    if (!sitemap->actSitemapTestExecute(document, write))
        return ExitStopped;
    if (write) {
        // For a project folder "/site", this prints "/site/sitemap.xml" in native separators.
        out << withTrailingSeparator(nativeSeparators(document.projectFolder())) << "sitemap.xml\n";
    } else {
        // resultLines is filled by the actSitemapTestExecute call above.
        for (const QString& line : sitemap->resultLines)
            out << line << '\n';
    }
    return ExitOk;
}

} // namespace brindle::cli
