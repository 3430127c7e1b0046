#pragma once

#include "core/ProjectSection.h"

#include <QString>

namespace brindle
{

class Messages;
struct RunContext;

// Where the generated pages load jQuery 1.11.3 from. The back-to-top code wizard hands the
// same address to the user, so pasted and processed buttons behave alike.
inline constexpr char kJQuery1113Url[] = "https://code.jquery.com/jquery-1.11.3.min.js";

// The run's fallbacks for absent keys of BACKTOTOP.
inline constexpr char kBTTDefaultButtonColor[] = "#267F00";
inline constexpr char kBTTDefaultButtonColorOnMouse[] = "#000000";
inline constexpr char kBTTDefaultImage[] = "up-arrow.png";

// Section BACKTOTOP: a floating button that scrolls the page back up. The section exists
// only while the module is switched on.
class BackToTopSection : public ProjectSection
{
  public:
    BackToTopSection() : ProjectSection(QStringLiteral("BACKTOTOP"), 9) {}

    bool active = false;             // sckbBTTAktiv
    QString image;                   // sedtBTTImg: a file name after loading, a full path once picked
    QString imageOriginal;           // the path shown by slblImgOriginal, without its label
    bool imageOriginalShown = false; // slblImgOriginal visible
    int buttonColor = 32768;         // scsBTTButton, colour value 0x00BBGGRR
    int buttonColorOnMouse = 0;      // scsBTTOnMouse
    int width = 60;                  // sspedtBTTWidth, 2..150
    int height = 60;                 // sspedtBTTHeight, 2..150
    int shape = 0;                   // srgBTTForm: 0 round, 1 rectangular
    int scrollPixels = 100;          // sspedtBTTPixel

    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 150;

    // The switch as the page uses it: switching on offers the shipped arrow when no picture
    // is chosen yet; either way the project is marked changed.
    void setActive(bool on, ProjectDocument& document);
    // The text of slblImgOriginal.
    QString imageOriginalLine(const Messages& messages) const;
    // The picture the page offers by default.
    static QString defaultImagePath(const ProjectDocument& document);

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;
};

// Appends the button's style block to the site's "style/template.css" of `projectFolder`
// (with a trailing separator); false when nothing may be done to the pages.
bool DoBTTTemplate(const QString& projectFolder, RunContext& context);

// Loads jQuery in the head of one page and adds the button's script before its body end,
// after removing a block an earlier version left between its markers.
void DoBTT(const QString& pagePath, RunContext& context);

// The run's BACKTOTOP step: section test, its opening lines, the run values, then the pages
// (the site map page included).
void runBackToTopStep(RunContext& context);

} // namespace brindle
