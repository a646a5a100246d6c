#include "FakeAccessibility.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "core/TextInsertionService.h"
#include "platform/QtOneShotTimers.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/QClipboardPasteboard.h"
#include "platform/linux/XTestKeyEventSynthesizer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

// Pastes into a text field of another X client (the peer) under the test script's Xvfb and window
// manager, through the real clipboard and XTest, and reads the clipboard back through the peer.
namespace {

const QString dictated = QStringLiteral("Dictated text: ünïcödé, 5 € ✓");

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute("xdotool", arguments) == 0;
}

// What the clipboard holds, as another client reads it.
struct ClipboardView {
    std::optional<QString> text;
    std::optional<QByteArray> image;
    QList<QByteArray> types;
};

ClipboardView readClipboard()
{
    X11Peer reader({"read"});
    const std::optional<QByteArray> types = reader.waitForLine("formats");
    const std::optional<QByteArray> text = reader.lastLine("text");
    return {text ? std::optional(QString::fromUtf8(QByteArray::fromPercentEncoding(*text))) : std::nullopt,
            reader.lastLine("image"), types ? types->split(' ') : QList<QByteArray>()};
}

class TextInsertionX11Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(keys.isAvailable()) << "the X server offers no XTest"; }

    // A field in a window of its own, with the keyboard focus.
    std::unique_ptr<X11Peer> openField()
    {
        auto field = std::make_unique<X11Peer>(QStringList{"field"});
        EXPECT_TRUE(field->waitForLine("ready")) << "the field never got the focus";
        return field;
    }

    void paste(const QString& text) { QCoro::waitFor(service.insertText(text)); }
    // Waits until this program reads `text` (nothing: no text) on the clipboard. Another client's
    // taking of the clipboard reaches it as X events, which it must have handled first; so does the
    // user's content coming back 0.3 s after a paste.
    bool waitForClipboardText(const std::optional<QString>& text)
    {
        return QTest::qWaitFor([&] { return pasteboard.string() == text; }, readyDeadlineMs);
    }
    // Where nothing may come back: lets the time of the restoration pass.
    static void waitForRestore() { QTest::qWait(500); }

    QClipboardPasteboard pasteboard;
    XTestKeyEventSynthesizer keys;
    FakeAccessibility accessibility;
    QtOneShotTimers timers;
    TextInsertionService service{pasteboard, keys, accessibility, timers};
};

} // namespace

TEST_F(TextInsertionX11Test, TextReachesAnotherApplicationsFieldAndTheUsersTextComesBack)
{
    X11Peer owner({"own-text", "the user's own text"});
    ASSERT_TRUE(owner.waitForLine("ready"));
    EXPECT_TRUE(waitForClipboardText(QStringLiteral("the user's own text")));
    const std::unique_ptr<X11Peer> field = openField();

    paste(dictated);

    EXPECT_EQ(field->waitForText(dictated), dictated);
    EXPECT_TRUE(waitForClipboardText(QStringLiteral("the user's own text")));
    EXPECT_EQ(readClipboard().text, "the user's own text");
}

TEST_F(TextInsertionX11Test, WhatAnotherApplicationCopiesAfterThePasteStays)
{
    X11Peer owner({"own-text", "the user's own text"});
    ASSERT_TRUE(owner.waitForLine("ready"));
    X11Peer copier({"own-text-on-input", "copied after the paste"});
    ASSERT_TRUE(copier.waitForLine("waiting"));
    const std::unique_ptr<X11Peer> field = openField();

    paste(dictated);
    QElapsedTimer sincePaste;
    sincePaste.start();
    ASSERT_EQ(field->waitForText(dictated), dictated);
    copier.send("\n");
    ASSERT_TRUE(copier.waitForLine("copied"));
    ASSERT_LT(sincePaste.elapsed(), TextInsertionService::restoreDelay.count())
        << "the copy came after the restoration: the test shows nothing";
    waitForRestore();
    EXPECT_EQ(readClipboard().text, QStringLiteral("copied after the paste"));
}

