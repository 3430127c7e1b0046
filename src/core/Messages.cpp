#include "Messages.h"

#include "Dialogs.h"
#include "ProfileFile.h"

#include <QFileInfo>

namespace brindle {

QString LangMessage(const QString& key, const QString& langFile, bool showErrors, Dialogs* dialogs)
{
    QString result;
    QString error;
    if (key.trimmed().isEmpty() || langFile.isEmpty() || !QFileInfo(langFile).isFile()) {
        error = QStringLiteral("FEHLER: ungültige Parameter bei Suche nach Message");
    } else {
        try {
            ProfileFile file(langFile);
            result = file.readString(QStringLiteral("MESSAGES"), key);
        } catch (const std::exception& e) {
            error = QStringLiteral("FEHLER: \r\n") + QString::fromLocal8Bit(e.what());
        }
    }
    if (showErrors && !error.isEmpty() && dialogs)
        dialogs->ShowError(error);
    return result;
}

} // namespace brindle
