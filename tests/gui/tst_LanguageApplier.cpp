/*
 * Tests ApplyLanguage, which reads a language file and sets the texts of a window's controls from
 * sections named after the window or after "window.control", each with a Kind entry. A local
 * TestWindow builds one control of each handled kind, in a fixed order, and returns readable
 * values through "name.what" keys. langFile writes the file into a temporary folder, with a
 * MESSAGES section ahead of the sections under test. The data-driven kinds test writes one section
 * per row and compares one value. The other tests cover a combo box with no selection, an unknown
 * or missing Kind (reported, and the visit goes on), a section that does not fit its control (the
 * visit stops with an error text), a missing file or window, and sections for controls the window
 * lacks.
 */
#include "core/Dialogs.h"
#include "support/TempDir.h"
#include "ui/LanguageApplier.h"
#include "ui/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using namespace brindle::ui;

namespace
{

// A window with one control of each kind the language files address, created in a fixed
// order (the order of the visit).
class TestWindow : public QWidget
{
  public:
    // Placeholder captions start with an underscore, so a text the applier left alone is easy to
    // spot. The order of creation matters: lbl comes before the controls that
    // wrongControlStopsTheVisit makes faulty, and last comes after all of them, so that test can
    // tell what the visit reached.
    TestWindow()
    {
        // Section names are this object name, or this name plus a dot and a control name. kinds
        // builds them as "fTest" or "fTest.<section>".
        setObjectName(QStringLiteral("fTest"));
        auto* layout = new QVBoxLayout(this);
        // The lambda sets each control's object name and adds the control to the layout, which
        // reparents it to the window. The sections find their controls by these names.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QLatin1String(name));
            layout->addWidget(w);
        };
        add(lbl = new QLabel(QStringLiteral("_Label")), "lbl");
        add(lblEdt = new QLabel(QStringLiteral("_Feld")), "lblEdt");
        add(edt = new QLineEdit(QStringLiteral("typed")), "edt");
        // With this buddy link, a BoundLabel entry in the edit box's section reaches lblEdt. The
        // row "edit box bound label" expects "Feld" there.
        lblEdt->setBuddy(edt);
        add(ckb = new QCheckBox(QStringLiteral("_Platzhalter")), "ckb");
        add(cbo = new QComboBox, "cbo");
        cbo->addItems({"a", "b", "c"});
        // Index 1 is preset so the combo rows can show that the selection survives when the items
        // are replaced.
        cbo->setCurrentIndex(1);
        // act is never put in the layout. Its parent is the window, and its section "fTest.act"
        // still takes effect: the rows "action captions its button" and "menu item action" see the
        // result on btn.
        act = new QAction(QStringLiteral("Action"), this);
        act->setObjectName(QStringLiteral("act"));
        add(btn = new QPushButton(QStringLiteral("_Knopf")), "btn");
        // Once the button is bound, its own section is ignored and its text follows act. The rows
        // expect "Action" for btn even when its section sets a caption.
        bindButtonToAction(btn, act);
        // btnFree has no action, so its own section sets its text. It is the unbound counterpart
        // to btn.
        add(btnFree = new QPushButton(QStringLiteral("_Frei")), "btnFree");
        add(lv = new QTreeWidget, "lv");
        lv->setHeaderLabels({QStringLiteral("_A"), QStringLiteral("_B")});
        // The existing row "old" lets "list view keeps rows" show that a section setting only
        // columns leaves the rows alone.
        new QTreeWidgetItem(lv, QStringList{"old"});
        add(rg = new RadioGroup, "rg");
        add(pc = new QStackedWidget, "pc");
        page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        pc->addWidget(page);
        // The table has 2 rows and 3 columns. A column without a caption shows the table's default
        // numeric header, which is why "table grid headers" expects "A|2|C".
        add(grid = new QTableWidget(2, 3), "grid");
        add(sw = new OnOffSlider, "sw");
        od = new DialogCaption(QStringLiteral("od"), QStringLiteral("_Öffnen"), this);
        add(lnk = new QLabel, "lnk");
        add(tb = new TitleBar, "tb");
        // The title bar item keeps "_Menü" when its section has no ItemCaption1. The row "title
        // bar keeps what is empty" checks this.
        auto* item = new QToolButton;
        item->setText(QStringLiteral("_Menü"));
        tb->addItem(item);
        add(lblSpn = new QLabel, "lblSpn");
        add(spn = new QSpinBox, "spn");
        // As with lblEdt, the buddy lets a BoundLabelCaption entry in the spin box's section
        // caption lblSpn.
        lblSpn->setBuddy(spn);
        add(dspn = new QDoubleSpinBox, "dspn");
        add(clb = new QListWidget, "clb");
        // Two checkable rows: p is checked because the count is 1 when it is added, and q is
        // unchecked. After items x and y replace the texts, "clb.checks" reads "x:2|y:0", the
        // integer values of Qt::Checked and Qt::Unchecked, so the marks survive.
        for (const char* text : {"p", "q"}) {
            auto* row = new QListWidgetItem(QLatin1String(text), clb);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(clb->count() == 1 ? Qt::Checked : Qt::Unchecked);
        }
        add(memo = new QPlainTextEdit, "memo");
        add(last = new QCheckBox(QStringLiteral("_Zuletzt")), "last");
    }

