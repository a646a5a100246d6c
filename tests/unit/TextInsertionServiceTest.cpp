/*
 * Drives the paste-based text inserter on a fake clock. Each insertText writes the text to the
 * pasteboard, presses the paste key 50 ms later and lifts it 10 ms after that, then writes back
 * what the user had 300 ms after the key-up. The write-back is skipped when the user has copied
 * something else meanwhile. Pastes asked for while one runs go in order and share a single
 * write-back after the last one; the service stays busy and emits idle only after that write-back.
 * Destroying the service mid-paste lifts the key and restores at once. Further tests cover typing
 * character by character and insertion through the accessibility fake.
 */
#include "core/TextInsertionService.h"

#include "FakeAccessibility.h"
#include "FakeKeyEventSynthesizer.h"
#include "FakeOneShotTimers.h"
#include "FakePasteboard.h"
#include "QtPrinters.h"
#include "platform/QtOneShotTimers.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Event = FakeKeyEventSynthesizer::Event;
using Contents = Pasteboard::Contents;

// Times on the fake clock move in whole milliseconds, so the tests can compare exact spans such as
// 50ms.
std::chrono::milliseconds between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

// The service on a fake clock: the fakes note their times on it, and the test moves it.
class TextInsertionServiceTest : public ::testing::Test {
protected:
    TextInsertionServiceTest()
    {
        // The pasteboard and key fakes stamp their writes and events with the fake timers' time,
        // so the spans measured between them depend only on advance(), not on the wall clock.
        const auto now = [this] {
            return Clock::time_point(timers.now());
        };
        pasteboard.clock = now;
        keys.clock = now;
    }

    // Moves the clock on a millisecond at a time, letting the event loop deliver what falls due
    // meanwhile (a paste waiting for the one before it resumes through the loop).
    void elapse(std::chrono::milliseconds span)
    {
        // Events are processed before each 1 ms step. A coroutine resumed by the last step can
        // then start its next timer before the time moves on; one large advance could pass
        // deadlines that are not yet registered.
        for (std::chrono::milliseconds step{0}; step < span; ++step) {
            QCoreApplication::processEvents();
            timers.advance(1ms);
        }
        // Delivers what fell due at the last step.
        QCoreApplication::processEvents();
    }
    // Moves the clock on until the task is done; false if it is not within ten seconds.
    bool finish(const QCoro::Task<>& task)
    {
        // 10000 steps of 1 ms make the ten seconds of fake time.
        for (int step = 0; step < 10000 && !task.isReady(); ++step)
            elapse(1ms);
        return task.isReady();
    }
    void insert(const QString& text) { ASSERT_TRUE(finish(service.insertText(text))); }
    // Past the restoration of the last paste.
    void waitForRestore() { elapse(400ms); }

    // Event kinds in the order they were posted, so the assertions can compare one list.
    QList<Event::Kind> kinds() const
    {
        QList<Event::Kind> result;
        for (const Event& event : keys.events)
            result.append(event.kind);
        return result;
    }

    FakeOneShotTimers timers;
    FakePasteboard pasteboard;
    FakeKeyEventSynthesizer keys;
    FakeAccessibility accessibility;
    // Declared last, so it is destroyed before the fakes it works with.
    TextInsertionService service{pasteboard, keys, accessibility, timers};
};

} // namespace

TEST_F(TextInsertionServiceTest, PastesAfterTheWritesAndRestoresTheUsersTextLater)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    // insert returns once the task is ready, just after the key-up and before the write-back.
    insert("dictated");

    EXPECT_EQ(pasteboard.string(), "dictated") << "the call returned only after the restoration";
    ASSERT_EQ(keys.events.size(), 2);
    EXPECT_EQ(keys.events[0].kind, Event::Kind::paste);
    EXPECT_TRUE(keys.events[0].keyDown);
    EXPECT_FALSE(keys.events[1].keyDown);
    ASSERT_EQ(pasteboard.writes.size(), 1);
    // A write at t lands the key-down at t+50 and the key-up at t+60.
    EXPECT_EQ(between(pasteboard.writes[0].at, keys.events[0].at), 50ms);
    EXPECT_EQ(between(keys.events[0].at, keys.events[1].at), 10ms);

    // 299 ms leaves the dictation in place, and the next millisecond brings the restoration
    // exactly 300 ms after the key-up.
    elapse(299ms);
    EXPECT_EQ(pasteboard.string(), "dictated") << "restored before its time";
    elapse(1ms);
    EXPECT_EQ(pasteboard.string(), "user's text");
    ASSERT_EQ(pasteboard.writes.size(), 2);
    EXPECT_EQ(between(keys.events[1].at, pasteboard.writes[1].at), 300ms);
}

