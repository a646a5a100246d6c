/*
 * Tests PastePromptPresenter, which shows a card holding dictated text that dismisses itself after
 * five seconds, offers a Copy button and links to the full version. show() and hide() only queue
 * their work on the main thread, so effects appear after the event loop turns; settle() runs that
 * queue and any pending deletes of replaced cards. FakeOneShotTimers is advanced by hand, so the
 * five-second dismissal and the two-second "Copied!" state are checked to the millisecond. Each
 * showing owns its card and its timers, and a replaced card is deleted without reporting a
 * dismissal.
 */
#include "ui/pasteprompt/PastePromptPresenter.h"

#include "FakeOneShotTimers.h"
#include "FakePasteboard.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "QtPrinters.h"
#include "ui/pasteprompt/PastePromptViewModel.h"
#include "ui/pasteprompt/PastePromptWindowController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs what show() and hide() queued, and deletes what was left to delete.
void settle()
{
    // Runs the show and hide calls that were queued to the main thread.
    QCoreApplication::processEvents();
    // processEvents alone does not run deleteLater requests here, so they are sent explicitly; the
    // tests that check a replaced card is deleted rely on this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PastePromptPresenterTest : public ::testing::Test {
protected:
    // Shows `text` and counts how often its showing reports a dismissal.
    void show(const QString& text, int* dismissals = nullptr)
    {
        // With no counter an empty callback is passed, so the showing has no one to report to.
        presenter.show(text,
                       dismissals ? std::function<void()>([dismissals] { ++*dismissals; }) : std::function<void()>());
        settle();
    }

    PastePromptViewModel& card() const
    {
        // A missing card records a test failure, but the dereference below still happens.
        EXPECT_NE(presenter.card(), nullptr);
        return *presenter.card();
    }

    FakePasteboard pasteboard;
    FakeUrlOpener urlOpener;
    FakeSystemLog log;
    FakeOneShotTimers timers;
    // Declared last, so it is destroyed before the fakes it was given.
    PastePromptPresenter presenter{{pasteboard, urlOpener, log, timers}};
};

} // namespace

TEST_F(PastePromptPresenterTest, ShowsOnTheNextTurnOfTheEventLoopAndDismissesItselfAfterFiveSeconds)
{
    int dismissals = 0;
    // Called directly rather than through the helper, so the state before the event loop turns can
    // be checked.
    presenter.show("dictated text", [&dismissals] { ++dismissals; });
    EXPECT_FALSE(presenter.isShown()) << "show() only queues the work";
    EXPECT_EQ(presenter.card(), nullptr);

    settle();
    ASSERT_TRUE(presenter.isShown());
    EXPECT_EQ(card().text(), "dictated text");
    EXPECT_FALSE(card().copied());
    EXPECT_EQ(card().copyTitle(), "Copy");
    EXPECT_EQ(card().copySymbol(), "doc.on.doc");

    // At 4999 ms the card is still up; the dismissal fires at exactly 5000 ms.
    timers.advance(4999ms);
    EXPECT_TRUE(presenter.isShown());
    EXPECT_EQ(dismissals, 0);
    timers.advance(1ms);
    EXPECT_FALSE(presenter.isShown());
    EXPECT_EQ(dismissals, 1);
    // The one-shot dismissal timer has fired and nothing else is waiting.
    EXPECT_EQ(timers.pendingCount(), 0);
    // The card stays for the next showing to replace.
    EXPECT_EQ(card().text(), "dictated text");
}

TEST_F(PastePromptPresenterTest, ASecondShowReplacesTheCardAndRestartsTheFiveSeconds)
{
    int firstDismissals = 0;
    int secondDismissals = 0;
    show("first", &firstDismissals);
    const QPointer<PastePromptViewModel> first = presenter.card();
    // Three seconds into the first showing. The second show restarts the count, so the card now
    // ends at 8 s on the fake clock instead of 5 s.
    timers.advance(3s);
    show("second", &secondDismissals);

    EXPECT_TRUE(presenter.isShown());
    EXPECT_EQ(card().text(), "second");
    EXPECT_TRUE(first.isNull()) << "the replaced card is deleted";
    timers.advance(4999ms);
    EXPECT_TRUE(presenter.isShown()) << "the first showing's timer no longer counts";
    timers.advance(1ms);
    EXPECT_FALSE(presenter.isShown());
    EXPECT_EQ(secondDismissals, 1);
    EXPECT_EQ(firstDismissals, 0) << "a replaced showing never reports a dismissal";
}

