/*
 * Checks the App Store text inserter against fakes of the pasteboard, the paste prompt, user
 * notifications and the log. insertText writes a dictation to the pasteboard once, shows it in a
 * prompt and logs its length, its content and an excerpt of its first 50 characters. An empty text
 * skips the write and prompts that no speech was heard. The notification fallback and the
 * permission request are coroutine tasks that the tests drive with runTask before checking the
 * posted notification and the log lines. Each fixture builds a new service after its four fakes.
 */
#include "core/TextInsertionServiceAppStore.h"

#include "FakePastePrompt.h"
#include "FakePasteboard.h"
#include "FakeSystemLog.h"
#include "FakeUserNotifications.h"
#include "QtPrinters.h"
#include "RunTask.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Prefix of every line insertText logs; the notification and permission lines carry the shorter
// "[TextInsertion] " prefix, so those tests spell their lines out whole.
const QString tag = QStringLiteral("[TextInsertion-AppStore] ");

class TextInsertionServiceAppStoreTest : public ::testing::Test {
protected:
    FakePasteboard pasteboard;
    FakePastePrompt prompt;
    FakeUserNotifications notifications;
    FakeSystemLog log;
    // Declared after the fakes it is given, so it is built after them and destroyed before them.
    TextInsertionServiceAppStore service{pasteboard, prompt, notifications, log};
};

// A dictated text and what the log says of it: its length in characters and its first 50.
struct Dictation {
    const char* name;
    QString text;
    int length;
    QString excerpt;
};

class TextInsertionServiceAppStoreDictationTest : public TextInsertionServiceAppStoreTest,
                                                  public ::testing::WithParamInterface<Dictation> {};

// Lets the parameter tables build long texts in one expression; a count of zero gives an empty
// string.
QString repeated(const QString& piece, int times)
{
    return piece.repeated(times);
}

} // namespace

TEST_P(TextInsertionServiceAppStoreDictationTest, LeavesTheWholeTextOnThePasteboardAndShowsItInThePrompt)
{
    const Dictation& dictation = GetParam();
    // The pasteboard starts with other content, so the checks below show that insertText replaces
    // it with the dictation rather than keeping it.
    pasteboard.held = FakePasteboard::plainText("the user's own text");
    service.insertText(dictation.text);

    EXPECT_EQ(pasteboard.string(), dictation.text);
    EXPECT_EQ(pasteboard.writes.size(), 1);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, dictation.text);
    EXPECT_FALSE(prompt.shown[0].onDismiss) << "the inserter does not follow the prompt's dismissal";
    const QString length = QString::number(dictation.length);
    // The excerpt is followed by "..." even when nothing was cut: "Short text" is ten characters
    // and still logs "Short text...".
    EXPECT_EQ(log.lines(), (QStringList{
                               tag + "insertText called with text length: " + length,
                               tag + "Text content: " + dictation.text,
                               tag + "Clipboard operation success: true",
                               tag + "Text copied to clipboard (length: " + length + "): " + dictation.excerpt + "...",
                               tag + "Verified clipboard content: " + dictation.excerpt + "...",
                           }));
}

// With 120 characters the excerpt is the first five "abcdefghij" pieces, 50 characters. With
// exactly 50 nothing is dropped. In the composed case the 51 is the 49 repeated pieces, the joined
// sequence and the final "!", and the excerpt drops only the "!", so the cut at 50 falls after the
// sequence.
INSTANTIATE_TEST_SUITE_P(
    Dictations, TextInsertionServiceAppStoreDictationTest,
    ::testing::Values(
        Dictation{"tenCharacters", "Short text", 10, "Short text"},
        Dictation{"oneHundredTwenty", repeated("abcdefghij", 12), 120, repeated("abcdefghij", 5)},
        Dictation{"fiftyExactly", repeated("x", 50), 50, repeated("x", 50)},
        // Letters with combining accents and a family emoji are one character each, never cut apart.
        Dictation{"composedCharacters",
                  repeated(QString::fromUtf8("e\xCC\x81"), 49) +
                      QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!"),
                  51,
                  repeated(QString::fromUtf8("e\xCC\x81"), 49) +
                      QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")}),
    [](const ::testing::TestParamInfo<Dictation>& info) { return std::string(info.param.name); });

TEST_F(TextInsertionServiceAppStoreTest, AnEmptyDictationLeavesThePasteboardAloneAndSaysNoSpeechWasHeard)
{
    pasteboard.held = FakePasteboard::plainText("the user's own text");
    // An empty dictation.
    service.insertText("");

    // No write is made, so the user's text stays. The log stops after the warning, with no success
    // or verification line.
    EXPECT_TRUE(pasteboard.writes.isEmpty());
    EXPECT_EQ(pasteboard.string(), "the user's own text");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, "No speech detected. Try speaking louder or longer.");
    EXPECT_EQ(log.lines(), (QStringList{
                               tag + "insertText called with text length: 0",
                               tag + "Text content: ",
                               tag + "WARNING: Empty text!",
                           }));
}

TEST_F(TextInsertionServiceAppStoreTest, AFailedPasteboardWriteIsLoggedAndThePromptStillShows)
{
    pasteboard.held = FakePasteboard::plainText("kept by another program");
    // The fake keeps its held contents and reports the write as failed.
    pasteboard.refuseWrites = true;
    service.insertText("dictated");

    // The verification compares what the pasteboard now holds with the dictation and logs an
    // error. "Text copied to clipboard" is still logged after the failed write. mid(2) skips the
    // length and content lines, which match the success case.
    EXPECT_EQ(pasteboard.string(), "kept by another program");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, "dictated");
    // What the pasteboard holds instead is not taken for the dictated text.
    EXPECT_EQ(log.lines().mid(2), (QStringList{
                                      tag + "Clipboard operation success: false",
                                      tag + "Text copied to clipboard (length: 8): dictated...",
                                      tag + "ERROR: Failed to verify clipboard content!",
                                  }));
}

