/*
 * Checks two QML views over the input-monitoring permission: the guide, which is a fixed-width
 * window with an icon, a title, an explanation, four numbered steps and a column of buttons, and
 * the smaller permission panel. Each test builds a model over fakes for the permission, the URL
 * opener and one-shot timers, loads the QML with that model as the "model" property, and then
 * finds items by objectName to check their geometry, fonts and colours or to click them. In the
 * guide, the check button starts a timer on the fake clock, and advancing the clock makes the
 * guide read the permission flag that the test has set. Counters record each close and granted
 * callback that the guide hands back to its host.
 */
#include "DesktopPalettes.h"
#include "FakeKeyEventMonitor.h"
#include "FakeOneShotTimers.h"
#include "FakeUrlOpener.h"
#include "QtPrinters.h"
#include "ViewHarness.h"
#include "ui/design/Color.h"
#include "ui/design/DesignColors.h"
#include "ui/permissions/InputMonitoringGuideViewModel.h"
#include "ui/permissions/InputMonitoringPermissionModel.h"

#include <QFont>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuickItem>

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The two QML documents under test, loaded from the Qt resource system by URL.
const QUrl guideView(QStringLiteral("qrc:/Sondrel/permissions/InputMonitoringGuideView.qml"));
const QUrl panelView(QStringLiteral("qrc:/Sondrel/permissions/InputMonitoringPermissionView.qml"));
// The expected colours are built with the same Color::fromHex that the views use, so equality
// checks compare like with like.
const QColor brandStart = Color::fromHex(u"667eea");
const QColor brandEnd = Color::fromHex(u"764ba2");
const QColor systemGreen = Color::fromHex(u"34C759");

// Maps the item's own rectangle, from its origin to its size, into the ancestor's coordinates, so
// positions are checked against the view root and not against each item's parent.
QRectF boundsIn(const QQuickItem* item, const QQuickItem* ancestor)
{
    return item->mapRectToItem(ancestor, QRectF(QPointF(), item->size()));
}

QString textOf(const QQuickItem* item)
{
    // A missing property gives an invalid QVariant, which converts to an empty string, so a wrong
    // name fails the comparison and does not crash.
    return item->property("text").toString();
}

QColor colourOf(const QQuickItem* item, const char* name = "color")
{
    return item->property(name).value<QColor>();
}

// A text's colour, which a Text item keeps in 8 bits a channel.
QRgb textColourOf(const QQuickItem* text)
{
    // Comparing QRgb values drops QColor's finer channel precision, so a design colour still
    // matches after the Text item has rounded it.
    return colourOf(text).rgba();
}

QFont fontOf(const QQuickItem* item)
{
    return item->property("font").value<QFont>();
}

// The colours of a rectangle's gradient, first stop first.
QList<QColor> gradientColours(const QQuickItem* rectangle)
{
    QList<QColor> colours;
    // The gradient property arrives as a JS value that wraps the Gradient object, and its "stops"
    // list is then read through QQmlListReference in declaration order.
    QObject* gradient = rectangle->property("gradient").value<QJSValue>().toQObject();
    QQmlListReference stops(gradient, "stops");
    for (qsizetype i = 0; i < stops.count(); ++i)
        colours.append(stops.at(i)->property("color").value<QColor>());
    return colours;
}

// The guide in the light appearance, over a permission the test grants and a clock it moves,
// counting what the guide hands back to its host.
class InputMonitoringGuideViewTest : public ViewTest {
protected:
    // The light palette is set before any load so that DesignColors resolve for the light
    // appearance, and the permission starts out denied, so a test begins not granted unless it
    // sets the flag before open().
    void SetUp() override
    {
        QGuiApplication::setPalette(lightDesktopPalette());
        permission.listenAccess = false;
    }
    void TearDown() override
    {
        // The base teardown runs first, then the model is released, and the default palette is
        // restored last so that later tests do not inherit the light one.
        ViewTest::TearDown();
        guide.reset();
        QGuiApplication::setPalette(QPalette());
    }

