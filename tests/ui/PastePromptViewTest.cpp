/*
 * Tests the paste prompt in two settings. First, the PastePromptView card is loaded on its own
 * with a PastePromptViewModel whose three actions count copies, dismissals and link clicks, and
 * whose timers move only when the test advances them. Second, the window made by
 * PastePromptWindowController is shown above a harness window that holds the focus. The card tests
 * check its layout, texts, colours, copy feedback and actions. The window tests check placement,
 * flags, mask, focus, reuse, dragging and the link, using xdotool pointer events through the X
 * server so the window manager takes part.
 */
#include "DesktopPalettes.h"
#include "FakeOneShotTimers.h"
#include "FakePasteboard.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "RunProgram.h"
#include "ViewHarness.h"
#include "ui/design/Color.h"
#include "ui/design/DesignColors.h"
#include "ui/pasteprompt/PastePromptViewModel.h"
#include "ui/pasteprompt/PastePromptWindowController.h"

#include <QDir>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Maps the item's own rectangle into the ancestor's coordinates, so every card measurement is
// taken from the card's top-left corner.
QRectF boundsIn(const QQuickItem* item, const QQuickItem* ancestor)
{
    return item->mapRectToItem(ancestor, QRectF(QPointF(), item->size()));
}

// Reads a colour-valued property by name.
QColor colourProperty(const QObject* object, const char* name)
{
    return object->property(name).value<QColor>();
}

// The colours of a rectangle's horizontal gradient, leading edge first.
QList<QColor> gradientColours(const QQuickItem* rectangle)
{
    // Stops are read in declaration order, so the first colour is the leading edge.
    QList<QColor> colours;
    // The gradient property comes back as a JavaScript value and is converted to its object to
    // reach its stops list.
    QObject* gradient = rectangle->property("gradient").value<QJSValue>().toQObject();
    QQmlListReference stops(gradient, "stops");
    for (qsizetype i = 0; i < stops.count(); ++i)
        colours.append(colourProperty(stops.at(i), "color"));
    return colours;
}

// Reads an item's "text" property.
QString text(const QQuickItem* item)
{
    return item->property("text").toString();
}

// The card on its own, over the harness's white window, with a model whose actions it counts.
class PastePromptViewTest : public ViewTest {
protected:
    // Each call builds a new model that replaces the previous one. The actions are passed as copy,
    // dismiss and link, each bumping its own counter.
    QQuickItem* load(const QString& text)
    {
        model = std::make_unique<PastePromptViewModel>(text,
                                                       PastePromptViewModel::Actions{[this] { ++copies; },
                                                                                     [this] { ++dismissals; },
                                                                                     [this] {
                                                                                         ++linkClicks;
                                                                                     }},
                                                       timers);
        // The view is given the model through its "viewModel" property.
        return harness.load(QUrl(QStringLiteral("qrc:/Sondrel/pasteprompt/PastePromptView.qml")),
                            {{QStringLiteral("viewModel"), QVariant::fromValue(model.get())}});
    }

    // Searches the whole loaded card by name.
    QQuickItem* item(const char* name) const { return harness.item(QString::fromLatin1(name)); }

    // Declared before the model that is given it, so it outlives the model. Time passes for it
    // only through advance().
    FakeOneShotTimers timers;
    std::unique_ptr<PastePromptViewModel> model;
    // Counters read by the tests to see which action ran and how often.
    int copies = 0;
    int dismissals = 0;
    int linkClicks = 0;
};

} // namespace

