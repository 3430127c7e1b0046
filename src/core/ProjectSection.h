#pragma once

#include <QString>

namespace brindle {

class ProfileFile;
class ProjectDocument;

// One module's part of a project: its state as the module page shows it, and the reading
// and writing of its settings section. Each module supplies one; the document reads them
// in the order of the section table and saves them in the save order.
class ProjectSection {
public:
    ProjectSection(QString name, int navIndex) : m_name(std::move(name)), m_navIndex(navIndex) {}
    virtual ~ProjectSection() = default;

    // Settings section written by save() (e.g. "LINKS").
    const QString& name() const { return m_name; }
    // Navigation entry whose in-use mark this section sets; -1 for none.
    int navIndex() const { return m_navIndex; }

    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    // Resets the state to an empty project.
    virtual void clear(ProjectDocument& document) = 0;
    // Reads the section; returns true when the module is in use.
    virtual bool load(const ProfileFile& ini, ProjectDocument& document) = 0;
    // Whether _Save writes this section now (normally: its change flag is set).
    virtual bool wantsSave() const { return m_changed; }
    // Rewrites or erases the section. The caller clears the change flag.
    virtual void save(ProfileFile& ini, ProjectDocument& document) = 0;

private:
    QString m_name;
    int m_navIndex;
    bool m_changed = false;
};

} // namespace brindle
