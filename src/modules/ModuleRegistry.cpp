// The one place that lists the modules: their sections in reading order, the order in
// which a project is saved, and their run steps in the order of a processing run.
#include "content/HiddenMenu.h"
#include "content/Tables.h"
#include "core/ProjectDocument.h"
#include "core/RunSteps.h"
#include "layout/BackToTop.h"
#include "layout/NonScrollingHeader.h"
#include "layout/ResponsiveTabs.h"
#include "layout/Tabs.h"
#include "links/BackgroundImage.h"
#include "links/HeaderFooterLinks.h"
#include "links/ProjectLinks.h"
#include "seo/Keywords.h"
#include "seo/Robots.h"
#include "seo/Sitemap.h"

namespace brindle
{

// Reading order: LINKS, BGIMAGE, HEADER, FOOTER, KEY, KEYML, SITEMAP, ROBOT, TABLE,
// HIDEMENUITEM, BACKTOTOP, TABS, NSCR, TABSRD. The first section that marks its module in
// use decides the page shown after reading.
std::vector<std::unique_ptr<ProjectSection>> createModuleSections()
{
    std::vector<std::unique_ptr<ProjectSection>> sections;
    sections.push_back(std::make_unique<ProjectLinksSection>());
    sections.push_back(std::make_unique<BackgroundImageSection>());
    sections.push_back(std::make_unique<HeaderLinksSection>());
    sections.push_back(std::make_unique<FooterLinksSection>());
    sections.push_back(std::make_unique<KeywordsSection>());
    sections.push_back(std::make_unique<KeywordsMLSection>());
    sections.push_back(std::make_unique<SitemapSection>());
    sections.push_back(std::make_unique<RobotsSection>());
    sections.push_back(std::make_unique<TablesSection>());
    sections.push_back(std::make_unique<HiddenMenuSection>());
    sections.push_back(std::make_unique<BackToTopSection>());
    sections.push_back(std::make_unique<TabsSection>());
    sections.push_back(std::make_unique<NonScrollingHeaderSection>());
    sections.push_back(std::make_unique<TabsRDSection>());
    return sections;
}

QStringList moduleSaveOrder()
{
    return {QStringLiteral("LINKS"),        QStringLiteral("BGIMAGE"),   QStringLiteral("HEADER"),
            QStringLiteral("FOOTER"),       QStringLiteral("KEY"),       QStringLiteral("KEYML"),
            QStringLiteral("SITEMAP"),      QStringLiteral("ROBOT"),     QStringLiteral("TABLE"),
            QStringLiteral("HIDEMENUITEM"), QStringLiteral("BACKTOTOP"), QStringLiteral("NSCR"),
            QStringLiteral("TABS"),         QStringLiteral("TABSRD")};
}

// Run order: LINKS, BGIMAGE (always), HEADER, FOOTER, KEYML, SITEMAP, ROBOT, TABLE,
// HIDEMENUITEM, BACKTOTOP, TABS, NSCR, TABSRD.
const std::vector<RunStep>& moduleRunSteps()
{
    static const std::vector<RunStep> steps = {
        {"LINKS", &runProjectLinksStep},
        {"BGIMAGE", &runBackgroundImageStep, false, true},
        {"HEADER", &runHeaderLinksStep},
        {"FOOTER", &runFooterLinksStep},
        {"KEYML", &runKeywordsMLStep},
        {"SITEMAP", &runSitemapStep},
        {"ROBOT", &runRobotsStep},
        {"TABLE", &runTablesStep},
        {"HIDEMENUITEM", &runHiddenMenuStep},
        {"BACKTOTOP", &runBackToTopStep},
        {"TABS", &runTabsStep, true},
        {"NSCR", &runNonScrollingHeaderStep},
        {"TABSRD", &runTabsRDStep},
    };
    return steps;
}

} // namespace brindle
