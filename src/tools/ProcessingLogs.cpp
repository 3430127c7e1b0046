/*
 * Finds the processing logs in the program folder's Prot subfolder and turns each into a list
 * entry with file name, modification time and the project the log names. ReadLogs builds the
 * folder path with logFolder and reports a missing folder or an empty match through Dialogs using
 * Messages texts. It reads each file's lines to extract the project with projectOfLog and sorts
 * the result newest first.
 */
#include "ProcessingLogs.h"

#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace brindle
{

QString logFolder(const QString& programFolder)
{
    QString folder = programFolder;
    // The program folder is accepted with or without a trailing slash: "C:/App" and "C:/App/" both
    // give "C:/App/Prot/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Prot/");
}

QString projectOfLog(const QStringList& lines)
{
    const QString marker = QStringLiteral("Project: ");
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(marker, 0, Qt::CaseInsensitive);
        // Removes only the first occurrence of the marker in that line and keeps the text before
        // it, so "Run Project: Alpha" gives "Run Alpha".
        if (at >= 0)
            return QString(line).remove(at, marker.size());
    }
    return QString();
}

std::optional<std::vector<LogListEntry>> ReadLogs(const QString& programFolder, Dialogs& dialogs,
                                                  const Messages& msg)
{
    const QString folder = logFolder(programFolder);
    const QDir dir(folder);
    if (!dir.exists()) {
        dialogs.ShowFunctionError(QStringLiteral("_ReadLogs"),
                                  msg(QStringLiteral("MsgFile9")) + folder + msg(QStringLiteral("MsgFile8")));
        return std::nullopt;
    }
    // Hidden files are included; subfolders never match because only files are listed.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("prot_*.txt")}, QDir::Files | QDir::Hidden);
    if (files.isEmpty()) {
        dialogs.ShowInfo(msg(QStringLiteral("MsgFolder1")) + folder + msg(QStringLiteral("MsgFolder2")));
        return std::nullopt;
    }
    std::vector<LogListEntry> entries;
    entries.reserve(size_t(files.size()));
    for (const QFileInfo& file : files) {
        LogListEntry entry{file.fileName(), QString(), file.lastModified()};
        try {
            entry.project = projectOfLog(readTextLinesBySystem(file.absoluteFilePath()));
        } catch (const std::exception&) {
            // A log that cannot be read (in use, no rights) is still listed, without project.
        }
        entries.push_back(std::move(entry));
    }
    // Newest first; logs of the same second keep a fixed order by name.
    std::sort(entries.begin(), entries.end(), [](const LogListEntry& a, const LogListEntry& b) {
        // The comparator is strict: entries with equal time and equal name never compare true, as
        // std::sort requires.
        if (a.created != b.created)
            return a.created > b.created;
        return a.fileName > b.fileName;
    });
    return entries;
}

} // namespace brindle
