/*
 * Tests HistoryViewModel over a real HistoryDatabase in a temporary folder, with a fake clock,
 * log, standard output and pasteboard, and tests RecordDetailModel and RecordDateFormat on their
 * own. Records are written by a separate store that is destroyed before the model opens its own.
 * The model loads either through appear(), which reads on the store's thread, or through
 * loadRecords() run to completion by runTask. The tests then read rows through
 * HistoryRecordListModel roles, filter with setSearchText, and select rows that open a detail
 * pane.
 */
#include "ui/history/HistoryViewModel.h"

#include "FakeClock.h"
#include "FakePasteboard.h"
#include "FakeStandardOutput.h"
#include "FakeSystemLog.h"
#include "HistoryRecords.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "services/storage/HistoryDatabase.h"
#include "ui/history/RecordDateFormat.h"
#include "ui/history/RecordDetailModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Fixed "now" for the fake clock and the base from which every seeded record's date is offset.
const QDateTime noon(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());
// The narrow no-break space that English puts before AM and PM.
const QString beforeMeridiem = QString(QChar(0x202F));

// The history window's model over a real store in a folder of its own, at a fixed moment, in
// American English.
class HistoryViewModelTest : public ::testing::Test {
protected:
    // The model is destroyed first so its store can close. The wait of up to five seconds lets
    // that finish before the fixture's members, and the temporary folder, are destroyed.
    void TearDown() override
    {
        model.reset();
        EXPECT_TRUE(HistoryManager::waitForClosedStores(5s));
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("Sondrel")); }

    // The store lives only for this call and is destroyed on return, before the model opens the
    // same folder.
    void seed(const QList<InputRecord>& records)
    {
        HistoryDatabase store(folder(), clock, log, QStringLiteral("en_US"));
        for (const InputRecord& record : records)
            store.saveRecord(record);
    }

    // A null folder means the fixture's own folder. The store-failure test passes a path that
    // cannot be created.
    HistoryViewModel& open(const QString& databaseFolder = {},
                           const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        model = std::make_unique<HistoryViewModel>(HistoryViewModel::Services{
            .clock = clock,
            .log = log,
            .standardOutput = standardOutput,
            .pasteboard = pasteboard,
            .databaseFolder = databaseFolder.isNull() ? folder() : databaseFolder,
            .locale = locale,
        });
        return *model;
    }

    // Runs loadRecords to completion synchronously, without appear() or waiting on the event loop.
    HistoryViewModel& openAndLoad()
    {
        open();
        runTask(model->loadRecords());
        return *model;
    }

    // Reads the visible rows in order, so it reflects both the newest-first sort and the current
    // search filter.
    QStringList shownProcessedTexts() const
    {
        QStringList texts;
        HistoryRecordListModel& list = *model->records();
        for (int row = 0; row < list.rowCount(); ++row)
            texts.append(list.data(list.index(row), HistoryRecordListModel::ProcessedTextRole).toString());
        return texts;
    }

    QVariant role(int row, HistoryRecordListModel::Role role) const
    {
        return model->records()->data(model->records()->index(row), role);
    }

    // Declared first, so it is destroyed last, after the model and the fakes it uses.
    QTemporaryDir m_dir;
    FakeClock clock{noon};
    FakeSystemLog log;
    FakeStandardOutput standardOutput;
    FakePasteboard pasteboard;
    std::unique_ptr<HistoryViewModel> model;
};

} // namespace

TEST_F(HistoryViewModelTest, LoadsTheNewestRecordsNewestFirstWithTheirSceneAgeAndText)
{
    seed({historyRecord("first raw", "First text.", noon.addDuration(-3h)),
          historyRecord("second raw", "Second text.", noon.addDuration(-5min), QStringLiteral("Notes"))});
    open();
    // Before appear() nothing is loading and nothing is loaded.
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->hasRecords());

    // The store reads on its own thread and may be done before appear() returns: what counts is that
    // the view was told of the load's start and of its end.
    QList<bool> loading;
    // Records isLoading at each change, so the start and the end of the load are both seen however
    // fast the store answers.
    QObject::connect(model.get(), &HistoryViewModel::isLoadingChanged, model.get(),
                     [&] { loading.append(model->isLoading()); });
    model->appear();
    // Spins the event loop until the load ends or qWaitFor's default timeout passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isLoading(); }));
    EXPECT_EQ(loading, QList<bool>({true, false}));

    EXPECT_TRUE(model->hasRecords());
    EXPECT_EQ(shownProcessedTexts(), (QStringList{"Second text.", "First text."}));
    EXPECT_EQ(role(0, HistoryRecordListModel::SceneNameRole), "Notes");
    // The newest record is five minutes before the fake noon, and the older one three hours before
    // it.
    EXPECT_EQ(role(0, HistoryRecordListModel::RelativeDateRole), "5 min. ago");
    EXPECT_EQ(role(1, HistoryRecordListModel::RelativeDateRole), "3 hr. ago");
    EXPECT_TRUE(role(0, HistoryRecordListModel::RecordIdRole).isValid());
    EXPECT_TRUE(standardOutput.lines().isEmpty());

    // The age is worked out when a row is drawn.
    clock.set(noon.addDays(2));
    EXPECT_EQ(role(0, HistoryRecordListModel::RelativeDateRole), "2 days ago");
}

