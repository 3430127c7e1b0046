/*
 * Tests the project document that holds one project's settings: creating, opening, saving and
 * closing a project and asking about unsaved changes. Each test builds a `Fixture`, which gives a
 * temporary home, recording dialogs, a language file, a document bound to them, a fixed clock and
 * a generated site folder. Tests call the `act…` and `openPath` methods, then read the written
 * settings back with `ProfileFile` and inspect the recorded message boxes. The expected box texts
 * are the message keys themselves, so the tests check which message was chosen, not its wording. A
 * new project is only named until it is saved, and saving requires a project folder.
 */
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/links/BackgroundImage.h"
#include "support/RunHarness.h"

#include <QFileInfo>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

class TestProjectDocument : public QObject {
    Q_OBJECT
private slots:
    void newProjectIsNamedAndLeavesNoFile();
    void saveNeedsAProjectFolder();
    void saveWritesGeneralAndChangedSectionsOnly();
    void saveAsForcesIniExtension_data();
    void saveAsForcesIniExtension();
    void saveAsWritesEverySectionAndKeepsWizardSections();
    void readIniRedetectsReleaseAndMarksModules();
    void readIniOfMissingFileShowsError();
    void blankPictureErasesSection();
    void openAsksAboutUnsavedChanges_data();
    void openAsksAboutUnsavedChanges();
    void closeAsksWithoutCancelAndStartsNew();
    void failedWriteKeepsChangesForTheNextSave();

private:
    // One fresh document per test. Members are built in declaration order, so `h` exists before
    // `doc` takes its home, dialogs and language file from it.
    struct Fixture {
        RunHarness h;
        ProjectDocument doc{h.home(), h.dialogs, h.langFile()};
        QString site;
        Fixture()
        {
            // Fixes the clock so that the name generated for a new project is the same in every
            // run.
            doc.now = [] { return QDateTime(QDate(2024, 12, 9), QTime(14, 39, 5)); };
            site = h.path(QStringLiteral("site"));
            writeFixtureSite(site);
        }
    };
};

void TestProjectDocument::newProjectIsNamedAndLeavesNoFile()
{
    Fixture f;
    QVERIFY(f.doc.actIniNew());
    // A new project gets a settings path under "Ini/" in the home. Its name is the MsgNew text
    // followed by the fixed time as digits for year, month, day, hour, minute and second.
    QCOMPARE(f.doc.settingsPath(), f.h.path(QStringLiteral("Ini/MsgNew_20241209143905.ini")));
    QCOMPARE(f.doc.projectName(), QStringLiteral("MsgNew_20241209143905"));
    QVERIFY(f.doc.isCreated());
    QVERIFY(!f.doc.isModified());
    // Created and named, but no file exists until the first successful save.
    QVERIFY(!QFileInfo::exists(f.doc.settingsPath()));
    QVERIFY(f.h.dialogs.boxes.empty());
}

