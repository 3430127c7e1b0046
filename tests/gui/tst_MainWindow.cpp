/*
 * Tests MainWindow by driving it through its actions, keys, mouse clicks and fields, then checking
 * the shown page, the navigation list, project files, the application's settings file and the
 * message boxes. Each test builds a GuiHome folder and a RecordingDialogs, which records boxes and
 * opened paths, answers questions in the order set in answers, and fails opening when openSucceeds
 * is false. The window comes from startWindow, which optionally takes a callback that installs
 * chooser hooks in place of file and input dialogs. The helpers trigger actions by object name,
 * type with real key events, and read messages from the window's current language file, so
 * expected texts follow the language in use. Many tests close the window and read Brindle.ini
 * through ProfileFile to check what was kept.
 */
#include "GuiFixture.h"
#include "core/Messages.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextRoutines.h"
#include "fixtures/FixtureSite.h"
#include "support/RunHarness.h"
#include "ui/Skins.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using brindle::ui::MainWindow;
using Kind = RecordingDialogs::Kind;

class TestMainWindow : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void startsWithANewProject();
    void shortcuts_data();
    void shortcuts();
    void shortcutsShowTheirPages_data();
    void shortcutsShowTheirPages();
    void navigationClickAndKeys();
    void newAsksAboutUnsavedChanges_data();
    void newAsksAboutUnsavedChanges();
    void openReadsProjectAndMarksModules();
    void commandsAskWhenAnOpenedProjectWasEdited_data();
    void commandsAskWhenAnOpenedProjectWasEdited();
    void saveAsForcesIniAndUpdatesLabel();
    void saveWithoutProjectFolderFocusesTheField();
    void typedProjectFolderAppliesWhenDone();
    void recentProjects();
    void recentEntryWhoseFileHasGone();
    void autoLoadAtStart();
    void autoLoadOfMissingProject();
    void closingWritesSettingsThenAsks();
    void languageSwitchChangesCaptionsAndMessages();
    void languageSwitchAsksAboutUnsavedChanges_data();
    void languageSwitchAsksAboutUnsavedChanges();
    void noPlaceholderInEitherLanguage_data();
    void noPlaceholderInEitherLanguage();
    void startProcessingFromTheWindow();
    void startProcessingWithoutSettingsFile();
    void logPageListsNewestFirst();
    void logPageDeletesSelectedRows();
    void logPageReportsMissingLogs();
    void logPageOpensTheViewer();
    void addressBox_data();
    void addressBox();
    void documentsOfTheProgram();
    void pagoraInstallations();
    void skinChoice();

  private:
    // The message is looked up in whichever language file the window uses at this moment, so the
    // expected text follows a language switch.
    QString msg(const MainWindow& w, const char* key)
    {
        return LangMessage(QLatin1String(key), w.languageFile());
    }
    // The action is found by object name and triggered directly, the same command a menu entry or
    // shortcut runs, without opening a menu.
    static void trigger(const MainWindow& w, const char* action) { child<QAction>(w, action)->trigger(); }
    // The result is settings text: a GENERAL section with Lang, then any extra GENERAL lines (each
    // ending in a newline), then a LANG section listing two languages. For example,
    // langSettings("DE", "LoadAuto=1\n") yields "[GENERAL]\nLang=DE\nLoadAuto=1\n[LANG]…".
    static QString langSettings(const QString& code, const QString& more = {})
    {
        return QStringLiteral("[GENERAL]\nLang=%1\n%2[LANG]\nDE=Deutsch\nEN=English\n").arg(code, more);
    }
    // The old text is removed by select-all and Delete, then the new text is typed key by key. The
    // field therefore sees each intermediate text, as it would during real typing.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Save is enabled by an edit; this one leaves the project folder empty.
    static void editToEmptyFolder(const MainWindow& w)
    {
        auto* field = child<QLineEdit>(w, "sedtPathSrc");
        typeInto(field, QStringLiteral("x"));
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // The language is found by its display name in the language combo box, and QComboBox::findText
    // returns -1 when no entry matches.
    static int indexOfLanguage(const MainWindow& w, const QString& name)
    {
        return child<QComboBox>(w, "scbSprache")->findText(name);
    }
};

// QtTest calls init before every test. The application palette is global, and skinChoice switches
// to a dark skin, so each test starts again from the first skin.
void TestMainWindow::init()
{
    ui::applySkin(ui::skinNames().first());
}

// With no settings file, the window starts a new project named from the pinned clock, with its
// settings path under Ini/, the first module page shown and selected, Save disabled, Start enabled
// and the recent menu disabled.
void TestMainWindow::startsWithANewProject()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    QVERIFY(d.boxes.empty());
    QCOMPARE(w->projectName(), QStringLiteral("Neu_20241209143905"));
    QCOMPARE(child<QLabel>(*w, "slblProject")->text(), w->projectName());
    QCOMPARE(child<QLineEdit>(*w, "sedtIni")->text(), home.path("Ini/Neu_20241209143905.ini"));
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsLink"));
    QCOMPARE(w->navIndex(), 0);
    QVERIFY(child<QTreeWidget>(*w, "slvNav")->topLevelItem(0)->isSelected());
    QVERIFY(!child<QAction>(*w, "actIniSave")->isEnabled());
    QVERIFY(child<QPushButton>(*w, "sbbtnStart")->isEnabled());
    QVERIFY(!child<QMenu>(*w, "miLastOpened1")->menuAction()->isEnabled());
    QCOMPARE(w->statusPanelText(0), QStringLiteral("Freeware"));
    QCOMPARE(w->statusPanelText(1), QStringLiteral("DE"));
    QCOMPARE(w->statusPanelText(2), QStringLiteral("Skin: clean card (internal)"));
    QCOMPARE(w->statusPanelText(3), home.path("Ini/Neu_20241209143905.ini"));
    // The version label has exactly four lines: program name, release, program version and the
    // supported release range.
    QCOMPARE(child<QLabel>(*w, "slblVersion")->text().split(u'\n'),
             (QStringList{"Brindlework", "Release 4.0", "Version " + ProgramVersion(),
                          "Supports Pagora Rel. 9-16"}));
    QCOMPARE(w->windowTitle(), QStringLiteral("Brindlework"));
    // The shipped settings file became UTF-16 on this first start.
    QFile ini(home.path("Brindle.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.read(2) == QByteArray("\xFE\xFF", 2));
}

// Each row pairs an action's object name with its expected shortcut text. An empty text means no
// shortcut, because QKeySequence("") is empty.
void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("keys");
    const std::pair<const char*, const char*> table[] = {
        {"actIniNew", "Ctrl+N"},
        {"actIniOpen", "Ctrl+O"},
        {"actIniSave", "Ctrl+S"},
        {"actIniSaveAs", ""},
        {"actIniClose", "Ctrl+W"},
        {"actStartProject", "Ctrl+J"},
        {"actModuleLinkProject", "Ctrl+Shift+P"},
        {"actModuleBGImg", "Ctrl+Shift+I"},
        {"actModuleHeader", "Ctrl+Shift+H"},
        {"actModuleFooter", "Ctrl+Shift+F"},
        {"actModuleKeySL", "Ctrl+Shift+K"},
        {"actModuleSitemap", "Ctrl+Shift+S"},
        {"actModuleRobot", "Ctrl+Shift+R"},
        {"actModuleTable", "Ctrl+Shift+T"},
        {"actModuleHideMenuItem", "Ctrl+Shift+M"},
        {"actModuleBackToTop", ""},
        {"actModuleTabs", ""},
        {"actModuleNSCR", "Ctrl+Shift+C"},
        {"actModuleTabsRD", ""},
        {"actModuleEditor", "Ctrl+E"},
        {"actLog", "Ctrl+L"},
        {"actOpt", "Ctrl+T"},
        {"actInfo", "Ctrl+I"},
        {"actInfoNext", ""},
        {"actInfoPrev", ""},
        {"actEaRModules", ""},
        {"actEaRBackToTop", "Ctrl+Shift+B"},
        {"actEaRTabsRD", "Ctrl+Shift+D"},
        {"actPV", "Ctrl+P"},
        {"actShowBatch", "Ctrl+B"},
        {"actDeadLinks", ""},
        {"actCheckForUpdates", ""},
        {"actSupportMail", ""},
        {"actHelp", "F1"},
        {"actEBK1", "Ctrl+F1"},
        {"actEBook", ""},
        {"actSkinDownload", ""},
        {"actStartPGR", ""},
        {"actPGRNew", ""},
        {"actPGRDel", ""},
        {"actOpenSrcFolder", ""},
        {"actCloseProggi", "Ctrl+Q"},
    };
    // Each row is named after its action, so a failure shows which shortcut differs.
    for (const auto& [action, keys] : table)
        QTest::newRow(action) << QString::fromLatin1(action) << QString::fromLatin1(keys);
}

