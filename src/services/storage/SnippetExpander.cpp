/*
 * Wraps ICU for snippet text work: finding triggers and filling in date placeholders. expand runs
 * a cheap case-folded presence test first. Only snippets that pass it reach replaceWholeWords,
 * which compiles a case-insensitive \b pattern from the escaped trigger and splices the expanded
 * text in at each match. expandVariables reads the clock once and formats that instant with one
 * SimpleDateFormat whose pattern is switched for each placeholder present. Text crosses between
 * QString and icu::UnicodeString as the same UTF-16 code units, so positions agree on both sides.
 */
#include "services/storage/SnippetExpander.h"

#include "platform/Clock.h"

#include <cctype>
#include <memory>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString unicode(const QString& text)
{
    // This constructor copies the code units, so the result does not depend on the QString staying
    // alive.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString qString(const icu::UnicodeString& text)
{
    // The QString copies the units, so it outlives the ICU string it came from.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// "\b", the trigger with every ASCII punctuation character backslash-quoted, "\b". A backslash before any
// other ASCII character could start an escape sequence, and no other character has a meaning in the syntax.
icu::UnicodeString wholeWordPattern(const QString& trigger)
{
    QString pattern = QStringLiteral("\\b");
    pattern.reserve(trigger.size() * 2 + 4);
    for (const QChar c : trigger) {
        // Only ASCII punctuation is quoted; for example, the trigger "e.g." becomes the pattern
        // \be\.g\.\b.
        if (c.unicode() < 0x80 && std::ispunct(static_cast<unsigned char>(c.unicode())))
            pattern.append(u'\\');
        pattern.append(c);
    }
    pattern.append(QStringLiteral("\\b"));
    return unicode(pattern);
}

// ICU knows the zones by their IANA ids; a zone Qt only knows as an offset becomes a fixed offset.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, const QDateTime& at)
{
    std::unique_ptr<icu::TimeZone> result(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.id().toStdString())));
    icu::UnicodeString id;
    // ICU answers an id it does not know with its unknown zone rather than with null, so the zone
    // is recognised by that id.
    if (result->getID(id) == icu::UnicodeString::fromUTF8(UCAL_UNKNOWN_ZONE_ID)) {
        // Qt gives the offset in seconds and ICU wants milliseconds, so +3600 becomes 3600000. The
        // offset is the one in force at `at`, and later daylight changes do not apply.
        result = std::make_unique<icu::SimpleTimeZone>(zone.offsetFromUtc(at) * 1000,
                                                       icu::UnicodeString::fromUTF8(zone.id().toStdString()));
    }
    return result;
}

struct Variable {
    QStringView placeholder;
    const char16_t* pattern;
};

// The first entry's pattern also builds the formatter. "EEEE" is the full weekday name in the
// locale's language.
constexpr Variable variables[] = {
    {u"{{date}}", u"yyyy-MM-dd"},
    {u"{{time}}", u"HH:mm"},
    {u"{{datetime}}", u"yyyy-MM-dd HH:mm"},
    {u"{{weekday}}", u"EEEE"},
};

} // namespace

SnippetExpander::SnippetExpander(const Clock& clock, const QString& localeId)
    : m_clock(clock), m_localeId(localeId.toUtf8())
{
}

QString SnippetExpander::expand(const QString& text, const QList<Snippet>& snippets,
                                const std::function<void(const Snippet&)>& applied) const
{
    // A trigger can only match where the case-folded text contains the case-folded trigger. Testing that
    // first spares compiling and running a pattern for the many snippets that do not occur at all.
    QString current = text;
    // Full case folding can change the length of a string (for example, "ß" folds to "ss"). The
    // folded text is therefore only tested for presence and never used for positions.
    icu::UnicodeString folded = unicode(current).foldCase(U_FOLD_CASE_DEFAULT);
    for (const Snippet& snippet : snippets) {
        // The test can only reject a snippet; a trigger found here still has to match as a whole
        // word.
        if (folded.indexOf(unicode(snippet.trigger).foldCase(U_FOLD_CASE_DEFAULT)) < 0)
            continue;
        std::optional<QString> replaced = replaceWholeWords(current, snippet.trigger, snippet.expansion);
        if (!replaced)
            continue;
        current = std::move(*replaced);
        // The text is folded again because later snippets see the replaced text, expansions
        // included.
        folded = unicode(current).foldCase(U_FOLD_CASE_DEFAULT);
        applied(snippet);
    }
    return current;
}

std::optional<QString> SnippetExpander::replaceWholeWords(const QString& text, const QString& trigger,
                                                          const QString& expansion) const
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(wholeWordPattern(trigger), UREGEX_CASE_INSENSITIVE, where, status));
    // A trigger whose pattern does not compile is treated as not present.
    if (U_FAILURE(status))
        return std::nullopt;
    // This read-only alias does not copy the code units. `text` outlives the matcher, so match
    // positions index `text` directly.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   static_cast<int32_t>(text.size()));
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find())
        return std::nullopt;

    // The variables are filled in once per trigger, so every occurrence gets the same value.
    const QString replacement = expandVariables(expansion);
    QString result;
    result.reserve(text.size() + replacement.size());
    qsizetype copied = 0;
    do {
        const qsizetype start = matcher->start(status);
        const qsizetype end = matcher->end(status);
        if (U_FAILURE(status))
            return std::nullopt;
        result.append(QStringView(text).mid(copied, start - copied));
        result.append(replacement);
        // Matching runs on the original text, so an inserted expansion is never searched again for
        // the same trigger.
        copied = end;
    } while (matcher->find());
    // For example, "see brb now" with the trigger "brb" gives "see ", then the replacement, then "
    // now".
    result.append(QStringView(text).mid(copied));
    return result;
}

QString SnippetExpander::expandVariables(const QString& text) const
{
    // Making a formatter loads locale data; a text without a placeholder needs none.
    if (!text.contains(u"{{"))
        return text;

    const QDateTime now = m_clock.now();
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(variables[0].pattern),
                                    icu::Locale::createCanonical(m_localeId.constData()), status);
    // If the locale data cannot be loaded, the text is returned with its placeholders untouched.
    if (U_FAILURE(status))
        return text;
    formatter.adoptTimeZone(icuZone(m_clock.timeZone(), now).release());
    // UDate counts milliseconds since the epoch, so every pattern formats this one instant and the
    // date, time and weekday agree.
    const auto instant = static_cast<UDate>(now.toMSecsSinceEpoch());

    QString result = text;
    for (const Variable& variable : variables) {
        if (!result.contains(variable.placeholder))
            continue;
        formatter.applyPattern(icu::UnicodeString(variable.pattern));
        icu::UnicodeString value;
        formatter.format(instant, value);
        // Every occurrence of the placeholder is replaced, not only the first.
        result.replace(variable.placeholder.toString(), qString(value));
    }
    return result;
}

QString SnippetExpander::environmentLocaleId()
{
    // The first non-empty variable wins, in this order, and its value is returned as it stands,
    // without parsing.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return QString::fromLocal8Bit(value);
    }
    return QStringLiteral("en_US_POSIX");
}