TEST_F(PastePromptPresenterTest, ShowThenHideAtOnceShowsTheCardAndTakesItAwayInTheOrderOfTheCalls)
{
    int dismissals = 0;
    QSignalSpy shownChanges(&presenter, &PastePromptPresenter::shownChanged);
    presenter.show("text", [&dismissals] { ++dismissals; });
    // hide is queued behind show, and the same settle runs both in order.
    presenter.hide();
    settle();

    EXPECT_EQ(shownChanges.size(), 2) << "shown, then hidden";
    EXPECT_FALSE(presenter.isShown());
    EXPECT_EQ(card().text(), "text");
    // The hide cancelled the dismissal, and a hide from outside reports nothing to the caller.
    timers.advance(10s);
    EXPECT_EQ(dismissals, 0);
}

// How a showing ends, and whether its caller hears of it.
struct Ending {
    const char* name;
    // Ends a showing given the timers, the presenter and its current card.
    std::function<void(FakeOneShotTimers&, PastePromptPresenter&, PastePromptViewModel&)> end;
    int dismissals;
    bool pageOpened;
};

class PastePromptEndingTest : public PastePromptPresenterTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PastePromptEndingTest, HidesTheCardAtOnceAndToldTheCallerOnlyWhenItDismissedItself)
{
    int dismissals = 0;
    show("text", &dismissals);
    GetParam().end(timers, presenter, card());

