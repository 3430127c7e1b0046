/*
 * Translates a window's user interface from a language profile. Each component has a section named
 * "window.object", the window itself uses its bare object name, and a section holds a Kind number
 * plus captions, hints and item lists. ApplyLanguage collects the window's object tree, maps buddy
 * widgets to their labels, and hands each object whose section exists to a SectionApplier. Its
 * apply method dispatches on Kind to one handler per control type. Handlers check the object's
 * class with as<T>, which throws BrindleError on a mismatch; such an error ends the whole run and
 * becomes the returned text. A busy cursor is shown throughout.
 */
#include "LanguageApplier.h"

#include "Widgets.h"
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/ProfileFile.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace brindle::ui
{

namespace
{

// Reads one section and applies it to one component.
class SectionApplier
{
  public:
    // Holds references to the profile and the bound-label map, so both must outlive the applier;
    // ApplyLanguage creates one per section inside its loop.
    SectionApplier(const ProfileFile& ini, const QString& section, QObject* object,
                   const QHash<QWidget*, QLabel*>& boundLabels)
        : m_ini(ini), m_section(section), m_object(object), m_boundLabels(boundLabels)
    {
    }

    // False for a Kind that no control has.
    bool apply(int kind)
    {
        // Several Kinds share a handler (2 and 29, 4 and 20, 7 and 43, 23 and 34, 32 and 33); any
        // value not listed, including 0 from a section without Kind, falls to the default.
        switch (kind) {
        case 1:
            return label();
        case 2:
        case 29:
            return editBox();
        case 3:
            return panel();
        case 4:
        case 20:
            return button();
        case 5:
            return checkBox();
        case 6:
            return radioButton();
        case 7:
        case 43:
            return groupBox();
        case 8:
            return radioGroup();
        case 9:
            return menuItem();
        case 10:
            return action();
        case 11:
            return window();
        case 12:
            return frame();
        case 13:
            return memo();
        case 14:
            return comboBox();
        case 15:
            return listBox(false);
        case 16:
            return listBox(true);
        case 17:
            return pageControl();
        case 18:
            return tabSheet();
        case 19:
            return listView();
        case 21:
            return spinEdit();
        case 22:
            return decimalSpinEdit();
        case 23:
        case 34:
            return dialogCaption();
        case 25:
            return folderEdit();
        case 26:
            return trackBar();
        case 27:
            return speedButton();
        case 28:
            return titleBar();
        case 30:
            return onOffSlider();
        case 32:
        case 33:
            return grid();
        case 35:
            return colourBox();
        case 36:
            return stringGrid();
        case 37:
            return colourSelector();
        case 38:
            return fontComboBox();
        case 39:
            return webLinkLabel();
        case 44:
            return searchBox();
        default:
            return false;
        }
    }

  private:
    // Missing keys read as def, which is empty by default, so most handlers blank a text whose key
    // is absent.
    QString read(const QString& key, const QString& def = QString()) const
    {
        return m_ini.readString(m_section, key, def);
    }
    int readInt(const QString& key, int def) const { return m_ini.readInteger(m_section, key, def); }
    // Reads prefix1 to prefixN, so Item with count 3 reads Item1, Item2 and Item3; a count of 0 or
    // less gives an empty list.
    QStringList readList(const QString& prefix, int count) const
    {
        QStringList items;
        for (int n = 1; n <= count; ++n)
            items.append(read(prefix + QString::number(n)));
        return items;
    }

    // Returns the object cast to T or throws, naming the section, the object's actual class and
    // the expected role; the throw aborts ApplyLanguage's whole pass.
    template <class T> T* as(const char* role) const
    {
        if (auto* t = qobject_cast<T*>(m_object))
            return t;
        throw BrindleError(QStringLiteral("%1: %2 ist kein Steuerelement der Art \"%3\"")
                               .arg(m_section, QString::fromLatin1(m_object->metaObject()->className()),
                                    QString::fromLatin1(role)));
    }

    void hint(QWidget* w, const char* key = "HINT") const { w->setToolTip(read(QLatin1String(key))); }

    // Sets the text of the label whose buddy is w; a widget without a buddy label is left alone.
    void boundLabel(QWidget* w, const char* key = "BoundLabel") const
    {
        if (QLabel* label = m_boundLabels.value(w))
            label->setText(read(QLatin1String(key)));
    }

    bool label()
    {
        auto* l = as<QLabel>("label");
        // With CaptionCount 3 the text becomes Caption1, Caption2 and Caption3 on separate lines;
        // 0 or 1 uses the single Caption key.
        const int count = readInt(QStringLiteral("CaptionCount"), 1);
        if (count < 2)
            l->setText(read(QStringLiteral("Caption")));
        else
            l->setText(readList(QStringLiteral("Caption"), count).join(u'\n'));
        hint(l);
        return true;
    }

    bool editBox()
    {
        auto* e = as<QLineEdit>("edit box");
        const QString text = read(QStringLiteral("Text"));
        // A blank or missing Text keeps whatever the edit box already holds instead of clearing
        // it.
        if (!text.trimmed().isEmpty())
            e->setText(text);
        hint(e);
        boundLabel(e);
        return true;
    }

    bool panel()
    {
        auto* f = as<QFrame>("panel");
        // QLabel derives from QFrame, so a label registered as a panel shows the caption; other
        // frames only get it as their accessible name.
        if (auto* l = qobject_cast<QLabel*>(f))
            l->setText(read(QStringLiteral("Caption")));
        else
            f->setAccessibleName(read(QStringLiteral("Caption")));
        hint(f);
        return true;
    }

    bool button()
    {
        auto* b = as<QAbstractButton>("button");
        // When boundAction reports true, the button's caption and hint are not read here.
        if (boundAction(b))
            return true;
        b->setText(read(QStringLiteral("Caption")));
        hint(b);
        return true;
    }

    bool checkBox()
    {
        auto* c = as<QCheckBox>("check box");
        c->setText(read(QStringLiteral("Caption")));
        hint(c);
        return true;
    }

    bool radioButton()
    {
        auto* r = as<QRadioButton>("radio button");
        if (boundAction(r))
            return true;
        r->setText(read(QStringLiteral("Caption")));
        hint(r);
        return true;
    }

    bool groupBox()
    {
        auto* g = as<QGroupBox>("group box");
        g->setTitle(read(QStringLiteral("Caption")));
        g->setToolTip(read(QStringLiteral("Hint")));
        return true;
    }

    bool radioGroup()
    {
        auto* g = as<RadioGroup>("radio group");
        // The current selection is captured before the items are replaced and restored afterwards;
        // ItemIndex from the file is used only when nothing was selected.
        const int selected = g->itemIndex();
        g->setTitle(read(QStringLiteral("Caption")));
        hint(g);
        const int count = readInt(QStringLiteral("ItemCount"), 0);
        // Without ItemCount the existing items and selection stay as they are.
        if (count >= 1) {
            g->setItems(readList(QStringLiteral("Item"), count));
            g->setItemIndex(selected >= 0 ? selected : readInt(QStringLiteral("ItemIndex"), -1));
        }
        return true;
    }

    bool menuItem()
    {
        // A submenu is checked first because it is a QMenu, not a QAction; its title and the
        // tooltip of its menu action are set.
        if (auto* menu = qobject_cast<QMenu*>(m_object)) {
            menu->setTitle(read(QStringLiteral("Caption")));
            menu->menuAction()->setToolTip(read(QStringLiteral("HINT")));
            return true;
        }
        auto* a = as<QAction>("menu item");
        a->setText(read(QStringLiteral("Caption")));
        a->setToolTip(read(QStringLiteral("HINT")));
        return true;
    }

    bool action()
    {
        auto* a = as<QAction>("action");
        a->setText(read(QStringLiteral("Caption")));
        a->setToolTip(read(QStringLiteral("HINT")));
        return true;
    }

    bool window()
    {
        auto* w = as<QWidget>("window");
        w->setWindowTitle(read(QStringLiteral("Caption")));
        hint(w);
        return true;
    }

    bool frame()
    {
        auto* w = as<QWidget>("frame");
        hint(w);
        return true;
    }

    bool memo()
    {
        QWidget* w = nullptr;
        const int rows = readInt(QStringLiteral("RowCount"), 0);
        // Plain and rich text editors both take the rows as plain text; any other class reaches
        // as<QTextEdit> and throws.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(m_object)) {
            w = plain;
            if (rows > 0)
                plain->setPlainText(readList(QStringLiteral("Row"), rows).join(u'\n'));
        } else {
            auto* rich = as<QTextEdit>("memo");
            w = rich;
            if (rows > 0)
                rich->setPlainText(readList(QStringLiteral("Row"), rows).join(u'\n'));
        }
        hint(w);
        boundLabel(w);
        return true;
    }

    bool comboBox()
    {
        auto* c = as<QComboBox>("combo box");
        const int selected = c->currentIndex();
        hint(c);
        const int count = readInt(QStringLiteral("ItemCount"), 0);
        if (count > 0) {
            // Signals are blocked so clearing and refilling do not fire index-change handlers with
            // intermediate indexes; the blocker is released at the end of this block.
            const QSignalBlocker quiet(c);
            c->clear();
            c->addItems(readList(QStringLiteral("Item"), count));
            c->setCurrentIndex(selected >= 0 ? selected : readInt(QStringLiteral("ItemIndex"), -1));
        }
        boundLabel(c);
        return true;
    }

    bool listBox(bool checkList)
    {
        auto* l = as<QListWidget>(checkList ? "check list box" : "list box");
        hint(l);
        const int count = readInt(QStringLiteral("ItemCount"), 0);
        if (count > 0) {
            // Check marks are saved by position and reapplied to the new items, so old marks
            // checked and unchecked, with four new items, give checked, unchecked, unchecked,
            // unchecked.
            QList<Qt::CheckState> marks;
            for (int i = 0; i < l->count(); ++i)
                marks.append(l->item(i)->checkState());
            l->clear();
            const QStringList items = readList(QStringLiteral("Item"), count);
            for (int i = 0; i < items.size(); ++i) {
                auto* item = new QListWidgetItem(items[i], l);
                if (checkList) {
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(i < marks.size() ? marks[i] : Qt::Unchecked);
                }
            }
        }
        // Only plain list boxes update their bound label.
        if (!checkList)
            boundLabel(l);
        return true;
    }

    bool pageControl()
    {
        if (auto* tabs = qobject_cast<QTabWidget*>(m_object)) {
            hint(tabs);
            return true;
        }
        // Any control that is neither a tab widget nor a stacked widget throws here.
        hint(as<QStackedWidget>("page control"));
        return true;
    }

    bool tabSheet()
    {
        auto* page = as<QWidget>("tab sheet");
        // A QTabWidget keeps its pages in an internal QStackedWidget, so the page's parent is that
        // stack and the stack's parent is the tab widget; a plain stacked widget has no tab text
        // to set.
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack)
            throw BrindleError(
                QStringLiteral("%1: die Seite liegt in keinem Seitensteuerelement").arg(m_section));
        const QString caption = read(QStringLiteral("Caption"));
        page->setWindowTitle(caption);
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            const int index = tabs->indexOf(page);
            if (index >= 0)
                tabs->setTabText(index, caption);
        }
        hint(page);
        return true;
    }

    bool listView()
    {
        auto* tree = as<QTreeWidget>("list view");
        const int cols = readInt(QStringLiteral("ColCount"), 0);
        for (int n = 1; n <= cols; ++n) {
            // Header captions go only into existing columns; asking for more columns than the tree
            // has throws after the earlier columns were already renamed.
            if (n > tree->columnCount())
                throw BrindleError(QStringLiteral("%1: COL%2 - die Liste hat nur %3 Spalten")
                                       .arg(m_section)
                                       .arg(n)
                                       .arg(tree->columnCount()));
            tree->headerItem()->setText(n - 1, read(QStringLiteral("COL%1").arg(n)));
        }
        const int rows = readInt(QStringLiteral("RowCount"), 0);
        // Rows replace all items, each becoming a one-column item; without RowCount the items
        // stay.
        if (rows > 0) {
            tree->clear();
            for (const QString& caption : readList(QStringLiteral("ROW"), rows))
                new QTreeWidgetItem(tree, QStringList{caption});
        }
        boundLabel(tree);
        return true;
    }

    bool spinEdit()
    {
        auto* s = as<QSpinBox>("spin edit");
        hint(s);
        boundLabel(s, "BoundLabelCaption");
        return true;
    }

    bool decimalSpinEdit()
    {
        auto* s = as<QDoubleSpinBox>("decimal spin edit");
        const QString text = read(QStringLiteral("Text"));
        bool ok = false;
        // Parsed with the default locale, so the decimal separator follows it; unparsable or
        // missing Text clears the field.
        const double value = QLocale().toDouble(text, &ok);
        if (ok)
            s->setValue(value);
        else
            s->clear();
        hint(s);
        boundLabel(s, "BoundLabelCaption");
        return true;
    }

    bool dialogCaption()
    {
        as<DialogCaption>("dialog")->setCaption(read(QStringLiteral("Caption")));
        return true;
    }

    bool folderEdit()
    {
        auto* e = as<QLineEdit>("folder edit box");
        e->setProperty("dialogText", read(QStringLiteral("DialogText")));
        e->setToolTip(read(QStringLiteral("Hint")));
        return true;
    }

    bool trackBar()
    {
        as<QAbstractSlider>("track bar")->setToolTip(read(QStringLiteral("Hint")));
        return true;
    }

    bool speedButton()
    {
        auto* b = as<QToolButton>("speed button");
        if (boundAction(b))
            return true;
        b->setText(read(QStringLiteral("Caption")));
        b->setToolTip(read(QStringLiteral("Hint")));
        return true;
    }

    bool titleBar()
    {
        auto* bar = as<TitleBar>("title bar");
        const int count = readInt(QStringLiteral("ItemCount"), 0);
        for (int n = 1; n <= count; ++n) {
            if (n > bar->items().size())
                throw BrindleError(
                    QStringLiteral("%1: die Titelleiste hat kein Element %2").arg(m_section).arg(n));
            QAbstractButton* item = bar->items()[n - 1];
            const QString caption = read(QStringLiteral("ItemCaption%1").arg(n));
            const QString itemHint = read(QStringLiteral("ItemHint%1").arg(n));
            // An empty caption or hint keeps the item's current value; an ItemCount beyond the
            // bar's items throws.
            if (!caption.isEmpty())
                item->setText(caption);
            if (!itemHint.isEmpty())
                item->setToolTip(itemHint);
        }
        return true;
    }

    bool onOffSlider()
    {
        auto* s = as<OnOffSlider>("on/off slider");
        // The state texts fall back to Off and On when their keys are missing.
        s->setStateTexts(read(QStringLiteral("CaptionOff"), QStringLiteral("Off")),
                         read(QStringLiteral("CaptionOn"), QStringLiteral("On")));
        s->setCaption(read(QStringLiteral("Caption")));
        hint(s);
        boundLabel(s);
        return true;
    }

    bool grid()
    {
        auto* view = as<QAbstractItemView>("grid");
        const int count = readInt(QStringLiteral("ColumnCount"), 0);
        for (int n = 1; n <= count; ++n) {
            const QString caption = read(QStringLiteral("ColumnCaption%1").arg(n));
            // An empty caption skips its column without checking that the column exists, so gaps
            // in the numbering are allowed.
            if (caption.isEmpty())
                continue;
            if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
                if (n > tree->columnCount())
                    throw BrindleError(
                        QStringLiteral("%1: das Gitter hat keine Spalte %2").arg(m_section).arg(n));
                tree->headerItem()->setText(n - 1, caption);
            } else if (auto* table = qobject_cast<QTableWidget*>(view)) {
                if (n > table->columnCount())
                    throw BrindleError(
                        QStringLiteral("%1: das Gitter hat keine Spalte %2").arg(m_section).arg(n));
                table->setHorizontalHeaderItem(n - 1, new QTableWidgetItem(caption));
            } else {
                // Other views need a model with enough columns; the caption goes into its
                // horizontal header data.
                if (!view->model() || n > view->model()->columnCount())
                    throw BrindleError(
                        QStringLiteral("%1: das Gitter hat keine Spalte %2").arg(m_section).arg(n));
                view->model()->setHeaderData(n - 1, Qt::Horizontal, caption);
            }
        }
        return true;
    }

    bool colourBox()
    {
        boundLabel(as<QWidget>("colour box"));
        return true;
    }

    bool stringGrid()
    {
        auto* table = as<QTableWidget>("string grid");
        const int cols = readInt(QStringLiteral("ColCount"), 0);
        // Captions are written into row 0, so a grid with captions to set but no rows throws
        // before anything changes.
        if (cols > 0 && table->rowCount() < 1)
            throw BrindleError(QStringLiteral("%1: das Gitter hat keine Zeile").arg(m_section));
        for (int n = 1; n <= cols; ++n) {
            if (n > table->columnCount())
                throw BrindleError(
                    QStringLiteral("%1: das Gitter hat keine Spalte %2").arg(m_section).arg(n));
            table->setItem(0, n - 1, new QTableWidgetItem(read(QStringLiteral("COL%1").arg(n))));
        }
        return true;
    }

    bool colourSelector()
    {
        as<QAbstractButton>("colour selector")->setText(read(QStringLiteral("Caption")));
        return true;
    }

    bool fontComboBox()
    {
        boundLabel(as<QFontComboBox>("font combo box"));
        return true;
    }

    bool webLinkLabel()
    {
        auto* l = as<QLabel>("web link label");
        const QString caption = read(QStringLiteral("Caption"));
        const QString url = read(QStringLiteral("URL"));
        l->setProperty("url", url);
        l->setTextFormat(Qt::RichText);
        l->setOpenExternalLinks(true);
        // Caption and URL are HTML-escaped before being placed in the anchor; the raw URL is also
        // kept in the url property.
        l->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), caption.toHtmlEscaped()));
        l->setToolTip(read(QStringLiteral("Hint")));
        return true;
    }

    bool searchBox()
    {
        auto* e = as<QLineEdit>("search box");
        e->setText(read(QStringLiteral("Text")));
        e->setToolTip(read(QStringLiteral("Hint")));
        return true;
    }

    const ProfileFile& m_ini;
    QString m_section;
    QObject* m_object;
    const QHash<QWidget*, QLabel*>& m_boundLabels;
};

