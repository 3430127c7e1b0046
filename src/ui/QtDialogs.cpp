/*
 * Implements the program's dialog interface with Qt message boxes and system launching. Each box
 * passes through show, which sets its escape answer and cursor before running it modally;
 * AskQuestion turns the pressed button into a BoxAnswer. urlFor turns typed text into an address,
 * and openDocument either starts an executable found there or passes the address to the desktop.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace brindle::ui
{

QMessageBox::StandardButton QtDialogs::show(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QStringLiteral("Brindlework"), text, buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Cancel wins over No as the escape button, so Esc or closing the box gives that answer. Boxes
    // with only Ok keep Qt's own choice.
    if (buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    // A box can open in the middle of a long command; the user needs an arrow to answer it.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // The arrow is pushed only when some override cursor is active and is popped right after, so
    // the cursor stack ends as it was found.
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    // exec returns the value of the standard button that was pressed.
    return QMessageBox::StandardButton(result);
}

void QtDialogs::ShowInfo(const QString& message)
{
    show(QMessageBox::Information, message, QMessageBox::Ok);
}
void QtDialogs::ShowError(const QString& message)
{
    show(QMessageBox::Critical, message, QMessageBox::Ok);
}
void QtDialogs::ShowWarning(const QString& message)
{
    show(QMessageBox::Warning, message, QMessageBox::Ok);
}

void QtDialogs::ShowFunctionError(const QString& operation, const QString& message)
{
    show(QMessageBox::Critical, functionErrorText(operation, message), QMessageBox::Ok);
}

BoxAnswer QtDialogs::AskQuestion(const QString& question, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (show(QMessageBox::Question, question, buttons)) {
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::Cancel:
        return withCancel ? BoxAnswer::Cancel : BoxAnswer::No;
    // No, and any other result, counts as No.
    default:
        return BoxAnswer::No;
    }
}

QUrl QtDialogs::urlFor(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return {};
    // Existing paths are checked first, so a real file whose name looks like an address is still
    // opened as a file.
    if (QFileInfo::exists(text))
        return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    const QUrl url(text);
    // A one-letter scheme is refused, so a Windows path such as "C:\x" is not read as scheme "c".
    if (url.isValid() && url.scheme().size() > 1) {
        // A local file that is not there is refused here, as the system would.
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return {};
        return url;
    }
    // Text shaped like a path that does not exist stays empty rather than being guessed as a host
    // name.
    if (QDir::isAbsolutePath(text) || text.contains(u'\\'))
        return {}; // a path that names nothing
    const QUrl typed = QUrl::fromUserInput(text);
    // For example, "example.org" becomes an http address with that host; text that yields no host
    // gives an empty address.
    return typed.isValid() && !typed.host().isEmpty() ? typed : QUrl();
}

bool QtDialogs::openDocument(const QString& pathOrUrl)
{
    const QUrl url = urlFor(pathOrUrl);
    if (!url.isValid() || url.isEmpty())
        return false;
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        // A program is started, not handed to whatever shows its file type.
        if (file.isFile() && file.isExecutable())
            return QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath());
    }
    return QDesktopServices::openUrl(url);
}

} // namespace brindle::ui
