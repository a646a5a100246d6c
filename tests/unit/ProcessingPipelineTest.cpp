/*
 * Drives the dictation pipeline end to end against a history store in a temporary folder, two
 * loopback HTTP services standing in for the speech and rewrite services, and fakes for the
 * keyring, pasteboard, keys, workspace, clock, log and alerts. The fixture builds the pipeline
 * lazily from its dependencies, writes recordings into a temporary folder and runs each dictation
 * to its end as a coroutine task. The tests cover the normal path from recording to paste and
 * stored record, and each step's failure. They also cover an unopenable store, overlapping runs,
 * and the pipeline being closed or destroyed in mid-run. Most checks read the fakes' recorded
 * requests, pasteboard writes, alerts and log lines after the run.
 */
#include "core/ProcessingPipeline.h"

#include "AppStateWithKeys.h"
#include "EventLoopStallWatch.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "FakeSystemLog.h"
#include "Gate.h"
#include "PipelineStandIns.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "services/storage/HistoryDatabase.h"
#include "services/storage/HistoryManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

using Reply = LoopbackHttpServer::ScriptedReply;
using Alert = FakeAlertPresenter::Alert;

// The start of an AAC file's header, then stand-in audio: the fake service does not decode it.
const QByteArray recordedAudio = QByteArray::fromHex("00000020667479704d344120") + QByteArray(500, 'Z');
// Title that every failure alert in these tests carries as its message text.
const QString processingError = QStringLiteral("Processing Error");

// Builds a fixed UTC time for the fake clock, so a record's timestamp can be compared exactly with
// the clock's value at the paste.
QDateTime utc(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute, second), QTimeZone::utc());
}

// A scene with a rewrite prompt, so a dictation in it goes through the rewrite service; with no
// model given, the settings' default model is used.
Scene emailScene(std::optional<QString> preferredModel = std::nullopt)
{
    return Scene({.name = QStringLiteral("Email"),
                  .prompt = QStringLiteral("Rewrite as a short email:"),
                  .icon = QStringLiteral("envelope"),
                  .preferredModel = std::move(preferredModel)});
}

// The first built-in scene, whose dictations the tests expect to paste the transcript without a
// rewrite request.
Scene rawScene()
{
    return Scene::defaultScenes().first();
}

// One application's dictation pipeline over a store in a temporary folder, the two loopback services,
// a real text inserter on a fake pasteboard and key synthesizer, and fakes of everything the user sees.
class ProcessingPipelineTest : public ::testing::Test {
protected:
    // Store and kept-recordings folders both sit under the temporary folder, so each test starts
    // with an empty store and no kept recordings.
    QString storeFolder() const { return m_dir.filePath(QStringLiteral("data/Sondrel")); }
    QString keptFolder() const { return m_dir.filePath(QStringLiteral("data/Sondrel/recordings")); }
    QString keptPath(const QUrl& audio) const { return QDir(keptFolder()).filePath(audio.fileName()); }

    // An empty factory means the usual store in storeFolder(); tests of an unopenable store pass
    // their own factory instead.
    ProcessingPipeline::Dependencies dependencies(ProcessingPipeline::StoreFactory openStore = {})
    {
        if (!openStore) {
            openStore = [this] {
                return std::make_unique<HistoryManager>(clock, log, storeFolder(), QStringLiteral("en_US"));
            };
        }
        // Both base URLs point at the loopback servers, so every request the clients make lands in
        // a fake that records it.
        return {.keychain = keychain,
                .textInserter = inserter,
                .workspace = workspace,
                .log = log,
                .clock = clock,
                .alerts = alerts,
                .openStore = std::move(openStore),
                .deepgramBaseURL = speech.baseURL(),
                .openRouterBaseURL = llm.baseURL(),
                .keptRecordingsFolder = keptFolder()};
    }

    // The pipeline is made on first use, so a test can change keys, settings or fakes before it
    // exists, or set m_pipeline itself with other dependencies.
    ProcessingPipeline& pipeline()
    {
        if (!m_pipeline)
            m_pipeline = std::make_unique<ProcessingPipeline>(appState, dependencies());
        return *m_pipeline;
    }

    // Dereferences the pipeline's store without a check, so it may only be used when the store
    // opened; in the unopenable-store tests historyManager() is null.
    HistoryManager& store() { return *pipeline().historyManager(); }

    // A finished recording in the temporary folder, named as the recorder names its files.
    QUrl recording(const QString& name = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301.m4a"))
    {
        // The folder is made on each call, so several recordings with different names can share
        // it.
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        QFile file(m_dir.filePath(QStringLiteral("tmp/") + name));
        // EXPECT rather than ASSERT, since an ASSERT cannot return from a function with a non-void
        // result.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recordedAudio);
        return QUrl::fromLocalFile(file.fileName());
    }

    // Runs one dictation to its end; `runEnded` turns true the moment the run has returned.
    void dictate(const QUrl& audio, const Scene& scene) { runTask(startDictation(audio, scene)); }

    // Starts one dictation and leaves it running; `runEnded` turns true the moment it has returned.
    [[nodiscard]] QCoro::Task<> startDictation(const QUrl& audio, const Scene& scene)
    {
        // Cleared before the task starts, because the run can reach its first await, or even end,
        // before this returns.
        runEnded = false;
        return dictateAndMark(audio, scene);
    }

    // Lets the queued alerts show, and then a little more, so that a second one would show too.
    void settleAlerts(qsizetype expected)
    {
        // The wait's result is dropped on purpose: with expected at 0 it holds at once, and the
        // count is checked by the caller; the extra 20 ms gives a second alert time to appear.
        static_cast<void>(QTest::qWaitFor([&] { return alerts.alerts.size() >= expected; }, 2000));
        QTest::qWait(20);
    }

    // Reads the stored records through the pipeline's own store; the tests below find them newest
    // first.
    QList<InputRecord> records() { return runTask(store().getRecords()); }

    // Runs SQL on the store's file through a connection of its own, once the store has made it.
    void exec(const std::string& sql)
    {
        // Waits until the store has made its file and tables, so the statement runs against a
        // schema that exists.
        runTask(store().opened());
        // A second connection opened read-write on the same file; changes it makes (renamed
        // tables, triggers) are seen by the store's own connection on its next query.
        SQLite::Database db(QDir(storeFolder()).filePath(QString::fromLatin1(HistoryDatabase::fileName)).toStdString(),
                            SQLite::OPEN_READWRITE);
        db.exec(sql);
    }

    // Only the pipeline's lines, so lines logged by the speech and rewrite clients don't disturb
    // comparisons of the whole sequence.
    QStringList pipelineLines() const
    {
        QStringList lines;
        for (const QString& line : log.lines()) {
            if (line.startsWith(QLatin1String("[Pipeline]")) || line.startsWith(QLatin1String("[ProcessingPipeline]")))
                lines.append(line);
        }
        return lines;
    }

    // Takes the first item of each non-empty pasteboard write as UTF-8, so the list holds one
    // entry per paste in paste order.
    QStringList pastedTexts() const
    {
        QStringList texts;
        for (const FakePasteboard::Write& write : pasteboard.writes) {
            if (!write.contents.isEmpty())
                texts.append(QString::fromUtf8(write.contents.first().data));
        }
        return texts;
    }

    // Declared first so it is destroyed last, after everything that wrote files into it.
    QTemporaryDir m_dir;
    FakeSystemLog log;
    // Built from log, which is why log is declared before it; the references below alias the
    // members of this and of standIns.
    AppStateWithKeys state{log};
    FakeSecretStore& secrets = state.secrets;
    KeychainService& keychain = state.keychain;
    FakeClock& clock = state.clock;
    AppState& appState = state.appState;
    PipelineStandIns standIns;
    FakePasteboard& pasteboard = standIns.pasteboard;
    FakeKeyEventSynthesizer& keys = standIns.keys;
    TextInsertionService& inserter = standIns.inserter;
    FakeWorkspace& workspace = standIns.workspace;
    FakeAlertPresenter& alerts = standIns.alerts;
    FakeDeepgramServer speech;
    FakeOpenRouterServer llm;
    // Set by dictateAndMark once process() has returned, so tests can tell whether an alert came
    // before or after the run's end.
    bool runEnded = false;
    // Declared last, so it is destroyed first, before the fakes and servers its dependencies refer
    // to.
    std::unique_ptr<ProcessingPipeline> m_pipeline;

private:
    // Takes its arguments by value because a coroutine keeps its parameters in its frame;
    // references would dangle once startDictation returns while the run is still suspended.
    QCoro::Task<> dictateAndMark(QUrl audio, Scene scene)
    {
        co_await pipeline().process(std::move(audio), std::move(scene));
        runEnded = true;
    }
};

} // namespace

