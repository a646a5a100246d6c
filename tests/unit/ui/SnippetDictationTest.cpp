#include "AppStateWithKeys.h"
#include "FakeDeepgramServer.h"
#include "FakeFilePanels.h"
#include "FakeOneShotTimers.h"
#include "FakeOpenRouterServer.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "PipelineStandIns.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "core/NotificationCenter.h"
#include "core/ProcessingPipeline.h"
#include "services/storage/HistoryManager.h"
#include "ui/settings/SettingsViewModel.h"
#include "ui/snippets/SnippetsSettingsContentModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The running program's two sides of one database: the dictation pipeline with its long-lived store,
// and the Snippets page with a store per action, over the loopback speech and language services.
class SnippetDictationTest : public ::testing::Test {
protected:
    // The page and the pipeline are released first so that their stores close. The test then waits
    // up to five seconds for the stores to finish, while the log and the temporary folder still
    // exist. Those members are destroyed afterwards, m_dir last, because it is declared first.
    ~SnippetDictationTest() override
    {
        page.reset();
        pipeline.reset();
        HistoryManager::waitForClosedStores(5s);
    }

    // Each call gives a new store on the same database path in the temporary folder, with the test
    // clock, the log and the "en_US" locale.
    std::unique_ptr<HistoryManager> openStore()
    {
        return std::make_unique<HistoryManager>(state.clock, log, m_dir.filePath(QStringLiteral("Sondrel")),
                                                QStringLiteral("en_US"));
    }

    // Every call rewrites the same file: WriteOnly truncates it to a fixed byte prefix and 500
    // filler bytes. A failed open is reported, but the URL is returned anyway.
    QUrl recording()
    {
        QFile file(m_dir.filePath(QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301.m4a")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("00000020667479704d344120") + QByteArray(500, 'Z'));
        return QUrl::fromLocalFile(file.fileName());
    }

    QStringList pastedTexts() const
    {
        QStringList texts;
        // Writes with no contents are skipped. For every other write, only the first item's data
        // is read as UTF-8, so an index into the result counts pastes, not writes.
        for (const FakePasteboard::Write& write : standIns.pasteboard.writes)
            if (!write.contents.isEmpty())
                texts.append(QString::fromUtf8(write.contents.first().data));
        return texts;
    }

    static bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    QTemporaryDir m_dir;
    FakeSystemLog log;
    AppStateWithKeys state{log};
    PipelineStandIns standIns;
    FakeDeepgramServer speech;
    FakeOpenRouterServer llm;
    NotificationCenter notifications;
    FakeUrlOpener urlOpener;
    FakeOneShotTimers timers;
    FakeFilePanels filePanels;
    // The shell shares the pipeline's state, keychain and store factory, so the page it feeds
    // reads and writes the pipeline's database.
    SettingsViewModel shell{{.appState = state.appState,
                             .keychain = state.keychain,
                             .notifications = notifications,
                             .urlOpener = urlOpener,
                             .timers = timers,
                             .openStore = [this] { return openStore(); },
                             .filePanels = filePanels,
                             .workspace = standIns.workspace,
                             .log = log}};
    // Pointers, so that each test builds these at a chosen moment and the destructor can release
    // them before waiting on the stores.
    std::unique_ptr<ProcessingPipeline> pipeline;
    std::unique_ptr<SnippetsSettingsContentModel> page;
};

TEST_F(SnippetDictationTest, ASnippetAddedOnThePageExpandsInTheNextDictation)
{
    // Both base URLs point at the fake servers, so the dictation never leaves the machine.
    pipeline = std::make_unique<ProcessingPipeline>(
        state.appState, ProcessingPipeline::Dependencies{.keychain = state.keychain,
                                                         .textInserter = standIns.inserter,
                                                         .workspace = standIns.workspace,
                                                         .log = log,
                                                         .clock = state.clock,
                                                         .alerts = standIns.alerts,
                                                         .openStore = [this] { return openStore(); },
                                                         .deepgramBaseURL = speech.baseURL(),
                                                         .openRouterBaseURL = llm.baseURL(),
                                                         .keptRecordingsFolder = QString()});
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("Call me at brb, OK")));
    runTask(pipeline->process(recording(), state.appState.currentScene()));
    // The first dictation runs before any snippet exists, so the transcript is pasted unchanged.
    ASSERT_EQ(pastedTexts(), (QStringList{"Call me at brb, OK"})) << "nothing to expand yet";

    // The user adds a snippet for the Raw scene, the one current, while the pipeline's store is open.
    page = std::make_unique<SnippetsSettingsContentModel>(&shell);
    // The page loads its snippets on its own at construction. Adding waits until that load has
    // ended.
    ASSERT_TRUE(settle([&] { return !page->isLoading(); }));
    page->showAddSnippet();
    SnippetSheetModel& sheet = *page->addSheet();
    sheet.setTrigger(QStringLiteral("brb"));
    sheet.setExpansion(QStringLiteral("be right back"));
    // Row 0 is "All Scenes", so row 1 is the first scene. The assert checks that it is the current
    // scene, so the snippet applies to the next dictation.
    sheet.scenePicker()->choose(1);
    ASSERT_EQ(sheet.scenePicker()->selectedLabel(), state.appState.currentScene().name);
    // The spy is attached just before save. Saving turns loading on and then off, so two changes
    // followed by not loading mark the write as done.
    QSignalSpy loading(page.get(), &SnippetsSettingsContentModel::isLoadingChanged);
    sheet.save();
    ASSERT_TRUE(settle([&] { return loading.size() >= 2 && !page->isLoading(); }));

    runTask(pipeline->process(recording(), state.appState.currentScene()));
    // value(1) gives an empty string when there was no second paste, so a missing paste fails as a
    // mismatch instead of an out-of-range access.
    EXPECT_EQ(pastedTexts().value(1), "Call me at be right back, OK");
    EXPECT_TRUE(standIns.alerts.alerts.isEmpty());

    // The page shows the use that the dictation counted.
    runTask(page->loadSnippets());
    const QList<Snippet> shown = page->filteredSnippets();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().trigger, "brb");
    // "Used 1x" is the row text for the single expansion made by the second dictation.
    EXPECT_EQ(page->snippetList()->data(page->snippetList()->index(0), SnippetListModel::UseCountTextRole), "Used 1x");
}

} // namespace
