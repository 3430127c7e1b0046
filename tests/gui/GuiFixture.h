#pragma once

#include "core/Dialogs.h"
#include "ui/MainWindow.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

namespace brindle::test
{

// A program folder filled with the shipped data (language files, Brindle.ini with LANG),
// as the desktop program finds it on its first start.
class GuiHome
{
  public:
    GuiHome();
    QString home() const { return m_dir.path() + u'/'; }
    QString path(const QString& relative) const { return home() + relative; }
    // Writes a file (parents made) and returns its path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    // Replaces Brindle.ini with this text (UTF-8, converted at start like any old file).
    void writeAppSettings(const QString& text) const;
    // A project settings file in Ini/ naming the folder, plus further sections.
    QString writeProject(const QString& fileName, const QString& projectFolder,
                         const QString& extra = {}) const;
    QString langFile(const QString& code) const { return path(QStringLiteral("Brindle_") + code + ".lng"); }

  private:
    QTemporaryDir m_dir;
};

// The clock tests pin: new projects are named "…_20241209143905".
QDateTime pinnedNow();

// Creates the main window on `home`, shows it and waits for its first activation.
// `prepare` runs before it is shown (choosers, hooks).
std::unique_ptr<ui::MainWindow> startWindow(const GuiHome& home, Dialogs& dialogs,
                                            const std::function<void(ui::MainWindow&)>& prepare = {});

// A named child that must exist.
template <class T> T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Picks an entry of a drop-down list as the user does: the index changes, then "activated".
void chooseEntry(QObject* comboBox, int index);

// Texts of the window that a user can see or point at, with where they come from: every
// visible widget on every page, every command and menu, as "where<TAB>text".
QStringList visibleTexts(ui::MainWindow& window);

} // namespace brindle::test