TEST_F(HistoryViewModelTest, HoldsOnlyTheNewest200)
{
    QList<InputRecord> records;
    // Record i is dated 3600 - i seconds before noon, so i = 249 is newest. Keeping 200 leaves i
    // from 249 down to 50.
    for (int i = 0; i < 250; ++i)
        records.append(historyRecord("raw", QStringLiteral("text %1").arg(i), noon.addSecs(-3600 + i)));
    seed(records);
    openAndLoad();

    const QStringList shown = shownProcessedTexts();
    ASSERT_EQ(shown.size(), 200);
    EXPECT_EQ(shown.first(), "text 249");
    EXPECT_EQ(shown.last(), "text 50");
}

struct FilterCase {
    const char* name;
    const char* searchText;
    QStringList expected;

    friend void PrintTo(const FilterCase& filter, std::ostream* out) { *out << filter.name; }
};

// Runs the history fixture once per FilterCase.
class HistoryFilterTest : public HistoryViewModelTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(HistoryFilterTest, KeepsRecordsWhoseRawOrProcessedTextContainsTheSearchText)
{
    // Five records ten seconds apart, newest last in the list, so unfiltered rows come out in
    // reverse order.
    seed({
        historyRecord("hello world", "Hello, world!", noon.addSecs(-50)),
        historyRecord("see you at the café", "See you at the café.", noon.addSecs(-40)),
        historyRecord("umm send the report", "Please send the report.", noon.addSecs(-30)),
        historyRecord("onlyone", "Onlyone", noon.addSecs(-20)),
        historyRecord("STRASSE", "Straße", noon.addSecs(-10)),
    });
    openAndLoad();

    // fromUtf8 because some search texts hold non-ASCII letters.
    model->setSearchText(QString::fromUtf8(GetParam().searchText));
    EXPECT_EQ(shownProcessedTexts(), GetParam().expected);
    EXPECT_TRUE(model->hasRecords()) << "the empty state follows the loaded records, not the search";
}

