#include "BackgroundWorkDone.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "RunProgram.h"
#include "RunTask.h"
#include "ScreenPixels.h"
#include "SondrelProgram.h"
#include "StandOut.h"
#include "TrayHost.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "app/AppDelegate.h"
#include "app/LinuxPlatform.h"
#include "app/PopoverWindow.h"
#include "core/AudioRecorder.h"
#include "core/HotkeyPreset.h"
#include "core/KeychainService.h"
#include "shell/StatusIcon.h"
#include "ui/design/Color.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

// clang-format off
#include "X11TestKeyboard.h"
#include <X11/keysym.h>
// clang-format on

// The running program as a user meets it: the delegate over the real Linux platform, under the test
// script's Xvfb and window manager with trayer as the tray, an audio server whose microphone plays
// speech, the two services on loopback ports, and another program's text field with the focus.
namespace {

constexpr int timeoutMs = readyDeadlineMs;
const QString spoken = QStringLiteral("Hello from Sondrel. This is a dictation test.");
const QString transcript = QStringLiteral("hello from sondrel this is a dictation test");
const QString rewritten = QStringLiteral("Hello from Sondrel, this is a dictation test. ✓");

QString screenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(SONDREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

// Saves the corner of the screen around the tray, as it is and four times as large.
void saveTrayScreenshot(const QRect& icon, const QString& name)
{
    const QImage corner = screenPicture(icon.adjusted(-96, -4, 8, 8));
    corner.save(screenshotPath(name));
    corner.scaled(corner.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(screenshotPath(name + QStringLiteral("-zoomed")));
}

// The mean loudness of a recording in dB, as ffmpeg measures it; nothing when it cannot.
std::optional<double> meanVolume(const QByteArray& audio, const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("received.m4a"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(audio) != audio.size())
        return std::nullopt;
    file.close();
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-i", path, "-af", "volumedetect", "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(10000))
        return std::nullopt;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("mean_volume: (-?[0-9.]+) dB")).match(QString::fromUtf8(ffmpeg.readAll()));
    return match.hasMatch() ? std::optional(match.captured(1).toDouble()) : std::nullopt;
}

struct HotkeyCase {
    const char* name;
    HotkeyPreset preset;
    std::vector<KeySym> keys;
    // The window manager binds Alt+Space to its window menu, which would then take the keyboard.
    bool boundByWindowManager = false;
};

void PrintTo(const HotkeyCase& hotkey, std::ostream* out)
{
    *out << hotkey.name;
}

class AppDelegateX11Fixture : public ::testing::Test {
protected:
    // trayer as the desktop's tray: in its theme's colours, or a panel in `panel`'s colour.
    explicit AppDelegateX11Fixture(const std::optional<QColor>& panel = std::nullopt) : tray(panel) {}

    void SetUp() override
    {
        ASSERT_TRUE(tray.isRunning()) << "trayer did not take the tray";
        ASSERT_TRUE(audioServer.isRunning()) << audioServer.log().toStdString();
        ASSERT_TRUE(keyboard.isOpen());
        speech.setReply(FakeDeepgramServer::transcriptReply(transcript));
        llm.setReply(FakeOpenRouterServer::completionReply(rewritten));
        const MicrophoneFeeder::Pipe pipe{audioServer.pipePath(), 48000, 2};
        microphone = std::make_unique<MicrophoneFeeder>(pipe, MicrophoneFeeder::speech(pipe, spoken) +
                                                                  MicrophoneFeeder::silence(pipe, 400));
        ASSERT_TRUE(microphone->isPlaying());
    }

    void TearDown() override
    {
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // As the program's end does before the platform goes: the recorder's last stop and the store's
        // last writes use it.
        EXPECT_TRUE(waitForBackgroundWork());
        if (platform) {
            KeychainService::shared().clearAll();
            platform.reset();
        }
    }