struct RestoreCase {
    const char* name;
    std::optional<Contents> before;
    std::optional<Contents> after;
};

class PasteboardRestoreTest : public TextInsertionServiceTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(PasteboardRestoreTest, RestoresWhatTheUserHadInAllItsFormats)
{
    // With nothing held before, there is nothing to restore and the dictated text stays.
    pasteboard.held = GetParam().before;
    insert("dictated");
    waitForRestore();
    EXPECT_EQ(pasteboard.held, GetParam().after);
}

const Contents image{{"image/png", QByteArray("\x89PNG\r\n\x1a\n-pixels", 15)}};
// These contents carry several MIME formats, so the test shows that the write-back returns every
// format and not only the text.
const Contents richText{{"text/html", "<b>bold</b>"}, {"text/plain", "bold"}};
const Contents fileList{{"text/uri-list", "file:///home/user/report.pdf\r\n"},
                        {"x-special/gnome-copied-files", "copy\nfile:///home/user/report.pdf"}};

INSTANTIATE_TEST_SUITE_P(
    Contents, PasteboardRestoreTest,
    ::testing::Values(RestoreCase{"NothingLeavesTheDictatedText", std::nullopt, FakePasteboard::plainText("dictated")},
                      RestoreCase{"EmptyText", FakePasteboard::plainText(""), FakePasteboard::plainText("")},
                      RestoreCase{"ImageOnly", image, image}, RestoreCase{"RichText", richText, richText},
                      RestoreCase{"FileList", fileList, fileList}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextInsertionServiceTest, EmptyTextIsWrittenAndPastedAsWell)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    insert("");
    // The empty text is written like any other, and the paste key still goes down and up.
    EXPECT_EQ(pasteboard.writes.front().contents, FakePasteboard::plainText(""));
    EXPECT_EQ(kinds(), QList({Event::Kind::paste, Event::Kind::paste}));
}

class SecondPasteTest : public TextInsertionServiceTest, public ::testing::WithParamInterface<int> {};

// With a gap of 270 ms, the first paste's restoration falls due while the second one waits to paste.
TEST_P(SecondPasteTest, BeforeTheRestorationEndsWithTheUsersContent)
{
    // Example with a 270 ms gap: the second paste is written at 270 and keyed at 320, while the
    // first's write-back fell due at 300. With 100 ms the second write comes before it is due. In
    // both cases the writes are "first", "second" and then the image.
    pasteboard.held = image;
    insert("first");
    elapse(std::chrono::milliseconds(GetParam()));
    insert("second");
    waitForRestore();

    EXPECT_EQ(pasteboard.held, image);
    ASSERT_EQ(pasteboard.writes.size(), 3) << "one restoration, after the second paste";
    EXPECT_EQ(pasteboard.writes[1].contents, FakePasteboard::plainText("second"));
    // The single write-back is timed from the second paste's key-up.
    EXPECT_EQ(between(keys.events.last().at, pasteboard.writes[2].at), 300ms);
}

INSTANTIATE_TEST_SUITE_P(GapsInMilliseconds, SecondPasteTest, ::testing::Values(100, 270));

TEST_F(TextInsertionServiceTest, OverlappingPastesNeverRestoreADictatedText)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    QCoro::Task<> first = service.insertText("first");
    elapse(20ms);
    // Asked at 20 ms, while the first still waits for its key at 50 ms.
    QCoro::Task<> second = service.insertText("second");
    ASSERT_TRUE(finish(first));
    ASSERT_TRUE(finish(second));
    waitForRestore();

    EXPECT_EQ(pasteboard.string(), "user's text");
    // Every write after the two dictations puts back the user's text, never "first".
    for (const FakePasteboard::Write& write : pasteboard.writes.mid(2))
        EXPECT_EQ(write.contents, FakePasteboard::plainText("user's text"));
}

struct OverlapCase {
    const char* name;
    // When the second paste is asked for, after the first.
    std::chrono::milliseconds gap;
};

class OverlappingPastesTest : public TextInsertionServiceTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    // What the pasteboard held as each paste key went down and came up.
    QStringList pastedAtEachKey() const { return m_pasted; }

    void SetUp() override
    {
        // Records what the pasteboard holds at each key event, to show that each paste's own text
        // is there while its key is down and up.
        keys.onEvent = [this](const Event&) {
            m_pasted.append(pasteboard.string().value_or("(nothing)"));
        };
    }