TEST_F(TextInsertionServiceAppStoreTest, AnEmptyPasteboardAfterAFailedWriteFailsTheCheckToo)
{
    // Nothing held and the write refused: an empty pasteboard fails the verification as well.
    pasteboard.refuseWrites = true;
    service.insertText("dictated");

    EXPECT_EQ(log.lines().last(), tag + "ERROR: Failed to verify clipboard content!");
    // The prompt shows whatever the pasteboard outcome.
    EXPECT_EQ(prompt.shown.size(), 1);
}

// A text and the notification's body for it: whole up to 50 characters, else its first 50 and "...".
struct NotificationBody {
    const char* name;
    QString text;
    QString body;
};

class TextInsertionServiceAppStoreNotificationTest : public TextInsertionServiceAppStoreTest,
                                                     public ::testing::WithParamInterface<NotificationBody> {};

TEST_P(TextInsertionServiceAppStoreNotificationTest, PostsReadyToPasteWithTheStartOfTheTextAndTheUsualSound)
{
    // runTask drives the coroutine to completion, so the checks see the finished notification.
    runTask(service.showNotificationFallback(GetParam().text));

    ASSERT_EQ(notifications.added.size(), 1);
    EXPECT_EQ(notifications.added[0].title, "Ready to Paste");
    EXPECT_EQ(notifications.added[0].body, GetParam().body);
    EXPECT_TRUE(notifications.added[0].playsDefaultSound);
    // A successful post writes nothing to the log.
    EXPECT_TRUE(log.lines().isEmpty());
}

// Unlike the log excerpt, the body gets "..." only when something was cut: 51 characters become 50
// plus "...", while exactly 50 and the empty text are kept whole.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TextInsertionServiceAppStoreNotificationTest,
    ::testing::Values(NotificationBody{"short", "Short text", "Short text"},
                      NotificationBody{"fiftyCharacters", repeated("y", 50), repeated("y", 50)},
                      NotificationBody{"fiftyOneCharacters", repeated("y", 51), repeated("y", 50) + "..."},
                      NotificationBody{"empty", "", ""}),
    [](const ::testing::TestParamInfo<NotificationBody>& info) { return std::string(info.param.name); });

TEST_F(TextInsertionServiceAppStoreTest, AFailedNotificationIsOnlyLogged)
{
    // A failure makes the fake reject the notification; the whole error message goes into one log
    // line.
    notifications.failure = "org.freedesktop.DBus.Error.ServiceUnknown: no notification server";
    runTask(service.showNotificationFallback("dictated"));

    EXPECT_TRUE(notifications.added.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"[TextInsertion] Notification error: org.freedesktop.DBus.Error.ServiceUnknown: "
                                       "no notification server"});
}

// The answer to the permission request, and the line it leaves in the log.
struct PermissionAnswer {
    const char* name;
    bool granted;
    std::optional<QString> failure;
    QStringList lines;
};

class TextInsertionServiceAppStorePermissionTest : public TextInsertionServiceAppStoreTest,
                                                   public ::testing::WithParamInterface<PermissionAnswer> {};

TEST_P(TextInsertionServiceAppStorePermissionTest, LogsTheAnswer)
{
    notifications.granted = GetParam().granted;
    notifications.failure = GetParam().failure;
    // The authorization is requested exactly once whatever the answer.
    runTask(service.requestNotificationPermission());

    EXPECT_EQ(notifications.authorizationRequests, 1);
    EXPECT_EQ(log.lines(), GetParam().lines);
}

// A refusal logs nothing, a grant logs one line, and a failure logs its message even though
// granted is false.
INSTANTIATE_TEST_SUITE_P(
    Answers, TextInsertionServiceAppStorePermissionTest,
    ::testing::Values(
        PermissionAnswer{"granted", true, std::nullopt, {"[TextInsertion] Notification permission granted"}},
        PermissionAnswer{"refused", false, std::nullopt, {}},
        PermissionAnswer{"failed",
                         false,
                         "no notification server",
                         {"[TextInsertion] Notification permission error: no notification server"}}),
    [](const ::testing::TestParamInfo<PermissionAnswer>& info) { return std::string(info.param.name); });

TEST_F(TextInsertionServiceAppStoreTest, AnAnswerThatComesAfterTheServiceWentIsDropped)
{
    FakeSystemLog lateLog;
    // Made with new so the test can destroy it while both of its tasks still wait for their
    // answers.
    auto* late = new TextInsertionServiceAppStore(pasteboard, prompt, notifications, lateLog);
    // Answers come 50 ms late, and the failure ensures that each continuation would log a line if
    // it ran.
    notifications.answerDelay = 50ms;
    notifications.failure = "too late";
    auto permission = late->requestNotificationPermission();
    auto notification = late->showNotificationFallback("dictated");
    // Both tasks are still waiting when the service is destroyed.
    delete late;

    // Three times the delay lets both answers arrive through the event loop. Any line a
    // continuation wrote would land in the separate lateLog.
    QTest::qWait(150);
    EXPECT_TRUE(lateLog.lines().isEmpty());
}
