#pragma once

#include "TextEncoding.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace brindle
{

// Every file the program rewrites goes through here, so a crash or a full disk leaves the
// old file or the new one, never half of one.

// Replaces `path` with `bytes` atomically (temporary file in the same folder, renamed on
// success), keeping the old file's permissions. Raises "In <path> kann nicht geschrieben
// werden" when the system refuses.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes `bytes` completely to an open device or raises the write error for `pathForMessage`.
void writeAllOrThrow(QIODevice& device, const QByteArray& bytes, const QString& pathForMessage);

// Test seam: called with the target path just before an atomic write commits; returning
// false makes the write fail as a refused write would.
using WriteFaultHook = std::function<bool(const QString& path)>;
void setWriteFaultHookForTesting(WriteFaultHook hook);

QString cannotWriteMessage(const QString& path);

// Whole file as bytes; raises when the file cannot be opened or read to its end.
QByteArray readFileBytes(const QString& path);

// How many pages were read and written since the last reset; the benchmarks report them so
// that a module which touches a page more often than it needs to shows up.
struct PageIoCounters {
    qint64 pagesRead = 0;
    qint64 pagesWritten = 0;
};
PageIoCounters& pageIoCounters();

struct PageText {
    QStringList lines;
    bool hadInvalidUtf8 = false;
};

// A page of the exported site: UTF-8 (a BOM is honoured), lines split at CR LF, LF or CR.
PageText readPage(const QString& path);
// The same for a page's bytes already read.
PageText pageFromBytes(const QByteArray& bytes);
QStringList readPageLines(const QString& path);

// Writes a page back as UTF-8 with BOM, lines joined by CR LF and a final CR LF. The page is
// replaced whole (a crash leaves the old or the new page) but, as when Pagora exports it,
// reaches the disk with the system's normal write-back, not before the call returns: a run
// rewrites thousands of pages, and waiting for the disk for each would take most of its time.
void writePageLines(const QString& path, const QStringList& lines);
// Replaces a page with bytes already in that form (see PageBytes.h).
void writePageBytes(const QString& path, const QByteArray& bytes);

// Ends the run's page writing: waits until the old texts of replaced pages are removed.
void finishPageWrites();
// The bytes writePageLines puts on disk.
QByteArray encodePageLines(const QStringList& lines);

// Text files we did not write ourselves: by BOM, else the system code page.
DecodedText readTextBySystem(const QString& path);
QStringList readTextLinesBySystem(const QString& path);

// Side files in the system code page (UTF-8 here, no BOM), CR LF after every line.
void writeSystemTextLines(const QString& path, const QStringList& lines);
// The bytes writeSystemTextLines puts on disk.
QByteArray encodeSystemTextLines(const QStringList& lines);

} // namespace brindle