TEST_F(ProcessingPipelineTest, OneDictationFromRecordingToPastedTextAndRecord)
{
    // Creates the pipeline and so its store before vocabulary and snippets are added to it.
    pipeline();
    // A term with weight 3 and one synonym, and a second term with weight 2: together the three
    // keywords that the query below carries in this order.
    runTask(store().addVocabulary(QStringLiteral("Sondrel"), std::nullopt, 3, {QStringLiteral("Sondrell")}));
    runTask(store().addVocabulary(QStringLiteral("Osaka"), QStringLiteral("place"), 2));
    // The "50%" and "%1" check that the transcript passes through unchanged, with no placeholder
    // substitution or percent decoding along the way.
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("hi from osaka 50% %1 brb")));
    llm.setReply(FakeOpenRouterServer::completionReply(QStringLiteral("Hello from Osaka, be right back.")));
    runTask(store().createSnippet(QStringLiteral("brb"), QStringLiteral("be right back"), std::nullopt, std::nullopt));
    // The application in front and the time change with the paste: the record takes them afterwards.
    // The wall clock goes back meanwhile (as a time sync may set it): the processing time must not.
    keys.onEvent = [this](const FakeKeyEventSynthesizer::Event& event) {
        // Acts on the key release only, that is after the paste keystroke's key down, so both the
        // frontmost app and the clock change after the text was pasted.
        if (!event.keyDown) {
            workspace.frontmost = QStringLiteral("org.gnome.TextEditor");
            clock.set(utc(11, 59, 53));
        }
    };
    // Counts both changes of the processing flag made by the run: on at its start and off at its
    // end.
    const QSignalSpy processing(&appState, &AppState::isProcessingChanged);
    const Scene scene = emailScene(QStringLiteral("anthropic/claude-3-haiku"));
    const QUrl audio = recording();

    dictate(audio, scene);

    const QString audioPath = audio.toLocalFile();
    ASSERT_EQ(speech.requestCount(), 1);
    const auto listen = speech.lastRequest();
    // Each keyword goes as its own parameter as term:weight; a synonym carries its term's weight,
    // so Sondrell goes with 3.
    EXPECT_EQ(listen.query, "model=nova-2&smart_format=true&punctuate=true&language=en"
                            "&keywords=Sondrel:3&keywords=Sondrell:3&keywords=Osaka:2");
    EXPECT_EQ(listen.header("Authorization"), "Token dg-keychain-key");
    EXPECT_EQ(listen.body, recordedAudio);
    ASSERT_EQ(llm.requestCount(), 1);
    const nlohmann::json chat = nlohmann::json::parse(llm.lastRequest().body.toStdString());
    EXPECT_EQ(chat["model"], "anthropic/claude-3-haiku");
    EXPECT_EQ(chat["messages"][0]["content"], "Rewrite as a short email:");
    // The snippet is expanded before the rewrite, so the user message holds "be right back" and
    // not the trigger.
    EXPECT_EQ(chat["messages"][1]["content"], "hi from osaka 50% %1 be right back");
    EXPECT_EQ(llm.lastRequest().header("Authorization"), "Bearer or-keychain-key");

    EXPECT_EQ(pastedTexts(), QStringList({"Hello from Osaka, be right back."}));
    // One key down and one key up: the paste keystroke.
    ASSERT_EQ(keys.events.size(), 2);
    // The last transcription is the raw text, before snippet expansion.
    EXPECT_EQ(appState.lastTranscription(), "hi from osaka 50% %1 brb");
    EXPECT_EQ(appState.lastProcessedText(), "Hello from Osaka, be right back.");
    EXPECT_EQ(appState.todayInputCount(), 1);
    EXPECT_FALSE(appState.isProcessing());
    EXPECT_EQ(processing.count(), 2);
    // A successful run removes its recording and keeps no copy, so the kept-recordings folder is
    // never made.
    EXPECT_FALSE(QFile::exists(audioPath));
    EXPECT_FALSE(QDir(keptFolder()).exists());

    const QList<InputRecord> stored = records();
    ASSERT_EQ(stored.size(), 1);
    const InputRecord& record = stored.first();
    EXPECT_TRUE(record.id.has_value());
    // The record takes the time the clock shows after the paste, set back by the key handler
    // above.
    EXPECT_EQ(record.timestamp, utc(11, 59, 53));
    EXPECT_EQ(record.rawTranscription, "hi from osaka 50% %1 brb");
    EXPECT_EQ(record.processedText, "Hello from Osaka, be right back.");
    EXPECT_EQ(record.sceneId, scene.idString());
    EXPECT_EQ(record.sceneName, "Email");
    EXPECT_EQ(record.appBundleId, "org.gnome.TextEditor");
    EXPECT_EQ(record.modelUsed, "anthropic/claude-3-haiku");
    // The time covers the paste and its waits.
    EXPECT_GE(record.processingTimeMs, 60);
    EXPECT_LT(record.processingTimeMs, 10'000);
    EXPECT_FALSE(record.userCorrected);
    EXPECT_FALSE(record.correctedText.has_value());

    // The complete sequence of pipeline lines for a successful run; the last one quotes the same
    // processing time as the record.
    EXPECT_EQ(pipelineLines(), QStringList({
                                   "[Pipeline] Starting processing for: " + audioPath,
                                   "[Pipeline] Scene: Email",
                                   "[Pipeline] Loading custom vocabulary keywords...",
                                   "[Pipeline] Loaded 3 keywords",
                                   "[Pipeline] Step 1: Starting STT with model nova-2, language: en...",
                                   "[Pipeline] STT complete - hi from osaka 50% %1 brb",
                                   "[Pipeline] Step 1.5: Processing snippets...",
                                   "[Pipeline] Expanded 1 snippets: [\"brb\"]",
                                   "[Pipeline] Step 2: Starting LLM processing with prompt...",
                                   "[Pipeline] LLM complete - Hello from Osaka, be right back.",
                                   "[Pipeline] Step 3: Inserting text...",
                                   QStringLiteral("[Pipeline] ✅ Complete! Time: %1ms").arg(record.processingTimeMs),
                               }));
    // The speech client's own lines come between the pipeline's, in the same log.
    EXPECT_TRUE(log.lines().contains("[STT] ✅ Transcription result: hi from osaka 50% %1 brb"));
    // Waits the short settling time and checks that a successful run shows no alert at all.
    settleAlerts(0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The pipeline encodes the keywords once and reuses them while the vocabulary stays the same; a change
// made between dictations, by a settings page's store or by the pipeline's own, reaches the next query.
TEST_F(ProcessingPipelineTest, EachDictationSendsTheVocabularyAsItIsThen)
{
    // The vocabulary id is kept so a synonym can be added and the term deleted later on.
    const qint64 sondrel =
        runTask(store().addVocabulary(QStringLiteral("Sondrel"), std::nullopt, 3, {QStringLiteral("Sondrell")}));
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("hello")));
    llm.setReply(FakeOpenRouterServer::completionReply(QStringLiteral("Hello.")));
    const QByteArray head = "model=nova-2&smart_format=true&punctuate=true&language=en";
    // Each call runs a full dictation with a fresh recording and returns the query string of that
    // dictation's speech request.
    const auto dictateAndQuery = [&] {
        dictate(recording(), emailScene(QStringLiteral("anthropic/claude-3-haiku")));
        return speech.lastRequest().query;
    };

    EXPECT_EQ(dictateAndQuery(), head + "&keywords=Sondrel:3&keywords=Sondrell:3");
    // Second run with the vocabulary unchanged: the reused keywords produce the same query.
    EXPECT_EQ(dictateAndQuery(), head + "&keywords=Sondrel:3&keywords=Sondrell:3");
    {
        // A second store on the same folder and locale stands in for a settings page; its block
        // closes it before the next dictation.
        HistoryManager settingsPage(clock, log, storeFolder(), QStringLiteral("en_US"));
        runTask(settingsPage.addVocabulary(QStringLiteral("Osaka"), QStringLiteral("place"), 9));
        runTask(settingsPage.addSynonym(sondrel, QStringLiteral("sondrel app")));
    }
    // The new synonym goes with the term's weight 3 and its space encoded as %20; Osaka was added
    // with weight 9 yet reaches the query as 5.
    EXPECT_EQ(dictateAndQuery(),
              head + "&keywords=Sondrel:3&keywords=Sondrell:3&keywords=sondrel%20app:3&keywords=Osaka:5");
    // A deletion through the pipeline's own store also reaches the next query: only Osaka is left.
    runTask(store().deleteVocabulary(sondrel));
    EXPECT_EQ(dictateAndQuery(), head + "&keywords=Osaka:5");
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(ProcessingPipelineTest, SnippetsOfTheSceneAndOfNoSceneExpandAndCountOnce)
{
    const Scene scene = emailScene();
    pipeline();
    runTask(store().createSnippet(QStringLiteral("brb"), QStringLiteral("be right back"), std::nullopt, std::nullopt));
    // Bound to the Email scene only; the next snippet is bound to a scene that no dictation here
    // uses, so it must never expand.
    runTask(store().createSnippet(QStringLiteral("sig"), QStringLiteral("Best, Ada"), std::nullopt, scene.idString()));
    runTask(store().createSnippet(QStringLiteral("addr"), QStringLiteral("1 Main St"), std::nullopt,
                                  Scene::idString(QUuid::createUuid())));
    // The transcript holds brb twice, sig in upper case and addr, to show per-scene matching and
    // that a snippet counts one use per dictation.
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("SIG then brb and addr, brb")));

    // The first run uses the raw scene, where only the unbound brb applies; the second uses Email,
    // where brb and sig both apply.
    dictate(recording(), rawScene());
    // Moves the clock so the two records get distinct times and a fixed newest-first order.
    clock.set(utc(12, 5));
    dictate(recording(), scene);

    QHash<QString, qint64> uses;
    for (const Snippet& snippet : runTask(store().getSnippets()))
        uses.insert(snippet.trigger, snippet.useCount);
    // brb: one use in each of the two runs, despite two matches in each; sig: the Email run only;
    // addr: never.
    EXPECT_EQ(uses, (QHash<QString, qint64>{{"brb", 2}, {"sig", 1}, {"addr", 0}}));
    const QList<InputRecord> stored = records();
    ASSERT_EQ(stored.size(), 2);
    // stored[1] is the older, raw-scene run, where "SIG" stays as spoken because that snippet
    // belongs to Email.
    EXPECT_EQ(stored[1].processedText, "SIG then be right back and addr, be right back");
    EXPECT_EQ(stored[1].rawTranscription, "SIG then brb and addr, brb");
    // From the Email run: the uppercase "SIG" matched the sig trigger, and each trigger is listed
    // once.
    EXPECT_TRUE(pipelineLines().contains("[Pipeline] Expanded 2 snippets: [\"brb\", \"sig\"]"))
        << pipelineLines().join('\n').toStdString();
}