    // The program as a user who went through the onboarding and chose `preset` left it.
    void start(const HotkeyPreset& preset)
    {
        platform = std::make_unique<LinuxPlatform>(LinuxPlatform::Options{
            .settingsFile = folder.filePath(QStringLiteral("Sondrel.conf")), .audioServer = audioServer.address()});
        UserDefaults& defaults = platform->platform().defaults;
        defaults.setBool(QStringLiteral("hasCompletedOnboarding"), true);
        AppSettings settings = AppSettings::load(defaults);
        settings.hotkeyKeyCode = preset.keyCode;
        settings.hotkeyModifiers = preset.modifiers;
        settings.save(defaults);
        KeychainService& keychain = KeychainService::shared();
        ASSERT_TRUE(keychain.setDeepgramAPIKey(QStringLiteral("dg-end-to-end")));
        ASSERT_TRUE(keychain.setOpenRouterAPIKey(QStringLiteral("or-end-to-end")));

        delegate = std::make_unique<AppDelegate>(
            platform->platform(),
            AppDelegate::Options{.deepgramBaseURL = speech.baseURL(),
                                 .openRouterBaseURL = llm.baseURL(),
                                 .databaseFolder = folder.filePath(QStringLiteral("data/Sondrel")),
                                 .keptRecordingsFolder = folder.filePath(QStringLiteral("kept"))});
        delegate->applicationDidFinishLaunching();
    }

    std::optional<QRect> trayIcon() const
    {
        const QRect icon = platform->tray().systemTrayIcon().geometry();
        if (!platform->tray().systemTrayIcon().isVisible() || icon.isEmpty())
            return std::nullopt;
        return icon;
    }

    // How many pixels of the tray icon on screen are close to the colour; none while the tray shows no icon.
    int trayPixelsLike(const QColor& colour) const
    {
        const std::optional<QRect> icon = trayIcon();
        return icon ? pixelsLike(screenPicture(*icon), colour) : 0;
    }

    // Notes every few milliseconds what a user would see: the active window, the tray's look and
    // whether the overlay is on screen. The first note is taken at once, and the last when the watch
    // ends, so that neither depends on when the timer gets its turn.
    void watch()
    {
        sample();
        sampler.callOnTimeout([this] { sample(); });
        sampler.start(5);
    }

    void stopWatching()
    {
        sampler.stop();
        sample();
    }

    void sample()
    {
        const unsigned long active = x11probe::activeWindow();
        if (active)
            activeWindows.insert(active);
        if (LinuxPlatform::isOwnWindow(active))
            ownWindowActive = true;
        const TrayIcon::Look look = platform->tray().look();
        if (looks.isEmpty() || !(looks.last() == look))
            looks.append(look);
        const QQuickWindow* overlay = delegate->recordingWindow();
        const bool shown = overlay && overlay->isVisible();
        if (overlayShown.isEmpty() || overlayShown.last() != shown)
            overlayShown.append(shown);
    }

    void press(const HotkeyCase& hotkey)
    {
        if (hotkey.boundByWindowManager) {
            ASSERT_TRUE(keyboard.grab());
        }
        for (const KeySym key : hotkey.keys)
            keyboard.press(key);
    }

    void release(const HotkeyCase& hotkey)
    {
        for (auto key = hotkey.keys.rbegin(); key != hotkey.keys.rend(); ++key)
            keyboard.release(*key);
        if (hotkey.boundByWindowManager)
            keyboard.ungrab();
    }

    TrayHost tray;
    PrivateAudioServer audioServer{PrivateAudioServer::PipeSource{48000, 2}};
    std::unique_ptr<MicrophoneFeeder> microphone;
    FakeDeepgramServer speech;
    FakeOpenRouterServer llm;
    TestKeyboard keyboard;
    QTemporaryDir folder;
    std::unique_ptr<LinuxPlatform> platform;
    std::unique_ptr<AppDelegate> delegate;

