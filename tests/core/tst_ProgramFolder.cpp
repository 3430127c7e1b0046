/*
 * Tests how the program picks its home folder and how it fills that folder with shipped data.
 * `init` saves BRINDLEWORK_HOME and XDG_DATA_HOME and `cleanup` puts them back, so every test can
 * set them freely. `resolution` runs one data row for each mix of an explicit home and the
 * environment variable. It points XDG_DATA_HOME inside a temporary directory so that the fallback
 * never touches the real user folder. The seeding tests call `seedProgramFolder` on prepared
 * folders to check that user files survive, that shipped files are copied and that a home inside
 * the data folder does not copy itself.
 */
#include "core/ProgramFolder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace brindle;
using brindle::test::TempDir;

namespace
{

// The working subfolders every seeded home must hold. The bare-home check further down compares
// against the same names sorted alphabetically, because `entryList` sorts by name.
const QStringList kWorkFolders{"Ini", "Prot", "Temp", "Print", "Update"};

// Brings a path into the form `resolveProgramFolder` returns: cleaned, with exactly one trailing
// '/'. For example, ".../other/../explicit" becomes ".../explicit/".
QString withSlash(const QString& path)
{
    return QDir::cleanPath(path) + u'/';
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void resolution_data();
    void resolution();
    void seedingKeepsTheUsersFiles();
    void seedingAHomeInsideTheDataFolder();
    void shippedDataIsFound();

  private:
    // The variable values seen before each test. A null array stands for an unset variable, and
    // `cleanup` relies on that to tell unsetting apart from restoring.
    QByteArray m_home;
    QByteArray m_xdg;
};

void TestProgramFolder::init()
{
    // `qgetenv` returns a default-constructed, null array when the variable is not set.
    m_home = qgetenv("BRINDLEWORK_HOME");
    m_xdg = qgetenv("XDG_DATA_HOME");
}

void TestProgramFolder::cleanup()
{
    // Unsets the variable when it was absent before the test and writes the old value back
    // otherwise, so no row leaks its environment into the next one.
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("BRINDLEWORK_HOME", m_home);
    restore("XDG_DATA_HOME", m_xdg);
}

void TestProgramFolder::resolution_data()
{
    // Which of the three places is given; the expected folder names the winner.
    QTest::addColumn<bool>("explicitHome");
    // True sets BRINDLEWORK_HOME to the temporary "env" folder; false unsets it.
    QTest::addColumn<bool>("envHome");
    // The winning folder, relative to the temporary directory. With neither an explicit home nor
    // the variable, the home is "brindlework" under XDG_DATA_HOME.
    QTest::addColumn<QString>("expected");
    // An explicit path beats BRINDLEWORK_HOME even when both are present.
    QTest::newRow("explicit home wins") << true << true << "explicit";
    QTest::newRow("explicit home alone") << true << false << "explicit";
    QTest::newRow("BRINDLEWORK_HOME") << false << true << "env";
    QTest::newRow("XDG fallback") << false << false << "xdg/brindlework";
}

void TestProgramFolder::resolution()
{
    QFETCH(bool, explicitHome);
    QFETCH(bool, envHome);
    // Because `expected` is relative, the `startsWith` check further down lets the row
    // "xdg/brindlework" exempt the "xdg" folder from the must-not-exist test.
    QFETCH(QString, expected);
    TempDir dir;
    // XDG_DATA_HOME is set in every row, so the fallback row resolves inside the temporary
    // directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.file(QStringLiteral("xdg"))));
    if (envHome)
        qputenv("BRINDLEWORK_HOME", QFile::encodeName(dir.file(QStringLiteral("env"))));
    else
        qunsetenv("BRINDLEWORK_HOME");
    // Given with a detour and without a trailing separator, returned clean with one.
    const QString given = explicitHome ? dir.file(QStringLiteral("other/../explicit")) : QString();
    // An empty string means no explicit home, and the function must fall back to the environment.
    const QString home = resolveProgramFolder(given);
    // The detour "other/../explicit" must come back cleaned, with a trailing separator.
    QCOMPARE(home, withSlash(dir.file(expected)));
    for (const QString& sub : kWorkFolders)
        QVERIFY2(QFileInfo(home + sub).isDir(), qPrintable(sub));
    // The shipped data is there to work with.
    QVERIFY(QFileInfo(home + QStringLiteral("Brindle_EN.lng")).isFile());
    // The language file copied into the home must match the shipped one byte for byte.
    const QString shipped = shippedDataFolder();
    QCOMPARE(TempDir::read(home + QStringLiteral("Brindle_EN.lng")),
             TempDir::read(shipped + QStringLiteral("/Brindle_EN.lng")));
    // Only the winner was made.
    for (const QString& other : {QStringLiteral("explicit"), QStringLiteral("env"), QStringLiteral("xdg")})
        if (!expected.startsWith(other))
            QVERIFY2(!QFileInfo::exists(dir.file(other)), qPrintable(other));
}

// Builds a fake shipped data folder and a home that already holds the user's settings, an edited
// template and a project file, then seeds the home.
void TestProgramFolder::seedingKeepsTheUsersFiles()
{
    TempDir dir;
    dir.write(QStringLiteral("data/Brindle_EN.lng"), "[MESSAGES]\r\nMsgNew=New\r\n");
    dir.write(QStringLiteral("data/Brindle.ini"), "[LANG]\r\nLanguage=EN\r\n");
    dir.write(QStringLiteral("data/Templates/brindle/css/style.css"), "shipped css");
    dir.write(QStringLiteral("data/style/up-arrow.png"), "png");
    // Makes the shipped picture readable by its owner only, so the test can check that the copy is
    // made writable.
    QVERIFY(QFile::setPermissions(dir.file(QStringLiteral("data/style/up-arrow.png")), QFile::ReadOwner));
    // The user's own settings and an edited template.
    dir.write(QStringLiteral("home/Brindle.ini"), "[LANG]\r\nLanguage=DE\r\n");
    dir.write(QStringLiteral("home/Templates/brindle/css/style.css"), "my css");
    dir.write(QStringLiteral("home/Ini/project.ini"), "[GENERAL]\r\n");
    const QString home = dir.file(QStringLiteral("home"));

    seedProgramFolder(home, dir.file(QStringLiteral("data")));

    // Files already in the home are kept: the user's settings, the edited template and the project
    // file must keep their own content and not take the shipped one.
    QCOMPARE(TempDir::read(home + QStringLiteral("/Brindle.ini")), QByteArray("[LANG]\r\nLanguage=DE\r\n"));
    QCOMPARE(TempDir::read(home + QStringLiteral("/Templates/brindle/css/style.css")), QByteArray("my css"));
    QCOMPARE(TempDir::read(home + QStringLiteral("/Ini/project.ini")), QByteArray("[GENERAL]\r\n"));
    QCOMPARE(TempDir::read(home + QStringLiteral("/Brindle_EN.lng")),
             QByteArray("[MESSAGES]\r\nMsgNew=New\r\n"));
    // Files missing from the home, including ones in subfolders, are copied from the data folder.
    QCOMPARE(TempDir::read(home + QStringLiteral("/style/up-arrow.png")), QByteArray("png"));
    // Copies of read-only shipped files can be changed by their user.
    QVERIFY(QFile::permissions(home + QStringLiteral("/style/up-arrow.png")) & QFile::WriteOwner);
    for (const QString& sub : kWorkFolders)
        QVERIFY2(QFileInfo(home + u'/' + sub).isDir(), qPrintable(sub));

    // Seeding again changes nothing; a deleted shipped file comes back.
    QVERIFY(QFile::remove(home + QStringLiteral("/Brindle_EN.lng")));
    // Reseeding after the language file was deleted copies it again and still leaves the user's
    // settings alone.
    seedProgramFolder(home, dir.file(QStringLiteral("data")));
    QCOMPARE(TempDir::read(home + QStringLiteral("/Brindle_EN.lng")),
             QByteArray("[MESSAGES]\r\nMsgNew=New\r\n"));
    QCOMPARE(TempDir::read(home + QStringLiteral("/Brindle.ini")), QByteArray("[LANG]\r\nLanguage=DE\r\n"));

    // Without shipped data the working folders are still made.
    const QString bare = dir.file(QStringLiteral("bare/home"));
    // An empty data path still creates the five working folders and nothing else, as the exact,
    // sorted listing proves.
    seedProgramFolder(bare, QString());
    QCOMPARE(QDir(bare).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({"Ini", "Print", "Prot", "Temp", "Update"}));
}

// The home lies inside the data folder and exists before seeding, so a listing of the data folder
// contains the home itself.
void TestProgramFolder::seedingAHomeInsideTheDataFolder()
{
    TempDir dir;
    // The home already exists, so the listing of the data folder reaches it while copies
    // are being made into it.
    const QString home = dir.file(QStringLiteral("data/home"));
    QVERIFY(QDir().mkpath(home));
    dir.write(QStringLiteral("data/Brindle_EN.lng"), "lng");
    dir.write(QStringLiteral("data/a/b.txt"), "b");
    // Seeding must copy "a/b.txt" and the language file without recursing into the home it is
    // writing to.
    seedProgramFolder(home, dir.file(QStringLiteral("data")));
    QCOMPARE(TempDir::read(home + QStringLiteral("/a/b.txt")), QByteArray("b"));
    QCOMPARE(TempDir::read(home + QStringLiteral("/Brindle_EN.lng")), QByteArray("lng"));
    // The home took nothing of itself.
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/home")));

    // A home that is the data folder itself only gets its working folders.
    seedProgramFolder(dir.file(QStringLiteral("data")), dir.file(QStringLiteral("data/")));
    // The data path is given with a trailing slash, yet it still counts as the home itself. Only
    // the working folders are made, and the language file keeps its content.
    QVERIFY(QFileInfo(dir.file(QStringLiteral("data/Ini"))).isDir());
    QCOMPARE(TempDir::read(dir.file(QStringLiteral("data/Brindle_EN.lng"))), QByteArray("lng"));
}

void TestProgramFolder::shippedDataIsFound()
{
    // Needs the shipped data to be findable from the test build, which `resolution` also relies on
    // when it compares copies.
    const QString shipped = shippedDataFolder();
    QVERIFY(!shipped.isEmpty());
    QVERIFY(QFileInfo(shipped + QStringLiteral("/Brindle_EN.lng")).isFile());
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_ProgramFolder.moc"
