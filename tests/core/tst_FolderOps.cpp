/*
 * Tests copying, moving and deleting files and folder trees, and the rewriting of a settings file
 * as UTF-16 BE. Each case builds a tree in a TempDir and snapshots it with tree(). It then runs
 * CopyFolder, MoveFolder or DeleteFolder with a RecordingDialogs that answers any collision
 * question, and compares snapshots, so file content, empty folders and links all count. The third
 * argument of CopyFolder and MoveFolder, when true, sends a colliding target to a free "name (n)";
 * when false, the user is asked first. Write failures are forced through
 * setWriteFaultHookForTesting, and cleanup() resets the hook after every test function.
 */
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/FolderOps.h"
#include "core/TextFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QtTest>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brindle;
using brindle::test::TempDir;

namespace
{

// Every file and link below `root` with its content (a link as "-> target"), folders as
// "name/"; what a copy must reproduce and what an untouched target must still hold.
QMap<QString, QByteArray> tree(const QString& root)
{
    // A plain-file root gives a single "." entry. Otherwise each entry is keyed by its path
    // relative to root: folders get a trailing "/" and no content, and links get "-> " plus their
    // stored target. The Hidden and System flags take in dot files and special files such as
    // pipes. Symlinked folders are not descended, because the iterator is not told to follow
    // links. A root that does not exist gives an empty map.
    QMap<QString, QByteArray> out;
    const QFileInfo top(root);
    if (top.isFile() && !top.isSymLink()) {
        out.insert(QStringLiteral("."), TempDir::read(root));
        return out;
    }
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = base.relativeFilePath(path);
        if (info.isSymLink())
            out.insert(
                rel,
                "-> " + QByteArray::fromStdString(
                            std::filesystem::read_symlink(QFile::encodeName(path).toStdString()).string()));
        else if (info.isDir())
            out.insert(rel + u'/', QByteArray());
        else
            out.insert(rel, TempDir::read(path));
    }
    return out;
}

// The sample tree has files at three depths, an empty folder that a copy must recreate, and
// start.html as a relative link to index.html.
void makeSourceTree(const TempDir& dir, const QString& name)
{
    dir.write(name + QStringLiteral("/index.html"), "<html>");
    dir.write(name + QStringLiteral("/style/template.css"), "body{}");
    dir.write(name + QStringLiteral("/style/js/tabs.js"), "var x;");
    QDir().mkpath(dir.file(name + QStringLiteral("/empty")));
    QFile::link(QStringLiteral("index.html"), dir.file(name + QStringLiteral("/start.html")));
}

// Lists every name in the folder, hidden ones included, sorted by name, so a test can see exactly
// what was left behind.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// Builds the expected conversion result: a big-endian byte order mark followed by the text encoded
// as UTF-16 BE.
QByteArray utf16be(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16BE);
    return QByteArray("\xFE\xFF") + QByteArray(encoder.encode(text));
}

} // namespace

class TestFolderOps : public QObject
{
    Q_OBJECT
  private slots:
    void cleanup();

    void copyAndMove_data();
    void copyAndMove();
    void renameOnCollision_data();
    void renameOnCollision();
    void collisionAsks_data();
    void collisionAsks();
    void failedCopyLeavesTheTargetWhole();
    void overlappingPathsAreRefused_data();
    void overlappingPathsAreRefused();
    void missingOrEmptyPaths();
    void deleteFolder();
    void deleteNeverTakesTheRoot();
    void convertToUnicodeFile_data();
    void convertToUnicodeFile();
    void convertToUnicodeFileFailures();
};

void TestFolderOps::cleanup()
{
    // An empty hook restores normal writing, so a refusing hook from one test cannot reach the
    // next.
    setWriteFaultHookForTesting({});
}

