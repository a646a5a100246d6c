/*
 * Drives the history window's view over a real history store in a temporary folder, seeded through
 * HistoryDatabase before a fresh HistoryViewModel opens the same folder. Tests click, type and
 * press keys through the harness, then check both the model's state (search text, selection,
 * detail, loading) and visible items found by object name. The clipboard is the real one, so
 * copies are read back through QGuiApplication. TearDown must take the view down before the model,
 * and the model before waiting up to five seconds for HistoryManager to report its stores closed.
 */
#include "DesktopPalettes.h"
#include "FakeClock.h"
#include "FakeStandardOutput.h"
#include "FakeSystemLog.h"
#include "HistoryRecords.h"
#include "ViewHarness.h"
#include "platform/linux/QClipboardPasteboard.h"
#include "services/storage/HistoryDatabase.h"
#include "services/storage/HistoryManager.h"
#include "ui/history/HistoryViewModel.h"
#include "ui/history/RecordDetailModel.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QUrl historyView(QStringLiteral("qrc:/Sondrel/history/HistoryView.qml"));
// Relative ages are computed against this fixed noon, which the fake clock reports.
const QDateTime noon(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());
// The light palette carries this accent; the selected row's highlight must match it exactly.
const QColor accent(0x30, 0x8c, 0xc6);

// The history window over a real store in a folder of its own, with the real clipboard, at a fixed
// moment in American English and the light appearance with a blue accent.
class HistoryViewTest : public ViewTest {
protected:
    void SetUp() override { QGuiApplication::setPalette(lightDesktopPalette(accent)); }

    void TearDown() override
    {
        // The view goes first so that it no longer holds the model when the model is destroyed.
        ViewTest::TearDown();
        model.reset();
        EXPECT_TRUE(HistoryManager::waitForClosedStores(5s));
        QGuiApplication::setPalette(QPalette());
    }

    // Both seed and the model open this subfolder, so they share one store file.
    QString folder() const { return m_dir.filePath(QStringLiteral("Sondrel")); }

    void seed(const QList<InputRecord>& records)
    {
        // The seeding store is closed at the end of this function, before the view opens the same
        // file.
        HistoryDatabase store(folder(), clock, log, QStringLiteral("en_US"));
        for (const InputRecord& record : records)
            store.saveRecord(record);
    }

    void seedDictations()
    {
        // Four records at one day, three hours, twenty minutes and ninety seconds before noon;
        // newest first, row 0 is the ninety-second one and row 3 the day-old one.
        seed({
            historyRecord("um so the quarterly report is due friday",
                          "The quarterly report is due Friday. Please send your figures by Thursday noon so that "
                          "there is time to check them, merge them and write the summary for the board.",
                          noon.addDays(-1), QStringLiteral("Email"), QStringLiteral("org.mozilla.thunderbird")),
            historyRecord("remind me to water the plants", "Remind me to water the plants.", noon.addDuration(-3h),
                          QStringLiteral("Notes"), QStringLiteral("org.kde.kate")),
            historyRecord("this is <b>bold</b> said raw", "This is <b>bold</b>, shown as typed.",
                          noon.addDuration(-20min), QStringLiteral("Daily Chat"),
                          QStringLiteral("org.telegram.desktop")),
            historyRecord("hey can we move the call to three", "Hey, can we move the call to 3?", noon.addSecs(-90),
                          QStringLiteral("Raw"), QStringLiteral("unknown")),
        });
    }

    // Opens the window's view at the host's 600 by 400 and waits for its load.
    QQuickItem* open(bool waitForLoad = true)
    {
        // A fresh model for each open, owned by the fixture so that TearDown decides when it dies.
        model = std::make_unique<HistoryViewModel>(HistoryViewModel::Services{
            .clock = clock,
            .log = log,
            .standardOutput = standardOutput,
            .pasteboard = pasteboard,
            .databaseFolder = folder(),
            .locale = QLocale(QLocale::English, QLocale::UnitedStates),
        });
        // The model and the 600 by 400 size are passed as the root's initial properties.
        QQuickItem* root = harness.load(historyView, {{QStringLiteral("model"), QVariant::fromValue(model.get())},
                                                      {QStringLiteral("width"), 600},
                                                      {QStringLiteral("height"), 400}});
        // Passing false lets a test see the view while the store is still loading.
        if (root && waitForLoad) {
            EXPECT_TRUE(harness.waitFor([&] { return !model->isLoading(); }));
            // The short wait lets the list lay out after loading ends.
            harness.wait(50);
        }
        return root;
    }

