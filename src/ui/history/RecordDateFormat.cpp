/*
 * Wraps two ICU formatters built once for the locale: a short relative one for ages and a
 * medium-date, short-time one for full dates. Each call turns the Qt date into ICU milliseconds
 * and the Qt zone into an ICU zone, and an ICU failure falls back to the ISO form of the date. The
 * Formatters struct keeps the ICU types out of the header.
 */
#include "ui/history/RecordDateFormat.h"

#include <array>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <utility>

namespace {

QString fromIcu(const icu::UnicodeString& text)
{
    // UnicodeString and QString both hold UTF-16, so the buffer is copied unit for unit without
    // conversion.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

UDate toIcu(const QDateTime& date)
{
    return static_cast<UDate>(date.toMSecsSinceEpoch());
}

// ICU's zone of the same name, or a fixed offset where ICU does not know the name.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, const QDateTime& at)
{
    // An invalid zone is treated as UTC.
    const QByteArray id = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    std::unique_ptr<icu::TimeZone> found(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    // createTimeZone returns ICU's unknown zone rather than null for an id it does not recognise,
    // so the result is compared against that zone.
    if (*found != icu::TimeZone::getUnknown())
        return found;
    const int offset = zone.isValid() ? zone.offsetFromUtc(at) : 0;
    // QTimeZone gives the offset in seconds at `at`, while SimpleTimeZone takes milliseconds. This
    // fixed offset ignores any daylight change on either side of that moment.
    return std::make_unique<icu::SimpleTimeZone>(offset * 1000, icu::UnicodeString::fromUTF8(id.constData()));
}

} // namespace

struct RecordDateFormat::Formatters {
    icu::Locale locale;
    std::unique_ptr<icu::RelativeDateTimeFormatter> relative;
    std::unique_ptr<icu::DateFormat> full;
};

RecordDateFormat::RecordDateFormat(const QLocale& locale) : m_formatters(std::make_unique<Formatters>())
{
    m_formatters->locale = icu::Locale(icuLocaleName(locale).constData());
    UErrorCode status = U_ZERO_ERROR;
    auto relative = std::make_unique<icu::RelativeDateTimeFormatter>(m_formatters->locale, nullptr, UDAT_STYLE_SHORT,
                                                                     UDISPCTX_CAPITALIZATION_NONE, status);
    // If construction fails, the relative formatter stays empty, and relative() then returns ISO
    // text.
    if (U_SUCCESS(status))
        m_formatters->relative = std::move(relative);
    m_formatters->full.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                                     m_formatters->locale));
}

RecordDateFormat::~RecordDateFormat() = default;

QByteArray RecordDateFormat::icuLocaleName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    return locale.name().toLatin1();
}

QString RecordDateFormat::relative(const QDateTime& date, const QDateTime& now, const QTimeZone& zone) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icuZone(zone, now).release(), m_formatters->locale, status));
    if (U_FAILURE(status) || !m_formatters->relative)
        return date.toString(Qt::ISODate);
    calendar->setTime(toIcu(now), status);

    // Each difference moves the calendar on by that many units, so the next one counts what is left.
    constexpr std::array<std::pair<UCalendarDateFields, URelativeDateTimeUnit>, 7> units{{
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},
        {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
        {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},
        {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    }};
    double amount = 0;
    // If every unit differs by zero, these starting values stay, giving zero seconds.
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const auto& [field, relativeUnit] : units) {
        // fieldDifference counts whole units from the calendar's time to `date` and moves the
        // calendar on by them. For example, from 10:00 to 12:30 on the same day, the years,
        // months, weeks and days are 0, then the hours are 2, so the text is in hours. A date in
        // the past gives a negative count, which reads as "ago".
        const int32_t difference = calendar->fieldDifference(toIcu(date), field, status);
        if (U_FAILURE(status))
            return date.toString(Qt::ISODate);
        if (difference != 0) {
            amount = difference;
            unit = relativeUnit;
            break;
        }
    }
    icu::UnicodeString text;
    m_formatters->relative->formatNumeric(amount, unit, text, status);
    return U_SUCCESS(status) ? fromIcu(text) : date.toString(Qt::ISODate);
}

QString RecordDateFormat::full(const QDateTime& date, const QTimeZone& zone) const
{
    if (!m_formatters->full)
        return date.toTimeZone(zone).toString(Qt::ISODate);
    // Each call replaces the shared formatter's zone, so this const method still changes the
    // formatter's state.
    m_formatters->full->adoptTimeZone(icuZone(zone, date).release());
    icu::UnicodeString text;
    m_formatters->full->format(toIcu(date), text);
    return fromIcu(text);
}