void TestFolderOps::copyAndMove_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("target");
    // The copy target's parent folders do not exist yet, so copying must create them; one row also
    // ends the target with a separator.
    QTest::newRow("copy file") << false << false << "out/deeper/copy.css";
    QTest::newRow("copy tree") << false << true << "out/site";
    QTest::newRow("copy tree, trailing separator") << false << true << "out/site/";
    QTest::newRow("move file") << true << false << "moved.css";
    QTest::newRow("move tree") << true << true << "out/moved";
}

void TestFolderOps::copyAndMove()
{
    QFETCH(bool, move);
    QFETCH(bool, folder);
    QFETCH(QString, target);
    TempDir dir;
    makeSourceTree(dir, QStringLiteral("src"));
    const QString source =
        dir.file(folder ? QStringLiteral("src") : QStringLiteral("src/style/template.css"));
    const auto before = tree(source);
    RecordingDialogs dialogs;
    const bool ok = move ? MoveFolder(source, dir.file(target), false, dialogs)
                         : CopyFolder(source, dir.file(target), false, dialogs);
    QVERIFY(ok);
    QVERIFY(dialogs.boxes.empty());
    // The target names the destination itself, not a folder to put the source into.
    QCOMPARE(tree(dir.file(target)), before);
    if (move)
        QVERIFY(!QFileInfo::exists(source));
    else
        QCOMPARE(tree(source), before);
    // symLinkTarget resolves to an absolute path. It matching the target's own index.html shows
    // that the link stayed relative and now points inside the copy.
    if (folder) // links stay links
        QCOMPARE(QFileInfo(dir.file(target) + QStringLiteral("/start.html")).symLinkTarget(),
                 QFileInfo(dir.file(target) + QStringLiteral("/index.html")).absoluteFilePath());
}

void TestFolderOps::renameOnCollision_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // The free name puts " (n)" before the extension, or at the end when there is none. Numbering
    // starts at 2 and skips names already taken, so with "site (2)" present the move goes to "site
    // (3)".
    QTest::newRow("copy file") << false << false << QStringList{"t.css"} << "t.css"
                               << "t (2).css";
    QTest::newRow("copy file, (2) taken") << false << false << QStringList{"t.css", "t (2).css"} << "t.css"
                                          << "t (3).css";
    QTest::newRow("copy file without extension") << false << false << QStringList{"README"} << "README"
                                                 << "README (2)";
    QTest::newRow("copy tree") << false << true << QStringList{"site/old.txt"} << "site"
                               << "site (2)";
    QTest::newRow("move file") << true << false << QStringList{"t.css"} << "t.css"
                               << "t (2).css";
    QTest::newRow("move tree") << true << true << QStringList{"site/old.txt", "site (2)/x"} << "site"
                               << "site (3)";
}

void TestFolderOps::renameOnCollision()
{
    QFETCH(bool, move);
    QFETCH(bool, folder);
    QFETCH(QStringList, existing);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    TempDir dir;
    makeSourceTree(dir, QStringLiteral("src"));
    const QString source =
        dir.file(folder ? QStringLiteral("src") : QStringLiteral("src/style/template.css"));
    for (const QString& e : existing)
        dir.write(QStringLiteral("out/") + e, "existing " + e.toUtf8());
    const auto before = tree(source);
    const auto targetBefore = tree(dir.file(QStringLiteral("out/") + target));
    RecordingDialogs dialogs;
    const QString dst = dir.file(QStringLiteral("out/") + target);
    QVERIFY(move ? MoveFolder(source, dst, true, dialogs) : CopyFolder(source, dst, true, dialogs));
    QVERIFY(dialogs.boxes.empty());
    // The colliding target keeps exactly what it held before.
    QCOMPARE(tree(dst), targetBefore);
    QCOMPARE(tree(dir.file(QStringLiteral("out/") + expected)), before);
    QCOMPARE(QFileInfo::exists(source), !move);
}

