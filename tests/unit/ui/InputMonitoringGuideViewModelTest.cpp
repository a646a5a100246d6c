/*
 * Tests the input-monitoring guide's view model, and the hotkey detector's permission panel,
 * against a fake key-event monitor, URL opener and one-shot timers. The fixture builds the guide
 * lazily on first use. A test can therefore set the permission before construction, and can
 * destroy the guide and build a new one through m_guide. Each state the guide shows is captured as
 * a GuideLook and compared with one of three expected looks. Timed behaviour moves only when the
 * fake timers are advanced, and closes and grants count what the guide hands back through its
 * Actions callbacks.
 */
#include "ui/permissions/InputMonitoringGuideViewModel.h"

#include "FakeKeyEventMonitor.h"
#include "FakeOneShotTimers.h"
#include "FakeUrlOpener.h"
#include "QtPrinters.h"
#include "ui/permissions/InputMonitoringPermissionModel.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The exact string both models are expected to hand to the URL opener, compared with what the fake
// records.
const QString listenEventPage =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent");

// What the guide shows in one of its states.
struct GuideLook {
    bool hasPermission;
    bool isChecking;
    QString iconSymbol;
    QString title;
    QString checkButtonText;
    QString closeButtonText;

    // The defaulted comparison lets EXPECT_EQ compare whole looks, and PrintTo makes gtest print
    // both looks field by field when they differ.
    friend bool operator==(const GuideLook&, const GuideLook&) = default;
    friend void PrintTo(const GuideLook& look, std::ostream* out)
    {
        *out << "{granted " << look.hasPermission << ", checking " << look.isChecking << ", "
             << look.iconSymbol.toStdString() << ", " << look.title.toStdString() << ", "
             << look.checkButtonText.toStdString() << ", " << look.closeButtonText.toStdString() << "}";
    }
};

// notGranted and checking differ only in isChecking and the check button's text, while granted
// also changes the icon, the title and the close button.
const GuideLook notGranted{
    false, false, "keyboard.badge.ellipsis", "Input Monitoring Required", "I've Enabled It", "Skip for Now"};
const GuideLook checking{false,         true,          "keyboard.badge.ellipsis", "Input Monitoring Required",
                         "Checking...", "Skip for Now"};
const GuideLook granted{true, false, "checkmark.circle.fill", "Permission Granted!", "I've Enabled It", "Close"};

// The guide over a permission the test grants and a clock the test moves, counting what it hands
// back to its host.
class InputMonitoringGuideViewModelTest : public ::testing::Test {
protected:
    // Every test starts denied; a test that wants the permission granted sets listenAccess before
    // or after the guide is built.
    InputMonitoringGuideViewModelTest() { permission.listenAccess = false; }

    InputMonitoringGuideViewModel& guide()
    {
        // Built on first call rather than in the constructor, so m_guide.reset() followed by
        // guide() yields a fresh guide over the same fakes.
        if (!m_guide) {
            // The callbacks only count, so a test reads closes and grants to see how often the
            // guide handed back.
            m_guide = std::make_unique<InputMonitoringGuideViewModel>(
                InputMonitoringGuideViewModel::Actions{.onClose = [this] { ++closes; },
                                                       .onPermissionGranted =
                                                           [this] {
                                                               ++grants;
                                                           }},
                InputMonitoringGuideViewModel::Services{.permission = permission, .urls = urls, .timers = timers});
        }
        return *m_guide;
    }

    GuideLook look()
    {
        // Each getter goes through guide(), so taking a look also builds the guide if it does not
        // exist yet.
        return {guide().hasPermission(), guide().isChecking(),      guide().iconSymbol(),
                guide().title(),         guide().checkButtonText(), guide().closeButtonText()};
    }

    FakeKeyEventMonitor permission;
    FakeUrlOpener urls;
    FakeOneShotTimers timers;
    int closes = 0;
    int grants = 0;
    std::unique_ptr<InputMonitoringGuideViewModel> m_guide;
};