void TestMainWindow::shortcuts()
{
    QFETCH(QString, action);
    QFETCH(QString, keys);
    GuiHome home;
    RecordingDialogs d;
    // Built directly rather than through startWindow, since only the actions and their shortcuts
    // are inspected.
    MainWindow w(home.home(), d);
    auto* a = w.findChild<QAction*>(action);
    QVERIFY(a);
    QCOMPARE(a->shortcut(), QKeySequence(keys));
    // A shortcut works without the menu being open: the window itself carries the command.
    QVERIFY(w.actions().contains(a));
}

// navIndex is the row in slvNav that the page belongs to. -1 marks a page outside the navigation
// list, which then has no selected row.
void TestMainWindow::shortcutsShowTheirPages_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("navIndex");
    QTest::newRow("sitemap") << "Ctrl+Shift+S"
                             << "stbsSitemap" << 5;
    QTest::newRow("non-scrolling header") << "Ctrl+Shift+C"
                                          << "stbsNSCR" << 11;
    QTest::newRow("hidden menu items") << "Ctrl+Shift+M"
                                       << "stbsHideMenuItem" << 8;
    QTest::newRow("editor") << "Ctrl+E"
                            << "stbsHTML" << -1;
    QTest::newRow("logs") << "Ctrl+L"
                          << "stbsLog" << -1;
    QTest::newRow("options") << "Ctrl+T"
                             << "stbsOptions" << -1;
    QTest::newRow("information") << "Ctrl+I"
                                 << "stbsInfo" << -1;
}

void TestMainWindow::shortcutsShowTheirPages()
{
    QFETCH(QString, keys);
    QFETCH(QString, page);
    QFETCH(int, navIndex);
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    // Shortcuts with window context fire only in the active window, so the test waits for
    // activation before sending keys.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keySequence(w.get(), QKeySequence(keys));
    QCOMPARE(w->currentPageName(), page);
    QCOMPARE(w->navIndex(), navIndex);
    auto* nav = child<QTreeWidget>(*w, "slvNav");
    // A navigation page must select exactly its own row, and any other page must clear the
    // selection.
    QCOMPARE(nav->selectedItems().size(), navIndex < 0 ? 0 : 1);
    if (navIndex >= 0)
        QCOMPARE(nav->indexOfTopLevelItem(nav->selectedItems().first()), navIndex);
}

void TestMainWindow::navigationClickAndKeys()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    auto* nav = child<QTreeWidget>(*w, "slvNav");
    auto* edition3 = child<QCheckBox>(*w, "sckbEdition3");
    // Clicks go to the viewport at the centre of the row's rectangle, because a QTreeWidget takes
    // mouse events through its viewport.
    auto clickRow = [&](int row) {
        const QRect rect = nav->visualItemRect(nav->topLevelItem(row));
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, rect.center());
    };
    clickRow(5);
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsSitemap"));
    QCOMPARE(w->navIndex(), 5);
    // Showing the sitemap page clears the third-edition box, and the note for row 8 stays hidden
    // on this page.
    QVERIFY(!edition3->isChecked()); // the sitemap is no use with the third edition
    QVERIFY(!child<QLabel>(*w, "slblNote12")->isVisibleTo(w.get()));

    // Moving with the keys only says what the module is good for.
    nav->setFocus();
    QTest::keyClick(nav, Qt::Key_Down);
    QCOMPARE(nav->indexOfTopLevelItem(nav->currentItem()), 6);
    QVERIFY(edition3->isChecked());
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsSitemap"));

    // Rows 8, 9 and 11 each show only their own note label, and the loop checks that the other two
    // stay hidden.
    for (const auto& [row, note] : {std::pair{8, "slblNote12"}, {9, "slblNote13"}, {11, "slblNote14"}}) {
        clickRow(row);
        QVERIFY2(child<QLabel>(*w, note)->isVisibleTo(w.get()), note);
        for (const char* other : {"slblNote12", "slblNote13", "slblNote14"})
            if (QLatin1String(other) != QLatin1String(note))
                QVERIFY(!child<QLabel>(*w, other)->isVisibleTo(w.get()));
    }
}

// The answer is stored as an int because that is the column type; newAsksAboutUnsavedChanges casts
// it back to BoxAnswer. Cancel keeps the project, No drops the edit, and Yes saves the edit before
// the new project replaces it.
void TestMainWindow::newAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("cancel keeps the project") << int(BoxAnswer::Cancel) << false << false;
    QTest::newRow("no drops it") << int(BoxAnswer::No) << true << false;
    QTest::newRow("yes saves it first") << int(BoxAnswer::Yes) << true << true;
}