    QTimer sampler;
    std::set<unsigned long> activeWindows;
    bool ownWindowActive = false;
    QList<TrayIcon::Look> looks;
    QList<bool> overlayShown;
};

class AppDelegateX11Test : public AppDelegateX11Fixture, public ::testing::WithParamInterface<HotkeyCase> {};

TEST_P(AppDelegateX11Test, HoldingTheHotkeyDictatesIntoAnotherProgramsField)
{
    const HotkeyCase& hotkey = GetParam();
    start(hotkey.preset);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayIcon().has_value(); }, timeoutMs)) << "no icon in the tray";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return platform->tray().look() == StatusIcon::permissionLook(true); }, timeoutMs));
    // The microphone's access shows in green until the first dictation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayPixelsLike(QColor(52, 199, 89)) > 10; }, timeoutMs));
    saveTrayScreenshot(trayIcon().value_or(QRect()), QStringLiteral("Tray-idle"));

    X11Peer field({"field"});
    const std::optional<QByteArray> ready = field.waitForLine("ready", timeoutMs);
    ASSERT_TRUE(ready) << "the field never got the focus";
    const unsigned long fieldWindow = ready->toULong();
    // The program in front is the one the window manager names.
    ASSERT_TRUE(x11probe::waitUntilActive(fieldWindow, timeoutMs));
    const std::optional<QString> fieldApplication = platform->platform().workspace.frontmostApplicationId();
    ASSERT_TRUE(fieldApplication.has_value());
    // The user has told the Email scene that this program is where emails are written.
    delegate->appState().modifyScenes([&](QList<Scene>& scenes) { scenes[2].associatedApps = {*fieldApplication}; });
    const Scene email = delegate->appState().scenes()[2];
    watch();

    press(hotkey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->audioRecorder()->isRecording(); }, timeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayPixelsLike(QColor(255, 59, 48)) > 10; }, timeoutMs))
        << "the tray icon does not show the recording";
    saveTrayScreenshot(trayIcon().value_or(QRect()), QStringLiteral("Tray-recording"));
    ASSERT_TRUE(delegate->recordingWindow());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate->recordingWindow(), timeoutMs));
    delegate->recordingWindow()->grabWindow().save(screenshotPath(QStringLiteral("RecordingOverlay-onScreen")));
    // Long enough for the whole sentence.
    QTest::qWait(3500);
    release(hotkey);

    EXPECT_EQ(field.waitForText(rewritten, timeoutMs), rewritten);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate->appState().isProcessing(); }, timeoutMs));
    QTest::qWait(100);
    stopWatching();
    saveTrayScreenshot(trayIcon().value_or(QRect()), QStringLiteral("Tray-afterDictation"));

    // What was recorded is the speech, and it went to the speech service; the rewrite followed the
    // scene of the program in front.
    ASSERT_EQ(speech.requestCount(), 1);
    EXPECT_EQ(speech.lastRequest().header("Authorization"), "Token dg-end-to-end");
    const std::optional<double> loudness = meanVolume(speech.lastRequest().body, folder);
    ASSERT_TRUE(loudness.has_value()) << "the recording cannot be decoded";
    EXPECT_GT(*loudness, -40.0) << "the recording holds no speech";
    ASSERT_EQ(llm.requestCount(), 1);
    const nlohmann::json chat = nlohmann::json::parse(llm.lastRequest().body.toStdString());
    EXPECT_EQ(QString::fromStdString(chat["messages"][0]["content"].get<std::string>()), *email.prompt);
    EXPECT_EQ(QString::fromStdString(chat["messages"][1]["content"].get<std::string>()), transcript);
    EXPECT_EQ(delegate->appState().currentScene().id(), email.id());

    const QList<InputRecord> records = runTask(delegate->processingPipeline()->historyManager()->getRecords());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].rawTranscription, transcript);
    EXPECT_EQ(records[0].processedText, rewritten);
    EXPECT_EQ(records[0].sceneName, "Email");
    EXPECT_EQ(records[0].appBundleId, *fieldApplication);
    EXPECT_EQ(delegate->appState().todayInputCount(), 1);

    // The tray showed the recording and then the idle icon; the overlay came and went; the field's
    // program kept the focus throughout.
    EXPECT_TRUE(looks.contains(StatusIcon::dictationLook(true)));
    EXPECT_EQ(looks.last(), StatusIcon::dictationLook(false));
    EXPECT_EQ(overlayShown, QList<bool>({false, true, false}));
    EXPECT_FALSE(ownWindowActive);
    EXPECT_EQ(activeWindows, std::set<unsigned long>({fieldWindow}));
    EXPECT_FALSE(delegate->recordingWindow()->isVisible());
    EXPECT_TRUE(
        delegate->recordingWindow()->flags().testFlags(Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput));
    // The recording is gone with its successful dictation.
    EXPECT_FALSE(QFile::exists(delegate->audioRecorder()->recordingURL()->toLocalFile()));
}

