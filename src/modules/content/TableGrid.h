#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brindle
{

class Messages;
class ProfileFile;

enum class ColumnAlignment { Left, Right, Center };

// The table editor's grid without the window: text cells, columns with pixel widths and
// alignments, the head/foot/automatic-row-height/border switches. It generates the table's
// HTML lines, the cell list stored as `Content`, and reads and writes the table keys of a
// settings section (a marker section of the project or the "TABLE" section of a working
// file).
class TableGrid
{
  public:
    static constexpr int kDefaultGridWidth = 600; // pixels, until the window tells its own
    static constexpr int kDefaultColumnPercent = 33;

    // A new table: 3 rows, 3 left-aligned columns of 33 %, borders on.
    TableGrid();

    int rowCount() const { return int(m_cells.size()); }
    int columnCount() const { return int(m_columns.size()); }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);

    ColumnAlignment alignment(int column) const;
    void setAlignment(int column, ColumnAlignment alignment);

    // Pixel widths as the grid shows them; the HTML and `Col<i>` carry them as percent of
    // the grid's width. The window sets its grid width before load(), which turns the
    // stored percentages into pixels.
    int gridWidth() const { return m_gridWidth; }
    void setGridWidth(int pixels);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int pixels);
    int columnPercent(int column) const;

    bool header() const { return m_header; }
    bool footer() const { return m_footer; }
    bool autoRow() const { return m_autoRow; }
    bool border() const { return m_border; }
    void setHeader(bool on);
    void setFooter(bool on);
    void setAutoRow(bool on);
    void setBorder(bool on);

    // Grid shape. Row and column numbers outside the grid are ignored.
    void insertRow(int before);
    void appendRow();
    // False (nothing changed) for the last remaining row or column.
    bool deleteRow(int row);
    void appendColumn();
    bool deleteColumn(int column);
    // Exactly `rows` × `columns` (each at least 1); new cells are empty, new columns left.
    void resize(int rows, int columns);

    // Set by every change of cells, shape, alignment or switches.
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    // The table's HTML, one text per line. A cell text holding line breaks continues on
    // further lines, so that every text stays one line of the page.
    QStringList htmlLines() const;
    // Cell texts in the stored order: head row, foot row, the rows in between, each left to
    // right. Line breaks inside a cell are stored as "&#10;" (a settings value is one line).
    QStringList contentList() const;
    // Puts cell texts back in the order contentList() writes them; cells beyond stay empty.
    void distributeContent(const QStringList& cells);

    // Reads the table keys of `section` (switches, sizes, widths, alignments, `Content`).
    void load(const ProfileFile& ini, const QString& section);
    // Writes the table keys (not `Src`) into `section`.
    void save(ProfileFile& ini, const QString& section) const;

    // The preview page: the HTML lines framed as an HTML 4.01 document titled `title`.
    QStringList previewLines(const QString& title) const;

    // "Format: 3 rows, 3 columns" with the language file's words.
    QString formatLabel(const Messages& messages) const;
    // The caption of a column header, which names its alignment.
    QString columnCaption(int column, const Messages& messages) const;

    static QString alignmentCode(ColumnAlignment alignment);       // "L", "R", "C"
    static ColumnAlignment alignmentFromCode(const QString& code); // "L", "R", else centre

  private:
    struct Column {
        ColumnAlignment alignment = ColumnAlignment::Left;
        int width = 0;    // pixels
        int percent = -1; // as stored, while neither width has changed since; else -1
    };
    Column newColumn() const;
    QString rowOpening() const;
    QString alignmentAttribute(int column) const;
    bool validCell(int row, int column) const;

    std::vector<std::vector<QString>> m_cells; // [row][column]
    std::vector<Column> m_columns;
    int m_gridWidth = kDefaultGridWidth;
    bool m_header = false;
    bool m_footer = false;
    bool m_autoRow = false;
    bool m_border = true;
    bool m_changed = false;
};

} // namespace brindle
