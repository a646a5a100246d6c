/*
 * Exercises the input-record half of the store through StoreFixture: saving, reading back, paging
 * newest first, filtering by scene, literal search, deleting, counting today's records across time
 * zones, and usage statistics. Each test writes through store() and checks the result either
 * through the store's own readers or through rawConnection(), which shows the column values as
 * SQLite holds them. The fixture's clock sets both "now" and the local zone, and getTodayCount
 * depends on both. The helpers build records one minute apart, so the expected order of results
 * can be worked out from the text of each record.
 */
#include "StoreFixture.h"

#include <chrono>

namespace {

// Builds a record through dictation() with a chosen timestamp. The text ends up in processedText,
// which saveNumbered and texts() rely on. Tests then overwrite whichever fields they check.
InputRecord recordAt(const QDateTime& timestamp, const QString& text = "hello there", const QString& scene = "Raw")
{
    return dictation(text, timestamp, scene);
}

// Keeps the order of the store's result, so comparing the returned list checks the ordering as
// well as the content.
QStringList texts(const QList<InputRecord>& records)
{
    QStringList result;
    for (const InputRecord& record : records)
        result.append(record.processedText);
    return result;
}

class InputRecordStoreTest : public StoreFixture {
protected:
    // Records "r0" .. "r<n-1>", one minute apart, "r<n-1>" the newest.
    void saveNumbered(int n)
    {
        // Record i is stamped i minutes after 08:00 UTC on 2026-03-01, so r0 is the oldest. With n
        // = 250, r249 is the newest at 12:09.
        for (int i = 0; i < n; ++i)
            store().saveRecord(
                recordAt(utc(2026, 3, 1, 8, 0).addDuration(std::chrono::minutes(i)), QStringLiteral("r%1").arg(i)));
    }
};

} // namespace

