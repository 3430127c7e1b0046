#pragma once

#include "TableGrid.h"

#include <QString>

namespace brindle
{

class Dialogs;
class Messages;

// The table editor's commands without the window: loads one marker's table, changes the
// grid (refusing to delete the last row or column with the editor's warnings), writes the
// preview page and, on confirmation, the table's working file. The window shows `grid` and
// reads `bChanged` when it closes.
class TableEditor
{
  public:
    TableEditor(QString programFolder, Dialogs& dialogs, const Messages& messages);

    QString sTableName; // the marker
    TableGrid grid;
    bool bChanged = false;

    // First activation: the working file's "TABLE" section when the file exists, else the
    // marker's section of the project settings file `settingsPath`; else the new-table grid.
    void load(const QString& settingsPath);

    void actInsertRow(int selectedRow);
    void actDeleteRow(int selectedRow);
    void actInsertCol();
    void actDeleteCol(int selectedColumn);
    // The Tab key in the last cell appends a row.
    void tabInLastCell();
    void setColumnAlignment(int column, ColumnAlignment alignment);
    void setCell(int row, int column, const QString& text);

    // Writes "Temp/Preview.html" and opens it; false when that failed (after the box).
    bool actPreview();
    // Writes the working file; false when that failed (after the box). The window closes
    // in either case.
    bool actEditOK();

    QString workingFilePath() const;
    QString previewPath() const;

    // Picks up changes made to `grid` directly (switches, widths) into bChanged.
    void noteGridChanges();

  private:
    QString m_programFolder;
    Dialogs& m_dialogs;
    const Messages& m_messages;
};

} // namespace brindle
