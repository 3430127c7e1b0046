// Writes fixture sites and processes them as the program does, so that a real browser can
// be pointed at the pages the tab modules produce. Usage: brindle_browser_sites <folder>
// Needs BRINDLE_TEST_DATA (the build's data folder) for the language file and templates.
#include "core/FolderOps.h"
#include "core/ProcessingRun.h"
#include "fixtures/FixtureSite.h"
#include "support/RunHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace brindle;
using namespace brindle::test;

namespace
{

// One site to produce: its folder name under the target, the release given to the fixture writer,
// and whether it uses the responsive tabs settings.
struct SiteCase {
    const char* name;
    int release;
    bool responsive;
};

// The responsive variant names three tabs that match options.responsiveTabTitles. The classic
// variant hangs page2 and page3 under page1 as its two sub pages.
QString settingsFor(bool responsive)
{
    if (responsive)
        return QStringLiteral(
            "[TABSRD]\nActive=1\nTabsRDPageCount=1\n"
            "[TABSRD1]\nPage=page1.html\nTabsRD_Count=3\nTABSRD1=Eins\nTABSRD2=Zwei\nTABSRD3=Drei\n");
    return QStringLiteral(
        "[TABS]\nActive=1\nPages=1\nPage1=page1.html\nPage1_Count=2\n"
        "Page1_Sub1=page2.html\nPage1_SubName1=Erste\nPage1_Sub2=page3.html\nPage1_SubName2=Zweite\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: brindle_browser_sites <folder>\n";
        // Exit code 2 marks wrong usage; 1 is kept for failed setup or processing.
        return 2;
    }
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    RunHarness harness;
    const QString templates =
        qEnvironmentVariable("BRINDLE_TEST_DATA") + QStringLiteral("/Templates/brindle_tabsrd");
    // The templates must be in the harness folder before any run.
    if (!CopyFolder(templates, harness.path(QStringLiteral("Templates/brindle_tabsrd")), false,
                    harness.dialogs)) {
        err << "cannot copy the templates from " << templates << '\n';
        return 1;
    }

    const SiteCase cases[] = {{"tabs-12", 12, false}, {"tabs-13", 13, false}, {"tabsrd-13", 13, true}};
    for (const SiteCase& c : cases) {
        const QString site = target + u'/' + QLatin1String(c.name);
        // Output from an earlier call is removed, so each site is written afresh.
        QDir(site).removeRecursively();
        SiteOptions options;
        options.release = c.release;
        options.pages = 3;
        if (c.responsive)
            options.responsiveTabTitles = {QStringLiteral("Eins"), QStringLiteral("Zwei"),
                                           QStringLiteral("Drei")};
        else
            options.tabsPages = {1};
        writeFixtureSite(site, options);
        const QString ini = harness.writeProject(QLatin1String(c.name) + QStringLiteral(".ini"), site,
                                                 settingsFor(c.responsive));
        // Cleared per site so that a failure report lists only this site's boxes.
        harness.dialogs.clear();
        const RunResult result = harness.runProject(ini);
        // The first site that does not finish stops the whole program, and its dialog boxes are
        // printed.
        if (result.outcome != RunOutcome::Ready) {
            err << c.name << ": processing did not finish\n";
            for (const auto& box : harness.dialogs.boxes)
                err << "  " << box.operation << ": " << box.text << '\n';
            return 1;
        }
        // One start page per line on stdout, for the browser to open.
        out << site << "/page1.html\n";
    }
    return 0;
}
