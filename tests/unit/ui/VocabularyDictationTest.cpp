/*
 * Joins the vocabulary page's model and a ProcessingPipeline over one store folder, with fake
 * speech and language servers, and checks that each term added, edited or deleted on the page
 * changes the keywords of the next speech request. The fixture builds the pipeline lazily on first
 * use, pointing its store opener at storeFolder() and its service URLs at the fakes. dictate()
 * writes a recording, runs one processing pass and returns the query the fake speech server
 * received. TearDown drops the pipeline before the fixture's own teardown.
 */
#include "AppStateWithKeys.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "PipelineStandIns.h"
#include "VocabularyFixture.h"
#include "core/ProcessingPipeline.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The vocabulary page and a dictation on the same store: what the page stores is what the next
// speech request boosts.
class VocabularyDictationTest : public VocabularyFixture {
protected:
    ProcessingPipeline& pipeline()
    {
        // Built once and then reused, so every dictate() in a test goes through the same pipeline;
        // the openStore lambda builds a new HistoryManager on storeFolder() each time it is
        // called, so each pass reads the store as the page last left it.
        if (!m_pipeline) {
            m_pipeline = std::make_unique<ProcessingPipeline>(
                dictation.appState, ProcessingPipeline::Dependencies{.keychain = dictation.keychain,
                                                                     .textInserter = standIns.inserter,
                                                                     .workspace = standIns.workspace,
                                                                     .log = log,
                                                                     .clock = dictation.clock,
                                                                     .alerts = standIns.alerts,
                                                                     .openStore =
                                                                         [this] {
                                                                             return std::make_unique<HistoryManager>(
                                                                                 dictation.clock, log, storeFolder(),
                                                                                 QStringLiteral("en_US"));
                                                                         },
                                                                     .deepgramBaseURL = speech.baseURL(),
                                                                     .openRouterBaseURL = llm.baseURL(),
                                                                     .keptRecordingsFolder = path("kept")});
        }
        return *m_pipeline;
    }

    // Dictates once in the Raw scene and returns the speech request's query.
    QByteArray dictate()
    {
        QFile recording(path("recording.m4a"));
        EXPECT_TRUE(recording.open(QIODevice::WriteOnly));
        // The same fixed header and 200 filler bytes are written before each dictation, replacing
        // any earlier recording.
        recording.write(QByteArray::fromHex("00000020667479704d344120") + QByteArray(200, 'Z'));
        recording.close();
        // Counting before the run lets the check below require exactly one new speech request for
        // this dictation, whatever earlier dictations in the test sent.
        const qsizetype before = speech.requestCount();
        // Scene::defaultScenes().first() is the Raw scene named above; the checks below run only
        // after runTask returns.
        runTask(pipeline().process(QUrl::fromLocalFile(recording.fileName()), Scene::defaultScenes().first()));
        EXPECT_EQ(speech.requestCount(), before + 1);
        // An empty alert list shows the pass raised nothing for the user.
        EXPECT_TRUE(standIns.alerts.alerts.isEmpty());
        return speech.lastRequest().query;
    }

    AppStateWithKeys dictation{log};
    PipelineStandIns standIns;
    FakeDeepgramServer speech;
    FakeOpenRouterServer llm;
    std::unique_ptr<ProcessingPipeline> m_pipeline;

    void TearDown() override
    {
        // The pipeline goes first, then the base teardown releases the page model, so both are
        // gone before the fixture's members are destroyed.
        m_pipeline.reset();
        VocabularyFixture::TearDown();
    }
};

} // namespace

TEST_F(VocabularyDictationTest, ATermAddedOnThePageIsBoostedInTheNextSpeechRequest)
{
    open();
    model->openAddSheet();
    VocabularySheetModel* sheet = model->addSheet();
    sheet->setTerm("Sondrel");
    sheet->chooseCategory(3);
    // The slider value 4.0 becomes the boost 4 that the query shows after the term and after each
    // of its two synonyms.
    sheet->moveSlider(4.0);
    sheet->setSynonymsText("Sondrell, sondrel app");
    sheet->save();
    ASSERT_TRUE(shows("Sondrel"));

    // The six examples seeded as the page appeared come first, in the order they were added.
    QByteArray examples;
    // The expected query is the fixed parameters, then each example's term followed by its
    // synonyms, each as keywords=text:boost with the text percent-encoded; for example the synonym
    // "Mac OS" with boost 2 becomes &keywords=Mac%20OS:2.
    for (const auto& example : VocabularySettingsContentModel::exampleTerms()) {
        for (const QString& keyword : QStringList{example.term} + example.synonyms)
            examples += "&keywords=" + QUrl::toPercentEncoding(keyword) + ':' + QByteArray::number(example.boost);
    }
    EXPECT_EQ(dictate(), "model=nova-2&smart_format=true&punctuate=true&language=en" + examples +
                             "&keywords=Sondrel:4&keywords=Sondrell:4&keywords=sondrel%20app:4");

    // An edit reaches the next request: the new boost, and only the synonyms kept.
    model->editTerm(rowOf("Sondrel"));
    model->editSheet()->moveSlider(1.0);
    model->editSheet()->setSynonymsText("Sondrell");
    model->editSheet()->save();
    // Waits on the stored boost rather than on the sheet, so the dictation that follows cannot
    // read the old value.
    ASSERT_TRUE(settle([&] { return !model->isLoading() && storedTerm("Sondrel")->boost == 1; }));
    // macOS is the last example, so its three keywords come right before Sondrel's; the dropped
    // synonym "sondrel app" no longer appears.
    EXPECT_TRUE(dictate().endsWith("&keywords=macOS:2&keywords=Mac%20OS:2&keywords=mac%20os:2"
                                   "&keywords=Sondrel:1&keywords=Sondrell:1"));

    model->deleteTerm(rowOf("Sondrel"));
    ASSERT_TRUE(shows("Sondrel", false));
    // With Sondrel gone, the query again ends with the last example's last synonym.
    EXPECT_TRUE(dictate().endsWith("&keywords=mac%20os:2"));
}