void TestFolderOps::collisionAsks_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("answer");
    // Each combination is run with both No and Yes as the answer to the single collision question.
    QTest::newRow("copy file, No") << false << false << int(BoxAnswer::No);
    QTest::newRow("copy file, Yes") << false << false << int(BoxAnswer::Yes);
    QTest::newRow("copy tree, No") << false << true << int(BoxAnswer::No);
    QTest::newRow("copy tree, Yes") << false << true << int(BoxAnswer::Yes);
    QTest::newRow("move file, No") << true << false << int(BoxAnswer::No);
    QTest::newRow("move file, Yes") << true << false << int(BoxAnswer::Yes);
    QTest::newRow("move tree, No") << true << true << int(BoxAnswer::No);
    QTest::newRow("move tree, Yes") << true << true << int(BoxAnswer::Yes);
    // Without Cancel on offer, Cancel counts as No.
    QTest::newRow("copy tree, Cancel") << false << true << int(BoxAnswer::Cancel);
}

void TestFolderOps::collisionAsks()
{
    QFETCH(bool, move);
    QFETCH(bool, folder);
    QFETCH(int, answer);
    TempDir dir;
    makeSourceTree(dir, QStringLiteral("src"));
    const QString source = dir.file(folder ? QStringLiteral("src") : QStringLiteral("src/index.html"));
    const QString target = dir.file(folder ? QStringLiteral("out/site") : QStringLiteral("out/index.html"));
    if (folder) {
        dir.write(QStringLiteral("out/site/old.txt"), "old");
        dir.write(QStringLiteral("out/site/index.html"), "<old>");
    } else {
        dir.write(QStringLiteral("out/index.html"), "<old>");
    }
    const auto sourceBefore = tree(source);
    const auto targetBefore = tree(target);
    RecordingDialogs dialogs;
    dialogs.answers = {BoxAnswer(answer)};
    const bool ok =
        move ? MoveFolder(source, target, false, dialogs) : CopyFolder(source, target, false, dialogs);
    // Exactly one question is asked, without Cancel, and its text contains the cleaned target
    // path.
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].kind, RecordingDialogs::Kind::Question);
    QVERIFY(!dialogs.boxes[0].withCancel);
    QVERIFY(dialogs.boxes[0].text.contains(QDir::cleanPath(target)));
    if (BoxAnswer(answer) == BoxAnswer::Yes) {
        QVERIFY(ok);
        // Replaced, not merged: what only the old target held is gone.
        QCOMPARE(tree(target), sourceBefore);
        QCOMPARE(QFileInfo::exists(source), !move);
    } else {
        // On No the call fails and leaves both source and target as they were.
        QVERIFY(!ok);
        QCOMPARE(tree(target), targetBefore);
        QCOMPARE(tree(source), sourceBefore);
    }
    // Nothing of the work is left beside the target.
    const QStringList left = entries(dir.file(QStringLiteral("out")));
    QCOMPARE(left, QStringList{QFileInfo(target).fileName()});
}

void TestFolderOps::failedCopyLeavesTheTargetWhole()
{
    // A named pipe cannot be copied: the copy of this tree fails half-way.
    TempDir dir;
    makeSourceTree(dir, QStringLiteral("src"));
    // mkfifo makes a named pipe inside the source tree, and copying it fails after other entries
    // have already been copied.
    QCOMPARE(mkfifo(QFile::encodeName(dir.file(QStringLiteral("src/style/zz.pipe"))).constData(), 0600), 0);
    dir.write(QStringLiteral("out/site/old.txt"), "old");
    dir.write(QStringLiteral("out/site/index.html"), "<old>");
    const QString target = dir.file(QStringLiteral("out/site"));
    const auto targetBefore = tree(target);
    RecordingDialogs dialogs;
    // Answering Yes makes the copy try to replace the existing target before it fails.
    dialogs.answers = {BoxAnswer::Yes};
    QVERIFY(!CopyFolder(dir.file(QStringLiteral("src")), target, false, dialogs));
    QCOMPARE(dialogs.count(RecordingDialogs::Kind::Question), 1);
    // Even after a Yes, the failed copy leaves the old target exactly as it was.
    QCOMPARE(tree(target), targetBefore);
    QCOMPARE(entries(dir.file(QStringLiteral("out"))), QStringList{QStringLiteral("site")});
    // Nor does a failed copy to a new name leave a half tree.
    QVERIFY(
        !CopyFolder(dir.file(QStringLiteral("src")), dir.file(QStringLiteral("out/fresh")), false, dialogs));
    QCOMPARE(entries(dir.file(QStringLiteral("out"))), QStringList{QStringLiteral("site")});
}

