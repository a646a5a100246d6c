#include "QtPrinters.h"
#include "SettingsPageActions.h"
#include "SettingsServices.h"
#include "ViewHarness.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "platform/linux/X11Workspace.h"
#include "ui/settings/SettingsViewModel.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

// The Scenes page over the real desktop: another program's window is offered by the "Add App"
// picker, and once it is added to a scene, a dictation started while that window is active uses
// that scene.
namespace {

const QUrl settingsView(QStringLiteral("qrc:/Sondrel/settings/SettingsView.qml"));

// What the shell does as a dictation starts with scene detection on: the first scene whose
// applications name the frontmost application's id, exactly, becomes current.
void startDictation(AppState& state, Workspace& workspace)
{
    ASSERT_TRUE(state.settings().autoDetectScene);
    const std::optional<QString> frontmost = workspace.frontmostApplicationId();
    if (!frontmost)
        return;
    for (const Scene& scene : state.scenes()) {
        if (scene.associatedApps.contains(*frontmost, Qt::CaseSensitive)) {
            if (scene.id() != state.currentScene().id())
                state.setCurrentScene(scene);
            return;
        }
    }
}

class ScenePickerX11Test : public ViewTest, protected SettingsServices {
protected:
    void SetUp() override
    {
        iconPath = entries.filePath(QStringLiteral("probe.png"));
        ASSERT_TRUE(settingspage::writeIcon(iconPath, QColor(0x30, 0xd1, 0x58), 48));
        QFile entry(entries.filePath(QStringLiteral("org.sondrel.PickerProbe.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Picker Probe\nExec=probe\nStartupWMClass=SondrelPickerProbe\n"
                    "Icon=" +
                    iconPath.toUtf8() + "\n");
    }

    void TearDown() override
    {
        ViewTest::TearDown();
        model.reset();
    }

    QQuickItem* everywhere() const { return settingspage::everywhere(harness); }
    bool shown(const QString& name) const { return settingspage::isShown(harness, name); }
    QString textOf(const QString& name, const QQuickItem* within) const
    {
        const QQuickItem* found = harness.item(name, within);
        return found ? found->property("text").toString() : QString();
    }
    void clickOnPage(const QQuickItem* item) { settingspage::clickOnPage(harness, item); }

    QTemporaryDir entries;
    QString iconPath;
    X11Workspace desktop{{entries.path()}};
    std::unique_ptr<SettingsViewModel> model;
};

} // namespace

TEST_F(ScenePickerX11Test, AnotherProgramsWindowIsOfferedAndItsSceneFollowsItIntoTheDictation)
{
    X11Peer peer({QStringLiteral("named-field"), QStringLiteral("SondrelPickerProbe")});
    const std::optional<QByteArray> ready = peer.waitForLine("ready");
    ASSERT_TRUE(ready) << "the peer's window did not come up";
    const unsigned long peerWindow = ready->toULong();
    // The id the dictation's detection reads is the desktop entry's that names the window's class.
    ASSERT_EQ(desktop.frontmostApplicationId(), "org.sondrel.PickerProbe");

    appState.modifyScenes([](QList<Scene>& scenes) { scenes.append(Scene({.name = "Probe Notes", .icon = "tag.fill"})); });
    const Scene probeScene = appState.scenes().constLast();
    model = std::make_unique<SettingsViewModel>(appState, keychain, notifications, urlOpener, timers,
                                                storeFactory(), desktop);
    ASSERT_TRUE(harness.load(settingsView, {{QStringLiteral("model"), QVariant::fromValue(model.get())}}));
    harness.click(harness.item(QStringLiteral("sidebarButtonScenes")));
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(QStringLiteral("scenesSettingsContent")); }));
    harness.wait(400);
    const QList<QQuickItem*> tiles = harness.findAll(QStringLiteral("sceneCard"));
    ASSERT_EQ(tiles.size(), 7);
    clickOnPage(tiles.constLast());
    clickOnPage(harness.item(QStringLiteral("addAppButton")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("pickerTitle")); }));
    harness.wait(100);

    // The picker offers the other program under its entry's name and icon; this program's own
    // window is not offered.
    QQuickItem* probeRow = nullptr;
    QStringList offered;
    for (QQuickItem* row : harness.findAll(QStringLiteral("appPickerRow"), everywhere())) {
        const QString id = textOf(QStringLiteral("rowBundleId"), row);
        offered.append(id);
        if (id == "org.sondrel.PickerProbe")
            probeRow = row;
    }
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("x11-picker"));
    ASSERT_NE(probeRow, nullptr) << offered.join(", ").toStdString();
    EXPECT_EQ(textOf(QStringLiteral("rowName"), probeRow), "Picker Probe");
    EXPECT_TRUE(harness.item(QStringLiteral("rowIcon"), probeRow)->isVisible());
    for (const QString& id : offered)
        EXPECT_FALSE(id.contains(QLatin1String("sondrel_scene_picker"), Qt::CaseInsensitive)) << id.toStdString();

    harness.click(probeRow);
    ASSERT_TRUE(harness.waitFor([&] { return harness.findAll(QStringLiteral("associatedAppTag")).size() == 1; }));
    const QQuickItem* tag = harness.findAll(QStringLiteral("associatedAppTag")).constFirst();
    EXPECT_EQ(textOf(QStringLiteral("tagName"), tag), "Picker Probe");
    EXPECT_TRUE(harness.item(QStringLiteral("tagIcon"), tag)->isVisible());
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("x11-tag"));
    ASSERT_EQ(appState.scenes().constLast().associatedApps, QStringList{"org.sondrel.PickerProbe"});
    ASSERT_EQ(appState.currentScene().name, "Raw");

    // A dictation started in another window keeps the scene; one started in the peer's window
    // switches to the scene the peer was added to.
    x11probe::Window other("other", "SondrelOtherWindow");
    ASSERT_TRUE(other.activate());
    startDictation(appState, desktop);
    EXPECT_EQ(appState.currentScene().name, "Raw");
    ASSERT_TRUE(x11probe::activate(peerWindow));
    startDictation(appState, desktop);
    EXPECT_EQ(appState.currentScene().id(), probeScene.id());
    EXPECT_EQ(appState.currentScene().associatedApps, QStringList{"org.sondrel.PickerProbe"});
}