private:
    QStringList m_pasted;
};

TEST_P(OverlappingPastesTest, RunOneAfterAnotherInTheOrderAskedAndEndWithTheUsersText)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    QCoro::Task<> first = service.insertText("first");
    elapse(GetParam().gap);
    QCoro::Task<> second = service.insertText("second");
    QCoro::Task<> third = service.insertText("third");
    ASSERT_TRUE(finish(first));
    ASSERT_TRUE(finish(second));
    ASSERT_TRUE(finish(third));

    EXPECT_EQ(pastedAtEachKey(), QStringList({"first", "first", "second", "second", "third", "third"}));
    ASSERT_EQ(keys.events.size(), 6);
    ASSERT_GE(pasteboard.writes.size(), 3);
    // For paste 1, writes[1] is "second", events[2] is its key-down and events[1] is the first
    // paste's key-up; paste 2 checks "third" against events[4] and events[3].
    for (qsizetype paste = 1; paste < 3; ++paste) {
        // Each paste still waits its full time between its own write and its key.
        EXPECT_EQ(between(pasteboard.writes[paste].at, keys.events[2 * paste].at), 50ms);
        EXPECT_LE(keys.events[2 * paste - 1].at, pasteboard.writes[paste].at) << "written before the last key-up";
    }
    waitForRestore();
    EXPECT_EQ(pasteboard.string(), "user's text");
    // Three dictation writes and one write-back.
    EXPECT_EQ(pasteboard.writes.size(), 4) << "one restoration, after the last paste";
}