void TestFolderOps::overlappingPathsAreRefused_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // Refused cases: the target inside the source, the source inside the target, and the same path
    // written with a trailing separator or with "..".
    QTest::newRow("copy into itself") << false << "site"
                                      << "site/backup";
    QTest::newRow("copy over its own folder") << false << "site/style"
                                              << "site";
    QTest::newRow("move into itself") << true << "site"
                                      << "site/style/deeper";
    QTest::newRow("move over its own folder") << true << "site/style"
                                              << "site";
    QTest::newRow("same path") << false << "site"
                               << "site/";
    QTest::newRow("same path by dot-dot") << true << "site/style"
                                          << "site/style/../style";
}

void TestFolderOps::overlappingPathsAreRefused()
{
    QFETCH(bool, move);
    QFETCH(QString, source);
    QFETCH(QString, target);
    TempDir dir;
    makeSourceTree(dir, QStringLiteral("site"));
    const auto before = tree(dir.path());
    RecordingDialogs dialogs;
    // The default answer is Yes, so a refusal cannot come from a No to a collision question.
    dialogs.defaultAnswer = BoxAnswer::Yes;
    const bool ok = move ? MoveFolder(dir.file(source), dir.file(target), false, dialogs)
                         : CopyFolder(dir.file(source), dir.file(target), false, dialogs);
    QVERIFY(!ok);
    // The snapshot of the whole TempDir shows that nothing changed anywhere.
    QCOMPARE(tree(dir.path()), before);
}

void TestFolderOps::missingOrEmptyPaths()
{
    TempDir dir;
    dir.write(QStringLiteral("a.txt"), "a");
    RecordingDialogs dialogs;
    // A missing source, an empty source or an empty target fails without asking anything, even
    // when renaming is allowed.
    QVERIFY(!CopyFolder(dir.file(QStringLiteral("missing")), dir.file(QStringLiteral("b")), false, dialogs));
    QVERIFY(!MoveFolder(dir.file(QStringLiteral("missing")), dir.file(QStringLiteral("b")), true, dialogs));
    QVERIFY(!CopyFolder(QString(), dir.file(QStringLiteral("b")), false, dialogs));
    QVERIFY(!CopyFolder(dir.file(QStringLiteral("a.txt")), QString(), false, dialogs));
    QVERIFY(!MoveFolder(dir.file(QStringLiteral("a.txt")), QString(), false, dialogs));
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.txt")});
}

void TestFolderOps::deleteFolder()
{
    TempDir dir;
    makeSourceTree(dir, QStringLiteral("site"));
    dir.write(QStringLiteral("keep/kept.txt"), "kept");
    QVERIFY(QFile::link(dir.file(QStringLiteral("keep")), dir.file(QStringLiteral("link"))));

    // DeleteFolder takes a single file as well as a folder, and accepts a trailing separator.
    QVERIFY(DeleteFolder(dir.file(QStringLiteral("site/style/template.css"))));
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("site/style/template.css"))));
    QVERIFY(DeleteFolder(dir.file(QStringLiteral("site/"))));
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("site"))));
    // A link goes, what it points to stays.
    QVERIFY(DeleteFolder(dir.file(QStringLiteral("link"))));
    QCOMPARE(TempDir::read(dir.file(QStringLiteral("keep/kept.txt"))), QByteArray("kept"));
    // Deleting a path that is already gone, or an empty path, returns false.
    QVERIFY(!DeleteFolder(dir.file(QStringLiteral("site"))));
    QVERIFY(!DeleteFolder(QString()));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("keep")});
}

