/*
 * Holds the open project's state for the UI: the settings file path and name, the project folder
 * and its detected release, the browser option, which modules are in use, and one ProjectSection
 * per module. ReadIni fills the sections from a ProfileFile. Save writes the GENERAL entries and
 * every section that wants saving in one deferred flush. The act* methods wrap these in the new,
 * open, save, save-as and close flow, asking about unsaved changes where needed. Changes reach the
 * UI through the changed, projectFolderEdited and projectFileUsed signals; m_bIni marks a loaded
 * project and m_modified drives the save questions.
 */
#include "ProjectDocument.h"

#include "BrindleError.h"
#include "Dialogs.h"
#include "PathText.h"
#include "Release.h"
#include "TextRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace brindle {

ProjectDocument::ProjectDocument(QString programFolder, Dialogs& dialogs, QString langFile, QObject* parent)
    : QObject(parent), m_programFolder(withTrailingSeparator(std::move(programFolder))), m_dialogs(dialogs),
      m_messages(std::move(langFile)), m_sections(createModuleSections()), m_saveOrder(moduleSaveOrder())
{
}

ProjectDocument::~ProjectDocument() = default;

ProjectSection* ProjectDocument::section(const QString& name) const
{
    // A case-insensitive linear search that returns nullptr when no section has that name.
    for (const auto& s : m_sections)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

bool ProjectDocument::projectFolderExists() const
{
    return !m_projectFolder.trimmed().isEmpty() && QDir(nativeSeparators(m_projectFolder)).exists();
}

void ProjectDocument::setProjectFolder(const QString& folder)
{
    // An equal folder emits nothing and leaves the modified flag alone; any other value re-detects
    // the release and marks the project modified.
    if (folder == m_projectFolder)
        return;
    m_projectFolder = folder;
    emit projectFolderEdited();
    updateRelease();
    setModified(true);
}

void ProjectDocument::updateRelease()
{
    const PagoraRelease found = GetRelease(m_projectFolder, m_dialogs, m_messages);
    m_releaseLabel = found.label;
    m_release = found.release;
    emit changed();
}

void ProjectDocument::setOpenInBrowser(bool open)
{
    if (open == m_openInBrowser)
        return;
    m_openInBrowser = open;
    setModified(true);
}

void ProjectDocument::setModified(bool modified)
{
    m_modified = modified;
    emit changed();
}

void ProjectDocument::setInUse(int module, bool inUse)
{
    if (module < 0 || module >= kModuleCount)
        return;
    m_inUse[size_t(module)] = inUse;
    emit changed();
}

void ProjectDocument::markChanged(ProjectSection& section)
{
    section.setChanged(true);
    setModified(true);
}

void ProjectDocument::setSettingsPath(const QString& path)
{
    m_settingsPath = path;
    QString name = QFileInfo(path).fileName();
    // The first '.ini', in any case, is cut from the file name: 'Site.INI' gives 'Site', and
    // 'a.ini.bak' gives 'a.bak'.
    const qsizetype ini = name.indexOf(QLatin1String(".ini"), 0, Qt::CaseInsensitive);
    if (ini >= 0)
        name.remove(ini, 4);
    m_projectName = name;
    emit changed();
}

bool ProjectDocument::ReadIni()
{
    // A missing file is reported and leaves the current state untouched.
    if (!QFileInfo(m_settingsPath).isFile()) {
        m_dialogs.ShowFunctionError(QStringLiteral("ReadIni"), m_messages(QStringLiteral("MsgFile5")) + m_settingsPath +
                                                                   m_messages(QStringLiteral("MsgFile7")));
        return false;
    }
    // A fresh ProfileFile replaces the old one, so every read below sees the file as it now stands
    // on disk.
    m_ini = std::make_unique<ProfileFile>(m_settingsPath);
    m_inUse.fill(false);
    const QString general = QStringLiteral("GENERAL");
    setProjectFolder(m_ini->readString(general, QStringLiteral("ProjectFolder")));
    m_openInBrowser = m_ini->readBool(general, QStringLiteral("OpenInBrowser"), false);
    int firstInUse = -1;
    for (const auto& s : m_sections) {
        const bool used = s->load(*m_ini, *this);
        // Sections with a negative navIndex load but mark no module in use; the first module in
        // use becomes the selected page, otherwise page 0.
        if (used && s->navIndex() >= 0) {
            m_inUse[size_t(s->navIndex())] = true;
            if (firstInUse < 0)
                firstInUse = s->navIndex();
        }
    }
    m_navIdx = firstInUse < 0 ? 0 : firstInUse;
    emit changed();
    return true;
}

bool ProjectDocument::Save(const QString& fileName)
{
    const bool saveAs = !fileName.isEmpty();
    std::unique_ptr<ProfileFile> previous;
    // There are three cases. With no profile, or one without a path, a new profile is made at the
    // settings path. A save-as keeps the old profile in previous and opens the target. Otherwise
    // the loaded profile is reused. Opening the target reads it, so saving over an existing file
    // keeps the entries not written here.
    if (!m_ini || m_ini->path().isEmpty()) {
        m_ini = std::make_unique<ProfileFile>(m_settingsPath);
    } else if (saveAs) {
        previous = std::move(m_ini);
        m_ini = std::make_unique<ProfileFile>(fileName);
    }
    ProfileFile& ini = *m_ini;
    // Sections whose changes are on their way to the disk; if the write fails they stay
    // changed, so the next Save writes them again.
    std::vector<ProjectSection*> pending;
    try {
        // All writes below stay in memory and reach the disk in one flush at
        // setDeferWrites(false).
        ini.setDeferWrites(true);
        // The wizards keep their sections in the project file themselves; a copy of the
        // project must not lose them.
        if (previous && QFileInfo(previous->path()).absoluteFilePath() != QFileInfo(fileName).absoluteFilePath()) {
            for (const QString& name : previous->sections()) {
                if (!name.startsWith(QLatin1String("EAR_"), Qt::CaseInsensitive))
                    continue;
                for (const QString& key : previous->keys(name))
                    ini.writeString(name, key, previous->readString(name, key));
            }
        }
        const QString general = QStringLiteral("GENERAL");
        QString releaseText = m_releaseLabel;
        const QString createdWith = m_messages(QStringLiteral("MsgCreatedWith"));
        // The 'created with' text from the language file is cut from the label before storing; an
        // empty message leaves the label as it is.
        if (!createdWith.isEmpty()) {
            const qsizetype at = releaseText.indexOf(createdWith, 0, Qt::CaseInsensitive);
            if (at >= 0)
                releaseText.remove(at, createdWith.size());
        }
        ini.writeString(general, QStringLiteral("ProjectFolder"), m_projectFolder);
        ini.writeString(general, QStringLiteral("PGRRelease"), releaseText);
        ini.writeInteger(general, QStringLiteral("PGRReleaseNumber"), m_release);
        ini.writeBool(general, QStringLiteral("OpenInBrowser"), m_openInBrowser);
        for (const QString& name : m_saveOrder) {
            ProjectSection* s = section(name);
            if (!s)
                continue;
            // A copy under a new name holds the whole project, not only what changed.
            if (s->wantsSave() || saveAs) {
                // Cleared first, so that a section whose save fails in its own error
                // handling can keep its flag set for the next Save.
                if (s->changed())
                    pending.push_back(s);
                s->setChanged(false);
                s->save(ini, *this);
            }
        }
        ini.setDeferWrites(false);
    } catch (const std::exception& e) {
        // What was written before the failure stays written, as far as the disk allows.
        try {
            // Flushes what was written before the failure; a second failure here is ignored, so
            // the first error is the one reported.
            ini.setDeferWrites(false);
        } catch (...) {
        }
        // Only sections that were flagged changed get the flag back; those written only because of
        // save-as stay clear.
        for (ProjectSection* s : pending)
            s->setChanged(true);
        m_dialogs.ShowFunctionError(QStringLiteral("_Save"),
                                    m_messages(QStringLiteral("MsgErrorOnSave")) + QStringLiteral("\r\n") + errorText(e));
        emit changed();
        return false;
    }
    setModified(false);
    emit projectFileUsed(m_settingsPath);
    return true;
}

void ProjectDocument::ClearAllFields()
{
    m_settingsPath.clear();
    m_projectName.clear();
    // Going through setProjectFolder re-detects the release and, when a folder was set, marks the
    // document modified.
    setProjectFolder(QString());
    m_siteUrl.clear();
    m_releaseLabel.clear();
    m_release = 0;
    for (const auto& s : m_sections)
        s->clear(*this);
    DelTempFiles();
    m_inUse.fill(false);
    emit changed();
}

void ProjectDocument::DelTempFiles()
{
    QDir temp(tempFolder());
    if (!temp.exists())
        return;
    // Only files directly in the temp folder that match these patterns are removed; subfolders are
    // left alone.
    for (const char* pattern : {"*.html", "*.tmp"})
        for (const QString& name : temp.entryList({QLatin1String(pattern)}, QDir::Files | QDir::Hidden))
            temp.remove(name);
}

bool ProjectDocument::askToSaveChanges(bool withCancel)
{
    const BoxAnswer answer = m_dialogs.AskQuestion(m_messages(QStringLiteral("MsgQuestionSaveChanges")), withCancel);
    // Cancel stops the caller's action, Yes saves first, and No carries on without saving.
    if (answer == BoxAnswer::Cancel)
        return false;
    if (answer == BoxAnswer::Yes)
        actIniSave();
    return true;
}

bool ProjectDocument::actIniNew()
{
    // With a project loaded the user is asked first, even when nothing changed; Cancel keeps the
    // current project.
    if (m_bIni && !askToSaveChanges(true))
        return false;
    ClearAllFields();
    // The file name is built from the MsgNew text and a time stamp inside the Ini folder; the file
    // is not created on disk until the first save.
    const QString name = iniFolder() + m_messages(QStringLiteral("MsgNew")) + u'_' + fileStamp(now()) +
                         QStringLiteral(".ini");
    setSettingsPath(name);
    m_saveAsEnabled = true;
    m_ini = std::make_unique<ProfileFile>(name);
    m_bIni = true;
    m_navIdx = 0;
    m_deadLinksEnabled = false;
    // An untouched new project has nothing to save.
    for (const auto& s : m_sections)
        s->setChanged(false);
    setModified(false);
    return true;
}

bool ProjectDocument::actIniOpen(const FileChooser& chooseFile)
{
    // Unlike actIniNew, this asks only when there are unsaved changes.
    if (m_bIni && m_modified && !askToSaveChanges(true))
        return false;
    ClearAllFields();
    DelTempFiles();
    m_ini.reset();
    m_bIni = false;
    m_bOpen = true;
    // No chooser, or an empty choice, leaves the document cleared and returns false.
    const QString path = chooseFile ? chooseFile(iniFolder()) : QString();
    bool opened = false;
    if (!path.isEmpty()) {
        setSettingsPath(path);
        m_saveAsEnabled = true;
        // The page is reset to -1 before reading; a successful ReadIni sets it again.
        m_navIdx = -1;
        opened = ReadIni();
        emit projectFileUsed(path);
    }
    m_bOpen = false;
    m_deadLinksEnabled = true;
    emit changed();
    return opened;
}

bool ProjectDocument::openPath(const QString& path)
{
    // The chooser ignores the start folder and returns the given path, so openPath goes through
    // the same clearing and reading as an interactive open.
    return actIniOpen([path](const QString&) { return path; });
}

bool ProjectDocument::actIniSave()
{
    // A project without a folder cannot be saved; the dialog says so and nothing is written.
    if (m_projectFolder.isEmpty()) {
        m_dialogs.ShowFunctionError(QStringLiteral("actIniSaveExecute"), m_messages(QStringLiteral("MsgErrorSaveIni")));
        return false;
    }
    const bool ok = Save();
    m_deadLinksEnabled = true;
    emit changed();
    return ok;
}

QString ProjectDocument::forceIniExtension(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.toLower() == QLatin1String("ini"))
        return path;
    // Examples: 'a/b.txt' gives 'a/b.ini', 'a/b' gives 'a/b.ini', 'a/.cfg' gives 'a/.cfg.ini', and
    // 'x.INI' is kept as it is.
    if (suffix.isEmpty() || info.fileName().startsWith(u'.'))
        return path + QStringLiteral(".ini");
    // Only the file's own extension changes, never a folder that happens to contain it.
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral(".ini");
}

