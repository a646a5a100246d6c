#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "SettingsPageActions.h"
#include "SettingsServices.h"
#include "ShellStandIns.h"
#include "ViewHarness.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "platform/linux/X11Workspace.h"
#include "shell/DictationController.h"
#include "ui/settings/SettingsViewModel.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

// The Scenes page over the real desktop: another program's window is offered by the "Add App"
// picker, and once it is added to a scene, a dictation that the shell starts while that window is
// active uses that scene.
namespace {

const QUrl settingsView(QStringLiteral("qrc:/Sondrel/settings/SettingsView.qml"));

class ScenePickerX11Test : public ViewTest, protected SettingsServices {
protected:
    void SetUp() override
    {
        iconPath = entries.filePath(QStringLiteral("probe.png"));
        ASSERT_TRUE(settingspage::writeIcon(iconPath, QColor(0x30, 0xd1, 0x58), 48));
        QFile entry(entries.filePath(QStringLiteral("org.sondrel.PickerProbe.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            "[Desktop Entry]\nType=Application\nName=Picker Probe\nExec=probe\nStartupWMClass=SondrelPickerProbe\n"
            "Icon=" +
            iconPath.toUtf8() + "\n");
    }

    void TearDown() override
    {
        ViewTest::TearDown();
        model.reset();
        dictation.reset();
    }

    // Holds the hotkey down and lets it go, as the shell receives them, once the recording has started.
    void dictate()
    {
        if (!dictation) {
            dictation = std::make_unique<DictationController>(DictationController::Dependencies{
                .appState = appState,
                .startRecorder = [this] { return shell.recorder.startRecording(); },
                .stopRecorder = [this] { return shell.recorder.stopRecording(); },
                .process = [this](QUrl, Scene scene) -> QCoro::Task<> {
                    dictatedScenes.append(scene);
                    co_return;
                },
                .permissions = shell.permissions,
                .workspace = desktop,
                .sounds = shell.sounds,
                .alerts = shell.alerts,
                .statusIcon = shell.statusIcon,
                .overlay = shell.overlay,
                .log = shell.log,
            });
        }
        const qsizetype dictated = dictatedScenes.size();
        dictation->keyDown();
        ASSERT_TRUE(QTest::qWaitFor([this] { return appState.isRecording(); }, readyDeadlineMs));
        dictation->keyUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dictatedScenes.size() > dictated; }, readyDeadlineMs));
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
    // The shell's dictation, with the scene detection that the program runs as the hotkey goes down.
    ShellStandIns shell;
    std::unique_ptr<DictationController> dictation;
    QList<Scene> dictatedScenes;
};

} // namespace

TEST_F(ScenePickerX11Test, AnotherProgramsWindowIsOfferedAndItsSceneFollowsItIntoTheDictation)
{
    X11Peer peer({QStringLiteral("named-field"), QStringLiteral("SondrelPickerProbe")});
    const std::optional<QByteArray> ready = peer.waitForLine("ready");
    ASSERT_TRUE(ready) << "the peer's window did not come up";
    const unsigned long peerWindow = ready->toULong();
    ASSERT_TRUE(x11probe::waitUntilActive(peerWindow));
    // The id the dictation's detection reads is the desktop entry's that names the window's class.
    ASSERT_EQ(desktop.frontmostApplicationId(), "org.sondrel.PickerProbe");

    appState.modifyScenes(
        [](QList<Scene>& scenes) { scenes.append(Scene({.name = "Probe Notes", .icon = "tag.fill"})); });
    const Scene probeScene = appState.scenes().constLast();
    model = std::make_unique<SettingsViewModel>(settingsServices({}, &desktop));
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
    // switches to the scene the peer was added to, and is processed with it.
    x11probe::Window other("other", "SondrelOtherWindow");
    ASSERT_TRUE(other.activate());
    dictate();
    EXPECT_EQ(dictatedScenes.constLast().name, "Raw");
    EXPECT_EQ(appState.currentScene().name, "Raw");
    ASSERT_TRUE(x11probe::activate(peerWindow));
    dictate();
    EXPECT_EQ(appState.currentScene().id(), probeScene.id());
    EXPECT_EQ(dictatedScenes.constLast().id(), probeScene.id());
    EXPECT_EQ(dictatedScenes.constLast().associatedApps, QStringList{"org.sondrel.PickerProbe"});
    EXPECT_TRUE(shell.log.lines().contains("[Sondrel] Auto-switching to scene: Probe Notes"))
        << shell.log.lines().join('\n').toStdString();
}

namespace {

// An application as a distribution or Flathub installs it: its desktop entry, and the name its
// window's class is made from.
struct InstalledApplicationCase {
    const char* name;
    const char* entryId;
    const char* startupWMClass; // empty: the entry is found by its id
    const char* programName;
    const char* scene;
};

class BuiltInSceneX11Test : public ScenePickerX11Test,
                            public ::testing::WithParamInterface<InstalledApplicationCase> {};

} // namespace

// With no scene of the user's own, a dictation started in the window of a known application picks
// the built-in scene that lists the id the detection reports for it.
TEST_P(BuiltInSceneX11Test, ADictationInTheApplicationsWindowPicksItsBuiltInScene)
{
    const InstalledApplicationCase& c = GetParam();
    QFile entry(entries.filePath(QString::fromUtf8(c.entryId) + QStringLiteral(".desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + c.name + "\nExec=true\n");
    if (*c.startupWMClass)
        entry.write(QByteArray("StartupWMClass=") + c.startupWMClass + "\n");
    entry.close();

    X11Peer peer({QStringLiteral("named-field"), QString::fromUtf8(c.programName)});
    const std::optional<QByteArray> ready = peer.waitForLine("ready");
    ASSERT_TRUE(ready) << "the peer's window did not come up";
    ASSERT_TRUE(x11probe::waitUntilActive(ready->toULong()));
    ASSERT_EQ(desktop.frontmostApplicationId(), QString::fromUtf8(c.entryId));
    ASSERT_EQ(appState.currentScene().name, "Raw");

    dictate();
    EXPECT_EQ(dictatedScenes.constLast().name, QString::fromUtf8(c.scene));
    EXPECT_EQ(appState.currentScene().name, QString::fromUtf8(c.scene));
}

INSTANTIATE_TEST_SUITE_P(
    Applications, BuiltInSceneX11Test,
    ::testing::Values(InstalledApplicationCase{"SlackFlatpak", "com.slack.Slack", "Slack", "Slack", "Daily Chat"},
                      InstalledApplicationCase{"ThunderbirdPackage", "thunderbird", "", "thunderbird", "Email"},
                      InstalledApplicationCase{"CodeFlatpak", "com.visualstudio.code", "Code", "Code", "Comment"},
                      InstalledApplicationCase{"ObsidianPackage", "obsidian", "", "obsidian", "Notes"},
                      InstalledApplicationCase{"TokodonPackage", "org.kde.tokodon", "", "org.kde.tokodon", "Social"}),
    [](const auto& info) { return std::string(info.param.name); });
