/*
 * Chooses and prepares the program folder. resolveProgramFolder takes an explicit argument, the
 * BRINDLEWORK_HOME variable, the executable's folder or the generic data location, then calls
 * seedProgramFolder with whatever shippedDataFolder finds. A folder counts as holding shipped data
 * when it contains the file named by kMarkerFile. Seeding copies only files the home lacks, so
 * repeated calls put back deleted files without touching edited ones.
 */
#include "ProgramFolder.h"

#include "BrindleError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef BRINDLE_BUILD_DATA_DIR
// Left empty when the build gives no path; holdsShippedData rejects an empty candidate.
#define BRINDLE_BUILD_DATA_DIR ""
#endif
#ifndef BRINDLE_INSTALL_DATA_DIR
#define BRINDLE_INSTALL_DATA_DIR ""
#endif

namespace brindle {

namespace {
const char* const kMarkerFile = "Brindle_EN.lng";

bool holdsShippedData(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QLatin1String(kMarkerFile))).isFile();
}

QString withSeparator(QString path)
{
    // A relative path is made absolute against the current directory first; '/opt/bw/../bw'
    // becomes '/opt/bw/'.
    path = QDir::cleanPath(QDir(path).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}
} // namespace

QString shippedDataFolder()
{
    QStringList candidates;
    // The folders beside the executable are only tried when an application object exists.
    // Candidates are checked in list order, and the first holding the marker file wins.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/data")
                   << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/brindlework");
    candidates << QStringLiteral(BRINDLE_INSTALL_DATA_DIR) << QStringLiteral(BRINDLE_BUILD_DATA_DIR);
    for (const QString& c : candidates)
        if (holdsShippedData(c))
            return QDir::cleanPath(c);
    return QString();
}

void seedProgramFolder(const QString& home, const QString& dataFolder)
{
    QDir dir(home);
    // Failing to create the home is the only error this function raises.
    if (!dir.exists() && !QDir().mkpath(home))
        throw BrindleError(QStringLiteral("Der Programmordner %1 kann nicht angelegt werden").arg(home));
    const QString homePath = QDir::cleanPath(dir.absolutePath());
    // Nothing is copied when the data folder is the home itself.
    if (!dataFolder.isEmpty() && QDir::cleanPath(QDir(dataFolder).absolutePath()) != homePath) {
        QDirIterator it(dataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        const QDir source(dataFolder);
        while (it.hasNext()) {
            const QString from = it.next();
            // A home inside the data folder would otherwise take copies of its own copies,
            // one level deeper each time the iteration reaches them.
            if (QDir::cleanPath(QFileInfo(from).absoluteFilePath()).startsWith(homePath + u'/'))
                continue;
            const QString relative = source.relativeFilePath(from);
            // The sample project is for trying the program out, not part of a program folder.
            if (relative.startsWith(QLatin1String("examples/")))
                continue;
            const QString to = dir.filePath(relative);
            // An existing file, whether the user's own or an earlier copy, is never replaced.
            if (QFileInfo::exists(to))
                continue;
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
            // The copy is given owner write permission, so it can be edited even when the shipped
            // file is read-only.
            QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
        }
    }
    for (const char* sub : {"Ini", "Prot", "Temp", "Print", "Update"})
        dir.mkpath(QLatin1String(sub));
}

QString resolveProgramFolder(const QString& explicitHome)
{
    QString home = explicitHome;
    if (home.isEmpty())
        home = qEnvironmentVariable("BRINDLEWORK_HOME");
    if (home.isEmpty() && QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (holdsShippedData(exeDir) && QFileInfo(exeDir).isWritable())
            home = exeDir;
    }
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/brindlework");
    home = withSeparator(home);
    // Seeding runs on every call; when no shipped data is found it only creates the working
    // folders.
    seedProgramFolder(home, shippedDataFolder());
    return home;
}

} // namespace brindle
