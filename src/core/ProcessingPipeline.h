#pragma once

#include "core/Scene.h"
#include "models/VocabularyKeyword.h"
#include "services/APIConfig.h"
#include "services/llm/OpenRouterLLMService.h"
#include "services/speech/DeepgramSpeechService.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>

class AlertPresenter;
class AppState;
class Clock;
class HistoryManager;
class KeychainService;
class SystemLog;
class TextInsertionService;
class Workspace;

// Turns one finished recording into text at the cursor of the frontmost application and one history
// record: keywords from the store, transcription, snippet expansion, the scene's rewrite, the paste,
// the record and today's count, in that order. A failure ends the run with one "Processing Error"
// alert; nothing is thrown to the caller.
//
// Everything runs on the thread that owns the pipeline (the main thread); only the store's and the
// services' own work runs elsewhere. Runs may overlap: they interleave at their awaits and share
// AppState's last texts and its processing flag, which the last run under way clears at its end.
//
// When the program quits, close() ends every run that has not begun its paste: it stops at once,
// touching nothing more, and its recording is kept with those of failed dictations. A run that pastes
// or has pasted goes on to its end. A run still under way when the pipeline is destroyed stops the
// same way and keeps its recording; one that waits for a service stops at once, as the pipeline
// cancels its requests.
class ProcessingPipeline : public QObject {
    Q_OBJECT

public:
    // Opens the pipeline's store. It may throw, and it may return nothing.
    using StoreFactory = std::function<std::unique_ptr<HistoryManager>()>;

    // Where the recordings of failed dictations are kept: "Sondrel/recordings" in the user's data
    // folder; empty when the platform names none.
    static QString defaultKeptRecordingsFolder();
    // How many kept recordings stay; older ones are removed as new ones arrive.
    static constexpr int keptRecordingsLimit = 20;

    // What the pipeline works with. Everything given by reference must outlive the pipeline.
    struct Dependencies {
        KeychainService& keychain;
        TextInsertionService& textInserter;
        Workspace& workspace;
        SystemLog& log;
        const Clock& clock;
        AlertPresenter& alerts;
        // Unset: the store in its default folder.
        StoreFactory openStore = {};
        QString deepgramBaseURL = APIConfig::deepgramBaseURL();
        QString openRouterBaseURL = APIConfig::openRouterBaseURL();
        // Empty: the recording of a failed dictation stays where it is.
        QString keptRecordingsFolder = defaultKeptRecordingsFolder();
    };

    // Starts opening the store; a failure is logged once it is known, kept, and reported by every run
    // instead of failing here.
    ProcessingPipeline(AppState& appState, Dependencies dependencies, QObject* parent = nullptr);
    ~ProcessingPipeline() override;

    // Runs one dictation of the recording file with the scene. Never throws. The file is removed when
    // the run succeeds and moved to the kept recordings when it fails or is ended before its paste; when the store is
    // unavailable (learnt first, waiting for the store to open if it has not yet) the run stops at once, without
    // touching the processing flag, and keeps the file with the recordings of failed dictations.
    [[nodiscard]] QCoro::Task<> process(QUrl audioURL, Scene scene);

    // From now on no run begins a paste: the runs that have not begun theirs end now and keep their
    // recordings, and a run asked for later keeps its recording at once. runsEnded() tells when the
    // runs that go on have ended.
    void close();
    // Runs under way: begun and neither ended nor ended by close().
    qsizetype runsInFlight() const { return m_runs.size(); }
    // Moves a dictation's recording to the kept recordings and tells where it is. A file that is not
    // there is left alone.
    void keepRecording(const QString& path);

    // The store, or nothing once it is known that it could not be opened.
    HistoryManager* historyManager() const { return m_historyManager.get(); }
    // What opening the store threw, once that is known.
    std::exception_ptr initError() const { return m_initError; }

Q_SIGNALS:
    // No run is under way any more.
    void runsEnded();

private:
    struct Run {
        QString audioPath;
        // From the call of the paste on, the run goes on when the pipeline is closed.
        bool pasting = false;
        // Ended from outside (closed or destroyed): the run touches nothing more.
        bool ended = false;
    };

    // What a run holds of its pipeline: gone once the pipeline is being destroyed, or once the run was
    // ended from outside.
    class RunGuard {
    public:
        explicit RunGuard(ProcessingPipeline* pipeline, std::shared_ptr<const Run> run = {})
            : m_pipeline(pipeline), m_run(std::move(run))
        {
        }
        bool operator!() const { return !m_pipeline || m_pipeline->m_closing || (m_run && m_run->ended); }

    private:
        QPointer<ProcessingPipeline> m_pipeline;
        std::shared_ptr<const Run> m_run;
    };

    // Waits until the store is open or known to have failed, and notes a failure; false when the
    // pipeline went away meanwhile.
    [[nodiscard]] QCoro::Task<bool> learnWhetherTheStoreOpened();
    void noteStoreFailure(std::exception_ptr error);
    DeepgramSpeechService getSpeechService(const QString& key);
    // The keywords' part of the speech query, encoded again only when the keywords differ from the
    // last run's.
    DeepgramSpeechService::KeywordQuery keywordQuery(const QList<VocabularyKeyword>& keywords);
    OpenRouterLLMService getLLMService(const QString& key);
    // Queues the "Processing Error" alert, so the run ends before the user sees it.
    void showError(const std::exception_ptr& error);
    void log(const QString& line);
    void pruneKeptRecordings();

    AppState& m_appState;
    Dependencies m_dependencies;
    QNetworkAccessManager m_network;
    std::unique_ptr<HistoryManager> m_historyManager;
    std::exception_ptr m_initError;
    // The store hands out the same shared list until the vocabulary changes, so the comparison is
    // mostly one of two pointers.
    QList<VocabularyKeyword> m_encodedKeywords;
    DeepgramSpeechService::KeywordQuery m_keywordQuery{{}};
    // Counted from the start of each run, so that a run that ends does not clear the processing flag
    // of one that has not set it yet.
    QList<std::shared_ptr<Run>> m_runs;
    bool m_closed = false;
    bool m_closing = false;
};
