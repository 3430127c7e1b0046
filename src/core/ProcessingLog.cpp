#include "ProcessingLog.h"

#include "BrindleError.h"
#include "LocaleStamp.h"

#include <QDir>
#include <QFileInfo>

namespace brindle
{

ProcessingLog::~ProcessingLog()
{
    close();
}

void ProcessingLog::create(const QString& protFolder, const QDateTime& when)
{
    close();
    QDir dir(protFolder);
    if (!dir.exists() && !QDir().mkpath(protFolder))
        throw BrindleError(QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(protFolder));
    const QString stamp = localeStamp(when);
    QString path = dir.filePath(QStringLiteral("prot_%1.txt").arg(stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("prot_%1_%2.txt").arg(stamp).arg(n));
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BrindleError(QStringLiteral("%1: %2").arg(path, m_file.errorString()));
    m_lines = 0;
}

void ProcessingLog::writeLine(const QString& line, bool flush)
{
    if (!m_file.isOpen())
        return;
    m_file.write(line.toUtf8());
    m_file.write("\r\n", 2);
    ++m_lines;
    // A line that asks to be flushed reaches the file within a few milliseconds rather than
    // at once: steps of large sites write a hundred thousand lines, and a system call for
    // each took a fifth of such a run. A run that ends in an error closes the log, which
    // writes everything.
    if (flush && (!m_sinceFlush.isValid() || m_sinceFlush.elapsed() >= kFlushIntervalMs)) {
        m_file.flush();
        m_sinceFlush.start();
    }
}

void ProcessingLog::flush()
{
    if (m_file.isOpen())
        m_file.flush();
}

void ProcessingLog::close()
{
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
}

} // namespace brindle
