/*
 * Exercises TableGrid, a table of text cells, and TableEditor, the editor that holds one grid,
 * against the exact results they must give. Grid tests set cells, widths, alignments and the head,
 * foot and border flags, then compare the HTML lines, the content order and the keys saved to a
 * ProfileFile section, and load the section back. Editor tests run inside a RunHarness or a
 * TempDir with recording dialogs. They check the messages the editor shows, which file it reads
 * first, where its working file goes under Temp, and the preview page it writes and opens.
 */
#include "core/Messages.h"
#include "core/ProfileFile.h"
#include "core/TextFiles.h"
#include "modules/content/ListValue.h"
#include "modules/content/TableEditor.h"
#include "modules/content/TableGrid.h"
#include "modules/content/Tables.h"
#include "support/RunHarness.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

// Declares ColumnAlignment to Qt's meta-type system so that values of it can be held in a
// QVariant.
Q_DECLARE_METATYPE(brindle::ColumnAlignment)

class TestTableGrid : public QObject
{
    Q_OBJECT
  private slots:
    // QtTest runs each `_data` function first and then its test once per row, and QFETCH reads the
    // row's values by column name.
    void htmlLines_data();
    void htmlLines();
    void columnPercentTruncates_data();
    void columnPercentTruncates();
    void contentOrderAndReopening_data();
    void contentOrderAndReopening();
    void storedKeysOfATable();
    void widthsSurviveReopeningUnchanged();
    void cellLineBreaksStayInTheirCell();
    void shapeChanges();
    void editorRefusesToDeleteTheLastRowOrColumn();
    void editorMarksAlignmentChanges();
    void editorPrefersTheWorkingFile();
    void editorWritesTheWorkingFileWithASafeName();
    void editorReportsAnUnwritableWorkingFile();
    void previewPage();
    void previewThatCannotBeOpened();
    void formatLabelAndCaptions();
};

namespace
{

// A grid of `rows` × `columns` whose cells read "r<row>c<column>".
TableGrid namedGrid(int rows, int columns)
{
    // The grid is resized before any cell is set, so every setCell index below is inside the grid.
    TableGrid grid;
    grid.resize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return grid;
}

// These fragments must match htmlLines character for character, including the double space after
// "<tr" in a bordered row.
const QString kBorderTable =
    QStringLiteral("<table border=\"0\" style=\"border-collapse:collapse\" width=\"100%\">");
const QString kBorderRow = QStringLiteral("    <tr  style=\"border: thin solid black\">");
const QString kLeft = QStringLiteral("style=\"text-align: left; \"");
const QString kRight = QStringLiteral("style=\"text-align: right; \"");
const QString kCenter = QStringLiteral("style=\"text-align: center; \"");

// Builds one body cell line from an alignment fragment such as kLeft and the cell's text.
QString td(const QString& align, const QString& text)
{
    return QStringLiteral("    <td ") + align + u'>' + text + QStringLiteral("</td>");
}

// Builds the colgroup line for a bordered column of `pct` percent, and columnPercentTruncates
// reuses it to find that line in the output.
QString borderCol(int pct)
{
    return QStringLiteral("    <col style=\"border: thin solid black\" width=\"%1%\">").arg(pct);
}

} // namespace