    QList<QQuickItem*> rows() const { return harness.findAll(QStringLiteral("historyRow")); }
    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        return harness.item(name, within)->property("text").toString();
    }
    // Maps the item's own rectangle into scene coordinates, so items with different parents can be
    // compared.
    QRectF sceneRect(const QQuickItem* item) const { return item->mapRectToScene(QRectF(QPointF(), item->size())); }

    QTemporaryDir m_dir;
    FakeClock clock{noon};
    FakeSystemLog log;
    FakeStandardOutput standardOutput;
    QClipboardPasteboard pasteboard;
    std::unique_ptr<HistoryViewModel> model;
};

} // namespace

TEST_F(HistoryViewTest, SearchOpenADetailSwitchToRawAndCopyIt)
{
    seedDictations();
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("records"));

    EXPECT_FALSE(harness.item(QStringLiteral("emptyState"))->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("loadingSpinner"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("searchPlaceholder")), "Search history...");
    EXPECT_EQ(textOf(QStringLiteral("detailPlaceholder")), "Select a record to view details");
    // The list pane keeps 250 of the window's 600 pixels.
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("listPane"))).width(), 250);

    QList<QQuickItem*> shown = rows();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(textOf(QStringLiteral("sceneTag"), shown[0]), "Raw");
    // Ninety seconds shows as "1 min. ago".
    EXPECT_EQ(textOf(QStringLiteral("relativeDate"), shown[0]), "1 min. ago");
    EXPECT_EQ(textOf(QStringLiteral("processedText"), shown[0]), "Hey, can we move the call to 3?");
    EXPECT_EQ(textOf(QStringLiteral("relativeDate"), shown[3]), "1 day ago");
    // Texts from records are shown as they are, never as markup.
    EXPECT_EQ(textOf(QStringLiteral("processedText"), shown[1]), "This is <b>bold</b>, shown as typed.");
    EXPECT_EQ(harness.item(QStringLiteral("processedText"), shown[1])->property("textFormat").toInt(),
              0 /* Text.PlainText */);
    // A long text shows two lines ending in an ellipsis.
    const QQuickItem* longText = harness.item(QStringLiteral("processedText"), shown[3]);
    // Row 3 holds the longest processed text, which wraps to two lines and is cut there.
    EXPECT_EQ(longText->property("lineCount").toInt(), 2);
    EXPECT_TRUE(longText->property("truncated").toBool());

    // The search keeps the records whose raw or processed text holds the words, in any case.
    harness.click(harness.item(QStringLiteral("searchField")));
    // Typed in capitals while the text holds "quarterly", so one row remaining shows the search
    // ignores case.
    harness.typeText(QStringLiteral("QUARTERLY"));
    EXPECT_EQ(model->searchText(), "QUARTERLY");
    ASSERT_TRUE(harness.waitFor([&] { return rows().size() == 1; }));
    harness.wait(50);
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("search"));

    // Selecting the only row left makes the model build a detail for it.
    harness.click(rows()[0]);
    ASSERT_NE(model->detail(), nullptr);
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(QStringLiteral("recordDetail")) != nullptr; }));
    harness.wait(50);
    EXPECT_FALSE(harness.item(QStringLiteral("detailPlaceholder"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("detailSceneName")), "Email");
    // American English puts a narrow no-break space (U+202F) between the time and "PM".
    EXPECT_EQ(textOf(QStringLiteral("detailDate")), QStringLiteral("Mar 13, 2026, 12:00") + QChar(0x202F) + "PM");
    EXPECT_EQ(textOf(QStringLiteral("appValue")), "org.mozilla.thunderbird");
    // Neither value is passed by the test, so historyRecord fills them into every record.
    EXPECT_EQ(textOf(QStringLiteral("modelValue")), "openai/gpt-5.1");
    EXPECT_EQ(textOf(QStringLiteral("processingTimeValue")), "842ms");
    EXPECT_TRUE(textOf(QStringLiteral("shownText")).startsWith("The quarterly report is due Friday."));
    // The selected row is drawn in the accent with white text over it.
    EXPECT_EQ(harness.item(QStringLiteral("rowHighlight"), rows()[0])->property("color").value<QColor>(), accent);
    EXPECT_EQ(harness.item(QStringLiteral("processedText"), rows()[0])->property("color").value<QColor>(),
              QColor(Qt::white));
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("detail"));

    harness.click(harness.item(QStringLiteral("rawSegment")));
    EXPECT_TRUE(model->detail()->showingRaw());
    // The raw segment switches the detail to the record's raw text.
    EXPECT_EQ(textOf(QStringLiteral("shownText")), "um so the quarterly report is due friday");
    harness.wait(50);
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("detail-raw"));

    // The clipboard gets other text first, so the next check proves that the copy button wrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("what the user had copied"));
    harness.click(harness.item(QStringLiteral("copyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "um so the quarterly report is due friday");

    // Back on the processed segment, copying takes the processed text instead.
    harness.click(harness.item(QStringLiteral("processedSegment")));
    harness.click(harness.item(QStringLiteral("copyButton")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("The quarterly report is due Friday."));
}

TEST_F(HistoryViewTest, AMarkupRecordShowsItsTextVerbatimInTheDetail)
{
    seedDictations();
    ASSERT_NE(open(), nullptr);
    // Row 1 is the twenty-minute-old record whose text holds markup.
    harness.click(rows()[1]);
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(QStringLiteral("shownText")) != nullptr; }));
    const QQuickItem* text = harness.item(QStringLiteral("shownText"));
    EXPECT_EQ(text->property("text").toString(), "This is <b>bold</b>, shown as typed.");
    EXPECT_EQ(text->property("textFormat").toInt(), 0 /* TextEdit.PlainText */);
    EXPECT_EQ(textOf(QStringLiteral("sceneTag"), rows()[1]), "Daily Chat");

    // A command click on the selected row takes the detail away.
    harness.click(rows()[1], Qt::LeftButton, Qt::ControlModifier);
    // The deselection reaches the model at once; the detail item goes away after.
    EXPECT_EQ(model->detail(), nullptr);
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(QStringLiteral("recordDetail")) == nullptr; }));
    EXPECT_TRUE(harness.item(QStringLiteral("detailPlaceholder"))->isVisible());
}

