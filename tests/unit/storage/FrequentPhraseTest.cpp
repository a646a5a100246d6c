/*
 * Tests how phrases are cut from text and counted in the store. The parameterised suite passes
 * text to the static `extractPhrases` and compares the whole ordered list it returns. Text is
 * lower-cased without locale rules and split on Unicode white space, including the ones a
 * zero-width space does not count as. Runs of two, three and four words are produced, shortest
 * first and then in text order. A phrase is kept only if it has at least five user-perceived
 * characters, counting spaces. The fixture tests save records and read counts back, showing that
 * phrases come from the processed text and that a failed phrase insert undoes the whole save.
 */
#include "StoreFixture.h"

namespace {

// One table row: the input text and the exact phrase list it must yield, with duplicates and order
// significant.
struct ExtractionCase : NamedCase {
    QString text;
    QStringList phrases;
};

class PhraseExtractionTest : public ::testing::TestWithParam<ExtractionCase> {};

TEST_P(PhraseExtractionTest, CutsTwoToFourWordPhrasesLongerThanFourCharacters)
{
    // Compares whole lists, so a wrong order or a dropped repeat fails as surely as a wrong
    // phrase.
    EXPECT_EQ(HistoryDatabase::extractPhrases(GetParam().text), GetParam().phrases);
}

// In "Hello big world" the two-word runs come first ("hello big", "big world") and then the one
// three-word run. Seven words give 6 + 5 + 4 = 15 phrases, with none longer than four words. In "a
// b c" the pairs "a b" and "b c" have three characters each, so only "a b c" is kept. An emoji
// with a skin tone counts as one character, so the emoji plus " ok" makes four and is dropped,
// while the emoji plus " okay" makes six and is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhraseExtractionTest,
    ::testing::Values(
        ExtractionCase{"ShortestFirstThenTextOrder", "Hello big world", {"hello big", "big world", "hello big world"}},
        ExtractionCase{"FourCharactersAreTooFew", "a b c", {"a b c"}}, ExtractionCase{"OneWord", "Hi", {}},
        ExtractionCase{"Empty", "", {}}, ExtractionCase{"OnlyWhiteSpace", " \t\n ", {}},
        ExtractionCase{
            "RepeatsStay",
            "thank you thank you",
            {"thank you", "you thank", "thank you", "thank you thank", "you thank you", "thank you thank you"}},
        ExtractionCase{"RunsOfSpaceCollapseAndPunctuationStays", "Hello,  World", {"hello, world"}},
        ExtractionCase{"SevenWordsGiveFifteen",
                       "one two three four five six seven",
                       {"one two", "two three", "three four", "four five", "five six", "six seven", "one two three",
                        "two three four", "three four five", "four five six", "five six seven", "one two three four",
                        "two three four five", "three four five six", "four five six seven"}},
        ExtractionCase{"ControlWhiteSpace",
                       "alpha\tbeta\r\ngamma\vdelta\fend",
                       {"alpha beta", "beta gamma", "gamma delta", "delta end", "alpha beta gamma", "beta gamma delta",
                        "gamma delta end", "alpha beta gamma delta", "beta gamma delta end"}},
        ExtractionCase{"UnicodeSeparators",
                       QString::fromUtf16(u"no\u00A0break\u2028line\u2029para\u0085next\u3000wide"),
                       {"no break", "break line", "line para", "para next", "next wide", "no break line",
                        "break line para", "line para next", "para next wide", "no break line para",
                        "break line para next", "line para next wide"}},
        // A zero-width space is a format character, not white space.
        ExtractionCase{
            "ZeroWidthSpaceJoins", QString::fromUtf16(u"ab\u200Bcd ef"), {QString::fromUtf16(u"ab\u200Bcd ef")}},
        ExtractionCase{"FiveCharactersAreEnough", "ab cd", {"ab cd"}},
        ExtractionCase{"CombiningMarksAreNotCharacters", QString::fromUtf16(u"e\u0301 a\u0301"), {}},
        ExtractionCase{"EmojiWithSkinToneIsOneCharacter", QString::fromUtf16(u"\U0001F44D\U0001F3FD ok"), {}},
        ExtractionCase{"EmojiPhraseLongEnough",
                       QString::fromUtf16(u"\U0001F44D\U0001F3FD okay"),
                       {QString::fromUtf16(u"\U0001F44D\U0001F3FD okay")}},
        ExtractionCase{"LowerCasedWithoutLocale",
                       QString::fromUtf16(u"\u00C9COLE Normale"),
                       {QString::fromUtf16(u"\u00E9cole normale")}},
        ExtractionCase{"DottedCapitalILowerCasedWithoutTurkishRules",
                       QString::fromUtf16(u"\u0130\u0130 \u0130\u0130"),
                       {QString::fromUtf16(u"i\u0307i\u0307 i\u0307i\u0307")}}),
    caseName);

