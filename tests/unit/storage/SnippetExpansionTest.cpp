/*
 * Exercises processSnippets, which replaces each trigger found as a whole word in a text with its
 * expansion, returns the snippets it applied, counts their use and fills date variables into
 * expansions. Snippets are set up with createSnippet and then given use counts by calling
 * incrementSnippetUseCount repeatedly. The cases show that the use count decides which of two case
 * variants wins and in what order triggers are applied. A table of cases covers matching rules,
 * and separate tests cover use counting, logging a failed count, and locale- and zone-dependent
 * date variables through a HistoryDatabase built for each locale.
 */
#include "StoreFixture.h"

namespace {

// A sceneId of nullopt makes the snippet sceneless. uses is how many increments it gets after
// creation.
struct StoredSnippet {
    QString trigger;
    QString expansion;
    std::optional<QString> sceneId = std::nullopt;
    int uses = 0;
};

// sceneId is what is passed to processSnippets. matched lists the expected triggers of the
// returned snippets, in order.
struct ExpansionCase : NamedCase {
    QList<StoredSnippet> snippets;
    QString text;
    std::optional<QString> sceneId;
    QString result;
    QStringList matched;
};

class SnippetExpansionTest : public StoreFixture {
protected:
    // Snippets are created in list order with no category, and each one gets its increments before
    // the next is created. List order therefore fixes creation order.
    void storeSnippets(const QList<StoredSnippet>& snippets)
    {
        for (const StoredSnippet& snippet : snippets) {
            const qint64 id = store().createSnippet(snippet.trigger, snippet.expansion, std::nullopt, snippet.sceneId);
            for (int i = 0; i < snippet.uses; ++i)
                store().incrementSnippetUseCount(id);
        }
    }

    static QStringList triggers(const QList<Snippet>& snippets)
    {
        QStringList result;
        for (const Snippet& snippet : snippets)
            result.append(snippet.trigger);
        return result;
    }
};

class ExpansionCaseTest : public SnippetExpansionTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(ExpansionCaseTest, ReplacesWholeWordsIgnoringCase)
{
    storeSnippets(GetParam().snippets);
    const SnippetExpansion expansion = store().processSnippets(GetParam().text, GetParam().sceneId);
    EXPECT_EQ(expansion.result, GetParam().result);
    EXPECT_EQ(triggers(expansion.matched), GetParam().matched);
}

// Two scene ids, used to check that a scene sees its own snippets and the sceneless ones, but not
// another scene's.
const QString sceneX = "11111111-1111-1111-1111-111111111111";
const QString sceneY = "22222222-2222-2222-2222-222222222222";

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpansionCaseTest,
    ::testing::Values(
        ExpansionCase{"NothingMatches", {{"sig", "Best regards"}}, "hello world", sceneX, "hello world", {}},
        ExpansionCase{"EmptyText", {{"sig", "Best regards"}}, "", sceneX, "", {}},
        ExpansionCase{"WholeWordsOnly",
                      {{"sig", "Best regards"}},
                      "Sig: signal designer, sig.",
                      sceneX,
                      "Best regards: signal designer, Best regards.",
                      {"sig"}},
        ExpansionCase{"EveryOccurrenceListedOnce",
                      {{"brb", "be right back"}},
                      "brb, BRB and Brb",
                      sceneX,
                      "be right back, be right back and be right back",
                      {"brb"}},
        ExpansionCase{"WordsOfATriggerNeedTheSameSeparator",
                      {{"on my way", "OMW"}},
                      "on my way / on my  way / on my\nway / On My Way",
                      sceneX,
                      "OMW / on my  way / on my\nway / OMW",
                      {"on my way"}},
        ExpansionCase{"LeadingSlashNeedsAWordCharacterBefore",
                      {{"/sig", "S"}},
                      "a/sig but not a /sig",
                      sceneX,
                      "aS but not a /sig",
                      {"/sig"}},
        ExpansionCase{"TrailingPunctuationNeedsAWordCharacterAfter",
                      {{"etc.", "and so on"}},
                      "etc.x but etc. here",
                      sceneX,
                      "and so onx but etc. here",
                      {"etc."}},
        ExpansionCase{"RegexCharactersAreLiteral",
                      {{"a.b", "X"}, {"(c)", "Y"}},
                      "axb a.b (c) x(c)y",
                      sceneX,
                      "axb X (c) xYy",
                      {"a.b", "(c)"}},
        ExpansionCase{"DollarAndBackslashAreLiteral",
                      {{"money", "$1 \\0 \\n $0 $$"}},
                      "show me the money",
                      sceneX,
                      "show me the $1 \\0 \\n $0 $$",
                      {"money"}},
        ExpansionCase{"UnicodeCaseIsIgnored",
                      {{QString::fromUtf16(u"\u00E9cole"), "school"}},
                      QString::fromUtf16(u"\u00C9COLE and \u00E9coles"),
                      sceneX,
                      QString::fromUtf16(u"school and \u00E9coles"),
                      {QString::fromUtf16(u"\u00E9cole")}},
        ExpansionCase{"CaseFoldingMayChangeTheLength",
                      {{QString::fromUtf16(u"stra\u00DFe"), "street"}},
                      QString::fromUtf16(u"STRASSE, Stra\u00DFe, strasse"),
                      sceneX,
                      "street, street, street",
                      {QString::fromUtf16(u"stra\u00DFe")}},
        ExpansionCase{"FinalSigmaFoldsLikeSigma",
                      {{QString::fromUtf16(u"\u039F\u0394\u039F\u03A3"), "road"}},
                      QString::fromUtf16(u"\u03BF\u03B4\u03BF\u03C2 \u03BF\u03B4\u03BF\u03C3"),
                      sceneX,
                      "road road",
                      {QString::fromUtf16(u"\u039F\u0394\u039F\u03A3")}},
        ExpansionCase{"ACombiningMarkContinuesTheWord",
                      {{"cafe", "coffee"}},
                      QString::fromUtf16(u"cafe\u0301 cafe"),
                      sceneX,
                      QString::fromUtf16(u"cafe\u0301 coffee"),
                      {"cafe"}},
        ExpansionCase{"TheMoreUsedOfTwoCaseVariantsTakesAll",
                      {{"sig", "lower", std::nullopt, 1}, {"Sig", "upper", std::nullopt, 9}},
                      "sig Sig SIG",
                      sceneX,
                      "upper upper upper",
                      {"Sig"}},
        ExpansionCase{"AnExpansionIsExpandedByLaterSnippets",
                      {{"addr", "my home, hq", std::nullopt, 9}, {"hq", "Headquarters", std::nullopt, 1}},
                      "send it to addr",
                      sceneX,
                      "send it to my home, Headquarters",
                      {"addr", "hq"}},
        ExpansionCase{"EarlierTriggersAreNotSearchedAgain",
                      {{"hq", "Headquarters", std::nullopt, 9}, {"addr", "hq street", std::nullopt, 1}},
                      "addr",
                      sceneX,
                      "hq street",
                      {"addr"}},
        ExpansionCase{"OnlyTheScenesOwnAndSceneless",
                      {{"x", "in X", sceneX}, {"y", "in Y", sceneY}, {"all", "everywhere"}},
                      "x y all",
                      sceneX,
                      "in X y everywhere",
                      {"x", "all"}},
        ExpansionCase{"WithoutASceneOnlySceneless",
                      {{"x", "in X", sceneX}, {"all", "everywhere"}},
                      "x all",
                      std::nullopt,
                      "x everywhere",
                      {"all"}},
        ExpansionCase{
            "VariablesInTheTranscriptStay", {{"sig", "Regards"}}, "{{date}} sig", sceneX, "{{date}} Regards", {"sig"}}),
    caseName);