void TestMainWindow::newAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, savedFirst);
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    RecordingDialogs d;
    auto w = startWindow(home, d);
    const QString first = w->document().settingsPath();
    typeInto(child<QLineEdit>(*w, "sedtPathSrc"), site);
    QVERIFY(child<QAction>(*w, "actIniSave")->isEnabled());
    // Moving the document's clock one minute past pinnedNow gives the new project a different name
    // and settings path from the first one, so replacement shows as a changed path.
    w->document().now = [] { return pinnedNow().addSecs(60); };
    d.answers = {BoxAnswer(answer)};
    trigger(*w, "actIniNew");
    QCOMPARE(d.count(Kind::Question), 1);
    // Unlike closing, starting a new project offers Cancel, and a Cancel answer keeps everything.
    QVERIFY(d.boxes.back().withCancel);
    QCOMPARE(d.boxes.back().text, msg(*w, "MsgQuestionSaveChanges"));
    QCOMPARE(w->document().settingsPath() != first, replaced);
    // The first project's settings file exists only when Yes saved it, and then it holds the typed
    // folder.
    QCOMPARE(QFileInfo::exists(first), savedFirst);
    if (savedFirst)
        QCOMPARE(ProfileFile(first).readString("GENERAL", "ProjectFolder"), site);
    if (replaced) {
        QCOMPARE(w->projectName(), QStringLiteral("Neu_20241209144005"));
        QVERIFY(child<QLineEdit>(*w, "sedtPathSrc")->text().isEmpty());
        QCOMPARE(w->currentPageName(), QStringLiteral("stbsLink"));
    } else {
        QCOMPARE(child<QLineEdit>(*w, "sedtPathSrc")->text(), site);
    }
}

// The project file marks two modules through its BGIMAGE and ROBOT sections. After opening,
// modules 1 and 6 are in use and module 0 is not, and the window shows the first module in use,
// the picture page at row 1.
void TestMainWindow::openReadsProjectAndMarksModules()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    const QString path = home.writeProject(
        "shop.ini", site, "[BGIMAGE]\r\nBGImgPath=/pictures/sky.jpg\r\n[ROBOT]\r\nCreate=1\r\nCount=0\r\n");
    RecordingDialogs d;
    QString startFolder;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        // The chooser hook receives the start folder, which the test checks is the Ini folder, and
        // returns the project path without a dialog.
        mw.choosers.openProject = [&](const QString&, const QString& folder) {
            startFolder = folder;
            return path;
        };
    });
    trigger(*w, "actIniOpen");
    QVERIFY(d.boxes.empty());
    QCOMPARE(startFolder, home.path("Ini/"));
    QCOMPARE(w->projectName(), QStringLiteral("shop"));
    QCOMPARE(child<QLabel>(*w, "slblProject")->text(), QStringLiteral("shop"));
    QCOMPARE(child<QLineEdit>(*w, "sedtIni")->text(), path);
    QCOMPARE(child<QLineEdit>(*w, "sedtPathSrc")->text(), site);
    QVERIFY(child<QLabel>(*w, "slblCreatedWith")->text().contains(QLatin1String("13.0.4.10")));
    QCOMPARE(w->statusPanelText(3), path);
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsPict"));
    QCOMPARE(w->navIndex(), 1);
    QVERIFY(w->document().inUse(1) && w->document().inUse(6) && !w->document().inUse(0));
    auto* nav = child<QTreeWidget>(*w, "slvNav");
    QVERIFY(nav->topLevelItem(1)->isSelected());
    // The row of a module in use gets a different icon from an unused one, so the test compares
    // the icons' cache keys.
    QVERIFY(nav->topLevelItem(1)->icon(0).cacheKey() != nav->topLevelItem(0)->icon(0).cacheKey());
    QVERIFY(!child<QAction>(*w, "actIniSave")->isEnabled()); // a project just read holds no changes
    QVERIFY(child<QAction>(*w, "actOpenSrcFolder")->isEnabled());
    QCOMPARE(w->recentProjects(), QStringList{path});
    QVERIFY(child<QMenu>(*w, "miLastOpened1")->menuAction()->isEnabled());
}

// Open and New offer Cancel in their question. Close offers only Yes or No.
void TestMainWindow::commandsAskWhenAnOpenedProjectWasEdited_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withCancel");
    QTest::newRow("open") << "actIniOpen" << true;
    QTest::newRow("new") << "actIniNew" << true;
    QTest::newRow("close") << "actIniClose" << false;
}

void TestMainWindow::commandsAskWhenAnOpenedProjectWasEdited()
{
    QFETCH(QString, command);
    QFETCH(bool, withCancel);
    GuiHome home;
    const QString site = home.path("site");
    const QString other = home.path("other");
    writeFixtureSite(site);
    writeFixtureSite(other);
    const QString path = home.writeProject("shop.ini", site);
    RecordingDialogs d;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.openProject = [&](const QString&, const QString&) { return path; };
    });
    // Opening the same project twice without an edit asks no question; only the later folder edit
    // makes each command ask once.
    trigger(*w, "actIniOpen");
    // Reading a project and opening it again asks nothing: there is nothing to lose.
    trigger(*w, "actIniOpen");
    QCOMPARE(d.count(Kind::Question), 0);

    typeInto(child<QLineEdit>(*w, "sedtPathSrc"), other);
    d.answers = {BoxAnswer::No};
    trigger(*w, command.toLatin1().constData());
    QCOMPARE(d.count(Kind::Question), 1);
    QCOMPARE(d.boxes.back().withCancel, withCancel);
    // The answer No leaves the file with its original folder.
    QCOMPARE(ProfileFile(path).readString("GENERAL", "ProjectFolder"), site); // No: not saved
}

// The save chooser returns a .txt name, and the project is stored under the same base name with
// .ini instead. No .txt file is written.
void TestMainWindow::saveAsForcesIniAndUpdatesLabel()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    QDir().mkpath(home.path("elsewhere"));
    RecordingDialogs d;
    QString suggested;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.saveProject = [&](const QString&, const QString& suggestion) {
            suggested = suggestion;
            return home.path("elsewhere/shop.txt");
        };
    });
    typeInto(child<QLineEdit>(*w, "sedtPathSrc"), site);
    trigger(*w, "actIniSaveAs");
    QVERIFY(d.boxes.empty());
    // The suggestion passed to the chooser is the current settings path of the new project.
    QCOMPARE(suggested, home.path("Ini/Neu_20241209143905.ini"));
    const QString stored = home.path("elsewhere/shop.ini");
    QVERIFY(QFileInfo(stored).isFile());
    QVERIFY(!QFileInfo::exists(home.path("elsewhere/shop.txt")));
    QCOMPARE(ProfileFile(stored).readString("GENERAL", "ProjectFolder"), site);
    QCOMPARE(child<QLineEdit>(*w, "sedtIni")->text(), stored);
    QCOMPARE(child<QLabel>(*w, "slblProject")->text(), QStringLiteral("shop"));
    QCOMPARE(w->statusPanelText(3), stored);
    QCOMPARE(w->recentProjects().first(), stored);
    QVERIFY(!child<QAction>(*w, "actIniSave")->isEnabled());
}

void TestMainWindow::saveWithoutProjectFolderFocusesTheField()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    // QApplication::focusWidget reports focus only inside the active window, so the window is
    // activated before the focus checks.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Save and Save As behave alike here. With an empty folder, each shows one box whose operation
    // is the action name plus "Execute", then moves focus to the folder field; focus starts on
    // sbtnNew so the move can be seen. No settings file is written.
    for (const char* command : {"actIniSave", "actIniSaveAs"}) {
        d.clear();
        editToEmptyFolder(*w);
        QVERIFY(child<QAction>(*w, command)->isEnabled());
        child<QWidget>(*w, "sbtnNew")->setFocus();
        trigger(*w, command);
        QCOMPARE(d.boxes.size(), size_t(1));
        QCOMPARE(d.boxes[0].operation, QLatin1String(command) + QStringLiteral("Execute"));
        QCOMPARE(d.boxes[0].text, msg(*w, "MsgErrorSaveIni"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, "sedtPathSrc"));
    }
    QVERIFY(!QFileInfo::exists(w->document().settingsPath()));
}