class SecondLaunchX11Test : public AppDelegateX11Fixture {};

// Every copy of the program on a display hears the hotkey: a second launch hands over to the running
// program, which opens its popover, and ends, whether or not it reaches the session bus (a stale bus
// address in a terminal or an autostart entry); a dictation then records and pastes once.
TEST_F(SecondLaunchX11Test, ASecondLaunchEndsAndADictationPastesOnce)
{
    const HotkeyCase fn{"Fn", HotkeyPreset::presets()[0], {XK_Control_R}};
    start(fn.preset);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayIcon().has_value(); }, timeoutMs)) << "no icon in the tray";

    QTemporaryDir home;
    QProcessEnvironment withoutBus = sondrelprogram::userEnvironment(home);
    withoutBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    for (const auto& [name, environment] : {std::pair{"on the session bus", sondrelprogram::userEnvironment(home)},
                                            std::pair{"without a session bus", withoutBus}}) {
        SCOPED_TRACE(name);
        QProcess second;
        sondrelprogram::start(second, environment, QProcess::MergedChannels);
        ASSERT_TRUE(second.waitForFinished(timeoutMs)) << "the second launch runs on";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(second.readAll())
                        .contains("[Sondrel] Sondrel is already running: its menu opens, and this launch ends"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->popoverWindow()->isShown(); }, timeoutMs))
            << "the running program did not open its popover";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->popoverWindow()->window(), timeoutMs));
        delegate->closePopover();
    }

    X11Peer field({"field"});
    const std::optional<QByteArray> ready = field.waitForLine("ready", timeoutMs);
    ASSERT_TRUE(ready) << "the field never got the focus";
    ASSERT_TRUE(x11probe::waitUntilActive(ready->toULong(), timeoutMs));
    press(fn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->audioRecorder()->isRecording(); }, timeoutMs));
    ASSERT_TRUE(delegate->recordingWindow());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate->recordingWindow(), timeoutMs));
    QTest::qWait(500);
    // The overlay as the screen shows it, on a desktop without a compositing manager.
    screenPicture(delegate->recordingWindow()->geometry().adjusted(-20, -20, 20, 20))
        .save(screenshotPath(QStringLiteral("RecordingOverlay-screen")));
    // Without a compositing manager the window is cut to the capsule the view shows.
    const QRegion shape = delegate->recordingWindow()->mask();
    EXPECT_TRUE(shape.contains(QPoint(100, 25)));
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));
    EXPECT_FALSE(shape.contains(QPoint(198, 48)));
    QTest::qWait(3000);
    release(fn);

    // The default scene pastes what was said as it was transcribed.
    EXPECT_EQ(field.waitForText(transcript, timeoutMs), transcript);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate->appState().isProcessing(); }, timeoutMs));
    // Long enough for a second copy's paste to arrive.
    QTest::qWait(1000);
    EXPECT_EQ(field.waitForText(transcript, 0), transcript) << "pasted twice";
    EXPECT_EQ(speech.requestCount(), 1);
}

// A panel of the desktop, as dark or as light as desktops paint them.
struct Panel {
    const char* name;
    QColor colour;
};

void PrintTo(const Panel& panel, std::ostream* out)
{
    *out << panel.name;
}

