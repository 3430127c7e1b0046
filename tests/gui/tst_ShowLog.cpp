/*
 * Checks ShowLogDialog, the window that shows a run's log file. A RecordingDialogs object takes
 * the place of message boxes, so errors are counted instead of shown, and the expected texts come
 * from the language file under BRINDLE_TEST_DATA. Each test sets sFileName before the first
 * showing, which is when the file is read. Printing goes through the choosePrinter hook, which
 * here points the printer at a PDF file instead of asking the user.
 */
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "support/TempDir.h"
#include "ui/ShowLogDialog.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using brindle::ui::ShowLogDialog;

class TestShowLog : public QObject
{
    Q_OBJECT
  private slots:
    void showsTheLogAndEscCloses();
    void missingLogShowsAnErrorAndNothingElse();
    void withoutFileNameShowsNothing();
    void printsEveryLine_data();
    void printsEveryLine();

  private:
    static QString langFile() { return qEnvironmentVariable("BRINDLE_TEST_DATA") + "/Brindle_EN.lng"; }
};

namespace
{
// Counts the page objects in the printed PDF; -1 means no file was written, which the cancelled
// row expects.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count("/Type /Page\n") + 0);
}
} // namespace

void TestShowLog::showsTheLogAndEscCloses()
{
    TempDir dir;
    // Logs written on Windows are in its ANSI code page.
    const QString log =
        dir.write("prot_1.txt", "09.12.2024 14:39:05 Start\r\nProject Folder: C:\\Sites\\M\xFC"
                                "ller\\\r\nProject: M\xFC"
                                "ller\r\nReady\r\n");
    RecordingDialogs dialogs;
    ShowLogDialog viewer(dialogs, langFile());
    viewer.sFileName = log;
    // The title joins a fixed prefix to the MsgPrint text.
    QCOMPARE(viewer.windowTitle(), "Brindlework - " + LangMessage("MsgPrint", langFile()));
    QCOMPARE(viewer.findChild<QPushButton*>("sbtnLogPrint")->text(), QStringLiteral("Print"));
    QCOMPARE(viewer.findChild<QPushButton*>("sbtnLogClose")->text(), QStringLiteral("Close"));
    auto* text = viewer.findChild<QPlainTextEdit*>("smemLog");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);

    QString shown;
    // A zero timer runs inside exec's event loop, after the dialog has shown and read the file;
    // Escape then rejects it, so exec returns.
    QTimer::singleShot(0, &viewer, [&] {
        shown = viewer.text();
        QTest::keyClick(&viewer, Qt::Key_Escape);
    });
    QCOMPARE(viewer.exec(), int(QDialog::Rejected));
    // The expected text shows the code-page bytes turned into Unicode, each CRLF into a single
    // line break, and no trailing break after Ready.
    QCOMPARE(shown, QStringLiteral("09.12.2024 14:39:05 Start\nProject Folder: C:\\Sites\\Müller\\\nProject: "
                                   "Müller\nReady"));
    QVERIFY(dialogs.boxes.empty());
}

void TestShowLog::missingLogShowsAnErrorAndNothingElse()
{
    TempDir dir;
    RecordingDialogs dialogs;
    ShowLogDialog viewer(dialogs, langFile());
    viewer.sFileName = dir.file("prot_gone.txt");
    viewer.show();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].kind, RecordingDialogs::Kind::Error);
    // The error text is the MsgFile5 message, the file name and the MsgFile8 message run together.
    QCOMPARE(dialogs.boxes[0].text,
             LangMessage("MsgFile5", langFile()) + viewer.sFileName + LangMessage("MsgFile8", langFile()));
    QVERIFY(viewer.text().isEmpty());
    // The file is read once, on the first showing only.
    viewer.hide();
    viewer.show();
    QCOMPARE(dialogs.boxes.size(), size_t(1));
}

void TestShowLog::withoutFileNameShowsNothing()
{
    RecordingDialogs dialogs;
    ShowLogDialog viewer(dialogs, langFile());
    viewer.show();
    QCoreApplication::processEvents();
    QVERIFY(dialogs.boxes.empty());
    QVERIFY(viewer.text().isEmpty());
}

void TestShowLog::printsEveryLine_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<int>("maxPages");
    // The long log only has to break across at least three pages; -1 in both bounds means no PDF
    // at all.
    QTest::newRow("short log") << 5 << true << 1 << 1;
    QTest::newRow("long log breaks pages") << 300 << true << 3 << 20;
    QTest::newRow("dialog cancelled") << 5 << false << -1 << -1;
}

void TestShowLog::printsEveryLine()
{
    QFETCH(int, lines);
    QFETCH(bool, confirmed);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    TempDir dir;
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += "    _File found: /sites/shop/page" + QByteArray::number(i) + ".html\r\n";
    RecordingDialogs dialogs;
    ShowLogDialog viewer(dialogs, langFile());
    viewer.sFileName = dir.write("prot_1.txt", text);
    const QString pdf = dir.file("log.pdf");
    // The hook sets up the printer that printing then uses. Returning false stands for a cancelled
    // print dialog, so nothing should be written.
    viewer.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return confirmed;
    };
    viewer.show();
    // The window must be active for the Ctrl+P shortcut to reach the dialog; the PDF is read
    // straight after the key sequence.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QTest::keySequence(&viewer, QKeySequence(QStringLiteral("Ctrl+P")));
    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
}

QTEST_MAIN(TestShowLog)
#include "tst_ShowLog.moc"