void TestMainWindow::typedProjectFolderAppliesWhenDone()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    RecordingDialogs d;
    auto w = startWindow(home, d);
    auto* field = child<QLineEdit>(*w, "sedtPathSrc");
    // Every prefix of this path is an existing folder without a start page at some point.
    typeInto(field, home.home());
    QVERIFY(d.boxes.empty());
    QVERIFY(child<QAction>(*w, "actIniSave")->isEnabled());
    // No box appears while typing. Return commits the folder, and the home folder has no start
    // page, so release detection reports once under "_GetRelease".
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(d.boxes.size(), size_t(1)); // one release detection, for the folder typed
    QCOMPARE(d.boxes[0].operation, QStringLiteral("_GetRelease"));

    d.clear();
    // The fixture site commits without a box, and release 13 is detected from it.
    typeInto(field, site);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(d.boxes.empty());
    QCOMPARE(w->document().projectFolder(), site);
    QCOMPARE(w->document().release(), 13);
    QVERIFY(child<QAction>(*w, "actOpenSrcFolder")->isEnabled());
    trigger(*w, "actOpenSrcFolder");
    QCOMPARE(d.opened, QStringList{site});
    d.openSucceeds = false;
    trigger(*w, "actOpenSrcFolder");
    QVERIFY(d.boxes.empty()); // the file manager's refusal is not reported

    // The browse button puts the chosen folder in with a separator at its end.
    w->choosers.folder = [&](const QString&, const QString& start) {
        return start == site ? home.path("site") : QString();
    };
    child<QToolButton>(*w, "sbtnPathProject")->click();
    QCOMPARE(field->text(), site + u'/');
    QCOMPARE(w->document().projectFolder(), site + u'/');
}

// Eleven projects are opened in turn. The recent menu keeps ten, newest first, so projects[10]
// leads and projects[0] falls off the end.
void TestMainWindow::recentProjects()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    QStringList projects;
    for (int i = 1; i <= 11; ++i)
        projects << home.writeProject(QStringLiteral("p%1.ini").arg(i), site);
    RecordingDialogs d;
    QString next;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.openProject = [&](const QString&, const QString&) { return next; };
    });
    for (const QString& p : projects) {
        next = p;
        trigger(*w, "actIniOpen");
    }
    auto* menu = child<QMenu>(*w, "miLastOpened1");
    QCOMPARE(menu->actions().size(), 10);
    QCOMPARE(menu->actions().first()->data().toString(), projects[10]);
    QCOMPARE(menu->actions().last()->data().toString(), projects[1]); // the first one went

    // A recent entry opens its project and moves to the top.
    menu->actions()[4]->trigger();
    QCOMPARE(w->document().settingsPath(), projects[6]);
    QCOMPARE(menu->actions().first()->data().toString(), projects[6]);
    QCOMPARE(menu->actions().size(), 10);

    // Opening the same project again leaves one entry for it.
    next = projects[6];
    trigger(*w, "actIniOpen");
    QCOMPARE(w->recentProjects().count(projects[6]), 1);
    QVERIFY(d.boxes.empty());

    // Closing writes the recent list to LASTUSED, newest as entry 1, and also records the open
    // project as GENERAL Last.
    w->close();
    const ProfileFile ini(home.path("Brindle.ini"));
    QCOMPARE(ini.readInteger("LASTUSED", "Count"), 10);
    QCOMPARE(ini.readString("LASTUSED", "1"), projects[6]);
    QCOMPARE(ini.readString("GENERAL", "Last"), projects[6]);
}

// The project is opened so it enters the recent list, and a new project replaces it before its
// file is deleted.
void TestMainWindow::recentEntryWhoseFileHasGone()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    const QString path = home.writeProject("gone.ini", site);
    RecordingDialogs d;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.openProject = [&](const QString&, const QString&) { return path; };
    });
    trigger(*w, "actIniOpen");
    trigger(*w, "actIniNew");
    QFile::remove(path);
    const QString shown = w->document().settingsPath();
    auto* menu = child<QMenu>(*w, "miLastOpened1");
    // Choosing the dead entry shows one Info box made of MsgMenuItemClick1, the path and
    // MsgMenuItemClick2, then drops the entry. The menu is left empty and disabled, and the shown
    // project does not change.
    menu->actions().first()->trigger();
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].kind, Kind::Info);
    QCOMPARE(d.boxes[0].text,
             msg(*w, "MsgMenuItemClick1") + " \r\n" + path + "\r\n" + msg(*w, "MsgMenuItemClick2"));
    QVERIFY(menu->actions().isEmpty());
    QVERIFY(!menu->menuAction()->isEnabled());
    QCOMPARE(w->document().settingsPath(), shown); // the open project stays
}

// With LoadAuto=1 and a Last path, the project is read at start without any box. The window shows
// the robot page marked by its ROBOT section and ticks sckbLastIni. An automatic load does not add
// the project to the recent list.
void TestMainWindow::autoLoadAtStart()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    const QString path = home.writeProject("shop.ini", site, "[ROBOT]\r\nCreate=1\r\n");
    home.writeAppSettings(langSettings("DE", "LoadAuto=1\nLast=" + path + "\n"));
    RecordingDialogs d;
    auto w = startWindow(home, d);
    QVERIFY(d.boxes.empty());
    QCOMPARE(w->document().settingsPath(), path);
    QCOMPARE(w->projectName(), QStringLiteral("shop"));
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsRobot"));
    QVERIFY(child<QCheckBox>(*w, "sckbLastIni")->isChecked());
    QVERIFY(!child<QAction>(*w, "actIniSave")->isEnabled());
    QVERIFY(w->recentProjects().isEmpty());
}

// The missing file gives one ReadIni box built from MsgFile5, the path and MsgFile7. The window
// falls back to the link page with no row selected and navIndex -1.
void TestMainWindow::autoLoadOfMissingProject()
{
    GuiHome home;
    const QString gone = home.path("Ini/gone.ini");
    home.writeAppSettings(langSettings("DE", "LoadAuto=1\nLast=" + gone + "\n"));
    RecordingDialogs d;
    auto w = startWindow(home, d);
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].operation, QStringLiteral("ReadIni"));
    QCOMPARE(d.boxes[0].text, msg(*w, "MsgFile5") + gone + msg(*w, "MsgFile7"));
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsLink"));
    QVERIFY(child<QTreeWidget>(*w, "slvNav")->selectedItems().isEmpty());
    QCOMPARE(w->navIndex(), -1);
}

