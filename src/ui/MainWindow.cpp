/*
 * Builds and runs the program's main window around one ProjectDocument: the constructor sets up
 * the folders, creates the document, and builds the widgets, title bar, menus, status panels and
 * navigation list, then wires every command before it reads the application settings and applies
 * the language file. The document's changed signal drives onDocumentChanged, which copies the
 * document's values back into the fields. Almost every command first calls commitProjectFolder, so
 * a folder typed into the field reaches the document before it acts. showEvent defers
 * firstActivation once, which loads the last project or starts a new one. closeEvent writes the
 * settings back to Brindle.ini in the program folder. Further pages list the logs and the entries
 * for external programs, and open help documents and addresses.
 */
#include "MainWindow.h"

#include "LanguageApplier.h"
#include "ShowLogDialog.h"
#include "Skins.h"
#include "Widgets.h"
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/PathText.h"
#include "core/ProcessingRun.h"
#include "core/ProjectDocument.h"
#include "core/TextRoutines.h"
#include "tools/ProcessingLogs.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace brindle::ui
{

namespace
{

// Which editions of Pagora each module is useful with, and the release from which the third
// edition has the feature itself (0: no note).
struct ModuleInfo {
    // Object name of the module's page inside spcMain; buildChrome looks it up to fill
    // m_modulePages.
    const char* page;
    // One flag per check box sckbEdition1..4; box n shows flag n - 1 (see updateEditionPanel).
    std::array<bool, 4> editions;
    // 12, 13 or 14 shows the matching slblNote label; any other value hides all three.
    int noteRelease;
};
// The index in this table is the module index everywhere: row i of slvNav, m_moduleActions[i],
// m_modulePages[i] and showModule(i) all refer to entry i, so all of these must keep the same
// order.
const std::array<ModuleInfo, 13> kModules = {{
    {"stbsLink", {true, true, true, true}, 0},
    {"stbsPict", {true, true, false, true}, 0},
    {"stbsHeaderLinks", {true, true, false, true}, 0},
    {"stbsFooter", {true, true, false, true}, 0},
    {"stbsKeywordsMulti", {true, true, false, true}, 0},
    {"stbsSitemap", {true, true, false, true}, 0},
    {"stbsRobot", {true, true, true, true}, 0},
    {"stbsTable", {true, true, false, true}, 0},
    {"stbsHideMenuItem", {true, true, true, true}, 12},
    {"stbsBackToTop", {true, true, true, true}, 13},
    {"stbsTabs", {true, true, true, true}, 0},
    {"stbsNSCR", {true, true, true, true}, 14},
    {"stbsTabsRD", {true, true, true, true}, 0},
}};

// Opened by actSkinDownloadExecute, and only after the user agrees.
const char* const kSkinsPage = "https://brindlework.org/skins/";

// Groups by zero-based module index: 0..3, 4..6, 7..8, and 9 or more. For example, index 5 falls
// past the first test and is caught by index <= 6, so it gets the green square.
QColor moduleColour(int index)
{
    if (index <= 3)
        return QColor(0x2b, 0x6c, 0xb0); // links
    if (index <= 6)
        return QColor(0x2f, 0x85, 0x5a); // search engines
    if (index <= 8)
        return QColor(0xc0, 0x6c, 0x1a); // content
    return QColor(0x7b, 0x4b, 0xa8);     // layout
}

// The navigation entry's picture: the in-use mark (state) beside the module's own square.
QIcon navIcon(int index, bool inUse)
{
    // 36 by 18 pixels, the icon size buildChrome gives slvNav: the left 18 pixels hold the in-use
    // mark and the right 18 hold the numbered square.
    QPixmap pixmap(36, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Without the mark the left half stays transparent, so the squares of used and unused rows
    // stay in one column.
    if (inUse) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2f, 0xa0, 0x4e));
        p.drawEllipse(QRectF(1, 2, 14, 14));
        QPen tick(Qt::white, 2.0);
        p.setPen(tick);
        QPainterPath path;
        // The tick is drawn inside the 14-pixel circle at x 1..15, y 2..16.
        path.moveTo(4.5, 9);
        path.lineTo(7.5, 12);
        path.lineTo(12, 6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(moduleColour(index));
    p.drawRoundedRect(QRectF(19, 2, 14, 14), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // The number is one-based: index 0 shows "1" and index 12 shows "13".
    p.drawText(QRectF(19, 2, 14, 14), Qt::AlignCenter, QString::number(index + 1));
    return QIcon(pixmap);
}

QIcon menuIcon()
{
    // Three white lines across at y 4, 9 and 14, drawn for the menu button on the title bar.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::white, 2));
    for (int y : {4, 9, 14})
        p.drawLine(3, y, 15, y);
    return QIcon(pixmap);
}

// In menu texts a single '&' marks a shortcut letter, so each one is doubled to show it as
// written: "a&b.ini" becomes "a&&b.ini". rebuildRecentMenu keeps the path itself unchanged in the
// action's data.
QString escapeMnemonic(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

// The order of the steps matters: m_sPath must exist before the document is made, readAppSettings
// sets m_sLang before the language file is chosen, and the language is applied before
// slblProject's text is taken as the caption for no project.
MainWindow::MainWindow(const QString& programFolder, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::fMainPGR>()), m_dialogs(dialogs)
{
    // 1. Folders.
    m_sPath = withTrailingSeparator(QDir(programFolder).absolutePath());
    m_sPathPrint = m_sPath + QStringLiteral("Print/");
    // Creates the Print folder, and any missing parent folders, under the program folder.
    QDir().mkpath(m_sPathPrint);
    m_sPathTemplates = m_sPath + QStringLiteral("Templates/brindle_tabsrd/");
    m_sPathTemplatesEaR = m_sPath + QStringLiteral("Templates/brindle/");

    // 2./3. State and lists.
    m_slVersion = {QStringLiteral("Brindlework"), QStringLiteral("Release 4.0"),
                   QStringLiteral("Version ") + ProgramVersion(),
                   QStringLiteral("Supports Pagora Rel. 9-16")};
    // The document exists before setupUi, so refreshNavigation, reached from buildChrome, already
    // finds m_doc set.
    m_doc = std::make_unique<ProjectDocument>(m_sPath, m_dialogs, QString());

    m_ui->setupUi(this);
    buildChrome();
    connectCommands();

    // 4. Application settings.
    readAppSettings();

    // 5. Language.
    setLanguageFile();
    // The language is applied only when a language code is set and its file is there; otherwise
    // the texts from the form stay.
    if (!m_sLang.isEmpty() && QFileInfo(m_sLangFile).isFile())
        applyLanguage();
    // Taken after the language is applied, so the caption is already translated; onDocumentChanged
    // shows it whenever the project has no name.
    m_noProjectCaption = m_ui->slblProject->text();
    m_sProjectName = m_noProjectCaption;
    m_ui->slblVersion->setText(m_slVersion.join(u'\n'));

    // 7. First page, tabs never shown (a stacked widget has none).
    m_ui->spcMain->setCurrentIndex(0);
    // Fills every field from the fresh, empty document.
    onDocumentChanged();
}

// Disconnecting first keeps signals sent during teardown, such as editingFinished on focus loss,
// from reaching commitProjectFolder and other slots of a window that is half destroyed.
MainWindow::~MainWindow()
{
    // Tearing the widgets down moves the focus and clears lists; none of that is a command.
    for (QObject* object : findChildren<QObject*>())
        object->disconnect(this);
    m_doc->disconnect(this);
}

// Looks up the message key in the current language file each time, so a change of language takes
// effect at once.
QString MainWindow::msg(const char* key) const
{
    return LangMessage(QLatin1String(key), m_sLangFile);
}

// Finds the DialogCaption object of that name made in buildChrome and returns its caption as the
// language file last set it; an unknown name gives an empty caption.
QString MainWindow::dialogCaption(const char* name) const
{
    if (auto* caption = findChild<DialogCaption*>(QLatin1String(name)))
        return caption->caption();
    return QString();
}

// Every object made here gets an objectName, so ApplyLanguage can find a "<window>.<objectName>"
// section for it; this runs before the settings are read and the language is applied.
void MainWindow::buildChrome()
{
    setWindowTitle(QStringLiteral("Brindlework"));
    // Adding the window's direct child actions to the window makes their shortcuts work anywhere
    // in it, even for actions shown only in a popup menu.
    addActions(findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));

    applyIcons();
    m_ui->sbbtnStart->setIconSize(QSize(22, 22));

    // Toolbar and page buttons show their commands.
    bindButtonToAction(m_ui->sbtnNew, m_ui->actIniNew);
    bindButtonToAction(m_ui->sbtnOpen, m_ui->actIniOpen);
    bindButtonToAction(m_ui->sbtnClose, m_ui->actIniClose);
    bindButtonToAction(m_ui->sbtnSave, m_ui->actIniSave);
    bindButtonToAction(m_ui->sbtnSaveAs, m_ui->actIniSaveAs);
    bindButtonToAction(m_ui->sbtnDeadLinks, m_ui->actDeadLinks);
    bindButtonToAction(m_ui->sbtnEaR, m_ui->actEaRModules);
    bindButtonToAction(m_ui->sbtnStartPGR, m_ui->actStartPGR);
    bindButtonToAction(m_ui->sbtnQuickStart, m_ui->actHelp);
    bindButtonToAction(m_ui->sbtnOpenSrcFolder, m_ui->actOpenSrcFolder);
    bindButtonToAction(m_ui->sbtnBatch, m_ui->actShowBatch);
    bindButtonToAction(m_ui->sbtnLogOpen, m_ui->actLogOpen);
    bindButtonToAction(m_ui->sbtnLogDelete, m_ui->actLogDelete);
    bindButtonToAction(m_ui->sbtnSkinDownload, m_ui->actSkinDownload);
    bindButtonToAction(m_ui->sbtnEBook, m_ui->actEBook);
    bindButtonToAction(m_ui->sbtnPGRNew, m_ui->actPGRNew);
    bindButtonToAction(m_ui->sbtnPGRDel, m_ui->actPGRDel);
    bindButtonToAction(m_ui->sbtnInfoNext, m_ui->actInfoNext);
    bindButtonToAction(m_ui->sbtnInfoPrev, m_ui->actInfoPrev);
    m_ui->sbtnOpenSrcFolder->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_ui->sbtnStartPGR->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QToolButton* b : {m_ui->sbtnNew, m_ui->sbtnOpen, m_ui->sbtnClose, m_ui->sbtnSave, m_ui->sbtnSaveAs,
                           m_ui->sbtnDeadLinks, m_ui->sbtnEaR, m_ui->sbtnQuickStart})
        b->setIconSize(QSize(24, 24));
    QFont projectFont = m_ui->slblProject->font();
    projectFont.setBold(true);
    projectFont.setPointSizeF(projectFont.pointSizeF() * 1.1);
    m_ui->slblProject->setFont(projectFont);
    m_ui->slblProject->setContentsMargins(8, 0, 8, 0);

    // Dialog captions the language file sets.
    new DialogCaption(QStringLiteral("odIni"), QStringLiteral("_Projekt öffnen"), this);
    new DialogCaption(QStringLiteral("sdIni"), QStringLiteral("_Projekt speichern unter"), this);
    new DialogCaption(QStringLiteral("fdProject"), QStringLiteral("_Projektordner"), this);
    new DialogCaption(QStringLiteral("odEBook"), QStringLiteral("_eBook"), this);
    new DialogCaption(QStringLiteral("odPGR"), QStringLiteral("_Pagora"), this);

    // Main menu, dropped down from the title bar.
    m_mainMenu = new SideBandMenu(QStringLiteral("Brindlework"), this);
    m_mainMenu->setObjectName(QStringLiteral("miMain"));
    // Each submenu gets the default title "_" plus its name and uses the name as objectName, so a
    // language section sets its title; submenus appear in the order of the calls.
    auto submenu = [this](const char* name) {
        auto* menu = new QMenu(QStringLiteral("_") + QLatin1String(name), this);
        menu->setObjectName(QLatin1String(name));
        m_mainMenu->addMenu(menu);
        return menu;
    };
    QMenu* project = submenu("miProject");
    project->addActions({m_ui->actIniNew, m_ui->actIniOpen, m_ui->actIniSave, m_ui->actIniSaveAs});
    project->addSeparator();
    project->addAction(m_ui->actStartProject);
    project->addSeparator();
    project->addAction(m_ui->actIniClose);
    // Must follow the order of kModules and of the rows of slvNav, since showModule(i) and clicks
    // on navigation row i both index this list.
    m_moduleActions = {m_ui->actModuleLinkProject, m_ui->actModuleBGImg, m_ui->actModuleHeader,
                       m_ui->actModuleFooter,      m_ui->actModuleKeySL, m_ui->actModuleSitemap,
                       m_ui->actModuleRobot,       m_ui->actModuleTable, m_ui->actModuleHideMenuItem,
                       m_ui->actModuleBackToTop,   m_ui->actModuleTabs,  m_ui->actModuleNSCR,
                       m_ui->actModuleTabsRD};
    QMenu* modules = submenu("miModules");
    for (QAction* a : m_moduleActions)
        modules->addAction(a);
    QMenu* ear = submenu("miEaR");
    ear->addActions({m_ui->actEaRBackToTop, m_ui->actEaRTabsRD});
    QMenu* projectFile = submenu("miProjectFile");
    projectFile->addAction(m_ui->actPV);
    m_mainMenu->addAction(m_ui->actShowBatch);
    m_mainMenu->addSeparator();
    m_mainMenu->addAction(m_ui->actModuleEditor);
    QMenu* editorFile = submenu("miEditorFile");
    // The source editor brings its file commands; until then the submenu stays empty.
    editorFile->setEnabled(false);
    m_mainMenu->addSeparator();
    m_mainMenu->addAction(m_ui->actLog);
    m_mainMenu->addSeparator();
    m_mainMenu->addActions({m_ui->actOpt, m_ui->actHelp, m_ui->actEBK1, m_ui->actInfo, m_ui->actSupportMail,
                            m_ui->actCheckForUpdates});
    m_mainMenu->addSeparator();
    // Filled by rebuildRecentMenu from m_recent.
    m_recentMenu = submenu("miLastOpened1");
    m_mainMenu->addSeparator();
    m_mainMenu->addAction(m_ui->actCloseProggi);

    // The same two actions as the miEaR submenu, popped up beside sbtnEaR by actEaRModules.
    m_earMenu = new QMenu(this);
    m_earMenu->setObjectName(QStringLiteral("pmEaR"));
    m_earMenu->addActions({m_ui->actEaRBackToTop, m_ui->actEaRTabsRD});

    // Title bar in place of a menu bar.
    m_titleBar = new TitleBar(this);
    m_titleBar->setObjectName(QStringLiteral("sTitleBar"));
    m_titleBar->setTitle(QStringLiteral("Brindlework"));
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("sbtnMainMenu"));
    menuButton->setText(QStringLiteral("_Menü"));
    menuButton->setIcon(menuIcon());
    menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menuButton->setAutoRaise(true);
    // InstantPopup opens the menu on a click anywhere on the button, not only on an arrow.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setMenu(m_mainMenu);
    m_titleBar->addItem(menuButton);
    // The title bar takes the place where a menu bar would go.
    setMenuWidget(m_titleBar);

    // The pages get the height the project fields do not need.
    m_ui->sgbGeneral->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Layout item 2 gets all of the extra height.
    m_ui->layoutCentral->setStretch(2, 1);

    // Status bar: "Freeware", language, skin, project file.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("sStatusPanel%1").arg(i));
        panel->setContentsMargins(6, 0, 6, 0);
        m_statusPanels[size_t(i)] = panel;
        // Only the last panel has stretch 1, so it takes the remaining width. Panels 1, 2 and 3
        // are filled by setLanguageFile, changeSkin and onDocumentChanged.
        statusBar()->addWidget(panel, i == 3 ? 1 : 0);
    }
    m_statusPanels[0]->setText(QStringLiteral("Freeware"));

    // Pages: their headers show the page captions; modules in navigation order.
    for (QWidget* page : m_ui->spcMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Header labels marked with the pageTitle property follow their page's windowTitle, which
        // the language file sets for tab sheets, so translated captions reach the headers.
        for (QLabel* header : page->findChildren<QLabel*>()) {
            if (!header->property("pageTitle").toBool())
                continue;
            QFont f = header->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.4);
            header->setFont(f);
            connect(page, &QWidget::windowTitleChanged, header, &QLabel::setText);
        }
    }
    for (size_t i = 0; i < kModules.size(); ++i)
        m_modulePages[i] = m_ui->spcMain->findChild<QWidget*>(QLatin1String(kModules[i].page));
    QFont nameFont = m_ui->slblInfoName->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2);
    nameFont.setBold(true);
    m_ui->slblInfoName->setFont(nameFont);
    m_ui->slblInfoVersion->setText(QStringLiteral("Release 4.0 - Version ") + ProgramVersion());

    // Navigation list and edition panel.
    m_ui->slvNav->setIconSize(QSize(36, 18));
    m_ui->sspMain->setStretchFactor(1, 1);
    m_ui->sspMain->setSizes({250, 900});
    for (int n = 1; n <= 4; ++n) {
        auto* box = findChild<QCheckBox*>(QStringLiteral("sckbEdition%1").arg(n));
        // The boxes only show facts: mouse clicks pass through them, so only updateEditionPanel
        // changes their states.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Each row still has no UserRole value, so refreshNavigation draws every icon here for the
    // first time.
    refreshNavigation();
    updateEditionPanel(0);

    // Log list columns.
    m_ui->sgrdLog->setColumnWidth(0, 50);
    m_ui->sgrdLog->setColumnWidth(1, 220);
    m_ui->sgrdLog->setColumnWidth(2, 260);
    // Lets eventFilter open the current log when Return or Enter is released in the grid.
    m_ui->sgrdLog->installEventFilter(this);
    m_ui->slvPGR->setColumnWidth(0, 180);

    m_ui->scbSkin->addItems(skinNames());

    // Commands that come with their own windows later.
    for (QAction* a : {m_ui->actEaRBackToTop, m_ui->actEaRTabsRD, m_ui->actPV, m_ui->actShowBatch,
                       m_ui->actDeadLinks, m_ui->actCheckForUpdates, m_ui->actSupportMail})
        a->setEnabled(false);

    // Default dialogs.
    choosers.openProject = [this](const QString& caption, const QString& start) {
        return QFileDialog::getOpenFileName(this, caption, start, QStringLiteral("*.ini"));
    };
    choosers.saveProject = [this](const QString& caption, const QString& suggestion) {
        return QFileDialog::getSaveFileName(this, caption, suggestion, QStringLiteral("*.ini"));
    };
    choosers.folder = [this](const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(this, caption, start);
    };
    choosers.ebook = [this](const QString& caption, const QString& start) {
        return QFileDialog::getOpenFileName(this, caption, start,
                                            QStringLiteral("eBooks (*.epub *.mobi *.pdf)"));
    };
    // Offers .exe files first, then all files under a filter named by the caption.
    choosers.program = [this](const QString& caption) {
        return QFileDialog::getOpenFileName(this, caption, QString(),
                                            QStringLiteral("Apps (*.exe);;%1 (*)").arg(caption));
    };
    // Cancel gives nullopt, while OK on an empty field gives an empty string; actPGRNewExecute
    // treats the two cases differently.
    choosers.text = [this](const QString& title, const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    // The default viewer is the modal ShowLogDialog; both actStartProjectExecute and
    // actLogOpenExecute go through this member.
    showLogViewer = [this](const QString& logFile) { openLogViewer(logFile); };
}

void MainWindow::applyIcons()
{
    // Taken from the style each time the skin changes, so they suit the colours.
    QStyle* s = style();
    // The icons come from the current style, so calling this again after a skin change picks up
    // the new style's pictures.
    auto icon = [s](QStyle::StandardPixmap p) { return s->standardIcon(p); };
    m_ui->actIniNew->setIcon(icon(QStyle::SP_FileIcon));
    m_ui->actIniOpen->setIcon(icon(QStyle::SP_DialogOpenButton));
    m_ui->actIniClose->setIcon(icon(QStyle::SP_DialogCloseButton));
    m_ui->actIniSave->setIcon(icon(QStyle::SP_DialogSaveButton));
    m_ui->actIniSaveAs->setIcon(icon(QStyle::SP_DialogSaveButton));
    m_ui->actDeadLinks->setIcon(icon(QStyle::SP_BrowserReload));
    m_ui->actEaRModules->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    m_ui->actStartPGR->setIcon(icon(QStyle::SP_MediaPlay));
    m_ui->actHelp->setIcon(icon(QStyle::SP_DialogHelpButton));
    m_ui->actStartProject->setIcon(icon(QStyle::SP_MediaPlay));
    m_ui->actOpenSrcFolder->setIcon(icon(QStyle::SP_DirOpenIcon));
    m_ui->actLogOpen->setIcon(icon(QStyle::SP_FileDialogContentsView));
    m_ui->actLogDelete->setIcon(icon(QStyle::SP_TrashIcon));
    m_ui->actCloseProggi->setIcon(icon(QStyle::SP_TitleBarCloseButton));
    m_ui->actInfoNext->setIcon(icon(QStyle::SP_ArrowRight));
    m_ui->actInfoPrev->setIcon(icon(QStyle::SP_ArrowLeft));
    m_ui->sbtnPathProject->setIcon(icon(QStyle::SP_DirIcon));
    m_ui->sbbtnStart->setIcon(icon(QStyle::SP_MediaPlay));
}

void MainWindow::connectCommands()
{
    // changed refreshes all the fields, and projectFileUsed adds the path to the recent list and
    // menu.
    connect(m_doc.get(), &ProjectDocument::changed, this, &MainWindow::onDocumentChanged);
    connect(m_doc.get(), &ProjectDocument::projectFileUsed, this, &MainWindow::addRecent);

    connect(m_ui->actIniNew, &QAction::triggered, this, &MainWindow::actIniNewExecute);
    connect(m_ui->actIniOpen, &QAction::triggered, this, &MainWindow::actIniOpenExecute);
    connect(m_ui->actIniSave, &QAction::triggered, this, &MainWindow::actIniSaveExecute);
    connect(m_ui->actIniSaveAs, &QAction::triggered, this, &MainWindow::actIniSaveAsExecute);
    connect(m_ui->actIniClose, &QAction::triggered, this, &MainWindow::actIniCloseExecute);
    connect(m_ui->actStartProject, &QAction::triggered, this, &MainWindow::actStartProjectExecute);
    // The Start button runs the same command as the menu entry.
    connect(m_ui->sbbtnStart, &QPushButton::clicked, m_ui->actStartProject, &QAction::trigger);
    // Closing goes through closeEvent, so the settings are written here too.
    connect(m_ui->actCloseProggi, &QAction::triggered, this, &QWidget::close);

    for (int i = 0; i < int(m_moduleActions.size()); ++i)
        connect(m_moduleActions[size_t(i)], &QAction::triggered, this, [this, i] { showModule(i); });
    connect(m_ui->slvNav, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Clicking row i runs module action i, the same path as the menu; a row with no index (-1)
        // is ignored.
        const int index = m_ui->slvNav->indexOfTopLevelItem(item);
        if (index >= 0)
            m_moduleActions[size_t(index)]->trigger();
    });
    connect(m_ui->slvNav, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Moving through the list with the keys only tells what the module is good for.
        if (!m_bStart && item)
            updateEditionPanel(m_ui->slvNav->indexOfTopLevelItem(item));
    });
    connect(m_ui->actModuleEditor, &QAction::triggered, this, [this] { showPage(m_ui->stbsHTML); });
    connect(m_ui->actOpt, &QAction::triggered, this, [this] { showPage(m_ui->stbsOptions); });
    connect(m_ui->actInfo, &QAction::triggered, this, [this] { showPage(m_ui->stbsInfo); });
    connect(m_ui->actInfoPrev, &QAction::triggered, this, [this] { showPage(m_ui->stbsInfo); });
    connect(m_ui->actInfoNext, &QAction::triggered, this, [this] { showPage(m_ui->stbsInfo2); });
    connect(m_ui->actEaRModules, &QAction::triggered, this, [this] {
        QWidget* anchor = m_ui->sbtnEaR;
        // mapToGlobal of (width, 0) places the popup at the top right corner of sbtnEaR.
        m_earMenu->popup(anchor->mapToGlobal(QPoint(anchor->width(), 0)));
    });

    // Logs.
    connect(m_ui->actLog, &QAction::triggered, this, &MainWindow::actLogExecute);
    connect(m_ui->actLogOpen, &QAction::triggered, this, &MainWindow::actLogOpenExecute);
    connect(m_ui->actLogDelete, &QAction::triggered, this, &MainWindow::actLogDeleteExecute);
    connect(m_ui->sgrdLog, &QTreeWidget::itemDoubleClicked, this, &MainWindow::actLogOpenExecute);

    // General group.
    connect(m_ui->sedtPathSrc, &QLineEdit::textEdited, this, [this] {
        // Typed text reaches the project when the user is done with the field (or starts a
        // command): a folder half typed is no project folder and must not raise boxes.
        m_folderPending = true;
        // Save is offered as soon as a character is typed; commitProjectFolder then passes the
        // text on before any command runs.
        m_ui->actIniSave->setEnabled(true);
    });
    // editingFinished fires on Enter or when the field loses focus.
    connect(m_ui->sedtPathSrc, &QLineEdit::editingFinished, this, &MainWindow::commitProjectFolder);
    connect(m_ui->sbtnPathProject, &QToolButton::clicked, this, &MainWindow::chooseProjectFolder);
    connect(m_ui->actOpenSrcFolder, &QAction::triggered, this, [this] {
        // Committed first, so the folder that opens is the one just typed.
        commitProjectFolder();
        m_dialogs.openDocument(nativeSeparators(m_doc->projectFolder()));
    });
    // textEdited fires only for changes by the user, so the setText in onDocumentChanged does not
    // write the value back into the document.
    connect(m_ui->sedtURL, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_doc->setSiteUrl(text); });
    // clicked, unlike toggled, does not fire for setChecked, so onDocumentChanged's update does
    // not loop back into the document.
    connect(m_ui->sckbStartProject, &QCheckBox::clicked, this,
            [this](bool checked) { m_doc->setOpenInBrowser(checked); });
    connect(m_ui->scbBrowser, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_ui->sbtnBrowser->setEnabled(!text.isEmpty()); });
    connect(m_ui->sbtnBrowser, &QPushButton::clicked, this, &MainWindow::sbtnBrowserClick);
    m_ui->sbtnBrowser->setEnabled(false);

    // Options.
    connect(m_ui->sckbOLM, &QCheckBox::clicked, this, [this](bool checked) { m_bOLM = checked; });
    // activated fires only on the user's choice, so the setCurrentIndex in changeSkin does not
    // call changeSkin again.
    connect(m_ui->scbSkin, &QComboBox::activated, this,
            [this](int index) { changeSkin(m_ui->scbSkin->itemText(index)); });
    connect(m_ui->actSkinDownload, &QAction::triggered, this, &MainWindow::actSkinDownloadExecute);
    // activated, as for the skin box, so restoring the index in changeLanguage does not start
    // another change.
    connect(m_ui->scbSprache, &QComboBox::activated, this, &MainWindow::changeLanguage);
    // textChanged also fires for setText, so both readAppSettings and actEBookExecute update
    // m_sEBK1 and the action's state through here.
    connect(m_ui->sedtEBK1, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_sEBK1 = text;
        m_ui->actEBK1->setEnabled(!text.isEmpty() && QFileInfo(text).isFile());
    });
    connect(m_ui->actEBook, &QAction::triggered, this, &MainWindow::actEBookExecute);
    connect(m_ui->actEBK1, &QAction::triggered, this, &MainWindow::actEBK1Execute);
    connect(m_ui->actHelp, &QAction::triggered, this, &MainWindow::actHelpExecute);
    connect(m_ui->sbtnHistory, &QPushButton::clicked, this, &MainWindow::openHistory);
    connect(m_ui->actStartPGR, &QAction::triggered, this, &MainWindow::actStartPGRExecute);
    connect(m_ui->actPGRNew, &QAction::triggered, this, &MainWindow::actPGRNewExecute);
    connect(m_ui->actPGRDel, &QAction::triggered, this, &MainWindow::actPGRDelExecute);
    connect(m_ui->scbPGR, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_ui->actStartPGR->setEnabled(index >= 0); });
}