class FrequentPhraseTest : public StoreFixture {
protected:
    // Every save is stamped with the fixture clock's current time. The raw transcription differs
    // from the processed text by default, so a phrase from the raw text in the counts would show
    // the wrong field was used.
    void save(const QString& processedText, const QString& rawTranscription = "raw words here")
    {
        InputRecord record = dictation(processedText, clock.now());
        record.rawTranscription = rawTranscription;
        store().saveRecord(record);
    }

    // The limit of 1000 is far above what any test saves, so the map holds every row. It drops the
    // store's ordering, so tests using it check counts only.
    QHash<QString, qint64> counts()
    {
        QHash<QString, qint64> result;
        for (const FrequentPhrase& phrase : store().getFrequentPhrases(1000))
            result.insert(phrase.phrase, phrase.count);
        return result;
    }
};

} // namespace

TEST_F(FrequentPhraseTest, ARepeatedPhraseIsCountedTwiceInOneSave)
{
    // The raw text would yield "different raw", which must not appear. "thank you" occurs twice in
    // one extraction and counts twice.
    save("thank you thank you", "different raw text");
    EXPECT_EQ(counts(), (QHash<QString, qint64>{{"thank you", 2},
                                                {"you thank", 1},
                                                {"thank you thank", 1},
                                                {"you thank you", 1},
                                                {"thank you thank you", 1}}));
}

TEST_F(FrequentPhraseTest, PhrasesDifferingInCaseAreOneRowWithTheLatestUse)
{
    save("Good Morning");
    // The second save happens at a later time, so `lastUsed` must come from it.
    clock.set(utc(2026, 3, 15, 7, 30, 0, 125));
    save("good morning");

    const QList<FrequentPhrase> phrases = store().getFrequentPhrases();
    ASSERT_EQ(phrases.size(), 1);
    EXPECT_EQ(phrases[0].phrase, "good morning");
    EXPECT_EQ(phrases[0].count, 2);
    EXPECT_EQ(phrases[0].lastUsed, utc(2026, 3, 15, 7, 30, 0, 125));
    // An id of 1 shows the second save updated the first row rather than replacing it.
    EXPECT_EQ(phrases[0].id, 1);
}

TEST_F(FrequentPhraseTest, AOneWordRecordIsSavedAndCountsNothing)
{
    // "Hi" yields no phrase, yet the record is still stored. "Hi there friend" would have yielded
    // phrases, so none coming from it shows the raw text is ignored.
    save("Hi", "Hi there friend");
    EXPECT_EQ(store().getRecords().size(), 1);
    EXPECT_TRUE(store().getFrequentPhrases().isEmpty());
}

TEST_F(FrequentPhraseTest, MostCountedComeFirst)
{
    for (int i = 0; i < 5; ++i)
        save("alpha beta");
    for (int i = 0; i < 3; ++i)
        save("gamma delta");
    for (int i = 0; i < 9; ++i)
        save("epsilon zeta");

    // The counts are 9, 5 and 3. With a limit of 2 the result is epsilon (9), then alpha (5), and
    // gamma is left out.
    const QList<FrequentPhrase> top = store().getFrequentPhrases(2);
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0].phrase, "epsilon zeta");
    EXPECT_EQ(top[0].count, 9);
    EXPECT_EQ(top[1].phrase, "alpha beta");
}

TEST_F(FrequentPhraseTest, ARecordIsNotStoredWhenItsPhrasesCannotBeCounted)
{
    save("first words");
    // The trigger refuses only the one phrase "poison pill", which the five-word text produces as
    // a pair.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON frequent_phrases WHEN NEW.phrase = 'poison pill' "
         "BEGIN SELECT RAISE(ABORT, 'phrase refused'); END");

    try {
        save("healthy words then poison pill");
        FAIL() << "the save reported success";
    } catch (const SQLite::Exception& error) {
        // `RAISE(ABORT, ...)` reports as a constraint failure carrying the trigger's message.
        EXPECT_EQ(error.getErrorCode(), SQLITE_CONSTRAINT);
        EXPECT_STREQ(error.what(), "phrase refused");
    }
    // The record insert and the phrases inserted before the refused one are all undone, leaving
    // only the first save's row and phrase.
    EXPECT_EQ(count("input_records"), 1);
    EXPECT_EQ(counts(), (QHash<QString, qint64>{{"first words", 1}}));
}
