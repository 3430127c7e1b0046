/*
 * Provides the small widgets and helpers that the main window is built from. bindButtonToAction
 * makes a button follow an action. For a tool button it uses the button's own default action. For
 * any other button it stores the action in a dynamic property and keeps the button in step through
 * connections, and boundAction reads the action back either way. TitleBar lines its item buttons
 * up at the left of a centred bold caption and repaints them in the highlight colours whenever its
 * palette changes. RadioGroup numbers its radio buttons by list index. OnOffSlider builds its text
 * from a caption and a state word, and SideBandMenu paints a rotated name band over the menu's
 * left edge.
 */
#include "Widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brindle::ui
{

namespace
{
// Dynamic property in which bindButtonToAction stores the action of a non-tool button; boundAction
// reads the same name back.
const char* const kBoundAction = "brindleBoundAction";
}

void bindButtonToAction(QAbstractButton* button, QAction* action)
{
    // A tool button's default action already mirrors text, icon and enabled state, so no property
    // or connections are added for it.
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->setDefaultAction(action);
        return;
    }
    // Stored as QObject* so that it fits a QVariant; boundAction turns it back with qobject_cast,
    // which yields null for a button that was never bound.
    button->setProperty(kBoundAction, QVariant::fromValue(static_cast<QObject*>(action)));
    // Copies the action's state onto the button, now and on every QAction::changed. An action
    // without an icon leaves the button's current icon as it was.
    auto sync = [button, action] {
        button->setText(action->text());
        button->setToolTip(action->toolTip());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
        if (!action->icon().isNull())
            button->setIcon(action->icon());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    // The button is the context of the sync connection and the action of this one, so deleting
    // either object ends the link.
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

QAction* boundAction(const QAbstractButton* button)
{
    // A tool button without a default action falls through to the property lookup.
    if (auto* tool = qobject_cast<const QToolButton*>(button))
        if (tool->defaultAction())
            return tool->defaultAction();
    return qobject_cast<QAction*>(button->property(kBoundAction).value<QObject*>());
}

TitleBar::TitleBar(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_layout(new QHBoxLayout(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    m_layout->setContentsMargins(6, 3, 10, 3);
    m_layout->setSpacing(6);
    m_title->setObjectName(QStringLiteral("sTitleBarCaption"));
    m_title->setForegroundRole(QPalette::HighlightedText);
    QFont font = m_title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    m_title->setFont(font);
    // The layout starts as stretch, caption, stretch, which centres the caption; addItem inserts
    // before the first stretch.
    m_layout->addStretch(1);
    m_layout->addWidget(m_title);
    m_layout->addStretch(1);
}

void TitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}
QString TitleBar::title() const
{
    return m_title->text();
}

void TitleBar::addItem(QAbstractButton* item)
{
    item->setParent(this);
    // Inserting at the current item count keeps the buttons at the left in the order added: the
    // first goes to index 0, the second to index 1, and so on.
    m_layout->insertWidget(int(m_items.size()), item);
    m_items.append(item);
    recolourItems();
}

void TitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change, such as a new skin, would otherwise leave the items in the old colours.
    if (event->type() == QEvent::PaletteChange)
        recolourItems();
}

void TitleBar::recolourItems()
{
    // Starts from the bar's own palette so that the items take the skin's highlight pair.
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, p.color(QPalette::HighlightedText));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    p.setColor(QPalette::Button, p.color(QPalette::Highlight));
    for (QAbstractButton* item : m_items)
        item->setPalette(p);
}

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent), m_layout(new QVBoxLayout(this)), m_group(new QButtonGroup(this))
{
    // The id given in setItems is the item's index, so the signal carries that index. It comes
    // from user clicks, not from setItemIndex.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemIndexChanged);
}

void RadioGroup::setItems(const QStringList& items)
{
    // The old buttons go first, so that ids 0 to n-1 belong to the new list. Any selection is
    // lost.
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], this);
        m_group->addButton(radio, i);
        m_layout->addWidget(radio);
    }
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (QAbstractButton* b : m_group->buttons())
        out.append(b->text());
    return out;
}

int RadioGroup::itemIndex() const
{
    // -1 when no button is checked.
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button, such as -1, clears the selection instead.
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: nothing is selected.
    m_group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the switch above.
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

OnOffSlider::OnOffSlider(QWidget* parent) : QCheckBox(parent)
{
    // toggled also fires on setChecked, so the text follows changes made in code.
    connect(this, &QCheckBox::toggled, this, &OnOffSlider::redraw);
}

void OnOffSlider::setCaption(const QString& caption)
{
    m_caption = caption;
    redraw();
}

void OnOffSlider::setStateTexts(const QString& off, const QString& on)
{
    m_off = off;
    m_on = on;
    redraw();
}

void OnOffSlider::redraw()
{
    // With caption "Backup" and the default state texts, a checked slider reads "Backup: On"; an
    // empty caption shows only "On".
    setText(m_caption.isEmpty() ? stateText() : m_caption + QStringLiteral(": ") + stateText());
}

DialogCaption::DialogCaption(const QString& name, const QString& caption, QObject* parent)
    : QObject(parent), m_caption(caption)
{
    setObjectName(name);
}

namespace
{
// Width in pixels of the painted band and of the menu's left contents margin.
constexpr int kBandWidth = 22;
}

SideBandMenu::SideBandMenu(const QString& band, QWidget* parent) : QMenu(parent), m_band(band)
{
    setContentsMargins(kBandWidth, 0, 0, 0);
}

void SideBandMenu::paintEvent(QPaintEvent* event)
{
    // Painted after the menu itself, so the band lies over whatever the menu drew there.
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect band(0, 0, kBandWidth, height());
    painter.fillRect(band, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    // The name reads from bottom to top, as on a book's spine.
    painter.translate(0, height());
    painter.rotate(-90);
    // After translate and rotate, a point (x, y) lands at (y, height - x). This rectangle
    // therefore spans the band's length with 8 pixels free at each end, and its height covers the
    // band's width.
    painter.drawText(QRect(8, 0, height() - 16, kBandWidth), Qt::AlignLeft | Qt::AlignVCenter, m_band);
}

} // namespace brindle::ui