TEST_F(HistoryViewTest, AnEmptyStoreShowsNoHistoryYetAndTheSearchChangesNothing)
{
    // Nothing is seeded, so the store in the folder holds no records.
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("empty"));
    EXPECT_TRUE(harness.item(QStringLiteral("emptyState"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("emptyText")), "No history yet");
    EXPECT_FALSE(harness.item(QStringLiteral("recordList"))->isVisible());

    harness.click(harness.item(QStringLiteral("searchField")));
    // A search over an empty store keeps the empty state and writes nothing to standard output.
    harness.typeText(QStringLiteral("x"));
    EXPECT_EQ(model->searchText(), "x");
    EXPECT_TRUE(harness.item(QStringLiteral("emptyState"))->isVisible());
    EXPECT_TRUE(standardOutput.lines().isEmpty());
}

TEST_F(HistoryViewTest, WhileAnotherProgramHoldsTheStoreTheSpinnerShows)
{
    seedDictations();
    {
        // Another connection holds the file locked; the store waits for it.
        SQLite::Database other(QDir(folder()).filePath(QString::fromLatin1(HistoryDatabase::fileName)).toStdString(),
                               SQLite::OPEN_READWRITE);
        // An exclusive transaction on a second connection locks the file, so the model's load
        // cannot finish.
        other.exec("BEGIN EXCLUSIVE");
        // Not waiting, since the load stays blocked until the lock goes.
        ASSERT_NE(open(false), nullptr);
        // Gives the load 200 ms to start and the spinner to show.
        harness.wait(200);
        EXPECT_TRUE(model->isLoading());
        EXPECT_TRUE(harness.item(QStringLiteral("loadingSpinner"))->isVisible());
        EXPECT_FALSE(harness.item(QStringLiteral("emptyState"))->isVisible());
        EXPECT_FALSE(harness.item(QStringLiteral("recordList"))->isVisible());
        harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("loading"));
        // The commit releases the lock; the connection closes at the end of the block, and the
        // load then finishes with all four rows.
        other.exec("COMMIT");
    }
    ASSERT_TRUE(harness.waitFor([&] { return !model->isLoading(); }));
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(HistoryViewTest, TheKeysMoveTheSelectionThroughTheListAndTheDetailFollows)
{
    QList<InputRecord> records;
    // Thirty records one minute apart, from thirty minutes to one minute before noon, so dictation
    // 29 is the newest.
    for (int i = 0; i < 30; ++i)
        records.append(historyRecord(QStringLiteral("raw %1").arg(i), QStringLiteral("Dictation number %1.").arg(i),
                                     noon.addDuration(std::chrono::minutes(i - 30)), QStringLiteral("Notes"),
                                     QStringLiteral("org.kde.kate")));
    seed(records);
    ASSERT_NE(open(), nullptr);
    const QQuickItem* list = harness.item(QStringLiteral("recordList"));
    // Newest first: row n holds dictation 29 - n.
    const auto shownText = [&] {
        return textOf(QStringLiteral("shownText"));
    };
    const auto expectSelected = [&](int row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(model->selectedRecord().has_value());
        EXPECT_EQ(model->selectedRecord()->processedText, QStringLiteral("Dictation number %1.").arg(29 - row));
        // The detail view updates after the model, so its text is waited for.
        EXPECT_TRUE(harness.waitFor([&] { return shownText() == model->selectedRecord()->processedText; }));
        // The selected row is scrolled into the list's view.
        const QQuickItem* selected = nullptr;
        // Only a visible row flagged isSelected counts as the selection on screen.
        for (QQuickItem* shown : rows())
            if (shown->property("isSelected").toBool() && shown->isVisible())
                selected = shown;
        ASSERT_NE(selected, nullptr);
        const QRectF place = sceneRect(selected);
        const QRectF view = sceneRect(list);
        // Half a pixel of tolerance covers fractional positions after scrolling.
        EXPECT_GE(place.top(), view.top() - 0.5);
        EXPECT_LE(place.bottom(), view.bottom() + 0.5);
    };

    // Down with nothing selected takes the first row, once the list has the keyboard.
    harness.click(rows().first());
    expectSelected(0);
    EXPECT_TRUE(list->hasActiveFocus());
    harness.pressKey(Qt::Key_Down);
    expectSelected(1);
    harness.pressKey(Qt::Key_Down);
    expectSelected(2);
    harness.pressKey(Qt::Key_Up);
    expectSelected(1);
    harness.pressKey(Qt::Key_Up);
    harness.pressKey(Qt::Key_Up);
    expectSelected(0);
    harness.pressKey(Qt::Key_End);
    expectSelected(29);
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("keyboard-end"));
    // Down on the last row leaves the selection there.
    harness.pressKey(Qt::Key_Down);
    expectSelected(29);
    harness.pressKey(Qt::Key_Home);
    expectSelected(0);
    harness.pressKey(Qt::Key_PageDown);
    ASSERT_TRUE(model->selectedRecord().has_value());
    // PageDown moves by however many rows fit, so the row is read back from the text: "Dictation
    // number 21." gives section 2 "21.", chopped to 21, row 29 - 21 = 8.
    const int paged = 29 - model->selectedRecord()->processedText.section(u' ', 2).chopped(1).toInt();
    // More than two rows shows that a page went further than single steps.
    EXPECT_GT(paged, 2);
    expectSelected(paged);
    harness.pressKey(Qt::Key_PageUp);
    expectSelected(0);

    // A search that hides the selection: back in the list by Tab, Down takes the first row it keeps.
    harness.click(harness.item(QStringLiteral("searchField")));
    // "number 1" matches dictations 1 and 10 to 19, eleven rows, and hides the selected dictation
    // 29.
    harness.typeText(QStringLiteral("number 1"));
    ASSERT_EQ(model->records()->rowCount(), 11);
    harness.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(list->hasActiveFocus());
    harness.pressKey(Qt::Key_Down);
    // The newest record the search keeps is dictation 19.
    EXPECT_EQ(model->selectedRecord()->processedText, "Dictation number 19.");
    harness.pressKey(Qt::Key_End);
    // End takes the oldest record kept, dictation 1.
    EXPECT_EQ(model->selectedRecord()->processedText, "Dictation number 1.");
}

