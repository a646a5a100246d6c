#include "shell/DictationController.h"

#include "Gate.h"
#include "ShellStandIns.h"
#include "core/RecordingError.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

using Alert = AlertPresenter::Alert;
using Tint = TrayIcon::Tint;

const TrayIcon::Look recordingLook{QStringLiteral("mic.fill"), Tint::red, QStringLiteral("Sondrel")};
const TrayIcon::Look idleLook{QStringLiteral("waveform"), Tint::none, QStringLiteral("Sondrel")};

QString sondrel(const QString& text)
{
    return QStringLiteral("[Sondrel] ") + text;
}

// Stands for the dictation pipeline: it notes each run, and lets the test end the held ones.
class FakeProcessing {
public:
    struct Run {
        QUrl audioURL;
        Scene scene;
        std::shared_ptr<QPromise<void>> end;
    };

    QCoro::Task<> process(QUrl audioURL, Scene scene)
    {
        auto end = std::make_shared<QPromise<void>>();
        end->start();
        runs.append({audioURL, scene, end});
        if (!holdRuns)
            end->finish();
        const QFuture<void> ended = end->future();
        co_await ended;
    }

    void finish(qsizetype run) { runs[run].end->finish(); }

    bool holdRuns = false;
    QList<Run> runs;
};

class DictationControllerTest : public ::testing::Test, protected ShellStandIns {
protected:
    DictationControllerTest() { workspace.frontmost = QStringLiteral("org.gnome.TextEditor"); }

    ~DictationControllerTest() override
    {
        // The processings still held end before their controller goes.
        for (const FakeProcessing::Run& run : processing.runs)
            run.end->finish();
        QTest::qWait(1);
        m_controller.reset();
    }

    DictationController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<DictationController>(DictationController::Dependencies{
                .appState = appState,
                .startRecorder = [this] { return recorder.startRecording(); },
                .stopRecorder = [this]() -> QCoro::Task<std::optional<QUrl>> {
                    if (noFile) {
                        static_cast<void>(co_await recorder.stopRecording());
                        co_return std::nullopt;
                    }
                    co_return co_await recorder.stopRecording();
                },
                .process = [this](QUrl audioURL,
                                  Scene scene) { return processing.process(std::move(audioURL), std::move(scene)); },
                .keepRecording = [this](const QUrl& audioURL) { kept.append(audioURL); },
                .permissions = permissions,
                .workspace = workspace,
                .sounds = sounds,
                .alerts = alerts,
                .statusIcon = statusIcon,
                .overlay = overlay,
                .log = log,
            });
        }
        return *m_controller;
    }

    // Presses the hotkey and waits until the press has been handled.
    void press()
    {
        const qsizetype lines = log.lines().size();
        controller().keyDown();
        waitForLine(lines, {"[Sondrel] Audio recorder started successfully", "[Sondrel] Failed to start recording: ",
                            "[Sondrel] Already recording, ignoring", "[Sondrel] Microphone permission not granted"});
    }

    // Releases the hotkey and waits until the recording went to the processing, or was dropped.
    void release()
    {
        const qsizetype lines = log.lines().size();
        controller().keyUp();
        waitForLine(lines, {"[Sondrel] Starting processing pipeline...", "[Sondrel] No audio URL returned",
                            "[Sondrel] Not recording, ignoring"});
    }

    // Waits for a line after the first `from` that starts with one of `prefixes`, then lets the
    // queued icon and overlay changes run.
    void waitForLine(qsizetype from, const QStringList& prefixes)
    {
        const bool found = QTest::qWaitFor(
            [&] {
                const QStringList lines = log.lines();
                for (qsizetype i = from; i < lines.size(); ++i) {
                    for (const QString& prefix : prefixes) {
                        if (lines[i].startsWith(prefix))
                            return true;
                    }
                }
                return false;
            },
            5000);
        EXPECT_TRUE(found) << "none of " << prefixes.join(" | ").toStdString() << " in\n"
                           << log.lines().mid(from).join('\n').toStdString();
        QTest::qWait(1);
    }

    QStringList sondrelLines() const
    {
        QStringList lines;
        for (const QString& line : log.lines()) {
            if (line.startsWith(QLatin1String("[Sondrel]")))
                lines.append(line);
        }
        return lines;
    }

    QString recordingPath() const { return recorder.recordingURL()->toLocalFile(); }

    Scene sceneNamed(const QString& name) const
    {
        for (const Scene& scene : appState.scenes()) {
            if (scene.name == name)
                return scene;
        }
        ADD_FAILURE() << "no scene " << name.toStdString();
        return {};
    }

    FakeProcessing processing;
    // The recordings kept at quit.
    QList<QUrl> kept;
    bool noFile = false;
    std::unique_ptr<DictationController> m_controller;
};

