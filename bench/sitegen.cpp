// Writes a fixture site of a given size, for benchmarks and the sample project.
#include "fixtures/FixtureSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace brindle::test;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Write a Pagora-like export for benchmarks."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("Where to write the site."));
    const QCommandLineOption pages(QStringLiteral("pages"), QStringLiteral("Content pages besides index.html."),
                                   QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption release(QStringLiteral("release"), QStringLiteral("Pagora release (12 or 13)."),
                                     QStringLiteral("R"), QStringLiteral("13"));
    const QCommandLineOption tables(QStringLiteral("tables"), QStringLiteral("Table markers, comma-separated."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption tabs(QStringLiteral("tabs-pages"), QStringLiteral("Pages with the tabs marker, comma-separated."),
                                  QStringLiteral("LIST"));
    const QCommandLineOption rdTitles(QStringLiteral("tabsrd-titles"),
                                      QStringLiteral("Responsive tab titles on page 1, comma-separated."),
                                      QStringLiteral("LIST"));
    const QCommandLineOption links(QStringLiteral("external-links"),
                                   QStringLiteral("Addresses linked from the start page, comma-separated."),
                                   QStringLiteral("LIST"));
    parser.addOptions({pages, release, tables, tabs, rdTitles, links});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    SiteOptions options;
    options.pages = parser.value(pages).toInt();
    options.release = parser.value(release).toInt();
    if (parser.isSet(tables))
        options.tableMarkers = parser.value(tables).split(u',', Qt::SkipEmptyParts);
    if (parser.isSet(tabs))
        for (const QString& p : parser.value(tabs).split(u',', Qt::SkipEmptyParts))
            options.tabsPages.append(p.toInt());
    if (parser.isSet(rdTitles))
        options.responsiveTabTitles = parser.value(rdTitles).split(u',', Qt::SkipEmptyParts);
    if (parser.isSet(links))
        options.externalLinks = parser.value(links).split(u',', Qt::SkipEmptyParts);
    writeFixtureSite(parser.positionalArguments().first(), options);
    return 0;
}