TEST_F(ProcessingPipelineTest, TheKeysComeFromTheKeychainElseFromTheSettings)
{
    // Only the rewrite key is removed from the keychain; the speech key stays, so the settings are
    // used for the rewrite service alone.
    keychain.setOpenRouterAPIKey(std::nullopt);
    appState.modifySettings([](AppSettings& settings) {
        settings.deepgramAPIKey = QStringLiteral("dg-settings-key");
        settings.openRouterAPIKey = QStringLiteral("or-settings-key");
    });

    dictate(recording(), emailScene());

    // The keychain key wins over the key in the settings.
    EXPECT_EQ(speech.lastRequest().header("Authorization"), "Token dg-keychain-key");
    EXPECT_EQ(llm.lastRequest().header("Authorization"), "Bearer or-settings-key");
}

// A keyring that waits for the user to unlock it holds the dictation, not the program: the event loop
// runs meanwhile (the keyring answers from one of its timers), and the dictation goes through.
TEST_F(ProcessingPipelineTest, ALockedKeyringDoesNotHoldTheEventLoop)
{
    pipeline();
    // Nothing is known of the key since it was saved, so the dictation asks the keyring.
    keychain.setDeepgramAPIKey(QString::fromLatin1(AppStateWithKeys::deepgramKey));
    Gate keyring;
    // Each secret read waits at the gate until it opens.
    secrets.onRead = keyring.passage();
    EventLoopStallWatch watch;
    // Opens the gate only after a wait as long as a stalled service, from the event loop itself,
    // so the dictation can finish only if the loop kept running meanwhile.
    QTimer::singleShot(EventLoopStallWatch::serviceStall, [keyring = keyring.passage()] { keyring.open(); });

    dictate(recording(), rawScene());

    // The event loop must never have stalled beyond the tolerated time while the read waited at
    // the gate.
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
    EXPECT_EQ(speech.lastRequest().header("Authorization"), "Token dg-keychain-key");
    EXPECT_EQ(records().size(), 1);
}