// Depth-first, each object before its children. Child windows are added themselves but not
// descended into. Menus are popup windows, yet their actions belong to this window's sections, so
// they are entered.
void collectComponents(QObject* parent, QList<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        out.append(child);
        // A dialog or another window owned by this one has its own sections.
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && !qobject_cast<QMenu*>(w))
            continue;
        collectComponents(child, out);
    }
}

class BusyCursor
{
  public:
    BusyCursor()
    {
        // Only a GUI application can show a cursor; in a core application nothing is overridden
        // and restore does nothing.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_active = true;
        }
    }
    ~BusyCursor() { restore(); }
    // Resetting m_active means a second restore, or the destructor after one, does not pop the
    // cursor again.
    void restore()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

  private:
    bool m_active = false;
};

} // namespace

QString ApplyLanguage(QWidget* window, const QString& langFile, bool showErrors, Dialogs& dialogs)
{
    QString error;
    // Invalid arguments are reported with a fixed text and nothing is applied.
    if (!window || langFile.isEmpty() || !QFileInfo(langFile).isFile()) {
        error = QStringLiteral("FEHLER: ungültige Parameter bei Suche nach Message");
        if (showErrors)
            dialogs.ShowError(error);
        return error;
    }
    BusyCursor busy;
    const ProfileFile ini(langFile);
    const QString windowName = window->objectName();

    QList<QObject*> components;
    collectComponents(window, components);
    QHash<QWidget*, QLabel*> boundLabels;
    // Keyed by the buddy, so a handler reaching a widget can find the label that names it; when
    // two labels share a buddy the one collected later wins.
    for (QObject* o : components)
        if (auto* label = qobject_cast<QLabel*>(o); label && label->buddy())
            boundLabels.insert(label->buddy(), label);

    try {
        auto visit = [&](QObject* object, const QString& section) {
            // Objects without a section in the file are skipped silently.
            if (!ini.sectionExists(section))
                return;
            const int kind = ini.readInteger(section, QStringLiteral("Kind"), 0);
            SectionApplier applier(ini, section, object, boundLabels);
            // An unknown Kind is shown at once, whether or not showErrors is set, and collected;
            // processing continues with the next object.
            if (!applier.apply(kind)) {
                const QString notFound = section + QStringLiteral(" not found");
                dialogs.ShowError(notFound);
                if (!error.isEmpty())
                    error += QStringLiteral("\r\n");
                error += notFound;
            }
        };
        for (QObject* object : components) {
            const QString name = object->objectName();
            // Unnamed objects and Qt's internal qt_ children have no sections.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            visit(object, windowName + u'.' + name);
        }
        // The window's own section is applied last, after all its components.
        visit(window, windowName);
    } catch (const std::exception& e) {
        // A thrown error stops all remaining sections and replaces any not-found messages
        // collected so far.
        busy.restore();
        error = QStringLiteral("FEHLER: \r\n") + errorText(e);
    }
    busy.restore();
    if (showErrors && !error.isEmpty())
        dialogs.ShowError(error);
    // Schedules a repaint so the changed texts show at once.
    window->update();
    return error;
}

} // namespace brindle::ui
