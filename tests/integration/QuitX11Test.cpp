#include "AudioFileProbe.h"
#include "FakeClock.h"
#include "FakeDeepgramServer.h"
#include "FakeSystemLog.h"
#include "LoopbackHttpServer.h"
#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"
#include "PrivateSessionBus.h"
#include "ReadyDeadline.h"
#include "RunTask.h"
#include "StopProcess.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "core/AppSettings.h"
#include "core/HotkeyPreset.h"
#include "platform/linux/QSettingsUserDefaults.h"
#include "services/storage/HistoryManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>

// clang-format off
#include "X11TestKeyboard.h"
#include <X11/keysym.h>
// clang-format on

// Quitting the program itself (its own entry, application object, platform, signals and end, in a
// process of its own) at the moments that matter of a dictation: while recording, while the key is
// read, while the speech service has not answered, and between the paste and the restoration of the
// user's clipboard; from the menu or by a signal, and with a server that has stopped answering. Each
// time the process must be gone within a second, with exit status 0, the recording kept with those
// of failed dictations (or, after the paste, the dictation done and the user's clipboard back).
namespace {

constexpr int timeoutMs = readyDeadlineMs;
constexpr qint64 quitLimitMs = 1000;
const QString spoken = QStringLiteral("Hello from Sondrel. This is a dictation test.");
const QString transcript = QStringLiteral("hello from sondrel this is a dictation test");
const QString usersText = QStringLiteral("The user's own words, copied before the dictation");

enum class Moment { recording, readingTheKey, uploading, pasted };
enum class QuitBy { menu, sigterm, sigint, sighup };
enum class Stalled { nothing, audioServer, keyring, speechService };

struct QuitCase {
    const char* name;
    Moment moment;
    QuitBy quitBy;
    Stalled stalled = Stalled::nothing;

    friend void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }
};

int signalOf(QuitBy quitBy)
{
    switch (quitBy) {
    case QuitBy::sigterm:
        return SIGTERM;
    case QuitBy::sigint:
        return SIGINT;
    case QuitBy::sighup:
        return SIGHUP;
    case QuitBy::menu:
        break;
    }
    return 0;
}

QString signalName(QuitBy quitBy)
{
    switch (quitBy) {
    case QuitBy::sigterm:
        return QStringLiteral("SIGTERM");
    case QuitBy::sigint:
        return QStringLiteral("SIGINT");
    case QuitBy::sighup:
        return QStringLiteral("SIGHUP");
    case QuitBy::menu:
        break;
    }
    return {};
}

// The recordings (.m4a files) in a folder.
QStringList recordingsIn(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.m4a")}, QDir::Files))
        paths.append(file.absoluteFilePath());
    return paths;
}