// Which text is rewritten, with which model, and what the record says about it.
namespace {

// One scene setup for the parameterized rewrite test, with the request and outcome it should
// produce.
struct RewriteCase {
    const char* name;
    // Nothing means the scene has no prompt; an empty string is a prompt too and still leads to a
    // rewrite.
    std::optional<QString> prompt;
    std::optional<QString> preferredModel;
    QString transcript;
    // Nothing: no rewrite request may be made.
    std::optional<QString> requestedModel;
    QString inserted;
    // The model the record names: the scene's preferred model, else the settings' default, even
    // when no rewrite was made.
    QString modelUsed;

    // Gives each case a readable name in test output.
    friend void PrintTo(const RewriteCase& c, std::ostream* out) { *out << c.name; }
};

class RewriteTest : public ProcessingPipelineTest, public ::testing::WithParamInterface<RewriteCase> {};

} // namespace

TEST_P(RewriteTest, RewritesOnlyWithAPromptAndSomethingToRewrite)
{
    const RewriteCase& c = GetParam();
    // A distinct default model, so the record shows whether the scene's model or the default was
    // used.
    appState.modifySettings([](AppSettings& settings) { settings.defaultModel = QStringLiteral("custom/default"); });
    speech.setReply(FakeDeepgramServer::transcriptReply(c.transcript));
    llm.setReply(FakeOpenRouterServer::completionReply(QStringLiteral("Rewritten.")));
    const Scene scene(
        {.name = QStringLiteral("Scene"), .prompt = c.prompt, .icon = {}, .preferredModel = c.preferredModel});

    dictate(recording(), scene);

    // A rewrite request was expected: one request, with the expected model and the scene's prompt
    // as its first message.
    if (c.requestedModel) {
        ASSERT_EQ(llm.requestCount(), 1);
        const nlohmann::json chat = nlohmann::json::parse(llm.lastRequest().body.toStdString());
        EXPECT_EQ(QString::fromStdString(chat["model"].get<std::string>()), *c.requestedModel);
        EXPECT_EQ(QString::fromStdString(chat["messages"][0]["content"].get<std::string>()), *c.prompt);
    } else {
        // No request at all, and the step that starts a rewrite was never logged.
        EXPECT_EQ(llm.requestCount(), 0);
        EXPECT_FALSE(pipelineLines().contains("[Pipeline] Step 2: Starting LLM processing with prompt..."));
    }
    // Exactly one paste, of either the rewrite or the untouched transcript.
    EXPECT_EQ(pastedTexts(), QStringList({c.inserted}));
    EXPECT_EQ(appState.lastProcessedText(), c.inserted);
    const QList<InputRecord> stored = records();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].processedText, c.inserted);
    EXPECT_EQ(stored[0].rawTranscription, c.transcript);
    EXPECT_EQ(stored[0].modelUsed, c.modelUsed);
    EXPECT_EQ(appState.todayInputCount(), 1);
    settleAlerts(0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, RewriteTest,
                         ::testing::Values(RewriteCase{"preferredModel", "Fix it:", "openai/gpt-4o", "some words",
                                                       "openai/gpt-4o", "Rewritten.", "openai/gpt-4o"},
                                           RewriteCase{"defaultModel", "Fix it:", std::nullopt, "some words",
                                                       "custom/default", "Rewritten.", "custom/default"},
                                           RewriteCase{"emptyPromptStillRewrites", "", std::nullopt, "some words",
                                                       "custom/default", "Rewritten.", "custom/default"},
                                           RewriteCase{"noPromptKeepsTheTranscript", std::nullopt, "openai/gpt-4o",
                                                       "some words", std::nullopt, "some words", "openai/gpt-4o"},
                                           RewriteCase{"noPromptNoModel", std::nullopt, std::nullopt, "some words",
                                                       std::nullopt, "some words", "custom/default"},
                                           RewriteCase{"emptyTranscriptIsNotRewritten", "Fix it:", std::nullopt, "",
                                                       std::nullopt, "", "custom/default"},
                                           RewriteCase{"blankTranscriptIsNotRewritten", "Fix it:", "openai/gpt-4o",
                                                       " \n\t ", std::nullopt, " \n\t ", "openai/gpt-4o"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessingPipelineTest, ASnippetThatExpandsToNothingLeavesNothingToRewrite)
{
    pipeline();
    // A snippet with empty expansion, so the transcript "um" becomes empty text after snippet
    // expansion.
    runTask(store().createSnippet(QStringLiteral("um"), QString(), std::nullopt, std::nullopt));
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("um")));

    dictate(recording(), emailScene());

    // The Email scene has a prompt, yet no request is made because expansion left nothing to
    // rewrite.
    EXPECT_EQ(llm.requestCount(), 0);
    // The empty text is still pasted, once.
    EXPECT_EQ(pastedTexts(), QStringList({""}));
    EXPECT_TRUE(pipelineLines().contains("[Pipeline] Step 2: Nothing to rewrite, skipping LLM processing"));
}

