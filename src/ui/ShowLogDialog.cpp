/*
 * A dialog that shows one log file as plain text and prints it. The constructor wires the print
 * and close actions, sets a fixed-pitch font and installs the default printer chooser. The file
 * named in sFileName is read on the first show, and printing works on a copy of the shown text.
 */
#include "ShowLogDialog.h"

#include "LanguageApplier.h"
#include "Widgets.h"
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/TextFiles.h"
#include "ui_ShowLogDialog.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace brindle::ui
{

ShowLogDialog::ShowLogDialog(Dialogs& dialogs, const QString& langFile, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::fShowLog>()), m_dialogs(dialogs), m_langFile(langFile)
{
    m_ui->setupUi(this);
    addAction(m_ui->actLogPrint);
    addAction(m_ui->actLogClose);
    bindButtonToAction(m_ui->sbtnLogPrint, m_ui->actLogPrint);
    bindButtonToAction(m_ui->sbtnLogClose, m_ui->actLogClose);
    connect(m_ui->actLogPrint, &QAction::triggered, this, &ShowLogDialog::actLogPrintExecute);
    // Close rejects the dialog, so the close button, Esc and the window's close box all end it the
    // same way.
    connect(m_ui->actLogClose, &QAction::triggered, this, &QDialog::reject);
    // The TypeWriter hint makes font matching fall back to a fixed-pitch family when "Monospace"
    // is missing.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_ui->smemLog->setFont(fixed);

    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    // The language is applied only when the file exists, but the title is built through
    // LangMessage in every case.
    if (QFileInfo(langFile).isFile())
        ApplyLanguage(this, langFile, false, dialogs);
    setWindowTitle(QStringLiteral("Brindlework - ") + LangMessage(QStringLiteral("MsgPrint"), langFile));
}

ShowLogDialog::~ShowLogDialog() = default;

QString ShowLogDialog::text() const
{
    return m_ui->smemLog->toPlainText();
}

void ShowLogDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag makes the file load once, even if the dialog is hidden and shown again. sFileName
    // must therefore be set before the first show.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void ShowLogDialog::load()
{
    // An empty name leaves the viewer blank and shows no error.
    if (sFileName.isEmpty())
        return;
    if (!QFileInfo(sFileName).isFile()) {
        m_dialogs.ShowError(LangMessage(QStringLiteral("MsgFile5"), m_langFile) + sFileName +
                            LangMessage(QStringLiteral("MsgFile8"), m_langFile));
        return;
    }
    try {
        // If the read fails, the error box adds the exception text to the missing-file message,
        // and the viewer stays empty.
        m_ui->smemLog->setPlainText(readTextLinesBySystem(sFileName).join(u'\n'));
    } catch (const std::exception& e) {
        m_dialogs.ShowError(LangMessage(QStringLiteral("MsgFile5"), m_langFile) + sFileName +
                            LangMessage(QStringLiteral("MsgFile8"), m_langFile) + QStringLiteral("\r\n") +
                            errorText(e));
    }
}

void ShowLogDialog::actLogPrintExecute()
{
    QPrinter printer;
    printer.setDocName(QFileInfo(sFileName).fileName());
    // With no chooser, or when the user cancels it, nothing is printed.
    if (!choosePrinter || !choosePrinter(printer))
        return;
    // Every line in the viewer's own font; the printer breaks the pages.
    std::unique_ptr<QTextDocument> copy(m_ui->smemLog->document()->clone());
    copy->setDefaultFont(m_ui->smemLog->font());
    copy->print(&printer);
}

} // namespace brindle::ui
