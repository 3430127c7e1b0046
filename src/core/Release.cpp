/*
 * Finds the Pagora release that made a project's start page by scanning the lines of index.html in
 * the folder. The generator meta line is tried first, and the reset style-sheet link only when no
 * generator line yields a label. Any exception ends the scan with an error box and keeps what was
 * found so far.
 */
#include "Release.h"

#include "BrindleError.h"
#include "Dialogs.h"
#include "Messages.h"
#include "PathText.h"
#include "TextFiles.h"

#include <QDir>

namespace brindle {

namespace {
const QString kGeneratorLine = QStringLiteral("<meta name=\"generator\" content=\"Orvanta Pagora");
const QString kResetCssLine = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"style/reset.css?");

// Takes the part before the first dot, e.g. "7.2" gives 7; it throws when that part is not a plain
// integer, including one with blanks around it such as " 7.2".
int releaseNumberBeforeDot(const QString& text)
{
    const QString head = text.left(text.indexOf(u'.'));
    int value = 0;
    bool ok = false;
    value = head.trimmed().toInt(&ok);
    if (!ok || head.trimmed() != head)
        throw BrindleError(QStringLiteral("'%1' ist keine gültige Release-Nummer").arg(head));
    return value;
}
} // namespace

PagoraRelease GetRelease(const QString& projectFolder, Dialogs& dialogs, const Messages& msg)
{
    PagoraRelease result;
    const QString folder = nativeSeparators(projectFolder);
    // An empty, blank or missing folder gives an empty label and release 0 without any error box.
    if (folder.trimmed().isEmpty() || !QDir(folder).exists())
        return result;
    try {
        const QStringList lines = readPageLines(withTrailingSeparator(folder) + QStringLiteral("index.html"));
        bool found = false;
        for (const QString& line : lines) {
            if (!line.contains(kGeneratorLine))
                continue;
            // Skips the 6 letters of "Pagora": "... Pagora Pro 7.2 - x" leaves "Pro 7.2", so the
            // label is MsgCreatedWith plus "Pro 7.2" and the release is 7.
            QString rest = line.mid(line.indexOf(QLatin1String("Pagora")) + 6).trimmed();
            const qsizetype dash = rest.indexOf(QLatin1String(" - "));
            if (dash < 0)
                continue;
            rest = rest.left(dash).trimmed();
            result.label = msg(QStringLiteral("MsgCreatedWith")) + u' ' + rest;
            found = true;
            const qsizetype blank = rest.indexOf(u' ');
            // A label with no blank still counts as found, so the release stays 0 and the
            // style-sheet scan is skipped.
            if (blank >= 0) {
                rest = rest.mid(blank).trimmed();
                if (rest.contains(u'.'))
                    result.release = releaseNumberBeforeDot(rest);
            }
            break;
        }
        if (!found) {
            for (const QString& line : lines) {
                if (!line.contains(kResetCssLine))
                    continue;
                // Skips the 11 characters of "/reset.css?", so "4-1\" media=..." becomes "4.1" and
                // release 4. The number is parsed before the label is set, so a failure there
                // leaves the label empty.
                QString rest = line.mid(line.indexOf(QLatin1String("/reset.css?")) + 11).trimmed();
                const qsizetype media = rest.indexOf(QLatin1String("\" media="));
                if (media < 0)
                    continue;
                rest = rest.left(media).trimmed();
                rest.replace(u'-', u'.');
                if (rest.contains(u'.'))
                    result.release = releaseNumberBeforeDot(rest);
                result.label = msg(QStringLiteral("MsgCreatedWithRel")) + u' ' + rest;
                break;
            }
        }
    } catch (const std::exception& e) {
        dialogs.ShowFunctionError(QStringLiteral("_GetRelease"),
                                  msg(QStringLiteral("MsgErrorRelease")) + QStringLiteral("\r\n") + errorText(e));
    }
    return result;
}

} // namespace brindle
