#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <functional>

namespace brindle
{

// The text log of one processing run: "prot_" + stamp + ".txt" in the program folder's
// "Prot" folder, system code page, CR LF after every line. Lines reach the file as the run
// goes (within a few milliseconds), so that a failure in the middle of a run leaves them.
class ProcessingLog
{
  public:
    ProcessingLog() = default;
    ~ProcessingLog();
    ProcessingLog(const ProcessingLog&) = delete;
    ProcessingLog& operator=(const ProcessingLog&) = delete;

    // Creates the log in `protFolder` (created when missing). Two runs in the same second
    // get distinct files: the second is "prot_<stamp>_2.txt". Raises when it cannot be made.
    void create(const QString& protFolder, const QDateTime& when);

    void writeLine(const QString& line, bool flush = true);
    void flush();
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const { return m_file.fileName(); }
    int linesWritten() const { return m_lines; }

  private:
    static constexpr qint64 kFlushIntervalMs = 20;
    QFile m_file;
    QElapsedTimer m_sinceFlush;
    int m_lines = 0;
};

} // namespace brindle