    QQuickItem* open()
    {
        // The callbacks only count calls. The model is given the fixture's fakes, and because
        // guide is declared after them it is destroyed before them even without the reset in
        // TearDown.
        guide = std::make_unique<InputMonitoringGuideViewModel>(
            InputMonitoringGuideViewModel::Actions{.onClose = [this] { ++closes; },
                                                   .onPermissionGranted =
                                                       [this] {
                                                           ++grants;
                                                       }},
            InputMonitoringGuideViewModel::Services{.permission = permission, .urls = urls, .timers = timers});
        // The result is null if the QML fails to load, which is why every test asserts on open()
        // before touching items.
        root = harness.load(guideView, {{QStringLiteral("model"), QVariant::fromValue(guide.get())}});
        return root;
    }

    // The within argument limits the search to a subtree, which is needed where several buttons
    // share child names such as "buttonText".
    QQuickItem* item(const QString& name, const QQuickItem* within = nullptr) const
    {
        return harness.item(name, within);
    }
    QRectF place(const QString& name) const { return boundsIn(item(name), root); }
    bool shown(const QString& name) const
    {
        // harness.find may find nothing, so a missing item counts as not shown and the same call
        // works in either state.
        const QQuickItem* found = harness.find(name);
        return found && found->isVisible();
    }

    // The texts of the buttons that are shown, top to bottom.
    QStringList buttonTexts() const
    {
        QStringList texts;
        for (const char* name : {"continueButton", "openSettingsButton", "checkButton"}) {
            if (shown(QString::fromLatin1(name)))
                texts.append(textOf(item("buttonText", item(QString::fromLatin1(name)))));
        }
        texts.append(textOf(item("closeText")));
        return texts;
    }

    // Every item shown lies inside the view: nothing is cut by the window.
    void expectNothingCut() const
    {
        // The root's own rectangle, which is compared with each item mapped into root coordinates
        // by place().
        const QRectF bounds(QPointF(), root->size());
        for (const char* name : {"guideIcon", "guideTitle", "grantedText", "explanation", "step1", "step4",
                                 "continueButton", "openSettingsButton", "checkButton", "closeButton"}) {
            if (shown(QString::fromLatin1(name))) {
                EXPECT_TRUE(bounds.contains(place(QString::fromLatin1(name)))) << name;
            }
        }
        // The spacer must not have been squeezed below zero height.
        EXPECT_GE(item("spacer")->height(), 0);
    }

    // The icon, title and buttons, where both states have them.
    void expectFrame() const
    {
        // With a width of 500 the horizontal centre is 250, which the icon, title and close button
        // are checked against.
        EXPECT_EQ(root->width(), 500);
        EXPECT_GE(root->height(), 400);

        const QRectF icon = place("guideIcon");
        EXPECT_EQ(icon.top(), 20);
        EXPECT_EQ(icon.size(), QSizeF(64, 64));
        EXPECT_EQ(icon.center().x(), 250);

        const QRectF title = place("guideTitle");
        // The icon spans 20 to 84, so the title's top must be 108.
        EXPECT_EQ(title.top(), icon.bottom() + 24);
        EXPECT_NEAR(title.center().x(), 250, 0.5);
        EXPECT_EQ(fontOf(item("guideTitle")).pixelSize(), 24);
        EXPECT_TRUE(fontOf(item("guideTitle")).bold());
        EXPECT_EQ(textColourOf(item("guideTitle")), DesignColors::textPrimary().rgba());

        const QRectF buttons = place("buttons");
        // The button column is 40 in from each side: 40 + 420 + 40 = 500.
        EXPECT_EQ(buttons.left(), 40);
        EXPECT_EQ(buttons.width(), 420);
        EXPECT_EQ(buttons.bottom(), root->height() - 20);
        EXPECT_EQ(place("closeButton").bottom(), buttons.bottom());
        EXPECT_NEAR(place("closeButton").center().x(), 250, 0.5);
        EXPECT_EQ(fontOf(item("closeText")).pixelSize(), 14);
        EXPECT_EQ(textColourOf(item("closeText")), DesignColors::textSecondary().rgba());
        // The background passes the check if the property is absent (a null variant) or holds a
        // null item.
        EXPECT_TRUE(item("closeButton")->property("background").isNull() ||
                    !item("closeButton")->property("background").value<QQuickItem*>())
            << "the last button has no background";
    }