void TestTableGrid::htmlLines_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QStringList>("expected");

    // 4 rows, 2 columns of 50 % (300 of 600 pixels), column 1 right-aligned.
    const QStringList colgroup{QStringLiteral("  <colgroup>"), borderCol(50), borderCol(50),
                               QStringLiteral("    </colgroup>")};
    // A body row is its opening line, cell 0 left-aligned by default, cell 1 right-aligned as set
    // in htmlLines, and the closing tag.
    auto row = [](const QString& opening, int r) {
        return QStringList{opening, td(kLeft, QStringLiteral("r%1c0").arg(r)),
                           td(kRight, QStringLiteral("r%1c1").arg(r)), QStringLiteral("    </tr>")};
    };

    QStringList plain{kBorderTable};
    plain << colgroup << row(kBorderRow, 0) << row(kBorderRow, 1) << row(kBorderRow, 2) << row(kBorderRow, 3)
          << QStringLiteral("</table>");
    QTest::newRow("border, no head, no foot") << false << false << true << plain;

    QStringList both{kBorderTable};
    // With a head, row 0 is written as th cells that are always centred, whatever each column's
    // alignment is. The foot row comes before tbody, so the body holds only rows 1 and 2.
    both << colgroup << QStringLiteral("  <thead>") << kBorderRow
         << QStringLiteral("    <th  style=\"text-align: center; \">r0c0</th>")
         << QStringLiteral("    <th  style=\"text-align: center; \">r0c1</th>") << QStringLiteral("    </tr>")
         << QStringLiteral("  </thead>") << QStringLiteral("  <tfoot>") << row(kBorderRow, 3)
         << QStringLiteral("  </tfoot>") << QStringLiteral("  <tbody>") << row(kBorderRow, 1)
         << row(kBorderRow, 2) << QStringLiteral("  </tbody>") << QStringLiteral("</table>");
    QTest::newRow("head and foot: head row 0, foot row 3, body rows 1 and 2") << true << true << true << both;

    QStringList footOnly{kBorderTable};
    footOnly << colgroup << QStringLiteral("  <tfoot>") << row(kBorderRow, 3) << QStringLiteral("  </tfoot>")
             << QStringLiteral("  <tbody>") << row(kBorderRow, 0) << row(kBorderRow, 1) << row(kBorderRow, 2)
             << QStringLiteral("  </tbody>") << QStringLiteral("</table>");
    QTest::newRow("foot only") << false << true << true << footOnly;

    const QString plainRow = QStringLiteral("    <tr>");
    // With the border off, the table and col lines lose their style attributes and rows open with
    // a bare "<tr>".
    QStringList headNoBorder{QStringLiteral("<table width=\"100%\">"),
                             QStringLiteral("  <colgroup>"),
                             QStringLiteral("    <col width=\"50%\">"),
                             QStringLiteral("    <col width=\"50%\">"),
                             QStringLiteral("    </colgroup>"),
                             QStringLiteral("  <thead>"),
                             plainRow,
                             QStringLiteral("    <th  style=\"text-align: center; \">r0c0</th>"),
                             QStringLiteral("    <th  style=\"text-align: center; \">r0c1</th>"),
                             QStringLiteral("    </tr>"),
                             QStringLiteral("  </thead>"),
                             QStringLiteral("  <tbody>")};
    headNoBorder << row(plainRow, 1) << row(plainRow, 2) << row(plainRow, 3) << QStringLiteral("  </tbody>")
                 << QStringLiteral("</table>");
    QTest::newRow("head only, border off") << true << false << false << headNoBorder;
}

void TestTableGrid::htmlLines()
{
    QFETCH(bool, header);
    QFETCH(bool, footer);
    QFETCH(bool, border);
    QFETCH(QStringList, expected);

    // Each column is 300 of 600 pixels, which gives the 50 % of every col line in the expected
    // output.
    TableGrid grid = namedGrid(4, 2);
    grid.setGridWidth(600);
    grid.setColumnWidth(0, 300);
    grid.setColumnWidth(1, 300);
    grid.setAlignment(1, ColumnAlignment::Right);
    grid.setHeader(header);
    grid.setFooter(footer);
    grid.setBorder(border);

    QCOMPARE(grid.htmlLines(), expected);
}

// The percent is the column width times 100 divided by the grid width, cut off rather than
// rounded: 347 × 100 / 1042 = 33.30 gives 33, and 289 × 100 / 1000 = 28.9 gives 28. Nothing caps
// the result at 100, so 500 of 400 pixels gives 125.
void TestTableGrid::columnPercentTruncates_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("percent");
    QTest::newRow("347 of 1042 pixels is 33.3 %") << 1042 << 347 << 33;
    QTest::newRow("whole percent stays whole (29 of 100)") << 100 << 29 << 29;
    QTest::newRow("just below a whole percent") << 1000 << 289 << 28;
    QTest::newRow("wider than the grid") << 400 << 500 << 125;
}

