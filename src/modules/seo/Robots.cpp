/*
 * Keeps the ROBOT section, a list of robots.txt lines edited through two switches and entry
 * fields, and writes robots.txt from it during a run. Turning Create on puts a "#robots.txt"
 * heading and a spacer line at the top; turning Sitemap on keeps a spacer and a Sitemap reference
 * as the last two lines, and new lines are then inserted above them. Selecting a line reads it
 * back into the robot name or the rule kind and folder and switches to edit mode, so the next add
 * overwrites that line; every add ends by returning to new-line mode with empty fields. The run
 * step reads the saved lines from the project file, moves an existing robots.txt aside and writes
 * the new one.
 */
#include "Robots.h"

#include "Sitemap.h"
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("ROBOT");
// Three blanks form the spacer line placed below the heading and above the sitemap reference.
const QString kSeparator = QStringLiteral("   ");
const QString kSitemapMark = QStringLiteral("Sitemap:");

} // namespace

QString robotsHeadingLine(const QString& toText, const QString& siteUrl)
{
    // The leading "#" is what setCreate looks for to recognise an existing heading and what makes
    // selectLine refuse to edit the line.
    return QStringLiteral("#robots.txt ") + toText + u' ' + siteUrl;
}

QString robotsSitemapLine(const QString& siteUrl)
{
    // Avoids a doubled slash: an address ending in "/" gets "sitemap.xml", any other address
    // "/sitemap.xml".
    if (siteUrl.endsWith(u'/'))
        return QStringLiteral("Sitemap: ") + siteUrl + QStringLiteral("sitemap.xml");
    return QStringLiteral("Sitemap: ") + siteUrl + QStringLiteral("/sitemap.xml");
}

QString robotsUserAgentLine(const QString& robotName)
{
    return QStringLiteral("User-agent: ") + robotName;
}

QString robotsRuleLine(RobotsSection::RuleKind kind, const QString& folder)
{
    QString path = folder;
    // Backslashes become slashes and the folder is wrapped in "/": Disallow with "img\thumbs"
    // gives "Disallow: /img/thumbs/".
    path.replace(u'\\', u'/');
    const QString prefix =
        kind == RobotsSection::RuleKind::Allow ? QStringLiteral("Allow: /") : QStringLiteral("Disallow: /");
    return prefix + path + u'/';
}

QString robotsFolderFromRule(const QString& line, const QString& prefix)
{
    QString folder = line;
    // Every occurrence of the prefix goes, in any letter case: "Disallow: /img/thumbs/" with
    // "disallow:" becomes "/img/thumbs/" after trimming and then "img/thumbs", the folder
    // robotsRuleLine started from.
    folder.remove(prefix, Qt::CaseInsensitive);
    folder = folder.trimmed();
    // Only the "/" that the rule line puts around the folder goes; nested folders keep theirs.
    qsizetype begin = 0;
    qsizetype end = folder.size();
    while (begin < end && folder.at(begin) == u'/')
        ++begin;
    while (end > begin && folder.at(end - 1) == u'/')
        --end;
    return folder.mid(begin, end - begin);
}

void RobotsSection::clear(ProjectDocument&)
{
    create = false;
    sitemap = false;
    lines.clear();
    selected = -1;
    robotName.clear();
    folder.clear();
    kind = RuleKind::Disallow;
    mode = Mode::NewLine;
    sitemapSwitchEnabled = listEnabled = newEnabled = fieldsEnabled = false;
    deleteEnabled = addRobotEnabled = addFolderEnabled = false;
}

bool RobotsSection::load(const ProfileFile& ini, ProjectDocument&)
{
    create = ini.readBool(name(), QStringLiteral("Create"), false);
    sitemap = ini.readBool(name(), QStringLiteral("Sitemap"), false);
    const int count = ini.readInteger(name(), QStringLiteral("Count"), 0);
    // Lines are taken as stored, blank ones included, unlike the keyword sections.
    for (int i = 1; i <= count; ++i)
        lines.append(ini.readString(name(), QStringLiteral("Robot%1").arg(i)));
    // The switch, list and new command follow the stored Create state; the entry fields stay
    // disabled until actRobotsNew runs.
    sitemapSwitchEnabled = listEnabled = newEnabled = create;
    return create;
}

