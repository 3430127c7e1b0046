#pragma once

#include <QString>

namespace brindle {

class Dialogs;

// Looks a key up in section MESSAGES of a language file. The file is read on every call,
// so a change of language takes effect at the very next message. A missing key gives an
// empty text; with showErrors, bad parameters are reported through `dialogs`.
QString LangMessage(const QString& key, const QString& langFile, bool showErrors = false,
                    Dialogs* dialogs = nullptr);

// The lookup bound to the current language file, for code that shows many messages.
class Messages {
public:
    explicit Messages(QString langFile = QString()) : m_langFile(std::move(langFile)) {}
    QString operator()(const QString& key) const { return LangMessage(key, m_langFile); }
    const QString& langFile() const { return m_langFile; }
    void setLangFile(const QString& langFile) { m_langFile = langFile; }

private:
    QString m_langFile;
};

} // namespace brindle
