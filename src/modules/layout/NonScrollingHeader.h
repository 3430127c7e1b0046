#pragma once

#include "core/ProjectSection.h"

#include <QString>
#include <array>

namespace brindle
{

struct RunContext;

// Section NSCR: header and menu stay in place while only the content scrolls. Nothing to
// set but the switch; the heights come from the site's own style sheet at run time.
class NonScrollingHeaderSection : public ProjectSection
{
  public:
    NonScrollingHeaderSection() : ProjectSection(QStringLiteral("NSCR"), 11) {}

    bool active = false; // sckbNSCRAktiv

    void setActive(bool on, ProjectDocument& document);

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;
};

// The values of the placeholders "##1" (page width) to "##6" (content heights).
using NSCRValues = std::array<int, 6>;

// Replaces the first occurrence of each placeholder "##1".."##6" in the line.
QString FillNSCRLine(const QString& line, const NSCRValues& values);

// The 31 lines of the media-query block for a Pagora release, placeholders unfilled.
QStringList nscrBlockTemplate(int release);

// Measures header, menu and footer in the site's style sheet and adds the media queries;
// sets context.ProjectFolder. True when the style sheet was saved.
bool DONSCR(RunContext& context);

// Wraps the content of one page in the scrolling element.
void DONSCRHTML(const QString& pagePath, RunContext& context);

// The run's NSCR step: section test, "Start NSCR", the pages (site map page skipped), "End NSCR".
void runNonScrollingHeaderStep(RunContext& context);

} // namespace brindle
