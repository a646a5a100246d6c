/*
 * Checks that each clickable control of the settings window ignores the right and middle buttons
 * and acts only on a left click, and that the control templates views are built on keep that rule
 * even when they hold a pointer handler. The parameterised test runs a ControlCase's reach
 * function to walk the window to its control, opening pages, menus or alerts on the way. It then
 * checks that acted is still false, clicks with the other buttons, and finally expects acted to
 * turn true after a left click. Every case shares the fixture's harness and app state, so reach
 * must leave its control visible and settled. The second test loads an inline scene and counts
 * clicks through the root's properties.
 */
#include "SettingsPageActions.h"
#include "SettingsWindowTest.h"

#include <QQuickItem>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Needed here because ControlCase's functions take the fixture by reference before the class is
// defined.
class ControlClicksViewTest;

// One control of the settings window: how to reach it, what its click does that the user sees, and
// the row of the context menu that a secondary click on it opens, if any.
struct ControlCase {
    // Printed by PrintTo and used as the test name suffix in INSTANTIATE_TEST_SUITE_P, so it must
    // stay unique among the cases.
    const char* name;
    // Returns null when the way to the control fails, which the test turns into an assertion
    // failure.
    std::function<QQuickItem*(ControlClicksViewTest&)> reach;
    // Must read the visible effect of a left click: false before any click, true after the primary
    // click.
    std::function<bool(ControlClicksViewTest&)> acted;
    // Object name of a row that a right click on the control must show and no other button may;
    // null when the control has no context menu.
    const char* contextMenuRow = nullptr;
};

// Lets gtest name a failing parameter by its case name instead of printing the std::function
// members.
void PrintTo(const ControlCase& control, std::ostream* os)
{
    *os << control.name;
}

// The settings window's controls act on the primary button only; the others pass through them.
class ControlClicksViewTest : public SettingsWindowTest, public ::testing::WithParamInterface<ControlCase> {
public:
    using SettingsServices::appState;
    using SettingsServices::urlOpener;
    using ViewTest::harness;

    // Selects a page from the sidebar and waits until it has faded in; the pointer then rests on
    // the sidebar's empty part.
    bool showPage(const QString& tab, const QString& pageName)
    {
        // The button's object name is "sidebarButton" followed by the tab, e.g.
        // "sidebarButtonScenes".
        harness.click(harness.item(QStringLiteral("sidebarButton") + tab));
        // A page that exists but is still fading in would take clicks at the wrong moment, so it
        // counts as shown only at full opacity.
        const bool shown = harness.waitFor([&] {
            const QQuickItem* page = harness.find(pageName);
            return page && page->opacity() == 1;
        });
        rest();
        // Gives the view 250 ms after the pointer moves before the caller clicks anything.
        harness.wait(250);
        return shown;
    }

    // Searches under settingspage::everywhere rather than the default root; the menu rows, the
    // alert's button and the scene details are all reached this way.
    QQuickItem* anywhere(const QString& name) const { return harness.item(name, settingspage::everywhere(harness)); }
    bool shown(const QString& name) const { return settingspage::isShown(harness, name); }
    // Hidden scene cards are skipped, so the indices the cases use count only the tiles on screen.
    QList<QQuickItem*> tiles() const
    {
        QList<QQuickItem*> visible;
        for (QQuickItem* tile : harness.findAll(QStringLiteral("sceneCard")))
            if (tile->isVisible())
                visible.append(tile);
        return visible;
    }
    // The name in the details pane tells which scene a click opened; the tile and menu-row cases
    // compare it.
    QString detailsName() const { return anywhere(QStringLiteral("sceneDetailsName"))->property("text").toString(); }
    void clickOnPage(const QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        settingspage::clickOnPage(harness, item, button);
    }
};

