/*
 * Builds the shared fixture for GUI tests. GuiHome makes a temporary program folder seeded with
 * the shipped data and writes settings and project files into it. startWindow opens the main
 * window on that folder with a pinned clock and with file choosers that always cancel. chooseEntry
 * and visibleTexts then drive and read widgets of the running window.
 */
#include "GuiFixture.h"

#include "core/ProfileFile.h"
#include "core/ProgramFolder.h"
#include "core/ProjectDocument.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

namespace brindle::test
{

GuiHome::GuiHome()
{
    // Seeds the temporary directory from the folder named by BRINDLE_TEST_DATA; QTemporaryDir
    // removes it when the GuiHome is destroyed.
    seedProgramFolder(home(), qEnvironmentVariable("BRINDLE_TEST_DATA"));
}

QString GuiHome::write(const QString& relative, const QByteArray& bytes) const
{
    const QString file = path(relative);
    // Parent folders are created first, so paths such as "Ini/x.ini" work on a fresh home.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A failure to open ends the whole test run through qFatal instead of failing one test.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file));
    f.write(bytes);
    return file;
}

void GuiHome::writeAppSettings(const QString& text) const
{
    write(QStringLiteral("Brindle.ini"), text.toUtf8());
}

QString GuiHome::writeProject(const QString& fileName, const QString& projectFolder,
                              const QString& extra) const
{
    // The file begins with a [GENERAL] section holding ProjectFolder and a CRLF, and `extra` is
    // appended as given, so further sections must bring their own line ends.
    return write(QStringLiteral("Ini/") + fileName, (QStringLiteral("[GENERAL]\r\nProjectFolder=") +
                                                     projectFolder + QStringLiteral("\r\n") + extra)
                                                        .toUtf8());
}

QDateTime pinnedNow()
{
    return QDateTime(QDate(2024, 12, 9), QTime(14, 39, 5));
}

std::unique_ptr<ui::MainWindow> startWindow(const GuiHome& home, Dialogs& dialogs,
                                            const std::function<void(ui::MainWindow&)>& prepare)
{
    auto window = std::make_unique<ui::MainWindow>(home.home(), dialogs);
    // The document clock is replaced, so whatever it stamps with the time gets the same value.
    window->document().now = pinnedNow;
    // No test may meet a real file dialog: unanswered choosers cancel.
    window->choosers.openProject = [](const QString&, const QString&) { return QString(); };
    window->choosers.saveProject = [](const QString&, const QString&) { return QString(); };
    window->choosers.folder = [](const QString&, const QString&) { return QString(); };
    window->choosers.ebook = [](const QString&, const QString&) { return QString(); };
    window->choosers.program = [](const QString&) { return QString(); };
    window->choosers.text = [](const QString&, const QString&) { return std::optional<QString>(); };
    window->showLogViewer = [](const QString&) { qFatal("unexpected log viewer"); };
    // prepare runs after the hooks above and before show, so it can replace them for the start.
    if (prepare)
        prepare(*window);
    window->show();
    // Processes events for up to 5000 ms until the window reports that it has finished starting.
    if (!QTest::qWaitFor([&] { return !window->isStarting(); }, 5000))
        qFatal("the window did not start");
    return window;
}

void chooseEntry(QObject* comboBox, int index)
{
    auto* combo = qobject_cast<QComboBox*>(comboBox);
    combo->setCurrentIndex(index);
    // setCurrentIndex emits only currentIndexChanged, so activated is invoked directly to reach
    // handlers bound to a user's choice.
    QMetaObject::invokeMethod(combo, "activated", Qt::DirectConnection, Q_ARG(int, index));
}

namespace
{
// For each visible widget under root, appends its tooltip and the texts its type carries, each
// prefixed by "objectName/className" and a tab.
void collect(QWidget* root, QStringList& out)
{
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Visibility is judged against the window, so widgets on a page that is not current are
        // left out, and Qt's own helpers named qt_ are skipped.
        if (!w->isVisibleTo(root->window()) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString where =
            w->objectName() + u'/' + QString::fromLatin1(w->metaObject()->className()) + u'\t';
        out << where + w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w))
            out << where + l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << where + b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            out << where + g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out << where + e->text() << where + e->placeholderText();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << where + c->itemText(i);
        if (auto* t = qobject_cast<QTreeWidget*>(w)) {
            for (int i = 0; i < t->columnCount(); ++i)
                out << where + t->headerItem()->text(i);
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                out << where + t->topLevelItem(i)->text(0);
        }
    }
}
} // namespace

QStringList visibleTexts(ui::MainWindow& window)
{
    QStringList out;
    out << QStringLiteral("window\t") + window.windowTitle();
    // Each page is made current in turn so its widgets count as visible. The whole window is
    // collected each time, so widgets outside the stack appear once per page.
    auto* pages = child<QStackedWidget>(window, "spcMain");
    QWidget* shown = pages->currentWidget();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        out << pages->widget(i)->objectName() + QStringLiteral(" caption\t") +
                   pages->widget(i)->windowTitle();
        collect(&window, out);
    }
    pages->setCurrentWidget(shown);
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        out << a->objectName() + QStringLiteral(" action\t") + a->text()
            << a->objectName() + QStringLiteral(" hint\t") + a->toolTip();
    }
    for (ui::DialogCaption* c : window.findChildren<ui::DialogCaption*>())
        out << c->objectName() + QStringLiteral(" dialog\t") + c->caption();
    // A menu is listed when it has a title or a name starting with "mi", even if it is untitled.
    for (QMenu* m : window.findChildren<QMenu*>())
        if (!m->title().isEmpty() || m->objectName().startsWith(QLatin1String("mi")))
            out << m->objectName() + QStringLiteral(" menu\t") + m->title();
    return out;
}

} // namespace brindle::test