void TestTableGrid::columnPercentTruncates()
{
    QFETCH(int, gridWidth);
    QFETCH(int, columnWidth);
    QFETCH(int, percent);
    TableGrid grid;
    grid.setGridWidth(gridWidth);
    // The default grid must have at least one column, because the loop sets every column and
    // column 0 is read below.
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setColumnWidth(c, columnWidth);
    QCOMPARE(grid.columnPercent(0), percent);
    // The same cut-off percent must appear in the col line of the HTML output, not only from
    // columnPercent.
    QVERIFY(grid.htmlLines().contains(borderCol(percent)));
}

void TestTableGrid::contentOrderAndReopening_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QStringList>("content");

    // contentList lists the head row first, then the foot row, then the body rows from top to
    // bottom.
    QTest::newRow("head and foot, 4 rows: row 0, row 3, row 1, row 2")
        << 4 << 2 << true << true
        << QStringList{"r0c0", "r0c1", "r3c0", "r3c1", "r1c0", "r1c1", "r2c0", "r2c1"};
    QTest::newRow("foot only: the last row first")
        << 3 << 2 << false << true << QStringList{"r2c0", "r2c1", "r0c0", "r0c1", "r1c0", "r1c1"};
    QTest::newRow("head only: top to bottom")
        << 3 << 1 << true << false << QStringList{"r0c0", "r1c0", "r2c0"};
    QTest::newRow("1 row, 2 columns") << 1 << 2 << false << false << QStringList{"r0c0", "r0c1"};
    // A single row marked as both head and foot is listed twice, once as head and once as foot.
    QTest::newRow("1 row with head and foot: the row is head and foot")
        << 1 << 2 << true << true << QStringList{"r0c0", "r0c1", "r0c0", "r0c1"};
}

void TestTableGrid::contentOrderAndReopening()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, header);
    QFETCH(bool, footer);
    QFETCH(QStringList, content);

    TableGrid grid = namedGrid(rows, columns);
    grid.setHeader(header);
    grid.setFooter(footer);
    QCOMPARE(grid.contentList(), content);

    // Reopening from a settings section puts every cell back into its row.
    TempDir dir;
    ProfileFile ini(dir.file(QStringLiteral("t.ini")));
    // The section name is chosen by the caller, and the reopened grid must be loaded with the same
    // name to find its keys.
    grid.save(ini, QStringLiteral("@@@table_abcde"));
    TableGrid reopened;
    reopened.load(ProfileFile(dir.file(QStringLiteral("t.ini"))), QStringLiteral("@@@table_abcde"));
    QCOMPARE(reopened.rowCount(), rows);
    QCOMPARE(reopened.columnCount(), columns);
    QCOMPARE(reopened.header(), header);
    QCOMPARE(reopened.footer(), footer);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            QCOMPARE(reopened.cell(r, c), grid.cell(r, c));
    // Besides the cells, reopening must bring back the widths, alignments and flags, because the
    // whole HTML output must match.
    QCOMPARE(reopened.htmlLines(), grid.htmlLines());
    // A grid that has just been loaded reports no unsaved change.
    QVERIFY(!reopened.changed());
}

