// Writes a fixture site of a given size, for benchmarks and the sample project.
#include "fixtures/FixtureSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace brindle::test;

namespace
{

// Splits on commas and drops empty pieces, so "a,,b" gives two items and an empty value gives an
// empty list.
QStringList listValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return parser.value(option).split(u',', Qt::SkipEmptyParts);
}

// Reads an option as an integer. A value that does not parse ends the program with exit status 2,
// so callers only ever get a parsed number. For example, --pages x prints "--pages needs a whole
// number".
int intValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok) {
        QTextStream(stderr) << "brindle-sitegen: --" << option.names().first() << " needs a whole number\n";
        ::exit(2);
    }
    return value;
}

} // namespace

// Declares every option, maps each parsed value into one SiteOptions, and writes the fixture site
// into the single FOLDER argument.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Write a Pagora-like export for benchmarks."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("Where to write the site."));
    // Options given a default here (pages 3, release 13, menu-entries -1, table-form multi-line,
    // tabsrd-page 1) always have a value, so intValue can read them unconditionally. The list
    // options have no default and are read only when set.
    const QCommandLineOption pages(QStringLiteral("pages"),
                                   QStringLiteral("Content pages besides index.html."), QStringLiteral("N"),
                                   QStringLiteral("3"));
    const QCommandLineOption release(QStringLiteral("release"), QStringLiteral("Pagora release (12 or 13)."),
                                     QStringLiteral("R"), QStringLiteral("13"));
    const QCommandLineOption menuEntries(
        QStringLiteral("menu-entries"),
        QStringLiteral("Menu items for the first N pages (index first); -1: every page (default)."),
        QStringLiteral("N"), QStringLiteral("-1"));
    const QCommandLineOption headerTexts(QStringLiteral("header-texts"),
                                         QStringLiteral("Text lines in the header, comma-separated."),
                                         QStringLiteral("LIST"));
    const QCommandLineOption footerTexts(QStringLiteral("footer-texts"),
                                         QStringLiteral("Text lines in the footer, comma-separated."),
                                         QStringLiteral("LIST"));
    const QCommandLineOption tables(
        QStringLiteral("tables"), QStringLiteral("Table markers, comma-separated."), QStringLiteral("LIST"));
    const QCommandLineOption tableForm(
        QStringLiteral("table-form"),
        QStringLiteral(
            "Markup of the table markers' text objects: multi-line (default), one-line, tab-content."),
        QStringLiteral("FORM"), QStringLiteral("multi-line"));
    const QCommandLineOption tabs(QStringLiteral("tabs-pages"),
                                  QStringLiteral("Pages with the tabs marker, comma-separated."),
                                  QStringLiteral("LIST"));
    const QCommandLineOption rdTitles(QStringLiteral("tabsrd-titles"),
                                      QStringLiteral("Responsive tab titles, comma-separated."),
                                      QStringLiteral("LIST"));
    const QCommandLineOption rdPage(QStringLiteral("tabsrd-page"),
                                    QStringLiteral("The page that holds the responsive tabs (default 1)."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption links(QStringLiteral("external-links"),
                                   QStringLiteral("Addresses linked from the start page, comma-separated."),
                                   QStringLiteral("LIST"));
    const QCommandLineOption mediaQuery(
        QStringLiteral("css-media-query"),
        QStringLiteral("End template.css with an @media (max-width: ...) rule."));
    const QCommandLineOption bom(QStringLiteral("with-bom"),
                                 QStringLiteral("Start pages with a UTF-8 byte-order mark."));
    parser.addOptions({pages, release, menuEntries, headerTexts, footerTexts, tables, tableForm, tabs,
                       rdTitles, rdPage, links, mediaQuery, bom});
    // process() handles --help and unknown options itself and ends the program in those cases.
    parser.process(app);
    // Anything other than exactly one FOLDER shows the help and exits with status 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // List fields are assigned only when their option is given, so an absent option leaves the
    // SiteOptions value as constructed.
    SiteOptions options;
    options.pages = intValue(parser, pages);
    options.release = intValue(parser, release);
    options.menuEntries = intValue(parser, menuEntries);
    if (parser.isSet(headerTexts))
        options.headerTexts = listValue(parser, headerTexts);
    if (parser.isSet(footerTexts))
        options.footerTexts = listValue(parser, footerTexts);
    if (parser.isSet(tables))
        options.tableMarkers = listValue(parser, tables);
    // "multi-line" leaves options.tableForm untouched. Any word other than the three accepted ones
    // ends the program with status 2.
    const QString form = parser.value(tableForm);
    if (form == QLatin1String("one-line")) {
        options.tableForm = TextObjectForm::OneLine;
    } else if (form == QLatin1String("tab-content")) {
        options.tableForm = TextObjectForm::TabContent;
    } else if (form != QLatin1String("multi-line")) {
        QTextStream(stderr) << "brindle-sitegen: unknown --table-form " << form << '\n';
        return 2;
    }
    // Each piece goes through toInt without a check, so "2,x" gives the pages 2 and 0 rather than
    // an error.
    if (parser.isSet(tabs))
        for (const QString& p : listValue(parser, tabs))
            options.tabsPages.append(p.toInt());
    if (parser.isSet(rdTitles))
        options.responsiveTabTitles = listValue(parser, rdTitles);
    options.responsiveTabsPage = intValue(parser, rdPage);
    if (parser.isSet(links))
        options.externalLinks = listValue(parser, links);
    // Both flags take no value; only their presence counts.
    options.cssMediaQuery = parser.isSet(mediaQuery);
    options.withBom = parser.isSet(bom);
    // The folder is passed exactly as typed on the command line, relative or absolute.
    writeFixtureSite(parser.positionalArguments().first(), options);
    return 0;
}
