#pragma once

#include "Messages.h"
#include "ProfileFile.h"
#include "ProjectSection.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace brindle {

class Dialogs;

inline constexpr int kModuleCount = 13;

// One project as the main window shows it: the general fields, one section object per
// module, change flags, in-use marks and the Pagora release of the site. The project
// commands (New, Open, Save, Save as, Close) are operations on it; file dialogs are handed
// in as choosers so that the window, the command line and tests share the same logic.
class ProjectDocument : public QObject {
    Q_OBJECT
public:
    using FileChooser = std::function<QString(const QString& suggestion)>;

    ProjectDocument(QString programFolder, Dialogs& dialogs, QString langFile, QObject* parent = nullptr);
    ~ProjectDocument() override;

    // --- environment
    const QString& programFolder() const { return m_programFolder; }
    Dialogs& dialogs() const { return m_dialogs; }
    const Messages& messages() const { return m_messages; }
    void setLangFile(const QString& langFile) { m_messages.setLangFile(langFile); }
    QString iniFolder() const { return m_programFolder + QStringLiteral("Ini/"); }
    QString tempFolder() const { return m_programFolder + QStringLiteral("Temp/"); }
    // Clock used for file names; tests pin it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // --- general fields
    const QString& settingsPath() const { return m_settingsPath; } // sedtIni
    const QString& projectName() const { return m_projectName; }   // sProjectName
    const QString& projectFolder() const { return m_projectFolder; } // sedtPathSrc
    // Runs the field's change behaviour: release detection, modified.
    void setProjectFolder(const QString& folder);
    bool openInBrowser() const { return m_openInBrowser; } // sckbStartProject
    void setOpenInBrowser(bool open);
    const QString& siteUrl() const { return m_siteUrl; } // sedtURL
    void setSiteUrl(const QString& url) { m_siteUrl = url; }
    int release() const { return m_release; }              // iRelease
    const QString& releaseLabel() const { return m_releaseLabel; } // slblCreatedWith
    bool projectFolderExists() const;

    // --- state flags
    bool isModified() const { return m_modified; } // Save enabled
    void setModified(bool modified);
    bool isCreated() const { return m_bIni; }       // bIni
    void setCreated(bool created) { m_bIni = created; }
    bool isOpening() const { return m_bOpen; }      // bOpen
    int navIndex() const { return m_navIdx; }       // iNavIdx
    bool inUse(int module) const { return module >= 0 && module < kModuleCount && m_inUse[size_t(module)]; }
    void setInUse(int module, bool inUse);
    bool saveAsEnabled() const { return m_saveAsEnabled; }
    bool deadLinksEnabled() const { return m_deadLinksEnabled; }

    // --- module sections
    const std::vector<std::unique_ptr<ProjectSection>>& sections() const { return m_sections; }
    ProjectSection* section(const QString& name) const;
    template <class T> T* section() const
    {
        for (const auto& s : m_sections)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }
    // A module page calls this on every edit: sets the section's change flag and Save.
    void markChanged(ProjectSection& section);

    // --- reading and writing
    // Reads the file named by settingsPath() into the document. False (after the error
    // box) when the file does not exist.
    bool ReadIni();
    // Writes GENERAL and every changed section; with a file name, into that file. False
    // after the error box when writing failed.
    bool Save(const QString& fileName = QString());
    void ClearAllFields();
    void DelTempFiles();

    // --- project commands; each returns false when it was abandoned or failed
    bool actIniNew();
    bool actIniOpen(const FileChooser& chooseFile);
    // Opens a known path without a dialog (recent projects, batch), with the question first.
    bool openPath(const QString& path);
    bool actIniSave();
    bool actIniSaveAs(const FileChooser& chooseFile);
    void actIniClose(bool byUser);

    // Reads a project from a file as batch processing loads it: no question, no dialog.
    bool loadForRun(const QString& path);

    // Save as: the path with its extension forced to ".ini".
    static QString forceIniExtension(const QString& path);

signals:
    void changed();               // any field or flag the window shows
    void projectFileUsed(QString path); // for the recent-projects list
    void projectFolderEdited();   // the window refills what depends on the folder

private:
    bool askToSaveChanges(bool withCancel);
    void setSettingsPath(const QString& path);
    void updateRelease();

    QString m_programFolder;
    Dialogs& m_dialogs;
    Messages m_messages;

    QString m_settingsPath;
    QString m_projectName;
    QString m_projectFolder;
    QString m_siteUrl;
    bool m_openInBrowser = false;
    int m_release = 0;
    QString m_releaseLabel;

    bool m_modified = false;
    bool m_bIni = false;
    bool m_bOpen = false;
    int m_navIdx = 0;
    bool m_saveAsEnabled = false;
    bool m_deadLinksEnabled = false;
    std::array<bool, kModuleCount> m_inUse{};

    std::unique_ptr<ProfileFile> m_ini; // iniProject
    std::vector<std::unique_ptr<ProjectSection>> m_sections; // in reading order
    QStringList m_saveOrder;
};

// Supplied by the modules: their sections in the order a project is read, and the order
// in which _Save writes them.
std::vector<std::unique_ptr<ProjectSection>> createModuleSections();
QStringList moduleSaveOrder();

} // namespace brindle
