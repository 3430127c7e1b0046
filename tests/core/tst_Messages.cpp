/*
 * Checks LangMessage, which looks up a key in the [Messages] section of a language file, and the
 * Messages object that keeps a file path for such lookups. The lookup table pairs keys with four
 * kinds of path, and each row runs three ways: quietly with a recording dialog sink, with the
 * default arguments, and with the show-errors flag. Only invalid keys and unusable paths may raise
 * a box, and then exactly one. Other tests write the same text in five encodings, rewrite or
 * delete the file between lookups, and read a file that fails part way through.
 */
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "support/TempDir.h"

#include <QFile>
#include <QStringEncoder>
#include <QtTest>

using namespace brindle;
using brindle::test::TempDir;

namespace
{

// The exact error text expected for a blank or empty key and for a path that is missing, empty or
// a folder. The tests compare it character for character, so any change to the message must be
// made here as well.
const QString kInvalid = QStringLiteral("FEHLER: ungültige Parameter bei Suche nach Message");

// German fixture written as UTF-8 with CR LF breaks. A key in [FMAIN] must not be found, and the
// section name here differs in letter case from the [MESSAGES] used by the other tests. The rows
// also cover blanks around the name and value, an empty value, and a name with blanks inside it.
const QByteArray kGerman = QStringLiteral("[FMAIN]\r\n"
                                          "MsgFMainOnly=not in MESSAGES\r\n"
                                          "[Messages]\r\n"
                                          "MsgNew=Neu\r\n"
                                          "MsgErrorGeneral =  Es ist ein Fehler aufgetreten: \r\n"
                                          "MsgEmpty=\r\n"
                                          "MsgUmlaut=Größe ändern\r\n"
                                          "Msg Two Words=zwei\r\n")
                               .toUtf8();

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT
  private slots:
    void lookup_data();
    void lookup();
    void fileEncodings_data();
    void fileEncodings();
    void changedFileTakesEffectAtTheNextLookup();
    void unreadableFileReportsTheReadError();
    void messagesObjectFollowsItsFile();
};

// Each row gives a key, a path kind resolved in lookup(), the expected text and the box text
// expected under the show-errors flag. An empty error column means that no box may appear at all.
void TestMessages::lookup_data()
{
    // Path: "lng" = the German file, "missing", "empty", "folder".
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error"); // shown only with the show-errors flag
    QTest::newRow("found") << "MsgNew"
                           << "lng"
                           << "Neu"
                           << "";
    QTest::newRow("key in other letter case") << "MSGNEW"
                                              << "lng"
                                              << "Neu"
                                              << "";
    QTest::newRow("section in other letter case") << "msgumlaut"
                                                  << "lng"
                                                  << "Größe ändern"
                                                  << "";
    QTest::newRow("value trimmed, name with blank") << "MsgErrorGeneral"
                                                    << "lng"
                                                    << "Es ist ein Fehler aufgetreten:"
                                                    << "";
    QTest::newRow("blank inside the key") << "Msg Two Words"
                                          << "lng"
                                          << "zwei"
                                          << "";
    QTest::newRow("empty value is no error") << "MsgEmpty"
                                             << "lng"
                                             << ""
                                             << "";
    // Both an empty value and an unknown key return an empty string with no box, so the result
    // alone cannot tell the two apart.
    QTest::newRow("missing key is no error") << "MsgNope"
                                             << "lng"
                                             << ""
                                             << "";
    QTest::newRow("only MESSAGES is searched") << "MsgFMainOnly"
                                               << "lng"
                                               << ""
                                               << "";
    // Blanks around the key are not trimmed, unlike blanks in the file, so this key finds nothing.
    // It is still not treated as invalid.
    QTest::newRow("key with blanks around names nothing") << " MsgNew "
                                                          << "lng"
                                                          << ""
                                                          << "";
    // A key made only of blanks counts as invalid, while the padded key above does not.
    QTest::newRow("blank key") << "   "
                               << "lng"
                               << "" << kInvalid;
    QTest::newRow("empty key") << ""
                               << "lng"
                               << "" << kInvalid;
    // The path rows use MsgNew, which exists in the German file, so any error can only come from
    // the path.
    QTest::newRow("missing file") << "MsgNew"
                                  << "missing"
                                  << "" << kInvalid;
    QTest::newRow("empty path") << "MsgNew"
                                << "empty"
                                << "" << kInvalid;
    QTest::newRow("folder for a file") << "MsgNew"
                                       << "folder"
                                       << "" << kInvalid;
}

