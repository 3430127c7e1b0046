#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace brindle::ui
{

// A push button that shows and triggers an action, the way a toolbar button does. The
// language files then address the action, not the button.
void bindButtonToAction(QAbstractButton* button, QAction* action);
// The action a button was bound to, or null.
QAction* boundAction(const QAbstractButton* button);

// The band across the top of the main window: the program's name and the buttons that
// stand in for a window caption's items (the first one drops down the main menu).
class TitleBar : public QWidget
{
    Q_OBJECT
  public:
    explicit TitleBar(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    void addItem(QAbstractButton* item);
    const QList<QAbstractButton*>& items() const { return m_items; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The band has the selection colours; its buttons follow them whatever the skin.
    void recolourItems();
    QLabel* m_title;
    QHBoxLayout* m_layout;
    QList<QAbstractButton*> m_items;
};

// A titled group of radio buttons whose items the language file may replace.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
  public:
    explicit RadioGroup(QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    QStringList items() const;
    int itemIndex() const;
    void setItemIndex(int index);

  signals:
    void itemIndexChanged(int index);

  private:
    QVBoxLayout* m_layout;
    QButtonGroup* m_group;
};

// A switch with a caption and a text for each of its two states.
class OnOffSlider : public QCheckBox
{
    Q_OBJECT
  public:
    explicit OnOffSlider(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    void setStateTexts(const QString& off, const QString& on);
    QString caption() const { return m_caption; }
    QString stateText() const { return isChecked() ? m_on : m_off; }

  private:
    void redraw();
    QString m_caption;
    QString m_off = QStringLiteral("Off");
    QString m_on = QStringLiteral("On");
};

// Stands in for a file or folder dialog of a window definition: a named object that holds
// the dialog's caption, so that the language file can reach it although Qt creates the
// dialog only when it is needed.
class DialogCaption : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
  public:
    explicit DialogCaption(const QString& name, const QString& caption, QObject* parent);
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

  private:
    QString m_caption;
};

// The main menu: a menu with a coloured band along its left edge carrying the program name.
class SideBandMenu : public QMenu
{
    Q_OBJECT
  public:
    explicit SideBandMenu(const QString& band, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_band;
};

} // namespace brindle::ui