    // A filled button: the full width, 44 high, 12-point corners, its fill and its text colour.
    void expectFilledButton(const QString& name, const QList<QColor>& fill, QColor text) const
    {
        const QQuickItem* button = item(name);
        // A width of 420 means the button fills the button column, and a label centre at 210 means
        // the label is centred in the button's own width.
        EXPECT_EQ(boundsIn(button, root).width(), 420) << name.toStdString();
        EXPECT_EQ(button->height(), 44) << name.toStdString();
        const QQuickItem* background = item("buttonFill", button);
        EXPECT_EQ(background->property("radius").toReal(), 12);
        // Fills are compared as gradient stops, so a flat fill is passed as two equal stops, as
        // checkButton's gray is.
        EXPECT_EQ(gradientColours(background), fill) << name.toStdString();
        EXPECT_EQ(colourOf(item("buttonText", button)), text) << name.toStdString();
        EXPECT_NEAR(boundsIn(item("buttonLabel", button), button).center().x(), 210, 0.5) << name.toStdString();
    }

    // These fakes belong to the fixture and must outlive the model built over them.
    FakeKeyEventMonitor permission;
    FakeUrlOpener urls;
    FakeOneShotTimers timers;
    std::unique_ptr<InputMonitoringGuideViewModel> guide;
    QQuickItem* root = nullptr;
    // These count the onClose and onPermissionGranted callbacks.
    int closes = 0;
    int grants = 0;
};