    // A readable value of a component, by "name.what".
    QString value(const QString& what) const
    {
        // Parts are joined with a bar, so a combo box holding a, b and c reads "a|b|c". Expected
        // strings in kinds_data use the same form.
        auto list = [](const QStringList& l) { return l.join(u'|'); };
        if (what == "lbl.text")
            return lbl->text();
        if (what == "lbl.hint")
            return lbl->toolTip();
        if (what == "lblEdt.text")
            return lblEdt->text();
        if (what == "edt.text")
            return edt->text();
        if (what == "ckb.text")
            return ckb->text();
        if (what == "cbo.items") {
            QStringList items;
            for (int i = 0; i < cbo->count(); ++i)
                items << cbo->itemText(i);
            return list(items);
        }
        if (what == "cbo.index")
            return QString::number(cbo->currentIndex());
        if (what == "btn.text")
            return btn->text();
        if (what == "btnFree.text")
            return btnFree->text();
        if (what == "lv.header")
            return list({lv->headerItem()->text(0), lv->headerItem()->text(1)});
        if (what == "lv.rows") {
            QStringList rows;
            for (int i = 0; i < lv->topLevelItemCount(); ++i)
                rows << lv->topLevelItem(i)->text(0);
            return list(rows);
        }
        // The radio group reads as its title, a colon, then its items. A section with Caption=G
        // and items x and y gives "G:x|y".
        if (what == "rg.items")
            return rg->title() + u':' + list(rg->items());
        if (what == "rg.index")
            return QString::number(rg->itemIndex());
        if (what == "page.title")
            return page->windowTitle();
        if (what == "grid.header") {
            QStringList h;
            for (int c = 0; c < 3; ++c)
                h << grid->model()->headerData(c, Qt::Horizontal).toString();
            return list(h);
        }
        if (what == "grid.row0") {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << (grid->item(0, c) ? grid->item(0, c)->text() : QString());
            return list(cells);
        }
        if (what == "sw.text")
            return sw->text();
        if (what == "od.caption")
            return od->caption();
        // The link label reads as its "url" property, a bar, then its text. That way one value
        // covers both the stored address and the anchor markup.
        if (what == "lnk.url")
            return lnk->property("url").toString() + u'|' + lnk->text();
        if (what == "tb.item1")
            return tb->items().first()->text() + u'|' + tb->items().first()->toolTip();
        if (what == "lblSpn.text")
            return lblSpn->text();
        if (what == "dspn.value")
            return QString::number(dspn->value());
        if (what == "clb.checks") {
            QStringList rows;
            for (int i = 0; i < clb->count(); ++i)
                rows << clb->item(i)->text() + u':' + QString::number(int(clb->item(i)->checkState()));
            return list(rows);
        }
        if (what == "memo.text")
            return memo->toPlainText();
        if (what == "window.title")
            return windowTitle();
        if (what == "last.text")
            return last->text();
        // An unknown key aborts the test run. A misspelt key in the data table therefore cannot
        // pass by comparing empty strings.
        qFatal("unknown value %s", qPrintable(what));
    }