TEST_F(SnippetExpansionTest, EachAppliedSnippetCountsOnceAndIsListedAsItWasBefore)
{
    const qint64 brb = store().createSnippet("brb", "be right back", std::nullopt, std::nullopt);
    for (int i = 0; i < 5; ++i)
        store().incrementSnippetUseCount(brb);
    const qint64 unused = store().createSnippet("unused", "x", std::nullopt, std::nullopt);
    // The clock moves an hour on, so the update time written by the count can be told apart from
    // the creation time.
    const QDateTime before = clock.now();
    clock.set(before.addSecs(3600));

    const SnippetExpansion expansion = store().processSnippets("brb brb brb", std::nullopt);
    ASSERT_EQ(expansion.matched.size(), 1);
    // matched reports each snippet as it was before this call: count 5 and the old update time.
    EXPECT_EQ(expansion.matched[0].useCount, 5);
    EXPECT_EQ(expansion.matched[0].updatedAt, before);

    const QList<Snippet> stored = store().getSnippets();
    EXPECT_EQ(stored[0].id, brb);
    // Three occurrences count as one use, 5 -> 6, and updatedAt takes the clock's new time.
    EXPECT_EQ(stored[0].useCount, 6);
    EXPECT_EQ(stored[0].updatedAt, before.addSecs(3600));
    // Sorted by use count, brb with 6 comes before unused with 0.
    EXPECT_EQ(stored[1].id, unused);
    EXPECT_EQ(stored[1].useCount, 0);
    // A successful count writes nothing to the log.
    EXPECT_TRUE(log.lines().isEmpty());
}

