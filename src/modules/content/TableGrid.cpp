/*
 * Holds a table's cells, column widths and alignments and its header, footer, auto-row and border
 * switches, and turns them into settings keys and HTML lines. Edit methods set m_changed only when
 * a value actually differs, and TableEditor reads that flag. Cells are kept row by row.
 * contentList and distributeContent both order them header row, footer row, then body rows, so the
 * two must stay in step. load reads the shape and column keys and resizes before the content is
 * distributed.
 */
#include "TableGrid.h"

#include "ListValue.h"
#include "core/Messages.h"
#include "core/ProfileFile.h"

namespace brindle
{

namespace
{

// A line break inside a cell is stored as this character reference, so each cell stays one item of
// the Content list.
const QString kStoredLineBreak = QStringLiteral("&#10;");

QString normalisedLineBreaks(QString text)
{
    // "\r\n" is replaced before a lone "\r", so "a\r\nb" gives one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

TableGrid::TableGrid()
{
    // A new table is 3 by 3; resize marks the grid changed, so the flag is cleared again.
    resize(3, 3);
    m_changed = false;
}

TableGrid::Column TableGrid::newColumn() const
{
    Column column;
    // The product is taken in 64 bits before dividing so a wide grid cannot overflow; 25 percent
    // of a 600-pixel grid is 150.
    column.width = int(qint64(m_gridWidth) * kDefaultColumnPercent / 100);
    column.percent = kDefaultColumnPercent;
    return column;
}

bool TableGrid::validCell(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

QString TableGrid::cell(int row, int column) const
{
    // Positions out of range read as an empty text instead of failing.
    return validCell(row, column) ? m_cells[size_t(row)][size_t(column)] : QString();
}

void TableGrid::setCell(int row, int column, const QString& text)
{
    // Writing the same text again leaves m_changed untouched, so it does not count as an edit.
    if (!validCell(row, column) || m_cells[size_t(row)][size_t(column)] == text)
        return;
    m_cells[size_t(row)][size_t(column)] = text;
    m_changed = true;
}

ColumnAlignment TableGrid::alignment(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns[size_t(column)].alignment
                                                 : ColumnAlignment::Left;
}

void TableGrid::setAlignment(int column, ColumnAlignment alignment)
{
    if (column < 0 || column >= columnCount())
        return;
    m_columns[size_t(column)].alignment = alignment;
    m_changed = true;
}

void TableGrid::setGridWidth(int pixels)
{
    // Non-positive widths are ignored, which keeps the division in columnPercent away from zero;
    // m_changed is left as it was.
    if (pixels <= 0 || pixels == m_gridWidth)
        return;
    m_gridWidth = pixels;
    // The stored percentages described the old width.
    for (Column& column : m_columns)
        column.percent = -1;
}

int TableGrid::columnWidth(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns[size_t(column)].width : 0;
}

void TableGrid::setColumnWidth(int column, int pixels)
{
    if (column < 0 || column >= columnCount() || pixels < 0)
        return;
    Column& c = m_columns[size_t(column)];
    if (c.width == pixels)
        return;
    c.width = pixels;
    // -1 marks the percentage as unknown, so from now on columnPercent derives it from the pixel
    // width.
    c.percent = -1;
    m_changed = true;
}

int TableGrid::columnPercent(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    // Without a stored percentage, the pixel width is scaled and truncated: 150 pixels of a
    // 600-pixel grid gives 25, and 149 gives 24.
    const Column& c = m_columns[size_t(column)];
    // A width read from the settings keeps its percentage: converting it to pixels and back
    // would lose a percent on every reopening.
    if (c.percent >= 0)
        return c.percent;
    // Exact integer truncation; the floating-point quotient can land just below a whole number.
    return int(qint64(c.width) * 100 / m_gridWidth);
}

void TableGrid::setHeader(bool on)
{
    if (m_header != on) {
        m_header = on;
        m_changed = true;
    }
}

void TableGrid::setFooter(bool on)
{
    if (m_footer != on) {
        m_footer = on;
        m_changed = true;
    }
}

void TableGrid::setAutoRow(bool on)
{
    if (m_autoRow != on) {
        m_autoRow = on;
        m_changed = true;
    }
}

void TableGrid::setBorder(bool on)
{
    if (m_border != on) {
        m_border = on;
        m_changed = true;
    }
}

void TableGrid::insertRow(int before)
{
    if (before < 0 || before > rowCount())
        return;
    // A before equal to rowCount appends; the new row gets one empty cell per current column.
    m_cells.insert(m_cells.begin() + before, std::vector<QString>(size_t(columnCount())));
    m_changed = true;
}

void TableGrid::appendRow()
{
    insertRow(rowCount());
}

bool TableGrid::deleteRow(int row)
{
    // The grid keeps at least one row, so row 0 and the last row always exist for the header and
    // footer.
    if (rowCount() <= 1 || row < 0 || row >= rowCount())
        return false;
    m_cells.erase(m_cells.begin() + row);
    m_changed = true;
    return true;
}

void TableGrid::appendColumn()
{
    // A new column takes the default percentage while the others keep theirs, so the percentages
    // need not total 100.
    m_columns.push_back(newColumn());
    for (auto& row : m_cells)
        row.emplace_back();
    m_changed = true;
}

bool TableGrid::deleteColumn(int column)
{
    if (columnCount() <= 1 || column < 0 || column >= columnCount())
        return false;
    m_columns.erase(m_columns.begin() + column);
    for (auto& row : m_cells)
        row.erase(row.begin() + column);
    m_changed = true;
    return true;
}

void TableGrid::resize(int rows, int columns)
{
    // The shape is at least 1 by 1, and an unchanged shape leaves m_changed as it was. Columns are
    // dropped from the end, and cells that stay keep their text.
    rows = qMax(1, rows);
    columns = qMax(1, columns);
    if (rows == rowCount() && columns == columnCount())
        return;
    while (columnCount() > columns)
        m_columns.pop_back();
    while (columnCount() < columns)
        m_columns.push_back(newColumn());
    m_cells.resize(size_t(rows));
    for (auto& row : m_cells)
        row.resize(size_t(columns));
    m_changed = true;
}

QString TableGrid::rowOpening() const
{
    return m_border ? QStringLiteral("    <tr  style=\"border: thin solid black\">")
                    : QStringLiteral("    <tr>");
}

QString TableGrid::alignmentAttribute(int column) const
{
    switch (alignment(column)) {
    case ColumnAlignment::Right:
        return QStringLiteral("style=\"text-align: right; \"");
    case ColumnAlignment::Center:
        return QStringLiteral("style=\"text-align: center; \"");
    case ColumnAlignment::Left:
        break;
    }
    return QStringLiteral("style=\"text-align: left; \"");
}

QStringList TableGrid::htmlLines() const
{
    QStringList lines;
    lines << (m_border
                  ? QStringLiteral("<table border=\"0\" style=\"border-collapse:collapse\" width=\"100%\">")
                  : QStringLiteral("<table width=\"100%\">"));
    lines << QStringLiteral("  <colgroup>");
    for (int c = 0; c < columnCount(); ++c) {
        const QString pct = QString::number(columnPercent(c));
        // One col element per column carries its percentage, with the border style when borders
        // are on.
        lines << (m_border ? QStringLiteral("    <col style=\"border: thin solid black\" width=\"") + pct +
                                 QStringLiteral("%\">")
                           : QStringLiteral("    <col width=\"") + pct + QStringLiteral("%\">"));
    }
    lines << QStringLiteral("    </colgroup>");
    const int last = rowCount() - 1;
    auto dataRow = [&](int row) {
        lines << rowOpening();
        for (int c = 0; c < columnCount(); ++c)
            lines << QStringLiteral("    <td ") + alignmentAttribute(c) + u'>' + cell(row, c) +
                         QStringLiteral("</td>");
        lines << QStringLiteral("    </tr>");
    };
    // With m_header on, row 0 becomes the header and is centered whatever its column's alignment.
    if (m_header) {
        lines << QStringLiteral("  <thead>") << rowOpening();
        for (int c = 0; c < columnCount(); ++c)
            lines << QStringLiteral("    <th  style=\"text-align: center; \">") + cell(0, c) +
                         QStringLiteral("</th>");
        lines << QStringLiteral("    </tr>") << QStringLiteral("  </thead>");
    }
    // The footer is the last row and is written before tbody. A one-row table with both header and
    // footer uses row 0 for both and has an empty body.
    if (m_footer) {
        lines << QStringLiteral("  <tfoot>");
        dataRow(last);
        lines << QStringLiteral("  </tfoot>");
    }
    const bool sections = m_header || m_footer;
    if (sections)
        lines << QStringLiteral("  <tbody>");
    const int first = m_header ? 1 : 0;
    // Body rows run from first to end inclusive; with 5 rows, a header and a footer, that is rows
    // 1 to 3.
    const int end = m_footer ? last - 1 : last;
    for (int row = first; row <= end; ++row)
        dataRow(row);
    if (sections)
        lines << QStringLiteral("  </tbody>");
    lines << QStringLiteral("</table>");

    // A cell typed on several lines must not put a line break into one stored line.
    QStringList result;
    // Splitting after normalising turns a cell typed as "a\nb" into two list items instead of one
    // line holding a break.
    for (const QString& line : std::as_const(lines))
        result << normalisedLineBreaks(line).split(u'\n');
    return result;
}

// The order is header row, footer row, then body rows, which is the order distributeContent fills
// them in.
QStringList TableGrid::contentList() const
{
    QStringList cells;
    auto addRow = [&](int row) {
        for (int c = 0; c < columnCount(); ++c)
            cells << normalisedLineBreaks(cell(row, c)).replace(u'\n', kStoredLineBreak);
    };
    const int last = rowCount() - 1;
    if (m_header)
        addRow(0);
    if (m_footer)
        addRow(last);
    const int first = m_header ? 1 : 0;
    const int end = m_footer ? last - 1 : last;
    for (int row = first; row <= end; ++row)
        addRow(row);
    return cells;
}

void TableGrid::distributeContent(const QStringList& cells)
{
    // setCell would mark the grid changed, so the flag is restored afterwards; filling from stored
    // content is not an edit.
    const bool wasChanged = m_changed;
    qsizetype next = 0;
    auto fillRow = [&](int row) {
        // Filling stops when the list runs out, so cells a short list does not reach stay as they
        // were, and surplus items are ignored.
        for (int c = 0; c < columnCount() && next < cells.size(); ++c)
            setCell(row, c, QString(cells.at(next++)).replace(kStoredLineBreak, QStringLiteral("\n")));
    };
    const int last = rowCount() - 1;
    // With a footer, the last row is filled right after the optional header row, matching
    // contentList. Without one, plain top-to-bottom order already matches it, header or not.
    if (m_footer) {
        if (m_header)
            fillRow(0);
        fillRow(last);
        for (int row = m_header ? 1 : 0; row < last; ++row)
            fillRow(row);
    } else {
        for (int row = 0; row <= last; ++row)
            fillRow(row);
    }
    m_changed = wasChanged;
}

void TableGrid::load(const ProfileFile& ini, const QString& section)
{
    m_header = ini.readBool(section, QStringLiteral("Header"), false);
    m_footer = ini.readBool(section, QStringLiteral("Footer"), false);
    m_autoRow = ini.readBool(section, QStringLiteral("AutoRow"), false);
    // Border defaults to on, while the other switches default to off.
    m_border = ini.readBool(section, QStringLiteral("Border"), true);
    const int columns = ini.readInteger(section, QStringLiteral("ColCount"), 0);
    const int rows = ini.readInteger(section, QStringLiteral("RowCount"), 0);
    // A missing or zero count keeps the current size, such as the 3 by 3 of a new grid.
    resize(rows > 0 ? rows : rowCount(), columns > 0 ? columns : columnCount());
    // resize keeps old text, so cells are cleared to stop cells the Content list does not reach
    // from showing a previous table.
    for (auto& row : m_cells)
        for (QString& text : row)
            text.clear();
    // Column keys are read only when ColCount was stored; otherwise the columns keep their widths
    // and alignments.
    if (columns > 0) {
        for (int c = 0; c < columns; ++c) {
            Column& column = m_columns[size_t(c)];
            const int pct =
                ini.readInteger(section, QStringLiteral("Col") + QString::number(c), kDefaultColumnPercent);
            // The pixel width and the stored percentage are both kept, so a saved percentage
            // survives: Col0=33 on a 600-pixel grid gives width 198 and is saved as 33 again.
            column.width = int(qint64(m_gridWidth) * pct / 100);
            column.percent = pct;
            column.alignment = alignmentFromCode(ini.readString(
                section, QStringLiteral("ColAlign") + QString::number(c), QStringLiteral("L")));
        }
    }
    distributeContent(readListValue(ini.readString(section, QStringLiteral("Content"))));
    // resize may have set the flag, but a freshly loaded table counts as unedited.
    m_changed = false;
}

void TableGrid::save(ProfileFile& ini, const QString& section) const
{
    ini.writeBool(section, QStringLiteral("Header"), m_header);
    ini.writeBool(section, QStringLiteral("Footer"), m_footer);
    ini.writeBool(section, QStringLiteral("AutoRow"), m_autoRow);
    ini.writeBool(section, QStringLiteral("Border"), m_border);
    ini.writeInteger(section, QStringLiteral("ColCount"), columnCount());
    ini.writeInteger(section, QStringLiteral("RowCount"), rowCount());
    for (int c = 0; c < columnCount(); ++c) {
        ini.writeInteger(section, QStringLiteral("Col") + QString::number(c), columnPercent(c));
        ini.writeString(section, QStringLiteral("ColAlign") + QString::number(c),
                        alignmentCode(alignment(c)));
    }
    // HTML is written here but not read by load, which rebuilds the grid from Content and the
    // column keys.
    ini.writeString(section, QStringLiteral("HTML"), writeListValue(htmlLines()));
    ini.writeString(section, QStringLiteral("Content"), writeListValue(contentList()));
}

QStringList TableGrid::previewLines(const QString& title) const
{
    QStringList lines{
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""),
        QStringLiteral("\t   \"http://www.w3.org/TR/html4/strict.dtd\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>") + title + QStringLiteral("</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral(" "),
    };
    lines << htmlLines();
    lines << QStringLiteral(" ") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QString TableGrid::formatLabel(const Messages& messages) const
{
    return messages(QStringLiteral("MsgTable2")) + u' ' + QString::number(rowCount()) + u' ' +
           messages(QStringLiteral("MsgTable3")) + QStringLiteral(", ") + QString::number(columnCount()) +
           u' ' + messages(QStringLiteral("MsgTable4"));
}

QString TableGrid::columnCaption(int column, const Messages& messages) const
{
    switch (alignment(column)) {
    case ColumnAlignment::Right:
        return messages(QStringLiteral("MsgTable7"));
    case ColumnAlignment::Center:
        return messages(QStringLiteral("MsgTable8"));
    case ColumnAlignment::Left:
        break;
    }
    return messages(QStringLiteral("MsgTable6"));
}

QString TableGrid::alignmentCode(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Right:
        return QStringLiteral("R");
    case ColumnAlignment::Center:
        return QStringLiteral("C");
    case ColumnAlignment::Left:
        break;
    }
    return QStringLiteral("L");
}

// Any code other than "L" or "R", an empty one included, reads as Center.
ColumnAlignment TableGrid::alignmentFromCode(const QString& code)
{
    if (code == QLatin1String("L"))
        return ColumnAlignment::Left;
    if (code == QLatin1String("R"))
        return ColumnAlignment::Right;
    return ColumnAlignment::Center;
}

} // namespace brindle
