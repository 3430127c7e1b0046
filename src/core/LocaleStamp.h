#pragma once

#include <QDateTime>
#include <QString>

namespace brindle {

// Date and time as the user's locale writes them: short date, a blank, long time without
// its time-zone part. Log lines carry this text.
QString localeDateTimeText(const QDateTime& when);

// The same text with every ":", ".", "/" and blank removed, for log file names.
QString localeStamp(const QDateTime& when);

} // namespace brindle
