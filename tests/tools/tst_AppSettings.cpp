/*
 * Tests AppSettings::read and write on ini files in a scratch folder, with RecordingDialogs
 * collecting any message boxes. On first read, files in several encodings are rewritten to start
 * with kUtf16BeBom and carry GENERAL/UTF=1, and a second read leaves those bytes untouched.
 * Further tests cover defaults for missing and unreadable files, parsing of every key, write round
 * trips, removal of sections for empty lists, the ten-entry recent list, and projectOfLog.
 */
#include "core/Dialogs.h"
#include "core/ProfileFile.h"
#include "core/TextEncoding.h"
#include "support/TempDir.h"
#include "tools/AppSettings.h"
#include "tools/ProcessingLogs.h"

#include <QtTest>

using namespace brindle;
using namespace brindle::test;

class TestAppSettings : public QObject
{
    Q_OBJECT
  private slots:
    // Each _data slot feeds rows to the slot of the same name without the suffix, which runs once
    // per row.
    void firstStartConvertsToUtf16BigEndianOnce_data();
    void firstStartConvertsToUtf16BigEndianOnce();
    void missingFileStartsWithDefaults();
    void unreadableFileReportsConversionAndUsesDefaults();
    void readsEveryKey();
    void pagoraIndexOnlyWithInstallations();
    void writeRoundTripKeepsUtfAndLanguages();
    void lastStaysWhenTheOpenProjectHasNoFile();
    void emptyListsRemoveTheirSections();
    void recentListKeepsTenNewestFirst();
    void recentListComparesExactly();
    void projectOfLog_data();
    void projectOfLog();
};

namespace
{
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// A missing or unopenable file gives an empty array, so a BOM prefix check on it fails instead of
// erroring.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
} // namespace

// Every row holds the same keys and values, differing only in encoding and line endings (CR LF or
// bare LF), so each must read back with the same lang and skin.
void TestAppSettings::firstStartConvertsToUtf16BigEndianOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8 without BOM")
        << QByteArray("[GENERAL]\r\nLang=EN\r\nSkin=Größe\r\n[LANG]\r\nDE=Deutsch\r\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray(
        "\xEF\xBB\xBF[GENERAL]\nLang=EN\nSkin=Größe\n[LANG]\nDE=Deutsch\n");
    QTest::newRow("Windows-1252") << QByteArray("[GENERAL]\r\nLang=EN\r\nSkin=Gr\xF6\xDF"
                                                "e\r\n[LANG]\r\nDE=Deutsch\r\n");
    QTest::newRow("UTF-16 LE") << encodeText(
        QStringLiteral("[GENERAL]\r\nLang=EN\r\nSkin=Größe\r\n[LANG]\r\nDE=Deutsch\r\n"),
        TextEncoding::Utf16LE);
}

void TestAppSettings::firstStartConvertsToUtf16BigEndianOnce()
{
    QFETCH(QByteArray, bytes);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Brindle.ini"), bytes);
    RecordingDialogs dialogs;

    const AppSettings first = AppSettings::read(path, dialogs);
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(first.lang, QStringLiteral("EN"));
    QCOMPARE(first.skin, QStringLiteral("Größe"));
    const QByteArray converted = readBytes(path);
    QVERIFY(converted.startsWith(kUtf16BeBom));
    const ProfileFile ini(path);
    // UTF=1 is only present after conversion, since none of the fixture rows contain it.
    QCOMPARE(ini.readInteger("GENERAL", "UTF"), 1);
    QCOMPARE(ini.readString("LANG", "DE"), QStringLiteral("Deutsch"));
    QCOMPARE(ini.readString("GENERAL", "Skin"), QStringLiteral("Größe"));

    // The next start reads it and leaves it alone.
    const AppSettings second = AppSettings::read(path, dialogs);
    QCOMPARE(second.skin, QStringLiteral("Größe"));
    // Comparing whole bytes catches any rewrite on the second read, even one that keeps the same
    // keys and values.
    QCOMPARE(readBytes(path), converted);
}

void TestAppSettings::missingFileStartsWithDefaults()
{
    TempDir dir;
    // file only builds the path, so Brindle.ini does not exist when read is called.
    const QString path = dir.file(QStringLiteral("Brindle.ini"));
    RecordingDialogs dialogs;
    const AppSettings s = AppSettings::read(path, dialogs);
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(s.skin, QStringLiteral("clean card (internal)"));
    QCOMPARE(s.lang, QStringLiteral("DE"));
    // -1 means no Pagora installation is selected.
    QCOMPARE(s.pagoraIndex, -1);
    QVERIFY(!s.hasPosition);
    QVERIFY(!s.loadAuto && !s.showLog && !s.outlookMail);
    // It exists from now on, already in its final encoding.
    QVERIFY(readBytes(path).startsWith(kUtf16BeBom));
    QCOMPARE(ProfileFile(path).readInteger("GENERAL", "UTF"), 1);
}