TEST_F(TextInsertionX11Test, AnImageOnTheClipboardComesBack)
{
    X11Peer owner({"own-image"});
    const std::optional<QByteArray> image = owner.waitForLine("ready");
    ASSERT_TRUE(image);
    const std::unique_ptr<X11Peer> field = openField();

    paste(dictated);

    EXPECT_EQ(field->waitForText(dictated), dictated);
    EXPECT_TRUE(waitForClipboardText(std::nullopt));
    const ClipboardView clipboard = readClipboard();
    EXPECT_EQ(clipboard.image, image);
    EXPECT_FALSE(clipboard.text.has_value());
    for (const char* type : {"image/png", "image/jpeg", "image/bmp"})
        EXPECT_TRUE(clipboard.types.contains(type)) << type << " is no longer offered";
}

TEST_F(TextInsertionX11Test, EmptyAndAbsentClipboardAreTold)
{
    {
        X11Peer owner({"own-text", ""});
        ASSERT_TRUE(owner.waitForLine("ready"));
        EXPECT_TRUE(waitForClipboardText(QString()));
    }
    // Its owner is gone: the clipboard holds nothing, so the dictated text stays. The X server lets go
    // of the selection once it has noticed that the owner's connection closed.
    EXPECT_TRUE(waitForClipboardText(std::nullopt));
    EXPECT_FALSE(pasteboard.contents().has_value());
    const std::unique_ptr<X11Peer> field = openField();
    paste(dictated);
    EXPECT_EQ(field->waitForText(dictated), dictated);
    waitForRestore();
    EXPECT_EQ(readClipboard().text, dictated);
}

class HeldModifierTest : public TextInsertionX11Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeldModifierTest, ControlIsTheChordsOnlyModifierAndTheHeldKeyIsDownAgainAfter)
{
    const std::unique_ptr<X11Peer> field = openField();
    const char* held = GetParam();
    ASSERT_TRUE(xdotool({"keydown", held}));

    paste(dictated);
    const bool downAfterwards = x11probe::isKeyDown(held);
    xdotool({"keyup", held});

    EXPECT_EQ(field->waitForText(dictated), dictated);
    std::optional<QByteArray> chord;
    for (const QByteArray& line : field->lines()) {
        if (line.startsWith("key 56 "))
            chord = line.mid(7);
    }
    EXPECT_EQ(chord, QByteArray::number(uint(Qt::ControlModifier), 16)) << "V arrived with other modifiers";
    EXPECT_TRUE(downAfterwards) << held << " was not pressed again after the paste";
}

INSTANTIATE_TEST_SUITE_P(Hotkeys, HeldModifierTest, ::testing::Values("Alt_L", "Control_L", "Super_L", "Shift_L"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(TextInsertionX11Test, TypingReachesTheFieldCharacterByCharacter)
{
    const std::unique_ptr<X11Peer> field = openField();
    const QString text = QStringLiteral("Grüße, Ωmega 5 € ✓ e\u0301");
    QCoro::waitFor(service.insertTextViaKeyboard(text));
    EXPECT_EQ(field->waitForText(text), text);
}

TEST(AccessibilityInsertionX11Test, ReplacesTheTextAndInsertsAtTheCaretOfAnotherApplicationsField)
{
    QClipboardPasteboard pasteboard;
    XTestKeyEventSynthesizer keys;
    AtspiAccessibility accessibility;
    QtOneShotTimers timers;
    TextInsertionService service{pasteboard, keys, accessibility, timers};
    EXPECT_FALSE(service.insertViaAccessibility("nobody has the focus"));

    X11Peer field({"field"}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ASSERT_TRUE(field.waitForLine("ready"));
    const QDeadlineTimer deadline(readyDeadlineMs);
    bool replaced = false;
    // The field joins the accessibility bus shortly after it shows.
    while (!(replaced = service.insertViaAccessibility("Grüße, the whole text")) && !deadline.hasExpired())
        QTest::qWait(100);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(field.waitForText("Grüße, the whole text"), "Grüße, the whole text");

    EXPECT_TRUE(service.insertAtCursor(" ✓ and more"));
    EXPECT_EQ(field.waitForText("Grüße, the whole text ✓ and more"), "Grüße, the whole text ✓ and more");
}
