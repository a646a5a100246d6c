/*
 * Makes a spoken recording with espeak-ng and ffmpeg and runs it through ProcessingPipeline. The
 * pipeline is wired to the real clipboard, XTest, the X11 workspace and a HistoryManager store in
 * a temporary folder, with local fakes for the speech and language-model services. The test then
 * checks the text that arrives in an X11Peer field, the request each fake received, the single
 * history record, and that the recording is gone.
 */
#include "AppStateWithKeys.h"
#include "FakeAccessibility.h"
#include "FakeAlertPresenter.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "FakeSystemLog.h"
#include "QtPrinters.h"
#include "RunProgram.h"
#include "RunTask.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "core/ProcessingPipeline.h"
#include "core/TextInsertionService.h"
#include "platform/QtOneShotTimers.h"
#include "platform/linux/QClipboardPasteboard.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XTestKeyEventSynthesizer.h"
#include "services/storage/HistoryManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// One dictation from a recording of real speech to the text in another application's field under the
// test script's Xvfb and window manager: the real clipboard, XTest, the active window and the store;
// the two services are loopback fakes.
namespace {

// Spoken text as an AAC recording, as the recorder leaves one behind.
QString spokenRecording(const QTemporaryDir& folder, const QString& text)
{
    // The WAV is an intermediate file; only the AAC file is handed on. An empty result tells the
    // caller that either tool failed.
    const QString wave = folder.filePath(QStringLiteral("speech.wav"));
    QString recording = folder.filePath(QStringLiteral("6B1D9E2A-52C4-4F0B-9D3E-7A8C1F2E4B5D.m4a"));
    if (!runProgram(QStringLiteral("espeak-ng"), {"-w", wave, text}) ||
        !runProgram(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-i", wave, "-c:a", "aac", recording}))
        return {};
    return recording;
}

} // namespace

TEST(ProcessingPipelineX11Test, SpokenRecordingEndsAsTextInAnotherApplicationsFieldAndInTheHistory)
{
    // Holds the recording, the store and the kept-recordings folder, all removed when the test
    // ends.
    QTemporaryDir folder;
    const QString recording = spokenRecording(folder, QStringLiteral("Hello from Sondrel, this is a test."));
    ASSERT_FALSE(recording.isEmpty()) << "espeak-ng and ffmpeg made no recording";
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray audio = file.readAll();
    file.close();

    FakeDeepgramServer speech;
    // The transcript and the processed text differ, so each check can tell which text reached the
    // language model, the field and the record.
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("hello from sondrel this is a test")));
    FakeOpenRouterServer llm;
    // The processed text ends in a character outside ASCII, so the field must receive more than
    // plain ASCII.
    const QString processed = QStringLiteral("Hello from Sondrel, this is a test. ✓");
    llm.setReply(FakeOpenRouterServer::completionReply(processed));

    FakeSystemLog log;
    AppStateWithKeys state(log);
    AppState& appState = state.appState;
    QClipboardPasteboard pasteboard;
    XTestKeyEventSynthesizer keys;
    ASSERT_TRUE(keys.isAvailable()) << "the X server offers no XTest";
    FakeAccessibility accessibility;
    QtOneShotTimers timers;
    TextInsertionService inserter(pasteboard, keys, accessibility, timers);
    // Both workspaces get this same empty folder, so the application id the test expects is found
    // the same way as the pipeline's.
    const QTemporaryDir noDesktopEntries;
    X11Workspace workspace({noDesktopEntries.path()});
    FakeAlertPresenter alerts;
    const QString storeFolder = folder.filePath(QStringLiteral("data/Sondrel"));
    // openStore builds the HistoryManager under storeFolder; pipeline.historyManager() later gives
    // the test access to that store.
    ProcessingPipeline pipeline(
        appState, {.keychain = state.keychain,
                   .textInserter = inserter,
                   .workspace = workspace,
                   .log = log,
                   .clock = state.clock,
                   .alerts = alerts,
                   .openStore = [&] { return std::make_unique<HistoryManager>(state.clock, log, storeFolder); },
                   .deepgramBaseURL = speech.baseURL(),
                   .openRouterBaseURL = llm.baseURL(),
                   .keptRecordingsFolder = folder.filePath(QStringLiteral("kept"))});

    X11Peer field({"field"});
    // The "ready" line carries the field's window id. The field must be active before the id is
    // read and before processing, because insertion goes to the active window.
    const std::optional<QByteArray> ready = field.waitForLine("ready");
    ASSERT_TRUE(ready) << "the field never got the focus";
    ASSERT_TRUE(x11probe::waitUntilActive(ready->toULong()));
    const std::optional<QString> fieldApplication = X11Workspace({noDesktopEntries.path()}).frontmostApplicationId();
    ASSERT_TRUE(fieldApplication.has_value());
    // The scene must have a prompt, so that exactly one language-model request is expected.
    const Scene scene = Scene::defaultScenes().at(2);
    ASSERT_TRUE(scene.prompt.has_value());

    runTask(pipeline.process(QUrl::fromLocalFile(recording), scene));

    EXPECT_EQ(field.waitForText(processed), processed);
    ASSERT_EQ(speech.requestCount(), 1);
    // The speech service must receive the recording's bytes unchanged.
    EXPECT_EQ(speech.lastRequest().body, audio);
    EXPECT_EQ(speech.lastRequest().header("Content-Type"), "audio/m4a");
    ASSERT_EQ(llm.requestCount(), 1);
    const nlohmann::json chat = nlohmann::json::parse(llm.lastRequest().body.toStdString());
    // The first chat message carries the scene's prompt and the second carries the raw transcript.
    EXPECT_EQ(QString::fromStdString(chat["messages"][0]["content"].get<std::string>()), *scene.prompt);
    EXPECT_EQ(chat["messages"][1]["content"], "hello from sondrel this is a test");

    const QList<InputRecord> records = runTask(pipeline.historyManager()->getRecords());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].rawTranscription, "hello from sondrel this is a test");
    EXPECT_EQ(records[0].processedText, processed);
    EXPECT_EQ(records[0].sceneName, scene.name);
    EXPECT_EQ(records[0].appBundleId, *fieldApplication);
    EXPECT_EQ(appState.todayInputCount(), 1);
    // After a successful dictation the recording file no longer exists.
    EXPECT_FALSE(QFile::exists(recording));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}