TEST_F(DictationControllerTest, ADictationRecordsThenHandsTheFileToTheProcessingAndReturnsToIdle)
{
    QList<bool> processingFlags;
    QObject::connect(&appState, &AppState::isProcessingChanged,
                     [&] { processingFlags.append(appState.isProcessing()); });
    processing.holdRuns = true;

    press();
    EXPECT_TRUE(appState.isRecording());
    EXPECT_EQ(tray.look(), recordingLook);
    EXPECT_TRUE(overlay.shown);
    EXPECT_EQ(sounds.played, QStringList({"start_recording"}));

    release();
    const QString file = recordingPath();
    EXPECT_FALSE(appState.isRecording());
    EXPECT_TRUE(appState.isProcessing());
    EXPECT_EQ(tray.look(), idleLook);
    EXPECT_TRUE(overlay.shown) << "the overlay shows the processing";
    EXPECT_EQ(sounds.played, QStringList({"start_recording", "end_recording"}));
    ASSERT_EQ(processing.runs.size(), 1);
    EXPECT_EQ(processing.runs[0].audioURL, QUrl::fromLocalFile(file));
    EXPECT_EQ(processing.runs[0].scene.id(), appState.currentScene().id());

    processing.finish(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay.shown; }, 2000));
    EXPECT_FALSE(appState.isProcessing());
    EXPECT_EQ(processingFlags, QList<bool>({true, false}));
    EXPECT_EQ(tray.looks, QList<TrayIcon::Look>({recordingLook, idleLook}));
    EXPECT_EQ(overlay.calls, QStringList({"show", "hide"}));
    EXPECT_EQ(sondrelLines(), QStringList({
                                  sondrel("startRecording called, isRecording: false"),
                                  sondrel("Frontmost app: org.gnome.TextEditor"),
                                  sondrel("No matching scene for org.gnome.TextEditor, keeping current: Raw"),
                                  sondrel("Starting audio recorder..."),
                                  sondrel("Audio recorder started successfully"),
                                  sondrel("stopRecording called, isRecording: true"),
                                  sondrel("Audio saved to: ") + file,
                                  sondrel("Starting processing pipeline..."),
                                  sondrel("Processing complete"),
                              }));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(DictationControllerTest, TheSoundsFollowTheSettingsSwitch)
{
    appState.modifySettings([](AppSettings& settings) { settings.playSounds = false; });
    press();
    release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay.shown; }, 2000));
    EXPECT_TRUE(sounds.played.isEmpty());
    ASSERT_EQ(processing.runs.size(), 1);
}

TEST_F(DictationControllerTest, APressWhileRecordingAndAReleaseWhileIdleChangeNothing)
{
    release();
    press();
    press();
    EXPECT_TRUE(appState.isRecording());
    release();
    release();

    EXPECT_EQ(sondrelLines().filter("ignoring"),
              QStringList({sondrel("Not recording, ignoring"), sondrel("Already recording, ignoring"),
                           sondrel("Not recording, ignoring")}));
    EXPECT_EQ(processing.runs.size(), 1);
    EXPECT_EQ(audioInput.starts, 1);
}

// A key released while the press is still being handled (the microphone check, the recorder's
// start) stops the recording once it runs, instead of being ignored and leaving it running.
TEST_F(DictationControllerTest, AReleaseDuringTheStartEndsTheRecordingOnceItRuns)
{
    Gate audioServer;
    audioInput.onFormat = audioServer.passage();
    controller().keyDown();
    controller().keyUp();
    ASSERT_TRUE(audioServer.awaitArrivals()) << "the recorder never asked the audio server";
    EXPECT_TRUE(processing.runs.isEmpty());

    audioServer.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return processing.runs.size() == 1; }, 5000));
    EXPECT_FALSE(appState.isRecording());
    EXPECT_TRUE(sondrelLines().contains(sondrel("stopRecording called, isRecording: true")));
    EXPECT_FALSE(audioInput.isRunning());
}