    // These pointers refer to children the window owns through Qt parenting: widgets via the
    // layout, act via its parent argument. They stay valid until the window is destroyed.
    QLabel* lbl;
    QLabel* lblEdt;
    QLineEdit* edt;
    QCheckBox* ckb;
    QComboBox* cbo;
    QAction* act;
    QPushButton* btn;
    QPushButton* btnFree;
    QTreeWidget* lv;
    RadioGroup* rg;
    QStackedWidget* pc;
    QWidget* page;
    QTableWidget* grid;
    OnOffSlider* sw;
    DialogCaption* od;
    QLabel* lnk;
    TitleBar* tb;
    QLabel* lblSpn;
    QSpinBox* spn;
    QDoubleSpinBox* dspn;
    QListWidget* clb;
    QPlainTextEdit* memo;
    QCheckBox* last;
};

// The file is always named Brindle_XX.lng inside dir, and the path from dir.write is returned. The
// text is encoded as UTF-8 so umlauts in captions reach the reader intact; the sections passed in
// are expected to use CRLF line ends, like the MESSAGES lines.
QString langFile(const TempDir& dir, const QString& sections)
{
    return dir.write(QStringLiteral("Brindle_XX.lng"), ("[MESSAGES]\r\nMsgNew=Neu\r\n" + sections).toUtf8());
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name.
class TestLanguageApplier : public QObject
{
    Q_OBJECT
  private slots:
    void kinds_data();
    void kinds();
    void comboWithoutSelectionTakesItemIndex();
    void unknownKindIsReportedAndTheRestTranslated();
    void wrongControlStopsTheVisit_data();
    void wrongControlStopsTheVisit();
    void missingFileOrWindow();
    void sectionOfAControlTheWindowLacksIsIgnored();
};

// Each row gives the section suffix (empty means the window itself), the entries with plain
// newlines (kinds turns them into CRLF), the value key, and the expected text.
void TestLanguageApplier::kinds_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label") << "lbl"
                           << "Kind=1\nCaption=Hallo\nHINT=Tipp"
                           << "lbl.text"
                           << "Hallo";
    QTest::newRow("label hint") << "lbl"
                                << "Kind=1\nCaption=Hallo\nHINT=Tipp"
                                << "lbl.hint"
                                << "Tipp";
    // CaptionCount=3 with Caption1 to Caption3 produces one caption whose lines are joined by
    // newlines.
    QTest::newRow("label of three lines") << "lbl"
                                          << "Kind=1\nCaptionCount=3\nCaption1=a\nCaption2=b\nCaption3=c"
                                          << "lbl.text"
                                          << "a\nb\nc";
    // A Kind 5 section without Caption empties the check box; here an absent entry does not mean
    // "keep".
    QTest::newRow("missing caption empties") << "ckb"
                                             << "Kind=5"
                                             << "ckb.text"
                                             << "";
    // A Text of only spaces counts as blank, so the typed text stays. Compare the search box row,
    // where an empty Text does empty the field.
    QTest::newRow("edit box keeps text for blank") << "edt"
                                                   << "Kind=2\nText=  \nBoundLabel=Feld"
                                                   << "edt.text"
                                                   << "typed";
    QTest::newRow("edit box bound label") << "edt"
                                          << "Kind=29\nBoundLabel=Feld"
                                          << "lblEdt.text"
                                          << "Feld";
    QTest::newRow("edit box text") << "edt"
                                   << "Kind=2\nText=neu"
                                   << "edt.text"
                                   << "neu";
    QTest::newRow("search box text") << "edt"
                                     << "Kind=44\nText="
                                     << "edt.text"
                                     << "";
    // ItemCount=0, or no ItemCount at all, leaves the existing items and selection alone.
    QTest::newRow("combo box without items keeps them") << "cbo"
                                                        << "Kind=14\nItemCount=0"
                                                        << "cbo.items"
                                                        << "a|b|c";
    QTest::newRow("combo box without items keeps selection") << "cbo"
                                                             << "Kind=14"
                                                             << "cbo.index"
                                                             << "1";
    QTest::newRow("combo box items") << "cbo"
                                     << "Kind=14\nItemCount=2\nItem1=x\nItem2=y"
                                     << "cbo.items"
                                     << "x|y";
    // Replacing the three items with two keeps index 1 selected, because 1 is still within the new
    // list.
    QTest::newRow("combo box items keep selection") << "cbo"
                                                    << "Kind=14\nItemCount=2\nItem1=x\nItem2=y"
                                                    << "cbo.index"
                                                    << "1";
    QTest::newRow("button bound to an action ignores its section") << "btn"
                                                                   << "Kind=4\nCaption=Eigen"
                                                                   << "btn.text"
                                                                   << "Action";
    QTest::newRow("picture button bound to an action") << "btn"
                                                       << "Kind=20\nCaption=Eigen"
                                                       << "btn.text"
                                                       << "Action";
    QTest::newRow("action captions its button") << "act"
                                                << "Kind=10\nCaption=Neu"
                                                << "btn.text"
                                                << "Neu";
    QTest::newRow("menu item action") << "act"
                                      << "Kind=9\nCaption=Datei"
                                      << "btn.text"
                                      << "Datei";
    QTest::newRow("button") << "btnFree"
                            << "Kind=4\nCaption=Frei"
                            << "btnFree.text"
                            << "Frei";
    QTest::newRow("colour selector") << "btnFree"
                                     << "Kind=37\nCaption=Farbe"
                                     << "btnFree.text"
                                     << "Farbe";
    QTest::newRow("list view columns") << "lv"
                                       << "Kind=19\nColCount=2\nCOL1=A\nCOL2=B"
                                       << "lv.header"
                                       << "A|B";
    QTest::newRow("list view keeps rows") << "lv"
                                          << "Kind=19\nColCount=1\nCOL1=A"
                                          << "lv.rows"
                                          << "old";
    QTest::newRow("list view rows") << "lv"
                                    << "Kind=19\nRowCount=2\nROW1=r1\nROW2=r2"
                                    << "lv.rows"
                                    << "r1|r2";
    // Kind 33 counts columns from 1: ColumnCaption2 sets the second header, and the first keeps
    // "_A".
    QTest::newRow("grid headers") << "lv"
                                  << "Kind=33\nColumnCount=2\nColumnCaption2=Zwei"
                                  << "lv.header"
                                  << "_A|Zwei";
    QTest::newRow("radio group") << "rg"
                                 << "Kind=8\nCaption=G\nItemCount=2\nItem1=x\nItem2=y"
                                 << "rg.items"
                                 << "G:x|y";
    QTest::newRow("radio group takes ItemIndex") << "rg"
                                                 << "Kind=8\nItemCount=2\nItem1=x\nItem2=y\nItemIndex=1"
                                                 << "rg.index"
                                                 << "1";
    QTest::newRow("tab sheet") << "page"
                               << "Kind=18\nCaption=Seite"
                               << "page.title"
                               << "Seite";
    QTest::newRow("table grid headers") << "grid"
                                        << "Kind=32\nColumnCount=3\nColumnCaption1=A\nColumnCaption3=C"
                                        << "grid.header"
                                        << "A|2|C";
    // The COL entries of a string grid fill row 0 cell by cell. The third cell has no entry and
    // stays unset.
    QTest::newRow("string grid") << "grid"
                                 << "Kind=36\nColCount=2\nCOL1=x\nCOL2=y"
                                 << "grid.row0"
                                 << "x|y|";
    // The slider shows its caption, ": ", then the off caption. Without CaptionOff the next row
    // expects the word "Off".
    QTest::newRow("on/off slider") << "sw"
                                   << "Kind=30\nCaption=Aktiv\nCaptionOff=Aus\nCaptionOn=An"
                                   << "sw.text"
                                   << "Aktiv: Aus";
    QTest::newRow("on/off slider defaults") << "sw"
                                            << "Kind=30\nCaption=Aktiv"
                                            << "sw.text"
                                            << "Aktiv: Off";
    QTest::newRow("open-file dialog") << "od"
                                      << "Kind=23\nCaption=Öffnen"
                                      << "od.caption"
                                      << "Öffnen";
    QTest::newRow("folder dialog") << "od"
                                   << "Kind=34\nCaption=Ordner"
                                   << "od.caption"
                                   << "Ordner";
    // The URL entry is stored and also wrapped around the caption as an anchor.
    QTest::newRow("web link label") << "lnk"
                                    << "Kind=39\nCaption=Site\nURL=https://x.example/"
                                    << "lnk.url"
                                    << "https://x.example/|<a href=\"https://x.example/\">Site</a>";
    QTest::newRow("title bar") << "tb"
                               << "Kind=28\nItemCount=1\nItemCaption1=Menü\nItemHint1=Öffnet"
                               << "tb.item1"
                               << "Menü|Öffnet";
    QTest::newRow("title bar keeps what is empty") << "tb"
                                                   << "Kind=28\nItemCount=1\nItemHint1=Öffnet"
                                                   << "tb.item1"
                                                   << "_Menü|Öffnet";
    QTest::newRow("spin edit") << "spn"
                               << "Kind=21\nBoundLabelCaption=Anzahl"
                               << "lblSpn.text"
                               << "Anzahl";
    QTest::newRow("decimal spin edit") << "dspn"
                                       << "Kind=22\nText=2.5"
                                       << "dspn.value"
                                       << "2.5";
    QTest::newRow("check list box keeps marks") << "clb"
                                                << "Kind=16\nItemCount=2\nItem1=x\nItem2=y"
                                                << "clb.checks"
                                                << "x:2|y:0";
    QTest::newRow("memo rows") << "memo"
                               << "Kind=13\nRowCount=2\nRow1=eins\nRow2=zwei"
                               << "memo.text"
                               << "eins\nzwei";
    // An empty section name makes the section plain "fTest", so the entries apply to the window.
    QTest::newRow("the window itself") << ""
                                       << "Kind=11\nCaption=Titel"
                                       << "window.title"
                                       << "Titel";
}

