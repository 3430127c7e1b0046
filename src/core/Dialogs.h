#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace brindle {

enum class BoxAnswer { Yes, No, Cancel };

// Everything the engine shows the user goes through this interface: the desktop program
// shows real boxes, the command line prints them, tests record them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void ShowInfo(const QString& message) = 0;
    virtual void ShowError(const QString& message) = 0;
    virtual void ShowWarning(const QString& message) = 0;
    virtual void ShowFunctionError(const QString& operation, const QString& message) = 0;
    // Without Cancel the answer is never Cancel.
    virtual BoxAnswer AskQuestion(const QString& question, bool withCancel) = 0;
    // Opens a file, folder or address with the system; false when the system refuses.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
};

// "Funktion: " + operation + CR LF + message; the message alone without an operation.
QString functionErrorText(const QString& operation, const QString& message);

// Prints every box as lines on a stream: "info: ", "error: ", "warning: " or "question: "
// before the first line of its text, further lines following as they are.
class ConsoleDialogs : public Dialogs {
public:
    ConsoleDialogs(QTextStream& out, BoxAnswer answer);
    void ShowInfo(const QString& message) override;
    void ShowError(const QString& message) override;
    void ShowWarning(const QString& message) override;
    void ShowFunctionError(const QString& operation, const QString& message) override;
    BoxAnswer AskQuestion(const QString& question, bool withCancel) override;
    bool openDocument(const QString& pathOrUrl) override;

private:
    void print(const char* prefix, const QString& text);
    QTextStream& m_out;
    BoxAnswer m_answer;
};

// Remembers the boxes shown and answers questions from a queue (then a default).
class RecordingDialogs : public Dialogs {
public:
    enum class Kind { Info, Error, Warning, FunctionError, Question };
    struct Box {
        Kind kind;
        QString operation;
        QString text;
        bool withCancel = false;
    };

    void ShowInfo(const QString& message) override;
    void ShowError(const QString& message) override;
    void ShowWarning(const QString& message) override;
    void ShowFunctionError(const QString& operation, const QString& message) override;
    BoxAnswer AskQuestion(const QString& question, bool withCancel) override;
    bool openDocument(const QString& pathOrUrl) override;

    std::vector<Box> boxes;
    std::vector<BoxAnswer> answers; // consumed front to back
    BoxAnswer defaultAnswer = BoxAnswer::No;
    QStringList opened;
    bool openSucceeds = true;

    int count(Kind kind) const;
    void clear() { boxes.clear(); opened.clear(); }
};

} // namespace brindle
