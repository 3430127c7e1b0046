#pragma once

#include "core/Dialogs.h"

#include <QMessageBox>

namespace brindle::ui
{

// The boxes of the desktop program: modal to the whole application, owned by the active
// window, titled "Brindlework". Documents, folders, programs and addresses are handed to
// the system.
class QtDialogs : public Dialogs
{
  public:
    void ShowInfo(const QString& message) override;
    void ShowError(const QString& message) override;
    void ShowWarning(const QString& message) override;
    void ShowFunctionError(const QString& operation, const QString& message) override;
    BoxAnswer AskQuestion(const QString& question, bool withCancel) override;
    bool openDocument(const QString& pathOrUrl) override;

    // The address a text stands for: an existing file or folder, an address with a scheme,
    // or what a browser would make of a typed host name. Empty when it names nothing.
    static QUrl urlFor(const QString& pathOrUrl);

  private:
    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons);
};

} // namespace brindle::ui