void TestLanguageApplier::kinds()
{
    QFETCH(QString, section);
    QFETCH(QString, entries);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    TempDir dir;
    // An empty section addresses the window itself; any other one becomes "fTest.<section>".
    const QString name = section.isEmpty() ? QStringLiteral("fTest") : QStringLiteral("fTest.") + section;
    const QString file =
        langFile(dir, QStringLiteral("[%1]\r\n%2\r\n").arg(name, QString(entries).replace("\n", "\r\n")));
    TestWindow window;
    RecordingDialogs dialogs;
    // With showErrors false, a successful row must return an empty text and raise no box.
    const QString error = ApplyLanguage(&window, file, false, dialogs);
    QCOMPARE(error, QString());
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(window.value(what), expected);
    // The call must leave no override cursor set on the application.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// kinds has a row where a preset selection is kept. Here the combo box has no selection, so
// ItemIndex=1 is taken instead.
void TestLanguageApplier::comboWithoutSelectionTakesItemIndex()
{
    TempDir dir;
    const QString file =
        langFile(dir, "[fTest.cbo]\r\nKind=14\r\nItemCount=2\r\nItem1=x\r\nItem2=y\r\nItemIndex=1\r\n");
    TestWindow window;
    window.cbo->setCurrentIndex(-1);
    RecordingDialogs dialogs;
    QCOMPARE(ApplyLanguage(&window, file, false, dialogs), QString());
    QCOMPARE(window.cbo->currentIndex(), 1);
}

// Kind 24 is not handled, and btnFree's section has no Kind. Each section is reported as
// "<section> not found", the texts are joined with CRLF in the result, and each also appears as an
// error box even though showErrors is false.
void TestLanguageApplier::unknownKindIsReportedAndTheRestTranslated()
{
    TempDir dir;
    const QString file = langFile(dir, "[fTest.lbl]\r\nKind=24\r\nCaption=nie\r\n"
                                       "[fTest.ckb]\r\nKind=5\r\nCaption=ok\r\n"
                                       "[fTest.btnFree]\r\nCaption=ohne Kind\r\n"
                                       "[fTest.last]\r\nKind=5\r\nCaption=auch\r\n");
    TestWindow window;
    RecordingDialogs dialogs;
    const QString error = ApplyLanguage(&window, file, false, dialogs);
    QCOMPARE(error, QStringLiteral("fTest.lbl not found\r\nfTest.btnFree not found"));
    QCOMPARE(dialogs.boxes.size(), size_t(2));
    QCOMPARE(dialogs.boxes[0].kind, RecordingDialogs::Kind::Error);
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("fTest.lbl not found"));
    QCOMPARE(dialogs.boxes[1].text, QStringLiteral("fTest.btnFree not found"));
    // The reported section changes nothing, yet the sections after it are still applied.
    QCOMPARE(window.lbl->text(), QStringLiteral("_Label"));
    QCOMPARE(window.ckb->text(), QStringLiteral("ok"));
    QCOMPARE(window.last->text(), QStringLiteral("auch"));
}