// The root mean square of the samples: speech is far above the silence of a muted microphone.
double loudness(const std::vector<float>& samples)
{
    double sum = 0;
    for (const float sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// The menu's own window, which the program opens at start on a desktop without a tray.
std::optional<x11probe::ManagedWindow> menuWindow()
{
    for (const x11probe::ManagedWindow& window : x11probe::managedWindows()) {
        if (window.geometry.width() == 260)
            return window;
    }
    return std::nullopt;
}

// The Secret Service of a keyring daemon on the test's own bus, unlocked, for as long as the object
// lives; stop() stalls it as a keyring that no longer answers.
class PrivateKeyring {
public:
    explicit PrivateKeyring(const QString& busAddress)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        const QString runtime = m_home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("gnome-keyring-daemon"), {"--foreground", "--unlock", "--components=secrets"});
        if (!m_process.waitForStarted(timeoutMs))
            return;
        // The password of the login keyring it unlocks.
        m_process.write("sondrel-test");
        m_process.closeWriteChannel();
        const QString probe = QStringLiteral("sondrel-keyring-probe");
        m_running = QTest::qWaitFor(
            [&] {
                const QDBusConnection bus = QDBusConnection::connectToBus(busAddress, probe);
                const bool served = bus.isConnected() &&
                                    bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
                QDBusConnection::disconnectFromBus(probe);
                return served;
            },
            timeoutMs);
    }

    ~PrivateKeyring()
    {
        if (m_stopped)
            signalProcess(m_process, SIGCONT);
        stopProcess(m_process);
    }

    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    bool isRunning() const { return m_running; }
    bool stop() { return m_stopped = signalProcess(m_process, SIGSTOP); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    bool m_running = false;
    bool m_stopped = false;
};

class QuitX11Test : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audioServer.isRunning()) << audioServer.log().toStdString();
        ASSERT_TRUE(bus.isRunning()) << "no session bus of the test's own";
        ASSERT_TRUE(keyboard.isOpen());
        ASSERT_TRUE(silentService.listen(QHostAddress::LocalHost));
        speech.setReply(FakeDeepgramServer::transcriptReply(transcript));
        const MicrophoneFeeder::Pipe pipe{audioServer.pipePath(), 48000, 2};
        microphone = std::make_unique<MicrophoneFeeder>(pipe, MicrophoneFeeder::speech(pipe, spoken) +
                                                                  MicrophoneFeeder::silence(pipe, 400));
        ASSERT_TRUE(microphone->isPlaying());
        ASSERT_TRUE(QDir().mkpath(tmp()));
    }

    void TearDown() override
    {
        keyboard.release(XK_Control_R);
        audioServer.setStalled(false);
        if (program.state() != QProcess::NotRunning)
            stopProcess(program);
    }

    QString tmp() const { return home.filePath(QStringLiteral("tmp")); }
    QString keptFolder() const { return home.filePath(QStringLiteral("kept")); }
    QString dataFolder() const { return home.filePath(QStringLiteral("data/Sondrel")); }

    // A user who went through the onboarding, with the Fn hotkey and, unless `withKeys` is false,
    // the service keys in the settings (the test's bus has no keyring to take them).
    void writeSettings(const QString& file, bool withKeys)
    {
        QSettingsUserDefaults defaults(file);
        defaults.setBool(QStringLiteral("hasCompletedOnboarding"), true);
        AppSettings settings = AppSettings::load(defaults);
        settings.hotkeyKeyCode = HotkeyPreset::presets()[0].keyCode;
        settings.hotkeyModifiers = HotkeyPreset::presets()[0].modifiers;
        if (withKeys)
            settings.deepgramAPIKey = QStringLiteral("dg-quit");
        settings.save(defaults);
    }

    void startProgram(const QString& speechURL, bool withKeys)
    {
        const QString settingsFile = home.filePath(QStringLiteral("config/Sondrel/Sondrel.json"));
        writeSettings(settingsFile, withKeys);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("TMPDIR"), tmp());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&program, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
        program.start(QStringLiteral(SONDREL_HOST),
                      {"--deepgram", speechURL, "--openrouter",
                       QStringLiteral("http://127.0.0.1:%1/api/v1").arg(LoopbackHttpServer::closedPort()), "--data",
                       dataFolder(), "--kept", keptFolder(), "--settings", settingsFile, "--audio-server",
                       QString::fromUtf8(audioServer.address())});
    }

    void readOutput()
    {
        const QByteArray bytes = program.readAllStandardOutput();
        output += QString::fromUtf8(bytes);
        std::cerr << bytes.toStdString();
    }

    bool said(const QString& text) const { return output.contains(text); }

    bool waitUntilSaid(const QString& text)
    {
        return QTest::qWaitFor([&] { return said(text) || program.state() == QProcess::NotRunning; }, timeoutMs) &&
               said(text);
    }

    // The path in the line that says where the recording was kept.
    QString keptPathSaid() const
    {
        const QString prefix = QStringLiteral("[Pipeline] Recording kept at: ");
        const qsizetype start = output.indexOf(prefix);
        if (start < 0)
            return {};
        const qsizetype end = output.indexOf(QLatin1Char('\n'), start);
        return output.mid(start + prefix.size(), end - start - prefix.size()).trimmed();
    }

    PrivateAudioServer audioServer{PrivateAudioServer::PipeSource{48000, 2}};
    std::unique_ptr<MicrophoneFeeder> microphone;
    FakeDeepgramServer speech;
    // A speech service that takes the connection and never answers.
    QTcpServer silentService;
    PrivateSessionBus bus;
    TestKeyboard keyboard;
    QTemporaryDir home;
    QProcess program;
    QString output;
};

