#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace brindle {

class Dialogs;

// Number of delimiter-separated fields: 0 for a blank text, -1 when counting fails.
int FieldCount(const QString& text, const QString& delimiter);

// Field n (from 1) of the text; "" when there are fewer fields; "error" for n = 0 (after an
// information box) or a failure.
QString GetField(const QString& text, const QString& delimiter, quint16 n, Dialogs& dialogs);

// Overlapping occurrences, letter case counting; an empty part counts at every position.
int CountOccurrences(const QString& text, const QString& part);

// Colour values are 0x00BBGGRR.
QString ColorToHtml(quint32 color);
// Raises BrindleError for six characters that are not all hexadecimal digits.
quint32 HtmlToColor(const QString& text);

// The version compiled into the program, four decimal parts.
QString ProgramVersion();

// Date-time stamp "yyyymmddhhnnss" used in file names.
QString fileStamp(const QDateTime& when);

} // namespace brindle