    EXPECT_FALSE(presenter.isShown());
    EXPECT_EQ(dismissals, GetParam().dismissals);
    EXPECT_EQ(urlOpener.opened,
              GetParam().pageOpened ? QStringList{PastePromptPresenter::fullVersionDownloadUrl()} : QStringList{});
    // Nothing is left to fire afterwards.
    timers.advance(10s);
    EXPECT_FALSE(presenter.isShown());
    EXPECT_EQ(dismissals, GetParam().dismissals);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PastePromptEndingTest,
    ::testing::Values(Ending{"timer", [](FakeOneShotTimers& timers, auto&, auto&) { timers.advance(5s); }, 1, false},
                      Ending{"closeButton", [](auto&, auto&, PastePromptViewModel& card) { card.dismiss(); }, 1, false},
                      Ending{"link", [](auto&, auto&, PastePromptViewModel& card) { card.getFullVersion(); }, 0, true},
                      Ending{"hideFromOutside",
                             [](auto&, PastePromptPresenter& presenter, auto&) {
                                 presenter.hide();
                                 settle();
                             },
                             0, false}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(PastePromptPresenterTest, CopyPutsTheTextOnThePasteboardAgainAndSaysCopiedForTwoSeconds)
{
    // Preloaded with other text so the copy can be seen to overwrite it.
    pasteboard.held = FakePasteboard::plainText("something else");
    show("dictated");
    QSignalSpy copiedChanges(&card(), &PastePromptViewModel::copiedChanged);

    card().copy();
    EXPECT_EQ(pasteboard.string(), "dictated");
    EXPECT_EQ(log.lines(), QStringList{"[PastePrompt] Text copied to clipboard"});
    EXPECT_TRUE(card().copied());
    EXPECT_EQ(card().copyTitle(), "Copied!");
    EXPECT_EQ(card().copySymbol(), "checkmark");
    EXPECT_TRUE(presenter.isShown()) << "copying does not hide the card";

    // The copied state runs on its own timer and lasts exactly 2000 ms.
    timers.advance(1999ms);
    EXPECT_TRUE(card().copied());
    timers.advance(1ms);
    EXPECT_FALSE(card().copied());
    EXPECT_EQ(card().copyTitle(), "Copy");
    EXPECT_EQ(copiedChanges.size(), 2);
}

TEST_F(PastePromptPresenterTest, ACopyNearTheEndNeitherExtendsTheFiveSecondsNorOutlivesItsCard)
{
    int dismissals = 0;
    show("dictated", &dismissals);
    // A copy at 4 s would revert at 6 s, which is after the card's dismissal at 5 s.
    timers.advance(4s);
    card().copy();

    timers.advance(1s);
    EXPECT_FALSE(presenter.isShown());
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(card().copied()) << "the card goes away still saying Copied!";
    // The copy timer still fires after the card has been hidden, and returns it to Copy.
    timers.advance(1s);
    EXPECT_FALSE(card().copied());
}

TEST_F(PastePromptPresenterTest, EachCopyTurnsBackTwoSecondsAfterItselfSoASecondPressEndsEarly)
{
    show("dictated");
    QSignalSpy copiedChanges(&card(), &PastePromptViewModel::copiedChanged);
    card().copy();
    timers.advance(1s);
    // The second copy at 1 s would revert at 3 s, but the first copy's timer clears the state at 2
    // s.
    card().copy();
    EXPECT_EQ(pasteboard.writes.size(), 2);

    timers.advance(1s);
    EXPECT_FALSE(card().copied()) << "two seconds after the first press";
    timers.advance(1s);
    EXPECT_FALSE(card().copied());
    // The second press emits nothing because the card was already showing Copied!.
    EXPECT_EQ(copiedChanges.size(), 2) << "Copied! on the first press, Copy again two seconds later";
}

TEST_F(PastePromptPresenterTest, TheTimersOfAReplacedCardGoWithIt)
{
    show("first");
    card().copy();
    // Two copies leave two revert timers pending on the first card.
    card().copy();
    show("second");
    EXPECT_EQ(timers.pendingCount(), 1) << "only the second showing's dismissal is left";

    timers.advance(3s);
    // Three seconds on, no leftover copy timer has touched the new card.
    EXPECT_FALSE(card().copied());
    EXPECT_TRUE(presenter.isShown());
}

TEST_F(PastePromptPresenterTest, ShowAndHideMayBeCalledFromAnyThreadAndRunInTheirOrder)
{
    int dismissals = 0;
    // Both shows are queued to the main thread in call order, so the later one is the one left
    // showing.
    std::thread worker([this, &dismissals] {
        presenter.show("first", {});
        presenter.show("from a worker", [&dismissals] { ++dismissals; });
    });
    worker.join();
    // Nothing happens until the main thread processes its queue.
    EXPECT_FALSE(presenter.isShown());
    ASSERT_TRUE(QTest::qWaitFor([this] { return presenter.isShown(); }, 2000));
    settle();
    EXPECT_EQ(card().text(), "from a worker");
    // The card is created on the main thread even when a worker asked for it.
    EXPECT_EQ(card().thread(), QCoreApplication::instance()->thread());

    std::thread([this] { presenter.hide(); }).join();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !presenter.isShown(); }, 2000));
    EXPECT_EQ(dismissals, 0);
}

TEST_F(PastePromptPresenterTest, AReplacedCardThatIsStillAboutEndsNothing)
{
    int firstDismissals = 0;
    show("first", &firstDismissals);
    const QPointer<PastePromptViewModel> first = presenter.card();
    // Called without the helper's settle, so the replaced card has not been deleted yet.
    presenter.show("second", {});
    // The replaced card is deleted later; until then a click may still reach it.
    QCoreApplication::processEvents();
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(card().text(), "second");

    // A click on the stale card does not end the current showing or report the old dismissal.
    first->dismiss();
    EXPECT_TRUE(presenter.isShown()) << "the second card stays up";
    EXPECT_EQ(firstDismissals, 0);
    first->getFullVersion();
    EXPECT_TRUE(presenter.isShown());
    EXPECT_EQ(urlOpener.opened.size(), 1) << "the page opens all the same";
}

TEST(PastePromptWindowControllerTest, TheSharedPromptIsOneAndLivesOnTheMainThreadWhoeverAsksFirst)
{
    PastePromptWindowController* fromWorker = nullptr;
    // The first access comes from a worker thread.
    std::thread([&fromWorker] { fromWorker = &PastePromptWindowController::shared(); }).join();
    EXPECT_EQ(fromWorker, &PastePromptWindowController::shared());
    // The instance belongs to the main thread even though a worker created it.
    EXPECT_EQ(fromWorker->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(fromWorker->presenter().thread(), QCoreApplication::instance()->thread());
}