// ---------------------------------------------------------------- settings and language

void MainWindow::readAppSettings()
{
    // Reads Brindle.ini from the program folder; the skin is applied first, before the geometry
    // and fields are set.
    const AppSettings s = AppSettings::read(m_sPath + QStringLiteral("Brindle.ini"), m_dialogs);

    m_skinDir = s.skinDir;
    changeSkin(s.skin);
    // When no screen is known, a 1280 by 900 area is assumed.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    // The window is never bigger than the screen's free area.
    resize(std::min(width(), screen.width()), std::min(height(), screen.height()));
    QPoint position(s.left, s.top);
    // A position from another screen layout must not put the window out of reach.
    if (!s.hasPosition || !screen.contains(QRect(position, QSize(80, 40))))
        position = screen.center() - QPoint(width() / 2, height() / 2);
    // For example, a saved position of (5000, 0) on a screen 1920 wide cannot hold an 80 by 40
    // rectangle, so the window is centred on the screen.
    move(position);

    m_ui->sedtEBK1->setText(s.ebook);
    m_ui->actEBK1->setEnabled(!s.ebook.isEmpty() && QFileInfo(s.ebook).isFile());
    m_ui->sckbShowLog->setChecked(s.showLog);
    m_ui->sckbLastIni->setChecked(s.loadAuto);
    m_ui->sckbOLM->setChecked(s.outlookMail);
    m_bOLM = s.outlookMail;
    // The last project is kept only when it is to be loaded at start; firstActivation loads it.
    if (s.loadAuto) {
        m_autoLoadPath = s.last;
        m_ui->sedtIni->setText(s.last);
    }

    for (const PagoraInstallation& p : s.pagora)
        addPagora(p.name, p.path);
    m_ui->scbPGR->setCurrentIndex(s.pagoraIndex);
    m_ui->scbPGR->setEnabled(!s.pagora.isEmpty());
    m_ui->actStartPGR->setEnabled(!s.pagora.isEmpty() && m_ui->scbPGR->currentIndex() >= 0);

    m_recent = s.recent;
    rebuildRecentMenu();

    m_sLang = s.lang;
    m_slLang = s.languages;
    for (const LanguageOffer& l : m_slLang)
        m_ui->scbSprache->addItem(l.name);
    // The combo shows the position of the saved code among the offered languages.
    m_ui->scbSprache->setCurrentIndex(s.languageIndex(m_sLang));

    m_ui->scbBrowser->addItems(s.addresses);
    // The edit text is cleared, so no address is picked at start and the browser button stays
    // disabled.
    m_ui->scbBrowser->setEditText(QString());
}

