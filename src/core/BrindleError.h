#pragma once

#include <QString>
#include <stdexcept>

namespace brindle {

// The one exception type of the engine. It carries the text a user will read, so the
// places that catch it (a command, a module step, the run's guard) can show it as it is.
class BrindleError : public std::runtime_error {
public:
    explicit BrindleError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Text of any exception, for the boxes and log lines that append "the error's message".
QString errorText(const std::exception& e);

} // namespace brindle
