/*
 * Checks FreedesktopUserNotifications over D-Bus: the arguments a notification call carries,
 * permission granted by a reachable server, and each failure turned into a UserNotificationError
 * whose description starts with the D-Bus error name and ': '. Each server-backed test creates its
 * FakeNotificationServer inside the test body, so the name is owned only for that test.
 * ClipboardOnlyNotificationTest wires the same notifications object into
 * TextInsertionServiceAppStore to follow its fallback notification and log lines.
 */
#include "platform/linux/FreedesktopUserNotifications.h"

#include "FakeNotificationServer.h"
#include "FakePastePrompt.h"
#include "FakePasteboard.h"
#include "FakeSystemLog.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "core/TextInsertionServiceAppStore.h"

#include <gtest/gtest.h>

// Against the session bus of the test script, which runs no notification server of its own: each
// test brings the fake one or shows what happens without it.
namespace {

class FreedesktopUserNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp keeps the test body from running, so every fixture test may assume a
        // connected session bus.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }

    FreedesktopUserNotifications notifications;
};

class ClipboardOnlyNotificationTest : public FreedesktopUserNotificationsTest {
protected:
    FakePasteboard pasteboard;
    FakePastePrompt prompt;
    FakeSystemLog log;
    // Declared after the three fakes, and notifications lives in the base class, so everything it
    // takes by reference exists before the service is built.
    TextInsertionServiceAppStore service{pasteboard, prompt, notifications, log};
};

} // namespace

TEST_F(FreedesktopUserNotificationsTest, ShowsANotificationAtOnceWithTheDesktopsUsualSound)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    runTask(notifications.add({"Ready to Paste", "dictated text", true}));

    ASSERT_EQ(server.notifications.size(), 1);
    const FakeNotificationServer::Notification& shown = server.notifications[0];
    EXPECT_EQ(shown.appName, "Sondrel");
    EXPECT_EQ(shown.replacesId, 0U) << "a new notification, replacing none";
    EXPECT_EQ(shown.appIcon, "");
    EXPECT_EQ(shown.summary, "Ready to Paste");
    EXPECT_EQ(shown.body, "dictated text");
    EXPECT_TRUE(shown.actions.isEmpty());
    // With sound requested, the hints carry exactly one entry, the sound name; the next test shows
    // them empty without it.
    EXPECT_EQ(shown.hints, (QVariantMap{{"sound-name", "message-new-instant"}}));
    EXPECT_EQ(shown.expireTimeout, -1) << "for as long as the server shows notifications";
}

TEST_F(FreedesktopUserNotificationsTest, ANotificationWithoutSoundAsksForNone)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    runTask(notifications.add({"Title", "body", false}));

    ASSERT_EQ(server.notifications.size(), 1);
    EXPECT_TRUE(server.notifications[0].hints.isEmpty());
}

TEST_F(FreedesktopUserNotificationsTest, ARunningServerGrantsPermission)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    EXPECT_TRUE(runTask(notifications.requestAuthorization()));
}

TEST_F(FreedesktopUserNotificationsTest, WithoutAServerBothRequestsFailWithTheBussAccount)
{
    // The error is checked for presence before description() is read, because a request that
    // succeeds yields none.
    const auto asking = runTaskExpecting<UserNotificationError>(notifications.requestAuthorization());
    ASSERT_TRUE(asking);
    // Only the prefix is compared, because the text after the D-Bus error name comes from the bus;
    // the full text is printed on failure.
    EXPECT_TRUE(asking->description().startsWith("org.freedesktop.DBus.Error.ServiceUnknown: "))
        << asking->description().toStdString();

    const auto notifying = runTaskExpecting<UserNotificationError>(notifications.add({"Title", "body", true}));
    ASSERT_TRUE(notifying);
    EXPECT_TRUE(notifying->description().startsWith("org.freedesktop.DBus.Error.ServiceUnknown: "));
}

TEST_F(FreedesktopUserNotificationsTest, AServerThatRefusesGivesItsOwnError)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    // refusal holds an error name and a message, and the expected description shows them joined as
    // "name: message".
    server.refusal = {{"org.freedesktop.Notifications.Error.Busy", "too many notifications"}};

    const auto error = runTaskExpecting<UserNotificationError>(notifications.add({"Title", "body", true}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "org.freedesktop.Notifications.Error.Busy: too many notifications");
}

TEST(FreedesktopUserNotificationsWithoutBusTest, FailsInsteadOfWaitingWhenThereIsNoBusAtAll)
{
    // A QDBusConnection looked up by a name that was never connected is not connected, so the
    // request must fail with Disconnected instead of waiting for a reply.
    FreedesktopUserNotifications notifications(QDBusConnection(QStringLiteral("no such connection")));
    const auto error = runTaskExpecting<UserNotificationError>(notifications.requestAuthorization());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description().startsWith("org.freedesktop.DBus.Error.Disconnected: "))
        << error->description().toStdString();
}

TEST_F(ClipboardOnlyNotificationTest, TheFallbackReachesTheDesktopsServerWithTheStartOfTheText)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    runTask(service.requestNotificationPermission());
    // 51 characters come out as the first 50 and "...", so a text only one character over the cut
    // is still shortened.
    runTask(service.showNotificationFallback(QString(51, u'z')));

    ASSERT_EQ(server.notifications.size(), 1);
    EXPECT_EQ(server.notifications[0].summary, "Ready to Paste");
    EXPECT_EQ(server.notifications[0].body, QString(50, u'z') + "...");
    // Only the permission line is logged; showing the notification adds none.
    EXPECT_EQ(log.lines(), QStringList{"[TextInsertion] Notification permission granted"});
}

TEST_F(ClipboardOnlyNotificationTest, WithoutAServerTheFallbackOnlyLogsWhy)
{
    runTask(service.requestNotificationPermission());
    runTask(service.showNotificationFallback("dictated"));

    // Each failed request adds exactly one line, in call order: the permission error first, then
    // the notification error.
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].startsWith(
        "[TextInsertion] Notification permission error: org.freedesktop.DBus.Error.ServiceUnknown: "))
        << log.lines()[0].toStdString();
    EXPECT_TRUE(
        log.lines()[1].startsWith("[TextInsertion] Notification error: org.freedesktop.DBus.Error.ServiceUnknown: "))
        << log.lines()[1].toStdString();
}