void TestTableGrid::storedKeysOfATable()
{
    TableGrid grid = namedGrid(2, 2);
    grid.setGridWidth(1000);
    grid.setColumnWidth(0, 250);
    grid.setColumnWidth(1, 750);
    grid.setAlignment(0, ColumnAlignment::Center);
    grid.setCell(0, 0, QStringLiteral("a b"));
    grid.setHeader(true);
    grid.setAutoRow(true);
    grid.setBorder(false);

    TempDir dir;
    const QString path = dir.file(QStringLiteral("t.ini"));
    {
        ProfileFile ini(path);
        grid.save(ini, QStringLiteral("TABLE"));
    }
    const ProfileFile ini(path);
    const QString s = QStringLiteral("TABLE");
    // Keys are saved in this order: the four flags, the two counts, the width and alignment of
    // each column, then HTML and Content.
    QCOMPARE(ini.keys(s), QStringList({"Header", "Footer", "AutoRow", "Border", "ColCount", "RowCount",
                                       "Col0", "ColAlign0", "Col1", "ColAlign1", "HTML", "Content"}));
    QCOMPARE(ini.readString(s, "Header"), QStringLiteral("1"));
    QCOMPARE(ini.readString(s, "Footer"), QStringLiteral("0"));
    QCOMPARE(ini.readString(s, "AutoRow"), QStringLiteral("1"));
    QCOMPARE(ini.readString(s, "Border"), QStringLiteral("0"));
    QCOMPARE(ini.readString(s, "ColCount"), QStringLiteral("2"));
    QCOMPARE(ini.readString(s, "RowCount"), QStringLiteral("2"));
    // Widths are saved as percents: 250 of 1000 pixels is 25, and 750 of 1000 is 75.
    QCOMPARE(ini.readString(s, "Col0"), QStringLiteral("25"));
    QCOMPARE(ini.readString(s, "Col1"), QStringLiteral("75"));
    QCOMPARE(ini.readString(s, "ColAlign0"), QStringLiteral("C"));
    // Column 1 was never set, so it keeps the default alignment, which is saved as "L".
    QCOMPARE(ini.readString(s, "ColAlign1"), QStringLiteral("L"));
    // Cells are joined in content order with "#", and the cell "a b", which holds a space, is
    // written between bars.
    QCOMPARE(ini.readString(s, "Content"), QStringLiteral("|a b|#r0c1#r1c0#r1c1"));
    // The HTML key holds the output of htmlLines encoded as a list value, and readListValue
    // decodes it back to the same lines.
    QCOMPARE(readListValue(ini.readString(s, "HTML")), grid.htmlLines());
}

void TestTableGrid::widthsSurviveReopeningUnchanged()
{
    // 33 % of 1042 pixels is 343 pixels, which is 32.9 % again: reopening and confirming
    // must not narrow the columns each time.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("t.ini"));
    {
        ProfileFile ini(path);
        // The section is written by hand with only the counts and a width of 33 % per column, so
        // it does not come from save.
        ini.writeInteger("TABLE", "ColCount", 3);
        ini.writeInteger("TABLE", "RowCount", 1);
        for (int c = 0; c < 3; ++c)
            ini.writeInteger("TABLE", QStringLiteral("Col%1").arg(c), 33);
    }
    TableGrid grid;
    grid.setGridWidth(1042);
    grid.load(ProfileFile(path), "TABLE");
    // On load a percent becomes pixels, cut off: 33 × 1042 / 100 = 343.86 gives 343.
    QCOMPARE(grid.columnWidth(0), 343);
    // Working back from pixels would give 343 × 100 / 1042 = 32.9, cut off to 32. So the grid must
    // keep the loaded 33, or every load and save would narrow the column.
    QCOMPARE(grid.columnPercent(0), 33);
    // A width the user drags is measured anew.
    grid.setColumnWidth(1, 521);
    // 521 × 100 / 1042 = 50 exactly, while column 2 keeps its loaded 33.
    QCOMPARE(grid.columnPercent(1), 50);
    QCOMPARE(grid.columnPercent(2), 33);
}

void TestTableGrid::cellLineBreaksStayInTheirCell()
{
    TableGrid grid = namedGrid(1, 2);
    // The cell mixes a CRLF and a bare LF, and both must be handled the same way.
    grid.setCell(0, 0, QStringLiteral("first\r\nsecond\nthird"));
    // Each page line stays one line; the cell continues on the next lines.
    const QStringList html = grid.htmlLines();
    QVERIFY(html.contains(QStringLiteral("    <td ") + kLeft + QStringLiteral(">first")));
    QVERIFY(html.contains(QStringLiteral("second")));
    QVERIFY(html.contains(QStringLiteral("third</td>")));
    for (const QString& line : html)
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
    // In the content list each line break, of either kind, becomes "&#10;", so a cell stays on one
    // line.
    QCOMPARE(grid.contentList().first(), QStringLiteral("first&#10;second&#10;third"));

    TempDir dir;
    {
        ProfileFile ini(dir.file("t.ini"));
        grid.save(ini, "TABLE");
    }
    const ProfileFile ini(dir.file("t.ini"));
    // The saved Content value must hold no raw newline, so it stays on one key line of the
    // settings file.
    QVERIFY(!ini.readString("TABLE", "Content").contains(u'\n'));
    TableGrid reopened;
    reopened.load(ini, "TABLE");
    // On reopening, both kinds of break come back as a plain "\n".
    QCOMPARE(reopened.cell(0, 0), QStringLiteral("first\nsecond\nthird"));
    QCOMPARE(reopened.cell(0, 1), QStringLiteral("r0c1"));
}

