/*
 * Builds the date-and-time text from the default QLocale: its short date format, a blank, then its
 * long time format with the time-zone field cut out. localeStamp then strips separators from that
 * text to make a file-name stamp.
 */
#include "LocaleStamp.h"

#include <QLocale>

namespace brindle {

namespace {
QString timeFormatWithoutZone(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    qsizetype i = 0;
    // The zone field is an unquoted run of "t"; quoted literals stay as they are.
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (!quoted && c == u't') {
            while (i < format.size() && format[i] == u't')
                ++i;
            continue;
        }
        out += c;
        ++i;
    }
    // simplified() removes the blank left where the zone stood: "HH:mm:ss t" becomes "HH:mm:ss "
    // and then "HH:mm:ss".
    return out.simplified();
}
} // namespace

QString localeDateTimeText(const QDateTime& when)
{
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat) + u' ' + timeFormatWithoutZone(locale);
    return locale.toString(when, format);
}

QString localeStamp(const QDateTime& when)
{
    QString text = localeDateTimeText(when);
    text.remove(u':').remove(u'.').remove(u'/').remove(u' ');
    return text;
}

} // namespace brindle