// The application in front after the paste names the record's application.
namespace {

struct FrontmostCase {
    const char* name;
    std::optional<QString> frontmost;
    QString appBundleId;

    friend void PrintTo(const FrontmostCase& c, std::ostream* out) { *out << c.name; }
};

class FrontmostApplicationTest : public ProcessingPipelineTest, public ::testing::WithParamInterface<FrontmostCase> {};

} // namespace

TEST_P(FrontmostApplicationTest, NamesTheApplicationOrUnknown)
{
    // Set before the run, so the app in front at the paste is the given one.
    workspace.frontmost = GetParam().frontmost;
    dictate(recording(), rawScene());
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records().first().appBundleId, GetParam().appBundleId);
}

INSTANTIATE_TEST_SUITE_P(Applications, FrontmostApplicationTest,
                         ::testing::Values(FrontmostCase{"named", "org.kde.kate", "org.kde.kate"},
                                           FrontmostCase{"nothingInFront", std::nullopt, "unknown"},
                                           FrontmostCase{"noIdentifier", "", "unknown"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A step that fails ends the run with one alert after its end, clears the flag and keeps the recording.
namespace {

// The steps in the order a run reaches them; only historySave comes after the paste.
enum class Step { keywordLoad, transcription, snippetExpansion, rewrite, historySave };

struct FailureCase {
    const char* name;
    Step failing;
    // A piece of the alert's text.
    QString alertText;
    // The step that failed came after the paste.
    bool pasted;

    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailingStepTest : public ProcessingPipelineTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Breaks one step by changing the store's schema on disk or the service's reply, so that step,
    // and none before it, fails.
    void breakStep(Step step)
    {
        switch (step) {
        case Step::keywordLoad:
            // Renaming the synonyms table makes loading the keywords fail with "no such table".
            exec("ALTER TABLE vocabulary_synonyms RENAME TO vocabulary_synonyms_gone");
            break;
        case Step::transcription:
            // A 401 with the service's error body, whose message reaches the alert.
            speech.setReply(replyWith(401, R"({"err_code":"INVALID_AUTH","err_msg":"Invalid credentials."})"));
            break;
        case Step::snippetExpansion:
            exec("ALTER TABLE snippets RENAME TO snippets_gone");
            break;
        case Step::rewrite:
            // A plain-text 503, so the alert can only name the HTTP status.
            llm.setReply(replyWith(503, "upstream unavailable", "text/plain"));
            break;
        case Step::historySave:
            // A trigger that aborts every insert of a record, so the run fails only after it has
            // pasted.
            exec("CREATE TRIGGER refuse BEFORE INSERT ON input_records BEGIN SELECT RAISE(ABORT, 'record refused'); "
                 "END");
            break;
        }
    }
};

} // namespace

TEST_P(FailingStepTest, EndsWithOneAlertAndKeepsTheRecording)
{
    const FailureCase& c = GetParam();
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("the transcript")));
    llm.setReply(FakeOpenRouterServer::completionReply(QStringLiteral("The rewrite.")));
    breakStep(c.failing);
    // Both stay empty if no alert ever shows; the callback fills them when the alert appears.
    std::optional<bool> endedFirst;
    std::optional<bool> processingAtAlert;
    alerts.onShow = [&](const Alert&) {
        endedFirst = runEnded;
        processingAtAlert = appState.isProcessing();
    };
    const QUrl audio = recording();

    dictate(audio, emailScene());
    settleAlerts(1);

    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].messageText, processingError);
    EXPECT_TRUE(alerts.alerts[0].informativeText.contains(c.alertText))
        << alerts.alerts[0].informativeText.toStdString();
    // The alert must appear only after process() returned, not while the run is still under way.
    EXPECT_EQ(endedFirst, true) << "the alert showed before the run ended";
    EXPECT_EQ(processingAtAlert, false);
    EXPECT_FALSE(appState.isProcessing());

    const QStringList lines = pipelineLines();
    const QString keptPath = QDir(keptFolder()).filePath(audio.fileName());
    ASSERT_GE(lines.size(), 2);
    // The error line comes second to last, just before the line naming where the recording was
    // kept.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("[Pipeline] ❌ Error: ")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].contains(c.alertText)) << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.last(), "[Pipeline] Recording kept at: " + keptPath);
    // The failed run moved the recording into the kept folder with its contents unchanged.
    EXPECT_FALSE(QFile::exists(audio.toLocalFile()));
    QFile kept(keptPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), recordedAudio);

    // Only the failure after the paste leaves a paste and a last processed text behind.
    EXPECT_EQ(pastedTexts(), c.pasted ? QStringList({"The rewrite."}) : QStringList());
    EXPECT_EQ(appState.lastProcessedText(), c.pasted ? "The rewrite." : "");
    // No failed run counts as an input of the day.
    EXPECT_EQ(appState.todayInputCount(), 0);
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const QString& line) { return line.startsWith("[Pipeline] ✅ Complete!"); }));
    // Dropped in every case; IF EXISTS makes it harmless in the cases that made no trigger.
    exec("DROP TRIGGER IF EXISTS refuse");
    // No failed run leaves a record, including the one whose insert the trigger aborted.
    EXPECT_TRUE(records().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStepTest,
    ::testing::Values(FailureCase{"keywordLoad", Step::keywordLoad, "no such table: vocabulary_synonyms", false},
                      FailureCase{"transcription", Step::transcription, "API error: Invalid credentials.", false},
                      FailureCase{"snippetExpansion", Step::snippetExpansion, "no such table: snippets", false},
                      FailureCase{"rewrite", Step::rewrite, "HTTP error: 503", false},
                      FailureCase{"historySaveAfterThePaste", Step::historySave, "record refused", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessingPipelineTest, WithoutKeysTheClientsRefuseAndTheRunEndsThroughTheAlert)
{
    // With no keys in the keychain or settings, the speech client refuses before sending anything,
    // and that refusal ends the run.
    keychain.clearAll();
    dictate(recording(), emailScene());
    settleAlerts(1);
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_TRUE(alerts.alerts[0].informativeText.contains("Deepgram"))
        << alerts.alerts[0].informativeText.toStdString();
    EXPECT_EQ(speech.requestCount(), 0);
}

// A store that could not be opened stops every run at once, before anything else, also a run that
// begins before the store's thread has found out.
class UnavailableStoreTest : public ProcessingPipelineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnavailableStoreTest, EveryRunShowsTheAlertLeavesTheFlagAloneAndKeepsTheRecording)
{
    // True: the factory makes a store it cannot open; false: the factory returns no store at all.
    const bool openingFails = GetParam();
    // A file where the store's folder should be made.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder under a regular file cannot be made, so opening the store there throws a filesystem
    // error.
    const QString blockedFolder = m_dir.filePath(QStringLiteral("file/Sondrel"));
    ProcessingPipeline::StoreFactory openStore = [&]() -> std::unique_ptr<HistoryManager> {
        if (openingFails)
            return std::make_unique<HistoryManager>(clock, log, blockedFolder);
        // No store at all: each run fails with the "not initialized" message.
        return nullptr;
    };
    m_pipeline = std::make_unique<ProcessingPipeline>(appState, dependencies(openStore));
    QList<bool> flags;
    QObject::connect(&appState, &AppState::isProcessingChanged, [&] { flags.append(appState.isProcessing()); });
    // The dictation control has set the flag before it calls the pipeline.
    appState.setIsProcessing(true);
    // Drops the change made by the line above, so only changes made by the runs are counted.
    flags.clear();
    const QUrl first = recording(QStringLiteral("first.m4a"));
    const QUrl second = recording(QStringLiteral("second.m4a"));

    dictate(first, emailScene());
    // The second run starts only after the first ended, so both meet the same state of the store.
    dictate(second, rawScene());
    settleAlerts(2);

    EXPECT_EQ(m_pipeline->historyManager(), nullptr);
    EXPECT_EQ(bool(m_pipeline->initError()), openingFails);
    // Expected alert text with no store; with a failed opening, the opening's error message
    // instead.
    QString expectedText = QStringLiteral("History manager not initialized");
    if (openingFails) {
        try {
            std::rethrow_exception(m_pipeline->initError());
        } catch (const std::filesystem::filesystem_error& error) {
            expectedText = QString::fromUtf8(error.what());
        } catch (const std::exception& error) {
            ADD_FAILURE() << "opening failed with another error: " << error.what();
        }
    }
    QStringList lines = log.lines();
    if (openingFails) {
        // With a failed opening: one line for that failure, logged once for both runs, then one
        // kept line per run.
        ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith("[ProcessingPipeline] Failed to initialize HistoryManager: "));
        EXPECT_TRUE(lines[0].contains(expectedText)) << lines[0].toStdString();
        lines.removeFirst();
    }
    const QString keptFirst = QDir(keptFolder()).filePath(QStringLiteral("first.m4a"));
    const QString keptSecond = QDir(keptFolder()).filePath(QStringLiteral("second.m4a"));
    EXPECT_EQ(lines, QStringList({"[Pipeline] Recording kept at: " + keptFirst,
                                  "[Pipeline] Recording kept at: " + keptSecond}));
    // Each run shows one alert, with the same title and text.
    EXPECT_EQ(alerts.alerts, QList<Alert>({{processingError, expectedText}, {processingError, expectedText}}));
    // These runs stop before anything else, so they leave the processing flag as the dictation
    // control set it.
    EXPECT_TRUE(flags.isEmpty()) << "the runs touched the processing flag";
    // Kept with the recordings of the other failed dictations, not left in the temporary folder.
    EXPECT_FALSE(QFile::exists(first.toLocalFile()));
    EXPECT_FALSE(QFile::exists(second.toLocalFile()));
    EXPECT_TRUE(QFile::exists(keptFirst));
    EXPECT_TRUE(QFile::exists(keptSecond));
    EXPECT_EQ(speech.requestCount(), 0);
    EXPECT_EQ(llm.requestCount(), 0);
    EXPECT_TRUE(pasteboard.writes.isEmpty());
    EXPECT_EQ(appState.todayInputCount(), 0);
}

