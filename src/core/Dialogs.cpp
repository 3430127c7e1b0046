/*
 * Implements the two Dialogs used without windows. ConsoleDialogs prints each box with a prefix
 * and gives one fixed answer to every question. RecordingDialogs stores boxes, answers from a
 * queue, and records documents to open. Both turn Cancel into No when the question offers no
 * Cancel.
 */
#include "Dialogs.h"

#include "TextEncoding.h"

#include <QStringList>

namespace brindle {

QString functionErrorText(const QString& operation, const QString& message)
{
    if (operation.isEmpty())
        return message;
    // For example, operation "Save" and message "Disk full" give "Funktion: Save\r\nDisk full".
    return QStringLiteral("Funktion: ") + operation + QStringLiteral("\r\n") + message;
}

ConsoleDialogs::ConsoleDialogs(QTextStream& out, BoxAnswer answer) : m_out(out), m_answer(answer) {}

void ConsoleDialogs::print(const char* prefix, const QString& text)
{
    QStringList lines = splitLines(text);
    // An empty text still prints one line holding just the prefix, such as "info: ".
    if (lines.isEmpty())
        lines.append(QString());
    m_out << prefix << lines.first() << '\n';
    for (qsizetype i = 1; i < lines.size(); ++i)
        m_out << lines[i] << '\n';
    // Each box is flushed at once, so it appears before the run goes on.
    m_out.flush();
}

void ConsoleDialogs::ShowInfo(const QString& message) { print("info: ", message); }
void ConsoleDialogs::ShowError(const QString& message) { print("error: ", message); }
void ConsoleDialogs::ShowWarning(const QString& message) { print("warning: ", message); }
void ConsoleDialogs::ShowFunctionError(const QString& operation, const QString& message)
{
    print("error: ", functionErrorText(operation, message));
}

BoxAnswer ConsoleDialogs::AskQuestion(const QString& question, bool withCancel)
{
    print("question: ", question);
    // Keeps the interface's rule that a question without Cancel never gets Cancel.
    if (m_answer == BoxAnswer::Cancel && !withCancel)
        return BoxAnswer::No;
    return m_answer;
}

bool ConsoleDialogs::openDocument(const QString&)
{
    // A console has nothing to open a page in; the caller reports the refusal.
    return false;
}

void RecordingDialogs::ShowInfo(const QString& message) { boxes.push_back({Kind::Info, {}, message}); }
void RecordingDialogs::ShowError(const QString& message) { boxes.push_back({Kind::Error, {}, message}); }
void RecordingDialogs::ShowWarning(const QString& message) { boxes.push_back({Kind::Warning, {}, message}); }
void RecordingDialogs::ShowFunctionError(const QString& operation, const QString& message)
{
    boxes.push_back({Kind::FunctionError, operation, message});
}

BoxAnswer RecordingDialogs::AskQuestion(const QString& question, bool withCancel)
{
    boxes.push_back({Kind::Question, {}, question, withCancel});
    // When the queue is empty, defaultAnswer is used.
    BoxAnswer answer = defaultAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
    }
    // A queued Cancel is consumed even when it turns into No.
    if (answer == BoxAnswer::Cancel && !withCancel)
        answer = BoxAnswer::No;
    return answer;
}

bool RecordingDialogs::openDocument(const QString& pathOrUrl)
{
    // The request is recorded whether or not openSucceeds reports success.
    opened.append(pathOrUrl);
    return openSucceeds;
}

int RecordingDialogs::count(Kind kind) const
{
    int n = 0;
    for (const Box& b : boxes)
        n += b.kind == kind;
    return n;
}

} // namespace brindle
