#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace brindle
{

enum class ReplaceResult {
    Done,
    Refused,       // nothing on disk changed
    NotApplicable, // not a plain file on a system that can swap names; use the general way
};

// Replaces the regular file (or creates the file) at `path` with `bytes`: the bytes go to
// a new file beside it, which then takes the name in one step, so the name always holds
// the old or the new text whole. Unlike QSaveFile this does not wait for the disk: a run
// rewrites thousands of pages. The file left with the old text is written over with the
// next page of the same folder (unless the old page had a second hard link), and removed by
// a helper thread at the end, since freeing a large file's blocks takes longer than writing
// the new text.
// `mayCommit` (may be empty) is asked just before the new file takes the name.
ReplaceResult replaceRegularFile(const QString& path, const QByteArray& bytes,
                                 const std::function<bool(const QString&)>& mayCommit);

// Removes the file left with the last old text and waits until all are removed.
void finishPendingRemovals();

} // namespace brindle