// Closing after an edit asks once, without Cancel. The answer No keeps the project file unchanged,
// and the files in Temp are removed.
void TestMainWindow::closingWritesSettingsThenAsks()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    const QString path = home.writeProject("shop.ini", site);
    home.write("Temp/page.html", "x");
    home.write("Temp/data.tmp", "x");
    RecordingDialogs d;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.openProject = [&](const QString&, const QString&) { return path; };
    });
    trigger(*w, "actIniOpen");
    child<QCheckBox>(*w, "sckbShowLog")->setChecked(true);
    child<QCheckBox>(*w, "sckbLastIni")->setChecked(true);
    typeInto(child<QLineEdit>(*w, "sedtPathSrc"), home.path("elsewhere"));
    d.answers = {BoxAnswer::No};
    d.clear();
    QVERIFY(w->close());
    QCOMPARE(d.count(Kind::Question), 1);
    QVERIFY(!d.boxes.back().withCancel);
    QCOMPARE(ProfileFile(path).readString("GENERAL", "ProjectFolder"), site);
    QVERIFY(!QFileInfo::exists(home.path("Temp/page.html")));
    QVERIFY(!QFileInfo::exists(home.path("Temp/data.tmp")));

    const ProfileFile ini(home.path("Brindle.ini"));
    QCOMPARE(ini.readInteger("GENERAL", "UTF"), 1);
    QCOMPARE(ini.readString("GENERAL", "Lang"), QStringLiteral("DE"));
    QCOMPARE(ini.readString("GENERAL", "Last"), path);
    QCOMPARE(ini.readString("GENERAL", "ShowLog"), QStringLiteral("1"));
    QCOMPARE(ini.readString("GENERAL", "LoadAuto"), QStringLiteral("1"));
    // The default of 99 makes the check fail unless Tab was actually written as 0.
    QCOMPARE(ini.readInteger("GENERAL", "Tab", 99), 0);
    QCOMPARE(ini.readString("GENERAL", "Skin"), QStringLiteral("clean card (internal)"));
    QVERIFY(ini.hasKey("GENERAL", "Top") && ini.hasKey("GENERAL", "Left"));
    QCOMPARE(ini.readString("LASTUSED", "1"), path);
    QVERIFY(ini.sectionExists("LANG"));
}

// The German texts come first, then English is chosen. With nothing unsaved, no question is asked.
void TestMainWindow::languageSwitchChangesCaptionsAndMessages()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    QCOMPARE(child<QAction>(*w, "actIniNew")->text(), QStringLiteral("Neu"));
    QCOMPARE(child<QGroupBox>(*w, "sgbGeneral")->title(), QStringLiteral("Projekt"));
    QCOMPARE(child<QLabel>(*w, "slblPathSrc")->text(), QStringLiteral("Projektordner"));
    const QString name = w->projectName();

    chooseEntry(child<QComboBox>(*w, "scbSprache"), indexOfLanguage(*w, "English"));
    QVERIFY(d.boxes.empty()); // nothing unsaved, nothing to ask
    QCOMPARE(w->language(), QStringLiteral("EN"));
    QCOMPARE(w->languageFile(), home.langFile("EN"));
    QCOMPARE(w->statusPanelText(1), QStringLiteral("EN"));
    // Actions, tool buttons, group boxes, labels, navigation rows and page titles all change,
    // while the project name stays. The version label keeps its four lines.
    QCOMPARE(child<QAction>(*w, "actIniNew")->text(), QStringLiteral("New"));
    QCOMPARE(child<QToolButton>(*w, "sbtnNew")->text(), QStringLiteral("New"));
    QCOMPARE(child<QGroupBox>(*w, "sgbGeneral")->title(), QStringLiteral("Project"));
    QCOMPARE(child<QLabel>(*w, "slblPathSrc")->text(), QStringLiteral("Project folder"));
    QCOMPARE(child<QTreeWidget>(*w, "slvNav")->topLevelItem(0)->text(0), QStringLiteral("Project links"));
    QCOMPARE(child<QWidget>(*w, "stbsLink")->windowTitle(), QStringLiteral("Project links"));
    QCOMPARE(child<QLabel>(*w, "slblProject")->text(), name);
    QVERIFY(child<QTreeWidget>(*w, "slvNav")->isVisible());
    QCOMPARE(child<QLabel>(*w, "slblVersion")->text().count(u'\n'), 3);

    // Messages follow at once.
    editToEmptyFolder(*w);
    trigger(*w, "actIniSave");
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes.back().text, LangMessage("MsgErrorSaveIni", home.langFile("EN")));
    QVERIFY(d.boxes.back().text.startsWith(QLatin1String("Please")));

    // The chosen language is written to the settings file on close.
    w->close();
    QCOMPARE(ProfileFile(home.path("Brindle.ini")).readString("GENERAL", "Lang"), QStringLiteral("EN"));
}

// Cancel keeps German and the edit. No switches and reads the project file again, so the edit is
// lost. Yes saves the edit and then switches.
void TestMainWindow::languageSwitchAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("editKept");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel keeps language and edits") << int(BoxAnswer::Cancel) << "DE" << true << false;
    QTest::newRow("no reads the file again") << int(BoxAnswer::No) << "EN" << false << false;
    QTest::newRow("yes saves, then switches") << int(BoxAnswer::Yes) << "EN" << true << true;
}

void TestMainWindow::languageSwitchAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(QString, language);
    QFETCH(bool, editKept);
    QFETCH(bool, saved);
    GuiHome home;
    const QString site = home.path("site");
    const QString other = home.path("other");
    writeFixtureSite(site);
    writeFixtureSite(other);
    const QString path = home.writeProject("shop.ini", site);
    RecordingDialogs d;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.openProject = [&](const QString&, const QString&) { return path; };
    });
    trigger(*w, "actIniOpen");
    typeInto(child<QLineEdit>(*w, "sedtPathSrc"), other);
    d.answers = {BoxAnswer(answer)};
    auto* chooser = child<QComboBox>(*w, "scbSprache");
    chooseEntry(chooser, indexOfLanguage(*w, "English"));
    QCOMPARE(d.count(Kind::Question), 1);
    QVERIFY(d.boxes.back().withCancel);
    QCOMPARE(w->language(), language);
    // On Cancel the combo box returns to the German entry, so the chooser and the language agree.
    QCOMPARE(chooser->currentText(), language == QLatin1String("DE") ? QStringLiteral("Deutsch") : "English");
    QCOMPARE(child<QLineEdit>(*w, "sedtPathSrc")->text(), editKept ? other : site);
    QCOMPARE(ProfileFile(path).readString("GENERAL", "ProjectFolder"), saved ? other : site);
    QCOMPARE(w->document().settingsPath(), path);
}

// There is no language file for XX in the test home, so the window keeps its underscore
// placeholders, and the test expects more than 50 of them.
void TestMainWindow::noPlaceholderInEitherLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("placeholders");
    QTest::newRow("German") << "DE" << false;
    QTest::newRow("English") << "EN" << false;
    // Without a language file the window shows its placeholders: the walk does find them.
    QTest::newRow("no language file") << "XX" << true;
}

