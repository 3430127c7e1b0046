#pragma once

#include <QString>

namespace brindle {

// Project folders are stored as typed; separators of either kind are accepted, and the
// folder text gets the native separator when something is appended to it.
inline bool endsWithSeparator(const QString& path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

inline QString withTrailingSeparator(const QString& path)
{
    if (path.isEmpty() || endsWithSeparator(path))
        return path;
    return path + u'/';
}

// Relative folder texts written by Windows installations use backslashes.
inline QString nativeSeparators(QString path)
{
    return path.replace(u'\\', u'/');
}

} // namespace brindle