void TestTableGrid::shapeChanges()
{
    TableGrid grid = namedGrid(2, 2);
    // Clears the change flag, so the check after insertRow shows that the insert itself set it.
    grid.setChanged(false);
    grid.insertRow(1);
    QCOMPARE(grid.rowCount(), 3);
    // insertRow(1) puts an empty row at index 1 and pushes the old row 1 down to index 2.
    QCOMPARE(grid.cell(1, 0), QString());
    QCOMPARE(grid.cell(2, 0), QStringLiteral("r1c0"));
    QVERIFY(grid.changed());
    grid.appendColumn();
    QCOMPARE(grid.columnCount(), 3);
    // A column added at the end starts left-aligned.
    QCOMPARE(grid.alignment(2), ColumnAlignment::Left);
    // deleteColumn and deleteRow return true when they remove something, and false when only one
    // column or row is left, which is then kept.
    QVERIFY(grid.deleteColumn(0));
    QCOMPARE(grid.cell(0, 0), QStringLiteral("r0c1"));
    QVERIFY(grid.deleteRow(0));
    QVERIFY(grid.deleteRow(0));
    QCOMPARE(grid.rowCount(), 1);
    QVERIFY(!grid.deleteRow(0));
    QVERIFY(grid.deleteColumn(0));
    QVERIFY(!grid.deleteColumn(0));
    QCOMPARE(grid.columnCount(), 1);
}

void TestTableGrid::editorRefusesToDeleteTheLastRowOrColumn()
{
    RunHarness h;
    const Messages messages(h.langFile());
    TableEditor editor(h.home(), h.dialogs, messages);
    // The table name is set before load, and an empty settings path with no working file gives the
    // new table of 3 × 3.
    editor.sTableName = QStringLiteral("@@@table_abcde");
    editor.load(QString());
    QCOMPARE(editor.grid.rowCount(), 3);
    QCOMPARE(editor.grid.columnCount(), 3);
    QVERIFY(!editor.bChanged);

    editor.actDeleteRow(0);
    editor.actDeleteRow(0);
    QVERIFY(editor.bChanged);
    // Deletions that leave at least one row raise no message box.
    QVERIFY(h.dialogs.boxes.empty());
    editor.actDeleteRow(0);
    editor.actDeleteCol(0);
    editor.actDeleteCol(0);
    editor.actDeleteCol(0);
    QCOMPARE(editor.grid.rowCount(), 1);
    QCOMPARE(editor.grid.columnCount(), 1);
    // Only the two refused deletions, the third row and the third column, each raise a warning.
    // Under the harness's language file the text is the message key.
    QCOMPARE(h.dialogs.boxes.size(), size_t(2));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::Warning);
    QCOMPARE(h.dialogs.boxes[0].text, QStringLiteral("MsgTable5"));
    QCOMPARE(h.dialogs.boxes[1].kind, Kind::Warning);
    QCOMPARE(h.dialogs.boxes[1].text, QStringLiteral("MsgTable1"));
}

void TestTableGrid::editorMarksAlignmentChanges()
{
    // Without a harness, a default Messages object and a bare TempDir as home are enough for the
    // editor.
    RecordingDialogs dialogs;
    const Messages messages;
    TempDir dir;
    TableEditor editor(dir.path(), dialogs, messages);
    editor.sTableName = QStringLiteral("@@@table_abcde");
    editor.load(QString());
    editor.setColumnAlignment(1, ColumnAlignment::Right);
    QVERIFY(editor.bChanged);
    // actEditOK writes the working file, and the alignment of column 1 is saved there as "R".
    QVERIFY(editor.actEditOK());
    const ProfileFile working(editor.workingFilePath());
    QCOMPARE(working.readString("TABLE", "ColAlign1"), QStringLiteral("R"));

    // Tab in the last cell appends a row; that too is a change.
    TableEditor other(dir.path(), dialogs, messages);
    other.load(QString());
    // The new table has 3 rows, and a tab in its last cell makes 4.
    other.tabInLastCell();
    QCOMPARE(other.grid.rowCount(), 4);
    QVERIFY(other.bChanged);
}