TEST_F(InputMonitoringGuideViewTest, NotGrantedShowsTheStepsAndTheWayToTheSettings)
{
    ASSERT_NE(open(), nullptr);
    harness.screenshot(QStringLiteral("InputMonitoringGuideView"), QStringLiteral("notGranted"));
    expectFrame();
    expectNothingCut();

    const QQuickItem* icon = item("guideIcon");
    EXPECT_EQ(icon->property("name").toString(), "keyboard.badge.ellipsis");
    EXPECT_EQ(colourOf(icon, "startColor"), brandStart);
    EXPECT_EQ(colourOf(icon, "endColor"), brandEnd);
    EXPECT_EQ(icon->property("endPoint").toPointF(), QPointF(1, 1)) << "top-leading to bottom-trailing";
    EXPECT_EQ(textOf(item("guideTitle")), "Input Monitoring Required");
    EXPECT_FALSE(shown("grantedText"));

    // The explanation, 40 from either side, then the four steps 16 below it.
    const QRectF explanation = place("explanation");
    EXPECT_EQ(explanation.top(), place("guideTitle").bottom() + 24);
    EXPECT_EQ(explanation.left(), 40);
    EXPECT_EQ(explanation.width(), 420);
    EXPECT_EQ(textOf(item("explanation")),
              "Sondrel needs Input Monitoring permission to detect the Right Ctrl hotkey globally.");
    EXPECT_EQ(item("explanation")->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    EXPECT_EQ(fontOf(item("explanation")).pixelSize(), 14);
    EXPECT_EQ(textColourOf(item("explanation")), DesignColors::textSecondary().rgba());

    const QStringList stepTexts{"Click 'Open System Settings' below", "Find 'Sondrel' in the list",
                                "Toggle the switch to enable access", "Come back to this window"};
    // The first step starts 16 below the explanation and each later one 12 below the one before.
    // For example, with the explanation ending at 200, step1 starts at 216, and a 24-high step1
    // puts step2 at 252.
    qreal below = explanation.bottom() + 16;
    for (int number = 1; number <= 4; ++number) {
        const QQuickItem* step = item(QStringLiteral("step%1").arg(number));
        const QRectF row = boundsIn(step, root);
        EXPECT_EQ(row.top(), below) << number;
        EXPECT_EQ(row.left(), 40) << number;
        EXPECT_EQ(row.width(), 420) << number;
        below = row.bottom() + 12;

        const QRectF badge = boundsIn(item("stepBadge", step), root);
        EXPECT_EQ(badge.topLeft(), row.topLeft()) << number;
        EXPECT_EQ(item("stepBadge", step)->size(), QSizeF(24, 24));
        const QQuickItem* fill = item("stepBadgeFill", step);
        EXPECT_EQ(boundsIn(fill, root), badge);
        EXPECT_EQ(colourOf(fill, "startColor"), brandStart);
        EXPECT_EQ(colourOf(fill, "endColor"), brandEnd);
        const QQuickItem* numberText = item("stepNumber", step);
        EXPECT_EQ(textOf(numberText), QString::number(number));
        EXPECT_NEAR(boundsIn(numberText, root).center().x(), badge.center().x(), 0.5);
        EXPECT_NEAR(boundsIn(numberText, root).center().y(), badge.center().y(), 0.5);
        EXPECT_EQ(fontOf(numberText).pixelSize(), 12);
        EXPECT_EQ(fontOf(numberText).weight(), QFont::DemiBold);
        EXPECT_EQ(colourOf(numberText), QColor(Qt::white));

        const QQuickItem* text = item("stepText", step);
        EXPECT_EQ(textOf(text), stepTexts[number - 1]);
        // The text starts 12 after the right edge of the 24-wide badge.
        EXPECT_EQ(boundsIn(text, root).left(), badge.right() + 12) << number;
        EXPECT_EQ(boundsIn(text, root).top(), row.top()) << "top-aligned";
        EXPECT_EQ(fontOf(text).pixelSize(), 13);
        EXPECT_EQ(textColourOf(text), DesignColors::textPrimary().rgba());
        EXPECT_EQ(text->property("lineCount").toInt(), 1) << "nothing wraps at this width";
    }
    // This is a lower bound only, because the buttons are anchored to the bottom and any extra
    // height ends up above them.
    EXPECT_GE(place("buttons").top(), place("step4").bottom() + 24);

    EXPECT_EQ(buttonTexts(), QStringList({"Open System Settings", "I've Enabled It", "Skip for Now"}));
    expectFilledButton("openSettingsButton", {brandStart, brandEnd}, Qt::white);
    EXPECT_EQ(item("buttonSymbol", item("openSettingsButton"))->property("name").toString(), "gearshape.fill");
    EXPECT_TRUE(item("buttonSymbol", item("openSettingsButton"))->isVisible());
    // A flat fill at 10% opacity with the label in brandStart.
    const QColor gray = DesignColors::withOpacity(Color::fromHex(u"8E8E93"), 0.1);
    expectFilledButton("checkButton", {gray, gray}, brandStart);
    EXPECT_FALSE(item("buttonSpinner", item("checkButton"))->isVisible());
    EXPECT_EQ(place("checkButton").top(), place("openSettingsButton").bottom() + 12);
    EXPECT_EQ(place("closeButton").top(), place("checkButton").bottom() + 12);

    // Opening the settings neither closes the guide nor grants anything. Only the close click adds
    // to closes.
    harness.click(item("openSettingsButton"));
    EXPECT_EQ(urls.opened, QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"});
    harness.click(item("closeButton"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(grants, 0);
}

TEST_F(InputMonitoringGuideViewTest, ACheckShowsTheSpinnerWithTheButtonDisabledThenGoesBack)
{
    ASSERT_NE(open(), nullptr);
    QQuickItem* check = item("checkButton");
    // The click starts the check on the fake clock. Until the clock moves, the button shows the
    // spinner, the "Checking..." label and is disabled.
    harness.click(check);
    EXPECT_EQ(textOf(item("buttonText", check)), "Checking...");
    EXPECT_TRUE(item("buttonSpinner", check)->isVisible());
    EXPECT_EQ(colourOf(item("buttonSpinner", check)), brandStart);
    EXPECT_FALSE(check->isEnabled());
    // This real wait lets the spinner animate before the screenshot. It does not move the fake
    // clock.
    harness.wait(250);
    harness.screenshot(QStringLiteral("InputMonitoringGuideView"), QStringLiteral("checking"));
    expectNothingCut();

    harness.click(check);
    // Exactly one timer is pending, which shows that the click on the disabled button started
    // nothing.
    EXPECT_EQ(timers.pendingCount(), 1) << "a disabled button starts no second check";

    // At 500 ms the check reads the permission, still false, and the button returns to its idle
    // look.
    timers.advance(500ms);
    EXPECT_EQ(textOf(item("buttonText", check)), "I've Enabled It");
    EXPECT_FALSE(item("buttonSpinner", check)->isVisible());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(buttonTexts(), QStringList({"Open System Settings", "I've Enabled It", "Skip for Now"}));
    EXPECT_EQ(grants, 0);
}

TEST_F(InputMonitoringGuideViewTest, ACheckThatFindsThePermissionShowsItThenHandsBack)
{
    ASSERT_NE(open(), nullptr);
    harness.click(item("checkButton"));
    // The permission is granted after the check starts but before its timer fires, so the check's
    // reading sees it.
    permission.listenAccess = true;
    timers.advance(500ms);
    // Gives the view time to switch to the granted state before the screenshot and the layout
    // checks.
    harness.wait(50);
    harness.screenshot(QStringLiteral("InputMonitoringGuideView"), QStringLiteral("granted"));

    expectFrame();
    expectNothingCut();
    const QQuickItem* icon = item("guideIcon");
    EXPECT_EQ(icon->property("name").toString(), "checkmark.circle.fill");
    EXPECT_EQ(colourOf(icon, "startColor"), systemGreen);
    EXPECT_EQ(colourOf(icon, "endColor"), systemGreen);
    EXPECT_EQ(icon->property("endPoint").toPointF(), QPointF(0, 1)) << "top to bottom";
    EXPECT_EQ(textOf(item("guideTitle")), "Permission Granted!");
    EXPECT_FALSE(shown("explanation"));
    EXPECT_FALSE(shown("step1"));

    const QRectF success = place("grantedText");
    EXPECT_EQ(textOf(item("grantedText")), "You can now use the Right Ctrl key to start recording!");
    EXPECT_EQ(success.top(), place("guideTitle").bottom() + 24);
    EXPECT_EQ(success.left(), 40);
    EXPECT_EQ(success.width(), 420);
    EXPECT_EQ(item("grantedText")->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    EXPECT_EQ(fontOf(item("grantedText")).pixelSize(), 14);
    EXPECT_EQ(textColourOf(item("grantedText")), DesignColors::textSecondary().rgba());

    EXPECT_EQ(buttonTexts(), QStringList({"Continue", "Close"}));
    expectFilledButton("continueButton", {brandStart, brandEnd}, Qt::white);
    EXPECT_EQ(place("closeButton").top(), place("continueButton").bottom() + 12);

    // The hand-back is delayed: onPermissionGranted runs only once a further 500 ms pass, and the
    // guide never calls onClose on its own.
    EXPECT_EQ(grants, 0);
    timers.advance(500ms);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(InputMonitoringGuideViewTest, APermissionThereWhenOpenedIsShownAtOnceAndWaitsForContinue)
{
    // The permission is granted before the model exists, so the guide opens directly in the
    // granted state.
    permission.listenAccess = true;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(textOf(item("guideTitle")), "Permission Granted!");
    EXPECT_EQ(root->height(), 400) << "the granted state fits the window's 400";
    harness.screenshot(QStringLiteral("InputMonitoringGuideView"), QStringLiteral("grantedWhenOpened"));
    expectNothingCut();

    // Even 5 s on the fake clock starts no hand-back when the guide opened granted, so only
    // Continue triggers it.
    timers.advance(5s);
    EXPECT_EQ(grants, 0);
    harness.click(item("continueButton"));
    EXPECT_EQ(grants, 1);
    harness.click(item("closeButton"));
    EXPECT_EQ(closes, 1);
}

// The hotkey key detector's panel in both states.
class InputMonitoringPermissionViewTest : public ViewTest {
protected:
    void SetUp() override { QGuiApplication::setPalette(lightDesktopPalette()); }
    void TearDown() override
    {
        ViewTest::TearDown();
        panel.reset();
        QGuiApplication::setPalette(QPalette());
    }

    // The flag is set before the model is built. The not-granted test then shows that a click on
    // the settings button does not make it read the permission again.
    QQuickItem* open(bool granted)
    {
        permission.listenAccess = granted;
        panel = std::make_unique<InputMonitoringPermissionModel>(permission, urls);
        root = harness.load(panelView, {{QStringLiteral("model"), QVariant::fromValue(panel.get())}});
        return root;
    }

    // There is no subtree argument here because each name in the panel is unique.
    QQuickItem* item(const char* name) const { return harness.item(QString::fromLatin1(name)); }
    QRectF place(const char* name) const { return boundsIn(item(name), root); }
    bool shown(const char* name) const
    {
        const QQuickItem* found = harness.find(QString::fromLatin1(name));
        return found && found->isVisible();
    }

    FakeKeyEventMonitor permission;
    FakeUrlOpener urls;
    std::unique_ptr<InputMonitoringPermissionModel> panel;
    QQuickItem* root = nullptr;
};

TEST_F(InputMonitoringPermissionViewTest, NotGrantedExplainsAndOpensTheSettings)
{
    ASSERT_NE(open(false), nullptr);
    harness.screenshot(QStringLiteral("InputMonitoringPermissionView"), QStringLiteral("notGranted"));

    EXPECT_EQ(item("permissionSymbol")->property("name").toString(), "keyboard");
    EXPECT_EQ(colourOf(item("permissionSymbol")), Color::fromHex(u"FF9500"));
    EXPECT_EQ(item("permissionSymbol")->size(), QSizeF(48, 48));
    EXPECT_EQ(textOf(item("permissionTitle")), "Input Monitoring Required");
    EXPECT_TRUE(fontOf(item("permissionTitle")).bold());
    EXPECT_EQ(textOf(item("permissionExplanation")),
              "Sondrel needs Input Monitoring permission to detect the Right Ctrl hotkey globally.");
    EXPECT_EQ(textColourOf(item("permissionExplanation")), DesignColors::textSecondary().rgba());
    EXPECT_EQ(textOf(item("openSettingsButton")), "Open System Settings");

    // A column 16 apart, 16 in from every edge, everything centred on it.
    const char* const column[] = {"permissionSymbol", "permissionTitle", "permissionExplanation", "openSettingsButton"};
    // The column starts 16 from the top and each item starts 16 below the previous one's bottom.
    // For example, a 48-high symbol spans 16 to 64, so the title starts at 80. The root must then
    // end exactly at the last bottom + 16.
    qreal below = 16;
    for (const char* name : column) {
        EXPECT_EQ(place(name).top(), below) << name;
        EXPECT_NEAR(place(name).center().x(), root->width() / 2, 0.5) << name;
        EXPECT_GE(place(name).left(), 16) << name;
        below = place(name).bottom() + 16;
    }
    EXPECT_EQ(root->height(), below);

    harness.click(item("openSettingsButton"));
    EXPECT_EQ(urls.opened, QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"});
    EXPECT_EQ(textOf(item("permissionTitle")), "Input Monitoring Required") << "no second reading";
}

TEST_F(InputMonitoringPermissionViewTest, GrantedShowsTheCheckMarkAlone)
{
    ASSERT_NE(open(true), nullptr);
    harness.screenshot(QStringLiteral("InputMonitoringPermissionView"), QStringLiteral("granted"));

    EXPECT_EQ(item("permissionSymbol")->property("name").toString(), "checkmark.circle.fill");
    EXPECT_EQ(colourOf(item("permissionSymbol")), systemGreen);
    EXPECT_EQ(textOf(item("permissionTitle")), "Permission Granted");
    EXPECT_FALSE(shown("permissionExplanation"));
    EXPECT_FALSE(shown("openSettingsButton"));
    // With the explanation and button hidden, the panel ends 16 below the title.
    EXPECT_EQ(root->height(), place("permissionTitle").bottom() + 16);
}

} // namespace