const ControlCase controlCases[] = {
    {"SceneTile",
     [](ControlClicksViewTest& t) {
         // The second visible tile; its left click must open the scene named "Daily Chat", and its
         // right click the menu holding sceneCardEdit.
         return t.showPage(QStringLiteral("Scenes"), QStringLiteral("scenesSettingsContent")) ? t.tiles().at(1)
                                                                                              : nullptr;
     },
     [](ControlClicksViewTest& t) { return t.detailsName() == "Daily Chat"; }, "sceneCardEdit"},
    {"SidebarButton", [](ControlClicksViewTest& t) { return t.harness.item(QStringLiteral("sidebarButtonScenes")); },
     [](ControlClicksViewTest& t) {
         return t.harness.find(QStringLiteral("scenesSettingsContent")) != nullptr;
     }},
    {"TileMenuRow",
     [](ControlClicksViewTest& t) -> QQuickItem* {
         if (!t.showPage(QStringLiteral("Scenes"), QStringLiteral("scenesSettingsContent")))
             return nullptr;
         // The control under test is the edit row of the third tile's context menu, so the menu is
         // opened first with a right click.
         t.clickOnPage(t.tiles().at(2), Qt::RightButton);
         if (!t.harness.waitFor([&] { return t.shown(QStringLiteral("sceneCardEdit")); }))
             return nullptr;
         // Lets the menu finish opening before the test clicks its row.
         t.harness.wait(100);
         return t.anywhere(QStringLiteral("sceneCardEdit"));
     },
     [](ControlClicksViewTest& t) {
         // The edit row opens the third tile's scene, which is named "Email".
         return t.detailsName() == "Email";
     }},
    {"Switch",
     [](ControlClicksViewTest& t) {
         // The switch is looked up inside playSoundsRow so that another row's switch cannot match.
         return t.harness.item(QStringLiteral("toggleRowSwitch"), t.harness.item(QStringLiteral("playSoundsRow")));
     },
     [](ControlClicksViewTest& t) {
         // The test asserts this is false before clicking, so the setting starts on and the left
         // click turns it off.
         return !t.appState.settings().playSounds;
     }},
    {"PickerOption",
     [](ControlClicksViewTest& t) -> QQuickItem* {
         t.harness.click(t.harness.item(QStringLiteral("languagePicker")));
         QList<QQuickItem*> options;
         if (!t.harness.waitFor([&] {
                 // Options are looked up everywhere; the popup counts as open only once all five
                 // exist and the third is visible.
                 options = t.harness.findAll(QStringLiteral("pickerOption"), settingspage::everywhere(t.harness));
                 return options.size() == 5 && options[2]->isVisible();
             }))
             return nullptr;
         t.harness.wait(100);
         // The third option is the one whose choice sets the language to "multi".
         return options[2];
     },
     [](ControlClicksViewTest& t) {
         return t.appState.settings().sttLanguage == "multi";
     }},
    {"KeyPageLink",
     [](ControlClicksViewTest& t) -> QQuickItem* {
         if (!t.showPage(QStringLiteral("API"), QStringLiteral("apiSettingsContent")))
             return nullptr;
         // The link is looked up within the key card of the API page.
         return t.harness.item(QStringLiteral("keyPageLink"), t.harness.item(QStringLiteral("deepgramKeyCard")));
     },
     [](ControlClicksViewTest& t) {
         // The URL opener records each request, so any entry shows that the link acted.
         return !t.urlOpener.opened.isEmpty();
     }},
    {"DeleteAlertDelete",
     [](ControlClicksViewTest& t) -> QQuickItem* {
         if (!t.showPage(QStringLiteral("Scenes"), QStringLiteral("scenesSettingsContent")))
             return nullptr;
         // Selects the seventh visible tile and presses its delete button, which opens the delete
         // alert.
         t.clickOnPage(t.tiles().at(6));
         t.clickOnPage(t.harness.item(QStringLiteral("deleteSceneButton")));
         if (!t.harness.waitFor([&] { return t.shown(QStringLiteral("deleteAlertTitle")); }))
             return nullptr;
         t.harness.wait(100);
         return t.anywhere(QStringLiteral("deleteAlertDelete"));
     },
     [](ControlClicksViewTest& t) {
         // Acted is checked as false first, so more than six scenes exist before the alert's
         // delete removes one.
         return t.appState.scenes().size() == 6;
     }},
};

} // namespace