// A long scene name, in any script, ends in an ellipsis before the record's age, which stays whole
// inside the row.
TEST_F(HistoryViewTest, ALongSceneNameEndsBeforeTheAge)
{
    // Two hundred Latin letters and a run of CJK characters repeated 22 times; both are far too
    // wide for the row.
    const QString latin = QString(u'W').repeated(200);
    const QString cjk = QString::fromUtf16(u"\u4f1a\u8bae\u7eaa\u8981\u548c\u5b63\u5ea6\u8ba1\u5212").repeated(22);
    seed({historyRecord("one", "One.", noon.addSecs(-90), latin, QStringLiteral("unknown")),
          historyRecord("two", "Two.", noon.addDuration(-3h), cjk, QStringLiteral("unknown"))});
    ASSERT_NE(open(), nullptr);
    harness.screenshot(QStringLiteral("HistoryView"), QStringLiteral("long-text"));

    const QList<QQuickItem*> shown = rows();
    ASSERT_EQ(shown.size(), 2);
    for (const QQuickItem* row : shown) {
        const QQuickItem* tag = harness.item(QStringLiteral("sceneTag"), row);
        const QQuickItem* age = harness.item(QStringLiteral("relativeDate"), row);
        EXPECT_TRUE(tag->property("truncated").toBool());
        // The age label keeps at least its implicit width, so it is never cut.
        EXPECT_GE(age->width(), age->implicitWidth());
        // The tag ends before the age begins, and the age stays inside the row's highlight.
        EXPECT_LE(sceneRect(tag).right(), sceneRect(age).left());
        EXPECT_LE(sceneRect(age).right(), sceneRect(harness.item(QStringLiteral("rowHighlight"), row)).right());
    }
    EXPECT_EQ(textOf(QStringLiteral("relativeDate"), shown[0]), "1 min. ago");
    // The cut is visual only; the tag's text property still holds the full name.
    EXPECT_EQ(textOf(QStringLiteral("sceneTag"), shown[1]), cjk);
}