void TestAppSettings::unreadableFileReportsConversionAndUsesDefaults()
{
    TempDir dir;
    // A folder where the file should be: it can be neither read nor replaced.
    QDir(dir.path()).mkpath(QStringLiteral("Brindle.ini/inside"));
    RecordingDialogs dialogs;
    const AppSettings s = AppSettings::read(dir.file(QStringLiteral("Brindle.ini")), dialogs);
    // The failure shows exactly one box and read still returns usable settings rather than
    // stopping.
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].operation, QStringLiteral("Brindlework - FormCreate"));
    QCOMPARE(dialogs.boxes[0].text,
             QStringLiteral("Error on converting Inifile - please contact the support!"));
    QCOMPARE(s.lang, QStringLiteral("DE"));
}

void TestAppSettings::readsEveryKey()
{
    TempDir dir;
    const QString path =
        dir.write(QStringLiteral("Brindle.ini"),
                  "[GENERAL]\nUTF=1\nSkin=dark card (internal)\nSkinDir=/skins\nTop=40\nLeft=50\n"
                  "EBK1=/books/hb.epub\nShowLog=1\nLoadAuto=7\nOutlookMail=1\nLast=/p/last.ini\n"
                  "PGRA=1\nLang=EN\n"
                  "[PGRA]\nCount=2\nItem1=Pagora 13\nPath1=/opt/p13\nItem2=Pagora 14\nPath2=/opt/p14\n"
                  "[LASTUSED]\nCount=4\n1=/a.ini\n2=\n3=/c.ini\n4=/d.ini\n5=/beyond.ini\n"
                  "[LANG]\nEN=English\nDE=Deutsch\nCZ=Cesky\n"
                  "[Browser]\nBrowser0=http://a.example/\nBrowser2=/site/\nX=\n");
    RecordingDialogs dialogs;
    const AppSettings s = AppSettings::read(path, dialogs);
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(s.skin, QStringLiteral("dark card (internal)"));
    QCOMPARE(s.skinDir, QStringLiteral("/skins"));
    QCOMPARE(s.top, 40);
    QCOMPARE(s.left, 50);
    QVERIFY(s.hasPosition);
    QCOMPARE(s.ebook, QStringLiteral("/books/hb.epub"));
    QVERIFY(s.showLog);
    // LoadAuto=7 reads as true.
    QVERIFY(s.loadAuto); // any number but 0 is true
    QVERIFY(s.outlookMail);
    QCOMPARE(s.last, QStringLiteral("/p/last.ini"));
    QCOMPARE(s.pagora.size(), 2);
    QCOMPARE(s.pagora[1].name, QStringLiteral("Pagora 14"));
    QCOMPARE(s.pagora[1].path, QStringLiteral("/opt/p14"));
    QCOMPARE(s.pagoraIndex, 1);
    // Count=4 limits reading to keys 1 to 4, so 5 is ignored, and the empty key 2 is dropped,
    // leaving three entries.
    QCOMPARE(s.recent, (QStringList{"/a.ini", "/c.ini", "/d.ini"})); // empty skipped, Count honoured
    QCOMPARE(s.lang, QStringLiteral("EN"));
    QCOMPARE(s.languages.size(), 3);
    // Languages come back ordered by code (CZ, DE, EN), not in the file order EN, DE, CZ, so
    // languageIndex of EN is 2.
    QCOMPARE(s.languages[0].code, QStringLiteral("CZ"));
    QCOMPARE(s.languages[1].code, QStringLiteral("DE"));
    QCOMPARE(s.languages[2].name, QStringLiteral("English"));
    QCOMPARE(s.languageIndex(QStringLiteral("EN")), 2);
    QCOMPARE(s.languageIndex(QStringLiteral("FR")), -1);
    // Browser0 and Browser2 are read, and the empty X entry does not appear.
    QCOMPARE(s.addresses, (QStringList{"http://a.example/", "/site/"}));

    // Last counts only when the project is to be loaded.
    const QString noAuto = dir.write(QStringLiteral("b.ini"), "[GENERAL]\nUTF=1\nLast=/p/last.ini\n");
    // This file has no LoadAuto key, so loadAuto is false and Last is dropped.
    QVERIFY(AppSettings::read(noAuto, dialogs).last.isEmpty());
}

