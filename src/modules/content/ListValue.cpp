/*
 * Stores a list of texts as one settings value and reads it back. writeListValue joins items with
 * "#" and encloses an item in "|", with inner "|" doubled, whenever it holds a blank, a control
 * character, "#" or "|". readListValue walks the text once: enclosed items run to an unpaired "|",
 * and plain items run to a blank, a control character or "#". Both functions use the same blank
 * test, so the reader splits where the writer quoted.
 */
#include "ListValue.h"

namespace brindle
{

namespace
{

const QChar kDelimiter = u'#';
const QChar kQuote = u'|';

// Blanks and control characters separate items like the delimiter's surroundings do.
bool isSpaceOrControl(QChar c)
{
    return c.unicode() <= u' ';
}

bool needsQuotes(const QString& item)
{
    for (const QChar c : item)
        if (isSpaceOrControl(c) || c == kDelimiter || c == kQuote)
            return true;
    return false;
}

} // namespace

QString writeListValue(const QStringList& items)
{
    // A lone empty item would otherwise be written as "", which reads back as no items at all;
    // "||" reads back as one empty item.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("||");
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += kDelimiter;
        const QString& item = items.at(i);
        if (needsQuotes(item)) {
            QString quoted = item;
            quoted.replace(kQuote, QStringLiteral("||"));
            result += kQuote + quoted + kQuote;
        } else {
            result += item;
        }
    }
    return result;
}

QStringList readListValue(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isSpaceOrControl(text.at(p)))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text.at(p) == kQuote) {
            ++p;
            while (p < n) {
                const QChar c = text.at(p);
                if (c == kQuote) {
                    // A doubled "|" inside an enclosed item stands for one "|", so "|a||b|" reads
                    // as the single item a|b.
                    if (p + 1 < n && text.at(p + 1) == kQuote) {
                        item += kQuote;
                        p += 2;
                        continue;
                    }
                    ++p; // the closing quote
                    break;
                }
                item += c;
                ++p;
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isSpaceOrControl(text.at(p)) && text.at(p) != kDelimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        skipBlanks();
        if (p < n && text.at(p) == kDelimiter) {
            // A "#" that is the very last character means one more, empty item follows, so "a#"
            // reads as two items, "a" and "".
            if (p + 1 == n)
                items.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return items;
}

} // namespace brindle
