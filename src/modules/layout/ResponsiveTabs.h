#pragma once

#include "core/ProjectSection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brindle
{

struct RunContext;

inline constexpr char kTabsRDStartMarker[] = "@@@tabsrdstart";
inline constexpr char kTabsRDEndMarker[] = "@@@tabsrdend";

// The look of the responsive tabs, common to all pages (and shared with the responsive-tabs
// code wizard). Colours are 0x00BBGGRR values; a top byte of 0xFF names a system colour.
struct TabsRDDefault {
    int iSizeFontTab = 10;
    int iColorFontNotActiveTab = 12761539;
    int iColorFontActiveTab = 0;
    int iColorBGActiveTab = -16777201;
    int iColorBGNotActiveTab = 15856113;
    int iColorBGContent = 16777215;
    int iColorBarActiveTab = 5526000;

    bool operator==(const TabsRDDefault&) const = default;
};

// The seven look keys of a section (defaults for absent keys), and their writing.
TabsRDDefault readTabsRDLook(const ProfileFile& ini, const QString& section);
void writeTabsRDLook(ProfileFile& ini, const QString& section, const TabsRDDefault& look);

// Section TABSRD and its page sections TABSRD1, TABSRD2, ...: pages whose marker objects
// become a responsive tab control.
class TabsRDSection : public ProjectSection
{
  public:
    TabsRDSection() : ProjectSection(QStringLiteral("TABSRD"), 12) {}

    // A root row of the page list with its tab titles as child rows.
    struct MarkedPage {
        QString fileName;
        QStringList titles;
    };
    struct Commands {
        bool list = false; // the list group
        bool label = false;
        bool refresh = false;
        bool look = false;
    };

    bool active = false;           // sckbTabsRDAktiv
    TabsRDDefault rTabsRDDef;      // the look record
    std::vector<MarkedPage> pages; // ngTabsRD
    QStringList slTabsRD;          // listed page files
    int iTabsRDPages = 0;
    Commands commands;

    void sckbTabsRDAktivClick(ProjectDocument& document, bool checked);
    // Rebuilds the list from the site's markers.
    void actTabsRDRefreshExecute(ProjectDocument& document);
    void LoadTabsRDSection(const ProfileFile& ini, ProjectDocument& document);
    void ScanTabsRDPages(ProjectDocument& document);
    // The look dialog's apply.
    void applyLook(ProjectDocument& document, const TabsRDDefault& look);

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

  private:
    void setListCommands(bool on);
};

// The lines linked into a marked page's head, before its first script.
QStringList TabsRDHeadLines();

// Turns the marker objects of a page into the tab control: c + 1 passes, each replacing the
// first marker left. `titles` holds the titles of tabs 1..c. Returns false, with `lines`
// unchanged, when a marker stands where its rule cannot be applied (too near the top or the
// end of the page).
bool ReplaceTabsRDMarkers(QStringList& lines, const QStringList& titles);

// Run step: style sheet and scripts into "style/brindle_tabsrd", then the marked pages.
void DoTabsRD(RunContext& context);

// The run's TABSRD step: DoTabsRD whenever the section exists.
void runTabsRDStep(RunContext& context);

} // namespace brindle
