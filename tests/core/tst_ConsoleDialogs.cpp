/*
 * Tests the console implementation of the dialog interface and the RecordingDialogs double that
 * other tests answer through. lines() sends each data row to one Show method or to AskQuestion on
 * a ConsoleDialogs that writes into a QString through a QTextStream, then compares the whole
 * output. Each box prints as "kind: text" with CR LF turned into LF and a single closing line
 * break. answers() checks that a configured answer comes back on every question for both classes,
 * with Cancel turned into No when it is not offered. recordingDialogs() covers the recorder's
 * answer queue, its default answer, its log of boxes and opened documents, and clear().
 */
#include "core/Dialogs.h"

#include <QTextStream>
#include <QtTest>

using namespace brindle;

class TestConsoleDialogs : public QObject
{
    Q_OBJECT
  private slots:
    void lines_data();
    void lines();
    void answers_data();
    void answers();
    void recordingDialogs();
    void functionErrorText();
};

// The "box" column picks the method to call, and "operation" matters only for "function" rows.
// Both "\r\n" and "\n" end a line, a blank line inside the text survives, one trailing break is
// dropped before the printed newline, and empty text still prints the prefix and a newline.
void TestConsoleDialogs::lines_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("info") << "info"
                          << ""
                          << "Verarbeitung beendet"
                          << "info: Verarbeitung beendet\n";
    QTest::newRow("error") << "error"
                           << ""
                           << "Es ist ein Fehler aufgetreten"
                           << "error: Es ist ein Fehler aufgetreten\n";
    QTest::newRow("warning") << "warning"
                             << ""
                             << "Achtung"
                             << "warning: Achtung\n";
    QTest::newRow("question") << "question"
                              << ""
                              << "Änderungen speichern?"
                              << "question: Änderungen speichern?\n";
    QTest::newRow("lines continue below") << "info"
                                          << ""
                                          << "erste\r\nzweite\ndritte"
                                          << "info: erste\nzweite\ndritte\n";
    QTest::newRow("blank line inside kept") << "warning"
                                            << ""
                                            << "a\r\n\r\nb"
                                            << "warning: a\n\nb\n";
    QTest::newRow("final line break dropped") << "error"
                                              << ""
                                              << "a\r\n"
                                              << "error: a\n";
    QTest::newRow("empty text") << "info"
                                << ""
                                << ""
                                << "info: \n";
    // A function error prints under the "error" prefix, with "Funktion: <operation>" as its own
    // first line ahead of the message.
    QTest::newRow("function error") << "function"
                                    << "actIniSaveExecute"
                                    << "Projektordner fehlt"
                                    << "error: Funktion: actIniSaveExecute\nProjektordner fehlt\n";
    // The CR LF between operation and message and the one inside the message both come out as LF.
    QTest::newRow("function error, message of lines")
        << "function"
        << "_Save"
        << "Fehler beim Speichern\r\nIn /x.ini kann nicht geschrieben werden"
        << "error: Funktion: _Save\nFehler beim Speichern\nIn /x.ini kann nicht geschrieben werden\n";
    // With no operation named, only the message follows the "error: " prefix.
    QTest::newRow("function error without operation") << "function"
                                                      << ""
                                                      << "nur die Meldung"
                                                      << "error: nur die Meldung\n";
}

// Any row whose box matches none of the four names is treated as a question, so AskQuestion must
// print its line just like the Show methods do. That branch also checks that the fixed answer is
// returned. QCOMPARE returns from the function on failure, so a wrong answer stops the row before
// the output is compared.
void TestConsoleDialogs::lines()
{
    QFETCH(QString, box);
    QFETCH(QString, operation);
    QFETCH(QString, text);
    QFETCH(QString, printed);
    QString out;
    QTextStream stream(&out);
    // Every question asked on this console is answered with Yes.
    ConsoleDialogs dialogs(stream, BoxAnswer::Yes);
    if (box == QLatin1String("info"))
        dialogs.ShowInfo(text);
    else if (box == QLatin1String("error"))
        dialogs.ShowError(text);
    else if (box == QLatin1String("warning"))
        dialogs.ShowWarning(text);
    else if (box == QLatin1String("function"))
        dialogs.ShowFunctionError(operation, text);
    else
        QCOMPARE(dialogs.AskQuestion(text, false), BoxAnswer::Yes);
    // Printed at once, not when the stream happens to flush.
    QCOMPARE(out, printed);
}