void TestMainWindow::noPlaceholderInEitherLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, placeholders);
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    const QString path = home.writeProject("shop.ini", site);
    // The auto-loaded project, one Pagora installation and one log fill more of the window, so the
    // walk meets more texts.
    home.writeAppSettings(langSettings(language, "LoadAuto=1\nLast=" + path + "\nPGRA=0\n") +
                          "[PGRA]\nCount=1\nItem1=Pagora 13\nPath1=/opt/pagora\n");
    home.write("Prot/prot_1.txt", "Start\r\nProject Folder: x\r\nProject: Shop\r\n");
    RecordingDialogs d;
    auto w = startWindow(home, d);
    trigger(*w, "actLog");
    // Each entry's text is taken from the part after its first tab, and an underscore at its start
    // marks a placeholder. Over 300 entries show that the walk covered the window.
    const QStringList texts = visibleTexts(*w);
    QVERIFY2(texts.size() > 300, qPrintable(QString::number(texts.size())));
    QStringList found;
    for (const QString& entry : texts)
        if (entry.section(u'\t', 1).startsWith(u'_'))
            found << entry;
    if (placeholders)
        QVERIFY(found.size() > 50);
    else
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QVERIFY(d.count(Kind::Error) == 0);
}

// ShowLog=1 in the settings makes a run show its log through the showLogViewer hook, which the
// test replaces to record the log file.
void TestMainWindow::startProcessingFromTheWindow()
{
    GuiHome home;
    const QString site = home.path("site");
    writeFixtureSite(site);
    const QString path = home.writeProject("shop.ini", site);
    home.writeAppSettings(langSettings("EN", "ShowLog=1\n"));
    RecordingDialogs d;
    QStringList shownLogs;
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.openProject = [&](const QString&, const QString&) { return path; };
        mw.showLogViewer = [&](const QString& log) { shownLogs << log; };
    });
    trigger(*w, "actIniOpen");
    // Ticking the box counts as a change, which enables Save before the run starts.
    child<QCheckBox>(*w, "sckbStartProject")->click();
    QVERIFY(child<QAction>(*w, "actIniSave")->isEnabled());
    child<QPushButton>(*w, "sbbtnStart")->click();

    // A finished run shows one Info box with Msg_ReadyCaption and opens the site's index page. The
    // log's third line names the project folder, and its last line is "Ready".
    QCOMPARE(d.count(Kind::Info), 1);
    QCOMPARE(d.boxes.back().text, LangMessage("Msg_ReadyCaption", home.langFile("EN")));
    QCOMPARE(d.opened, QStringList{site + QStringLiteral("/index.html")});
    QCOMPARE(shownLogs.size(), 1);
    const QStringList lines = RunHarness::logLines(shownLogs[0]);
    QCOMPARE(lines.value(2), QStringLiteral("Project: site"));
    QCOMPARE(lines.last(), QStringLiteral("Ready"));
    QVERIFY(RunHarness::pageLines(site + "/index.html")
                .contains(QStringLiteral("<!-- edited by Brindlework -->")));
    // The run reads the file on disk; it neither saves the project nor clears its change.
    QVERIFY(child<QAction>(*w, "actIniSave")->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Without the option the log is not shown.
    child<QCheckBox>(*w, "sckbShowLog")->setChecked(false);
    // The second run starts from the action with ShowLog off, and the viewer count stays at one.
    writeFixtureSite(site);
    w->findChild<QAction*>("actStartProject")->trigger();
    QCOMPARE(shownLogs.size(), 1);
}

// A new project has no settings file on disk yet. Starting shows one Info box built from MsgFile1,
// MsgFile3 and the settings path, and no log appears in Prot.
void TestMainWindow::startProcessingWithoutSettingsFile()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    trigger(*w, "actStartProject");
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].kind, Kind::Info);
    QCOMPARE(d.boxes[0].text,
             msg(*w, "MsgFile1") + " " + msg(*w, "MsgFile3") + "\r\n" + w->document().settingsPath());
    QVERIFY(QDir(home.path("Prot")).entryList(QDir::Files).isEmpty());
}

namespace
{
// The log is written under Prot, and its modification time is set minutesAgo minutes before now.
// The log page sorts by this time.
void writeLog(const GuiHome& home, const QString& name, const QByteArray& text, int minutesAgo)
{
    const QString path = home.write("Prot/" + name, text);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                          QFileDevice::FileModificationTime));
}
} // namespace

// The log ages are 30, 20 and 10 minutes. other.txt does not start with "prot_" and is not listed,
// so three rows show, newest first: c, b, a.
void TestMainWindow::logPageListsNewestFirst()
{
    GuiHome home;
    writeLog(home, "prot_a.txt", "Start\r\nProject Folder: /s/Shop/\r\nProject: Shop\r\nReady\r\n", 30);
    writeLog(home, "prot_b.txt", "Start\r\nProject Folder: /s/x/\r\n", 20);
    writeLog(home, "prot_c.txt", "Start\r\nProject Folder: /s/Blog\r\nproject: Blog\r\n", 10);
    writeLog(home, "other.txt", "Project: Other\r\n", 5);
    RecordingDialogs d;
    auto w = startWindow(home, d);
    trigger(*w, "actLog");
    QVERIFY(d.boxes.empty());
    QCOMPARE(w->currentPageName(), QStringLiteral("stbsLog"));
    QCOMPARE(w->navIndex(), -1);
    auto* grid = child<QTreeWidget>(*w, "sgrdLog");
    QCOMPARE(grid->topLevelItemCount(), 3);
    // The project column comes from a "Project:" line, found in either case ("project: Blog"), and
    // not from the folder line: prot_b has a folder but no such line, so its cell is empty.
    const QStringList expected[] = {
        {"1", "prot_c.txt", "Blog"}, {"2", "prot_b.txt", ""}, {"3", "prot_a.txt", "Shop"}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid->topLevelItem(i)->text(c), expected[i][c]);
    QVERIFY(!grid->topLevelItem(0)->text(3).isEmpty());
    QVERIFY(grid->topLevelItem(0)->isSelected());
    QCOMPARE(grid->headerItem()->text(2), QStringLiteral("Projekt"));

    // A new project empties the list.
    trigger(*w, "actIniNew");
    QCOMPARE(grid->topLevelItemCount(), 0);
}

