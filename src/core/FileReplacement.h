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
// rewrites thousands of pages. The old text is removed by a helper thread, since freeing
// a large file's blocks takes longer than writing the new text.
// `mayCommit` (may be empty) is asked just before the new file takes the name.
ReplaceResult replaceRegularFile(const QString& path, const QByteArray& bytes,
                                 const std::function<bool(const QString&)>& mayCommit);

// Waits until the old texts of replaced files are removed.
void finishPendingRemovals();

} // namespace brindle