// Case names contain spaces, which GoogleTest names cannot, so tests are named by index.
INSTANTIATE_TEST_SUITE_P(
    Searches, HistoryFilterTest,
    ::testing::Values(FilterCase{"an empty search keeps every record",
                                 "",
                                 {"Straße", "Onlyone", "Please send the report.", "See you at the café.",
                                  "Hello, world!"}},
                      FilterCase{"upper case finds lower case", "HELLO", {"Hello, world!"}},
                      FilterCase{"a match in the raw transcription alone counts", "umm", {"Please send the report."}},
                      FilterCase{"one space keeps the texts with a space",
                                 " ",
                                 {"Please send the report.", "See you at the café.", "Hello, world!"}},
                      FilterCase{"the search is not trimmed", " onlyone", {}},
                      FilterCase{"words are not split", "hello report", {}}, FilterCase{"diacritics count", "cafe", {}},
                      FilterCase{"accented letters fold their case", "CAFÉ", {"See you at the café."}},
                      FilterCase{"sharp s folds to ss", "strasse", {"Straße"}},
                      FilterCase{"a search that matches nothing shows an empty list", "zebra", {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(HistoryViewModelTest, TurkishKeepsDottedAndDotlessIApart)
{
    seed(
        {historyRecord("istanbul", "İstanbul", noon.addSecs(-20)), historyRecord("ırmak", "IRMAK", noon.addSecs(-10))});
    open(folder(), QLocale(QLocale::Turkish, QLocale::Turkey));
    runTask(model->loadRecords());

    // Each search must find only its own record under the Turkish folding.
    model->setSearchText(QStringLiteral("istanbul"));
    EXPECT_EQ(shownProcessedTexts(), QStringList{"İstanbul"});
    model->setSearchText(QStringLiteral("Irmak"));
    EXPECT_EQ(shownProcessedTexts(), QStringList{"IRMAK"});
}

TEST_F(HistoryViewModelTest, AnEmptyStoreLoadsNoRecordsAndTheSearchChangesNothing)
{
    openAndLoad();
    EXPECT_FALSE(model->hasRecords());
    EXPECT_FALSE(model->isLoading());
    // Searching an empty list leaves hasRecords false and prints nothing.
    model->setSearchText(QStringLiteral("anything"));
    EXPECT_FALSE(model->hasRecords());
    EXPECT_EQ(model->records()->rowCount(), 0);
    EXPECT_TRUE(standardOutput.lines().isEmpty());
}

TEST_F(HistoryViewModelTest, AStoreThatCannotBeOpenedPrintsOneLineAndKeepsTheListEmpty)
{
    // A file where the store's folder would be.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    open(QDir(blocked).filePath(QStringLiteral("Sondrel")));
    // Loading must print exactly one line naming the failure, and leave loading off.
    runTask(model->loadRecords());

    const QStringList lines = standardOutput.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Failed to load records: ")) << lines[0].toStdString();
    // The line is longer than its prefix, so an error text follows.
    EXPECT_GT(lines[0].size(), QStringLiteral("Failed to load records: ").size()) << "the error follows";
    EXPECT_FALSE(model->hasRecords());
    EXPECT_FALSE(model->isLoading());
}

TEST_F(HistoryViewModelTest, ALoadThatEndsAfterTheWindowClosedChangesNothing)
{
    seed({historyRecord("raw", "text", noon)});
    open();
    model->appear();
    // Destroys the model while the load started by appear() may still be running.
    model.reset();
    ASSERT_TRUE(HistoryManager::waitForClosedStores(5s));
    // Processes events for a while, so a late result would have a chance to print.
    QTest::qWait(50);
    EXPECT_TRUE(standardOutput.lines().isEmpty());
}

TEST_F(HistoryViewModelTest, TheSelectionSurvivesASearchThatHidesItAndKeepsTheProcessedOrRawChoice)
{
    seed({historyRecord("older raw", "Older text.", noon.addSecs(-60)),
          historyRecord("newer raw", "Newer text.", noon)});
    openAndLoad();
    EXPECT_EQ(model->detail(), nullptr);

    // Row 1 is the older record, since rows are newest first.
    model->select(1);
    ASSERT_NE(model->detail(), nullptr);
    EXPECT_EQ(model->detail()->record().processedText, "Older text.");
    EXPECT_TRUE(role(1, HistoryRecordListModel::IsSelectedRole).toBool());
    EXPECT_FALSE(role(0, HistoryRecordListModel::IsSelectedRole).toBool());
    RecordDetailModel* const pane = model->detail();
    pane->setShowingRaw(true);

    // The search hides the selected row, yet the selection and its pane stay.
    model->setSearchText(QStringLiteral("newer"));
    EXPECT_EQ(shownProcessedTexts(), QStringList{"Newer text."});
    EXPECT_EQ(model->detail(), pane);
    EXPECT_EQ(model->selectedRecord()->processedText, "Older text.");
    EXPECT_FALSE(role(0, HistoryRecordListModel::IsSelectedRole).toBool());

    // Row 0 of the filtered list is the newer record. The same pane shows it and keeps the raw
    // choice, so its raw text appears.
    model->select(0);
    EXPECT_EQ(model->detail(), pane) << "another selection keeps the pane";
    EXPECT_TRUE(pane->showingRaw());
    EXPECT_EQ(pane->shownText(), "newer raw");

    // Deselecting drops the pane. The next selection builds a new one that starts on the processed
    // text.
    model->deselect();
    EXPECT_EQ(model->detail(), nullptr);
    model->select(0);
    ASSERT_NE(model->detail(), nullptr);
    EXPECT_FALSE(model->detail()->showingRaw()) << "a new pane starts at Processed";
}

struct CopyCase {
    const char* name;
    bool showingRaw;
    const char* raw;
    const char* processed;
    const char* expected;

    friend void PrintTo(const CopyCase& copy, std::ostream* out) { *out << copy.name; }
};

class RecordDetailCopyTest : public ::testing::TestWithParam<CopyCase> {};

// The pasteboard starts with other text, so the test proves the copy replaces it.
TEST_P(RecordDetailCopyTest, CopyReplacesTheClipboardWithTheShownText)
{
    FakePasteboard pasteboard;
    pasteboard.held = FakePasteboard::plainText(QStringLiteral("what the user had copied"));
    FakeClock clock{noon};
    RecordDateFormat dates(QLocale(QLocale::English, QLocale::UnitedStates));
    InputRecord record =
        historyRecord(QString::fromUtf8(GetParam().raw), QString::fromUtf8(GetParam().processed), noon);
    // The detail model gets the pasteboard to copy to, and the clock and date format for its
    // dates.
    RecordDetailModel detail(record, {pasteboard, clock, dates});

    detail.setShowingRaw(GetParam().showingRaw);
    detail.copyToClipboard();
    EXPECT_EQ(pasteboard.string(), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(detail.shownText(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Choices, RecordDetailCopyTest,
                         ::testing::Values(CopyCase{"processed", false, "the raw words", "The words.", "The words."},
                                           CopyCase{"raw", true, "the raw words", "The words.", "the raw words"},
                                           CopyCase{"an empty text", false, "the raw words", "", ""}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             // The one name starting with 'a' has spaces, so it is renamed to
                             // "empty". The others are used as they are.
                             return info.param.name[0] == 'a' ? std::string("empty") : std::string(info.param.name);
                         });

TEST(RecordDetailModelTest, ShowsTheRecordsFieldsVerbatimAndTheTimeInPlainDigits)
{
    FakePasteboard pasteboard;
    // The clock carries a time zone, so the full date is shown in that zone rather than in UTC.
    FakeClock clock{noon, QTimeZone("Europe/Berlin")};
    RecordDateFormat dates(QLocale(QLocale::English, QLocale::UnitedStates));
    // Markup in the text must come back untouched, not interpreted.
    InputRecord record = historyRecord("raw", "<b>not bold</b>", noon);
    // Six digits, to show the time is printed with no group separator.
    record.processingTimeMs = 123456;
    record.appBundleId.clear();
    RecordDetailModel detail(record, {pasteboard, clock, dates});

    EXPECT_EQ(detail.sceneName(), "Email");
    EXPECT_EQ(detail.processingTime(), "123456ms");
    EXPECT_EQ(detail.appBundleId(), "");
    EXPECT_EQ(detail.modelUsed(), "openai/gpt-5.1");
    EXPECT_EQ(detail.shownText(), "<b>not bold</b>");
    // Noon UTC is shown as 1:00 PM in the clock's zone.
    EXPECT_EQ(detail.fullDate(), "Mar 14, 2026, 1:00" + beforeMeridiem + "PM") << "in the user's time zone";

    record.processingTimeMs = 0;
    // setRecord replaces the shown record, and a zero time still prints as "0ms".
    detail.setRecord(record);
    EXPECT_EQ(detail.processingTime(), "0ms");
}

struct DateCase {
    const char* name;
    QLocale locale;
    int secondsFromNow;
    const char* relative;
    const char* full;

    friend void PrintTo(const DateCase& date, std::ostream* out) { *out << date.name; }
};

class RecordDateFormatTest : public ::testing::TestWithParam<DateCase> {};

// relative() takes the date, the current moment and a zone. full() takes the date and a zone.
TEST_P(RecordDateFormatTest, AgesInTheLargestUnitAndFullDatesInTheUsersLocale)
{
    const RecordDateFormat dates(GetParam().locale);
    const QDateTime date = noon.addSecs(GetParam().secondsFromNow);
    EXPECT_EQ(dates.relative(date, noon, QTimeZone::utc()), QString::fromUtf8(GetParam().relative));
    // '~' in an expected string marks where the narrow no-break space goes.
    EXPECT_EQ(dates.full(date, QTimeZone::utc()), QString::fromUtf8(GetParam().full).replace(u'~', beforeMeridiem));
}

// Defined before the instantiation below, so in this file they are initialised before its values
// are built.
const QLocale american(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

// Ages use the largest whole unit, rounded down. -320 s gives 5 min., -15 days gives 2 wk., -40
// days gives 1 mo., and -800 days gives 2 yr. Future dates read "in …", and zero reads "in 0
// sec.".
INSTANTIATE_TEST_SUITE_P(
    FixedClock, RecordDateFormatTest,
    ::testing::Values(DateCase{"now", american, 0, "in 0 sec.", "Mar 14, 2026, 12:00~PM"},
                      DateCase{"seconds", american, -30, "30 sec. ago", "Mar 14, 2026, 11:59~AM"},
                      DateCase{"minutes", american, -5 * 60 - 20, "5 min. ago", "Mar 14, 2026, 11:54~AM"},
                      DateCase{"hours", american, -2 * 3600, "2 hr. ago", "Mar 14, 2026, 10:00~AM"},
                      DateCase{"yesterday", american, -86400, "1 day ago", "Mar 13, 2026, 12:00~PM"},
                      DateCase{"weeks", american, -15 * 86400, "2 wk. ago", "Feb 27, 2026, 12:00~PM"},
                      DateCase{"months", american, -40 * 86400, "1 mo. ago", "Feb 2, 2026, 12:00~PM"},
                      DateCase{"years", american, -800 * 86400, "2 yr. ago", "Jan 4, 2024, 12:00~PM"},
                      DateCase{"future", american, 3 * 3600, "in 3 hr.", "Mar 14, 2026, 3:00~PM"},
                      DateCase{"German", german, -2 * 3600, "vor 2 Std.", "14.03.2026, 10:00"}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });
