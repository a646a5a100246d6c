#include "AppStateWithKeys.h"
#include "BenchmarkApplication.h"
#include "BenchmarkFigures.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "PipelineStandIns.h"
#include "RunTask.h"
#include "StoreInstallation.h"
#include "core/ProcessingPipeline.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The pipeline's own cost per dictation: one whole run of a 10-second recording against services
// that answer at once, over the store of a long-used installation, less the paste's fixed waits
// (50 ms before and 10 ms during the paste keystroke), which are measured apart on the fakes'
// clocks. The time of an iteration is that of one dictation; overhead_ms is the median of the
// iterations, and each step's share is a counter as well (milliseconds, medians). client_ms leaves
// out the speech responder's own work on the request (speechServer_ms), such as reading the long
// query line, which a real service does on its own machine. The history save
// is part of the figure: the run awaits it, though its disk syncs happen on the store's thread.
namespace {

using SteadyClock = std::chrono::steady_clock;

// Answers every HTTP request on a loopback port at once with one fixed JSON body, on connections
// it keeps open. The speech service's fake refuses request lines over 8 KB, and the query of a
// thousand terms with their synonyms is far longer.
class InstantResponder {
public:
    explicit InstantResponder(QByteArray body) : m_body(std::move(body))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("the instant responder cannot listen");
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { accept(); });
    }

    ~InstantResponder()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        {
            const std::lock_guard lock(m_mutex);
            for (const int connection : m_open)
                ::shutdown(connection, SHUT_RDWR);
        }
        for (std::thread& connection : m_connections)
            connection.join();
        ::close(m_listener);
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // The time the responder's threads have spent so far reading requests and answering them, not
    // counting their waits for more bytes: its share of a dictation's time, which is not the client's.
    SteadyClock::duration work() const { return SteadyClock::duration(m_work.load()); }

private:
    void accept()
    {
        for (int connection; (connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            const std::lock_guard lock(m_mutex);
            m_open.push_back(connection);
            m_connections.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection)
    {
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
        QByteArray received;
        char buffer[65536];
        SteadyClock::time_point busySince = SteadyClock::now();
        for (;;) {
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                const QByteArray head = received.first(headEnd).toLower();
                const qsizetype field = head.indexOf("\r\ncontent-length:");
                const qsizetype bodyLength =
                    field < 0
                        ? 0
                        : head.mid(field + 17, head.indexOf("\r\n", field + 2) - field - 17).trimmed().toLongLong();
                if (received.size() >= headEnd + 4 + bodyLength) {
                    received.remove(0, headEnd + 4 + bodyLength);
                    const bool sent =
                        ::send(connection, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL) == reply.size();
                    m_work += (SteadyClock::now() - busySince).count();
                    busySince = SteadyClock::now();
                    if (!sent)
                        break;
                    continue;
                }
            }
            m_work += (SteadyClock::now() - busySince).count();
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            busySince = SteadyClock::now();
            if (count <= 0)
                break;
            // Acknowledges at once: a delayed acknowledgement would hold up the client's last segment
            // by 40 ms now and then, which is the loopback's doing, not the pipeline's.
            const int on = 1;
            ::setsockopt(connection, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            received.append(buffer, count);
        }
        ::close(connection);
    }

    QByteArray m_body;
    std::atomic<SteadyClock::rep> m_work{0};
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_open;
    std::vector<std::thread> m_connections;
};

// Keeps the time of every line, so that each step's share can be read off afterwards.
class TimedLog final : public SystemLog {
public:
    void write(const QString& line) override
    {
        const std::lock_guard lock(m_mutex);
        m_lines.push_back({SteadyClock::now(), line});
    }

    std::optional<SteadyClock::time_point> at(const QString& prefix) const
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [time, line] : m_lines) {
            if (line.startsWith(prefix))
                return time;
        }
        return std::nullopt;
    }

    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<SteadyClock::time_point, QString>> m_lines;
};

// About 150 words a minute: a 10-second dictation, with two snippet triggers in it.
const QString transcript = QStringLiteral(
    "sig okay so about the release tomorrow could you check the latest version of the design document and "
    "let me know if anything needs changes before we ship brb");
const QString rewrite = QStringLiteral(
    "Could you check the latest version of the design document before tomorrow's release, and let me know "
    "if anything needs to change before we ship? Be right back.");

// The installation's store with an empty vocabulary, to tell what the 4,000 keywords cost.
class StoreWithoutKeywords final : public HistoryManager {
public:
    using HistoryManager::HistoryManager;
    QCoro::Task<QList<VocabularyKeyword>> getAllKeywords() override { co_return QList<VocabularyKeyword>(); }
};

// AAC at the recorder's rate, about 16 kB a second.
QByteArray tenSecondRecording()
{
    QByteArray bytes(qsizetype{160} * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / qsizetype(sizeof(quint32)));
    return bytes;
}

} // namespace