void RobotsSection::save(ProfileFile& ini, ProjectDocument&)
{
    if (ini.sectionExists(name()))
        ini.eraseSection(name());
    if (!lines.isEmpty()) {
        ini.writeInteger(name(), QStringLiteral("Count"), int(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            ini.writeString(name(), QStringLiteral("Robot%1").arg(i + 1), lines.at(i));
    }
    // Create and Sitemap are written even for an empty list, so a saved section always exists and
    // the run decides by Create and Count.
    ini.writeBool(name(), QStringLiteral("Create"), create);
    ini.writeBool(name(), QStringLiteral("Sitemap"), sitemap);
}

bool RobotsSection::setCreate(ProjectDocument& document, bool on)
{
    // While a project is read, the switch shows the file's state and leaves the list alone.
    if (document.isOpening()) {
        create = on;
        return create;
    }
    // Switching off disables the page but keeps the lines, so switching on again reuses them.
    if (!on) {
        create = false;
        sitemapSwitchEnabled = listEnabled = newEnabled = fieldsEnabled = false;
        deleteEnabled = addFolderEnabled = false;
        document.markChanged(*this);
        return false;
    }
    // An empty list gets one empty line so there is a first line to test; from an empty list the
    // result is heading, spacer and that empty line.
    if (lines.isEmpty()) {
        lines.append(QString());
        document.markChanged(*this);
    }
    const QString first = lines.first();
    const QString siteUrl = document.siteUrl();
    if (siteUrl.trimmed().isEmpty()) {
        document.dialogs().ShowFunctionError(QStringLiteral("sckbRobotCreateClick"),
                                             document.messages()(QStringLiteral("Msg_SM_URL")));
        create = false;
        return false;
    }
    const QString heading = robotsHeadingLine(document.messages()(QStringLiteral("MsgTo")), siteUrl);
    // An existing heading is recognised by "#robot" and rewritten with the current address;
    // otherwise heading and spacer are inserted at the top, heading first.
    if (!first.contains(QLatin1String("#robot"))) {
        lines.insert(0, kSeparator);
        lines.insert(0, heading);
    } else {
        lines[0] = heading;
    }
    create = true;
    sitemapSwitchEnabled = listEnabled = newEnabled = true;
    document.markChanged(*this);
    actRobotsNew(document);
    return true;
}

void RobotsSection::setSitemap(ProjectDocument& document, bool on)
{
    if (document.isOpening()) {
        sitemap = on;
        return;
    }
    if (!on) {
        sitemap = false;
        // Only a last line holding "Sitemap:" is removed; the spacer above it stays in the list.
        if (!lines.isEmpty() && lines.last().contains(kSitemapMark))
            lines.removeLast();
        document.markChanged(*this);
        return;
    }
    const QString siteUrl = document.siteUrl();
    if (siteUrl.trimmed().isEmpty()) {
        document.dialogs().ShowFunctionError(QStringLiteral("sckbRobotSMClick"),
                                             document.messages()(QStringLiteral("Msg_SM_URL")));
        // Left on without a reference, the switch would make new lines land before the
        // last two lines of the list.
        sitemap = false;
        return;
    }
    // A reference already in the last line is refreshed in place with the current address;
    // otherwise spacer and reference are appended.
    if (lines.isEmpty() || !lines.last().contains(kSitemapMark)) {
        lines.append(kSeparator);
        lines.append(robotsSitemapLine(siteUrl));
    } else {
        lines.last() = robotsSitemapLine(siteUrl);
    }
    sitemap = true;
    document.markChanged(*this);
}

void RobotsSection::updateAddCommands()
{
    addRobotEnabled = !robotName.trimmed().isEmpty();
    addFolderEnabled = !folder.trimmed().isEmpty();
}

void RobotsSection::actRobotsNew(ProjectDocument& document)
{
    // The document is marked changed only when the reset alters something: a field held text or
    // the kind was not Allow, the kind a new entry starts with (clear uses Disallow).
    const bool edited = !robotName.isEmpty() || !folder.isEmpty() || kind != RuleKind::Allow;
    robotName.clear();
    folder.clear();
    kind = RuleKind::Allow;
    fieldsEnabled = true;
    mode = Mode::NewLine;
    addRobotEnabled = addFolderEnabled = false;
    if (edited)
        document.markChanged(*this);
}

void RobotsSection::setRobotName(ProjectDocument& document, const QString& text)
{
    robotName = text;
    addRobotEnabled = !robotName.trimmed().isEmpty();
    document.markChanged(*this);
}

void RobotsSection::setFolder(ProjectDocument& document, const QString& text)
{
    folder = text;
    addFolderEnabled = !folder.trimmed().isEmpty();
    document.markChanged(*this);
}

void RobotsSection::setKind(ProjectDocument& document, RuleKind newKind)
{
    kind = newKind;
    addFolderEnabled = !folder.trimmed().isEmpty();
    document.markChanged(*this);
}

void RobotsSection::addLine(ProjectDocument& document, const QString& line, const QString& operation)
{
    try {
        if (mode == Mode::NewLine) {
            // With the sitemap on, inserting at size minus two keeps spacer and reference last: a
            // five-line list gets the new line at index 3, and qMax keeps a one-line list at index
            // 0.
            if (sitemap && !lines.isEmpty())
                lines.insert(qMax<qsizetype>(0, lines.size() - 2), line); // the reference stays last
            else
                lines.append(line);
        } else {
            // Edit mode needs the selected row in range; otherwise BrindleError is thrown and
            // caught below, shown with MsgErrorRobot under the operation name.
            if (selected < 0 || selected >= lines.size())
                throw BrindleError(QStringLiteral("Line %1 of the list does not exist").arg(selected + 1));
            lines[selected] = line;
        }
        document.markChanged(*this);
    } catch (const std::exception& e) {
        document.dialogs().ShowFunctionError(operation, document.messages()(QStringLiteral("MsgErrorRobot")) +
                                                            QStringLiteral("\r\n") + errorText(e));
    }
    // Runs after success and failure alike, so every add ends in new-line mode with empty fields
    // and disabled add commands.
    actRobotsNew(document);
}

bool RobotsSection::actRobotAddRobot(ProjectDocument& document)
{
    // The flag is set only by edits of the name field and cleared by actRobotsNew and selectLine,
    // so an add needs a fresh edit.
    if (!addRobotEnabled)
        return false;
    addLine(document, robotsUserAgentLine(robotName), QStringLiteral("actRobotAddRobotExecute"));
    return true;
}

bool RobotsSection::actRobotAdd(ProjectDocument& document)
{
    if (!addFolderEnabled)
        return false;
    addLine(document, robotsRuleLine(kind, folder), QStringLiteral("actRobotAddExecute"));
    return true;
}

void RobotsSection::selectLine(ProjectDocument& document, int index)
{
    if (index < 0 || index >= lines.size())
        return;
    selected = index;
    robotName.clear();
    folder.clear();
    deleteEnabled = false;
    const QString& line = lines.at(index);
    const QString lower = line.toLower();
    const auto& msg = document.messages();
    // The order of tests matters: "#" lines are caught before the rule tests, and "disallow:" is
    // tested before "allow:" because it contains "allow:" and would otherwise be read as Allow.
    if (lower.contains(QLatin1String("user-agent:"))) {
        QString text = line;
        // The name is what is left after "user-agent:" is removed in any letter case and the rest
        // trimmed; the rule kind keeps its previous value.
        robotName = text.remove(QStringLiteral("user-agent:"), Qt::CaseInsensitive).trimmed();
        deleteEnabled = true;
    } else if (lower.contains(u'#')) {
        document.dialogs().ShowInfo(msg(QStringLiteral("MsgItemNotEdit")));
    } else if (lower.contains(QLatin1String("disallow:"))) {
        kind = RuleKind::Disallow;
        folder = robotsFolderFromRule(line, QStringLiteral("disallow:"));
        deleteEnabled = true;
    } else if (lower.contains(QLatin1String("allow:"))) {
        kind = RuleKind::Allow;
        folder = robotsFolderFromRule(line, QStringLiteral("allow:"));
        deleteEnabled = true;
    } else if (lower.contains(QLatin1String("sitemap:"))) {
        document.dialogs().ShowInfo(msg(QStringLiteral("MsgItemNotEdit")) + u' ' +
                                    msg(QStringLiteral("MsgItemNotEdit2")));
    } else {
        document.dialogs().ShowFunctionError(QStringLiteral("slvRobotSelectItem"),
                                             msg(QStringLiteral("MsgItem")));
    }
    // Edit mode is set for every selected line, even one that cannot be edited, and the add
    // commands stay off until a field is edited.
    mode = Mode::Edit;
    addRobotEnabled = addFolderEnabled = false;
}

bool RobotsSection::actRobotsDel(ProjectDocument& document)
{
    // Only user-agent and rule lines enable deletion; the row goes after a Yes answer and the
    // selection is reset.
    if (!deleteEnabled || selected < 0 || selected >= lines.size())
        return false;
    if (document.dialogs().AskQuestion(document.messages()(QStringLiteral("MsgQuestionDelRobot")), false) !=
        BoxAnswer::Yes)
        return false;
    lines.removeAt(selected);
    selected = -1;
    deleteEnabled = false;
    document.markChanged(*this);
    return true;
}

void DoRobots(RunContext& context)
{
    // The error is not caught here and passes on to the caller of the step.
    const QString folder = context.settingsProjectFolder();
    if (folder.isEmpty())
        throw BrindleError(QStringLiteral("GENERAL/ProjectFolder is empty: no folder for robots.txt"));
    const QString target = folder + QStringLiteral("robots.txt");
    // An existing robots.txt is moved aside under a name built from the current time; a non-empty
    // result is that backup name.
    const QString backup = moveSideFileAside(target, context.inputs.now(), context.dialogs);
    if (!backup.isEmpty())
        context.log(QStringLiteral("robots old file renamed in ") + backup);
    QStringList text;
    // Lines come from the project file, Robot1..SectionCount, so runRobotsStep must set
    // SectionCount before calling.
    for (int i = 1; i <= context.SectionCount; ++i)
        text << context.ProjectIni.readString(kSection, QStringLiteral("Robot%1").arg(i));
    writeSystemTextLines(target, text);
    context.log(QStringLiteral("robots.txt was written"));
}

void runRobotsStep(RunContext& context)
{
    if (!context.ProjectIni.sectionExists(kSection))
        return;
    context.log(QStringLiteral("robots Start"));
    context.SectionCount = context.ProjectIni.readInteger(kSection, QStringLiteral("Count"), 0);
    // The file is written only when Create is on and Count is positive; the end line is logged
    // whenever the section exists, unless DoRobots throws.
    if (context.ProjectIni.readBool(kSection, QStringLiteral("Create"), false) && context.SectionCount > 0)
        DoRobots(context);
    context.log(QStringLiteral("robots End"));
}

} // namespace brindle