TEST_F(InputRecordStoreTest, EveryFieldComesBackAsSavedAndDatesAreStoredAsUtcText)
{
    // 23:30 in a zone two hours ahead of UTC is 21:30 UTC.
    const QDateTime local(QDate(2026, 3, 14), QTime(23, 30, 15, 250), QTimeZone(2 * 3600));
    InputRecord record = recordAt(local, "Raw words");
    record.processedText = "Processed words.";
    record.userCorrected = true;
    record.correctedText = "Corrected words.";
    store().saveRecord(record);

    SQLite::Database db = rawConnection();
    // The timestamp column holds UTC text with milliseconds, so the +02:00 input comes back as
    // 21:30:15.250 and not in its original zone.
    EXPECT_EQ(db.execAndGet("SELECT timestamp FROM input_records").getString(), "2026-03-14 21:30:15.250");
    // The boolean is stored as the integer 1.
    EXPECT_EQ(db.execAndGet("SELECT userCorrected FROM input_records").getInt(), 1);

    const QList<InputRecord> stored = store().getRecords();
    ASSERT_EQ(stored.size(), 1);
    // The store assigns ids itself, and the first row of an empty table gets 1. The local copy is
    // given that id so the whole struct can be compared.
    record.id = 1;
    EXPECT_EQ(stored[0], record);
    // The read-back value is compared with the local input in epoch milliseconds: the instant is
    // kept, down to the millisecond.
    EXPECT_EQ(stored[0].timestamp.toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
}

TEST_F(InputRecordStoreTest, AnAbsentCorrectionIsNullAndAGivenIdIsUsed)
{
    InputRecord record = recordAt(utc(2026, 3, 14, 9, 0));
    record.id = 42;
    store().saveRecord(record);

    SQLite::Database db = rawConnection();
    // A correction that was never set is written as SQL NULL, not as an empty string.
    EXPECT_TRUE(db.execAndGet("SELECT correctedText FROM input_records").isNull());
    EXPECT_EQ(db.execAndGet("SELECT userCorrected FROM input_records").getInt(), 0);
    // A record that already carries an id keeps it instead of getting the next generated one.
    EXPECT_EQ(store().getRecords().value(0).id, 42);
}

TEST_F(InputRecordStoreTest, HistoryWindowGetsTheNewest200NewestFirst)
{
    saveNumbered(250);
    // With 250 records and a limit of 200, the newest is r249 and the last is r249 - 199 = r50.
    const QList<InputRecord> page = store().getRecords(200);
    ASSERT_EQ(page.size(), 200);
    EXPECT_EQ(page.first().processedText, "r249");
    EXPECT_EQ(page.last().processedText, "r50");
}

TEST_F(InputRecordStoreTest, LimitAndOffsetPage)
{
    saveNumbered(250);
    // Offset 100 skips r249 to r150, so the page runs from r149 down to r149 - 99 = r50.
    const QList<InputRecord> second = store().getRecords(100, 100);
    ASSERT_EQ(second.size(), 100);
    EXPECT_EQ(second.first().processedText, "r149");
    EXPECT_EQ(second.last().processedText, "r50");
    // A limit of 0 returns nothing; it does not mean "no limit".
    EXPECT_TRUE(store().getRecords(0).isEmpty());
    // Only 250 - 240 = 10 rows are left after the offset.
    EXPECT_EQ(store().getRecords(100, 240).size(), 10);
}

// Dictations saved within the same millisecond share their timestamp; paging must still see each
// record exactly once.
TEST_F(InputRecordStoreTest, PagesOverEqualTimestampsNeitherRepeatNorSkip)
{
    // All 30 records have the same timestamp, so only the order of saving can tell them apart.
    for (int i = 0; i < 30; ++i)
        store().saveRecord(recordAt(utc(2026, 3, 14, 9, 0), QStringLiteral("same %1").arg(i)));
    QStringList seen;
    // Offsets 0, 7, 14, 21 and 28 give pages of 7, 7, 7, 7 and 2 records, 30 in total.
    for (int offset = 0; offset < 30; offset += 7)
        seen += texts(store().getRecords(7, offset));
    EXPECT_EQ(seen.size(), 30);
    EXPECT_EQ(seen.removeDuplicates(), 0);
    // Among equal timestamps, the record saved last comes first, so ties are ordered consistently
    // from one page to the next.
    EXPECT_EQ(seen.first(), "same 29");
}

TEST_F(InputRecordStoreTest, RecordsOfOneSceneMatchItsIdExactly)
{
    // The two scene ids differ only in letter case.
    InputRecord email = recordAt(utc(2026, 3, 14, 9, 0), "to the team");
    email.sceneId = "AAAAAAAA-0000-0000-0000-000000000001";
    store().saveRecord(email);
    InputRecord other = recordAt(utc(2026, 3, 14, 9, 1), "elsewhere");
    other.sceneId = "aaaaaaaa-0000-0000-0000-000000000001";
    store().saveRecord(other);

    // The scene filter compares ids case-sensitively, so only the upper-case id's record is
    // returned.
    EXPECT_EQ(texts(store().getRecords(QString("AAAAAAAA-0000-0000-0000-000000000001"))), QStringList{"to the team"});
    // A trailing 0 returns nothing here too, as getRecords(0) does.
    EXPECT_TRUE(store().getRecords(QString("AAAAAAAA-0000-0000-0000-000000000001"), 0).isEmpty());
}

TEST_F(InputRecordStoreTest, EmptySearchReturnsThe50Newest)
{
    saveNumbered(60);
    // An empty query filters nothing but is capped at 50 records, newest first, so r59 leads.
    const QList<InputRecord> found = store().searchRecords("");
    ASSERT_EQ(found.size(), 50);
    EXPECT_EQ(found.first().processedText, "r59");
}

// stored is the text put into both records, query is what is searched for, and found says whether
// both records should match.
struct SearchCase : NamedCase {
    QString stored;
    QString query;
    bool found;
};

class SearchRecordsTest : public InputRecordStoreTest, public ::testing::WithParamInterface<SearchCase> {};

// The query is searched literally: "%", "_" and "\" are the user's characters, not wildcards.
TEST_P(SearchRecordsTest, FindsTheQueryInRawOrProcessedText)
{
    // One record has the text only in processedText and the other only in rawTranscription, so a
    // match in both columns gives 2 results and a miss gives 0.
    InputRecord record = recordAt(utc(2026, 3, 14, 9, 0));
    record.rawTranscription = "unrelated";
    record.processedText = GetParam().stored;
    store().saveRecord(record);
    InputRecord raw = recordAt(utc(2026, 3, 14, 9, 1));
    raw.rawTranscription = GetParam().stored;
    raw.processedText = "unrelated";
    store().saveRecord(raw);

    EXPECT_EQ(store().searchRecords(GetParam().query).size(), GetParam().found ? 2 : 0);
}

// Case is ignored only for ASCII letters. Accented capitals must match exactly. "500 off" would
// match "50%" if % were a wildcard, and "snakeXcase" would match "e_c" if _ were one. The C++
// literal "a\\%b" is the four characters a\%b, which would find "a%b" if the backslash were
// treated as an escape.
INSTANTIATE_TEST_SUITE_P(Cases, SearchRecordsTest,
                         ::testing::Values(SearchCase{"AsciiCaseIgnored", "Meet ABC today", "abc", true},
                                           SearchCase{"AccentedCaseKept", "ÉCOLE", "école", false},
                                           SearchCase{"PercentIsLiteral", "50% off", "50%", true},
                                           SearchCase{"PercentDoesNotMatchAnything", "500 off", "50%", false},
                                           SearchCase{"UnderscoreIsLiteral", "snake_case", "e_c", true},
                                           SearchCase{"UnderscoreDoesNotMatchOneCharacter", "snakeXcase", "e_c", false},
                                           SearchCase{"BackslashIsLiteral", "C:\\temp", ":\\t", true},
                                           SearchCase{"BackslashDoesNotEscape", "a%b", "a\\%b", false}),
                         caseName);

TEST_F(InputRecordStoreTest, DeleteRemovesExactlyThatRowAndIdsKeepRising)
{
    saveNumbered(3);
    // Id 3 is r2. Deleting it a second time, and deleting the nonexistent id 99, must neither
    // throw nor touch other rows.
    store().deleteRecord(3);
    store().deleteRecord(3);
    store().deleteRecord(99);
    EXPECT_EQ(texts(store().getRecords()), (QStringList{"r1", "r0"}));
    store().saveRecord(recordAt(utc(2026, 3, 2, 8, 0), "later"));
    // Ids are not reused: the next save gets 4 even though 3 is free.
    EXPECT_EQ(store().getRecords().value(0).id, 4);
}

struct TodayCase : NamedCase {
    int zoneOffsetHours;
};

class TodayCountTest : public InputRecordStoreTest, public ::testing::WithParamInterface<TodayCase> {};

// A record at 00:05 local time counts for that day and one at 23:55 the evening before does not,
// whichever side of UTC the user lives on.
TEST_P(TodayCountTest, CountsFromLocalMidnight)
{
    // Builds a fixed-offset zone from whole hours. The offsets from -12 to +13 put local midnight
    // on either side of the UTC date line.
    const QTimeZone zone(GetParam().zoneOffsetHours * 3600);
    // The clock's zone decides where "today" starts. With now at 18:00 on the 14th, the records at
    // 00:05 and 17:59 count and the one at 23:55 on the 13th does not, which gives 2.
    clock.setTimeZone(zone);
    clock.set(QDateTime(QDate(2026, 3, 14), QTime(18, 0), zone));
    store().saveRecord(recordAt(QDateTime(QDate(2026, 3, 13), QTime(23, 55), zone), "yesterday"));
    store().saveRecord(recordAt(QDateTime(QDate(2026, 3, 14), QTime(0, 5), zone), "just after midnight"));
    store().saveRecord(recordAt(QDateTime(QDate(2026, 3, 14), QTime(17, 59), zone), "a minute ago"));

    EXPECT_EQ(store().getTodayCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Zones, TodayCountTest,
                         ::testing::Values(TodayCase{"Utc", 0}, TodayCase{"Tokyo", 9}, TodayCase{"Samoa", 13},
                                           TodayCase{"NewYork", -5}, TodayCase{"BakerIsland", -12}),
                         caseName);

// A zone whose midnight is skipped: the day starts at the first moment that exists.
TEST_F(InputRecordStoreTest, TodayStartsAtTheFirstMomentOfADayWithoutMidnight)
{
    // A named zone needs the system's time-zone data, so the test stops here if the zone is
    // unknown.
    const QTimeZone santiago("America/Santiago");
    ASSERT_TRUE(santiago.isValid());
    clock.setTimeZone(santiago);
    // Chile moved its clocks from 00:00 to 01:00 on 2025-09-07.
    clock.set(QDateTime(QDate(2025, 9, 7), QTime(12, 0), santiago));
    // The last minute of the 6th falls outside the day and 01:00 on the 7th falls inside it, so
    // exactly one record counts.
    store().saveRecord(recordAt(QDateTime(QDate(2025, 9, 6), QTime(23, 59), santiago), "before"));
    store().saveRecord(recordAt(QDateTime(QDate(2025, 9, 7), QTime(1, 0), santiago), "first moment"));

    EXPECT_EQ(store().getTodayCount(), 1);
}

TEST_F(InputRecordStoreTest, StatisticsOfAnEmptyHistoryAreZero)
{
    // With no rows there is nothing to divide by, and the average is expected to be exactly 0.0.
    const UsageStatistics statistics = store().getStatistics();
    EXPECT_EQ(statistics.totalInputs, 0);
    EXPECT_EQ(statistics.averageProcessingTimeMs, 0.0);
    EXPECT_TRUE(statistics.sceneUsage.isEmpty());
}

TEST_F(InputRecordStoreTest, StatisticsAverageTheTimesAndCountScenesByName)
{
    // The times add up to 400, and 400 / 4 = 100.0.
    const qint64 times[] = {100, 201, 50, 49};
    const char* scenes[] = {"Email", "Email", "Notes", "Email"};
    for (int i = 0; i < 4; ++i) {
        InputRecord record = recordAt(utc(2026, 3, 14, 9, i), "text", scenes[i]);
        record.processingTimeMs = times[i];
        // Two scenes of one name count as one.
        record.sceneId = QStringLiteral("%1").arg(i);
        store().saveRecord(record);
    }

    const UsageStatistics statistics = store().getStatistics();
    EXPECT_EQ(statistics.totalInputs, 4);
    EXPECT_DOUBLE_EQ(statistics.averageProcessingTimeMs, 100.0);
    // Four distinct scene ids still give only two entries, counted by scene name: Email 3 and
    // Notes 1.
    EXPECT_EQ(statistics.sceneUsage, (QHash<QString, qint64>{{"Email", 3}, {"Notes", 1}}));
    // Deletes the rows with 50 and 49 directly in SQL, leaving 100 and 201, whose average is
    // 150.5.
    exec("DELETE FROM input_records WHERE processingTimeMs < 100");
    EXPECT_DOUBLE_EQ(store().getStatistics().averageProcessingTimeMs, 150.5);
}
