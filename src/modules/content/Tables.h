#pragma once

#include "core/ProjectSection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace brindle
{

class Dialogs;
struct RunContext;

// What marks a text object as the place of a table: this text and the five characters after it.
inline constexpr const char* kTableMarkerPrefix = "@@@table_";
inline constexpr int kTableMarkerLength = 14;

// The marker a page line carries (from its first "@@@table_"), or "" when it carries none.
QString tableMarkerInLine(const QString& line);

// A marker is whatever five characters follow the prefix, markup included. As a file name
// it is made safe: characters that a file name cannot hold or that could leave the folder
// ("/", "\", ".", control characters, and those Windows refuses) are written as "%" and two
// hexadecimal digits, "%" itself too, so distinct markers keep distinct files.
QString tableFileName(const QString& marker);
// The table's working file: "Temp/" + tableFileName(marker) + ".tmp" under the program folder.
QString tableWorkingFilePath(const QString& programFolder, const QString& marker);

// Section TABLE and one section per marker: the tables placed into marked text objects.
class TablesSection : public ProjectSection
{
  public:
    TablesSection() : ProjectSection(QStringLiteral("TABLE"), 7) {}

    struct Row {
        QString fileName; // the page, without folder
        QString marker;
        bool operator==(const Row&) const = default;
    };
    // The table list of the module page; filled only by the refresh command.
    std::vector<Row> rows;
    int selectedRow = -1;
    bool editEnabled = false;

    // Rebuilds the table list from the pages of the project folder. False (after the error
    // box, list unchanged) when the folder does not exist.
    bool actTableRefreshExecute(ProjectDocument& document);
    // The table editor closed for the selected row; `tableChanged` is its bChanged.
    void tableEdited(ProjectDocument& document, bool tableChanged);

    // The rows a folder's pages give, in the order the file system lists the pages.
    static std::vector<Row> scanFolder(const QString& projectFolder);

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    // Only with a refreshed list: an empty list would drop every table from the file.
    bool wantsSave() const override { return changed() && !rows.empty(); }
    void save(ProfileFile& ini, ProjectDocument& document) override;

  private:
    // The TABLE section and the listed markers' sections as last read or written, so that a
    // copy of the project (Save as) keeps its tables although the list is empty after loading.
    using Entries = QList<std::pair<QString, QString>>;
    std::vector<std::pair<QString, Entries>> m_stored;
    void remember(const ProfileFile& ini);
    const Entries* stored(const QString& section) const;
    static void writeEntries(ProfileFile& ini, const QString& section, const Entries& entries);
};

// The run's table step: "Table Start", DoTables when Count > 0, "Table End".
void runTablesStep(RunContext& context);

// Inserts every listed table into its page (TABLE1..TABLE<count>).
void DoTables(RunContext& context, int count);

// The placing of one table into page lines: comments out the text object that carries
// `marker` (line `markerLine`) and inserts the framed table lines. Returns the log lines
// for markup it did not find where it expected it.
QStringList placeTable(QStringList& lines, int markerLine, const QString& marker,
                       const QStringList& tableLines);

} // namespace brindle