void TestAppSettings::pagoraIndexOnlyWithInstallations()
{
    TempDir dir;
    RecordingDialogs dialogs;
    // PGRA=0 with no [PGRA] section gives -1 because there is no installation to point at.
    QCOMPARE(AppSettings::read(dir.write("a.ini", "[GENERAL]\nUTF=1\nPGRA=0\n"), dialogs).pagoraIndex, -1);
    // PGRA=5 with one installation is out of range and falls back to -1; only the valid index 0
    // below is kept.
    QCOMPARE(AppSettings::read(
                 dir.write("b.ini", "[GENERAL]\nUTF=1\nPGRA=5\n[PGRA]\nCount=1\nItem1=x\nPath1=y\n"), dialogs)
                 .pagoraIndex,
             -1);
    QCOMPARE(AppSettings::read(
                 dir.write("c.ini", "[GENERAL]\nUTF=1\nPGRA=0\n[PGRA]\nCount=1\nItem1=x\nPath1=y\n"), dialogs)
                 .pagoraIndex,
             0);
}

void TestAppSettings::writeRoundTripKeepsUtfAndLanguages()
{
    TempDir dir;
    // Unlike the other fixtures this one has no UTF key, so the read takes the first-start path
    // before the write.
    const QString path =
        dir.write(QStringLiteral("Brindle.ini"), "[GENERAL]\nLang=DE\n[LANG]\nDE=Deutsch\nEN=English\n");
    RecordingDialogs dialogs;
    AppSettings s = AppSettings::read(path, dialogs);
    // The project file exists on disk, so write stores its path as Last;
    // lastStaysWhenTheOpenProjectHasNoFile covers the opposite case.
    const QString project = dir.write(QStringLiteral("Ini/shop.ini"), "[GENERAL]\nProjectFolder=/x\n");
    s.top = 12;
    s.left = 34;
    s.skin = QStringLiteral("dark card (internal)");
    s.skinDir = QStringLiteral("/skins");
    s.lang = QStringLiteral("EN");
    s.tab = 5;
    s.loadAuto = true;
    s.showLog = true;
    s.ebook = QStringLiteral("/hb.pdf");
    s.pagora = {{QStringLiteral("P13"), QStringLiteral("/opt/p13")},
                {QStringLiteral("P14"), QStringLiteral("/opt/p14")}};
    s.pagoraIndex = 1;
    // The blank entry at position 1 is what makes the written keys skip from Browser0 to Browser2.
    s.addresses = {QStringLiteral("http://a.example/"), QStringLiteral("  "), QStringLiteral("/site/")};
    s.recent = {project, QStringLiteral("/old.ini")};
    s.write(path, project);

    QVERIFY(readBytes(path).startsWith(kUtf16BeBom));
    const ProfileFile ini(path);
    QCOMPARE(ini.readInteger("GENERAL", "UTF"), 1);
    QCOMPARE(ini.readString("LANG", "EN"), QStringLiteral("English"));
    QCOMPARE(ini.readInteger("GENERAL", "Tab"), 5);
    QCOMPARE(ini.readString("GENERAL", "Last"), project);
    // Blank addresses are left out but keep their position number.
    QCOMPARE(ini.keys("Browser"), (QStringList{"Browser0", "Browser2"}));
    // Count is compared as text to check its exact written form.
    QCOMPARE(ini.readString("LASTUSED", "Count"), QStringLiteral("2"));

    const AppSettings back = AppSettings::read(path, dialogs);
    QCOMPARE(back.top, 12);
    QCOMPARE(back.left, 34);
    QCOMPARE(back.skin, s.skin);
    QCOMPARE(back.skinDir, s.skinDir);
    QCOMPARE(back.lang, QStringLiteral("EN"));
    // outlookMail was never set and must come back false.
    QVERIFY(back.loadAuto && back.showLog && !back.outlookMail);
    QCOMPARE(back.last, project);
    QCOMPARE(back.ebook, s.ebook);
    QCOMPARE(back.pagora.size(), 2);
    QCOMPARE(back.pagora[0].path, QStringLiteral("/opt/p13"));
    QCOMPARE(back.pagoraIndex, 1);
    QCOMPARE(back.addresses, (QStringList{"http://a.example/", "/site/"}));
    QCOMPARE(back.recent, s.recent);
}