static void BM_PipelineOverheadPerDictation(benchmark::State& state)
{
    ensureApplication();
    Installation& installation = Installation::shared();
    InstantResponder speech(FakeDeepgramServer::transcriptReply(transcript).body);
    FakeOpenRouterServer llm;
    llm.setReply(FakeOpenRouterServer::completionReply(rewrite));

    TimedLog log;
    AppStateWithKeys dictationState(log);
    PipelineStandIns standIns;
    FakePasteboard& pasteboard = standIns.pasteboard;
    FakeKeyEventSynthesizer& keys = standIns.keys;
    FakeAlertPresenter& alerts = standIns.alerts;
    QTemporaryDir folder;
    ProcessingPipeline pipeline(dictationState.appState,
                                {.keychain = dictationState.keychain,
                                 .textInserter = standIns.inserter,
                                 .workspace = standIns.workspace,
                                 .log = log,
                                 .clock = dictationState.clock,
                                 .alerts = alerts,
                                 .openStore = [&]() -> std::unique_ptr<HistoryManager> {
                                     if (state.range(0) == 0)
                                         return std::make_unique<StoreWithoutKeywords>(
                                             installation.clock(), installation.log(), installation.folder(), "en_US");
                                     return std::make_unique<HistoryManager>(installation.clock(), installation.log(),
                                                                             installation.folder(), "en_US");
                                 },
                                 .deepgramBaseURL = speech.origin() + QStringLiteral("/v1"),
                                 .openRouterBaseURL = llm.baseURL(),
                                 .keptRecordingsFolder = folder.filePath(QStringLiteral("kept"))});
    const Scene scene({.name = QStringLiteral("Email"),
                       .prompt = QStringLiteral("Rewrite the following as a short, polite email:"),
                       .icon = QStringLiteral("envelope"),
                       .preferredModel = std::nullopt});
    const QString master = folder.filePath(QStringLiteral("master.m4a"));
    {
        QFile file(master);
        file.open(QIODevice::WriteOnly);
        file.write(tenSecondRecording());
    }

    std::vector<double> overhead, client, server, waits, start, keywords, transcription, snippets, rewriting, paste,
        save;
    int number = 0;
    for (auto _ : state) {
        const QString recording = folder.filePath(QStringLiteral("recording-%1.m4a").arg(number++));
        QFile::copy(master, recording);
        log.clear();
        keys.events.clear();
        pasteboard.writes.clear();
        llm.clearRequests();

        const SteadyClock::duration serverBefore = speech.work();
        const SteadyClock::time_point began = SteadyClock::now();
        runTask(pipeline.process(QUrl::fromLocalFile(recording), scene));
        const SteadyClock::time_point ended = SteadyClock::now();
        const SteadyClock::duration serverWork = speech.work() - serverBefore;

        if (keys.events.size() != 2 || pasteboard.writes.isEmpty() || !alerts.alerts.isEmpty() ||
            !log.at(QStringLiteral("[Pipeline] ✅ Complete!"))) {
            state.SkipWithError("the dictation did not complete");
            break;
        }
        const auto pasteWaits = keys.events[1].at - pasteboard.writes.first().at;
        state.SetIterationTime(std::chrono::duration<double>(ended - began - pasteWaits).count());

        const auto line = [&](const char* prefix) {
            return *log.at(QString::fromUtf8(prefix));
        };
        overhead.push_back(milliseconds(ended - began - pasteWaits));
        client.push_back(milliseconds(ended - began - pasteWaits - serverWork));
        server.push_back(milliseconds(serverWork));
        waits.push_back(milliseconds(pasteWaits));
        start.push_back(milliseconds(line("[Pipeline] Loading custom vocabulary") - began));
        keywords.push_back(milliseconds(line("[Pipeline] Loaded ") - line("[Pipeline] Loading custom vocabulary")));
        transcription.push_back(milliseconds(line("[Pipeline] STT complete") - line("[Pipeline] Step 1:")));
        snippets.push_back(milliseconds(line("[Pipeline] Step 2:") - line("[Pipeline] Step 1.5:")));
        rewriting.push_back(milliseconds(line("[Pipeline] LLM complete") - line("[Pipeline] Step 2:")));
        paste.push_back(milliseconds(keys.events[1].at - line("[Pipeline] Step 3:") - pasteWaits));
        save.push_back(milliseconds(line("[Pipeline] ✅ Complete!") - keys.events[1].at));
    }
    state.counters["overhead_ms"] = median(overhead);
    state.counters["client_ms"] = median(client);
    state.counters["speechServer_ms"] = median(server);
    state.counters["pasteWaits_ms"] = median(waits);
    state.counters["start_ms"] = median(start);
    state.counters["keywords_ms"] = median(keywords);
    state.counters["transcribe_ms"] = median(transcription);
    state.counters["snippets_ms"] = median(snippets);
    state.counters["rewrite_ms"] = median(rewriting);
    state.counters["pasteLessWaits_ms"] = median(paste);
    state.counters["saveAndCount_ms"] = median(save);
}
// 1: every term and synonym of the vocabulary boosts the transcription; 0: none does.
BENCHMARK(BM_PipelineOverheadPerDictation)
    ->ArgName("vocabulary")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5);
