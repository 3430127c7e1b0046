#pragma once

#include <QString>

class QWidget;

namespace brindle
{
class Dialogs;
}

namespace brindle::ui
{

// Sets the texts of a window from a language file. The window's objectName is the window
// name of the file's sections ("fMainPGR"); each component with a section
// "<window>.<objectName>" gets the texts its Kind reads; the window itself comes last
// with section "<window>". Components are visited in creation order (depth first over the
// QObject tree). Returns the error text, empty when all went well.
//
// What plays each Kind in this program (a component of another class makes the visit stop
// with an error, as a wrong section would):
//
//  Kind  role                  Qt class                         entries read
//  ----  --------------------  -------------------------------  ------------------------------------------
//   1    label                 QLabel                           CaptionCount, Caption / Caption1..n, HINT
//   2    edit box              QLineEdit                        Text (only when not blank), HINT, BoundLabel
//   3    panel                 QFrame (a QLabel shows Caption)  Caption, HINT
//   4    button                QAbstractButton                  Caption, HINT; skipped when bound to an
//   action 5    check box             QCheckBox                        Caption, HINT 6    radio button
//   QRadioButton                     Caption, HINT; skipped when bound to an action 7    group box QGroupBox
//   Caption, HINT 8    radio group           RadioGroup (QGroupBox)           Caption, HINT, ItemCount,
//   Item1..n, ItemIndex 9    menu item             QMenu (its title) or QAction     Caption, HINT
//  10    action                QAction                          Caption, HINT (its buttons and menu entries
//  follow) 11    the window itself     the top-level QWidget            Caption (window title), HINT 12 frame
//  QFrame or plain QWidget          HINT 13    memo                  QPlainTextEdit, QTextEdit        HINT,
//  RowCount, Row1..n, BoundLabel 14    combo box             QComboBox                        HINT,
//  ItemCount, Item1..n, ItemIndex, BoundLabel 15    list box              QListWidget HINT, ItemCount,
//  Item1..n, BoundLabel 16    check list box        QListWidget (checkable items)    HINT, ItemCount,
//  Item1..n (check marks kept by row) 17    page control          QStackedWidget, QTabWidget       HINT 18
//  tab sheet             a page of a QStackedWidget       Caption (the page's windowTitle, and its tab
//                              or QTabWidget                    text in a QTabWidget; page headers show it),
//                              HINT
//  19    list view             QTreeWidget                      ColCount, COL1..n, RowCount, ROW1..n,
//  BoundLabel 20    button with picture   QAbstractButton                  as Kind 4 21    spin edit QSpinBox
//  HINT, BoundLabelCaption 22    decimal spin edit     QDoubleSpinBox                   Text (always; blank
//  clears), HINT, BoundLabelCaption 23    open-file dialog      DialogCaption                    Caption
//  (title of the dialog when it opens) 25    folder edit box       QLineEdit DialogText (property
//  "dialogText"), Hint 26    track bar             QAbstractSlider                  Hint 27    speed button
//  QToolButton                      Caption, Hint; skipped when bound to an action 28    title bar TitleBar
//  ItemCount, ItemCaption1..n, ItemHint1..n 29    edit box              QLineEdit                        as
//  Kind 2 30    on/off slider         OnOffSlider                      Caption, CaptionOff, CaptionOn, HINT,
//  BoundLabel 32    data-bound grid       QAbstractItemView with a model   ColumnCount, ColumnCaption1..n
//  (header texts) 33    grid                  as Kind 32 (QTreeWidget, ...)    as Kind 32 34    folder dialog
//  DialogCaption                    Caption 35    colour box            any QWidget BoundLabel 36    string
//  grid           QTableWidget                     ColCount, COL1..n (cells of the first row) 37    colour
//  selector       QAbstractButton                  Caption 38    font combo box        QFontComboBox
//  BoundLabel 39    web link label        QLabel                           Caption, Hint, URL (label opens
//  the address) 43    roll-out panel        QGroupBox                        Caption, Hint 44    search box
//  QLineEdit                        Text, Hint
//
// "BoundLabel" is the QLabel whose buddy is the control. Any other Kind (0 when the entry
// is missing) shows "<section> not found" at once and the visit goes on.
QString ApplyLanguage(QWidget* window, const QString& langFile, bool showErrors, Dialogs& dialogs);

} // namespace brindle::ui
