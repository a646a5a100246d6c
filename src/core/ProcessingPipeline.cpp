#include "core/ProcessingPipeline.h"

#include "core/AppState.h"
#include "core/KeychainService.h"
#include "core/TextInsertionService.h"
#include "platform/AlertPresenter.h"
#include "platform/Clock.h"
#include "platform/DetachedTask.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "services/DescribedError.h"
#include "services/LogExcerpt.h"
#include "services/storage/HistoryManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

namespace {

// The error of a run that finds no store and no reason why.
class GenericError final : public DescribedError {
public:
    GenericError(QString domain, int code, const QString& description)
        : DescribedError(description), m_domain(std::move(domain)), m_code(code)
    {
    }

    QString domain() const { return m_domain; }
    int code() const { return m_code; }

private:
    QString m_domain;
    int m_code;
};

QList<DeepgramSpeechService::Keyword> speechKeywords(const QList<VocabularyKeyword>& keywords)
{
    QList<DeepgramSpeechService::Keyword> result;
    result.reserve(keywords.size());
    for (const VocabularyKeyword& keyword : keywords)
        result.append({.term = keyword.term, .boost = keyword.boost});
    return result;
}

// The triggers as a bracketed list of quoted texts: ["brb", "sig"].
QString triggerList(const QList<Snippet>& snippets)
{
    QStringList quoted;
    for (const Snippet& snippet : snippets) {
        QString trigger = snippet.trigger;
        trigger.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted.append(QLatin1Char('"') + trigger + QLatin1Char('"'));
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString ProcessingPipeline::defaultKeptRecordingsFolder()
{
    const QString sondrel = HistoryManager::defaultDatabaseFolder();
    return sondrel.isEmpty() ? QString() : QDir(sondrel).filePath(QStringLiteral("recordings"));
}

ProcessingPipeline::ProcessingPipeline(AppState& appState, Dependencies dependencies, QObject* parent)
    : QObject(parent), m_appState(appState), m_dependencies(std::move(dependencies))
{
    try {
        if (m_dependencies.openStore)
            m_historyManager = m_dependencies.openStore();
        else
            m_historyManager = std::make_unique<HistoryManager>(m_dependencies.clock, m_dependencies.log);
    } catch (...) {
        noteStoreFailure(std::current_exception());
    }
    // The store opens on its own thread; its failure is logged as soon as it is known.
    if (m_historyManager)
        startDetached(learnWhetherTheStoreOpened(), m_dependencies.log,
                      QStringLiteral("[ProcessingPipeline] Opening the history store"));
}

ProcessingPipeline::~ProcessingPipeline()
{
    // A run that waits for a service ends now, touching nothing, instead of waiting forever; the user
    // still has its recording.
    m_closing = true;
    for (const std::shared_ptr<Run>& run : std::exchange(m_runs, {})) {
        run->ended = true;
        keepRecording(run->audioPath);
    }
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
        reply->abort();
}

void ProcessingPipeline::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Marked before the requests are aborted: an aborted request resumes its run at once.
    const QList<std::shared_ptr<Run>> runs = std::exchange(m_runs, {});
    for (const std::shared_ptr<Run>& run : runs) {
        if (run->pasting) {
            m_runs.append(run);
            continue;
        }
        run->ended = true;
        keepRecording(run->audioPath);
    }
    // Only the runs that have not begun their paste wait for a service.
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
        reply->abort();
    if (!runs.isEmpty() && m_runs.isEmpty()) {
        m_appState.setIsProcessing(false);
        Q_EMIT runsEnded();
    }
}

QCoro::Task<bool> ProcessingPipeline::learnWhetherTheStoreOpened()
{
    const RunGuard self(this);
    std::exception_ptr failure;
    try {
        // opened() resumes without the store, which may be gone by then.
        co_await m_historyManager->opened();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure)
        noteStoreFailure(failure);
    co_return true;
}

void ProcessingPipeline::noteStoreFailure(std::exception_ptr error)
{
    if (m_initError)
        return;
    m_initError = std::move(error);
    m_historyManager.reset();
    log(QStringLiteral("[ProcessingPipeline] Failed to initialize HistoryManager: ") +
        describe(m_initError).textualForm);
}

DeepgramSpeechService ProcessingPipeline::getSpeechService(const QString& key)
{
    return DeepgramSpeechService(key, m_dependencies.deepgramBaseURL, m_network, m_dependencies.log);
}

DeepgramSpeechService::KeywordQuery ProcessingPipeline::keywordQuery(const QList<VocabularyKeyword>& keywords)
{
    if (keywords != m_encodedKeywords) {
        m_keywordQuery = DeepgramSpeechService::KeywordQuery(speechKeywords(keywords));
        m_encodedKeywords = keywords;
    }
    return m_keywordQuery;
}

OpenRouterLLMService ProcessingPipeline::getLLMService(const QString& key)
{
    return OpenRouterLLMService(key, m_dependencies.openRouterBaseURL, m_network);
}

QCoro::Task<> ProcessingPipeline::process(QUrl audioURL, Scene scene)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_closed) {
        // The program quits: the dictation ends before it began.
        keepRecording(audioURL.toLocalFile());
        co_return;
    }
    const auto run = std::make_shared<Run>(Run{.audioPath = audioURL.toLocalFile()});
    m_runs.append(run);
    // A run whose pipeline is destroyed or closed while it waits stops there and touches nothing.
    const RunGuard self(this, run);
    // Once the store is open (or known not to be), this does not wait.
    if (m_historyManager && (!co_await learnWhetherTheStoreOpened() || !self))
        co_return;
    if (m_initError || !m_historyManager) {
        // The flag is not touched: this run never set it.
        m_runs.removeOne(run);
        showError(m_initError ? m_initError
                              : std::make_exception_ptr(GenericError(
                                    QStringLiteral("Sondrel"), -1, QStringLiteral("History manager not initialized"))));
        // Nothing was done with it: the user still has the recording, as after any failed dictation.
        keepRecording(audioURL.toLocalFile());
        if (m_runs.isEmpty())
            Q_EMIT runsEnded();
        co_return;
    }

