/*
 * Reads and writes the program's text files. Pages are decoded as UTF-8, split into lines and
 * written back with a BOM and CR LF line ends; other text files are decoded by BOM or code page
 * and written as UTF-8 with CR LF. Every write replaces the whole file, through replaceRegularFile
 * or a QSaveFile, and an optional test hook can refuse it just before it takes effect.
 * Process-wide counters record successful page reads and writes.
 */
#include "TextFiles.h"

#include "BrindleError.h"
#include "FileReplacement.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace brindle
{

namespace
{
// A function-local static, so one hook exists from first use and both write paths consult the same
// one.
WriteFaultHook& faultHook()
{
    static WriteFaultHook hook;
    return hook;
}

// CR LF follows every line, the last included: for {"ab", "c"} the size is 4 + 3 = 7 and the
// result "ab\r\nc\r\n"; an empty list gives empty bytes.
QByteArray joinCrLf(const QStringList& lines)
{
    // Filled in place: appending two short pieces per line cost more than the encoding.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (const QString& line : lines) {
        std::copy_n(line.constData(), line.size(), out);
        out += line.size();
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return text.toUtf8();
}
} // namespace

PageIoCounters& pageIoCounters()
{
    static PageIoCounters counters;
    return counters;
}

QString cannotWriteMessage(const QString& path)
{
    return QStringLiteral("In %1 kann nicht geschrieben werden").arg(path);
}

void setWriteFaultHookForTesting(WriteFaultHook hook)
{
    faultHook() = std::move(hook);
}

void writeAllOrThrow(QIODevice& device, const QByteArray& bytes, const QString& pathForMessage)
{
    qint64 done = 0;
    // device.write may accept only part of the buffer, so the loop resumes at the offset reached;
    // a return of 0 is treated as failure, which keeps the loop from spinning.
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            throw BrindleError(cannotWriteMessage(pathForMessage));
        done += n;
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw BrindleError(cannotWriteMessage(path));
    // Each failure path calls cancelWriting, so the temporary file is dropped and the target keeps
    // its old content.
    try {
        writeAllOrThrow(file, bytes, path);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // The hook runs after all bytes are written but before commit, so a refusal exercises the path
    // in which nothing reaches the target.
    if (faultHook() && !faultHook()(path)) {
        file.cancelWriting();
        throw BrindleError(cannotWriteMessage(path));
    }
    if (!file.commit())
        throw BrindleError(cannotWriteMessage(path));
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BrindleError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // A read that breaks off must not pass for the whole file: the caller would write the
    // part back in place of the page.
    if (file.error() != QFileDevice::NoError)
        throw BrindleError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return bytes;
}

// Counts no read; only readPage, which also opens the file, increments pagesRead.
PageText pageFromBytes(const QByteArray& bytes)
{
    const DecodedText decoded = decodeUtf8Page(bytes);
    return PageText{splitLines(decoded.text), decoded.hadInvalidBytes};
}

PageText readPage(const QString& path)
{
    PageText page = pageFromBytes(readFileBytes(path));
    ++pageIoCounters().pagesRead;
    return page;
}

QStringList readPageLines(const QString& path)
{
    return readPage(path).lines;
}

QByteArray encodePageLines(const QStringList& lines)
{
    // The three bytes are the UTF-8 byte order mark; the rest matches a side file.
    return QByteArray("\xEF\xBB\xBF", 3) + joinCrLf(lines);
}

void writePageBytes(const QString& path, const QByteArray& bytes)
{
    // Pages are rewritten by the thousand in a run, which makes them durable at its end.
    switch (replaceRegularFile(path, bytes, faultHook())) {
    // NotApplicable falls back to the QSaveFile path, which consults the same fault hook.
    case ReplaceResult::Done:
        break;
    case ReplaceResult::Refused:
        throw BrindleError(cannotWriteMessage(path));
    case ReplaceResult::NotApplicable:
        writeFileAtomically(path, bytes);
        break;
    }
    // Reached only when no exception was thrown, so the counter counts pages actually replaced.
    ++pageIoCounters().pagesWritten;
}

void writePageLines(const QString& path, const QStringList& lines)
{
    writePageBytes(path, encodePageLines(lines));
}

void finishPageWrites()
{
    finishPendingRemovals();
}

DecodedText readTextBySystem(const QString& path)
{
    return decodeByBomOrSystem(readFileBytes(path));
}

QStringList readTextLinesBySystem(const QString& path)
{
    return splitLines(readTextBySystem(path).text);
}

QByteArray encodeSystemTextLines(const QStringList& lines)
{
    return joinCrLf(lines);
}

void writeSystemTextLines(const QString& path, const QStringList& lines)
{
    writeFileAtomically(path, encodeSystemTextLines(lines));
}

} // namespace brindle
