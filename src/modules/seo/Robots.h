#pragma once

#include "core/ProjectSection.h"

#include <QStringList>

namespace brindle
{

class Messages;
struct RunContext;

// Section ROBOT: the lines of "robots.txt" as the page composes them, and its two switches.
class RobotsSection : public ProjectSection
{
  public:
    enum class RuleKind { Allow = 0, Disallow = 1 }; // the two entries of the kind list
    enum class Mode { NewLine, Edit };               // whether the add commands append or replace

    RobotsSection() : ProjectSection(QStringLiteral("ROBOT"), 6) {}

    // Stored.
    bool create = false;  // sckbRobotCreate
    bool sitemap = false; // sckbRobotSM
    QStringList lines;    // slvRobot, one line of the file each
    // Editing state of the page.
    int selected = -1;
    QString robotName;
    QString folder;
    RuleKind kind = RuleKind::Disallow;
    Mode mode = Mode::NewLine;
    bool sitemapSwitchEnabled = false;
    bool listEnabled = false;
    bool newEnabled = false;
    bool fieldsEnabled = false; // robot name, folder and kind
    bool deleteEnabled = false;
    bool addRobotEnabled = false;
    bool addFolderEnabled = false;

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

    // The create switch. Turning it on needs a site address; without one the error box
    // is shown and the switch stays off. Returns the switch's state afterwards.
    bool setCreate(ProjectDocument& document, bool on);
    // The sitemap switch: adds, refreshes or removes the sitemap reference at the end.
    void setSitemap(ProjectDocument& document, bool on);
    // actRobotsNew: a new line is composed next.
    void actRobotsNew(ProjectDocument& document);
    // Field edits; each re-evaluates the add commands.
    void setRobotName(ProjectDocument& document, const QString& text);
    void setFolder(ProjectDocument& document, const QString& text);
    void setKind(ProjectDocument& document, RuleKind newKind);
    // actRobotAddRobot / actRobotAdd: append (new-line mode, before the sitemap reference
    // when the switch is on) or replace the selected line (edit mode). False when disabled.
    bool actRobotAddRobot(ProjectDocument& document);
    bool actRobotAdd(ProjectDocument& document);
    // Selecting a line loads it into the fields for editing.
    void selectLine(ProjectDocument& document, int index);
    // actRobotsDel: deletes the selected line after the question. True when deleted.
    bool actRobotsDel(ProjectDocument& document);

  private:
    void addLine(ProjectDocument& document, const QString& line, const QString& operation);
    void updateAddCommands();
};

QString robotsHeadingLine(const QString& toText, const QString& siteUrl);
QString robotsSitemapLine(const QString& siteUrl);
QString robotsUserAgentLine(const QString& robotName);
// Backslashes of the folder become "/".
QString robotsRuleLine(RobotsSection::RuleKind kind, const QString& folder);
// The folder field for a rule line: the text after "allow:" or "disallow:", trimmed, with
// the outer "/" removed and the inner ones kept ("/private/data/" gives "private/data").
QString robotsFolderFromRule(const QString& line, const QString& prefix);

// Writes "robots.txt" from ROBOT/Robot1..RobotN of the settings file, after moving the
// previous file aside. Errors go to the run.
void DoRobots(RunContext& context);

void runRobotsStep(RunContext& context);

} // namespace brindle
