#pragma once

#include "core/ProjectSection.h"

namespace brindle {

struct RunContext;

// Section BGIMAGE: the picture that replaces the site's "style/bg.jpg" on every run.
class BackgroundImageSection : public ProjectSection {
public:
    BackgroundImageSection() : ProjectSection(QStringLiteral("BGIMAGE"), 1) {}

    QString picturePath; // sedtPict

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;
};

// Performed in every run that passes the site check, whether or not the section exists.
void runBackgroundImageStep(RunContext& context);

} // namespace brindle