// Three ways a section can misfit its control: a Kind belonging to another control type, a
// ColCount of 3 on a list view with 2 columns, and an ItemCount of 2 on a title bar with one item.
void TestLanguageApplier::wrongControlStopsTheVisit_data()
{
    QTest::addColumn<QString>("faulty");
    QTest::newRow("kind of another control") << "[fTest.edt]\r\nKind=5\r\nCaption=x\r\n";
    QTest::newRow("column the list view lacks") << "[fTest.lv]\r\nKind=19\r\nColCount=3\r\n";
    QTest::newRow("title bar item it lacks") << "[fTest.tb]\r\nKind=28\r\nItemCount=2\r\n";
}

// A valid section goes before the faulty one and another after it, so the test can check where the
// visit stopped.
void TestLanguageApplier::wrongControlStopsTheVisit()
{
    QFETCH(QString, faulty);
    TempDir dir;
    const QString file = langFile(dir, "[fTest.lbl]\r\nKind=1\r\nCaption=zuerst\r\n" + faulty +
                                           "[fTest.last]\r\nKind=5\r\nCaption=danach\r\n");
    // Both settings of showErrors give the same returned error. Only the number of boxes differs.
    for (const bool showErrors : {false, true}) {
        TestWindow window;
        RecordingDialogs dialogs;
        const QString error = ApplyLanguage(&window, file, showErrors, dialogs);
        // "FEHLER: " plus CRLF is 10 characters, so a size above 11 means at least two more
        // characters of detail follow the prefix.
        QVERIFY2(error.startsWith(QLatin1String("FEHLER: \r\n")) && error.size() > 11, qPrintable(error));
        QCOMPARE(window.lbl->text(), QStringLiteral("zuerst"));    // visited before the fault
        QCOMPARE(window.last->text(), QStringLiteral("_Zuletzt")); // never reached
        QCOMPARE(dialogs.boxes.size(), size_t(showErrors ? 1 : 0));
        if (showErrors)
            QCOMPARE(dialogs.boxes[0].text, error);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
}

// A file that does not exist, an empty path and a null window all return the same text. The window
// is left as it was, and a box appears only when showErrors is true.
void TestLanguageApplier::missingFileOrWindow()
{
    TempDir dir;
    TestWindow window;
    RecordingDialogs dialogs;
    const QString invalid = QStringLiteral("FEHLER: ungültige Parameter bei Suche nach Message");
    QCOMPARE(ApplyLanguage(&window, dir.file("Brindle_XX.lng"), false, dialogs), invalid);
    QCOMPARE(ApplyLanguage(&window, QString(), false, dialogs), invalid);
    // The file exists here, so the window alone makes this call invalid.
    QCOMPARE(ApplyLanguage(nullptr, langFile(dir, ""), false, dialogs), invalid);
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(window.lbl->text(), QStringLiteral("_Label"));
    QCOMPARE(ApplyLanguage(&window, QString(), true, dialogs), invalid);
    QCOMPARE(dialogs.boxes.size(), size_t(1));
}

// Unlike the unknown Kind in unknownKindIsReportedAndTheRestTranslated, Kind 99 is not reported,
// because no control is named "nothere". A section for another window ("fOther") is skipped as
// well.
void TestLanguageApplier::sectionOfAControlTheWindowLacksIsIgnored()
{
    TempDir dir;
    const QString file =
        langFile(dir, "[fTest.nothere]\r\nKind=99\r\n[fOther.lbl]\r\nKind=1\r\nCaption=fremd\r\n");
    TestWindow window;
    RecordingDialogs dialogs;
    QCOMPARE(ApplyLanguage(&window, file, false, dialogs), QString());
    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(window.lbl->text(), QStringLiteral("_Label"));
}

QTEST_MAIN(TestLanguageApplier)
#include "tst_LanguageApplier.moc"
