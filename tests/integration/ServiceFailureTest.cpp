/*
 * Runs each of the four client calls against loopback fake servers and checks how bad keys and
 * failed transfers reach the caller. callService builds a fresh client from a CallSetup for every
 * call, and failureOf runs the task and reduces a DescribedError to its text, so most checks
 * compare plain strings. The fixture owns the two fake servers, the network manager and the fake
 * log that all calls in one test share. requestCount adds up both servers, so a zero proves that
 * no client sent anything.
 */
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "FakeSystemLog.h"
#include "NonHttpNetworkAccessManager.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "services/PlatformError.h"
#include "services/llm/LLMError.h"
#include "services/llm/OpenRouterLLMService.h"
#include "services/speech/DeepgramSpeechService.h"
#include "services/speech/SpeechError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Failures that both clients meet the same way, for each of their four calls: the key checks made
// before anything is sent, and the transfer failing beneath HTTP.
namespace {

using namespace std::chrono_literals;

enum class Call { Transcribe, Chat, Stream, Models };

// Indexes names by the enumerator's value, so names must keep Call's order: Transcribe is 0 and
// Models is 3.
std::string callName(Call call)
{
    static const char* const names[] = {"transcribe", "chat", "stream", "models"};
    return names[int(call)];
}

// network and log are dereferenced in callService, so both must point to live objects before a
// call. callSetup points them at the fixture's members.
struct CallSetup {
    QString key = QStringLiteral("test-key");
    QString speechBaseURL;
    QString chatBaseURL;
    QNetworkAccessManager* network = nullptr;
    SystemLog* log = nullptr;
    QUrl audio;
    std::chrono::milliseconds timeout = 60s;
};

// Makes a client, runs the call on it and reduces the result to a text.
QCoro::Task<QString> callService(Call call, CallSetup setup)
{
    // Only transcription uses the speech client; the other three calls share the OpenRouter client
    // below. Each client is a local of the coroutine frame, so it lives until its awaited task
    // ends.
    if (call == Call::Transcribe) {
        DeepgramSpeechService speech(setup.key, setup.speechBaseURL, *setup.network, *setup.log, setup.timeout);
        QCoro::Task<QString> transcription = speech.transcribe(setup.audio, QStringLiteral("en"));
        co_return co_await std::move(transcription);
    }
    OpenRouterLLMService chat(setup.key, setup.chatBaseURL, *setup.network, setup.timeout);
    if (call == Call::Models) {
        QCoro::Task<QList<OpenRouterModel>> listing = chat.getAvailableModels();
        const QList<OpenRouterModel> models = co_await std::move(listing);
        // The list is reduced to its size, so an empty "data" array comes back as the text "0".
        co_return QString::number(models.size());
    }
    QCoro::Task<QString> rewrite =
        call == Call::Chat ? chat.processWithPrompt(QStringLiteral("text"), QStringLiteral("prompt"))
                           : chat.processWithPromptStreaming(QStringLiteral("text"), QStringLiteral("prompt"), {});
    co_return co_await std::move(rewrite);
}

class ServiceFailureTest : public testing::Test {
protected:
    // Writes a small readable recording into the fixture's temporary folder on each call. It uses
    // EXPECT_TRUE because gtest's ASSERT macros can only be used in functions that return void.
    CallSetup callSetup(QNetworkAccessManager& manager)
    {
        QFile file(m_dir.filePath("recording.m4a"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("audio");
        return CallSetup{.speechBaseURL = speechServer.baseURL(),
                         .chatBaseURL = chatServer.baseURL(),
                         .network = &manager,
                         .log = &log,
                         .audio = QUrl::fromLocalFile(file.fileName())};
    }

    // Zero from both servers is how a test shows a refusal happened before any request.
    qsizetype requestCount() const { return speechServer.requestCount() + chatServer.requestCount(); }

    FakeDeepgramServer speechServer;
    FakeOpenRouterServer chatServer;
    QNetworkAccessManager network;
    FakeSystemLog log;

private:
    QTemporaryDir m_dir;
};

// The description an error of the call's own type carries, or a note of what else happened.
template <typename T> QString failureOf(QCoro::Task<T> task)
{
    // Success turns into "(no failure)" so that a failed EXPECT_EQ says what happened. Exceptions
    // that are not a DescribedError are not caught here.
    try {
        runTask(std::move(task));
        return QStringLiteral("(no failure)");
    } catch (const DescribedError& error) {
        return error.description();
    }
}

// The exact texts that each client's error carries for an empty key.
const QString speechKeyMissing = QStringLiteral("Deepgram API key is missing. Get one at https://console.deepgram.com");
const QString chatKeyMissing = QStringLiteral("OpenRouter API key is missing. Please configure it in Settings.");

struct KeyCase {
    const char* name;
    QString key;
};

// Combine crosses 4 calls with 6 key cases, so this suite runs 24 tests.
class ServiceKeyTest : public ServiceFailureTest, public testing::WithParamInterface<std::tuple<Call, KeyCase>> {};

} // namespace

// A key with a line break or another control character would end the header line and smuggle the
// rest in as headers of its own; every call refuses it before reading or sending anything.
TEST_P(ServiceKeyTest, KeyWithAControlCharacterIsRefusedBeforeAnythingIsSent)
{
    const auto& [call, keyCase] = GetParam();
    CallSetup s = callSetup(network);
    s.key = keyCase.key;
    // The recording path leads nowhere, so a key error rather than a file error shows that the key
    // is checked before the recording is read.
    s.audio = QUrl::fromLocalFile(QStringLiteral("/nonexistent/recording.m4a"));

    const QString expected =
        call == Call::Transcribe
            ? QStringLiteral(
                  "Deepgram API key contains a line break or another control character. Enter it again in Settings.")
            : QStringLiteral(
                  "OpenRouter API key contains a line break or another control character. Enter it again in Settings.");
    EXPECT_EQ(failureOf(callService(call, s)), expected);
    EXPECT_EQ(requestCount(), 0);
    // Only the speech client writes to the log; its start line comes before the refusal.
    if (call == Call::Transcribe) {
        EXPECT_EQ(log.lines(), QStringList({"[STT] Starting transcription for: recording.m4a",
                                            "[STT] ❌ Deepgram API key contains a control character"}));
    }
}

// Each test is named from the call and the case, for example "transcribe_headerInjection".
INSTANTIATE_TEST_SUITE_P(
    Keys, ServiceKeyTest,
    testing::Combine(testing::Values(Call::Transcribe, Call::Chat, Call::Stream, Call::Models),
                     testing::Values(KeyCase{"headerInjection", "key\r\nX-Injected: yes"},
                                     KeyCase{"trailingLineFeed", "key\n"}, KeyCase{"tab", "\tkey"},
                                     KeyCase{"nul", QStringLiteral("key") + QChar(0) + QStringLiteral("more")},
                                     KeyCase{"delete", "key\x7f"}, KeyCase{"nextLine", QStringLiteral("key\u0085")})),
    [](const testing::TestParamInfo<std::tuple<Call, KeyCase>>& info) {
        return callName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

TEST_F(ServiceFailureTest, EmptyKeyIsRefusedByEveryCallButTheModelList)
{
    CallSetup s = callSetup(network);
    s.key.clear();
    const QUrl readable = s.audio;
    s.audio = QUrl::fromLocalFile(QStringLiteral("/nonexistent/recording.m4a"));

    // Only the speech client logs, so the log holds exactly the two lines from this call.
    EXPECT_EQ(failureOf(callService(Call::Transcribe, s)), speechKeyMissing);
    EXPECT_EQ(log.lines(), QStringList({"[STT] Starting transcription for: recording.m4a",
                                        "[STT] ❌ Deepgram API key is empty! Get one at https://console.deepgram.com"}));
    EXPECT_EQ(failureOf(callService(Call::Chat, s)), chatKeyMissing);
    EXPECT_EQ(failureOf(callService(Call::Stream, s)), chatKeyMissing);
    EXPECT_EQ(requestCount(), 0);

    // The model list is the one call that goes out with an empty key, and the fake answers it with
    // an empty list.
    chatServer.setReply({.body = R"({"data":[]})"});
    EXPECT_EQ(runTask(callService(Call::Models, s)), "0");
    ASSERT_EQ(chatServer.requestCount(), 1);
    // The header goes out as "Bearer " with nothing after it; the server drops the trailing space.
    EXPECT_EQ(chatServer.lastRequest().header("Authorization"), "Bearer");
    s.audio = readable;
}

TEST_F(ServiceFailureTest, KeyOfSpacesIsNotEmptyAndIsSent)
{
    // A key of three spaces is not empty, so both calls go through to the fakes. Speech sends it
    // after "Token" and chat after "Bearer".
    CallSetup s = callSetup(network);
    s.key = QStringLiteral("   ");
    chatServer.setReply(FakeOpenRouterServer::streamReply({"ok"}));
    EXPECT_EQ(runTask(callService(Call::Transcribe, s)), "Hello from the loopback service.");
    EXPECT_EQ(runTask(callService(Call::Stream, s)), "ok");
    EXPECT_TRUE(speechServer.lastRequest().header("Authorization").startsWith("Token"));
    EXPECT_TRUE(chatServer.lastRequest().header("Authorization").startsWith("Bearer"));
}

namespace {

// Enumerators must keep the order of failureName's names.
enum class Failure { SlowServer, ConnectionRefused, NotHttp };

class ServiceTransportTest : public ServiceFailureTest,
                             public testing::WithParamInterface<std::tuple<Call, Failure>> {};

std::string failureName(Failure failure)
{
    static const char* const names[] = {"slowServer", "connectionRefused", "notHttp"};
    return names[int(failure)];
}

} // namespace

TEST_P(ServiceTransportTest, TransferFailureReachesTheCaller)
{
    const auto [call, failure] = GetParam();
    // The non-HTTP manager is used only for the NotHttp case; the other cases use the fixture's
    // manager.
    NonHttpNetworkAccessManager nonHttp;
    CallSetup s = callSetup(failure == Failure::NotHttp ? nonHttp : network);
    QElapsedTimer clock;
    clock.start();

    switch (failure) {
    case Failure::SlowServer: {
        // The reply waits 10s while the client's timeout is 300ms. The 5000ms bound shows the
        // client gave up on its own timeout rather than waiting for the reply.
        const LoopbackHttpServer::ScriptedReply slow{.body = "{}", .delay = 10s};
        speechServer.setReply(slow);
        chatServer.setReply(slow);
        s.timeout = 300ms;
        const auto error = runTaskExpecting<PlatformError>(callService(call, s));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), PlatformError::Domain::Network);
        EXPECT_EQ(error->code(), QNetworkReply::TimeoutError);
        EXPECT_EQ(error->description(), "The request timed out");
        EXPECT_LT(clock.elapsed(), 5000);
        break;
    }
    case Failure::ConnectionRefused: {
        // closedPort gives a loopback port with nothing listening. The appended paths give the
        // base URL shapes the fixture uses for each client.
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort());
        s.speechBaseURL = closed + "/v1";
        s.chatBaseURL = closed + "/api/v1";
        const auto error = runTaskExpecting<PlatformError>(callService(call, s));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), PlatformError::Domain::Network);
        EXPECT_EQ(error->code(), QNetworkReply::ConnectionRefusedError);
        EXPECT_EQ(error->description(), "Connection refused");
        break;
    }
    case Failure::NotHttp:
        // Here the failure arrives as a decoding PlatformError instead of a DescribedError text,
        // so it is checked by domain.
        if (call == Call::Models) {
            // The model list decodes whatever arrives; "{}" is no model list.
            const auto error = runTaskExpecting<PlatformError>(callService(call, s));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), PlatformError::Domain::Decoding);
        } else {
            EXPECT_EQ(failureOf(callService(call, s)), "Invalid response from API");
        }
        if (call == Call::Transcribe) {
            EXPECT_EQ(log.lines().last(), "[STT] ❌ Invalid response (not HTTP)");
        }
        // The non-HTTP manager answers by itself, so neither fake server sees a request.
        EXPECT_EQ(requestCount(), 0);
        break;
    }
}

// Crosses 4 calls with 3 failures into 12 tests, named for example "models_notHttp".
INSTANTIATE_TEST_SUITE_P(Transfers, ServiceTransportTest,
                         testing::Combine(testing::Values(Call::Transcribe, Call::Chat, Call::Stream, Call::Models),
                                          testing::Values(Failure::SlowServer, Failure::ConnectionRefused,
                                                          Failure::NotHttp)),
                         [](const testing::TestParamInfo<std::tuple<Call, Failure>>& info) {
                             return callName(std::get<0>(info.param)) + "_" + failureName(std::get<1>(info.param));
                         });