// "given" is the answer the dialogs are set to, "withCancel" says whether Cancel is offered, and
// "expected" is what AskQuestion must return. All three values travel as int and are turned back
// into BoxAnswer with a cast.
void TestConsoleDialogs::answers_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("expected");
    QTest::newRow("Yes") << int(BoxAnswer::Yes) << false << int(BoxAnswer::Yes);
    QTest::newRow("No") << int(BoxAnswer::No) << false << int(BoxAnswer::No);
    // Cancel is never returned unless it was offered, so a configured Cancel comes back as No
    // here.
    QTest::newRow("Cancel not offered gives No") << int(BoxAnswer::Cancel) << false << int(BoxAnswer::No);
    QTest::newRow("Cancel offered") << int(BoxAnswer::Cancel) << true << int(BoxAnswer::Cancel);
    QTest::newRow("Yes with Cancel offered") << int(BoxAnswer::Yes) << true << int(BoxAnswer::Yes);
    QTest::newRow("No with Cancel offered") << int(BoxAnswer::No) << true << int(BoxAnswer::No);
}

void TestConsoleDialogs::answers()
{
    QFETCH(int, given);
    QFETCH(bool, withCancel);
    QFETCH(int, expected);
    QString out;
    QTextStream stream(&out);
    ConsoleDialogs console(stream, BoxAnswer(given));
    QCOMPARE(int(console.AskQuestion(QStringLiteral("Speichern?"), withCancel)), expected);
    // Asking a second time shows that the console's answer is not used up: both questions get the
    // same result.
    QCOMPARE(int(console.AskQuestion(QStringLiteral("Noch einmal?"), withCancel)), expected);
    QCOMPARE(out, QStringLiteral("question: Speichern?\nquestion: Noch einmal?\n"));

    // The recorder answers the same way from its queue.
    RecordingDialogs recorder;
    // The queue holds a single answer, so the second question is answered from defaultAnswer. The
    // Cancel-to-No rule must therefore hold both for queued answers and for the default.
    recorder.answers = {BoxAnswer(given)};
    recorder.defaultAnswer = BoxAnswer(given);
    QCOMPARE(int(recorder.AskQuestion(QStringLiteral("Speichern?"), withCancel)), expected);
    QCOMPARE(int(recorder.AskQuestion(QStringLiteral("Speichern?"), withCancel)), expected);
    QCOMPARE(recorder.boxes.size(), size_t(2));
    // Each recorded box keeps whether Cancel was offered.
    QCOMPARE(recorder.boxes[0].withCancel, withCancel);
}

// Every kind of box goes into one log in call order, which is why the function error sits at
// boxes[1] behind the info box. openDocument returns openSucceeds, which starts out true, and
// records each path whether or not the open succeeds.
void TestConsoleDialogs::recordingDialogs()
{
    RecordingDialogs dialogs;
    dialogs.answers = {BoxAnswer::Yes, BoxAnswer::Cancel};
    dialogs.ShowInfo(QStringLiteral("i"));
    dialogs.ShowFunctionError(QStringLiteral("actHelpExecute"), QStringLiteral("m"));
    QCOMPARE(dialogs.AskQuestion(QStringLiteral("q1"), true), BoxAnswer::Yes);
    QCOMPARE(dialogs.AskQuestion(QStringLiteral("q2"), true), BoxAnswer::Cancel);
    // Queue used up: the default answer.
    QCOMPARE(dialogs.AskQuestion(QStringLiteral("q3"), true), BoxAnswer::No);
    QCOMPARE(dialogs.count(RecordingDialogs::Kind::Question), 3);
    QCOMPARE(dialogs.count(RecordingDialogs::Kind::FunctionError), 1);
    QCOMPARE(dialogs.boxes[1].operation, QStringLiteral("actHelpExecute"));
    QCOMPARE(dialogs.boxes[1].text, QStringLiteral("m"));
    QVERIFY(dialogs.openDocument(QStringLiteral("https://example.org/")));
    dialogs.openSucceeds = false;
    QVERIFY(!dialogs.openDocument(QStringLiteral("/srv/site/index.html")));
    QCOMPARE(dialogs.opened,
             QStringList({QStringLiteral("https://example.org/"), QStringLiteral("/srv/site/index.html")}));
    // clear() empties both the box log and the list of opened documents.
    dialogs.clear();
    QVERIFY(dialogs.boxes.empty());
    QVERIFY(dialogs.opened.isEmpty());

    // A console has nothing to open a document in.
    QString out;
    QTextStream stream(&out);
    ConsoleDialogs console(stream, BoxAnswer::Yes);
    // ConsoleDialogs always reports that a document could not be opened.
    QVERIFY(!console.openDocument(QStringLiteral("/srv/site/index.html")));
}

// functionErrorText puts "Funktion: " plus the operation and a CR LF before the message. With an
// empty operation it returns the message unchanged, for example "fehlt" stays "fehlt".
void TestConsoleDialogs::functionErrorText()
{
    QCOMPARE(brindle::functionErrorText(QStringLiteral("ReadIni"), QStringLiteral("fehlt")),
             QStringLiteral("Funktion: ReadIni\r\nfehlt"));
    QCOMPARE(brindle::functionErrorText(QString(), QStringLiteral("fehlt")), QStringLiteral("fehlt"));
}

QTEST_GUILESS_MAIN(TestConsoleDialogs)
#include "tst_ConsoleDialogs.moc"