class TrayIconOnPanelX11Test : public AppDelegateX11Fixture, public ::testing::WithParamInterface<Panel> {
protected:
    TrayIconOnPanelX11Test() : AppDelegateX11Fixture(GetParam().colour) {}

    // The colour trayer's panel shows around the icon; nothing while the panel is not on screen.
    static std::optional<QColor> panelColour(const QRect& icon)
    {
        for (const x11probe::ManagedWindow& window : x11probe::managedWindows()) {
            if (window.className.contains("trayer", Qt::CaseInsensitive) && window.geometry.contains(icon) &&
                window.geometry != icon)
                return commonestColour(screenPicture(window.geometry), icon.translated(-window.geometry.topLeft()));
        }
        return std::nullopt;
    }
};

// After a dictation the icon is the plain waveform, in no tint of a state. The panel does not say what
// colour it is: on a dark panel as on a light one, the icon must stand out from it.
TEST_P(TrayIconOnPanelX11Test, ThePlainIconStandsOutFromThePanelAfterADictation)
{
    const Panel& panel = GetParam();
    const HotkeyCase fn{"Fn", HotkeyPreset::presets()[0], {XK_Control_R}};
    start(fn.preset);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayIcon().has_value(); }, timeoutMs)) << "no icon in the tray";
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayPixelsLike(QColor(52, 199, 89)) > 10; }, timeoutMs))
        << "the tray does not show the icon";
    std::optional<QColor> background;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<QRect> icon = trayIcon();
            background = icon ? panelColour(*icon) : std::nullopt;
            return background && Color::contrastRatio(*background, panel.colour) < 1.05;
        },
        timeoutMs))
        << "the panel is not " << panel.colour.name().toStdString() << " but "
        << (background ? background->name().toStdString() : "off screen");

    press(fn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->audioRecorder()->isRecording(); }, timeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayPixelsLike(QColor(255, 59, 48)) > 10; }, timeoutMs))
        << "the tray icon does not show the recording";
    QTest::qWait(1000);
    release(fn);
    // The key-up reaches the program a moment later; the dictation then runs to its end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !delegate->appState().isRecording() && !delegate->appState().isProcessing() &&
                   platform->tray().look() == StatusIcon::dictationLook(false);
        },
        timeoutMs))
        << "the dictation did not end";
    EXPECT_EQ(speech.requestCount(), 1);

    // Neither the green nor the red is left on screen; the plain icon then stands out on the panel.
    const std::optional<QRect> icon = trayIcon();
    ASSERT_TRUE(icon) << "the icon left the tray";
    StandOut seen;
    const bool visible = QTest::qWaitFor(
        [&] {
            const QImage picture = screenPicture(*icon);
            if (pixelsLike(picture, QColor(52, 199, 89)) > 0 || pixelsLike(picture, QColor(255, 59, 48)) > 0)
                return false;
            seen = standOut(picture, *background, 3.0);
            return seen.most >= 3.0 && seen.pixels >= 20;
        },
        timeoutMs);
    saveTrayScreenshot(*icon, QStringLiteral("Tray-afterDictation-") + QLatin1String(panel.name));
    std::cout << "[          ] " << panel.name << " panel " << background->name().toStdString()
              << ": the icon's most distinct pixel stands out " << seen.most << ":1, " << seen.pixels
              << " pixels at least 3:1\n";
    EXPECT_TRUE(visible) << "the icon stands out at most " << seen.most << ":1 from the panel, " << seen.pixels
                         << " of its pixels at least 3:1";
}

INSTANTIATE_TEST_SUITE_P(Panels, TrayIconOnPanelX11Test,
                         ::testing::Values(Panel{"Dark", QColor(0x2b, 0x2b, 0x2b)},
                                           Panel{"Light", QColor(0xe8, 0xe8, 0xe8)}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Presets, AppDelegateX11Test,
                         ::testing::Values(HotkeyCase{"Fn", HotkeyPreset::presets()[0], {XK_Control_R}},
                                           HotkeyCase{
                                               "OptionSpace", HotkeyPreset::presets()[1], {XK_Alt_L, XK_space}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