void TestMainWindow::logPageDeletesSelectedRows()
{
    GuiHome home;
    // The log ages are 10, 20, 30 and 40 minutes, so prot_1 is the newest and fills row 0, and
    // prot_4 fills row 3.
    for (int i = 1; i <= 4; ++i)
        writeLog(home, QStringLiteral("prot_%1.txt").arg(i), "Start\r\n", 10 * i);
    RecordingDialogs d;
    auto w = startWindow(home, d);
    trigger(*w, "actLog");
    auto* grid = child<QTreeWidget>(*w, "sgrdLog");
    QCOMPARE(grid->topLevelItem(0)->text(1), QStringLiteral("prot_1.txt"));
    grid->clearSelection();
    grid->topLevelItem(0)->setSelected(true);
    grid->topLevelItem(3)->setSelected(true);

    // The first delete is answered No, and the rows and files stay.
    d.answers = {BoxAnswer::No};
    trigger(*w, "actLogDelete");
    QCOMPARE(grid->topLevelItemCount(), 4);
    QVERIFY(QFileInfo::exists(home.path("Prot/prot_1.txt")));

    d.answers = {BoxAnswer::Yes};
    trigger(*w, "actLogDelete");
    QCOMPARE(d.count(Kind::Question), 2);
    QVERIFY(!d.boxes.back().withCancel);
    QCOMPARE(d.boxes.back().text, msg(*w, "MsgQuestionDelLogs"));
    // After Yes, the selected first and last logs are gone from the list and from disk. prot_2 and
    // prot_3 remain in that order.
    QCOMPARE(grid->topLevelItemCount(), 2);
    QCOMPARE(grid->topLevelItem(0)->text(1), QStringLiteral("prot_2.txt"));
    QCOMPARE(grid->topLevelItem(1)->text(1), QStringLiteral("prot_3.txt"));
    QVERIFY(!QFileInfo::exists(home.path("Prot/prot_1.txt")));
    QVERIFY(!QFileInfo::exists(home.path("Prot/prot_4.txt")));

    // A log that went meanwhile is reported and keeps its row; the others still go.
    QFile::remove(home.path("Prot/prot_2.txt"));
    grid->topLevelItem(0)->setSelected(true);
    grid->topLevelItem(1)->setSelected(true);
    d.answers = {BoxAnswer::Yes};
    d.clear();
    trigger(*w, "actLogDelete");
    QCOMPARE(d.count(Kind::Warning), 1);
    QCOMPARE(d.boxes.back().text, msg(*w, "MsgFile5") + home.path("Prot/prot_2.txt") + msg(*w, "MsgFile6"));
    QCOMPARE(grid->topLevelItemCount(), 1);
    QCOMPARE(grid->topLevelItem(0)->text(1), QStringLiteral("prot_2.txt"));
    QVERIFY(!QFileInfo::exists(home.path("Prot/prot_3.txt")));

    // Nothing selected: nothing asked.
    grid->clearSelection();
    d.clear();
    trigger(*w, "actLogDelete");
    QVERIFY(d.boxes.empty());
}

void TestMainWindow::logPageReportsMissingLogs()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    // The log is written after the window has started, so only the first visit to the log page
    // lists it.
    writeLog(home, "prot_x.txt", "Project: Kept\r\n", 1);
    trigger(*w, "actLog");
    auto* grid = child<QTreeWidget>(*w, "sgrdLog");
    QCOMPARE(grid->topLevelItemCount(), 1);

    // Prot still exists but is empty: an Info box from MsgFolder1 and MsgFolder2 appears, and the
    // list keeps its old row.
    QFile::remove(home.path("Prot/prot_x.txt"));
    trigger(*w, "actLog");
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].kind, Kind::Info);
    QCOMPARE(d.boxes[0].text, msg(*w, "MsgFolder1") + home.path("Prot/") + msg(*w, "MsgFolder2"));
    QCOMPARE(grid->topLevelItemCount(), 1); // the list keeps what it showed

    // When Prot itself is gone, the page reports an error under "_ReadLogs", built from MsgFile9
    // and MsgFile8.
    QDir(home.path("Prot")).removeRecursively();
    d.clear();
    trigger(*w, "actLog");
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].operation, QStringLiteral("_ReadLogs"));
    QCOMPARE(d.boxes[0].text, msg(*w, "MsgFile9") + home.path("Prot/") + msg(*w, "MsgFile8"));
}

void TestMainWindow::logPageOpensTheViewer()
{
    GuiHome home;
    writeLog(home, "prot_old.txt", "Start\r\n", 20);
    writeLog(home, "prot_new.txt", "Start\r\n", 10);
    RecordingDialogs d;
    QStringList shown;
    auto w = startWindow(home, d,
                         [&](MainWindow& mw) { mw.showLogViewer = [&](const QString& f) { shown << f; }; });
    trigger(*w, "actLog");
    auto* grid = child<QTreeWidget>(*w, "sgrdLog");
    // Return opens the selected row, which is the newest log.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(shown, QStringList{home.path("Prot/prot_new.txt")});

    // A click and a double click on the second row open the older log. The action then opens the
    // selected log again, so three opens are recorded.
    const QRect second = grid->visualItemRect(grid->topLevelItem(1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(shown.last(), home.path("Prot/prot_old.txt"));

    trigger(*w, "actLogOpen");
    QCOMPARE(shown.size(), 3);
}

// A URL or a bare host passes as typed. A folder, with or without a trailing separator, gets
// slashes and "/index.html", so C:\Sites\Shop becomes C:/Sites/Shop/index.html. A page path with
// backslashes stays as typed. @HOME@ stands for the test home and is replaced before use.
void TestMainWindow::addressBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");
    QTest::newRow("address") << "https://www.example.org/shop"
                             << "https://www.example.org/shop";
    QTest::newRow("windows folder") << "C:\\Sites\\Shop"
                                    << "C:/Sites/Shop/index.html";
    QTest::newRow("windows folder with separator") << "C:\\Sites\\Shop\\"
                                                   << "C:/Sites/Shop/index.html";
    QTest::newRow("page with backslash") << "C:\\Sites\\Shop\\kontakt.html"
                                         << "C:\\Sites\\Shop\\kontakt.html";
    QTest::newRow("host only") << "www.example.org"
                               << "www.example.org";
    QTest::newRow("local folder") << "@HOME@site"
                                  << "@HOME@site/index.html";
}

void TestMainWindow::addressBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    GuiHome home;
    QDir().mkpath(home.path("site"));
    typed.replace("@HOME@", home.home());
    opened.replace("@HOME@", home.home());
    // One stored address fills the box, and the button stays disabled until text is typed.
    home.writeAppSettings(langSettings("DE") + "[Browser]\nBrowser0=https://old.example/\n");
    RecordingDialogs d;
    auto w = startWindow(home, d);
    auto* box = child<QComboBox>(*w, "scbBrowser");
    auto* button = child<QPushButton>(*w, "sbtnBrowser");
    QCOMPARE(box->count(), 1);
    QVERIFY(!button->isEnabled());
    box->setEditText(typed);
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(d.opened, QStringList{opened});
    // The opened address goes to the top of the box, ahead of the stored one.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), opened);

    // Refused: reported, list unchanged.
    d.openSucceeds = false;
    box->setEditText(QStringLiteral("https://refused.example/"));
    button->click();
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].operation, QStringLiteral("sbtnBrowserClick"));
    QCOMPARE(d.boxes[0].text, msg(*w, "MsgErrorGeneral"));
    QCOMPARE(box->count(), 2);

    // Closing writes the addresses newest first: Browser0 holds the one just opened, and Browser1
    // holds the old one.
    w->close();
    const ProfileFile ini(home.path("Brindle.ini"));
    QCOMPARE(ini.readString("Browser", "Browser0"), opened);
    QCOMPARE(ini.readString("Browser", "Browser1"), QStringLiteral("https://old.example/"));
}