void TestProjectDocument::saveNeedsAProjectFolder()
{
    Fixture f;
    f.doc.actIniNew();
    // Without a project folder, save fails with one error box from "actIniSaveExecute" and writes
    // nothing.
    QVERIFY(!f.doc.actIniSave());
    QCOMPARE(f.h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(f.h.dialogs.boxes[0].operation, QStringLiteral("actIniSaveExecute"));
    QCOMPARE(f.h.dialogs.boxes[0].text, QStringLiteral("MsgErrorSaveIni"));
    // Save-as fails the same way even though the callback offers a file name. Its box is the
    // second one recorded.
    QVERIFY(!f.doc.actIniSaveAs([](const QString&) { return QStringLiteral("/tmp/never.ini"); }));
    QCOMPARE(f.h.dialogs.boxes[1].operation, QStringLiteral("actIniSaveAsExecute"));
    QVERIFY(!QFileInfo::exists(f.doc.settingsPath()));
}

void TestProjectDocument::saveWritesGeneralAndChangedSectionsOnly()
{
    Fixture f;
    f.doc.actIniNew();
    // Setting the folder reads the site's release (13 for the default fixture site) and marks the
    // document modified.
    f.doc.setProjectFolder(f.site);
    f.doc.setOpenInBrowser(true);
    QCOMPARE(f.doc.release(), 13);
    QVERIFY(f.doc.isModified());
    QVERIFY(f.doc.actIniSave());
    QVERIFY(!f.doc.isModified());

    const ProfileFile ini(f.doc.settingsPath());
    QCOMPARE(ini.readString("GENERAL", "ProjectFolder"), f.site);
    QCOMPARE(ini.readString("GENERAL", "PGRRelease"), QStringLiteral("Professional 13.0.4.10"));
    QCOMPARE(ini.readInteger("GENERAL", "PGRReleaseNumber"), 13);
    // Booleans are stored as "1".
    QCOMPARE(ini.readString("GENERAL", "OpenInBrowser"), QStringLiteral("1"));
    // A plain save writes GENERAL plus only the sections flagged as changed. The untouched
    // background section is left out.
    QCOMPARE(ini.sections(), QStringList{"GENERAL"}); // BGIMAGE unchanged: not written

    auto* bg = f.doc.section<BackgroundImageSection>();
    bg->picturePath = QStringLiteral("/pictures/sky.jpg");
    // Flags the section so the next plain save writes it. A successful save clears the flag again.
    f.doc.markChanged(*bg);
    QVERIFY(f.doc.actIniSave());
    QCOMPARE(ProfileFile(f.doc.settingsPath()).readString("BGIMAGE", "BGImgPath"), QStringLiteral("/pictures/sky.jpg"));
    QVERIFY(!bg->changed());
}

void TestProjectDocument::saveAsForcesIniExtension_data()
{
    // The file name the save-as callback returns.
    QTest::addColumn<QString>("chosen");
    // The path the document must end up saving to.
    QTest::addColumn<QString>("stored");
    // Any other extension is replaced by ".ini", and a name without one gets ".ini" appended.
    QTest::newRow("txt") << "a/shop.txt" << "a/shop.ini";
    QTest::newRow("none") << "a/shop" << "a/shop.ini";
    // An existing ".INI" in any case is kept as is.
    QTest::newRow("upper case kept") << "a/shop.INI" << "a/shop.INI";
    // A dot in a folder name is not taken for the file's extension: "a.txt/shop" becomes
    // "a.txt/shop.ini".
    QTest::newRow("folder with a dot untouched") << "a.txt/shop.txt" << "a.txt/shop.ini";
    QTest::newRow("folder with a dot, no extension") << "a.txt/shop" << "a.txt/shop.ini";
}

void TestProjectDocument::saveAsForcesIniExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    Fixture f;
    // Both target folders are created, so save-as fails only if the name handling is wrong.
    QDir().mkpath(f.h.path(QStringLiteral("a")));
    QDir().mkpath(f.h.path(QStringLiteral("a.txt")));
    f.doc.actIniNew();
    f.doc.setProjectFolder(f.site);
    QVERIFY(f.doc.actIniSaveAs([&](const QString&) { return f.h.path(chosen); }));
    QCOMPARE(f.doc.settingsPath(), f.h.path(stored));
    QVERIFY(QFileInfo(f.h.path(stored)).isFile());
    // The name as chosen must not have been written, unless it already was the stored name.
    QVERIFY(!QFileInfo::exists(f.h.path(chosen)) || chosen == stored);
}

void TestProjectDocument::saveAsWritesEverySectionAndKeepsWizardSections()
{
    // Opens a project holding a background section and a wizard section and saves it under a new
    // name.
    Fixture f;
    const QString original = f.h.writeProject(
        QStringLiteral("orig.ini"), f.site,
        QStringLiteral("[BGIMAGE]\nBGImgPath=/pictures/sky.jpg\n[EAR_BACKTOTOP]\nColor=255\n"));
    QVERIFY(f.doc.openPath(original));
    const QString copy = f.h.path(QStringLiteral("Ini/copy.ini"));
    QVERIFY(f.doc.actIniSaveAs([&](const QString&) { return copy; }));
    // Save-as writes every section, even unchanged ones and ones loaded only from the file, so the
    // copy is complete.
    const ProfileFile ini(copy);
    QCOMPARE(ini.readString("BGIMAGE", "BGImgPath"), QStringLiteral("/pictures/sky.jpg"));
    QCOMPARE(ini.readString("EAR_BACKTOTOP", "Color"), QStringLiteral("255"));
    QCOMPARE(ini.readString("GENERAL", "ProjectFolder"), f.site);
}

