#include "core/Release.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/TextFiles.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

class TestRelease : public QObject {
    Q_OBJECT
private slots:
    void detect_data();
    void detect();
    void missingFolderIsSilent();
    void missingStartPageShowsError();
};

void TestRelease::detect_data()
{
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("release");
    QTest::addColumn<bool>("errorBox");

    // The start of the generator meta line as a page writes it. Rows append the version text and
    // close the tag.
    const QString gen = QStringLiteral("\t\t<meta name=\"generator\" content=\"Orvanta Pagora ");
    // The start of the reset stylesheet link. The version follows the "?" with dashes between its
    // parts.
    const QString reset = QStringLiteral("\t\t<link rel=\"stylesheet\" type=\"text/css\" href=\"style/reset.css?");
    QTest::newRow("edition and version") << QStringList{gen + "Professional 13.0.4.10 - www.example.invalid\">"}
                                         << "MsgCreatedWith Professional 13.0.4.10" << 13 << false;
    // Without an edition word the label is still built, but the release number stays 0.
    QTest::newRow("version without edition keeps release 0")
        << QStringList{gen + "13.0.4.10 - www.example.invalid\">"} << "MsgCreatedWith 13.0.4.10" << 0 << false;
    // A generator line lacking " - " is ignored, so the reset line after it decides.
    QTest::newRow("generator without dash falls back to reset line")
        << QStringList{gen + "Professional 13.0.4.10\">", reset + "12-0-1-24\" media=\"all\">"}
        << "MsgCreatedWithRel 12.0.1.24" << 12 << false;
    QTest::newRow("reset line") << QStringList{reset + "11-5-0-3\" media=\"screen\">"} << "MsgCreatedWithRel 11.5.0.3" << 11
                                << false;
    QTest::newRow("both lines: generator wins")
        << QStringList{reset + "12-0-1-24\" media=\"all\">", gen + "Home 14.1.0.2 - x\">"} << "MsgCreatedWith Home 14.1.0.2"
        << 14 << false;
    // A reset line with no media attribute after the version is not used at all.
    QTest::newRow("reset line without media") << QStringList{reset + "12-0-1-24\">"} << "" << 0 << false;
    QTest::newRow("nothing") << QStringList{"<title>x</title>"} << "" << 0 << false;
    // "X13.0" cannot be read as a number. The label is still returned, release stays 0, and one
    // error box is shown.
    QTest::newRow("release part not a number: label kept, error shown")
        << QStringList{gen + "Professional X13.0 - x\">"} << "MsgCreatedWith Professional X13.0" << 0 << true;
}

void TestRelease::detect()
{
    QFETCH(QStringList, head);
    QFETCH(QString, label);
    QFETCH(int, release);
    QFETCH(bool, errorBox);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    // Wraps the row's head lines in a minimal page, so only the head content varies.
    writePageLines(site + QStringLiteral("/index.html"),
                   QStringList{"<!DOCTYPE html>", "<html>", "\t<head>"} + head + QStringList{"\t</head>", "</html>"});
    const PagoraRelease found = GetRelease(site, h.dialogs, Messages(h.langFile()));
    QCOMPARE(found.label, label);
    QCOMPARE(found.release, release);
    // Counts only function-error boxes, so other kinds of boxes would not affect this check.
    QCOMPARE(h.dialogs.count(RecordingDialogs::Kind::FunctionError), errorBox ? 1 : 0);
    if (errorBox) {
        QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_GetRelease"));
        QVERIFY(h.dialogs.boxes[0].text.startsWith(QStringLiteral("MsgErrorRelease\r\n")));
    }
}

void TestRelease::missingFolderIsSilent()
{
    RunHarness h;
    // A site folder that does not exist is not an error: the result is empty and no box appears.
    const PagoraRelease found = GetRelease(h.path(QStringLiteral("nowhere")), h.dialogs, Messages(h.langFile()));
    QVERIFY(found.label.isEmpty());
    QCOMPARE(found.release, 0);
    QVERIFY(h.dialogs.boxes.empty());
}

void TestRelease::missingStartPageShowsError()
{
    RunHarness h;
    // The folder exists but holds no "index.html", which does show an error box.
    QDir().mkpath(h.path(QStringLiteral("site")));
    const PagoraRelease found = GetRelease(h.path(QStringLiteral("site")), h.dialogs, Messages(h.langFile()));
    QCOMPARE(found.release, 0);
    QCOMPARE(h.dialogs.count(RecordingDialogs::Kind::FunctionError), 1);
}

QTEST_GUILESS_MAIN(TestRelease)
#include "tst_Release.moc"
