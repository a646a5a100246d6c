#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

// The history window's dates in the user's locale: a record's age in abbreviated words ("2 hr. ago")
// and its full date with a medium date and a short time ("Mar 14, 2026, 12:00 PM"). Main thread only.
class RecordDateFormat {
public:
    explicit RecordDateFormat(const QLocale& locale);
    ~RecordDateFormat();

    RecordDateFormat(const RecordDateFormat&) = delete;
    RecordDateFormat& operator=(const RecordDateFormat&) = delete;

    // `date` relative to `now`, counted in the largest calendar unit that tells them apart (years,
    // months, weeks, days, hours, minutes, seconds) in `zone`: "5 min. ago", "in 2 days", "in 0 sec.".
    QString relative(const QDateTime& date, const QDateTime& now, const QTimeZone& zone) const;
    // `date` in `zone` with the locale's medium date and short time.
    QString full(const QDateTime& date, const QTimeZone& zone) const;

    // The ICU name of a Qt locale; the C locale is ICU's POSIX English.
    static QByteArray icuLocaleName(const QLocale& locale);

private:
    struct Formatters;
    std::unique_ptr<Formatters> m_formatters;
};
