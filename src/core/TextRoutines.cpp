/*
 * Small text and value helpers: counting and picking delimiter-separated fields, counting
 * overlapping substrings, converting between 0x00BBGGRR colour values and "#RRGGBB" strings, and
 * formatting the version and a file-name time stamp. GetField relies on FieldCount for its range
 * check and reports n = 0 through the Dialogs it is given.
 */
#include "TextRoutines.h"

#include "BrindleError.h"
#include "BrindleVersion.h"
#include "Dialogs.h"

#include <QDateTime>

namespace brindle
{

int FieldCount(const QString& text, const QString& delimiter)
{
    // A whitespace-only text has no fields; any other text has one more field than delimiters, so
    // "a,b,,c" with "," gives 4.
    if (text.trimmed().isEmpty())
        return 0;
    if (delimiter.isEmpty())
        return 1;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(delimiter, from);
        if (at < 0)
            break;
        ++count;
        // The search resumes after the whole delimiter, so matches never overlap: "aaaa" with "aa"
        // finds 2 delimiters, giving 3 fields.
        from = at + delimiter.size();
    }
    return count + 1;
}

QString GetField(const QString& text, const QString& delimiter, quint16 n, Dialogs& dialogs)
{
    if (n == 0) {
        dialogs.ShowInfo(QStringLiteral("Elemente zählen bei 1 beginnen!"));
        return QStringLiteral("error");
    }
    // Compared as the full count: cut to 16 bits, a text of 65,536 fields or more would
    // claim to have only a few and hide the fields it does have.
    int c = FieldCount(text, delimiter);
    if (c < 0)
        c = 65535; // a failed count
    if (c < n)
        return QString();
    if (delimiter.isEmpty())
        return text; // a single field
    // The first and last fields are cut at the first and last delimiter; a middle field is reached
    // by skipping n - 1 delimiters, so for "a;b;c" and n = 2 the start moves to 2, the next ';' is
    // at 3, and the result is "b".
    if (n == 1) {
        const qsizetype at = text.indexOf(delimiter);
        return at < 0 ? text : text.left(at);
    }
    if (n == c) {
        const qsizetype at = text.lastIndexOf(delimiter);
        return at < 0 ? text : text.mid(at + delimiter.size());
    }
    qsizetype from = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = text.indexOf(delimiter, from);
        if (at < 0)
            return QStringLiteral("error");
        from = at + delimiter.size();
    }
    const qsizetype end = text.indexOf(delimiter, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

int CountOccurrences(const QString& text, const QString& part)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (QStringView(text).mid(i).startsWith(part))
            ++count;
    return count;
}

QString ColorToHtml(quint32 color)
{
    const auto hex = [](quint32 byte) {
        return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Low byte first: 0x00336699 yields "#996633".
    return u'#' + hex(color) + hex(color >> 8) + hex(color >> 16);
}

quint32 HtmlToColor(const QString& text)
{
    QString t = text;
    // remove drops every '#', not only a leading one.
    if (t.startsWith(u'#'))
        t.remove(u'#');
    if (t.size() != 6)
        return 0;
    // The byte pairs are reversed, so "996633" is read as 0x336699, undoing ColorToHtml.
    const QString swapped = t.mid(4, 2) + t.mid(2, 2) + t.mid(0, 2);
    bool ok = true;
    // Every character must be a hexadecimal digit or BrindleError is raised; a text of any other
    // length returns 0 without raising.
    for (QChar c : swapped)
        ok = ok && ((c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    const uint value = ok ? swapped.toUInt(&ok, 16) : 0;
    if (!ok)
        throw BrindleError(QStringLiteral("'%1' ist kein gültiger Hexadezimalwert").arg(text));
    return value;
}

QString ProgramVersion()
{
    return QStringLiteral(BRINDLE_VERSION_STRING);
}

QString fileStamp(const QDateTime& when)
{
    // Fourteen zero-padded digits from year down to second.
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace brindle