TEST_P(QuitX11Test, TheProgramEndsWithinASecondAndLosesNoDictation)
{
    const QuitCase& c = GetParam();
    std::unique_ptr<PrivateKeyring> keyring;
    if (c.stalled == Stalled::keyring) {
        keyring = std::make_unique<PrivateKeyring>(bus.address());
        ASSERT_TRUE(keyring->isRunning()) << "the keyring did not come on the bus";
    }
    const QString speechURL = c.stalled == Stalled::speechService
                                  ? QStringLiteral("http://127.0.0.1:%1/v1").arg(silentService.serverPort())
                                  : speech.baseURL();
    // With a keyring, the key is there to be read: the dictation asks it.
    startProgram(speechURL, c.stalled != Stalled::keyring);
    ASSERT_TRUE(waitUntilSaid(QStringLiteral("[HotkeyManager] Local key monitor installed")))
        << "the program did not start";
    std::optional<x11probe::ManagedWindow> menu;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = menuWindow()).has_value(); }, timeoutMs))
        << "no menu window at start";

    // After the paste: the user's own text is on the clipboard, a clipboard manager runs, and another
    // program's field has the focus.
    std::unique_ptr<X11Peer> manager;
    std::unique_ptr<X11Peer> owner;
    std::unique_ptr<X11Peer> field;
    if (c.moment == Moment::pasted) {
        manager = std::make_unique<X11Peer>(QStringList{"clipboard-manager"});
        ASSERT_TRUE(manager->waitForLine("manager")) << "the clipboard manager did not take its selection";
        owner = std::make_unique<X11Peer>(QStringList{"own-text", usersText});
        ASSERT_TRUE(owner->waitForLine("ready"));
        field = std::make_unique<X11Peer>(QStringList{"field"});
        const std::optional<QByteArray> ready = field->waitForLine("ready");
        ASSERT_TRUE(ready) << "the field never got the focus";
        ASSERT_TRUE(x11probe::waitUntilActive(ready->toULong()));
    }

    if (c.moment == Moment::uploading) {
        LoopbackHttpServer::ScriptedReply late = FakeDeepgramServer::transcriptReply(transcript);
        late.delay = std::chrono::seconds(10);
        speech.setReply(late);
    }
    keyboard.press(XK_Control_R);
    ASSERT_TRUE(waitUntilSaid(QStringLiteral("[Sondrel] Audio recorder started successfully")));
    switch (c.moment) {
    case Moment::recording:
        // Long enough for words in the recording.
        QTest::qWait(1500);
        if (c.stalled == Stalled::audioServer) {
            audioServer.setStalled(true);
            QTest::qWait(300);
        }
        break;
    case Moment::readingTheKey:
        QTest::qWait(1500);
        ASSERT_TRUE(keyring->stop()) << "the keyring is not running";
        keyboard.release(XK_Control_R);
        ASSERT_TRUE(waitUntilSaid(QStringLiteral("[Sondrel] Starting processing pipeline...")));
        // The processing begins only once it has the key.
        QTest::qWait(300);
        ASSERT_FALSE(said(QStringLiteral("[Pipeline] Starting processing for: "))) << "the key read did not hang";
        break;
    case Moment::uploading:
        QTest::qWait(1500);
        keyboard.release(XK_Control_R);
        if (c.stalled == Stalled::speechService) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return silentService.hasPendingConnections(); }, timeoutMs))
                << "the upload did not begin";
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return speech.requestCount() == 1; }, timeoutMs))
                << "the upload did not arrive";
        }
        break;
    case Moment::pasted:
        // Long enough for the whole sentence.
        QTest::qWait(3500);
        keyboard.release(XK_Control_R);
        ASSERT_EQ(field->waitForText(transcript), transcript) << "nothing was pasted";
        break;
    }

    QElapsedTimer quitting;
    quitting.start();
    if (c.quitBy == QuitBy::menu) {
        // Its last row is Quit.
        ASSERT_TRUE(x11probe::click(QPoint(menu->geometry.center().x(), menu->geometry.bottom() - 20)));
    } else {
        ASSERT_TRUE(signalProcess(program, signalOf(c.quitBy))) << "the program is not running";
    }
    const bool ended = program.waitForFinished(timeoutMs);
    const qint64 quitToExitMs = quitting.elapsed();
    readOutput();
    std::cout << "[          ] " << c.name << ": the process ended " << quitToExitMs << " ms after the quit\n";
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_LT(quitToExitMs, quitLimitMs);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    if (c.quitBy != QuitBy::menu) {
        EXPECT_TRUE(said(QStringLiteral("[Sondrel] ") + signalName(c.quitBy) + QStringLiteral(" received")));
    }
    EXPECT_EQ(recordingsIn(tmp()), QStringList()) << "a recording was left in the temporary folder";

    if (c.moment != Moment::pasted) {
        // Kept with the recordings of failed dictations, complete, with the speech in it.
        const QStringList kept = recordingsIn(keptFolder());
        ASSERT_EQ(kept.size(), 1) << output.toStdString();
        EXPECT_EQ(keptPathSaid(), kept[0]);
        const AudioFileProbe probe = probeAudioFile(kept[0]);
        EXPECT_GT(probe.duration, 1.0) << "the recording is incomplete";
        const std::optional<std::vector<float>> samples = decodeAudioFile(kept[0]);
        ASSERT_TRUE(samples.has_value()) << "the recording cannot be decoded";
        EXPECT_GT(loudness(*samples), 0.01) << "the recording holds no speech";
        return;
    }

    // The quit came between the paste and the restoration, and waited for the restoration.
    EXPECT_TRUE(said(QStringLiteral("[Sondrel] Quitting once the paste under way has put the clipboard back")))
        << "the quit missed the paste";
    EXPECT_EQ(recordingsIn(keptFolder()), QStringList());
    EXPECT_EQ(field->waitForText(transcript, 0), transcript);
    // The clipboard manager took the user's text, not the dictation, from the program as it ended.
    const std::optional<QByteArray> saved = manager->waitForLine("saved");
    ASSERT_TRUE(saved) << "the program did not hand its clipboard to the clipboard manager";
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(*saved)), usersText);
    X11Peer reader({"read"});
    ASSERT_TRUE(reader.waitForLine("formats"));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(reader.lastLine("text").value_or(QByteArray()))),
              usersText);
    // The dictation went into the history before the end.
    FakeClock clock;
    FakeSystemLog log;
    HistoryManager history(clock, log, dataFolder());
    const QList<InputRecord> records = runTask(history.getRecords());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].processedText, transcript);
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitX11Test,
                         ::testing::Values(QuitCase{"RecordingQuitFromTheMenu", Moment::recording, QuitBy::menu},
                                           QuitCase{"RecordingSIGTERM", Moment::recording, QuitBy::sigterm},
                                           QuitCase{"RecordingSIGINT", Moment::recording, QuitBy::sigint},
                                           QuitCase{"RecordingSIGHUP", Moment::recording, QuitBy::sighup},
                                           QuitCase{"UploadingQuitFromTheMenu", Moment::uploading, QuitBy::menu},
                                           QuitCase{"PastedBeforeTheRestorationSIGTERM", Moment::pasted,
                                                    QuitBy::sigterm},
                                           QuitCase{"StalledSpeechServiceSIGTERM", Moment::uploading, QuitBy::sigterm,
                                                    Stalled::speechService}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that does not answer holds up neither the quit nor the end: the audio server while a
// recording runs, the keyring while a dictation reads its key.
INSTANTIATE_TEST_SUITE_P(
    StalledServers, QuitX11Test,
    ::testing::Values(QuitCase{"StalledAudioServerSIGTERM", Moment::recording, QuitBy::sigterm, Stalled::audioServer},
                      QuitCase{"StalledKeyringSIGTERM", Moment::readingTheKey, QuitBy::sigterm, Stalled::keyring}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
