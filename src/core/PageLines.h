#pragma once

#include <QString>
#include <QStringList>

namespace brindle {

// Modules find their anchors in a page with plain substring tests, line by line.
// Index of the first line at or after `from` that contains `text`; -1 when none does.
inline qsizetype firstLineContaining(const QStringList& lines, const QString& text, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

} // namespace brindle
