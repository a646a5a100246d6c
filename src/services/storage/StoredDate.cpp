/*
 * Writes and reads the store's one date text. `format` converts any QDateTime to UTC and prints
 * fixed-width fields, while `parse` checks the exact length and separator positions, reads each
 * digit run, and returns a UTC QDateTime or nothing.
 */
#include "services/storage/StoredDate.h"

#include <QTimeZone>

#include <cstdio>

namespace StoredDate {

QString format(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    char text[40];
    // Every field is zero-padded to its width, so a month of 3 prints as "03" and the text keeps
    // its fixed layout.
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", day.year(), day.month(),
                                     day.day(), time.hour(), time.minute(), time.second(), time.msec());
    return QString::fromLatin1(text, length);
}

std::optional<QDateTime> parse(QStringView text)
{
    // A length of 19 means the form without milliseconds, and 23 means the form with ".SSS".
    if (text.size() != 19 && text.size() != 23)
        return std::nullopt;
    bool ok = true;
    const auto number = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            // `ok` latches false at the first non-digit; the value is still computed but is thrown
            // away at the check below.
            ok = ok && c >= u'0' && c <= u'9';
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const bool separators = text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' &&
                            text[16] == u':' && (text.size() == 19 || text[19] == u'.');
    // Out-of-range fields such as month 13 or minute 60 build an invalid QDate or QTime, which the
    // check below rejects.
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), text.size() == 23 ? number(20, 3) : 0);
    if (!ok || !separators || !day.isValid() || !time.isValid())
        return std::nullopt;
    // The text is read as UTC, matching the conversion that `format` does before printing.
    return QDateTime(day, time, QTimeZone::utc());
}

} // namespace StoredDate