TEST_F(DictationControllerTest, WithoutMicrophoneAccessThePressShowsTheAlertAndChangesNothing)
{
    microphone.status = MicrophoneAccess::AuthorizationStatus::denied;
    alerts.answer = 1;
    press();
    release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 2000));

    EXPECT_EQ(
        sondrelLines(),
        QStringList({sondrel("startRecording called, isRecording: false"), sondrel("Microphone permission not granted"),
                     sondrel("stopRecording called, isRecording: false"), sondrel("Not recording, ignoring")}));
    EXPECT_EQ(alerts.alerts, QList<Alert>({PermissionController::microphonePermissionAlert()}));
    EXPECT_FALSE(appState.isRecording());
    EXPECT_TRUE(tray.looks.isEmpty());
    EXPECT_TRUE(overlay.calls.isEmpty());
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(audioInput.starts, 0);
}

TEST_F(DictationControllerTest, ARecorderThatCannotStartReturnsToIdleAndSaysWhy)
{
    // No input device: the input has no format.
    audioInput.inputFormat = {0, 0};
    press();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 2000));
    release();

    EXPECT_FALSE(appState.isRecording());
    EXPECT_EQ(alerts.alerts, QList<Alert>({{"Recording Error", "Invalid audio format", {"OK"}}}));
    EXPECT_EQ(tray.looks, QList<TrayIcon::Look>({recordingLook, idleLook}));
    EXPECT_EQ(overlay.calls, QStringList({"show", "hide"}));
    EXPECT_TRUE(sounds.played.isEmpty());
    const QStringList lines = sondrelLines();
    ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[4].startsWith(sondrel("Failed to start recording: ")));
    EXPECT_TRUE(lines[4].contains("Invalid audio format")) << lines[4].toStdString();
    EXPECT_EQ(lines.mid(5),
              QStringList({sondrel("stopRecording called, isRecording: false"), sondrel("Not recording, ignoring")}));
    EXPECT_TRUE(processing.runs.isEmpty());
}

TEST_F(DictationControllerTest, ARecordingWithoutAFileEndsAtOnceWithoutProcessing)
{
    noFile = true;
    press();
    release();

    EXPECT_TRUE(sondrelLines().contains(sondrel("No audio URL returned")));
    EXPECT_TRUE(processing.runs.isEmpty());
    EXPECT_FALSE(appState.isProcessing());
    EXPECT_EQ(overlay.calls, QStringList({"show", "hide"}));
    // The end sound plays before the recorder is asked for the file.
    EXPECT_EQ(sounds.played, QStringList({"start_recording", "end_recording"}));
    EXPECT_EQ(controller().dictationsInFlight(), 0);
}

TEST_F(DictationControllerTest, TheProcessingTakesTheSceneThatIsCurrentWhenItBegins)
{
    appState.modifySettings([](AppSettings& settings) { settings.autoDetectScene = false; });
    const Scene email = sceneNamed("Email");
    Gate disk;
    fileWriter.onClose = disk.passage();
    press();
    const qsizetype lines = log.lines().size();
    controller().keyUp();
    waitForLine(lines, {"[Sondrel] stopRecording called"});
    ASSERT_TRUE(disk.awaitArrivals()) << "the recorder never completed the file";
    // The scene changes after the key went up, while the recorder completes the file.
    appState.setCurrentScene(email);
    disk.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return processing.runs.size() == 1; }, 5000));
    ASSERT_EQ(processing.runs.size(), 1);
    EXPECT_EQ(processing.runs[0].scene.id(), email.id());
}

