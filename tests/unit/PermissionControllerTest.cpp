#include "shell/PermissionController.h"

#include "ShellStandIns.h"

#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Alert = AlertPresenter::Alert;
using Status = MicrophoneAccess::AuthorizationStatus;
using Tint = TrayIcon::Tint;

// The icon shown when the microphone is usable, against the one for every other status.
const TrayIcon::Look grantedLook{QStringLiteral("waveform"), Tint::green, QStringLiteral("Sondrel")};
const TrayIcon::Look refusedLook{QStringLiteral("exclamationmark.triangle.fill"), Tint::red,
                                 QStringLiteral("Sondrel - No Permission")};
// The microphone alert opens this page, while the start-up alert opens the broader privacy page
// below.
const QString microphonePage =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone");
const QString privacyPage = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy");
constexpr int openSettings = 0;
constexpr int cancel = 1;

class PermissionControllerTest : public ::testing::Test, protected ShellStandIns {
protected:
    void waitForAlerts(qsizetype count)
    {
        // Waits up to 2 s because alerts are queued rather than shown at once. With a count of 0
        // the wait returns at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.alerts.size() >= count; }, 2000));
        // The extra 5 ms lets work queued after the alert run, such as opening a URL.
        QTest::qWait(5);
    }
};

TEST_F(PermissionControllerTest, TheAlertsSayWhatIsMissingAndOfferTheSettings)
{
    EXPECT_EQ(PermissionController::microphonePermissionAlert(),
              Alert({"Microphone Permission Required",
                     "Sondrel needs access to your microphone to record audio. Please grant permission in System "
                     "Settings.",
                     {"Open Settings", "Cancel"}}));
    EXPECT_EQ(PermissionController::permissionAlert("Microphone"),
              Alert({"Microphone Permission Required",
                     "Sondrel needs Microphone access to work. Please enable it in System Settings > Privacy & "
                     "Security.",
                     {"Open Settings", "Cancel"}}));
    EXPECT_EQ(PermissionController::permissionAlert("Accessibility").messageText, "Accessibility Permission Required");
}

TEST_F(PermissionControllerTest, TheIconShowsTheMicrophoneAccess)
{
    microphone.status = Status::authorized;
    QCoro::waitFor(permissions.updateStatusIconForPermissions());
    // An undetermined status gets the refused look, just as a denial does.
    microphone.status = Status::notDetermined;
    QCoro::waitFor(permissions.updateStatusIconForPermissions());
    microphone.status = Status::denied;
    QCoro::waitFor(permissions.updateStatusIconForPermissions());
    EXPECT_EQ(tray.looks, QList<TrayIcon::Look>({grantedLook, refusedLook, refusedLook}));

    // While a recording runs, the icon shows the recording.
    appState.setIsRecording(true);
    QCoro::waitFor(permissions.updateStatusIconForPermissions());
    // No new look is pushed while recording, so the list keeps its three entries.
    EXPECT_EQ(tray.looks.size(), 3);
}

// The microphone alert of a refused recording: its "Open Settings" opens the microphone's page and
// looks at the access again 3 seconds later; "Cancel" does nothing.
class MicrophoneAlertTest : public PermissionControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MicrophoneAlertTest, OpenSettingsLooksAgainThreeSecondsLater)
{
    const bool open = GetParam();
    microphone.status = Status::denied;
    alerts.answer = open ? openSettings : cancel;
    permissions.showMicrophonePermissionAlert();
    // The call returns before the alert is shown.
    EXPECT_TRUE(alerts.alerts.isEmpty()) << "the alert is queued";
    waitForAlerts(1);
    EXPECT_EQ(alerts.alerts, QList<Alert>({PermissionController::microphonePermissionAlert()}));
    EXPECT_EQ(urls.opened, open ? QStringList({microphonePage}) : QStringList());

