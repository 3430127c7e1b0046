#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brindle
{

class Dialogs;
class Messages;

// One processing log as the log list shows it.
struct LogListEntry {
    QString fileName;  // without folder
    QString project;   // after "Project: " on the first line holding it
    QDateTime created; // last modification
};

// "Prot/" under the program folder.
QString logFolder(const QString& programFolder);

// The project a log names: the first line that contains "Project: " (any letter case),
// with that text taken out; empty when no line holds it.
QString projectOfLog(const QStringList& lines);

// Lists the "prot_*.txt" logs of the program folder, newest first. Without a log folder or
// without logs the user is told (error or information box) and nothing is returned, so
// that the list keeps what it showed.
std::optional<std::vector<LogListEntry>> ReadLogs(const QString& programFolder, Dialogs& dialogs,
                                                  const Messages& msg);

} // namespace brindle