void TestProjectDocument::readIniRedetectsReleaseAndMarksModules()
{
    Fixture f;
    SiteOptions old;
    old.release = 12;
    const QString oldSite = f.h.path(QStringLiteral("old"));
    writeFixtureSite(oldSite, old);
    const QString path = f.h.writeSettings(
        QStringLiteral("p.ini"),
        QStringLiteral("[GENERAL]\nProjectFolder=%1\nPGRRelease=stale\nPGRReleaseNumber=99\nOpenInBrowser=1\n"
                       "[BGIMAGE]\nBGImgPath=/x.jpg\n")
            .arg(oldSite));
    QVERIFY(f.doc.openPath(path));
    QCOMPARE(f.doc.release(), 12);
    QCOMPARE(f.doc.releaseLabel(), QStringLiteral("MsgCreatedWithRel 12.0.1.24"));
    QVERIFY(f.doc.openInBrowser());
    // The BGIMAGE section in the file makes module 1 count as in use, and navigation starts on
    // page 1.
    QVERIFY(f.doc.inUse(1));
    QCOMPARE(f.doc.navIndex(), 1);
    QCOMPARE(f.doc.section<BackgroundImageSection>()->picturePath, QStringLiteral("/x.jpg"));

    // No module in use shows the first page.
    const QString bare = f.h.writeProject(QStringLiteral("bare.ini"), oldSite);
    QVERIFY(f.doc.openPath(bare));
    QCOMPARE(f.doc.navIndex(), 0);
    QVERIFY(!f.doc.inUse(1));
}

void TestProjectDocument::readIniOfMissingFileShowsError()
{
    Fixture f;
    // The path does not exist. Opening it must fail with one "ReadIni" box naming the path between
    // the MsgFile5 and MsgFile7 texts.
    const QString gone = f.h.path(QStringLiteral("Ini/gone.ini"));
    QVERIFY(!f.doc.openPath(gone));
    QCOMPARE(f.h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(f.h.dialogs.boxes[0].operation, QStringLiteral("ReadIni"));
    QCOMPARE(f.h.dialogs.boxes[0].text, QStringLiteral("MsgFile5") + gone + QStringLiteral("MsgFile7"));
    // The document keeps the missing path as its settings path even though nothing was read.
    QCOMPARE(f.doc.settingsPath(), gone);
}

void TestProjectDocument::blankPictureErasesSection()
{
    Fixture f;
    const QString path =
        f.h.writeProject(QStringLiteral("p.ini"), f.site, QStringLiteral("[BGIMAGE]\nBGImgPath=/x.jpg\n"));
    QVERIFY(f.doc.openPath(path));
    auto* bg = f.doc.section<BackgroundImageSection>();
    // An empty picture path, saved as a change, removes the whole BGIMAGE section from the file
    // instead of writing an empty key.
    bg->picturePath.clear();
    f.doc.markChanged(*bg);
    QVERIFY(f.doc.actIniSave());
    QVERIFY(!ProfileFile(path).sectionExists("BGIMAGE"));
}

void TestProjectDocument::openAsksAboutUnsavedChanges_data()
{
    // The answer given to the unsaved-changes question.
    QTest::addColumn<int>("answer");
    // Whether `openPath` went on to open the other project.
    QTest::addColumn<bool>("opened");
    // Whether the new project was written to disk before switching.
    QTest::addColumn<bool>("savedFirst");
    // Cancel abandons the open and keeps the new project as it is. No opens without saving. Yes
    // saves first and then opens.
    QTest::newRow("cancel abandons") << int(BoxAnswer::Cancel) << false << false;
    QTest::newRow("no discards") << int(BoxAnswer::No) << true << false;
    QTest::newRow("yes saves first") << int(BoxAnswer::Yes) << true << true;
}

void TestProjectDocument::openAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, savedFirst);
    Fixture f;
    const QString other = f.h.writeProject(QStringLiteral("other.ini"), f.site);
    // A new project with a folder set is modified and unsaved, so opening another file must ask
    // about it first.
    f.doc.actIniNew();
    const QString newName = f.doc.settingsPath();
    f.doc.setProjectFolder(f.site);
    // The recording dialogs answer the next question with this value.
    f.h.dialogs.answers = {BoxAnswer(answer)};
    QCOMPARE(f.doc.openPath(other), opened);
    QCOMPARE(f.h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(f.h.dialogs.boxes[0].kind, Kind::Question);
    // Opening offers Cancel as a third choice.
    QVERIFY(f.h.dialogs.boxes[0].withCancel);
    QCOMPARE(f.doc.settingsPath(), opened ? other : newName);
    // The new project's file exists only when the answer was Yes.
    QCOMPARE(QFileInfo::exists(newName), savedFirst);
}

