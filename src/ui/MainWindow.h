#pragma once

#include "tools/AppSettings.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTreeWidgetItem;

namespace Ui
{
class fMainPGR;
}

namespace brindle
{
class Dialogs;
class ProjectDocument;
} // namespace brindle

namespace brindle::ui
{

class DialogCaption;
class SideBandMenu;
class TitleBar;

// The program's one non-modal window: the open project's general fields, the module pages
// behind the navigation list, the options, log and information pages, and the program-wide
// state (program folder, language, recent projects) that lives from start to end.
class MainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    // What the user picks in system dialogs. The window fills these with the real dialogs;
    // tests put their answers here. An empty text means the user cancelled.
    struct Choosers {
        std::function<QString(const QString& caption, const QString& startFolder)> openProject;
        std::function<QString(const QString& caption, const QString& suggestion)> saveProject;
        std::function<QString(const QString& caption, const QString& start)> folder;
        std::function<QString(const QString& caption, const QString& start)> ebook;
        std::function<QString(const QString& caption)> program;
        // nullopt when the input box was cancelled
        std::function<std::optional<QString>(const QString& title, const QString& prompt)> text;
    };

    MainWindow(const QString& programFolder, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    Choosers choosers;
    // Shows a processing log; the modal viewer unless a test watches it.
    std::function<void(const QString& logFile)> showLogViewer;

    ProjectDocument& document() const { return *m_doc; }
    const QString& programFolder() const { return m_sPath; }
    const QString& language() const { return m_sLang; }
    const QString& languageFile() const { return m_sLangFile; }
    const QString& projectName() const { return m_sProjectName; }
    const QStringList& recentProjects() const { return m_recent; }
    int navIndex() const { return m_iNavIdx; }
    bool isStarting() const { return m_bStart; }
    QString currentPageName() const;
    QString statusPanelText(int panel) const;

    // The texts a language file gives the window, applied again; returns the error text.
    QString applyLanguage();

  signals:
    // The window is shown and its first activation (loading the last project) is done.
    void started();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // creation
    void buildChrome();
    void applyIcons();
    void connectCommands();
    void readAppSettings();
    void setLanguageFile();
    void firstActivation();

    // project commands
    void actIniNewExecute();
    void actIniOpenExecute();
    void actIniSaveExecute();
    void actIniSaveAsExecute();
    void actIniCloseExecute();
    void actStartProjectExecute();
    void openRecent(const QString& path);
    void afterProjectRead(bool ok);
    void askBeforeDiscarding();
    void commitProjectFolder();
    void chooseProjectFolder();
    void onDocumentChanged();
    void addRecent(const QString& path);
    void rebuildRecentMenu();

    // navigation
    void showModule(int index);
    void showPage(QWidget* page);
    void selectNavEntry(int index);
    void updateEditionPanel(int index);
    void refreshNavigation();

    // logs
    void actLogExecute();
    void ReadLogs();
    void actLogOpenExecute();
    void actLogDeleteExecute();
    void openLogViewer(const QString& logFile);

    // options and system documents
    void changeLanguage(int index);
    void changeSkin(const QString& name);
    void actSkinDownloadExecute();
    void actHelpExecute();
    void openHistory();
    void actEBK1Execute();
    void actEBookExecute();
    void actStartPGRExecute();
    void actPGRNewExecute();
    void actPGRDelExecute();
    void addPagora(const QString& name, const QString& path);
    void sbtnBrowserClick();

    AppSettings collectAppSettings() const;
    QString msg(const char* key) const;
    QString dialogCaption(const char* name) const;

    std::unique_ptr<Ui::fMainPGR> m_ui;
    Dialogs& m_dialogs;
    std::unique_ptr<ProjectDocument> m_doc;

    TitleBar* m_titleBar = nullptr;
    SideBandMenu* m_mainMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_earMenu = nullptr;
    std::array<QLabel*, 4> m_statusPanels{};
    std::array<QAction*, 13> m_moduleActions{};
    std::array<QWidget*, 13> m_modulePages{};

    QString m_sPath;
    QString m_sPathPrint;
    QString m_sPathTemplates;
    QString m_sPathTemplatesEaR;
    QString m_sLang;
    QString m_sLangFile;
    QList<LanguageOffer> m_slLang;
    QString m_sProjectName;
    QString m_noProjectCaption;
    QStringList m_slVersion;
    QString m_sEBK1;
    bool m_bOLM = false;
    QStringList m_slPGR;
    QStringList m_recent;
    QString m_skin;
    QString m_skinDir;
    QString m_autoLoadPath;
    int m_iNavIdx = 0;
    bool m_bStart = true;
    bool m_bBatch = false;
    bool m_folderPending = false; // the project-folder field holds typed text not yet applied
    bool m_closing = false;
};

} // namespace brindle::ui
