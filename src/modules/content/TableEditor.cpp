/*
 * Carries out the table editor's commands on a TableGrid and records in bChanged whether anything
 * was edited since loading. Every edit goes to grid and then through noteGridChanges, which copies
 * the grid's changed flag into bChanged. When the working file exists, load takes it before the
 * project settings, so what actEditOK writes is what the next load reads.
 */
#include "TableEditor.h"

#include "Tables.h"
#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindle
{

TableEditor::TableEditor(QString programFolder, Dialogs& dialogs, const Messages& messages)
    : m_programFolder(withTrailingSeparator(std::move(programFolder))), m_dialogs(dialogs),
      m_messages(messages)
{
}

QString TableEditor::workingFilePath() const
{
    return tableWorkingFilePath(m_programFolder, sTableName);
}

QString TableEditor::previewPath() const
{
    return m_programFolder + QStringLiteral("Temp/Preview.html");
}

void TableEditor::load(const QString& settingsPath)
{
    // A working file is read even if it has no TABLE section, and TableGrid::load then falls back
    // to its defaults. With neither source, the grid is left as it was.
    const QString working = workingFilePath();
    if (QFileInfo(working).isFile()) {
        grid.load(ProfileFile(working), QStringLiteral("TABLE"));
    } else if (!settingsPath.isEmpty()) {
        const ProfileFile settings(settingsPath);
        if (settings.sectionExists(sTableName))
            grid.load(settings, sTableName);
    }
    // Only edits made after loading count, so both flags start cleared even when nothing was read.
    grid.setChanged(false);
    bChanged = false;
}

void TableEditor::noteGridChanges()
{
    // bChanged only goes from false to true here; nothing in this class resets the grid's flag
    // except load.
    if (grid.changed())
        bChanged = true;
}

void TableEditor::actInsertRow(int selectedRow)
{
    // The selection is clamped to 0..rowCount, so a selection past the end inserts after the last
    // row; with 3 rows, 7 becomes 3.
    grid.insertRow(qBound(0, selectedRow, grid.rowCount()));
    noteGridChanges();
}

void TableEditor::actDeleteRow(int selectedRow)
{
    // The last row stays, with the editor's warning; TableGrid::deleteRow would refuse it
    // silently.
    if (grid.rowCount() <= 1) {
        m_dialogs.ShowWarning(m_messages(QStringLiteral("MsgTable5")));
        return;
    }
    grid.deleteRow(selectedRow);
    noteGridChanges();
}

void TableEditor::actInsertCol()
{
    grid.appendColumn();
    noteGridChanges();
}

void TableEditor::actDeleteCol(int selectedColumn)
{
    if (grid.columnCount() <= 1) {
        m_dialogs.ShowWarning(m_messages(QStringLiteral("MsgTable1")));
        return;
    }
    grid.deleteColumn(selectedColumn);
    noteGridChanges();
}

void TableEditor::tabInLastCell()
{
    grid.appendRow();
    noteGridChanges();
}

void TableEditor::setColumnAlignment(int column, ColumnAlignment alignment)
{
    grid.setAlignment(column, alignment);
    noteGridChanges();
}

void TableEditor::setCell(int row, int column, const QString& text)
{
    grid.setCell(row, column, text);
    noteGridChanges();
}

bool TableEditor::actPreview()
{
    const QString path = previewPath();
    try {
        // Temp is created before writing, and any exception from writing is shown in the error box
        // rather than propagated.
        QDir().mkpath(m_programFolder + QStringLiteral("Temp"));
        writeSystemTextLines(path, grid.previewLines(m_messages(QStringLiteral("MsgTable9"))));
    } catch (const std::exception& e) {
        m_dialogs.ShowFunctionError(QStringLiteral("frmTableEdit_actPreviewExecute"),
                                    m_messages(QStringLiteral("MsgErrorTable2")) + QStringLiteral("\r\n") +
                                        errorText(e));
        return false;
    }
    if (!m_dialogs.openDocument(path)) {
        m_dialogs.ShowError(
            QStringLiteral("_Es ist ein Fehler aufgetreten beim Speichern der Vorschaudatei \"") + path +
            u'"');
        return false;
    }
    return true;
}

bool TableEditor::actEditOK()
{
    // Changes made to grid directly still reach bChanged here, even if the save below fails.
    noteGridChanges();
    const QString path = workingFilePath();
    try {
        QDir().mkpath(m_programFolder + QStringLiteral("Temp"));
        // The old working file is removed first, so the new file holds only keys from this save;
        // for example, no Col3 is left over after a column was deleted.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw BrindleError(cannotWriteMessage(path));
        ProfileFile working(path);
        working.setDeferWrites(true);
        grid.save(working, QStringLiteral("TABLE"));
        working.setDeferWrites(false);
    } catch (const std::exception& e) {
        m_dialogs.ShowFunctionError(QStringLiteral("frmTableEdit_actEditOK"),
                                    m_messages(QStringLiteral("MsgErrorTable1")) + path +
                                        QStringLiteral("\":") + QStringLiteral("\r\n") + errorText(e));
        return false;
    }
    return true;
}

} // namespace brindle
