#include "ProjectLinks.h"

#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"

#include <algorithm>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("LINKS");

QString key(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

QString anchorStart(const QString& address)
{
    return QStringLiteral("<a href=\"") + address + QStringLiteral("\">");
}

} // namespace

QString ProjectLink::searchText() const
{
    return anchorStart(source);
}

QString ProjectLink::replaceText() const
{
    if (isExternal())
        return anchorStart(target);
    return anchorStart(nativeSeparators(folder) + target);
}

QString relativeTargetFolder(const QString& projectFolder, const QString& targetFolder, LinkRelation relation)
{
    if (relation == LinkRelation::ProjectInSubfolder)
        return QStringLiteral("../");
    if (targetFolder.trimmed().isEmpty())
        return QString();
    // Both with a trailing separator: a project folder typed without one must neither leave
    // a leading "/" (a link to the server's root) nor match a sibling such as "MainShop".
    QString folder = withTrailingSeparator(nativeSeparators(targetFolder));
    const QString project = withTrailingSeparator(nativeSeparators(projectFolder));
    if (!project.trimmed().isEmpty()) {
        const qsizetype at = folder.indexOf(project, 0, Qt::CaseInsensitive);
        if (at >= 0)
            folder.remove(at, project.size());
    }
    return folder;
}

std::optional<ProjectLink> makeProjectLink(const LinkEntryFields& fields, Dialogs& dialogs,
                                           const Messages& messages)
{
    if (fields.kind == LinkKind::OutsideAddress)
        return ProjectLink{fields.sourcePage, QString(), fields.externalUrl, QStringLiteral("1")};
    const QString folder = relativeTargetFolder(fields.projectFolder, fields.targetFolder, fields.relation);
    if (folder.trimmed().isEmpty()) {
        dialogs.ShowFunctionError(QStringLiteral("sbtnAddClick"),
                                  messages(QStringLiteral("MsgErrorDestSrc")));
        return std::nullopt;
    }
    return ProjectLink{fields.sourcePage, folder, fields.targetPage, QStringLiteral("0")};
}

bool addAllowed(const LinkEntryFields& fields)
{
    const auto filled = [](const QString& text) { return !text.trimmed().isEmpty(); };
    if (fields.kind == LinkKind::OutsideAddress)
        return filled(fields.externalUrl) && filled(fields.sourcePage);
    return filled(fields.projectFolder) && filled(fields.sourcePage) && filled(fields.targetFolder) &&
           filled(fields.targetPage);
}

QString parentFolder(const QString& projectFolder)
{
    QString folder = nativeSeparators(projectFolder);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const qsizetype cut = folder.lastIndexOf(u'/');
    return cut < 0 ? QString() : folder.left(cut + 1);
}

void ProjectLinksSection::clear(ProjectDocument&)
{
    links.clear();
    selectedRows.clear();
    sourcePages = {};
    targetPages = {};
    targetFolder.clear();
    externalUrl.clear();
    relation = LinkRelation::TargetInSubfolder;
    setLinkKind(LinkKind::ProjectPage);
    addEnabled = false;
}

bool ProjectLinksSection::load(const ProfileFile& ini, ProjectDocument&)
{
    links.clear();
    selectedRows.clear();
    const int count = ini.readInteger(kSection, QStringLiteral("SearchCount"), 0);
    for (int n = 1; n <= count; ++n)
        links.append(ProjectLink{
            ini.readString(kSection, key("ListSrc", n)), ini.readString(kSection, key("ListFolder", n)),
            ini.readString(kSection, key("ListDest", n)), ini.readString(kSection, key("ListExternal", n))});
    return count > 0;
}

void ProjectLinksSection::save(ProfileFile& ini, ProjectDocument&)
{
    if (ini.sectionExists(kSection))
        ini.eraseSection(kSection);
    if (links.isEmpty())
        return;
    ini.writeInteger(kSection, QStringLiteral("SearchCount"), int(links.size()));
    for (int i = 0; i < links.size(); ++i) {
        const ProjectLink& link = links.at(i);
        const int n = i + 1;
        ini.writeString(kSection, key("ListSrc", n), link.source);
        ini.writeString(kSection, key("ListFolder", n), link.folder);
        ini.writeString(kSection, key("ListDest", n), link.target);
        ini.writeString(kSection, key("ListExternal", n), link.external);
        ini.writeString(kSection, key("Search", n), link.searchText());
        ini.writeString(kSection, key("Replace", n), link.replaceText());
    }
}

LinkEntryFields ProjectLinksSection::entryFields(const QString& projectFolder) const
{
    return LinkEntryFields{kind,        projectFolder, sourcePages.selectedText(),
                           externalUrl, targetFolder,  targetPages.selectedText(),
                           relation};
}

void ProjectLinksSection::newLink()
{
    newLinkMode = true;
    sourcePages.selected = sourcePages.items.isEmpty() ? -1 : 0;
    targetFolder.clear();
    relation = LinkRelation::TargetInSubfolder;
    setLinkKind(LinkKind::ProjectPage);
}

void ProjectLinksSection::setLinkKind(LinkKind newKind)
{
    kind = newKind;
    addressEnabled = kind == LinkKind::OutsideAddress;
    projectFieldsEnabled = !addressEnabled;
}