void MainWindow::setLanguageFile()
{
    // For the code "EN" this is the program folder plus "Brindle_EN.lng"; the document gets the
    // same file for its own messages.
    m_sLangFile = m_sPath + QStringLiteral("Brindle_") + m_sLang + QStringLiteral(".lng");
    m_doc->setLangFile(m_sLangFile);
    m_statusPanels[1]->setText(m_sLang);
}

QString MainWindow::applyLanguage()
{
    // Errors are not shown here, only returned to the caller.
    const QString error = ApplyLanguage(this, m_sLangFile, false, m_dialogs);
    // Replaced navigation rows get their pictures and marks back.
    refreshNavigation();
    if (m_iNavIdx >= 0)
        selectNavEntry(m_iNavIdx);
    return error;
}

AppSettings MainWindow::collectAppSettings() const
{
    // Gathers the window's state for closeEvent to write.
    AppSettings s;
    s.top = pos().y();
    s.left = pos().x();
    s.skin = m_skin;
    s.skinDir = m_skinDir;
    s.lang = m_sLang;
    QTreeWidgetItem* current = m_ui->slvNav->currentItem();
    // The row counts only when it is also selected; showPage clears the selection, so a page that
    // is not a module saves -1.
    s.tab = current && current->isSelected() ? m_ui->slvNav->indexOfTopLevelItem(current) : -1;
    s.loadAuto = m_ui->sckbLastIni->isChecked();
    s.showLog = m_ui->sckbShowLog->isChecked();
    s.outlookMail = m_ui->sckbOLM->isChecked();
    s.ebook = m_ui->sedtEBK1->text();
    s.pagoraIndex = m_ui->scbPGR->currentIndex();
    for (int i = 0; i < m_ui->slvPGR->topLevelItemCount(); ++i) {
        // The rows are saved in list order: name in column 0, path in column 1.
        QTreeWidgetItem* item = m_ui->slvPGR->topLevelItem(i);
        s.pagora.append({item->text(0), item->text(1)});
    }
    for (int i = 0; i < m_ui->scbBrowser->count(); ++i)
        s.addresses.append(m_ui->scbBrowser->itemText(i));
    s.recent = m_recent;
    return s;
}