    // The user grants the access in the settings meanwhile.
    microphone.status = Status::authorized;
    // At 2999 ms the recheck has not run yet.
    timers.advance(std::chrono::milliseconds(2999));
    QTest::qWait(5);
    EXPECT_TRUE(tray.looks.isEmpty());
    // At 3000 ms the recheck runs and shows the granted access, but only after "Open Settings";
    // "Cancel" schedules none.
    timers.advance(std::chrono::milliseconds(1));
    QTest::qWait(5);
    EXPECT_EQ(tray.looks, open ? QList<TrayIcon::Look>({grantedLook}) : QList<TrayIcon::Look>());
    // The one timer has fired and nothing is left pending.
    EXPECT_EQ(timers.pendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, MicrophoneAlertTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "openSettings" : "cancel"); });

// Nobody awaits the queued alert: a failure of the desktop's alert reaches the log instead of vanishing.
TEST_F(PermissionControllerTest, AnAlertThatFailsIsLogged)
{
    alerts.onShow = [](const Alert&) {
        throw std::runtime_error("no alert service");
    };
    permissions.showMicrophonePermissionAlert();
    // The failure surfaces only once the queued alert runs, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 2000));
    EXPECT_EQ(log.lines(), QStringList{"[Sondrel] Showing the microphone permission alert failed: no alert service"});
}

// The start-up check: the microphone request runs on while start-up goes on; its answer shows in
// the icon, and a refusal in the alert for "Microphone", whose "Open Settings" opens the privacy page.
struct StartUpCase {
    const char* name;
    // Microphone status before the check.
    Status status;
    // What the user answers if the microphone is requested.
    bool userAnswer;
    int alertAnswer;
    // Whether accessibility is already granted.
    bool trusted;
    TrayIcon::Look look;
    QList<Alert> alerts;
    QStringList opened;
    QStringList lines;
};

class StartUpCheckTest : public PermissionControllerTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpCheckTest, TheAnswerShowsInTheIconAndARefusalInAnAlert)
{
    const StartUpCase& check = GetParam();
    microphone.status = check.status;
    microphone.answer = check.userAnswer;
    alerts.answer = check.alertAnswer;
    accessibility.trusted = check.trusted;

    permissions.checkPermissions();
    // Cases without an alert pass 0 and wait only the 5 ms.
    waitForAlerts(check.alerts.size());

    // The system is asked only while the status is undetermined.
    EXPECT_EQ(microphone.requests, check.status == Status::notDetermined ? 1 : 0);
    EXPECT_EQ(tray.looks, QList<TrayIcon::Look>({check.look}));
    EXPECT_EQ(alerts.alerts, check.alerts);
    EXPECT_EQ(urls.opened, check.opened);
    EXPECT_EQ(log.lines(), check.lines);
    // The accessibility prompt is shown once, and only when it is not trusted.
    EXPECT_EQ(accessibility.prompts, check.trusted ? 0 : 1);
}

const QString accessibilityLine = QStringLiteral("[Sondrel] Accessibility permission needed for auto-paste");

// "notTrusted" keeps the granted icon and shows no alert, yet logs the accessibility line.
// "deniedAndCancelled" asks the system nothing, shows the alert and opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpCheckTest,
    ::testing::Values(
        StartUpCase{"granted", Status::authorized, false, cancel, true, grantedLook, {}, {}, {}},
        StartUpCase{"grantedAtThePrompt", Status::notDetermined, true, cancel, true, grantedLook, {}, {}, {}},
        StartUpCase{"refusedAtThePrompt",
                    Status::notDetermined,
                    false,
                    openSettings,
                    true,
                    refusedLook,
                    {PermissionController::permissionAlert("Microphone")},
                    {privacyPage},
                    {}},
        StartUpCase{"deniedAndCancelled",
                    Status::denied,
                    false,
                    cancel,
                    true,
                    refusedLook,
                    {PermissionController::permissionAlert("Microphone")},
                    {},
                    {}},
        StartUpCase{"notTrusted", Status::authorized, false, cancel, false, grantedLook, {}, {}, {accessibilityLine}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