void ProjectLinksSection::updateAddEnabled(const QString& projectFolder)
{
    addEnabled = addAllowed(entryFields(projectFolder));
}

void ProjectLinksSection::refillSourcePages(const QString& projectFolder)
{
    ListProjectPages(projectFolder, sourcePages);
}

void ProjectLinksSection::targetFolderChanged(const QString& projectFolder)
{
    if (kind != LinkKind::ProjectPage)
        return;
    if (!targetFolder.trimmed().isEmpty())
        ListProjectPages(targetFolder, targetPages);
    updateAddEnabled(projectFolder);
}

bool ProjectLinksSection::add(ProjectDocument& document)
{
    const std::optional<ProjectLink> entry =
        makeProjectLink(entryFields(document.projectFolder()), document.dialogs(), document.messages());
    if (newLinkMode) {
        if (entry)
            links.append(*entry);
        newLink();
    } else if (entry && !selectedRows.isEmpty() && selectedRows.first() >= 0 &&
               selectedRows.first() < links.size()) {
        links[selectedRows.first()] = *entry;
    }
    document.markChanged(*this);
    return entry.has_value();
}

void ProjectLinksSection::selectRow(int row, const QString& projectFolder)
{
    if (row < 0 || row >= links.size())
        return;
    selectedRows = {row};
    newLinkMode = false;
    const ProjectLink& link = links.at(row);
    sourcePages.select(link.source);
    if (link.external == QLatin1String("1")) {
        setLinkKind(LinkKind::OutsideAddress);
        externalUrl = link.target;
        targetFolder.clear();
        return;
    }
    setLinkKind(LinkKind::ProjectPage);
    const QString folder = nativeSeparators(link.folder);
    if (folder == QLatin1String("../")) {
        relation = LinkRelation::ProjectInSubfolder;
        targetFolder = parentFolder(projectFolder);
    } else {
        relation = LinkRelation::TargetInSubfolder;
        targetFolder = withTrailingSeparator(nativeSeparators(projectFolder)) + folder;
    }
    ListProjectPages(targetFolder, targetPages);
    targetPages.select(link.target);
}

bool ProjectLinksSection::deleteSelected(ProjectDocument& document)
{
    if (selectedRows.isEmpty()) {
        document.dialogs().ShowInfo(document.messages()(QStringLiteral("MsgTipMarkEntry")));
        return false;
    }
    if (document.dialogs().AskQuestion(document.messages()(QStringLiteral("MsgQuestionDelEntry")), false) !=
        BoxAnswer::Yes)
        return false;
    QList<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < links.size())
            links.removeAt(row);
    selectedRows.clear();
    document.markChanged(*this);
    return true;
}

void ProjectLinksSection::showTips(ProjectDocument& document) const
{
    const Messages& msg = document.messages();
    document.dialogs().ShowInfo(msg(QStringLiteral("MsgProjectLinkTip1")) + QStringLiteral("\r\n\r\n") +
                                msg(QStringLiteral("MsgProjectLinkTip2")) + QStringLiteral("\r\n") +
                                msg(QStringLiteral("MsgProjectLinkTip3")));
}

void runProjectLinksStep(RunContext& context)
{
    if (!context.ProjectIni.sectionExists(kSection))
        return;
    context.log(QStringLiteral("Start Link"));
    context.SearchCount = context.ProjectIni.readInteger(kSection, QStringLiteral("SearchCount"), 0);
    context.PageList.clear();
    ListProjectPages(nativeSeparators(context.inputs.projectFolderField), context.PageList);
    if (context.SearchCount <= 0 || context.PageList.isEmpty())
        return;
    // Every line names the highest index, not the page's own.
    const QString highest = u'=' + QString::number(context.PageList.size() - 1);
    for (context.PageIndex = 0; context.PageIndex < context.PageList.size(); ++context.PageIndex) {
        context.log(context.PageList.at(context.PageIndex) + highest);
        DoProjectLinks(context);
    }
}

void DoProjectLinks(RunContext& context)
{
    const QString page = context.PageList.at(context.PageIndex);
    context.log(QStringLiteral("File = ") + page);
    // The pairs are applied to the lines in memory one after another, so a later pair sees
    // what the earlier ones made of the page, and the page is read and written only once.
    // A page that no pair applies to is not touched at all.
    bool loaded = false;
    for (int i = 1; i <= context.SearchCount; ++i) {
        context.SearchText = context.ProjectIni.readString(kSection, key("Search", i));
        context.ReplaceText = context.ProjectIni.readString(kSection, key("Replace", i));
        context.log(QStringLiteral("Search = ") + context.SearchText);
        context.log(QStringLiteral("Replace = ") + context.ReplaceText);
        if (context.SearchText.isEmpty() || context.ReplaceText.isEmpty())
            continue;
        if (!loaded) {
            context.WorkLines = context.readPage(page);
            loaded = true;
        }
        // The texts hold no line break, so replacing line by line equals replacing in the
        // page's whole text.
        for (QString& line : context.WorkLines)
            line.replace(context.SearchText, context.ReplaceText, Qt::CaseInsensitive);
    }
    if (loaded)
        writePageLines(page, context.WorkLines);
}

} // namespace brindle
