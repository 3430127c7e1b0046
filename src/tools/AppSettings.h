#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brindle
{

class Dialogs;

struct PagoraInstallation {
    QString name; // shown in the chooser
    QString path; // program file
};

struct LanguageOffer {
    QString code; // "DE" names Brindle_DE.lng
    QString name; // shown in the language chooser
};

// The program's own settings file "Brindle.ini": read once when the main window is created,
// written once when it closes. Everything the window keeps between runs passes through here,
// so the file's keys, defaults and order live in one place.
class AppSettings
{
  public:
    static constexpr int kMaxUsed = 10; // capacity of the recent-projects list
    static QString defaultSkin() { return QStringLiteral("clean card (internal)"); }

    QString skin = defaultSkin();
    QString skinDir;
    int top = 0;
    int left = 0;
    bool hasPosition = false; // Top and Left were stored; else the window opens centred
    QString ebook;            // EBK1
    bool showLog = false;
    bool loadAuto = false;
    bool outlookMail = false;
    QString last; // only read when loadAuto is set
    QList<PagoraInstallation> pagora;
    int pagoraIndex = -1; // selected chooser entry
    QStringList recent;   // newest first
    QString lang = QStringLiteral("DE");
    QList<LanguageOffer> languages; // sorted by their entries' text, so by code
    QStringList addresses;          // the address box's list
    int tab = -1;                   // selected navigation entry, written only

    // Reads the file. A file not yet marked with GENERAL/UTF=1 is first rewritten as UTF-16
    // big-endian (once); when that fails the error is shown and the defaults are used.
    static AppSettings read(const QString& path, Dialogs& dialogs);

    // Writes the keys in the window's closing order. `openProjectPath` is the project
    // settings file the window shows: it becomes Last only when that file exists.
    // UTF and LANG stay as they are. Raises when the file cannot be written.
    void write(const QString& path, const QString& openProjectPath) const;

    // The language offer for a code, -1 when LANG does not list it.
    int languageIndex(const QString& code) const;
};

// Puts a project at the top of a recent-projects list: an entry with exactly the same path
// (letter case counts) moves up, and the list keeps at most AppSettings::kMaxUsed entries.
void addRecentProject(QStringList& recent, const QString& path);

} // namespace brindle