void MainWindow::changeLanguage(int index)
{
    if (index < 0 || index >= m_slLang.size())
        return;
    // The position of the current language, used to put the combo back on cancel; it stays -1 when
    // the current code is not offered.
    int before = -1;
    for (int i = 0; i < m_slLang.size(); ++i)
        if (m_slLang[i].code == m_sLang)
            before = i;
    // Choosing the language already in use does nothing.
    if (m_slLang[index].code == m_sLang)
        return;
    // A typed folder is committed first, so it counts as a change worth asking about.
    commitProjectFolder();
    // The project is read again from its file below: unsaved changes would be lost unasked.
    if (m_doc->isModified()) {
        const BoxAnswer answer = m_dialogs.AskQuestion(msg("MsgQuestionSaveChanges"), true);
        // Cancel, or Yes with a save that fails, puts the combo back and stops; No goes on and
        // drops the edits.
        if (answer == BoxAnswer::Cancel || (answer == BoxAnswer::Yes && !m_doc->actIniSave())) {
            m_ui->scbSprache->setCurrentIndex(before);
            return;
        }
    }

    m_sLang = m_slLang[index].code;
    m_ui->slvNav->hide();
    // An empty code loads no file: only the status panel changes, and the texts stay as they are.
    if (!m_sLang.isEmpty()) {
        setLanguageFile();
        if (QFileInfo(m_sLangFile).isFile()) {
            applyLanguage();
            // Read right after the language is applied, when the label holds the translated
            // caption; onDocumentChanged then shows the project's name again.
            m_noProjectCaption = m_ui->slblProject->text();
        }
        // The language file can set this label, so the version lines are written back.
        m_ui->slblVersion->setText(m_slVersion.join(u'\n'));
    } else {
        m_statusPanels[1]->setText(m_sLang);
    }
    // Lists that the language file may have replaced show the project's values again.
    const QString path = m_doc->settingsPath();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // Reading the file again also clears the modified state through afterProjectRead.
        const bool ok = m_doc->loadForRun(path);
        afterProjectRead(ok);
    }
    onDocumentChanged();
    m_ui->slvNav->show();
}

