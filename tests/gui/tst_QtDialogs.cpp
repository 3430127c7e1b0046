/*
 * Drives the Qt message boxes of QtDialogs and its urlFor helper under QtTest. Each box test arms
 * handleNextBox before making the blocking call. The timer then fires inside the box's own modal
 * event loop, copies what the box shows into a SeenBox and presses a button or closes the window,
 * so the call returns and the noted fields can be compared. The urlFor rows use a @DIR@
 * placeholder that urlFor() replaces with a fresh temporary folder holding the single file hb.pdf,
 * so both existing and missing paths can be tried.
 */
#include "support/TempDir.h"
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace brindle;
using namespace brindle::test;
using brindle::ui::QtDialogs;

namespace
{
// Snapshot of one box, filled in by handleNextBox just before the box is answered; the defaults
// stay in place if no box ever appears.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Waits for the next message box, notes what it shows and lets `answer` close it.
void handleNextBox(SeenBox& seen, const std::function<void(QMessageBox*)>& answer)
{
    // The timer has no parent and is freed with deleteLater once a box is found. seen is captured
    // by reference, so it must outlive the box, which holds while the caller's blocking dialog
    // call runs.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
        // Polling every 10 ms is needed because the box only becomes the active modal widget once
        // its exec loop has started; a box that is not yet visible is left for the next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopping first means only one box is handled per call, even if answer opens another.
        poll->stop();
        poll->deleteLater();
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->windowModality()};
        answer(box);
    });
    poll->start(10);
}
} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
  private slots:
    void boxes_data();
    void boxes();
    void questions_data();
    void questions();
    void urlFor_data();
    void urlFor();
};

void TestQtDialogs::boxes_data()
{
    // routine picks the QtDialogs call in boxes(); 3 and 4 both call ShowFunctionError, with and
    // without an operation name.
    QTest::addColumn<int>("routine");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("info") << 0 << int(QMessageBox::Information) << "Hinweis";
    QTest::newRow("error") << 1 << int(QMessageBox::Critical) << "Hinweis";
    QTest::newRow("warning") << 2 << int(QMessageBox::Warning) << "Hinweis";
    // With an operation the text gets a prefix line joined by CRLF; with an empty operation (row
    // 4) the message is shown alone.
    QTest::newRow("function error") << 3 << int(QMessageBox::Critical)
                                    << "Funktion: actHelpExecute\r\nHinweis";
    QTest::newRow("function error without operation") << 4 << int(QMessageBox::Critical) << "Hinweis";
}

void TestQtDialogs::boxes()
{
    QFETCH(int, routine);
    QFETCH(int, icon);
    QFETCH(QString, text);
    QtDialogs dialogs;
    SeenBox seen;
    // The answer presses Ok, which every box here must offer, because the button lookup would give
    // null otherwise.
    handleNextBox(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    const QString message = QStringLiteral("Hinweis");
    switch (routine) {
    case 0:
        dialogs.ShowInfo(message);
        break;
    case 1:
        dialogs.ShowError(message);
        break;
    case 2:
        dialogs.ShowWarning(message);
        break;
    case 3:
        dialogs.ShowFunctionError(QStringLiteral("actHelpExecute"), message);
        break;
    default:
        dialogs.ShowFunctionError(QString(), message);
        break;
    }
    // Every kind of box shares the same title, offers only Ok and is application modal.
    QCOMPARE(seen.title, QStringLiteral("Brindlework"));
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

void TestQtDialogs::questions_data()
{
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("press"); // a button, or 0 for the window's close button
    QTest::addColumn<int>("answer");
    // Closing the window maps to No when there is no Cancel button and to Cancel when there is
    // one, as the two "closed" rows check.
    QTest::newRow("yes") << false << int(QMessageBox::Yes) << int(BoxAnswer::Yes);
    QTest::newRow("no") << false << int(QMessageBox::No) << int(BoxAnswer::No);
    QTest::newRow("closed without cancel is no") << false << 0 << int(BoxAnswer::No);
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << int(BoxAnswer::Cancel);
    QTest::newRow("closed with cancel is cancel") << true << 0 << int(BoxAnswer::Cancel);
    QTest::newRow("yes with cancel") << true << int(QMessageBox::Yes) << int(BoxAnswer::Yes);
}

void TestQtDialogs::questions()
{
    QFETCH(bool, withCancel);
    QFETCH(int, press);
    QFETCH(int, answer);
    QtDialogs dialogs;
    SeenBox seen;
    // press is captured by value; 0 takes the close path rather than a button lookup.
    handleNextBox(seen, [press](QMessageBox* box) {
        if (press)
            box->button(QMessageBox::StandardButton(press))->click();
        else
            box->close();
    });
    QCOMPARE(int(dialogs.AskQuestion(QStringLiteral("Speichern?"), withCancel)), answer);
    QCOMPARE(seen.title, QStringLiteral("Brindlework"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QMessageBox::StandardButtons expected = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        expected |= QMessageBox::Cancel;
    QCOMPARE(seen.buttons, expected);
}

void TestQtDialogs::urlFor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::newRow("address") << "https://www.example.org/a?b=1"
                             << "https://www.example.org/a?b=1";
    QTest::newRow("mail") << "mailto:support@example.org"
                          << "mailto:support@example.org";
    QTest::newRow("host typed without scheme") << "www.example.org"
                                               << "http://www.example.org";
    QTest::newRow("existing file") << "@DIR@/hb.pdf"
                                   << "file://@DIR@/hb.pdf";
    QTest::newRow("existing folder") << "@DIR@"
                                     << "file://@DIR@";
    QTest::newRow("missing file") << "@DIR@/gone.pdf"
                                  << "";
    QTest::newRow("missing file address") << "file://@DIR@/gone.pdf"
                                          << "";
    QTest::newRow("windows path") << "C:\\Sites\\index.html"
                                  << "";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestQtDialogs::urlFor()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    TempDir dir;
    dir.write(QStringLiteral("hb.pdf"), "%PDF");
    // Both columns are filled in only after the folder exists, since its path is known only at run
    // time.
    text.replace("@DIR@", dir.path());
    url.replace("@DIR@", dir.path());
    QCOMPARE(QtDialogs::urlFor(text).toString(), url);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_QtDialogs.moc"
