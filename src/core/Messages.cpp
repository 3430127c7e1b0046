#include "Messages.h"

#include "BrindleError.h"
#include "Dialogs.h"
#include "ProfileFile.h"
#include "TextFiles.h"

#include <QFileInfo>

namespace brindle
{

QString LangMessage(const QString& key, const QString& langFile, bool showErrors, Dialogs* dialogs)
{
    QString result;
    QString error;
    if (key.trimmed().isEmpty() || langFile.isEmpty() || !QFileInfo(langFile).isFile()) {
        error = QStringLiteral("FEHLER: ungültige Parameter bei Suche nach Message");
    } else {
        try {
            // Read here rather than through ProfileFile(path), which reads an unreadable
            // file as empty: a language file that cannot be read is an error to report.
            ProfileFile file;
            file.loadBytes(readFileBytes(langFile));
            // The key is looked up exactly as passed. Entry names stand trimmed in the
            // file, so a key with blanks around it names none.
            if (key == key.trimmed())
                result = file.readString(QStringLiteral("MESSAGES"), key);
        } catch (const std::exception& e) {
            error = QStringLiteral("FEHLER: \r\n") + errorText(e);
        }
    }
    if (showErrors && !error.isEmpty() && dialogs)
        dialogs->ShowError(error);
    return result;
}

} // namespace brindle