TEST_F(ProcessingPipelineTest, AStoreThatFailsToOpenIsLoggedOnceWithoutADictation)
{
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_pipeline = std::make_unique<ProcessingPipeline>(
        appState, dependencies([&] {
            return std::make_unique<HistoryManager>(clock, log, m_dir.filePath(QStringLiteral("file/Sondrel")));
        }));

    // Opening runs on the store's thread; the error line arrives some time after construction, so
    // the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 5000));
    // A short extra wait, so a second failure line would have time to arrive before the count is
    // checked.
    QTest::qWait(20);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("[ProcessingPipeline] Failed to initialize HistoryManager: "));
    EXPECT_TRUE(m_pipeline->initError());
    EXPECT_EQ(m_pipeline->historyManager(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stores, UnavailableStoreTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "failedToOpen" : "none"); });

TEST_F(ProcessingPipelineTest, KeepsTheTwentyNewestFailedRecordings)
{
    QDir().mkpath(keptFolder());
    QStringList older;
    // Fills the kept folder up to its limit with files whose times ascend, so older-0 is the one
    // to go.
    for (int i = 0; i < ProcessingPipeline::keptRecordingsLimit; ++i) {
        QFile file(QDir(keptFolder()).filePath(QStringLiteral("older-%1.m4a").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.flush();
        // older-0 is the oldest.
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-1000 + i), QFileDevice::FileModificationTime);
        older.append(file.fileName());
    }
    // Not an m4a file: it is left alone and not counted against the limit.
    QFile notes(QDir(keptFolder()).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // Any 500 makes the transcription fail, so the recording is kept.
    speech.setReply(replyWith(500, "{}"));
    // Made long ago, kept just now: it counts as the newest.
    const QUrl audio = recording(QStringLiteral("latest.m4a"));
    {
        QFile file(audio.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-30), QFileDevice::FileModificationTime);
    }

    dictate(audio, rawScene());

    // Keeping the new recording pushed the count over the limit by one, so only the oldest was
    // deleted.
    EXPECT_FALSE(QFile::exists(older.first()));
    for (qsizetype i = 1; i < older.size(); ++i)
        EXPECT_TRUE(QFile::exists(older[i])) << older[i].toStdString();
    EXPECT_TRUE(QFile::exists(QDir(keptFolder()).filePath(QStringLiteral("latest.m4a"))));
    EXPECT_TRUE(notes.exists());
    // The m4a count stays at the limit: the older files less one, plus the new recording.
    EXPECT_EQ(QDir(keptFolder()).entryList({"*.m4a"}, QDir::Files).size(), ProcessingPipeline::keptRecordingsLimit);
}

