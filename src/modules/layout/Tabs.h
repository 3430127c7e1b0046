#pragma once

#include "core/ProjectSection.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brindle
{

class Dialogs;
struct RunContext;

// The text that marks the box a tab control replaces.
inline constexpr char kTabsMarker[] = "@@@tabs@@@";

// The look of one tab control as the properties dialog edits it. Colours are 0x00BBGGRR
// values; a top byte of 0xFF names a system colour.
struct TabProperties {
    int height = 50;
    int colorFontContentTab = 4210752;
    int colorBGContent = 16777215;
    int colorBGActiveTab = 16777215;
    int colorBGNotActiveTab = 15856113;
    int colorBarContentTab = 13421772;
};

// What the run writes into a page's style block; the fallbacks are used for a page whose
// properties are not in memory.
struct TabsRunProperties {
    QString height = QStringLiteral("400");
    int colorBGActiveTab = 16777215;
    int colorBGContent = 16777215;
    int colorBarContentTab = 13421772;
    int colorBGNotActiveTab = 15856113;
    int colorFontContentTab = 4210752;
};

// Section TABS: pages that carry a tab control, each with the pages whose content becomes
// its tabs, and the look of each control. The section exists only while the module is on.
class TabsSection : public ProjectSection
{
  public:
    TabsSection() : ProjectSection(QStringLiteral("TABS"), 10) {}

    // A child row of the page list: a page whose content becomes one tab.
    struct AssignedPage {
        QString fileName;
        QString title;
    };
    // A root row: a page holding the marker, with its assigned pages in tab order.
    struct MarkedPage {
        QString fileName;
        std::vector<AssignedPage> assigned;
    };
    // Which controls of the module page are enabled.
    struct Commands {
        bool label = false;
        bool list = false;
        bool refresh = false;
        bool add = false;
        bool remove = false;
        bool title = false;
        bool properties = false;
    };

    bool active = false;           // sckbTabsAktiv
    std::vector<MarkedPage> pages; // ngTabs
    // slTabs: file name -> "Page" + k, in the order of listing.
    QList<QPair<QString, QString>> slTabs;
    // slTabProps: "Page<k>_Height", "Page<k>_ColorFontContentTab", ... -> value as text
    // (decimal, or "$"-prefixed hexadecimal for the presets of a scanned page).
    QMap<QString, QString> slTabProps;
    int iTabPages = 0;
    Commands commands;
    int selectedPage = -1;     // root row of the selection, -1 for none
    int selectedAssigned = -1; // child row within it, -1 when the root row is selected

    // The key slTabs gives a page file ("Page" + k); empty when the page is not listed.
    QString pageKey(const QString& fileName) const;

    // The switch: switching on rebuilds the list; either way the project is changed.
    void sckbTabsAktivClick(ProjectDocument& document, bool checked);
    // Rebuilds the list from the settings file on disk and from the site.
    void actTabsRefreshExecute(ProjectDocument& document);
    void refresh(const ProfileFile& ini, ProjectDocument& document);
    void LoadTabsSection(const ProfileFile& ini, ProjectDocument& document);
    void ScanTabsPages(ProjectDocument& document);

    // The commands of the page, after the window's own dialog: the chosen file (a path; its
    // name becomes the assigned page), the typed title.
    void actTabsAddExecute(ProjectDocument& document, const QString& chosenFile);
    void actTabsDeleteExecute(ProjectDocument& document);
    void actTabsTitleExecute(ProjectDocument& document, const QString& title);
    QString selectedTitle() const;
    void ngTabsSelectCell(int page, int assigned);

    // Properties dialog: the values shown for a page (false after the error box when the
    // page is not listed; `props` then keeps what it held), and applying them.
    bool tabPropertiesFor(const QString& fileName, TabProperties& props, Dialogs& dialogs) const;
    void applyTabProperties(ProjectDocument& document, const QString& fileName, const TabProperties& props);

    // The values the run uses for a page file (run fallbacks for what memory lacks).
    TabsRunProperties runPropertiesFor(const QString& fileName) const;

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

  private:
    void addMarkedPage(const QString& fileName);
    void setCommandsForRows();
};

// Colour and number texts as the property list holds them: decimal, "$" or "0x"
// hexadecimal. Hexadecimal values fill all 32 bits (so "$FF00000F" is a system colour).
std::optional<int> parsePropertyInteger(const QString& text);

// The style block of page n: 116 lines, placeholders filled.
QStringList TabsCssBlock(int n, const TabsRunProperties& props);

// Gives a content line's element id the counter's number, so the cells of all tabs of one
// page get ids from 101 upwards and do not clash with the page's own.
QString RenumberTabIds(const QString& line, int idCounter);

// The lines of an assigned page that become a tab's content; `idCounter` runs on.
QStringList CollectTabContent(const QStringList& pageLines, int& idCounter);

// Run step: the style blocks, the tab controls, and the assigned pages' menu entries hidden.
// When the assigned pages of the marked pages are hidden: after each marked page, as the
// step goes, or all in one pass after the last one, which gives the same files and
// log (the run's way; the other is kept as the reference the tests compare with).
enum class TabsHiding { AfterEachPage, InOnePass };
void DoTabs(RunContext& context, TabsHiding hiding = TabsHiding::InOnePass);

// The run's TABS step: DoTabs whenever the section exists.
void runTabsStep(RunContext& context);

} // namespace brindle