void MainWindow::changeSkin(const QString& name)
{
    // The name returned by applySkin is the one kept, selected in the combo and shown in panel 2;
    // a name not in the list leaves the combo at -1.
    m_skin = applySkin(name);
    m_ui->scbSkin->setCurrentIndex(m_ui->scbSkin->findText(m_skin));
    m_statusPanels[2]->setText(QStringLiteral("Skin: ") + m_skin);
    // The icons are taken again from the new style.
    applyIcons();
    refreshNavigation();
}

// ---------------------------------------------------------------- start and end

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A timer of 0 runs firstActivation from the event loop once the window is on screen, so boxes
    // raised while loading appear over it.
    if (m_bStart)
        QTimer::singleShot(0, this, &MainWindow::firstActivation);
}

void MainWindow::firstActivation()
{
    // If the window was shown twice before the timer fired, the second call finds m_bStart cleared
    // and returns.
    if (!m_bStart)
        return;
    // A project that is not marked created is dropped by the commands without asking (see
    // askBeforeDiscarding), so the project loaded at start begins in that state.
    m_doc->setCreated(false);
    // The box is checked again here, since its state can differ from the one read from the
    // settings.
    if (m_ui->sckbLastIni->isChecked() && !m_autoLoadPath.isEmpty()) {
        m_statusPanels[3]->setText(m_autoLoadPath);
        const bool ok = m_doc->loadForRun(m_autoLoadPath);
        afterProjectRead(ok);
    } else {
        m_doc->actIniNew();
        showModule(0);
    }
    for (const auto& section : m_doc->sections())
        section->setChanged(false);
    m_doc->setModified(false);
    m_ui->slblSkinVersion->setText(skinEngineVersion());
    m_bStart = false;
    // Sent only once, after the first project is ready.
    emit started();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A second close request is accepted at once, without writing the settings again.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    commitProjectFolder();
    try {
        // A failure to write the settings is shown, but closing goes on.
        collectAppSettings().write(m_sPath + QStringLiteral("Brindle.ini"), m_doc->settingsPath());
    } catch (const std::exception& e) {
        m_dialogs.ShowFunctionError(QStringLiteral("FormClose"),
                                    msg("MsgErrorGeneral") + QStringLiteral("\r\n") + errorText(e));
    }
    // Marked created, as askBeforeDiscarding does for edited projects, before the project is
    // closed; the close event is accepted whatever actIniClose returns.
    m_doc->setCreated(true);
    m_doc->actIniClose(false);
    m_doc->DelTempFiles();
    event->accept();
}