void TestAppSettings::lastStaysWhenTheOpenProjectHasNoFile()
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Brindle.ini"), "[GENERAL]\nUTF=1\nLast=/kept.ini\n");
    AppSettings s;
    // dir.file does not create the file, so the open project has no file and the stored Last of
    // /kept.ini must survive.
    s.write(path, dir.file(QStringLiteral("Ini/never-saved.ini")));
    QCOMPARE(ProfileFile(path).readString("GENERAL", "Last"), QStringLiteral("/kept.ini"));
}

void TestAppSettings::emptyListsRemoveTheirSections()
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Brindle.ini"),
                                   "[GENERAL]\nUTF=1\n[Browser]\nBrowser0=http://a.example/\n"
                                   "[PGRA]\nCount=1\nItem1=x\nPath1=y\n[LASTUSED]\nCount=1\n1=/a.ini\n");
    AppSettings s; // nothing in any list
    s.write(path, QString());
    const ProfileFile ini(path);
    QVERIFY(!ini.sectionExists("Browser"));
    QVERIFY(!ini.sectionExists("PGRA"));
    QVERIFY(!ini.sectionExists("LASTUSED"));
    // With no installations, GENERAL/PGRA is written as -1 even after the [PGRA] section is
    // removed.
    QCOMPARE(ini.readInteger("GENERAL", "PGRA"), -1);
}

void TestAppSettings::recentListKeepsTenNewestFirst()
{
    QStringList recent;
    // Each new path goes to the front; the eleventh addition pushes /p1.ini off the end, leaving
    // /p11.ini down to /p2.ini.
    for (int i = 1; i <= 11; ++i)
        addRecentProject(recent, QStringLiteral("/p%1.ini").arg(i));
    QCOMPARE(recent.size(), 10);
    QCOMPARE(recent.first(), QStringLiteral("/p11.ini"));
    QCOMPARE(recent.last(), QStringLiteral("/p2.ini")); // the oldest went

    TempDir dir;
    const QString path = dir.write(QStringLiteral("Brindle.ini"), "[GENERAL]\nUTF=1\n");
    AppSettings s;
    s.recent = recent;
    s.write(path, QString());
    const ProfileFile ini(path);
    QCOMPARE(ini.readInteger("LASTUSED", "Count"), 10);
    QCOMPARE(ini.readString("LASTUSED", "1"), QStringLiteral("/p11.ini"));
    QCOMPARE(ini.readString("LASTUSED", "10"), QStringLiteral("/p2.ini"));
    // Only keys 1 to 10 are written, so nothing is left behind under key 11.
    QVERIFY(!ini.hasKey("LASTUSED", "11"));
}

void TestAppSettings::recentListComparesExactly()
{
    QStringList recent;
    addRecentProject(recent, QStringLiteral("/a.ini"));
    addRecentProject(recent, QStringLiteral("/b.ini"));
    // Re-adding /a.ini moves it to the front instead of duplicating it: [a] then [b, a] then [a,
    // b].
    addRecentProject(recent, QStringLiteral("/a.ini"));
    QCOMPARE(recent, (QStringList{"/a.ini", "/b.ini"}));
    // Matching is case-sensitive, so /A.ini is a new entry and is placed in front.
    addRecentProject(recent, QStringLiteral("/A.ini"));
    QCOMPARE(recent, (QStringList{"/A.ini", "/a.ini", "/b.ini"}));
}

void TestAppSettings::projectOfLog_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("project");
    QTest::newRow("third line") << QStringList{"09.12.2024 14:39:05 Start", "Project Folder: /s/Shop/",
                                               "Project: Shop"}
                                << "Shop";
    QTest::newRow("lower case") << QStringList{"Start", "project: Shop"} << "Shop";
    QTest::newRow("none") << QStringList{"Start", "Project Folder: /s/Shop/"} << "";
    QTest::newRow("first of two") << QStringList{"Project: One", "Project: Two"} << "One";
    // Only the marker and the space after it are removed; text before it and trailing spaces stay,
    // and Project Folder lines do not match because the colon does not follow Project directly.
    QTest::newRow("rest of line kept") << QStringList{"x Project: Shop  "} << "x Shop  ";
}

void TestAppSettings::projectOfLog()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, project);
    // The brindle:: prefix is needed because inside this member, the unqualified name would find
    // the slot projectOfLog instead of the free function.
    QCOMPARE(brindle::projectOfLog(lines), project);
}

// A guiless main creates only a core application, which is enough since no widgets are used.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_AppSettings.moc"