void TestTableGrid::editorPrefersTheWorkingFile()
{
    RunHarness h;
    const QString marker = QStringLiteral("@@@table_q1w2e");
    // The settings file has a section named after the marker, holding one cell.
    const QString settings =
        h.writeSettings(QStringLiteral("p.ini"),
                        QStringLiteral("[%1]\nColCount=1\nRowCount=1\nContent=fromSettings\n").arg(marker));
    const Messages messages(h.langFile());

    TableEditor fromSettings(h.home(), h.dialogs, messages);
    fromSettings.sTableName = marker;
    fromSettings.load(settings);
    QCOMPARE(fromSettings.grid.rowCount(), 1);
    QCOMPARE(fromSettings.grid.cell(0, 0), QStringLiteral("fromSettings"));

    fromSettings.setCell(0, 0, QStringLiteral("edited"));
    QVERIFY(fromSettings.actEditOK());

    TableEditor reopened(h.home(), h.dialogs, messages);
    reopened.sTableName = marker;
    // After actEditOK the working file for this marker exists, so load reads it rather than the
    // settings section, and shows the edited cell without marking a change.
    reopened.load(settings);
    QCOMPARE(reopened.grid.cell(0, 0), QStringLiteral("edited"));
    QVERIFY(!reopened.bChanged);

    // Neither file nor section: the new table of 3 × 3.
    TableEditor fresh(h.home(), h.dialogs, messages);
    fresh.sTableName = QStringLiteral("@@@table_zzzzz");
    // Neither a working file nor a section exists for this name, so load falls back to the new
    // table and shows no message box.
    fresh.load(settings);
    QCOMPARE(fresh.grid.rowCount(), 3);
    QCOMPARE(fresh.grid.columnCount(), 3);
    QVERIFY(h.dialogs.boxes.empty());
}

void TestTableGrid::editorWritesTheWorkingFileWithASafeName()
{
    RunHarness h;
    const Messages messages(h.langFile());
    // A marker that markup follows: "@@@table_" + "a</p>" would be a path into a folder.
    const QString marker = QStringLiteral("@@@table_../..");
    TableEditor editor(h.home(), h.dialogs, messages);
    editor.sTableName = marker;
    editor.load(QString());
    editor.setCell(0, 0, QStringLiteral("x"));
    QVERIFY(editor.actEditOK());

    // Every "." and "/" of the name is percent-encoded, so "../.." becomes "%2E%2E%2F%2E%2E" and
    // the file stays inside Temp.
    const QString expected = h.path(QStringLiteral("Temp/@@@table_%2E%2E%2F%2E%2E.tmp"));
    QCOMPARE(editor.workingFilePath(), expected);
    QVERIFY(QFileInfo(expected).isFile());
    // Temp must hold only this one file, so nothing was written along the unencoded path.
    QCOMPARE(QDir(h.path(QStringLiteral("Temp"))).entryList(QDir::Files),
             QStringList{QFileInfo(expected).fileName()});
    // The edited cell comes first in the content, followed by the "#" that separates cells.
    QCOMPARE(ProfileFile(expected).readString("TABLE", "Content").left(2), QStringLiteral("x#"));
}