void TestFolderOps::deleteNeverTakesTheRoot()
{
    // Only ever run inside a scratch root: a child process locks itself into a temporary
    // folder first and gives up at once when it cannot.
    if (geteuid() != 0)
        QSKIP("needs root to lock a child process into a scratch folder");
    TempDir dir;
    dir.write(QStringLiteral("canary.txt"), "alive");
    const QByteArray jail = QFile::encodeName(dir.path());
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child locks itself into the TempDir before touching anything. If chroot or chdir
        // fails, it exits with 77, and the parent turns that into a skip.
        if (chroot(jail.constData()) != 0 || chdir("/") != 0)
            _exit(77);
        // Four spellings of the root are tried. Inside the chroot the root is the TempDir, so a
        // wrong deletion would take canary.txt. _exit ends the child without running exit handlers
        // or static destructors.
        const bool deleted = DeleteFolder(QStringLiteral("/")) || DeleteFolder(QStringLiteral("//")) ||
                             DeleteFolder(QStringLiteral("/tmp/..")) || DeleteFolder(QStringLiteral("/."));
        _exit(deleted ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        QSKIP("no chroot here");
    // Exit status 0 means every call returned false, and the canary must still hold its text.
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(TempDir::read(dir.file(QStringLiteral("canary.txt"))), QByteArray("alive"));
}

void TestFolderOps::convertToUnicodeFile_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    // Every input row must turn into the same result: a big-endian byte order mark, then the text
    // with CR LF line ends and a closing CR LF.
    const QString lines = QStringLiteral("[LANG]\r\nText=Grüße €\r\n\r\nEnde\r\n");
    const QByteArray expected = utf16be(lines);
    QStringEncoder le(QStringConverter::Utf16LE);
    // LF input without a final break gains a closing CR LF, and the blank line inside is kept.
    QTest::newRow("UTF-8, LF") << QStringLiteral("[LANG]\nText=Grüße €\n\nEnde").toUtf8() << expected;
    QTest::newRow("UTF-8 BOM, CR LF") << QByteArray("\xEF\xBB\xBF") + lines.toUtf8() << expected;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + QByteArray(le.encode(lines)) << expected;
    // A file that is already UTF-16 BE stays byte for byte the same.
    QTest::newRow("UTF-16 BE stays") << expected << expected;
    // The single-byte row with bare CR line ends must decode to the same text.
    QTest::newRow("Windows-1252, CR") << QByteArray("[LANG]\rText=Gr\xFC\xDF"
                                                    "e \x80\r\rEnde\r")
                                      << expected;
    // An empty file becomes just the byte order mark.
    QTest::newRow("empty") << QByteArray() << QByteArray("\xFE\xFF");
}

void TestFolderOps::convertToUnicodeFile()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Brindle.ini"), input);
    // The conversion rewrites the file in place and returns true.
    QVERIFY(ConvertToUnicodeFile(path));
    QCOMPARE(TempDir::read(path), output);
}

void TestFolderOps::convertToUnicodeFileFailures()
{
    TempDir dir;
    // A missing file raises BrindleError, and no file is created.
    QVERIFY_THROWS_EXCEPTION(BrindleError, ConvertToUnicodeFile(dir.file(QStringLiteral("missing.ini"))));
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("missing.ini"))));
    const QByteArray before("[LANG]\r\nLanguage=DE\r\n");
    const QString path = dir.write(QStringLiteral("Brindle.ini"), before);
    // A hook that returns false refuses the write for any path.
    setWriteFaultHookForTesting([](const QString&) { return false; });
    try {
        ConvertToUnicodeFile(path);
        QFAIL("a refused write must raise");
    } catch (const BrindleError& e) {
        // The error carries the same text as cannotWriteMessage for the path.
        QCOMPARE(e.message(), cannotWriteMessage(path));
    }
    // The refused write leaves the original bytes untouched.
    QCOMPARE(TempDir::read(path), before);
}

QTEST_GUILESS_MAIN(TestFolderOps)
#include "tst_FolderOps.moc"