TEST_F(ProcessingPipelineTest, ARecordingThatCannotBeMovedStaysWhereItIs)
{
    // A file where the folder of kept recordings should be made.
    QDir().mkpath(storeFolder());
    // A regular file takes the kept folder's path, so the folder can't be made and the move fails.
    QFile blocker(keptFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    speech.setReply(replyWith(500, "{}"));
    const QUrl audio = recording();

    dictate(audio, rawScene());

    // With the move failed, the recording stays in its original place, and the log names that path
    // instead.
    EXPECT_TRUE(QFile::exists(audio.toLocalFile()));
    EXPECT_EQ(pipelineLines().last(), "[Pipeline] Recording kept at: " + audio.toLocalFile());
}

TEST_F(ProcessingPipelineTest, OverlappingRunsInterleaveKeepTheirOwnTextsAndTheLastClearsTheFlag)
{
    // The first request waits, so the second run overtakes the first at its await.
    speech.enqueueReply([] {
        Reply slow = FakeDeepgramServer::transcriptReply(QStringLiteral("first words"));
        slow.delay = std::chrono::milliseconds(300);
        return slow;
    }());
    speech.enqueueReply(FakeDeepgramServer::transcriptReply(QStringLiteral("second words")));
    QList<bool> flags;
    QObject::connect(&appState, &AppState::isProcessingChanged, [&] { flags.append(appState.isProcessing()); });
    const QUrl first = recording(QStringLiteral("first.m4a"));
    const QUrl second = recording(QStringLiteral("second.m4a"));

    // Both runs are started before either is awaited, so they overlap from their first awaits on.
    const auto both = [&]() -> QCoro::Task<> {
        QCoro::Task<> a = pipeline().process(first, rawScene());
        QCoro::Task<> b = pipeline().process(second, rawScene());
        co_await std::move(a);
        co_await std::move(b);
    };
    runTask(both());

    // The second run ended first: the first was still under way, so the flag stayed until its end.
    EXPECT_EQ(flags, QList<bool>({true, true, false}));
    const QList<InputRecord> stored = records();
    ASSERT_EQ(stored.size(), 2);
    // Newest first: the fast reply finished first.
    EXPECT_EQ(stored[1].rawTranscription, stored[1].processedText);
    EXPECT_EQ(stored[0].rawTranscription, stored[0].processedText);
    EXPECT_EQ(QStringList({stored[0].rawTranscription, stored[1].rawTranscription}),
              QStringList({"first words", "second words"}));
    // Pasted in the order the runs finished: the quick second run first.
    EXPECT_EQ(pastedTexts(), QStringList({"second words", "first words"}));
    // The last processed text is that of the run that ended last.
    EXPECT_EQ(appState.lastProcessedText(), "first words");
    EXPECT_EQ(appState.todayInputCount(), 2);
    EXPECT_FALSE(QFile::exists(first.toLocalFile()));
    EXPECT_FALSE(QFile::exists(second.toLocalFile()));
}

TEST_F(ProcessingPipelineTest, ARunWhosePipelineIsDestroyedAtAStoreAwaitEndsWithoutTouchingIt)
{
    const QUrl audio = recording();
    // The run waits for its keywords when the pipeline goes; the store finishes the job first.
    const QCoro::Task<> task = startDictation(audio, rawScene());
    // Destroys the pipeline while the run waits on the store; the run must end without using the
    // destroyed pipeline.
    m_pipeline.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return runEnded; }, 2000));
    // The run never reached transcription, yet it still kept the recording and showed no alert.
    EXPECT_EQ(speech.requestCount(), 0);
    EXPECT_TRUE(QFile::exists(keptPath(audio)));
    settleAlerts(0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The program ends while a dictation waits for the speech service: the run ends with the pipeline,
// instead of waiting forever, touches nothing, and the user keeps the recording.
TEST_F(ProcessingPipelineTest, ARunWaitingForAServiceEndsWhenThePipelineGoes)
{
    Reply slow = FakeDeepgramServer::transcriptReply(QStringLiteral("never pasted"));
    // Long enough that the reply would still be pending when the run must end.
    slow.delay = std::chrono::seconds(3);
    speech.setReply(slow);
    const QUrl audio = recording();
    const QCoro::Task<> task = startDictation(audio, rawScene());
    // Waits until the request has reached the fake, so the run is surely waiting on the service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return speech.requestCount() == 1; }, 2000));
    const qsizetype linesBefore = log.lines().size();

    // A local timer that shadows the fixture's fake clock within this test.
    QElapsedTimer clock;
    clock.start();
    m_pipeline.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return runEnded; }, 2000));
    // The run ends soon after the pipeline goes, well before the delayed reply would arrive.
    EXPECT_LT(clock.elapsed(), 1000);
    settleAlerts(0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    // The only line after the request is the kept-recording line: no error and no completion line.
    EXPECT_EQ(log.lines().mid(linesBefore), QStringList({"[Pipeline] Recording kept at: " + keptPath(audio)}));
    EXPECT_FALSE(QFile::exists(audio.toLocalFile()));
    EXPECT_TRUE(QFile::exists(keptPath(audio)));
    EXPECT_TRUE(pasteboard.writes.isEmpty());
}

// The program quits while a dictation is under way. A run that has not begun its paste ends at once
// and keeps its recording, whatever it waits for; one that pastes goes on to its end.
namespace {

enum class Moment { readingTheKey, transcribing, rewriting, pasting };

struct QuitCase {
    const char* name;
    Moment moment;
    bool goesOn;

    friend void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }
};

class QuitDuringARunTest : public ProcessingPipelineTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    // Holds secret reads in the readingTheKey case; opened at the end of each test so whatever
    // waited on it can answer.
    Gate keyring;
};

} // namespace