// Asked at once, while the first waits to paste, and while its key is down.
INSTANTIATE_TEST_SUITE_P(Gaps, OverlappingPastesTest,
                         ::testing::Values(OverlapCase{"AtOnce", 0ms}, OverlapCase{"BeforeTheKey", 20ms},
                                           OverlapCase{"WhileTheKeyIsDown", 55ms}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CopiedMeanwhileCase {
    const char* name;
    // When the user copies, after the first paste was asked for.
    std::chrono::milliseconds copiedAfter;
    // Whether a second paste follows, 150 ms after the first.
    bool secondPaste;
};

class CopiedMeanwhileTest : public TextInsertionServiceTest,
                            public ::testing::WithParamInterface<CopiedMeanwhileCase> {};

TEST_P(CopiedMeanwhileTest, WhatTheUserCopiedAfterThePasteIsKept)
{
    // Held before the paste, so the image is what a write-back would return if the copy were
    // ignored.
    pasteboard.held = image;
    QCoro::Task<> first = service.insertText("first");
    elapse(GetParam().copiedAfter);
    // A copy made elsewhere replaces the pasteboard's contents.
    pasteboard.copyElsewhere(richText);
    if (GetParam().secondPaste) {
        // The second paste comes 150 ms after the first whatever the copy time.
        elapse(150ms - GetParam().copiedAfter);
        insert("second");
    }
    ASSERT_TRUE(finish(first));
    waitForRestore();

    EXPECT_EQ(pasteboard.held, richText) << "the restoration overwrote the user's copy";
    // Without a second paste, no write-back follows the copy. With one, the third write puts back
    // the copied rich text, not the image.
    EXPECT_EQ(pasteboard.writes.size(), GetParam().secondPaste ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Times, CopiedMeanwhileTest,
                         ::testing::Values(CopiedMeanwhileCase{"BeforeTheRestoration", 200ms, false},
                                           CopiedMeanwhileCase{"BetweenTwoPastes", 100ms, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On Qt's timers, as the program pastes.
TEST_F(TextInsertionServiceTest, WaitsLeaveTheEventLoopRunning)
{
    QtOneShotTimers qtTimers;
    TextInsertionService onQtTimers{pasteboard, keys, accessibility, qtTimers};
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5ms);
    // waitFor runs an event loop until the paste finishes, about 60 ms of real time with the
    // ticker firing every 5 ms.
    QCoro::waitFor(onQtTimers.insertText("dictated"));
    // About 12 ticks; a loop blocked through the waits would see one late tick at most.
    EXPECT_GE(ticks, 4) << "the event loop was blocked while the paste waited";
}

TEST_F(TextInsertionServiceTest, EventsThatCannotBeMadeAreSkippedSilently)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    // The fake records no event it fails to make; the paste still finishes and the write-back
    // still happens.
    keys.failEvents = true;
    insert("dictated");
    EXPECT_TRUE(keys.events.isEmpty());
    waitForRestore();
    EXPECT_EQ(pasteboard.string(), "user's text");
}

TEST_F(TextInsertionServiceTest, KeyComesUpEvenWhenTheServiceGoesAwayWhileItIsDown)
{
    auto owned = std::make_unique<TextInsertionService>(pasteboard, keys, accessibility, timers);
    // The service is destroyed from inside its own key-down; its destructor must still post the
    // key-up.
    keys.onEvent = [&owned](const Event& event) {
        if (event.keyDown)
            owned.reset();
    };
    QCoro::Task<> paste = owned->insertText("dictated");
    elapse(150ms);

    ASSERT_EQ(keys.events.size(), 2);
    EXPECT_FALSE(keys.events[1].keyDown);
}

TEST_F(TextInsertionServiceTest, ServiceGoneBeforeThePastePostsNothing)
{
    auto owned = std::make_unique<TextInsertionService>(pasteboard, keys, accessibility, timers);
    QCoro::Task<> paste = owned->insertText("dictated");
    // Destroyed during the 50 ms wait before the key, so no key is ever posted.
    owned.reset();
    elapse(150ms);
    EXPECT_TRUE(keys.events.isEmpty());
}

TEST_F(TextInsertionServiceTest, ServiceGoneWhilePastesWaitForTheirTurnEndsThemAll)
{
    auto owned = std::make_unique<TextInsertionService>(pasteboard, keys, accessibility, timers);
    QCoro::Task<> first = owned->insertText("first");
    QCoro::Task<> second = owned->insertText("second");
    QCoro::Task<> third = owned->insertText("third");
    elapse(20ms);
    // Destroyed while the first waits for its key and the others wait their turn. All three tasks
    // still finish. Only the first text reaches the pasteboard, and no key is posted.
    owned.reset();
    EXPECT_TRUE(finish(first));
    EXPECT_TRUE(finish(second));
    EXPECT_TRUE(finish(third));
    EXPECT_TRUE(keys.events.isEmpty());
    EXPECT_EQ(pasteboard.writes.size(), 1);
}

// Quitting waits while the service is busy: from the first paste until the user's content is back.
TEST_F(TextInsertionServiceTest, IsBusyFromThePasteUntilTheUsersContentIsBack)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    QList<std::optional<QString>> idleWith;
    QList<Clock::time_point> idleAt;
    // Records what the pasteboard holds and the time at each idle emission.
    QObject::connect(&service, &TextInsertionService::idle, [&] {
        idleWith.append(pasteboard.string());
        idleAt.append(Clock::time_point(timers.now()));
    });
    EXPECT_FALSE(service.isBusy());
    QCoro::Task<> first = service.insertText("first");
    EXPECT_TRUE(service.isBusy());
    ASSERT_TRUE(finish(first));
    // 100 ms is less than the 300 ms before the write-back, so the first paste's restoration is
    // still pending.
    elapse(100ms);
    EXPECT_TRUE(service.isBusy()) << "idle between a paste and its restoration";
    // The second paste takes over the pending write-back, which is then timed from its own key-up.
    QCoro::Task<> second = service.insertText("second");
    ASSERT_TRUE(finish(second));
    const Clock::time_point lastKeyUp = keys.events.last().at;

    elapse(299ms);
    EXPECT_TRUE(service.isBusy());
    EXPECT_TRUE(idleAt.isEmpty());
    elapse(1ms);
    EXPECT_FALSE(service.isBusy());
    // Exactly one idle, emitted after the user's text is back.
    EXPECT_EQ(idleWith, QList<std::optional<QString>>({"user's text"}));
    EXPECT_EQ(idleAt, QList<Clock::time_point>({lastKeyUp + 300ms}));
}

struct GoneCase {
    const char* name;
    std::chrono::milliseconds after;
    // Key events expected once the service is gone: none before the key at 50 ms, and down plus up
    // at 55 ms and 100 ms.
    qsizetype keyEvents;

    friend void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }
};

class GoneMidPasteTest : public TextInsertionServiceTest, public ::testing::WithParamInterface<GoneCase> {};

// The program ends with a paste under way, which its event loop no longer finishes: the key comes up
// and the user's content comes back as the service goes, not later and not never.
TEST_P(GoneMidPasteTest, TheKeyComesUpAndTheUsersContentComesBackAtOnce)
{
    pasteboard.held = FakePasteboard::plainText("user's text");
    auto owned = std::make_unique<TextInsertionService>(pasteboard, keys, accessibility, timers);
    QCoro::Task<> paste = owned->insertText("dictated");
    elapse(GetParam().after);
    owned.reset();

    // The user's text is written back inside reset, with no event loop turn.
    EXPECT_EQ(pasteboard.string(), "user's text");
    ASSERT_EQ(keys.events.size(), GetParam().keyEvents);
    if (!keys.events.isEmpty()) {
        EXPECT_FALSE(keys.events.last().keyDown) << "the paste key stays down";
    }
    const qsizetype writes = pasteboard.writes.size();
    // Nothing is posted or written afterwards, so no timer survives the service.
    elapse(400ms);
    EXPECT_EQ(keys.events.size(), GetParam().keyEvents);
    EXPECT_EQ(pasteboard.writes.size(), writes);
}

INSTANTIATE_TEST_SUITE_P(Moments, GoneMidPasteTest,
                         ::testing::Values(GoneCase{"BeforeTheKey", 20ms, 0}, GoneCase{"WhileTheKeyIsDown", 55ms, 2},
                                           GoneCase{"BeforeTheRestoration", 100ms, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextInsertionServiceTest, TypesOneUserPerceivedCharacterAtATime)
{
    const QString decomposed = QStringLiteral("e\u0301");
    const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD");
    // insertTextViaKeyboard sends each user-perceived character as one character event, however
    // many code points it has.
    ASSERT_TRUE(finish(service.insertTextViaKeyboard("a\u00e9" + thumbsUp + decomposed + "\n")));

    const QStringList expected{"a", QStringLiteral("\u00e9"), thumbsUp, decomposed, "\n"};
    ASSERT_EQ(keys.events.size(), 2 * expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Event& down = keys.events[2 * i];
        const Event& up = keys.events[2 * i + 1];
        EXPECT_EQ(down.kind, Event::Kind::character);
        EXPECT_TRUE(down.keyDown);
        EXPECT_EQ(down.character, expected[i]);
        EXPECT_FALSE(up.keyDown);
        if (i > 0) {
            // Each key-down follows the previous key-up by 1 ms.
            EXPECT_EQ(between(keys.events[2 * i - 1].at, down.at), 1ms);
        }
    }
    // Typing leaves the pasteboard untouched.
    EXPECT_TRUE(pasteboard.writes.isEmpty());
}

struct AccessibilityCase {
    const char* name;
    std::optional<FakeAccessibility::Field> field;
    bool replaced;
    QString valueAfterReplace;
    bool inserted;
    QString valueAfterInsert;
};

class AccessibilityInsertionTest : public TextInsertionServiceTest,
                                   public ::testing::WithParamInterface<AccessibilityCase> {};

TEST_P(AccessibilityInsertionTest, ReplacesTheValueOrTheSelectionOfTheFocusedElement)
{
    accessibility.focused = GetParam().field;
    // insertViaAccessibility replaces the whole value of a focused field that does not refuse,
    // whether or not it has a selection.
    EXPECT_EQ(service.insertViaAccessibility("new"), GetParam().replaced);
    if (accessibility.focused) {
        EXPECT_EQ(accessibility.focused->value, GetParam().valueAfterReplace);
    }

    // The field is set again because the first call changed its value.
    accessibility.focused = GetParam().field;
    // insertAtCursor needs a selection range and puts the text in its place.
    EXPECT_EQ(service.insertAtCursor("new"), GetParam().inserted);
    if (accessibility.focused) {
        EXPECT_EQ(accessibility.focused->value, GetParam().valueAfterInsert);
    }
}

using Field = FakeAccessibility::Field;
INSTANTIATE_TEST_SUITE_P(
    Elements, AccessibilityInsertionTest,
    ::testing::Values(
        AccessibilityCase{"NoFocusedElement", std::nullopt, false, {}, false, {}},
        AccessibilityCase{"Selection", Field{"an old text", std::pair(3, 3)}, true, "new", true, "an new text"},
        AccessibilityCase{"Caret", Field{"ab", std::pair(1, 0)}, true, "new", true, "anewb"},
        AccessibilityCase{"NoTextSelection", Field{"label", std::nullopt}, true, "new", false, "label"},
        AccessibilityCase{"Refuses", Field{"locked", std::pair(0, 0), true}, false, "locked", false, "locked"}),
    [](const auto& info) { return std::string(info.param.name); });