void TestProjectDocument::closeAsksWithoutCancelAndStartsNew()
{
    Fixture f;
    f.doc.actIniNew();
    f.doc.setProjectFolder(f.site);
    f.h.dialogs.answers = {BoxAnswer::Yes};
    const QString first = f.doc.settingsPath();
    // Moves the clock on so the project started after closing gets a different name from the first
    // one.
    f.doc.now = [] { return QDateTime(QDate(2024, 12, 9), QTime(14, 40, 0)); };
    // With true, close asks the question without a Cancel button. Yes saves the first project, and
    // a fresh unnamed-folder project follows.
    f.doc.actIniClose(true);
    QCOMPARE(f.h.dialogs.boxes.size(), size_t(1));
    QVERIFY(!f.h.dialogs.boxes[0].withCancel);
    QVERIFY(QFileInfo::exists(first));
    QCOMPARE(f.doc.projectName(), QStringLiteral("MsgNew_20241209144000"));
    // The new project starts with no project folder.
    QVERIFY(f.doc.projectFolder().isEmpty());
}

void TestProjectDocument::failedWriteKeepsChangesForTheNextSave()
{
    Fixture f;
    const QString path = f.h.writeProject(QStringLiteral("p.ini"), f.site);
    QVERIFY(f.doc.openPath(path));
    auto* bg = f.doc.section<BackgroundImageSection>();
    bg->picturePath = QStringLiteral("/pictures/sky.jpg");
    f.doc.markChanged(*bg);

    // Makes every file write fail. The hook is reset right after the save, before any check, so a
    // failing check cannot leave writes broken for later tests.
    setWriteFaultHookForTesting([](const QString&) { return false; });
    const bool saved = f.doc.actIniSave();
    setWriteFaultHookForTesting({});

    QVERIFY(!saved);
    QCOMPARE(f.h.dialogs.boxes.size(), size_t(1));
    // The failed write reports from "_Save" with a text that names the settings path.
    QCOMPARE(f.h.dialogs.boxes[0].operation, QStringLiteral("_Save"));
    QCOMPARE(f.h.dialogs.boxes[0].text,
             QStringLiteral("MsgErrorOnSave\r\nIn %1 kann nicht geschrieben werden").arg(path));
    // After a failed write, the section's change flag and the document's modified state stay set,
    // so nothing is lost.
    QVERIFY(bg->changed());
    QVERIFY(f.doc.isModified());
    QVERIFY(!ProfileFile(path).sectionExists("BGIMAGE"));

    // With writes working again, the same plain save writes the section that was still flagged.
    QVERIFY(f.doc.actIniSave());
    QCOMPARE(ProfileFile(path).readString("BGIMAGE", "BGImgPath"), QStringLiteral("/pictures/sky.jpg"));
}

QTEST_GUILESS_MAIN(TestProjectDocument)
#include "tst_ProjectDocument.moc"
