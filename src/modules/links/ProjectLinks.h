#pragma once

#include "core/ProjectSection.h"
#include "core/SiteListing.h"

#include <QList>
#include <QString>
#include <optional>

namespace brindle
{

class Dialogs;
class Messages;
struct RunContext;

// One row of the link list: every link to the placeholder page `source` of this project is
// to lead to `target` in the project `folder`, or to the outside address `target`.
struct ProjectLink {
    QString source;   // file name of the placeholder page in this project
    QString folder;   // target project folder relative to this one, ending with "/" ("../"
                      // for the parent project); empty for an outside address. Folders
                      // stored by Windows installations use "\" and are read as they are.
    QString target;   // page of the target project, or the outside address
    QString external; // "0" for a project page; anything else is an outside address

    bool isExternal() const { return external != QLatin1String("0"); }
    // The text the run looks for: "<a href=\"" + source + "\">".
    QString searchText() const;
    // The text the run puts in its place.
    QString replaceText() const;

    bool operator==(const ProjectLink&) const = default;
};

enum class LinkKind { ProjectPage = 0, OutsideAddress = 1 };               // srgLinkKind
enum class LinkRelation { TargetInSubfolder = 0, ProjectInSubfolder = 1 }; // srgRelation

// The entry fields of the module page that Add turns into a row.
struct LinkEntryFields {
    LinkKind kind = LinkKind::ProjectPage;
    QString projectFolder; // sedtPathSrc
    QString sourcePage;    // scbLinkSrc
    QString externalUrl;   // sedtExternalURL
    QString targetFolder;  // sedtPathDest
    QString targetPage;    // scbLinkDest
    LinkRelation relation = LinkRelation::TargetInSubfolder;
};

// The target folder of a project-page link relative to the current project: "../" when the
// current project lies in a sub-folder of the target; otherwise the target folder with the
// current project folder taken off its front (letter case ignored), ending with "/". Empty
// when nothing is left, i.e. the target is the current project itself.
QString relativeTargetFolder(const QString& projectFolder, const QString& targetFolder,
                             LinkRelation relation);

// The Add rules: the row the fields give, or nothing after showing the "MsgErrorDestSrc"
// error when a project-page target has no folder relative to the current project.
std::optional<ProjectLink> makeProjectLink(const LinkEntryFields& fields, Dialogs& dialogs,
                                           const Messages& messages);

// Whether Add is enabled for these fields.
bool addAllowed(const LinkEntryFields& fields);

// The folder above a project folder, with a trailing separator ("/sites/main/shop/" gives
// "/sites/main/"), for showing a parent-relation row.
QString parentFolder(const QString& projectFolder);

// Section LINKS: the project links page.
class ProjectLinksSection : public ProjectSection
{
  public:
    ProjectLinksSection() : ProjectSection(QStringLiteral("LINKS"), 0) {}

    QList<ProjectLink> links; // slvRelation, in list order
    QList<int> selectedRows;  // selected rows of slvRelation

    // Entry fields.
    PageDropDown sourcePages; // scbLinkSrc
    PageDropDown targetPages; // scbLinkDest
    LinkKind kind = LinkKind::ProjectPage;
    QString externalUrl;
    QString targetFolder;
    LinkRelation relation = LinkRelation::TargetInSubfolder;

    bool newLinkMode = false; // bNewLink
    bool addEnabled = false;
    // The address field is enabled for outside addresses; folder, browse button, target
    // list and relation for project pages.
    bool addressEnabled = false;
    bool projectFieldsEnabled = true;

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

    LinkEntryFields entryFields(const QString& projectFolder) const;

    // sbtnNewLinkClick.
    void newLink();
    // srgLinkKindChanging, also when the program sets the kind.
    void setLinkKind(LinkKind newKind);
    // Re-evaluates the Add button after an edit of a field.
    void updateAddEnabled(const QString& projectFolder);
    // The project folder field changed: the source list follows it.
    void refillSourcePages(const QString& projectFolder);
    // sedtPathDestChange.
    void targetFolderChanged(const QString& projectFolder);
    // sbtnAddClick: adds a row (new-entry mode) or overwrites the selected one. Returns
    // false when the entry was refused.
    bool add(ProjectDocument& document);
    // slvRelationSelectItem.
    void selectRow(int row, const QString& projectFolder);
    // sbtnDelLinkClick: asks, then deletes the selected rows. Returns true when rows went.
    bool deleteSelected(ProjectDocument& document);
    // sbtnTipClick.
    void showTips(ProjectDocument& document) const;
};

// Run step of the project links: "Start Link", the page list and, for every page, what
// DoProjectLinks does (the pairs are prepared once for all pages). Errors are not caught
// here: they end the run.
void runProjectLinksStep(RunContext& context);

// Applies every Search/Replace pair of LINKS to the page PageList[PageIndex]. The page is
// read once and written once, with the result of applying the pairs one after another.
void DoProjectLinks(RunContext& context);

} // namespace brindle