// Counting a use is bookkeeping: when the count cannot be written, the user's dictation still gets its
// expansion, and the failure is logged.
TEST_F(SnippetExpansionTest, AFailedCountIsLoggedAndTheExpansionGoesOn)
{
    const qint64 sig = store().createSnippet("sig", "Best regards", std::nullopt, std::nullopt);
    store().createSnippet("brb", "be right back", std::nullopt, std::nullopt);
    // This SQL trigger aborts any UPDATE of the sig row, so only sig's count write fails while
    // brb's still goes through.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON snippets WHEN OLD.trigger = 'sig' "
         "BEGIN SELECT RAISE(ABORT, 'count refused'); END");

    const SnippetExpansion expansion = store().processSnippets("sig and brb", std::nullopt);
    EXPECT_EQ(expansion.result, "Best regards and be right back");
    EXPECT_EQ(triggers(expansion.matched), (QStringList{"sig", "brb"}));
    // The logged line carries the snippet's id and the SQLite error message.
    EXPECT_EQ(
        log.lines(),
        QStringList{QStringLiteral("[HistoryManager] Could not count the use of snippet %1: count refused").arg(sig)});
    // Only brb's count was written (1 against 0), so brb now sorts first.
    EXPECT_EQ(triggers(store().getSnippets()), (QStringList{"brb", "sig"}));
}

struct DateCase : NamedCase {
    QString localeId;
    // Either a time-zone name or "UTC" followed by a signed whole-hour offset.
    QByteArray zone;
    QDateTime now;
    QString expected;
};

class DateVariableTest : public StoreFixture, public ::testing::WithParamInterface<DateCase> {};

// The four variables show one moment of the clock in the user's zone, with the locale's calendar and
// language.
TEST_P(DateVariableTest, FillsInTheVariablesOfAnExpansion)
{
    // "UTC-5" becomes mid(3) = "-5", so -5 * 3600 seconds as a fixed offset. A plain "UTC" has
    // size 3 and is looked up as a named zone.
    const QTimeZone zone = GetParam().zone.startsWith("UTC") && GetParam().zone.size() > 3
                               ? QTimeZone(GetParam().zone.mid(3).toInt() * 3600)
                               : QTimeZone(GetParam().zone);
    ASSERT_TRUE(zone.isValid());
    clock.setTimeZone(zone);
    clock.set(GetParam().now);
    // A second store on the same folder, clock and log, given the case's locale id. The
    // "de_DE.UTF-8" case shows that a locale id with an encoding suffix is accepted.
    HistoryDatabase localised(folder(), clock, log, GetParam().localeId);
    // Only the exact lowercase names without spaces are variables. {{Date}}, {{ date }} and
    // {{today}} are expected back unchanged.
    localised.createSnippet("stamp", "{{date}}|{{time}}|{{datetime}}|{{weekday}}|{{Date}}|{{ date }}|{{today}}",
                            std::nullopt, std::nullopt);

    EXPECT_EQ(localised.processSnippets("stamp", std::nullopt).result,
              GetParam().expected + "|{{Date}}|{{ date }}|{{today}}");
}

// Berlin in March is UTC+1, so 08:05 UTC becomes 09:05. Tokyo at +9 turns 23:30 into 08:30 the
// next day. UTC-5 turns 02:00 into 21:00 the previous day, a Monday. Times use 24-hour form. The
// Thai case expects the year 2568 for 2025, from the locale's calendar.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateVariableTest,
    ::testing::Values(
        DateCase{"EnglishInBerlin", "en_US", "Europe/Berlin", utc(2025, 3, 4, 8, 5),
                 "2025-03-04|09:05|2025-03-04 09:05|Tuesday"},
        DateCase{"GermanFromThePosixName", "de_DE.UTF-8", "Europe/Berlin", utc(2025, 3, 4, 8, 5),
                 "2025-03-04|09:05|2025-03-04 09:05|Dienstag"},
        DateCase{"EveningIsTwentyFourHour", "en_US", "UTC", utc(2025, 3, 4, 21, 7),
                 "2025-03-04|21:07|2025-03-04 21:07|Tuesday"},
        DateCase{"TokyoIsAlreadyTomorrow", "ja_JP", "Asia/Tokyo", utc(2025, 3, 4, 23, 30),
                 QString::fromUtf16(u"2025-03-05|08:30|2025-03-05 08:30|\u6C34\u66DC\u65E5")},
        DateCase{"AnOffsetOnlyZone", "en_GB", "UTC-5", utc(2025, 3, 4, 2, 0),
                 "2025-03-03|21:00|2025-03-03 21:00|Monday"},
        DateCase{"TheLocalesOwnCalendar", "th_TH", "Asia/Bangkok", utc(2025, 3, 4, 2, 0),
                 QString::fromUtf16(u"2568-03-04|09:00|2568-03-04 09:00|\u0E27\u0E31\u0E19\u0E2D\u0E31\u0E07\u0E04"
                                    u"\u0E32\u0E23")}),
    caseName);

TEST_F(SnippetExpansionTest, TheExampleSnippetReadsAsASentence)
{
    clock.setTimeZone(QTimeZone("Europe/Berlin"));
    clock.set(utc(2025, 3, 4, 8, 5));
    // The trigger "today" is an ordinary word and is not the {{today}} variable, which stays
    // literal.
    store().createSnippet("today", "Today is {{date}}, {{weekday}}", std::nullopt, std::nullopt);
    EXPECT_EQ(store().processSnippets("today", std::nullopt).result, "Today is 2025-03-04, Tuesday");
}

} // namespace