    // The keys are read off this thread: a locked keyring would hold it until the user answers.
    const QString settingsDeepgramKey = m_appState.settings().deepgramAPIKey;
    const QString deepgramKey = co_await getDeepgramAPIKey(settingsDeepgramKey, m_dependencies.keychain);
    if (!self)
        co_return;
    const QString settingsOpenRouterKey = m_appState.settings().openRouterAPIKey;
    const QString openRouterKey = co_await getOpenRouterAPIKey(settingsOpenRouterKey, m_dependencies.keychain);
    if (!self)
        co_return;
    DeepgramSpeechService speechService = getSpeechService(deepgramKey);
    OpenRouterLLMService llmService = getLLMService(openRouterKey);
    const QString audioPath = audioURL.toLocalFile();
    log(QStringLiteral("[Pipeline] Starting processing for: ") + audioPath);
    log(QStringLiteral("[Pipeline] Scene: ") + scene.name);
    m_appState.setIsProcessing(true);

    const QString sceneId = scene.idString();
    const std::optional<QString> snippetScene = sceneId;
    HistoryManager& store = *m_historyManager;
    QElapsedTimer elapsed;
    elapsed.start();
    std::exception_ptr failure;
    try {
        log(QStringLiteral("[Pipeline] Loading custom vocabulary keywords..."));
        const QList<VocabularyKeyword> keywords = co_await store.getAllKeywords();
        if (!self)
            co_return;
        log(QStringLiteral("[Pipeline] Loaded %1 keywords").arg(keywords.size()));

        const AppSettings settings = m_appState.settings();
        log(QStringLiteral("[Pipeline] Step 1: Starting STT with model ") + settings.sttModel +
            QStringLiteral(", language: ") + settings.sttLanguage + QStringLiteral("..."));
        // Named, not temporaries of the await expressions: GCC 12 may destroy those twice.
        const std::optional<QString> language = settings.sttLanguage;
        const DeepgramSpeechService::KeywordQuery boosts = keywordQuery(keywords);
        const QString transcription = co_await speechService.transcribe(audioURL, settings.sttModel, language, boosts);
        if (!self)
            co_return;
        m_appState.setLastTranscription(transcription);
        log(QStringLiteral("[Pipeline] STT complete - ") + LogExcerpt::of(transcription));

        // The store counts each applied snippet's use itself.
        log(QStringLiteral("[Pipeline] Step 1.5: Processing snippets..."));
        const SnippetExpansion expansion = co_await store.processSnippets(transcription, snippetScene);
        if (!self)
            co_return;
        if (!expansion.matched.isEmpty()) {
            log(QStringLiteral("[Pipeline] Expanded %1 snippets: ").arg(expansion.matched.size()) +
                triggerList(expansion.matched));
        }

        QString text = expansion.result;
        // Chosen once, so that the record names the model the rewrite used.
        const QString model = scene.preferredModel.value_or(m_appState.settings().defaultModel);
        if (scene.prompt && isBlank(text)) {
            // A model asked to rewrite nothing makes up text, which would land in the user's document.
            log(QStringLiteral("[Pipeline] Step 2: Nothing to rewrite, skipping LLM processing"));
        } else if (scene.prompt) {
            log(QStringLiteral("[Pipeline] Step 2: Starting LLM processing with prompt..."));
            text = co_await llmService.processWithPrompt(text, *scene.prompt, model);
            if (!self)
                co_return;
            log(QStringLiteral("[Pipeline] LLM complete - ") + LogExcerpt::of(text));
        }

        m_appState.setLastProcessedText(text);
        log(QStringLiteral("[Pipeline] Step 3: Inserting text..."));
        run->pasting = true;
        co_await m_dependencies.textInserter.insertText(text);
        if (!self)
            co_return;
        const qint64 processingTimeMs = elapsed.elapsed();

        const std::optional<QString> frontmost = m_dependencies.workspace.frontmostApplicationId();
        const InputRecord record{
            .timestamp = m_dependencies.clock.now(),
            .rawTranscription = transcription,
            .processedText = text,
            .sceneId = sceneId,
            .sceneName = scene.name,
            .appBundleId = frontmost && !frontmost->isEmpty() ? *frontmost : QStringLiteral("unknown"),
            .modelUsed = model,
            .processingTimeMs = processingTimeMs,
        };
        co_await store.saveRecord(record);
        if (!self)
            co_return;
        m_appState.incrementInputCount();
        log(QStringLiteral("[Pipeline] ✅ Complete! Time: %1ms").arg(processingTimeMs));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    if (failure) {
        log(QStringLiteral("[Pipeline] ❌ Error: ") + LogExcerpt::of(describe(failure).textualForm));
        showError(failure);
    }
    m_runs.removeOne(run);
    // Another run still under way keeps the flag.
    if (m_runs.isEmpty())
        m_appState.setIsProcessing(false);
    if (failure)
        keepRecording(audioPath);
    else
        QFile::remove(audioPath);
    if (m_runs.isEmpty())
        Q_EMIT runsEnded();
}

void ProcessingPipeline::showError(const std::exception_ptr& error)
{
    QMetaObject::invokeMethod(
        this,
        [this, description = describe(error).description] {
            // Nobody waits for the user's answer: the run has ended by now.
            startDetached(m_dependencies.alerts.showWarning({
                              .messageText = QStringLiteral("Processing Error"),
                              .informativeText = description,
                              .buttons = {QStringLiteral("OK")},
                          }),
                          m_dependencies.log, QStringLiteral("[Pipeline] Showing the processing error"));
        },
        Qt::QueuedConnection);
}

void ProcessingPipeline::log(const QString& line)
{
    m_dependencies.log.write(line);
}

void ProcessingPipeline::keepRecording(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QString keptAt = path;
    const QString folder = m_dependencies.keptRecordingsFolder;
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
        // Never over another kept recording; the file then stays where it is.
        if (!QFileInfo::exists(target) && QFile::rename(path, target)) {
            keptAt = target;
            // Newest means most recently kept, whenever the recording was made.
            QFile kept(target);
            if (kept.open(QIODevice::ReadWrite))
                kept.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
            pruneKeptRecordings();
        }
    }
    log(QStringLiteral("[Pipeline] Recording kept at: ") + keptAt);
}

void ProcessingPipeline::pruneKeptRecordings()
{
    const QDir folder(m_dependencies.keptRecordingsFolder);
    const QFileInfoList recordings =
        folder.entryInfoList({QStringLiteral("*.m4a")}, QDir::Files | QDir::Hidden, QDir::Time);
    for (qsizetype i = keptRecordingsLimit; i < recordings.size(); ++i)
        QFile::remove(recordings[i].absoluteFilePath());
}