TEST_P(QuitDuringARunTest, ARunEndsAndKeepsItsRecordingUnlessItPastes)
{
    const QuitCase& c = GetParam();
    Reply slow = FakeDeepgramServer::transcriptReply(QStringLiteral("the transcript"));
    // Only the step the quit should catch is slowed, so the run is surely waiting there when it is
    // closed.
    if (c.moment == Moment::transcribing)
        slow.delay = std::chrono::seconds(3);
    speech.setReply(slow);
    Reply slowRewrite = FakeOpenRouterServer::completionReply(QStringLiteral("The rewrite."));
    if (c.moment == Moment::rewriting)
        slowRewrite.delay = std::chrono::seconds(3);
    llm.setReply(slowRewrite);
    pipeline();
    // In the readingTheKey case the key must come from the secret store, and the read waits at the
    // gate.
    if (c.moment == Moment::readingTheKey) {
        // Nothing is known of the key since it was saved, so the dictation asks the keyring.
        keychain.setDeepgramAPIKey(QString::fromLatin1(AppStateWithKeys::deepgramKey));
        secrets.onRead = keyring.passage();
    }
    // A check, polled until true, that the run has reached the chosen moment; the empty function
    // after the switch is reached with no listed moment.
    const std::function<bool()> reached = [&]() -> std::function<bool()> {
        switch (c.moment) {
        case Moment::readingTheKey:
            return [this] {
                return secrets.readCount > 0;
            };
        case Moment::transcribing:
            return [this] {
                return speech.requestCount() == 1;
            };
        case Moment::rewriting:
            return [this] {
                return llm.requestCount() == 1;
            };
        case Moment::pasting:
            return [this] {
                // The first pasteboard write shows that the run has begun its paste.
                return !pasteboard.writes.isEmpty();
            };
        }
        return {};
    }();
    // Counts runsEnded, so the test sees whether closing ended the run at once or only at its end.
    const QSignalSpy ended(&pipeline(), &ProcessingPipeline::runsEnded);
    const QUrl audio = recording();
    const QCoro::Task<> task = startDictation(audio, emailScene());
    ASSERT_TRUE(QTest::qWaitFor(reached, 2000));
    // Exactly one run under way before the close.
    ASSERT_EQ(pipeline().runsInFlight(), 1);

    // Closing ends at once each run that hasn't begun its paste; a pasting run is left to finish.
    pipeline().close();

    if (c.goesOn) {
        // The pasting run is still counted, and runsEnded is emitted only when it ends.
        EXPECT_EQ(pipeline().runsInFlight(), 1);
        EXPECT_EQ(ended.size(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return runEnded; }, 2000));
        EXPECT_EQ(ended.size(), 1);
        EXPECT_EQ(pastedTexts(), QStringList({"The rewrite."}));
        EXPECT_EQ(records().size(), 1);
        EXPECT_FALSE(QFile::exists(audio.toLocalFile()));
        // A run that went on to its end removes its recording and keeps no copy.
        EXPECT_FALSE(QFile::exists(keptPath(audio)));
        EXPECT_FALSE(appState.isProcessing());
        return;
    }
    // Ended at once, even while the keyring holds the run.
    EXPECT_EQ(pipeline().runsInFlight(), 0);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(appState.isProcessing());
    EXPECT_EQ(pipelineLines().value(pipelineLines().size() - 1), "[Pipeline] Recording kept at: " + keptPath(audio));
    EXPECT_FALSE(QFile::exists(audio.toLocalFile()));
    QFile kept(keptPath(audio));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), recordedAudio);

    // Whatever it waited for answers later: the run touches nothing more.
    const qsizetype linesAtQuit = log.lines().size();
    const qsizetype requestsAtQuit = speech.requestCount() + llm.requestCount();
    // Releases a read held at the gate, so the run's late answer arrives; the checks below show
    // that nothing follows from it.
    keyring.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return runEnded; }, 2000));
    settleAlerts(0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    // No line at all after the quit: the late answer is neither logged nor acted upon.
    EXPECT_EQ(log.lines().mid(linesAtQuit), QStringList());
    EXPECT_EQ(speech.requestCount() + llm.requestCount(), requestsAtQuit);
    EXPECT_TRUE(pasteboard.writes.isEmpty());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(ended.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitDuringARunTest,
                         ::testing::Values(QuitCase{"readingTheKey", Moment::readingTheKey, false},
                                           QuitCase{"transcribing", Moment::transcribing, false},
                                           QuitCase{"rewriting", Moment::rewriting, false},
                                           QuitCase{"pasting", Moment::pasting, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessingPipelineTest, ARunAskedForAfterTheQuitKeepsItsRecordingAtOnce)
{
    // Closed before any run is asked for.
    pipeline().close();
    const QSignalSpy processing(&appState, &AppState::isProcessingChanged);
    const QUrl audio = recording();

    const QCoro::Task<> task = startDictation(audio, rawScene());

    // The run completed inside the call, without waiting on anything.
    EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(QFile::exists(keptPath(audio)));
    EXPECT_EQ(pipelineLines().value(pipelineLines().size() - 1), "[Pipeline] Recording kept at: " + keptPath(audio));
    EXPECT_EQ(pipeline().runsInFlight(), 0);
    // A run refused after the quit never touches the processing flag.
    EXPECT_EQ(processing.size(), 0);
    // Gives any request the run might still send time to arrive before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(speech.requestCount(), 0);
}

// A service may answer with a runaway text. Each log line keeps the first 4 KB of it and says how
// much it left out, while the text itself is pasted, recorded and shown whole.
TEST_F(ProcessingPipelineTest, LongServiceTextsAreLoggedShortButPastedAndShownWhole)
{
    // Each é takes 2 bytes in UTF-8: 5000 characters are 10000 bytes, while the 6000 a's of the
    // rewrite are 6000 bytes.
    const QString transcript = QString(5000, u'é');
    const QString rewrite = QString(6000, u'a');
    speech.setReply(FakeDeepgramServer::transcriptReply(transcript));
    llm.setReply(FakeOpenRouterServer::completionReply(rewrite));
    dictate(recording(), emailScene());

    // The second dictation's rewrite fails with the long text as the error message, to check how
    // the error line is shortened.
    llm.setReply(replyWith(500, "{\"error\":{\"message\":\"" + rewrite.toUtf8() + "\"}}"));
    dictate(recording(), emailScene());
    settleAlerts(1);

    EXPECT_EQ(pastedTexts(), QStringList({rewrite}));
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records().first().rawTranscription, transcript);
    ASSERT_EQ(alerts.alerts.size(), 1);
    // The alert shows the whole error message, not the shortened log form.
    EXPECT_EQ(alerts.alerts[0].informativeText, "API error: " + rewrite);

    const QStringList lines = pipelineLines();
    // The log keeps 4096 bytes, 2048 é's; 10000 − 4096 leaves 5904 bytes that the line says it
    // left out.
    EXPECT_TRUE(lines.contains("[Pipeline] STT complete - " + transcript.left(2048) + "… (5904 more bytes not logged)"))
        << lines.join('\n').toStdString();
    // 4096 of the 6000 bytes are kept, so 6000 − 4096 = 1904 are reported as left out.
    EXPECT_TRUE(lines.contains("[Pipeline] LLM complete - " + rewrite.left(4096) + "… (1904 more bytes not logged)"));
    const auto error = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& line) { return line.startsWith("[Pipeline] ❌ Error: "); });
    ASSERT_NE(error, lines.end());
    // The error line is shortened too and ends in a run of the message's a's followed by the count
    // it left out.
    EXPECT_TRUE(error->endsWith(rewrite.left(100) + "… (1925 more bytes not logged)")) << error->toStdString();
    // No line in the whole log, the clients' lines included, reaches 4096 + 100 bytes.
    for (const QString& line : log.lines())
        EXPECT_LT(line.toUtf8().size(), 4096 + 100) << line.left(200).toStdString();
}