// ---------------------------------------------------------------- project commands

void MainWindow::askBeforeDiscarding()
{
    // A project read from its file counts as not created, and the commands would then drop
    // its unsaved edits without a word; whoever has unsaved edits is asked.
    if (m_doc->isModified())
        m_doc->setCreated(true);
}

void MainWindow::commitProjectFolder()
{
    // Does nothing unless the user typed into the folder field since the last commit.
    if (!m_folderPending)
        return;
    // The flag is cleared before setProjectFolder, so the onDocumentChanged it may cause writes
    // the document's folder into the field.
    m_folderPending = false;
    m_doc->setProjectFolder(m_ui->sedtPathSrc->text());
    // The project counts as modified even when the typed text equals the old folder.
    m_doc->setModified(true);
}

void MainWindow::actIniNewExecute()
{
    commitProjectFolder();
    askBeforeDiscarding();
    if (m_doc->actIniNew())
        showModule(0);
}

void MainWindow::actIniOpenExecute()
{
    commitProjectFolder();
    askBeforeDiscarding();
    const QString caption = dialogCaption("odIni");
    bool chosen = false;
    // chosen records whether a file was picked, so after Cancel afterProjectRead is skipped and
    // the pages stay as they were; the chooser starts in the folder the document passes in.
    const bool ok = m_doc->actIniOpen([&](const QString& iniFolder) {
        const QString path = choosers.openProject(caption, iniFolder);
        chosen = !path.isEmpty();
        return path;
    });
    if (chosen)
        afterProjectRead(ok);
}

void MainWindow::openRecent(const QString& path)
{
    commitProjectFolder();
    // A recent entry whose file is gone is reported and taken off the list and menu.
    if (!QFileInfo(path).isFile()) {
        m_dialogs.ShowInfo(msg("MsgMenuItemClick1") + QStringLiteral(" \r\n") + path +
                           QStringLiteral("\r\n") + msg("MsgMenuItemClick2"));
        m_recent.removeOne(path);
        rebuildRecentMenu();
        return;
    }
    askBeforeDiscarding();
    const QString before = m_doc->settingsPath();
    const bool ok = m_doc->openPath(path);
    // The result is shown when the read worked or when the settings path changed; a failed read
    // that left the document as it was changes nothing on screen.
    if (ok || m_doc->settingsPath() != before)
        afterProjectRead(ok);
}

void MainWindow::afterProjectRead(bool ok)
{
    // A project just read holds nothing to save.
    if (ok)
        m_doc->setModified(false);
    // After a good read the project's saved module is shown; after a failed one the first module
    // page is shown with no navigation row selected and m_iNavIdx set to -1.
    if (ok) {
        showModule(m_doc->navIndex());
    } else {
        m_iNavIdx = -1;
        m_ui->spcMain->setCurrentWidget(m_modulePages[0]);
        selectNavEntry(-1);
    }
    onDocumentChanged();
}

void MainWindow::actIniSaveExecute()
{
    commitProjectFolder();
    // When the save fails and no project folder is set, the folder field gets the focus so the
    // folder can be typed.
    if (!m_doc->actIniSave() && m_doc->projectFolder().isEmpty())
        m_ui->sedtPathSrc->setFocus();
}

void MainWindow::actIniSaveAsExecute()
{
    commitProjectFolder();
    const QString caption = dialogCaption("sdIni");
    const bool ok = m_doc->actIniSaveAs(
        [&](const QString& suggestion) { return choosers.saveProject(caption, suggestion); });
    // As in actIniSaveExecute, the folder field gets the focus when Save As fails for lack of a
    // folder.
    if (!ok && m_doc->projectFolder().isEmpty())
        m_ui->sedtPathSrc->setFocus();
}

void MainWindow::actIniCloseExecute()
{
    commitProjectFolder();
    askBeforeDiscarding();
    m_doc->actIniClose(true);
    // After closing, the first module is shown.
    showModule(0);
}

