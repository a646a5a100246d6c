/*
 * Loads small inline QML documents through the view harness and reads their properties back from
 * C++. The tests cover three things: the Color.hex function, the DesignSystem.Animations tokens
 * checked against the C++ DesignAnimations values, and bindings to an AppState passed in as a
 * required property. Each test builds its own root item, so no view state carries from one test to
 * the next.
 */
#include "AppStateWithKeys.h"
#include "FakeSystemLog.h"
#include "ViewHarness.h"
#include "ui/design/DesignAnimations.h"

#include <QQmlProperty>

#include <gtest/gtest.h>

namespace {

// Adds nothing to ViewTest and inherits its harness; it gives these tests a fixture name of their
// own.
class QmlModuleTest : public ViewTest {};

TEST_F(QmlModuleTest, ViewsConvertHexTextsWithTheColourFunction)
{
    // Three inputs cover the six-digit form, a bare "#" and the eight-digit form. In the
    // eight-digit form the leading pair is the alpha, so "80FF0000" gives alpha 0x80 = 128 over
    // red 255, green 0, blue 0.
    QQuickItem* root = harness.loadInline(R"(
        import QtQuick
        import Sondrel
        Rectangle {
            width: 20; height: 20
            color: Color.hex("6366f1")
            property color blank: Color.hex("#")
            property color halfRed: Color.hex("80FF0000")
        })");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("color").value<QColor>(), QColor::fromRgb(0x63, 0x66, 0xf1));
    // A string with no digits gives opaque black, not an invalid QColor, since an invalid colour
    // would not compare equal to Qt::black.
    EXPECT_EQ(root->property("blank").value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(root->property("halfRed").value<QColor>(), QColor::fromRgb(255, 0, 0, 128));
}

TEST_F(QmlModuleTest, ViewAnimationsTakeTheDurationAndCurveOfAToken)
{
    QQuickItem* root = harness.loadInline(R"(
        import QtQuick
        import Sondrel
        Rectangle {
            width: 20; height: 20
            property alias smooth: smoothAnimation
            property alias spring: springAnimation
            NumberAnimation {
                id: smoothAnimation
                duration: DesignSystem.Animations.smooth.duration
                easing: DesignSystem.Animations.smooth.easing
            }
            NumberAnimation {
                id: springAnimation
                duration: DesignSystem.Animations.spring.duration
                easing: DesignSystem.Animations.spring.easing
            }
        })");
    ASSERT_NE(root, nullptr);
    // The aliases expose the two animations as QObjects, so their duration and easing are read
    // through the meta-object property system.
    const auto* smooth = root->property("smooth").value<QObject*>();
    EXPECT_EQ(smooth->property("duration").toInt(), 400);
    EXPECT_EQ(smooth->property("easing").value<QEasingCurve>(), DesignAnimations::smooth().easing);
    const auto* spring = root->property("spring").value<QObject*>();
    EXPECT_EQ(spring->property("duration").toInt(), DesignAnimations::spring().duration);
    // The spring curve is compared by its output at 30 % progress, within 1e-9, rather than by
    // equality of the curve objects.
    EXPECT_NEAR(spring->property("easing").value<QEasingCurve>().valueForProgress(0.3),
                DesignAnimations::spring().easing.valueForProgress(0.3), 1e-9);
}

// The shared state outlives the view, as in the program.
class SharedStateViewTest : public ViewTest {
protected:
    // Declared before state, which is constructed from it; members are built in declaration order,
    // so swapping them would hand state an unconstructed log.
    FakeSystemLog log;
    AppStateWithKeys state{log};
};

TEST_F(SharedStateViewTest, ViewsBindToIt)
{
    // The second argument fills the required appState property with a pointer to the fixture's
    // AppState, so the view reads the same object the test changes.
    QQuickItem* root = harness.loadInline(R"(
        import QtQuick
        import Sondrel
        Item {
            required property AppState appState
            width: 20; height: 20
            property bool recording: appState.isRecording
            property real level: appState.audioLevel
            property int count: appState.todayInputCount
        })",
                                          {{QStringLiteral("appState"), QVariant::fromValue(&state.appState)}});
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->property("recording").toBool());
    // Every change happens after loading, so the checks below pass only if the QML bindings follow
    // AppState's change notifications. The count starts at 0, so one increment must read 1.
    state.appState.setIsRecording(true);
    state.appState.setAudioLevel(0.25F);
    state.appState.incrementInputCount();
    EXPECT_TRUE(root->property("recording").toBool());
    EXPECT_EQ(root->property("level").toReal(), 0.25);
    EXPECT_EQ(root->property("count").toInt(), 1);
}

} // namespace