TEST_F(InputMonitoringGuideViewModelTest, StartsNotGrantedAndReadsThePermissionWhenShown)
{
    // Granted before the guide exists, to show that building it and reading its look do not
    // consult the monitor.
    permission.listenAccess = true;
    EXPECT_EQ(look(), notGranted) << "nothing is read before the view is shown";

    guide().appear();
    EXPECT_EQ(look(), granted);
    EXPECT_EQ(grants, 0) << "an open guide that finds the permission waits for Continue";
    EXPECT_EQ(timers.pendingCount(), 0);
    EXPECT_EQ(permission.accessRequests, 0) << "the guide never asks the user itself";

    // Continue hands back exactly once, through onPermissionGranted, and does not close.
    guide().continueWithPermission();
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(InputMonitoringGuideViewModelTest, ACheckWithoutThePermissionGoesBackToIdleAfterHalfASecond)
{
    guide().appear();
    EXPECT_EQ(look(), notGranted);

    guide().checkPermissionManually();
    EXPECT_EQ(look(), checking);
    // The button is disabled meanwhile; a press that reaches the model all the same starts nothing.
    guide().checkPermissionManually();
    // The repeated press left the count at the single timer the first press started.
    EXPECT_EQ(timers.pendingCount(), 1);

    // At 499 ms the guide is still checking; the 500th ms fires the timer, which reads the
    // still-denied permission and returns to notGranted.
    timers.advance(499ms);
    EXPECT_EQ(look(), checking);
    timers.advance(1ms);
    EXPECT_EQ(look(), notGranted);

    // A long wait with nothing handed back shows no further timer was left pending.
    timers.advance(10s);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(InputMonitoringGuideViewModelTest, ACheckAfterGrantingShowsTheGrantedStateThenHandsBackHalfASecondLater)
{
    guide().appear();
    guide().checkPermissionManually();
    // The user grants while the check waits: the reading at 0.5 s finds it.
    timers.advance(300ms);
    // Granted at 300 ms, after the check began but before its reading.
    permission.listenAccess = true;
    EXPECT_EQ(look(), checking) << "the permission is read only when the check ends";

    // At 500 ms the reading finds the permission; grants stays 0 because the hand-back waits on a
    // second 500 ms timer.
    timers.advance(200ms);
    EXPECT_EQ(look(), granted);
    EXPECT_EQ(grants, 0);

    // The hand-back fires at 1000 ms after the check began (500 + 500), and only once.
    timers.advance(499ms);
    EXPECT_EQ(grants, 0);
    timers.advance(1ms);
    EXPECT_EQ(grants, 1);
    timers.advance(10s);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(InputMonitoringGuideViewModelTest, AGuideThatGoesMidCheckHandsNothingBack)
{
    guide().appear();
    guide().checkPermissionManually();
    permission.listenAccess = true;
    timers.advance(500ms);
    ASSERT_EQ(look(), granted);
    ASSERT_EQ(timers.pendingCount(), 1);

    // Destroying the guide cancels the pending hand-back timer, as pendingCount drops to 0, so
    // advancing calls nothing.
    m_guide.reset();
    EXPECT_EQ(timers.pendingCount(), 0);
    timers.advance(1s);
    EXPECT_EQ(grants, 0);

    // Nor does one that goes before its check has read anything.
    guide().checkPermissionManually();
    // This guide was built by guide() with no appear and is destroyed before its first 500 ms
    // timer fires.
    m_guide.reset();
    timers.advance(2s);
    EXPECT_EQ(grants, 0);
}

TEST_F(InputMonitoringGuideViewModelTest, OpensTheSettingsPageWithoutReadingThePermissionAgain)
{
    guide().appear();
    permission.listenAccess = true;
    // Opening the page neither reads the permission nor schedules a timer, so the look stays
    // notGranted though access is now granted.
    guide().openSystemSettings();
    EXPECT_EQ(urls.opened, QStringList{listenEventPage});
    EXPECT_EQ(look(), notGranted) << "the user comes back and asks for a check";
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(InputMonitoringGuideViewModelTest, TheLastButtonClosesInEitherState)
{
    guide().appear();
    guide().close();
    permission.listenAccess = true;
    guide().checkPermissionManually();
    timers.advance(500ms);
    // The first close is while not granted, the second after the check found the permission; the
    // timers never pass 500 ms, so the hand-back at 1000 ms has not fired.
    guide().close();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(grants, 0) << "the close came before the hand-back";
}

// The hotkey key detector's panel reads the permission once, when shown.
class InputMonitoringPermissionModelTest : public ::testing::TestWithParam<bool> {
protected:
    FakeKeyEventMonitor permission;
    FakeUrlOpener urls;
    // Declared after the two fakes, so both are constructed before panel is initialised with them.
    InputMonitoringPermissionModel panel{permission, urls};
};

TEST_P(InputMonitoringPermissionModelTest, ShowsThePermissionAsReadWhenShown)
{
    // Runs once with the permission granted and once denied, from ::testing::Bool().
    const bool grantedNow = GetParam();
    permission.listenAccess = grantedNow;
    // Before checkPermission the panel reports not granted, whatever the monitor holds.
    EXPECT_FALSE(panel.hasPermission());
    panel.checkPermission();
    EXPECT_EQ(panel.hasPermission(), grantedNow);
    EXPECT_EQ(panel.symbol(), grantedNow ? "checkmark.circle.fill" : "keyboard");
    EXPECT_EQ(panel.title(), grantedNow ? "Permission Granted" : "Input Monitoring Required");

    // No second reading by itself, not even after the settings were opened.
    permission.listenAccess = !grantedNow;
    panel.openInputMonitoringSettings();
    EXPECT_EQ(panel.hasPermission(), grantedNow);
    EXPECT_EQ(urls.opened, QStringList{listenEventPage});
    // Neither model asks the monitor for access; accessRequests stays 0.
    EXPECT_EQ(permission.accessRequests, 0);
}

// With no name generator, gtest names the two instances by index.
INSTANTIATE_TEST_SUITE_P(BothAnswers, InputMonitoringPermissionModelTest, ::testing::Bool());

} // namespace
