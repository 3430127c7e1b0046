#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QPrinter;

namespace Ui
{
class fShowLog;
}

namespace brindle
{
class Dialogs;
}

namespace brindle::ui
{

// The viewer of one processing log: read-only text, print (Ctrl+P), close (Esc).
class ShowLogDialog : public QDialog
{
    Q_OBJECT
  public:
    ShowLogDialog(Dialogs& dialogs, const QString& langFile, QWidget* parent = nullptr);
    ~ShowLogDialog() override;

    // The log to show; set before the dialog is shown. It is read on the first activation.
    QString sFileName;

    QString text() const;

    // Asks for the printer; the system's print dialog unless a test puts its own here.
    std::function<bool(QPrinter&)> choosePrinter;

  public slots:
    void actLogPrintExecute();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void load();

    std::unique_ptr<Ui::fShowLog> m_ui;
    Dialogs& m_dialogs;
    QString m_langFile;
    bool m_loaded = false;
};

} // namespace brindle::ui