// Several dictations overlap when the next recording starts before the last one is processed: the
// processing flag and the overlay go only when nothing is left to record or to process.
TEST_F(DictationControllerTest, OverlappingDictationsKeepTheFlagAndTheOverlayUntilTheLastEnds)
{
    processing.holdRuns = true;
    press();
    release();
    press();
    ASSERT_TRUE(appState.isRecording());

    // The first ends while the second records: nothing is processed, but the overlay shows the waveform.
    processing.finish(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !appState.isProcessing(); }, 2000));
    QTest::qWait(20);
    EXPECT_TRUE(overlay.shown);

    release();
    press();
    release();
    ASSERT_EQ(processing.runs.size(), 3);
    EXPECT_EQ(controller().dictationsInFlight(), 2);

    // The third ends before the second.
    processing.finish(2);
    QTest::qWait(20);
    EXPECT_TRUE(appState.isProcessing());
    EXPECT_TRUE(overlay.shown);

    processing.finish(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay.shown; }, 2000));
    EXPECT_FALSE(appState.isProcessing());
    EXPECT_EQ(overlay.calls.last(), "hide");
    EXPECT_EQ(overlay.calls.count("hide"), 1);
    EXPECT_EQ(sondrelLines().count(sondrel("Processing complete")), 3);
}

// A recording that fails or brings no file while another dictation is processed leaves that one's
// flag and overlay alone.
TEST_F(DictationControllerTest, ADictationThatEndsEarlyDuringAnotherLeavesItsOverlay)
{
    processing.holdRuns = true;
    press();
    release();

    noFile = true;
    press();
    release();
    QTest::qWait(20);
    EXPECT_TRUE(appState.isProcessing());
    EXPECT_TRUE(overlay.shown);

    audioInput.inputFormat = {0, 0};
    press();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 2000));
    EXPECT_TRUE(appState.isProcessing());
    EXPECT_TRUE(overlay.shown);

    processing.finish(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay.shown; }, 2000));
    EXPECT_FALSE(appState.isProcessing());
}

// Auto-detection from the frontmost application: the settings switch, the application's id, and
// the scenes that name it.
struct DetectionCase {
    const char* name;
    bool autoDetect;
    std::optional<QString> frontmost;
    // Indexes into the built-in scenes that list "org.gnome.TextEditor", and the current one.
    QList<int> listing;
    int current;
    // The scene current after the press, and the lines logged between the first two.
    int expected;
    QStringList lines;
};

class SceneDetectionTest : public DictationControllerTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(SceneDetectionTest, ThePressPicksTheFirstSceneNamingTheApplication)
{
    const DetectionCase& detection = GetParam();
    appState.modifySettings([&](AppSettings& settings) { settings.autoDetectScene = detection.autoDetect; });
    appState.modifyScenes([&](QList<Scene>& scenes) {
        for (const int index : detection.listing)
            scenes[index].associatedApps = {QStringLiteral("org.kde.kate"), QStringLiteral("org.gnome.TextEditor")};
    });
    appState.setCurrentScene(appState.scenes()[detection.current]);
    workspace.frontmost = detection.frontmost;
    workspace.queries = 0;
    const QSignalSpy sceneChanges(&appState, &AppState::currentSceneChanged);

    press();

