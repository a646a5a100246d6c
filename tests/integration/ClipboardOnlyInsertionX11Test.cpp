/*
 * Inserts dictated text through the clipboard-only inserter into the real clipboard of the X
 * server, then has a second X client read that clipboard back. It checks that the dictated text
 * replaced the user's own text and is still there after a wait.
 */
#include "FakePastePrompt.h"
#include "FakeSystemLog.h"
#include "FakeUserNotifications.h"
#include "QtPrinters.h"
#include "X11Peer.h"
#include "core/TextInsertionServiceAppStore.h"
#include "platform/linux/QClipboardPasteboard.h"

#include <QTest>

#include <gtest/gtest.h>

// The clipboard-only inserter on the X server's real clipboard, read back by another X client.
TEST(ClipboardOnlyInsertionX11Test, TheDictatedTextReplacesTheUsersAndStaysForThemToPaste)
{
    // Another X client first puts the user's own text on the clipboard. Waiting for its "ready"
    // line makes the insertion happen only after that text is in place.
    X11Peer owner({"own-text", "the user's own text"});
    ASSERT_TRUE(owner.waitForLine("ready"));
    QClipboardPasteboard pasteboard;
    FakePastePrompt prompt;
    FakeUserNotifications notifications;
    FakeSystemLog log;
    TextInsertionServiceAppStore service(pasteboard, prompt, notifications, log);

    service.insertText(QStringLiteral("Dictated: ünïcödé ✓"));

    EXPECT_TRUE(log.lines().contains("[TextInsertion-AppStore] Clipboard operation success: true"))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(
        log.lines().contains(u"[TextInsertion-AppStore] Verified clipboard content: Dictated: ünïcödé ✓..."_qs));
    // The insertion shows the paste prompt exactly once.
    ASSERT_EQ(prompt.shown.size(), 1);
    // Nothing comes back later: the text waits on the clipboard.
    QTest::qWait(500);
    // A new client reads the clipboard only after the wait, so the check sees what stayed. Its
    // "text" line is percent-encoded and is decoded from UTF-8 before the compare.
    X11Peer reader({"read"});
    ASSERT_TRUE(reader.waitForLine("formats"));
    const std::optional<QByteArray> text = reader.lastLine("text");
    ASSERT_TRUE(text);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(*text)), u"Dictated: ünïcödé ✓"_qs);
}