void TestTableGrid::editorReportsAnUnwritableWorkingFile()
{
    RunHarness h;
    const Messages messages(h.langFile());
    TableEditor editor(h.home(), h.dialogs, messages);
    editor.sTableName = QStringLiteral("@@@table_abcde");
    editor.load(QString());
    // The hook makes every write fail. It is reset right after the call, so later tests write
    // normally.
    setWriteFaultHookForTesting([](const QString&) { return false; });
    const bool ok = editor.actEditOK();
    setWriteFaultHookForTesting({});
    QVERIFY(!ok);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("frmTableEdit_actEditOK"));
    // The error text is the message key followed by the working file path and a quote, a colon and
    // CRLF, with more detail after that.
    QVERIFY(h.dialogs.boxes[0].text.startsWith(QStringLiteral("MsgErrorTable1") + editor.workingFilePath() +
                                               QStringLiteral("\":\r\n")));
}

void TestTableGrid::previewPage()
{
    RunHarness h;
    const Messages messages(h.langFile());
    TableEditor editor(h.home(), h.dialogs, messages);
    editor.grid = namedGrid(1, 1);
    // actPreview writes Temp/Preview.html and then asks the dialogs to open that path, which the
    // harness records.
    QVERIFY(editor.actPreview());
    const QString path = h.path(QStringLiteral("Temp/Preview.html"));
    QCOMPARE(h.dialogs.opened, QStringList{path});
    // The page is an HTML 4.01 doctype, a head whose title is the MsgTable9 message, and a body
    // that wraps the grid's HTML lines between single-space lines.
    QStringList expected{QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""),
                         QStringLiteral("\t   \"http://www.w3.org/TR/html4/strict.dtd\">"),
                         QStringLiteral("<html>"),
                         QStringLiteral("<head>"),
                         QStringLiteral("<title>MsgTable9</title>"),
                         QStringLiteral("</head>"),
                         QStringLiteral("<body>"),
                         QStringLiteral(" ")};
    expected << editor.grid.htmlLines() << QStringLiteral(" ") << QStringLiteral("</body>")
             << QStringLiteral("</html>");
    QCOMPARE(readTextLinesBySystem(path), expected);
    // The preview is not a change of the table.
    QVERIFY(!editor.bChanged);
}

void TestTableGrid::previewThatCannotBeOpened()
{
    RunHarness h;
    const Messages messages(h.langFile());
    // The dialogs now report that opening failed, so actPreview returns false and shows an error.
    h.dialogs.openSucceeds = false;
    TableEditor editor(h.home(), h.dialogs, messages);
    QVERIFY(!editor.actPreview());
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::Error);
    // The error text comes from the harness's language file and ends with the preview path in
    // quotes.
    QCOMPARE(h.dialogs.boxes[0].text,
             QStringLiteral("_Es ist ein Fehler aufgetreten beim Speichern der Vorschaudatei \"") +
                 h.path(QStringLiteral("Temp/Preview.html")) + u'"');
}

void TestTableGrid::formatLabelAndCaptions()
{
    RunHarness h;
    const Messages messages(h.langFile());
    TableGrid grid;
    grid.resize(4, 2);
    // The label puts the row count and the column count between message keys: 4 rows and 2 columns
    // here.
    QCOMPARE(grid.formatLabel(messages), QStringLiteral("MsgTable2 4 MsgTable3, 2 MsgTable4"));
    grid.setAlignment(1, ColumnAlignment::Center);
    // Each alignment has its own caption message: MsgTable6 for left, MsgTable8 for centre and
    // MsgTable7 for right.
    QCOMPARE(grid.columnCaption(0, messages), QStringLiteral("MsgTable6"));
    QCOMPARE(grid.columnCaption(1, messages), QStringLiteral("MsgTable8"));
    grid.setAlignment(1, ColumnAlignment::Right);
    QCOMPARE(grid.columnCaption(1, messages), QStringLiteral("MsgTable7"));
    QCOMPARE(TableGrid::alignmentFromCode(QStringLiteral("L")), ColumnAlignment::Left);
    QCOMPARE(TableGrid::alignmentFromCode(QStringLiteral("R")), ColumnAlignment::Right);
    // Anything else is centred, as older files may hold.
    QCOMPARE(TableGrid::alignmentFromCode(QStringLiteral("x")), ColumnAlignment::Center);
}

// Builds a main function that runs every private slot as a test without starting a GUI
// application.
QTEST_GUILESS_MAIN(TestTableGrid)
#include "tst_TableGrid.moc"