void MainWindow::actStartProjectExecute()
{
    commitProjectFolder();
    // Everything the run needs is collected here; the document is passed as a pointer the window
    // still owns.
    RunInputs inputs;
    inputs.settingsPath = m_doc->settingsPath();
    inputs.projectFolderField = m_doc->projectFolder();
    inputs.openInBrowser = m_ui->sckbStartProject->isChecked();
    inputs.showLog = m_ui->sckbShowLog->isChecked();
    inputs.batch = m_bBatch;
    inputs.programFolder = m_sPath;
    inputs.langFile = m_sLangFile;
    inputs.release = m_doc->release();
    inputs.document = m_doc.get();
    inputs.showLogViewer = [this](const QString& logFile) {
        // The viewer is shown after the busy cursor has gone.
        QApplication::restoreOverrideCursor();
        showLogViewer(logFile);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // The wait cursor stays for the whole run; the viewer callback above lifts it only while the
    // viewer is open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The free function of the same name, qualified so it does not call this member.
        brindle::actStartProjectExecute(inputs, m_dialogs);
    } catch (const std::exception& e) {
        // The cursor is restored before the error box, so the box is not shown under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        m_dialogs.ShowFunctionError(QStringLiteral("actStartProjectExecute"),
                                    msg("MsgErrorGeneral") + QStringLiteral("\r\n") + errorText(e));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void MainWindow::chooseProjectFolder()
{
    commitProjectFolder();
    const QString current = m_ui->sedtPathSrc->text();
    const QString chosen = choosers.folder(
        dialogCaption("fdProject"), current.trimmed().isEmpty() ? QString() : nativeSeparators(current));
    if (chosen.isEmpty())
        return;
    // On Windows "C:/web/site" becomes "C:\web\site" before the trailing separator is added.
    const QString folder = withTrailingSeparator(QDir::toNativeSeparators(chosen));
    // setText does not fire textEdited, so no pending commit is set and the document is given the
    // folder directly.
    m_ui->sedtPathSrc->setText(folder);
    m_doc->setProjectFolder(folder);
}

void MainWindow::onDocumentChanged()
{
    const ProjectDocument& d = *m_doc;
    m_ui->sedtIni->setText(d.settingsPath());
    // A pending typed folder is not overwritten, so a change made elsewhere does not erase what
    // the user is typing.
    if (!m_folderPending && m_ui->sedtPathSrc->text() != d.projectFolder())
        m_ui->sedtPathSrc->setText(d.projectFolder());
    // Compared first, because typing in the URL field calls setSiteUrl and leads back here;
    // setText would move the cursor while the user types.
    if (m_ui->sedtURL->text() != d.siteUrl())
        m_ui->sedtURL->setText(d.siteUrl());
    m_ui->slblCreatedWith->setText(d.releaseLabel());
    m_ui->sckbStartProject->setChecked(d.openInBrowser());
    m_sProjectName = d.projectName().isEmpty() ? m_noProjectCaption : d.projectName();
    m_ui->slblProject->setText(m_sProjectName);
    m_statusPanels[3]->setText(d.settingsPath());
    // Save is offered for a modified document or a typed folder not yet committed.
    m_ui->actIniSave->setEnabled(d.isModified() || m_folderPending);
    m_ui->actIniSaveAs->setEnabled(!d.settingsPath().isEmpty());
    // Follows sedtIni, which was just set to the settings path, so a project without a settings
    // file cannot be started.
    m_ui->sbbtnStart->setEnabled(!m_ui->sedtIni->text().trimmed().isEmpty());
    m_ui->actOpenSrcFolder->setEnabled(d.projectFolderExists());
    // Whenever the pages are cleared, so is the log list.
    if (d.settingsPath().isEmpty())
        m_ui->sgrdLog->clear();
    refreshNavigation();
}

void MainWindow::addRecent(const QString& path)
{
    // addRecentProject updates m_recent; the menu is then built again from it.
    addRecentProject(m_recent, path);
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu()
{
    // clear removes the old entries before the list is built again.
    m_recentMenu->clear();
    for (const QString& path : m_recent) {
        QAction* entry = m_recentMenu->addAction(escapeMnemonic(path));
        entry->setData(path);
        // The path is captured by value, so each entry opens its own file even after the list
        // changes.
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    // The submenu is greyed out while the list is empty.
    m_recentMenu->menuAction()->setEnabled(!m_recent.isEmpty());
}

// ---------------------------------------------------------------- navigation

void MainWindow::showModule(int index)
{
    // Any index out of range, such as -1 from a project, shows the first module.
    if (index < 0 || index >= int(m_modulePages.size()))
        index = 0;
    updateEditionPanel(index);
    m_ui->spcMain->setCurrentWidget(m_modulePages[size_t(index)]);
    m_iNavIdx = index;
    selectNavEntry(index);
}

void MainWindow::showPage(QWidget* page)
{
    // For pages that are not modules: no navigation row is selected and m_iNavIdx is -1.
    m_ui->spcMain->setCurrentWidget(page);
    m_iNavIdx = -1;
    selectNavEntry(-1);
}

void MainWindow::selectNavEntry(int index)
{
    // Signals are blocked, so selecting a row here does not reach the currentItemChanged handler
    // in connectCommands.
    const QSignalBlocker quiet(m_ui->slvNav);
    m_ui->slvNav->clearSelection();
    // An index of -1, or one past the last row, leaves no current row.
    QTreeWidgetItem* item = index >= 0 ? m_ui->slvNav->topLevelItem(index) : nullptr;
    m_ui->slvNav->setCurrentItem(item);
    if (item)
        item->setSelected(true);
}

void MainWindow::updateEditionPanel(int index)
{
    // An index out of range, such as -1, leaves the panel as it was.
    if (index < 0 || index >= int(kModules.size()))
        return;
    const ModuleInfo& info = kModules[size_t(index)];
    // For index 1 (stbsPict) boxes 1, 2 and 4 are checked and box 3 is not; its noteRelease 0
    // hides all three notes.
    for (int n = 1; n <= 4; ++n)
        findChild<QCheckBox*>(QStringLiteral("sckbEdition%1").arg(n))
            ->setChecked(info.editions[size_t(n - 1)]);
    m_ui->slblNote12->setVisible(info.noteRelease == 12);
    m_ui->slblNote13->setVisible(info.noteRelease == 13);
    m_ui->slblNote14->setVisible(info.noteRelease == 14);
}

void MainWindow::refreshNavigation()
{
    // Guards calls made before the document exists.
    if (!m_doc)
        return;
    // Bounded both by the rows present and by kModuleCount, so extra rows from a language file get
    // no icon.
    for (int i = 0; i < m_ui->slvNav->topLevelItemCount() && i < kModuleCount; ++i) {
        QTreeWidgetItem* item = m_ui->slvNav->topLevelItem(i);
        const bool used = m_doc->inUse(i);
        // UserRole caches what was drawn: 1 for unused, 2 for in use. A new row holds no value, so
        // it is drawn; unchanged rows are not drawn again.
        if (item->data(0, Qt::UserRole).toInt() != (used ? 2 : 1)) {
            item->setIcon(0, navIcon(i, used));
            item->setData(0, Qt::UserRole, used ? 2 : 1);
        }
    }
}

QString MainWindow::currentPageName() const
{
    return m_ui->spcMain->currentWidget()->objectName();
}

QString MainWindow::statusPanelText(int panel) const
{
    // A panel number outside 0..3 gives an empty text.
    return panel >= 0 && panel < 4 ? m_statusPanels[size_t(panel)]->text() : QString();
}

// ---------------------------------------------------------------- logs

void MainWindow::actLogExecute()
{
    // The page is shown before the logs are read.
    showPage(m_ui->stbsLog);
    ReadLogs();
}

void MainWindow::ReadLogs()
{
    // The cursor is restored before an error is thrown on, and before the grid is filled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<std::vector<LogListEntry>> entries;
    try {
        entries = brindle::ReadLogs(m_sPath, m_dialogs, Messages(m_sLangFile));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // With no result the grid keeps its old rows.
    if (!entries)
        return;
    QTreeWidget* grid = m_ui->sgrdLog;
    // The rows are built in a list and added in one call with updates off, so the grid is drawn
    // once.
    grid->setUpdatesEnabled(false);
    grid->clear();
    int number = 0;
    QList<QTreeWidgetItem*> rows;
    for (const LogListEntry& e : *entries) {
        auto* row = new QTreeWidgetItem(QStringList{QString::number(++number), e.fileName, e.project,
                                                    QLocale().toString(e.created, QLocale::ShortFormat)});
        // The date is shown in the short local form; the value itself is kept in UserRole of
        // column 3.
        row->setData(3, Qt::UserRole, e.created);
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    grid->addTopLevelItems(rows);
    grid->setUpdatesEnabled(true);
    // The first row is selected so that Open or Enter works at once.
    if (grid->topLevelItemCount() > 0) {
        grid->setCurrentItem(grid->topLevelItem(0));
        grid->topLevelItem(0)->setSelected(true);
    }
    grid->setFocus();
}

void MainWindow::actLogOpenExecute()
{
    QTreeWidget* grid = m_ui->sgrdLog;
    if (grid->topLevelItemCount() == 0)
        return;
    // The current row is used, or else the first selected one; column 1 holds the file name inside
    // the log folder.
    QTreeWidgetItem* row = grid->currentItem();
    if (!row) {
        const QList<QTreeWidgetItem*> selected = grid->selectedItems();
        if (selected.isEmpty())
            return;
        row = selected.first();
    }
    showLogViewer(logFolder(m_sPath) + row->text(1));
}

void MainWindow::actLogDeleteExecute()
{
    QTreeWidget* grid = m_ui->sgrdLog;
    if (grid->topLevelItemCount() == 0 || grid->selectedItems().isEmpty())
        return;
    // Nothing is deleted unless the user answers Yes.
    if (m_dialogs.AskQuestion(msg("MsgQuestionDelLogs"), false) != BoxAnswer::Yes)
        return;
    const QString folder = logFolder(m_sPath);
    // The loop runs from the last row up, so deleting a row does not shift rows not yet visited;
    // only rows whose file was removed leave the grid, and each failure gets its own warning.
    for (int i = grid->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = grid->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const QString path = folder + row->text(1);
        if (QFileInfo(path).isFile() && QFile::remove(path))
            delete row;
        else
            m_dialogs.ShowWarning(msg("MsgFile5") + path + msg("MsgFile6"));
    }
}

void MainWindow::openLogViewer(const QString& logFile)
{
    // The viewer is modal; sFileName must be set before exec.
    ShowLogDialog viewer(m_dialogs, m_sLangFile, this);
    viewer.sFileName = logFile;
    viewer.exec();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of Return or Enter in the log grid is consumed; every other event goes on
    // to the base class.
    if (watched == m_ui->sgrdLog && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actLogOpenExecute();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- documents, programs, addresses

void MainWindow::actHelpExecute()
{
    // The quick start guide in the current language, for example "Brindle_QuickStart_EN.pdf" for
    // "EN", with the DE file when that one is missing.
    QString path = m_sPath + QStringLiteral("Brindle_QuickStart_") + m_sLang + QStringLiteral(".pdf");
    if (!QFileInfo::exists(path))
        path = m_sPath + QStringLiteral("Brindle_QuickStart_DE.pdf");
    if (!m_dialogs.openDocument(path))
        m_dialogs.ShowFunctionError(QStringLiteral("actHelpExecute"), msg("MsgErrorGeneral"));
}

void MainWindow::openHistory()
{
    // Any language other than "DE" gets the English history.
    const QString path =
        m_sPath + (m_sLang == QLatin1String("DE") ? QStringLiteral("history_brindle_de.pdf")
                                                  : QStringLiteral("history_brindle_en.pdf"));
    if (!m_dialogs.openDocument(path))
        m_dialogs.ShowError(QStringLiteral("Es ist ein Fehler aufgetreten"));
}

void MainWindow::actEBK1Execute()
{
    if (!m_dialogs.openDocument(m_sEBK1))
        m_dialogs.ShowFunctionError(QStringLiteral("actEBK1Execute"), msg("MsgErrorGeneral"));
}

void MainWindow::actEBookExecute()
{
    // The dialog starts at the current e-book path; Cancel keeps it.
    const QString chosen = choosers.ebook(dialogCaption("odEBook"), m_ui->sedtEBK1->text());
    if (!chosen.isEmpty())
        m_ui->sedtEBK1->setText(chosen);
}

void MainWindow::actSkinDownloadExecute()
{
    const QString question = QStringLiteral("Dieses Programm nutzt Skins der Version ") +
                             skinEngineVersion() +
                             QStringLiteral("\r\nSie werden jetzt auf die Skin-Seite der Brindlework-Website "
                                            "geleitet; dafür ist eine Internetverbindung nötig. Möchten Sie "
                                            "fortfahren?");
    // The page opens only after a Yes.
    if (m_dialogs.AskQuestion(question, false) != BoxAnswer::Yes)
        return;
    if (!m_dialogs.openDocument(QLatin1String(kSkinsPage)))
        m_dialogs.ShowError(QStringLiteral("Es ist ein Fehler aufgetreten"));
}

void MainWindow::actStartPGRExecute()
{
    const int index = m_ui->scbPGR->currentIndex();
    // The combo index is used as a position in m_slPGR, which addPagora and actPGRDelExecute keep
    // in step with the combo.
    if (index < 0 || index >= m_slPGR.size())
        return;
    if (!m_dialogs.openDocument(m_slPGR[index]))
        m_dialogs.ShowFunctionError(QStringLiteral("actStartPGRExecute"), msg("MsgErrorGeneral"));
}

void MainWindow::addPagora(const QString& name, const QString& path)
{
    // The tree row, the combo entry and the path are appended together, so their indexes match.
    new QTreeWidgetItem(m_ui->slvPGR, QStringList{name, path});
    m_ui->scbPGR->addItem(name);
    m_slPGR.append(path);
    m_ui->scbPGR->setEnabled(true);
}

void MainWindow::actPGRNewExecute()
{
    const std::optional<QString> name = choosers.text(msg("MsgPGR"), msg("MsgPGR2"));
    // Cancel stops quietly; a blank name is reported; cancelling the program choice stops as well.
    if (!name)
        return;
    if (name->trimmed().isEmpty()) {
        m_dialogs.ShowInfo(msg("MsgPGR3"));
        return;
    }
    const QString program = choosers.program(dialogCaption("odPGR"));
    if (program.isEmpty())
        return;
    addPagora(*name, program);
}

void MainWindow::actPGRDelExecute()
{
    QTreeWidgetItem* item = m_ui->slvPGR->currentItem();
    // Needs a current row that is also selected.
    if (!item || !item->isSelected())
        return;
    if (m_dialogs.AskQuestion(msg("MsgQuestionDelEntry"), false) != BoxAnswer::Yes)
        return;
    // The same index is removed from the combo and from m_slPGR, so the three lists stay in step.
    const int index = m_ui->slvPGR->indexOfTopLevelItem(item);
    delete item;
    m_ui->scbPGR->removeItem(index);
    m_slPGR.removeAt(index);
    m_ui->actStartPGR->setEnabled(m_ui->scbPGR->currentIndex() >= 0);
    m_ui->scbPGR->setEnabled(m_ui->scbPGR->count() > 0);
}

void MainWindow::sbtnBrowserClick()
{
    // An empty address does nothing.
    QString address = m_ui->scbBrowser->currentText();
    if (address.isEmpty())
        return;
    // A folder means the start page in it (typed in Windows fashion, or a folder that is here).
    if (!address.contains(QLatin1String(".htm")) && (address.contains(u'\\') || QFileInfo(address).isDir()))
        address = withTrailingSeparator(nativeSeparators(address)) + QStringLiteral("index.html");
    // Only an address that opened goes to the top of the list and is selected.
    if (!m_dialogs.openDocument(address)) {
        m_dialogs.ShowFunctionError(QStringLiteral("sbtnBrowserClick"), msg("MsgErrorGeneral"));
        return;
    }
    m_ui->scbBrowser->insertItem(0, address);
    m_ui->scbBrowser->setCurrentIndex(0);
}

} // namespace brindle::ui
