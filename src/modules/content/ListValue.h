#pragma once

#include <QString>
#include <QStringList>

namespace brindle
{

// Several texts kept in one settings value (a table's HTML lines and cell texts): items
// joined with "#"; an item holding a blank, a control character, "#" or "|" is enclosed
// in "|" with inner "|" doubled; one empty item is "||", no item is "".
QString writeListValue(const QStringList& items);

// Reads what writeListValue writes, and the looser forms older files hold: blanks and
// control characters around items are skipped, and a blank also ends an unenclosed item.
// An enclosed item that is never closed runs to the end of the text.
QStringList readListValue(const QString& text);

} // namespace brindle