void TestMessages::lookup()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    // Each row gets a fresh temporary folder. The path kind picks the written file, a name that is
    // never written, a null string, or the folder itself.
    TempDir dir;
    const QString lng = dir.write(QStringLiteral("Brindle_DE.lng"), kGerman);
    const QMap<QString, QString> paths{
        {QStringLiteral("lng"), lng},
        {QStringLiteral("missing"), dir.file(QStringLiteral("Brindle_XX.lng"))},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("folder"), dir.path()}};
    // paths.value gives an empty QString for an unknown kind, which is the same input as the empty
    // row.
    const QString file = paths.value(path);

    // Without the show-errors flag, no box appears even for invalid input. The two-argument call
    // is checked only for its result.
    RecordingDialogs quiet;
    QCOMPARE(LangMessage(key, file, false, &quiet), expected);
    QVERIFY(quiet.boxes.empty());
    QCOMPARE(LangMessage(key, file), expected);

    // With the flag, valid rows still show nothing, and each invalid row shows exactly one Error
    // box with the fixed text.
    RecordingDialogs loud;
    QCOMPARE(LangMessage(key, file, true, &loud), expected);
    if (error.isEmpty()) {
        QVERIFY(loud.boxes.empty());
    } else {
        QCOMPARE(loud.boxes.size(), size_t(1));
        QCOMPARE(loud.boxes[0].kind, RecordingDialogs::Kind::Error);
        QCOMPARE(loud.boxes[0].text, error);
    }
}

// The same line is encoded as UTF-8 with and without a BOM, as UTF-16 in both byte orders with
// their BOMs, and as Windows-1252 with no BOM. The euro sign takes a different byte form in each
// encoding, so every decoding must handle it.
void TestMessages::fileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("[MESSAGES]\r\nMsgUmlaut=Größe ändern €\r\n");
    QStringEncoder be(QStringConverter::Utf16BE);
    QStringEncoder le(QStringConverter::Utf16LE);
    // The BOMs for the UTF-16 rows are added by hand below, while the Windows-1252 row has none
    // and must still decode correctly.
    QStringEncoder ansi("windows-1252");
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") + QByteArray(be.encode(text));
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + QByteArray(le.encode(text));
    QTest::newRow("Windows-1252") << QByteArray(ansi.encode(text));
}

void TestMessages::fileEncodings()
{
    QFETCH(QByteArray, bytes);
    TempDir dir;
    const QString lng = dir.write(QStringLiteral("Brindle_DE.lng"), bytes);
    // Every row must return the identical string, so no encoding may silently fall back to a wrong
    // reading.
    QCOMPARE(LangMessage(QStringLiteral("MsgUmlaut"), lng), QStringLiteral("Größe ändern €"));
}

void TestMessages::changedFileTakesEffectAtTheNextLookup()
{
    TempDir dir;
    // The second write replaces the file at the same path, and the next lookup must return the new
    // value. LangMessage therefore must not keep an earlier reading of the file.
    const QString lng = dir.write(QStringLiteral("Brindle_DE.lng"), "[MESSAGES]\r\nMsgNew=Neu\r\n");
    QCOMPARE(LangMessage(QStringLiteral("MsgNew"), lng), QStringLiteral("Neu"));
    dir.write(QStringLiteral("Brindle_DE.lng"), "[MESSAGES]\r\nMsgNew=New\r\n");
    QCOMPARE(LangMessage(QStringLiteral("MsgNew"), lng), QStringLiteral("New"));
    // Once the file is removed, the lookup reports it exactly like any missing path.
    QVERIFY(QFile::remove(lng));
    RecordingDialogs dialogs;
    QCOMPARE(LangMessage(QStringLiteral("MsgNew"), lng, true, &dialogs), QString());
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].text, kInvalid);
}

void TestMessages::unreadableFileReportsTheReadError()
{
    // A file that exists but breaks off while reading.
    const QString broken = QStringLiteral("/proc/self/mem");
    // The test is skipped where this path is not a regular file, for example on systems without
    // /proc.
    if (!QFileInfo(broken).isFile())
        QSKIP("no file here that fails while reading");
    RecordingDialogs dialogs;
    QCOMPARE(LangMessage(QStringLiteral("MsgNew"), broken, true, &dialogs), QString());
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].kind, RecordingDialogs::Kind::Error);
    const QString text = dialogs.boxes[0].text;
    // The box text is a fixed prefix, a CR LF, the path and a colon, followed by a reason. The
    // size check below only requires the reason to be non-empty.
    QVERIFY2(text.startsWith(QStringLiteral("FEHLER: \r\n") + broken + QStringLiteral(": ")),
             qPrintable(text));
    QVERIFY(text.size() > QStringLiteral("FEHLER: \r\n/proc/self/mem: ").size());
    // Without the flag, the read failure stays silent and the result is still empty.
    RecordingDialogs quiet;
    QCOMPARE(LangMessage(QStringLiteral("MsgNew"), broken, false, &quiet), QString());
    QVERIFY(quiet.boxes.empty());
}

// setLangFile sends later lookups to the new file and langFile reports it. Lookups ignore letter
// case as LangMessage does, and a default-built Messages returns an empty string.
void TestMessages::messagesObjectFollowsItsFile()
{
    TempDir dir;
    const QString de = dir.write(QStringLiteral("Brindle_DE.lng"), "[MESSAGES]\r\nMsgNew=Neu\r\n");
    const QString en = dir.write(QStringLiteral("Brindle_EN.lng"), "[MESSAGES]\r\nMsgNew=New\r\n");
    Messages messages(de);
    QCOMPARE(messages(QStringLiteral("MsgNew")), QStringLiteral("Neu"));
    messages.setLangFile(en);
    QCOMPARE(messages.langFile(), en);
    QCOMPARE(messages(QStringLiteral("msgnew")), QStringLiteral("New"));
    QCOMPARE(Messages()(QStringLiteral("MsgNew")), QString());
}

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_Messages.moc"