void TestMainWindow::documentsOfTheProgram()
{
    GuiHome home;
    home.writeAppSettings(langSettings("EN"));
    home.write("Brindle_QuickStart_DE.pdf", "%PDF");
    const QString book = home.write("books/handbook.epub", "epub");
    RecordingDialogs d;
    auto w = startWindow(home, d);

    // Quick start: the German one stands in for a missing translation.
    trigger(*w, "actHelp");
    QCOMPARE(d.opened.last(), home.path("Brindle_QuickStart_DE.pdf"));
    home.write("Brindle_QuickStart_EN.pdf", "%PDF");
    trigger(*w, "actHelp");
    QCOMPARE(d.opened.last(), home.path("Brindle_QuickStart_EN.pdf"));

    // The history document's name uses the language code in lower case. The test never writes this
    // file, and the test opener records the path regardless.
    child<QPushButton>(*w, "sbtnHistory")->click();
    QCOMPARE(d.opened.last(), home.path("history_brindle_en.pdf"));

    // The e-book action stays disabled until a book has been chosen through actEBook, which also
    // fills sedtEBK1.
    auto* ebook = child<QAction>(*w, "actEBK1");
    QVERIFY(!ebook->isEnabled());
    w->choosers.ebook = [&](const QString&, const QString&) { return book; };
    trigger(*w, "actEBook");
    QCOMPARE(child<QLineEdit>(*w, "sedtEBK1")->text(), book);
    QVERIFY(ebook->isEnabled());
    ebook->trigger();
    QCOMPARE(d.opened.last(), book);
    QVERIFY(d.boxes.empty());

    // More skins: only after the user agreed to go online.
    d.answers = {BoxAnswer::No, BoxAnswer::Yes};
    const int openedBefore = int(d.opened.size());
    trigger(*w, "actSkinDownload");
    QCOMPARE(int(d.opened.size()), openedBefore);
    trigger(*w, "actSkinDownload");
    QCOMPARE(int(d.opened.size()), openedBefore + 1);
    QVERIFY(d.opened.last().startsWith(QLatin1String("https://")));
    QCOMPARE(d.count(Kind::Question), 2);
    QVERIFY(d.boxes[0].text.startsWith(QLatin1String("Dieses Programm nutzt Skins der Version ")));
    QVERIFY(!d.boxes[0].withCancel);
    d.clear();

    // Refusals are reported each in its own way.
    d.openSucceeds = false;
    trigger(*w, "actHelp");
    child<QPushButton>(*w, "sbtnHistory")->click();
    ebook->trigger();
    // Each refusal is reported differently: help through MsgErrorGeneral under "actHelpExecute",
    // history as an Error box with a fixed text, and the e-book under "actEBK1Execute".
    QCOMPARE(d.boxes.size(), size_t(3));
    QCOMPARE(d.boxes[0].operation, QStringLiteral("actHelpExecute"));
    QCOMPARE(d.boxes[0].text, msg(*w, "MsgErrorGeneral"));
    QCOMPARE(d.boxes[1].kind, Kind::Error);
    QCOMPARE(d.boxes[1].text, QStringLiteral("Es ist ein Fehler aufgetreten"));
    QCOMPARE(d.boxes[2].operation, QStringLiteral("actEBK1Execute"));

    w->close();
    QCOMPARE(ProfileFile(home.path("Brindle.ini")).readString("GENERAL", "EBK1"), book);
}

void TestMainWindow::pagoraInstallations()
{
    GuiHome home;
    RecordingDialogs d;
    // The text hook returns a name only for the MsgPGR title and MsgPGR2 prompt, otherwise
    // std::nullopt. The names are taken in order, and the first is blank.
    QStringList names{QStringLiteral("  "), QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    auto w = startWindow(home, d, [&](MainWindow& mw) {
        mw.choosers.text = [&](const QString& title, const QString& prompt) -> std::optional<QString> {
            if (title != msg(mw, "MsgPGR") || prompt != msg(mw, "MsgPGR2"))
                return std::nullopt;
            return names.takeFirst();
        };
    });
    auto* chooser = child<QComboBox>(*w, "scbPGR");
    auto* start = child<QAction>(*w, "actStartPGR");
    QVERIFY(!chooser->isEnabled());
    QVERIFY(!start->isEnabled());

    // This first add, with the blank name, ends with one MsgPGR3 box and no entry.
    trigger(*w, "actPGRNew");
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].text, msg(*w, "MsgPGR3"));
    QCOMPARE(chooser->count(), 0);

    QStringList paths;
    // Each call returns a new path, /opt/pagora1 to /opt/pagora3, in the same order as the names
    // P1 to P3.
    w->choosers.program = [&](const QString&) {
        paths << QStringLiteral("/opt/pagora%1").arg(paths.size() + 1);
        return paths.last();
    };
    for (int i = 0; i < 3; ++i)
        trigger(*w, "actPGRNew");
    auto* list = child<QTreeWidget>(*w, "slvPGR");
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(chooser->count(), 3);
    QVERIFY(chooser->isEnabled());

    // Deleting the middle one; the last one still starts its own program.
    list->setCurrentItem(list->topLevelItem(1));
    d.answers = {BoxAnswer::Yes};
    trigger(*w, "actPGRDel");
    QCOMPARE(d.boxes.back().text, msg(*w, "MsgQuestionDelEntry"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(chooser->itemText(1), QStringLiteral("P3"));
    chooseEntry(chooser, 1);
    QVERIFY(start->isEnabled());
    start->trigger();
    QCOMPARE(d.opened, QStringList{QStringLiteral("/opt/pagora3")});

    d.openSucceeds = false;
    start->trigger();
    QCOMPARE(d.boxes.back().operation, QStringLiteral("actStartPGRExecute"));

    w->close();
    const ProfileFile ini(home.path("Brindle.ini"));
    // The remaining two are saved as items 1 and 2, and GENERAL PGRA keeps the chosen index 1.
    QCOMPARE(ini.readInteger("PGRA", "Count"), 2);
    QCOMPARE(ini.readString("PGRA", "Item2"), QStringLiteral("P3"));
    QCOMPARE(ini.readString("PGRA", "Path2"), QStringLiteral("/opt/pagora3"));
    QCOMPARE(ini.readInteger("GENERAL", "PGRA"), 1);

    // The next start offers them again, with the same one chosen.
    RecordingDialogs d2;
    auto again = startWindow(home, d2);
    QCOMPARE(child<QComboBox>(*again, "scbPGR")->currentText(), QStringLiteral("P3"));
    QVERIFY(child<QAction>(*again, "actStartPGR")->isEnabled());
}

// The dark skin is chosen, shown in status panel 2 and applied to the global palette (lightness
// under 100). It is written to the settings file on close.
void TestMainWindow::skinChoice()
{
    GuiHome home;
    RecordingDialogs d;
    auto w = startWindow(home, d);
    auto* skins = child<QComboBox>(*w, "scbSkin");
    const int dark = skins->findText(QStringLiteral("dark card (internal)"));
    QVERIFY(dark >= 0);
    chooseEntry(skins, dark);
    QCOMPARE(w->statusPanelText(2), QStringLiteral("Skin: dark card (internal)"));
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
    w->close();
    QCOMPARE(ProfileFile(home.path("Brindle.ini")).readString("GENERAL", "Skin"),
             QStringLiteral("dark card (internal)"));

    // The palette is reset to the first skin before the second start, so the dark palette seen
    // afterwards must come from the saved setting.
    ui::applySkin(ui::skinNames().first());
    RecordingDialogs d2;
    auto again = startWindow(home, d2);
    QCOMPARE(again->statusPanelText(2), QStringLiteral("Skin: dark card (internal)"));
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
}

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
