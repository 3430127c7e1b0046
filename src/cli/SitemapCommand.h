#pragma once

#include "Command.h"

namespace brindle::cli
{

// brindlework-cli sitemap PROJECT.ini [--write]: the sitemap of a project as its page's test
// run shows it, or written into the site as a processing run writes it.
class SitemapCommand : public Command
{
  public:
    QString name() const override { return QStringLiteral("sitemap"); }
    QString summary() const override
    {
        return QStringLiteral(
            "Print the sitemap.xml text of a project settings file; with --write, write it into\n"
            "the site (an existing sitemap.xml is kept as sitemap_<stamp>.xml).\n"
            "Exit status: 0 on success, 1 when the sitemap could not be made, 2 for wrong usage.");
    }
    void configure(QCommandLineParser& parser) override;
    int execute(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};

} // namespace brindle::cli
