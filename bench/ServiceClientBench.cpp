/*
 * Four benchmarks in two pairs, each against a loopback fake started in the same function: each
 * pair has a client call and a bare post of a matching body to the same fake. runTask drives each
 * coroutine to its end inside the loop, and every iteration clears the fake's recorded requests.
 * Subtracting a pair's bare time from its client time gives the client's share.
 */
#include "BenchmarkApplication.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "NoLog.h"
#include "RunTask.h"
#include "services/llm/OpenRouterLLMService.h"
#include "services/speech/DeepgramSpeechService.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <qcoro/qcoronetworkreply.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

// What a client adds to one request against a loopback service that answers at once: each client
// call next to the bare network round trip of the same bytes, so the difference is the client's own
// work (reading the file, building the request, logging, decoding the reply).
namespace {

// Seeded with 42, so every call gives the same bytes. fillRange writes size/4 whole 32-bit words;
// for 1,048,576 bytes that is 262,144 words, covering the whole array.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / qsizetype(sizeof(quint32)));
    return bytes;
}

// Repeats a 16-character phrase and cuts it to the exact length; 2000 characters are exactly 125
// repeats.
QString words(qsizetype characters)
{
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("dictated words, ");
    return text.first(characters);
}

// Waits for the reply to finish and takes its whole body, like the clients do; deleteLater leaves
// freeing the reply to the event loop.
QCoro::Task<QByteArray> post(QNetworkAccessManager& network, QNetworkRequest request, QByteArray body)
{
    QNetworkReply* reply = network.post(request, body);
    co_await reply;
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    co_return answer;
}

constexpr qsizetype audioSize = qsizetype{1024} * 1024;
constexpr qsizetype rewriteSize = 2000;

} // namespace

static void BM_TranscribeOneMegabyte(benchmark::State& state)
{
    ensureApplication();
    FakeDeepgramServer server;
    QNetworkAccessManager network;
    NoLog log;
    QTemporaryDir dir;
    QFile file(dir.filePath("recording.m4a"));
    file.open(QIODevice::WriteOnly);
    file.write(randomBytes(audioSize));
    file.close();
    const QUrl audio = QUrl::fromLocalFile(file.fileName());
    const QList<DeepgramSpeechService::Keyword> keywords = {{"Sondrel", 3}, {"Osaka", 2}, {"C++", 5}};

    // The client is made inside the loop, so its construction counts in every iteration, while the
    // network manager is shared by all of them.
    for (auto _ : state) {
        DeepgramSpeechService client(QStringLiteral("dg-bench-key"), server.baseURL(), network, log);
        benchmark::DoNotOptimize(
            runTask(client.transcribe(audio, QStringLiteral("nova-2"), QStringLiteral("en"), keywords)));
        server.clearRequests();
    }
}
// Real time, since most of a request's work happens outside this thread's CPU time, in the event
// loop and the fake.
BENCHMARK(BM_TranscribeOneMegabyte)->UseRealTime()->Unit(benchmark::kMicrosecond);

static void BM_BarePostOneMegabyte(benchmark::State& state)
{
    ensureApplication();
    FakeDeepgramServer server;
    QNetworkAccessManager network;
    const QByteArray body = randomBytes(audioSize);
    // Built once outside the loop, so only the post and reading its answer are timed.
    QNetworkRequest request(
        QUrl(server.baseURL() + "/listen?model=nova-2&smart_format=true&punctuate=true&language=en"));
    request.setRawHeader("Authorization", "Token dg-bench-key");
    request.setRawHeader("Content-Type", "audio/m4a");

    for (auto _ : state) {
        benchmark::DoNotOptimize(runTask(post(network, request, body)));
        server.clearRequests();
    }
}
BENCHMARK(BM_BarePostOneMegabyte)->UseRealTime()->Unit(benchmark::kMicrosecond);

static void BM_RewriteTwoThousandCharacters(benchmark::State& state)
{
    ensureApplication();
    FakeOpenRouterServer server;
    server.setReply(FakeOpenRouterServer::completionReply(words(rewriteSize)));
    QNetworkAccessManager network;
    const QString text = words(rewriteSize);

    for (auto _ : state) {
        OpenRouterLLMService client(QStringLiteral("or-bench-key"), server.baseURL(), network);
        benchmark::DoNotOptimize(runTask(
            client.processWithPrompt(text, QStringLiteral("Clean up the following speech text:"), "openai/gpt-4o")));
        server.clearRequests();
    }
}
BENCHMARK(BM_RewriteTwoThousandCharacters)->UseRealTime()->Unit(benchmark::kMicrosecond);

static void BM_BarePostRewriteBody(benchmark::State& state)
{
    ensureApplication();
    FakeOpenRouterServer server;
    server.setReply(FakeOpenRouterServer::completionReply(words(rewriteSize)));
    QNetworkAccessManager network;
    // The same model, prompt, text, temperature and token limit as the rewrite call, serialised
    // once before the loop.
    const nlohmann::json document = {
        {"model", "openai/gpt-4o"},
        {"messages",
         {{{"role", "system"}, {"content", "Clean up the following speech text:"}},
          {{"role", "user"}, {"content", words(rewriteSize).toStdString()}}}},
        {"temperature", 0.3},
        {"max_tokens", 2000},
    };
    const QByteArray body = QByteArray::fromStdString(document.dump());
    QNetworkRequest request(QUrl(server.baseURL() + "/chat/completions"));
    request.setRawHeader("Authorization", "Bearer or-bench-key");
    request.setRawHeader("Content-Type", "application/json");

    // The fake's reply is set once before the loop, so every iteration gets the same
    // 2000-character completion.
    for (auto _ : state) {
        benchmark::DoNotOptimize(runTask(post(network, request, body)));
        server.clearRequests();
    }
}
BENCHMARK(BM_BarePostRewriteBody)->UseRealTime()->Unit(benchmark::kMicrosecond);