// Measures each of the card's five rows against its 340 width and 14 side margins.
TEST_F(PastePromptViewTest, LaysTheCardOutAsFiveRowsThreeHundredFortyWide)
{
    QQuickItem* card = load(QStringLiteral("Meeting moved to Thursday at three."));
    ASSERT_NE(card, nullptr);
    harness.screenshot(QStringLiteral("PastePromptView"), QStringLiteral("default"));

    EXPECT_EQ(card->width(), 340);
    EXPECT_EQ(card->property("cornerRadius").toReal(), 14);
    // The card's 1-wide border is white at 10% opacity.
    EXPECT_EQ(QQmlProperty::read(harness.item("surfaceBorder", card), "border.color").value<QColor>(),
              DesignColors::withOpacity(Qt::white, 0.1));
    EXPECT_EQ(QQmlProperty::read(harness.item("surfaceBorder", card), "border.width").toReal(), 1);

    // The header: 12 above, 8 below, 14 from either side, 8 between its parts.
    const QRectF header = boundsIn(item("header"), card);
    const QRectF icon = boundsIn(item("readyIcon"), card);
    const QRectF title = boundsIn(item("title"), card);
    const QRectF close = boundsIn(item("closeButton"), card);
    EXPECT_EQ(header.top(), 12);
    EXPECT_EQ(icon.left(), 14);
    EXPECT_EQ(icon.size(), QSizeF(14, 14));
    EXPECT_EQ(title.left(), icon.right() + 8);
    // 340 - 14 = 326.
    EXPECT_EQ(close.right(), 340 - 14);
    EXPECT_EQ(close.size(), QSizeF(11, 11));
    // A half-pixel tolerance allows for rounding when centring odd and even heights.
    EXPECT_NEAR(icon.center().y(), header.center().y(), 0.5);
    EXPECT_NEAR(close.center().y(), header.center().y(), 0.5);
    EXPECT_EQ(text(item("title")), "Ready to Paste");
    EXPECT_EQ(item("title")->property("font").value<QFont>().pixelSize(), 13);
    EXPECT_EQ(item("title")->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(colourProperty(item("title"), "color"), DesignColors::textPrimary());

    // The text: a 50 high area below the header, the text 14 in and 8 down.
    const QRectF area = boundsIn(item("textArea"), card);
    const QRectF shown = boundsIn(item("promptText"), card);
    EXPECT_EQ(area.top(), header.bottom() + 8);
    EXPECT_EQ(area.height(), 50);
    EXPECT_EQ(area.width(), 340);
    // The text is inset 14 from the left and 8 from the top of its area.
    EXPECT_EQ(shown.topLeft(), area.topLeft() + QPointF(14, 8));
    // 340 - 2 × 14 = 312.
    EXPECT_EQ(shown.width(), 312);
    EXPECT_EQ(text(item("promptText")), "Meeting moved to Thursday at three.");
    EXPECT_EQ(colourProperty(item("promptText"), "color"), DesignColors::withOpacity(DesignColors::textPrimary(), 0.8));

    // The actions: "Copy" takes what the hint leaves of the 312 between the margins.
    const QRectF copy = boundsIn(item("copyButton"), card);
    const QRectF hint = boundsIn(item("pasteHint"), card);
    const QRectF copyLabel = boundsIn(item("copyLabel"), card);
    EXPECT_EQ(copy.top(), area.bottom());
    EXPECT_EQ(copy.left(), 14);
    EXPECT_EQ(hint.left(), copy.right() + 8);
    EXPECT_EQ(hint.right(), 340 - 14);
    // The label plus 14 of padding in total.
    EXPECT_EQ(copy.height(), copyLabel.height() + 14);
    EXPECT_NEAR(copyLabel.center().x(), copy.center().x(), 0.5);
    EXPECT_NEAR(hint.center().y(), copy.center().y(), 0.5);
    EXPECT_EQ(text(harness.item("symbolLabelText", item("copyLabel"))), "Copy");
    EXPECT_EQ(harness.item("symbolLabelIcon", item("copyLabel"))->property("name").toString(), "doc.on.doc");
    // A two-stop horizontal gradient while idle.
    EXPECT_EQ(gradientColours(item("copyBackground")),
              (QList<QColor>{Color::fromHex(u"667eea"), Color::fromHex(u"764ba2")}));
    EXPECT_EQ(item("copyBackground")->property("radius").toReal(), 6);
    EXPECT_EQ(item("pasteHint")->property("radius").toReal(), 6);
    // The paste shortcut as this desktop spells it.
    EXPECT_EQ(text(item("pasteModifier")) + " " + text(item("pasteKey")) + " " + text(item("pasteHintText")),
              "Ctrl V to paste");
    // The union of the three hint texts gives their combined extent, which the hint pads by 20
    // across and 14 down.
    const QRectF hintRow = boundsIn(item("pasteModifier"), card)
                               .united(boundsIn(item("pasteKey"), card))
                               .united(boundsIn(item("pasteHintText"), card));
    EXPECT_NEAR(hint.width(), hintRow.width() + 20, 0.5);
    EXPECT_NEAR(hint.height(), hintRow.height() + 14, 0.5);
    EXPECT_EQ(colourProperty(item("pasteHint"), "color"),
              DesignColors::withOpacity(DesignColors::backgroundSecondary(), 0.5));

    // The divider 8 below the actions, then the link, centred, with 8 above and below its label.
    const QRectF divider = boundsIn(item("divider"), card);
    const QRectF link = boundsIn(item("fullVersionLink"), card);
    // The divider sits 8 below whichever action is taller.
    EXPECT_EQ(divider.top(), std::max(copy.bottom(), hint.bottom()) + 8);
    EXPECT_EQ(divider.left(), 14);
    EXPECT_EQ(divider.width(), 312);
    EXPECT_EQ(divider.height(), 1);
    EXPECT_EQ(link.top(), divider.bottom());
    // 340 / 2 = 170.
    EXPECT_NEAR(link.center().x(), 170, 0.5);
    const QQuickItem* linkLabel = item("fullVersionLink")->property("contentItem").value<QQuickItem*>();
    // 8 above and 8 below the label.
    EXPECT_EQ(link.height(), linkLabel->height() + 16);
    EXPECT_EQ(linkLabel->property("text").toString(), "Get Direct Version for Auto-Paste");
    EXPECT_EQ(linkLabel->property("symbol").toString(), "sparkles");
    // The link is the last row, so it ends the card.
    EXPECT_EQ(card->height(), link.bottom());
}

// A long text is cut to two lines without growing the card.
TEST_F(PastePromptViewTest, ALongTextShowsTwoLinesCutAtTheEndAndTheAreaKeepsItsHeight)
{
    const QString longText =
        QStringLiteral("This dictation runs on for a good while, well past what two lines of the card can hold, so "
                       "the card shows its first two lines and cuts the second one at its end; the whole of it "
                       "waits on the clipboard all the same.");
    QQuickItem* card = load(longText);
    ASSERT_NE(card, nullptr);
    harness.screenshot(QStringLiteral("PastePromptView"), QStringLiteral("long-text"));

    const QQuickItem* shown = item("promptText");
    EXPECT_EQ(shown->property("lineCount").toInt(), 2);
    EXPECT_TRUE(shown->property("truncated").toBool());
    // The full string stays in the property. Only the display is cut.
    EXPECT_EQ(text(shown), longText);
    EXPECT_EQ(item("textArea")->height(), 50);
    // The two lines fit in the area's 50.
    EXPECT_LE(shown->y() + shown->height(), 50) << "the two lines fit in the area";
}

// Copy switches its label and icon at once, fades to green, and reverts when the 2 s timer fires.
TEST_F(PastePromptViewTest, CopyTurnsGreenAndSaysCopiedThenBackAfterTwoSeconds)
{
    ASSERT_NE(load(QStringLiteral("No speech detected. Try speaking louder or longer.")), nullptr);
    harness.click(item("copyButton"));
    // One click runs the copy action exactly once.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(text(harness.item("symbolLabelText", item("copyLabel"))), "Copied!");
    EXPECT_EQ(harness.item("symbolLabelIcon", item("copyLabel"))->property("name").toString(), "checkmark");
    const QList<QColor> green{Color::fromHex(u"34C759"), Color::fromHex(u"34C759")};
    // The gradient animates, so the test waits rather than checking once.
    EXPECT_TRUE(harness.waitFor([&] { return gradientColours(item("copyBackground")) == green; }))
        << "the colour fades to green in 0.2 s";
    harness.screenshot(QStringLiteral("PastePromptView"), QStringLiteral("copied"));

    // Nothing reverts until the timer is advanced. Advancing 2 s fires the reset.
    timers.advance(2s);
    EXPECT_EQ(text(harness.item("symbolLabelText", item("copyLabel"))), "Copy");
    const QList<QColor> gradient{Color::fromHex(u"667eea"), Color::fromHex(u"764ba2")};
    EXPECT_TRUE(harness.waitFor([&] { return gradientColours(item("copyBackground")) == gradient; }));
}

// The close button and the link each run only their own action.
TEST_F(PastePromptViewTest, TheCloseButtonAndTheLinkRunTheirActions)
{
    ASSERT_NE(load(QStringLiteral("text")), nullptr);
    harness.click(item("closeButton"));
    EXPECT_EQ(dismissals, 1);
    harness.click(item("fullVersionLink"));
    EXPECT_EQ(linkClicks, 1);
    // The hint is no button.
    harness.click(item("pasteHint"));
    // 2 = one dismissal + one link click. The hint press added nothing.
    EXPECT_EQ(copies + dismissals + linkClicks, 2);
}

TEST_F(PastePromptViewTest, FollowsTheDesktopIntoItsDarkAppearance)
{
    // Set before loading so the card is built in the dark appearance.
    QGuiApplication::setPalette(darkDesktopPalette());
    QQuickItem* card = load(QStringLiteral("Meeting moved to Thursday at three."));
    harness.screenshot(QStringLiteral("PastePromptView"), QStringLiteral("dark"));
    const QColor title = colourProperty(item("title"), "color");
    const QColor hint = colourProperty(item("pasteHint"), "color");
    // Restored before any assertion, since a failing ASSERT_NE would return early and leave the
    // dark palette for later tests.
    QGuiApplication::setPalette(QPalette());
    ASSERT_NE(card, nullptr);

    EXPECT_EQ(title, QColor(Qt::white));
    // In the dark palette, the hint uses a fixed dark grey at half opacity.
    EXPECT_EQ(hint, DesignColors::withOpacity(QColor(0x1e, 0x1e, 0x1e), 0.5));
}

namespace {

// The prompt's own window, made by its controller, above a window of the harness that holds the
// focus as the application beneath would.
class PastePromptWindowTest : public ViewTest {
protected:
    void SetUp() override
    {
        // A plain window that takes the focus, standing in for the application the prompt appears
        // over.
        ASSERT_NE(harness.loadInline("import QtQuick\nRectangle { width: 300; height: 200; color: \"white\" }"),
                  nullptr);
        // Kept so tests can check that it keeps the focus.
        below = harness.window();
        ASSERT_TRUE(below->isActive()) << "the window manager did not give the window beneath the focus";
    }

    void TearDown() override
    {
        // The prompt's window goes before the harness collects the warnings.
        prompt.reset();
        ViewTest::TearDown();
    }

    // Shows `text` and waits until the window is on the screen. The showing is queued: until it runs,
    // a window that an earlier showing left exposed must not count.
    QQuickWindow* show(const QString& text)
    {
        // The showing is queued, so the wait covers both visibility and exposure within the ready
        // deadline.
        prompt->show(text, {});
        // A timeout adds a failure but still returns the window, which may be null, so callers
        // assert on it.
        if (!harness.waitFor(
                [this] { return prompt->window() && prompt->window()->isVisible() && prompt->window()->isExposed(); },
                readyDeadlineMs))
            ADD_FAILURE() << "the prompt window did not show";
        return prompt->window();
    }

    // Waits until the window is off the screen: hidden, and its unmapping back from the X server, until
    // which the window still counts as exposed and a later showing's wait could be met by this one.
    static bool waitUntilPutAway(const QQuickWindow* window)
    {
        return ViewHarness::waitFor([window] { return !window->isVisible() && !window->isExposed(); }, readyDeadlineMs);
    }

    // Searches only the prompt window's content. A missing item fails the test without stopping it
    // and returns null.
    QQuickItem* find(const char* name) const
    {
        QQuickItem* found = harness.find(QString::fromLatin1(name), prompt->window()->contentItem());
        if (!found)
            ADD_FAILURE() << "the prompt has no item named " << name;
        return found;
    }

    // Saves a grab of the prompt's own window as PastePromptWindow-<state>.png in the harness's
    // screenshot directory, creating the directory first.
    void screenshot(const QString& state) const
    {
        QDir().mkpath(ViewHarness::screenshotDirectory());
        const QString path = QDir(ViewHarness::screenshotDirectory()).filePath("PastePromptWindow-" + state + ".png");
        EXPECT_TRUE(prompt->window()->grabWindow().save(path)) << path.toStdString();
    }

    // These services are declared before prompt, which is built from them in its initializer. They
    // are constructed before it and destroyed after it.
    FakePasteboard pasteboard;
    FakeUrlOpener urlOpener;
    FakeSystemLog log;
    FakeOneShotTimers timers;
    std::unique_ptr<PastePromptWindowController> prompt = std::make_unique<PastePromptWindowController>(
        PastePromptWindowController::Services{pasteboard, urlOpener, log, timers});
    // Set in SetUp to the harness window beneath the prompt.
    QQuickWindow* below = nullptr;
};

} // namespace

// The shown window sits at the lower right with a transparent background, is cut to the card, and
// leaves the focus where it was, even when clicked.
TEST_F(PastePromptWindowTest, ShowsAClearWindowAtTheLowerRightThatNeverTakesTheFocus)
{
    QQuickWindow* window = show(QStringLiteral("Meeting moved to Thursday at three."));
    ASSERT_NE(window, nullptr);
    screenshot("shown");

    // 340 by 220 around a 340-wide card.
    EXPECT_EQ(window->size(), QSize(340, 220));
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right and bottom are inclusive, hence the +1. On a 1920 by 1080 free area the window
    // sits at 1920 - 20 - 340 = 1560 and 1080 - 80 - 220 = 780.
    EXPECT_EQ(window->position(), QPoint(free.right() + 1 - 20 - 340, free.bottom() + 1 - 80 - 220));
    const Qt::WindowFlags flags = window->flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The masked type bits must equal Tool exactly, beyond the flags tested above.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(window->color(), QColor(Qt::transparent));

    // The card is centred, and the window is cut to it: the rest neither shows nor takes clicks.
    const QQuickItem* card = find("pastePromptCard");
    const QRectF cardBounds = boundsIn(card, window->contentItem());
    // The centre of 340 by 220 is (170, 110).
    EXPECT_EQ(cardBounds.center(), QPointF(170, 110));
    // The input mask matches the card's bounds, so the transparent margin lets clicks through.
    EXPECT_EQ(QRectF(window->mask().boundingRect()), cardBounds);

    // The application beneath keeps the focus, also when the prompt is clicked.
    ViewHarness::wait(200);
    EXPECT_TRUE(below->isActive());
    EXPECT_FALSE(window->isActive());
    // A click of the X server's pointer, which the window manager sees too.
    const QPoint copy = window->mapToGlobal(find("copyButton")->mapToScene(QPointF(10, 10)).toPoint());
    ASSERT_TRUE(
        runProgram("xdotool", {"mousemove", QString::number(copy.x()), QString::number(copy.y()), "click", "1"}));
    // The copy writes once to the pasteboard, even though the prompt never took the focus.
    EXPECT_TRUE(harness.waitFor([this] { return pasteboard.writes.size() == 1; }));
    ViewHarness::wait(200);
    EXPECT_TRUE(below->isActive());
    EXPECT_FALSE(window->isActive());
    EXPECT_EQ(pasteboard.string(), "Meeting moved to Thursday at three.");
    screenshot("copied");
}

// Hiding and showing again reuses the same window, keeping any position the user moved it to.
TEST_F(PastePromptWindowTest, ASecondShowingReusesTheWindowWhereverTheUserPutIt)
{
    QQuickWindow* window = show(QStringLiteral("first"));
    ASSERT_NE(window, nullptr);
    // The window manager applies the move asynchronously, hence the wait.
    window->setPosition(120, 140);
    ASSERT_TRUE(harness.waitFor([&] { return window->position() == QPoint(120, 140); }));

    prompt->hide();
    // Waits until the window is fully unmapped, so the next show() cannot be satisfied by this
    // window's old exposure.
    ASSERT_TRUE(waitUntilPutAway(window));
    // The same window object, not a new one.
    EXPECT_EQ(show(QStringLiteral("second")), window);
    EXPECT_TRUE(window->isVisible());
    ViewHarness::wait(200);
    // After a pause, the window has not been moved back to the corner.
    EXPECT_EQ(window->position(), QPoint(120, 140));
    EXPECT_EQ(text(find("promptText")), "second");
}

// A drag of the card moves the window without counting as a click, and the new place survives
// hiding and showing.
TEST_F(PastePromptWindowTest, TheUserDragsTheCardAboutAndItStaysThere)
{
    QQuickWindow* window = show(QStringLiteral("drag me"));
    ASSERT_NE(window, nullptr);
    const QPoint start = window->position();
    // A point of the card that is no button: between the title and the close button.
    const QQuickItem* header = find("header");
    // The header's centre lies between the title and the close button.
    const QPoint grip =
        window->mapToGlobal(header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint());
    const QPoint offset(-300, -200);
    const auto xdotool = [](const QStringList& arguments) {
        return runProgram(QStringLiteral("xdotool"), arguments);
    };
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())}));
    ViewHarness::wait(100);
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    // The window manager moves the window from where the pointer was when the press reached the card:
    // the pointer stays put until then.
    ASSERT_TRUE(harness.waitFor([&] { return find("dragArea")->property("pressed").toBool(); }, readyDeadlineMs));
    // Ten moves of (-30, -20), 20 ms apart, so the window manager follows the pointer gradually.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grip + offset * step / 10;
        ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}));
        ViewHarness::wait(20);
    }
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(harness.waitFor([&] { return window->position() == start + offset; }))
        << "the window is at " << window->x() << ", " << window->y();
    // Releasing after a drag leaves the prompt shown.
    EXPECT_TRUE(prompt->presenter().isShown()) << "a drag is no click";

    // Advancing the timers by 5 s puts the prompt away, which the next line waits for.
    timers.advance(5s);
    ASSERT_TRUE(waitUntilPutAway(window));
    show(QStringLiteral("again"));
    ViewHarness::wait(200);
    // The dragged position is kept for the next showing.
    EXPECT_EQ(window->position(), start + offset);
}

TEST_F(PastePromptWindowTest, TheLinkOpensTheDownloadPageAndPutsTheWindowAway)
{
    QQuickWindow* window = show(QStringLiteral("text"));
    ASSERT_NE(window, nullptr);
    // Clicked through Qt rather than the X server, at the link's horizontal middle and 10 down.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      find("fullVersionLink")->mapToScene(QPointF(find("fullVersionLink")->width() / 2, 10)).toPoint());
    // The link opens the download page once.
    EXPECT_EQ(urlOpener.opened, QStringList{"https://sondrel.app/download?source=appstore"});
    // The link also puts the window away.
    EXPECT_TRUE(waitUntilPutAway(window));
}