bool ProjectDocument::actIniSaveAs(const FileChooser& chooseFile)
{
    if (m_projectFolder.isEmpty()) {
        m_dialogs.ShowFunctionError(QStringLiteral("actIniSaveAsExecute"), m_messages(QStringLiteral("MsgErrorSaveIni")));
        return false;
    }
    const QString chosen = chooseFile ? chooseFile(m_settingsPath) : QString();
    if (chosen.isEmpty())
        return false;
    const QString path = forceIniExtension(chosen);
    // The new path and project name are set before writing, so they follow the chosen file even
    // when Save fails.
    setSettingsPath(path);
    return Save(path);
}

void ProjectDocument::actIniClose(bool byUser)
{
    if (m_bIni) {
        // Closing offers no Cancel: the project is closed whatever the answer.
        if (m_modified && m_dialogs.AskQuestion(m_messages(QStringLiteral("MsgQuestionSaveChanges")), false) ==
                              BoxAnswer::Yes)
            actIniSave();
        m_ini.reset();
        m_bIni = false;
        DelTempFiles();
    }
    // Because m_bIni is already false, actIniNew asks no second question.
    if (byUser)
        actIniNew();
}

bool ProjectDocument::loadForRun(const QString& path)
{
    // Loads a project for a processing run with no save question, replacing whatever was loaded.
    ClearAllFields();
    DelTempFiles();
    m_ini.reset();
    m_bIni = false;
    setSettingsPath(path);
    m_bOpen = true;
    const bool ok = ReadIni();
    m_bOpen = false;
    return ok;
}

} // namespace brindle