TEST_P(ControlClicksViewTest, OnlyThePrimaryButtonClicksAControl)
{
    // Appends a seventh scene, giving the delete case a scene to remove on top of the ones the
    // fixture starts with.
    appState.modifyScenes([](QList<Scene>& scenes) {
        scenes.append(Scene({.name = "Standup", .prompt = "List the points.", .icon = "flag.fill"}));
    });
    ASSERT_NE(open(), nullptr);
    const ControlCase& control = GetParam();
    QQuickItem* item = control.reach(*this);
    ASSERT_NE(item, nullptr);
    // A predicate already true would let the final left-click check pass without any click, so it
    // must start false.
    ASSERT_FALSE(control.acted(*this));

    // After each non-primary click, a 100 ms wait gives any delayed reaction time to show before
    // acted is read.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        harness.click(item, button);
        harness.wait(100);
        EXPECT_FALSE(control.acted(*this)) << "button " << button;
        // The context menu opens on the secondary button only, and goes again with Escape.
        if (control.contextMenuRow) {
            const QString row = QString::fromLatin1(control.contextMenuRow);
            // For example, after the right click the menu row must be shown, and after the middle
            // click it must not be.
            EXPECT_EQ(shown(row), button == Qt::RightButton) << "button " << button;
            // Closing the menu before the next button makes sure that button's click lands on the
            // control, not on the menu.
            harness.pressKey(Qt::Key_Escape);
            ASSERT_TRUE(harness.waitFor([&] { return !shown(row); }));
        }
    }
    // A secondary click that hid or replaced the control would send the final left click
    // elsewhere.
    ASSERT_TRUE(item->isVisible()) << "the control is still there";
    harness.click(item);
    // Waits because an effect such as a page change or a closing alert may come after an
    // animation.
    EXPECT_TRUE(harness.waitFor([&] { return control.acted(*this); }));
}

// Names each instance after its case, e.g.
// Controls/ControlClicksViewTest.OnlyThePrimaryButtonClicksAControl/Switch.
INSTANTIATE_TEST_SUITE_P(Controls, ControlClicksViewTest, ::testing::ValuesIn(controlCases),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

namespace {

// Qt Quick hands every mouse button to an item that holds a pointer handler; in a view of the Sondrel
// module, each kind of control template the views are built on still clicks on the primary button only.
class ControlTemplateClicksTest : public ViewTest {};

} // namespace

TEST_F(ControlTemplateClicksTest, AControlHoldingAHandlerClicksOnThePrimaryButtonOnly)
{
    // Four 100 by 100 controls fill the quarters of a 200 by 200 item, so a click at any control's
    // centre reaches only that control.
    QQuickItem* root = harness.loadInline(R"(
import QtQuick
import QtQuick.Templates as T
import Sondrel

Item {
    property int buttonClicks: 0
    property int rowClicks: 0
    property int menuItemTriggers: 0
    property int switchClicks: 0
    property int secondaryTaps: 0

    width: 200
    height: 200

    T.AbstractButton {
        objectName: "button"
        width: 100
        height: 100
        onClicked: parent.buttonClicks += 1
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: parent.parent.secondaryTaps += 1
        }
    }
    T.ItemDelegate {
        objectName: "row"
        x: 100
        width: 100
        height: 100
        onClicked: parent.rowClicks += 1
        HoverHandler {}
    }
    T.MenuItem {
        objectName: "menuItem"
        y: 100
        width: 100
        height: 100
        onTriggered: parent.menuItemTriggers += 1
        HoverHandler {}
    }
    T.Switch {
        objectName: "switch"
        x: 100
        y: 100
        width: 100
        height: 100
        onClicked: parent.switchClicks += 1
        HoverHandler {}
    }
}
)");
    ASSERT_NE(root, nullptr);
    const struct {
        const char* control;
        const char* count;
    } controls[] = {
        {"button", "buttonClicks"}, {"row", "rowClicks"}, {"menuItem", "menuItemTriggers"}, {"switch", "switchClicks"}};
    // For each control, the right, middle and back buttons must leave its counter at zero, and one
    // left click must bring it to one.
    for (const auto& [control, count] : controls) {
        const QQuickItem* item = harness.item(QString::fromLatin1(control));
        ASSERT_NE(item, nullptr);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
            harness.click(item, button);
            EXPECT_EQ(root->property(count).toInt(), 0) << control << " clicked by button " << button;
        }
        harness.click(item);
        EXPECT_EQ(root->property(count).toInt(), 1) << control;
    }
    // The handler that asks for the secondary button still gets it.
    EXPECT_EQ(root->property("secondaryTaps").toInt(), 1);
    // A template switch starts unchecked, so after the single left click it must be checked.
    EXPECT_TRUE(harness.item(QStringLiteral("switch"))->property("checked").toBool());
}