    const Scene expected = appState.scenes()[detection.expected];
    EXPECT_EQ(appState.currentScene().id(), expected.id()) << appState.currentScene().name.toStdString();
    EXPECT_EQ(sceneChanges.size(), detection.expected == detection.current ? 0 : 1);
    EXPECT_EQ(workspace.queries, detection.autoDetect ? 1 : 0);
    QStringList expectedLines;
    for (const QString& line : detection.lines)
        expectedLines.append(sondrel(line));
    const QStringList lines = sondrelLines();
    EXPECT_EQ(lines.mid(1, lines.size() - 3), expectedLines);
    EXPECT_TRUE(appState.isRecording()) << "the recording goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDetectionTest,
    ::testing::Values(
        DetectionCase{"firstListingSceneWins",
                      true,
                      QStringLiteral("org.gnome.TextEditor"),
                      {1, 3},
                      0,
                      1,
                      {"Frontmost app: org.gnome.TextEditor", "Auto-switching to scene: Daily Chat"}},
        DetectionCase{"letterCaseCounts",
                      true,
                      QStringLiteral("org.gnome.texteditor"),
                      {1, 3},
                      0,
                      0,
                      {"Frontmost app: org.gnome.texteditor",
                       "No matching scene for org.gnome.texteditor, keeping current: Raw"}},
        DetectionCase{"noPrefixMatch",
                      true,
                      QStringLiteral("org.gnome"),
                      {1},
                      2,
                      2,
                      {"Frontmost app: org.gnome", "No matching scene for org.gnome, keeping current: Email"}},
        DetectionCase{"alreadyCurrent",
                      true,
                      QStringLiteral("org.gnome.TextEditor"),
                      {1, 3},
                      1,
                      1,
                      {"Frontmost app: org.gnome.TextEditor"}},
        DetectionCase{"noFrontmostApplication", true, std::nullopt, {1}, 2, 2, {"Cannot detect frontmost app"}},
        DetectionCase{"autoDetectOff", false, QStringLiteral("org.gnome.TextEditor"), {1, 3}, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The program quits at some moment of a dictation. Nothing records any more: a recording whose key
// is still held stops and is kept instead of processed, one whose key went up goes to the processing
// (which keeps it or finishes it), and a press still in its microphone check records nothing.
enum class QuitMoment { idle, checkingTheMicrophone, startingTheRecorder, recording, stoppingAfterTheKeyUp };
enum class Outcome { nothing, kept, processed };

struct QuitCase {
    const char* name;
    QuitMoment moment;
    Outcome outcome;
    int recorderStarts;

    friend void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }
};

class QuitDictationTest : public DictationControllerTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDictationTest, NothingRecordsAnyMoreAndTheRecordingIsKeptOrProcessed)
{
    const QuitCase& c = GetParam();
    Gate held;
    QPromise<void> microphoneAnswer;
    const QSignalSpy quitDone(&controller(), &DictationController::quitDone);
    switch (c.moment) {
    case QuitMoment::idle:
        break;
    case QuitMoment::checkingTheMicrophone:
        microphoneAnswer.start();
        microphone.statusHeldBy = microphoneAnswer.future();
        controller().keyDown();
        break;
    case QuitMoment::startingTheRecorder:
        audioInput.onFormat = held.passage();
        controller().keyDown();
        ASSERT_TRUE(held.awaitArrivals()) << "the recorder never asked the audio server";
        break;
    case QuitMoment::recording:
        press();
        break;
    case QuitMoment::stoppingAfterTheKeyUp:
        press();
        fileWriter.onClose = held.passage();
        controller().keyUp();
        ASSERT_TRUE(held.awaitArrivals()) << "the recorder never completed the file";
        break;
    }

    controller().quit();
    // The hotkey heard after the quit starts nothing.
    controller().keyDown();
    controller().keyUp();
    if (c.moment == QuitMoment::checkingTheMicrophone)
        microphoneAnswer.finish();
    held.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().hasQuit(); }, 5000));
    QTest::qWait(20);

    EXPECT_EQ(quitDone.size(), 1);
    EXPECT_FALSE(appState.isRecording());
    EXPECT_FALSE(audioInput.isRunning());
    EXPECT_EQ(audioInput.starts, c.recorderStarts);
    const QList<QUrl> recording = c.recorderStarts > 0 ? QList<QUrl>({*recorder.recordingURL()}) : QList<QUrl>();
    EXPECT_EQ(kept, c.outcome == Outcome::kept ? recording : QList<QUrl>());
    ASSERT_EQ(processing.runs.size(), c.outcome == Outcome::processed ? 1 : 0);
    if (c.outcome == Outcome::processed) {
        EXPECT_EQ(processing.runs[0].audioURL, recording.value(0));
    }
    // The sounds belong to a press and a release that the user made before the quit.
    EXPECT_EQ(sounds.played.contains("start_recording"),
              c.moment == QuitMoment::recording || c.moment == QuitMoment::stoppingAfterTheKeyUp);
    EXPECT_EQ(sounds.played.contains("end_recording"), c.outcome == Outcome::processed);
    EXPECT_FALSE(overlay.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QuitDictationTest,
    ::testing::Values(QuitCase{"idle", QuitMoment::idle, Outcome::nothing, 0},
                      QuitCase{"checkingTheMicrophone", QuitMoment::checkingTheMicrophone, Outcome::nothing, 0},
                      QuitCase{"startingTheRecorder", QuitMoment::startingTheRecorder, Outcome::kept, 1},
                      QuitCase{"recording", QuitMoment::recording, Outcome::kept, 1},
                      QuitCase{"stoppingAfterTheKeyUp", QuitMoment::stoppingAfterTheKeyUp, Outcome::processed, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
