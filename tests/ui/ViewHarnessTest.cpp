/*
 * Checks the harness against a probe view from the resources and small inline views: window size
 * and exposure, pointer and key driving, screenshots, lookup by objectName and warning capture.
 * The first three tests derive from ViewTest, so any warning fails them at TearDown. The warning
 * test uses a bare harness because it provokes warnings on purpose and clears them after each
 * check.
 */
#include "ViewHarness.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

const QUrl probe(QStringLiteral("qrc:/samples/HarnessProbe.qml"));

class ViewHarnessTest : public ViewTest {};

TEST_F(ViewHarnessTest, ShowsTheViewInAWindowOfItsSizeAndDrivesPointerAndKeys)
{
    QQuickItem* root = harness.load(probe);
    ASSERT_NE(root, nullptr);
    // 240 by 120 is the probe's own size, which show() gives the window.
    EXPECT_EQ(harness.window()->size(), QSize(240, 120));
    EXPECT_TRUE(harness.window()->isExposed());

    QQuickItem* area = harness.item(QStringLiteral("probeArea"));
    ASSERT_NE(area, nullptr);
    harness.hover(area);
    // Hover changes arrive through the event loop, so the state is awaited rather than read at
    // once.
    EXPECT_TRUE(harness.waitFor([&] { return root->property("hovered").toBool(); }));
    harness.click(area);
    harness.click(area);
    EXPECT_EQ(root->property("clicks").toInt(), 2);
    // A point near the window's corner, away from the area, so hovered must clear.
    harness.moveMouse(QPointF(230, 110));
    EXPECT_TRUE(harness.waitFor([&] { return !root->property("hovered").toBool(); }));

    // Three characters and a backspace leave two, so both typed text and key presses reached the
    // focused input.
    harness.typeText(QStringLiteral("abc"));
    harness.pressKey(Qt::Key_Backspace);
    EXPECT_EQ(harness.item(QStringLiteral("probeInput"))->property("text").toString(), QStringLiteral("ab"));
}

TEST_F(ViewHarnessTest, SavesScreenshotsUnderTheBuildFolder)
{
    ASSERT_NE(harness.load(probe), nullptr);
    const QString path = harness.screenshot(QStringLiteral("HarnessProbe"), QStringLiteral("resting"));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("HarnessProbe-resting.png"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(ViewHarness::screenshotDirectory()).absoluteFilePath());
    EXPECT_EQ(QImageReader(path).size(), QSize(240, 120));
}

TEST_F(ViewHarnessTest, FindsEveryItemOfAName)
{
    QQuickItem* root = harness.loadInline(R"(
        import QtQuick
        Column {
            Repeater { model: 3; Rectangle { objectName: "row"; width: 10; height: 10 } }
            Item { objectName: "box"; width: 10; height: 10; Item { objectName: "row" } }
        })");
    ASSERT_NE(root, nullptr);
    // Three repeated rows plus the one nested in box: the search covers the whole tree, not only
    // direct children.
    EXPECT_EQ(harness.findAll(QStringLiteral("row")).size(), 4);
    QQuickItem* box = harness.item(QStringLiteral("box"));
    // Scoped to box, only its own child counts.
    EXPECT_EQ(harness.findAll(QStringLiteral("row"), box).size(), 1);
    EXPECT_EQ(harness.find(QStringLiteral("nothing")), nullptr);
}

TEST(ViewHarnessWarningTest, CollectsWhatTheViewsReport)
{
    ViewHarness harness;
    QQuickItem* root = harness.load(probe);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(harness.warnings().isEmpty());
    // Calls a function of the probe that logs a warning, which must come back through the message
    // handler.
    QMetaObject::invokeMethod(root, "warn");
    ASSERT_EQ(harness.warnings().size(), 1);
    EXPECT_TRUE(harness.warnings().first().contains(QStringLiteral("probe warning")));
    harness.clearWarnings();

    // A binding that fails, and a view that cannot be made.
    ASSERT_NE(
        harness.loadInline("import QtQuick\nItem { width: 20; height: 20; property int doubled: undefinedName * 2 }"),
        nullptr);
    // The undefined name fails when the binding is evaluated; the item is still created, so only
    // the warnings show it.
    EXPECT_FALSE(harness.warnings().isEmpty());
    harness.clearWarnings();
    EXPECT_EQ(harness.load(QUrl(QStringLiteral("qrc:/samples/NoSuchView.qml"))), nullptr);
    EXPECT_FALSE(harness.warnings().isEmpty());
    harness.clearWarnings();

    // A symbol the program has no glyph for, named by a view: the symbol font's own warning.
    ASSERT_NE(harness.loadInline("import QtQuick\nimport Sondrel\nSymbolIcon { name: \"waveform.bogus\" }"), nullptr);
    // Exactly one warning, from the symbol font, and none from the engine.
    ASSERT_EQ(harness.warnings().size(), 1);
    EXPECT_TRUE(harness.warnings().first().contains(QStringLiteral("\"waveform.bogus\"")))
        << harness.warnings().first().toStdString();
    harness.clearWarnings();
    ASSERT_NE(harness.loadInline("import QtQuick\nimport Sondrel\nSymbolIcon { name: \"waveform\" }"), nullptr);
    // A known symbol name leaves the list empty, so the warning above came from the bad name
    // alone.
    EXPECT_TRUE(harness.warnings().isEmpty());
}

} // namespace
