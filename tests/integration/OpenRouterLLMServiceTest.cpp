/*
 * Tests the chat and model-list client against a local fake HTTP server. Each test scripts the
 * server's reply, runs the client's coroutine to its result with runTask or runTaskExpecting, then
 * checks the returned text or error and the request the server recorded. One server and one
 * network manager live in the fixture, and a fresh client is built for each call, so the reply
 * must be set before the call is made. Two parameterized suites map scripted replies to outcomes
 * and scripted stream chunks to the pieces handed to the callback and the full text returned.
 */
#include "services/llm/OpenRouterLLMService.h"

#include "ExpectedOutcome.h"
#include "FakeOpenRouterServer.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "models/QtJson.h"
#include "services/PlatformError.h"
#include "services/llm/LLMError.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Reply = LoopbackHttpServer::ScriptedReply;
using namespace std::chrono_literals;

// Comparing parsed JSON rather than raw bytes ignores key order and spacing in the body the client
// sent; json::parse throws on a body that is not JSON, which fails the test.
json parsed(const QByteArray& body)
{
    return json::parse(body.toStdString());
}

class OpenRouterLLMServiceTest : public testing::Test {
protected:
    // The default key is the one expectChatHeaders looks for in the Bearer header, so tests that
    // use it can check the headers unchanged.
    OpenRouterLLMService client(const QString& key = QStringLiteral("or-test-key"))
    {
        return OpenRouterLLMService(key, server.baseURL(), network);
    }

    // A non-streaming call with a fixed prompt and model, for tests that only care about how the
    // reply is turned into text.
    QString rewrite(const QString& text)
    {
        OpenRouterLLMService chat = client();
        return runTask(chat.processWithPrompt(text, QStringLiteral("Fix the punctuation."), "openai/gpt-4o"));
    }

    // Runs a streamed rewrite and keeps every piece handed to the callback.
    QString stream(QStringList& pieces)
    {
        OpenRouterLLMService chat = client();
        // runTask only returns once the task has a result, so the callback's reference to pieces
        // is not used after this function returns.
        return runTask(chat.processWithPromptStreaming(QStringLiteral("some text"), QStringLiteral("Fix it."),
                                                       [&pieces](const QString& piece) { pieces.append(piece); }));
    }

    // Every client made in one test talks to this server, so requestCount and lastRequest cover
    // all of that test's calls.
    FakeOpenRouterServer server;
    QNetworkAccessManager network;
};

// The header-name list must match exactly and in this order, so any extra header the client adds
// fails the test, not just a wrong value.
void expectChatHeaders(const LoopbackHttpServer::RecordedRequest& request)
{
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/chat/completions");
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.header("Authorization"), "Bearer or-test-key");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("HTTP-Referer"), "Sondrel/1.0");
    EXPECT_EQ(request.header("X-Title"), "Sondrel Mac App");
    EXPECT_EQ(request.clientHeaderNames(),
              QByteArrayList({"authorization", "content-type", "http-referer", "x-title"}));
}

} // namespace

// Leading and trailing spaces, quotes, a line break and non-ASCII text check that the text reaches
// the user message unchanged through JSON escaping.
TEST_F(OpenRouterLLMServiceTest, SendsThePromptAsSystemAndTheTextAsUserMessage)
{
    const QString text = QStringLiteral("  so um \"quoted\" text\nwith a line break, ümlauts and 漢字 ");
    const QString prompt = QStringLiteral("Clean up the following speech text:\n- Keep it\n\nText:");
    server.setReply(FakeOpenRouterServer::completionReply("Clean text."));

    OpenRouterLLMService chat = client();
    EXPECT_EQ(runTask(chat.processWithPrompt(text, prompt, "anthropic/claude-3-haiku")), "Clean text.");

    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.lastRequest();
    expectChatHeaders(request);
    EXPECT_EQ(parsed(request.body),
              json({
                  {"model", "anthropic/claude-3-haiku"},
                  {"messages", {{{"role", "system"}, {"content", prompt}}, {{"role", "user"}, {"content", text}}}},
                  {"temperature", 0.3},
                  {"max_tokens", 2000},
              }));
    // nlohmann's equality treats 2000 and 2000.0 as equal, so this separate check is what proves
    // max_tokens is sent as an integer.
    EXPECT_TRUE(parsed(request.body)["max_tokens"].is_number_integer());
}

// No model argument is given here, so the request shows which model the client falls back to.
TEST_F(OpenRouterLLMServiceTest, LeavingTheModelOutAsksForTheDefaultModel)
{
    OpenRouterLLMService chat = client();
    runTask(chat.processWithPrompt("text", "prompt"));
    EXPECT_EQ(parsed(server.lastRequest().body)["model"], "openai/gpt-4o-mini");
}

TEST_F(OpenRouterLLMServiceTest, ReplyOfSeveralMegabytesArrivesWhole)
{
    // Each é is two bytes in UTF-8, so the body carries about 6,000,000 bytes of content, far more
    // than one network read.
    const QString content = QString(3'000'000, u'é');
    server.setReply(FakeOpenRouterServer::completionReply(content));
    EXPECT_EQ(rewrite("text"), content);
}

namespace {

// name becomes the test name suffix through the lambda at the end of the instantiation, so each
// must be unique and made of identifier characters.
struct ResponseCase {
    const char* name;
    Reply reply;
    ExpectedOutcome expected;
};

class OpenRouterResponseTest : public OpenRouterLLMServiceTest, public testing::WithParamInterface<ResponseCase> {};

// Wraps a JSON array literal in a reply object; for example choices("[]") gives
// {"id":"gen-1","choices":[]}.
QByteArray choices(const char* list)
{
    return QByteArray(R"({"id":"gen-1","choices":)") + list + "}";
}

} // namespace

TEST_P(OpenRouterResponseTest, MapsTheReplyToTextOrAFailure)
{
    const ResponseCase& c = GetParam();
    server.setReply(c.reply);
    OpenRouterLLMService chat = client();
    // The task is only created here; check runs it and compares its text or its failure with the
    // case, LLMError being the error type passed for that comparison.
    QCoro::Task<QString> call = chat.processWithPrompt(QStringLiteral("the input text"), "prompt", "openai/gpt-4o");

    c.expected.check<LLMError>(std::move(call));
}

// Only status 200 counts as success: 201 and 204 fail even with a valid body. An empty choices
// list returns the input text, and only the first choice's content is used, yet a later choice
// with null content still fails, so every choice is decoded. A usage object, if present, must be
// complete. "API error:" with the message is used only when the error object has a message and a
// numeric, null or missing code; a text code or no message falls back to "HTTP error:" with the
// status.
INSTANTIATE_TEST_SUITE_P(
    Replies, OpenRouterResponseTest,
    testing::Values(
        ResponseCase{"firstChoice", FakeOpenRouterServer::completionReply("Rewritten."),
                     outcome::returns("Rewritten.")},
        ResponseCase{"contentKeepsItsSpaces", FakeOpenRouterServer::completionReply("\n Rewritten. \n"),
                     outcome::returns("\n Rewritten. \n")},
        ResponseCase{"noChoiceReturnsTheInput", replyWith(200, choices("[]")), outcome::returns("the input text")},
        ResponseCase{"emptyContent", replyWith(200, choices(R"([{"message":{"content":""}}])")), outcome::returns("")},
        ResponseCase{"onlyTheFirstOfSeveralChoices",
                     replyWith(200, choices(R"([{"message":{"content":"one"}},{"message":{"content":"two"}}])")),
                     outcome::returns("one")},
        ResponseCase{"withoutUsage", replyWith(200, choices(R"([{"message":{"role":"assistant","content":"ok"}}])")),
                     outcome::returns("ok")},
        ResponseCase{"laterChoiceWithNullContent",
                     replyWith(200, choices(R"([{"message":{"content":"one"}},{"message":{"content":null}}])")),
                     outcome::failsToDecode()},
        ResponseCase{"choiceWithoutContent", replyWith(200, choices(R"([{"message":{"role":"assistant"}}])")),
                     outcome::failsToDecode()},
        ResponseCase{"withoutChoices", replyWith(200, R"({"id":"gen-1"})"), outcome::failsToDecode()},
        ResponseCase{"incompleteUsage",
                     replyWith(200, R"({"choices":[],"usage":{"prompt_tokens":1,"completion_tokens":2}})"),
                     outcome::failsToDecode()},
        ResponseCase{"successThatIsNotJson", replyWith(200, "<html>OK</html>", "text/html"), outcome::failsToDecode()},
        ResponseCase{"emptySuccess", replyWith(200, ""), outcome::failsToDecode()},
        ResponseCase{"successThatIsNotUtf8", replyWith(200, choices("[{\"message\":{\"content\":\"\xc3\x28\"}}]")),
                     outcome::failsToDecode()},
        ResponseCase{"errorWithMessageAndCode",
                     replyWith(401, R"({"error":{"message":"No auth credentials found","code":401}})"),
                     outcome::failsWith("API error: No auth credentials found")},
        ResponseCase{"errorWithoutCode", replyWith(402, R"({"error":{"message":"Insufficient credits"}})"),
                     outcome::failsWith("API error: Insufficient credits")},
        ResponseCase{"errorWithNullCode", replyWith(429, R"({"error":{"message":"Rate limited","code":null}})"),
                     outcome::failsWith("API error: Rate limited")},
        ResponseCase{"errorWithTextCode", replyWith(400, R"({"error":{"message":"Bad model","code":"invalid_model"}})"),
                     outcome::failsWith("HTTP error: 400")},
        ResponseCase{"errorWithoutErrorMember", replyWith(500, R"({"message":"Internal"})"),
                     outcome::failsWith("HTTP error: 500")},
        ResponseCase{"errorWithoutMessage", replyWith(500, R"({"error":{"code":500}})"),
                     outcome::failsWith("HTTP error: 500")},
        ResponseCase{"htmlError", replyWith(502, "<html><body>Bad Gateway</body></html>", "text/html"),
                     outcome::failsWith("HTTP error: 502")},
        ResponseCase{"emptyError", replyWith(503, ""), outcome::failsWith("HTTP error: 503")},
        ResponseCase{"errorThatIsNotUtf8", replyWith(500, "\xff\xfe\xfd", "application/octet-stream"),
                     outcome::failsWith("HTTP error: 500")},
        ResponseCase{"createdIsAFailure", replyWith(201, choices(R"([{"message":{"content":"ok"}}])")),
                     outcome::failsWith("HTTP error: 201")},
        ResponseCase{"noContentIsAFailure", replyWith(204, ""), outcome::failsWith("HTTP error: 204")}),
    [](const testing::TestParamInfo<ResponseCase>& info) { return std::string(info.param.name); });

// stream() passes no model, so the body also shows the default model, and the streamed request
// differs from the plain one only by "stream": true.
TEST_F(OpenRouterLLMServiceTest, StreamingAsksForAStreamInTheSameRequest)
{
    server.setReply(FakeOpenRouterServer::streamReply({"Hel", "lo"}));
    QStringList pieces;
    EXPECT_EQ(stream(pieces), "Hello");
    EXPECT_EQ(pieces, QStringList({"Hel", "lo"}));

    const auto request = server.lastRequest();
    expectChatHeaders(request);
    EXPECT_EQ(
        parsed(request.body),
        json({
            {"model", "openai/gpt-4o-mini"},
            {"messages", {{{"role", "system"}, {"content", "Fix it."}}, {{"role", "user"}, {"content", "some text"}}}},
            {"temperature", 0.3},
            {"max_tokens", 2000},
            {"stream", true},
        }));
}

namespace {

// chunks are the bytes as the server sends them, pieces the callback arguments in order, and
// result the text the call returns.
struct StreamCase {
    const char* name;
    QList<QByteArray> chunks;
    QStringList pieces;
    QString result;
};

class OpenRouterStreamTest : public OpenRouterLLMServiceTest, public testing::WithParamInterface<StreamCase> {};

// The cases assume the event begins with the six-byte "data: " prefix, which is why one of them
// slices off the first six bytes.
QByteArray event(const QString& content)
{
    return FakeOpenRouterServer::streamEvent(content);
}

// The bytes as two chunks, the first ending with `marker`.
QList<QByteArray> splitAfter(const QByteArray& bytes, const QByteArray& marker)
{
    // The cut falls just past the end of the first marker: for bytes "abcXYdef" and marker "XY",
    // indexOf gives 3 and the cut is 5, giving "abcXY" and "def".
    const qsizetype cut = bytes.indexOf(marker) + marker.size();
    return {bytes.first(cut), bytes.sliced(cut)};
}

} // namespace

TEST_P(OpenRouterStreamTest, HandsEachPieceOnAndReturnsTheWholeText)
{
    const StreamCase& c = GetParam();
    // Five milliseconds between chunks make them arrive in separate reads, so the client has to
    // join lines across chunk boundaries.
    server.setReply({.contentType = "text/event-stream", .chunks = c.chunks, .chunkInterval = 5ms});
    QStringList pieces;
    EXPECT_EQ(stream(pieces), c.result);
    EXPECT_EQ(pieces, c.pieces);
}

// Lines may break anywhere, even inside a UTF-8 character (café is cut after the first byte of é),
// and CRLF endings are accepted. Lines without the "data: " prefix, including "data:" with no
// space, are skipped, as are payloads that do not decode and "[DONE]" with a trailing space. Empty
// content is still handed on. On a clean end a final line without a newline is still read. Bytes
// that are not UTF-8 become U+FFFD here, whereas the non-streaming call fails on them.
INSTANTIATE_TEST_SUITE_P(
    Streams, OpenRouterStreamTest,
    testing::Values(
        StreamCase{"eventPerChunk", {event("Hel"), event("lo"), "data: [DONE]\n\n"}, {"Hel", "lo"}, "Hello"},
        StreamCase{"severalEventsInOneChunk",
                   {event("a") + event("b") + event("c") + "data: [DONE]\n"},
                   {"a", "b", "c"},
                   "abc"},
        StreamCase{"lineSplitInsideItsPayload",
                   splitAfter(event("Hel"), "{\"choices\":[") + splitAfter(event("lo"), "\"content\"") +
                       QList<QByteArray>{"data: [DONE]\n"},
                   {"Hel", "lo"},
                   "Hello"},
        StreamCase{"lineSplitInsideItsPrefix", {"da", "ta", ": ", event("x").sliced(6), "data: [DONE]\n"}, {"x"}, "x"},
        StreamCase{"characterSplitAcrossChunks", splitAfter(event("café"), "caf\xc3"), {"café"}, "café"},
        StreamCase{"carriageReturnLineFeeds",
                   {"data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\r\n\r\ndata: [DONE]\r\n"},
                   {"a"},
                   "a"},
        StreamCase{
            "linesAfterTheEndMarkerAreNotRead", {event("a") + "data: [DONE]\n" + event("b"), event("c")}, {"a"}, "a"},
        StreamCase{"otherLinesSkipped",
                   {": keep-alive\n", "event: message\n", "id: 7\n",
                    "data:{\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n", event("y"), "data: [DONE]\n"},
                   {"y"},
                   "y"},
        StreamCase{"payloadsThatDoNotDecodeSkipped",
                   {"data: not json\n", "data: {\"id\":\"no choices\"}\n", "data: {\"choices\":[]}\n", event("z"),
                    "data: [DONE] \n", "data: [DONE]\n"},
                   {"z"},
                   "z"},
        StreamCase{"deltaWithoutContentAddsNothing",
                   {"data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n",
                    "data: {\"choices\":[{\"delta\":{\"content\":null}}]}\n", event("a"), "data: [DONE]\n"},
                   {"a"},
                   "a"},
        StreamCase{"emptyContentIsHandedOn", {event(""), event("a"), "data: [DONE]\n"}, {"", "a"}, "a"},
        StreamCase{"onlyTheFirstChoice",
                   {"data: {\"choices\":[{\"delta\":{\"content\":\"1\"}},{\"delta\":{\"content\":\"2\"}}]}\n",
                    "data: [DONE]\n"},
                   {"1"},
                   "1"},
        StreamCase{"endWithoutTheMarker",
                   {event("a"), "data: {\"choices\":[{\"delta\":{\"content\":\"b\"}}]}"},
                   {"a", "b"},
                   "ab"},
        StreamCase{"bytesThatAreNotUtf8Replaced",
                   {"data: {\"choices\":[{\"delta\":{\"content\":\"a\xff\"}}]}\n"},
                   {"a\uFFFD"},
                   "a\uFFFD"},
        StreamCase{"emptyStream", {"data: [DONE]\n"}, {}, ""}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST_F(OpenRouterLLMServiceTest, StreamingStopsReadingAtTheEndMarker)
{
    // The rest of the stream would take seconds to arrive; the call must not wait for it.
    server.setReply({.contentType = "text/event-stream",
                     .chunks = {event("done") + "data: [DONE]\n", event("late")},
                     .chunkInterval = 5s});
    QStringList pieces;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(stream(pieces), "done");
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(OpenRouterLLMServiceTest, StreamingRefusesEveryStatusButOkWithoutReadingTheBody)
{
    // 201 is included to show that any success status other than 200 is refused too; the
    // description is the same whatever the body says, and the callback is never called.
    for (const int code : {401, 500, 201}) {
        server.setReply(replyWith(code, R"({"error":{"message":"No auth credentials found","code":401}})"));
        OpenRouterLLMService chat = client();
        QStringList pieces;
        const auto error = runTaskExpecting<LLMError>(
            chat.processWithPromptStreaming("t", "p", [&pieces](const QString& piece) { pieces.append(piece); }));
        ASSERT_TRUE(error) << code;
        EXPECT_EQ(error->description(), "Invalid response from API") << code;
        EXPECT_TRUE(pieces.isEmpty());
    }
}

// The unterminated line before the drop is not a line: only complete lines reach the callback.
TEST_F(OpenRouterLLMServiceTest, StreamingConnectionDroppedMidwayFailsAfterThePiecesSoFar)
{
    // trimmed() strips the second event's line ending, so the connection drops in the middle of a
    // line; that line is dropped rather than handed on, unlike a clean end.
    server.setReply({.contentType = "text/event-stream",
                     .chunks = {event("Hel"), event("lo").trimmed()},
                     .chunkInterval = 20ms,
                     .dropAfterChunks = true});
    OpenRouterLLMService chat = client();
    QStringList pieces;
    const auto error = runTaskExpecting<PlatformError>(
        chat.processWithPromptStreaming("t", "p", [&pieces](const QString& piece) { pieces.append(piece); }));
    ASSERT_TRUE(error);
    // A dropped connection surfaces as a network PlatformError, not as an LLMError.
    EXPECT_EQ(error->domain(), PlatformError::Domain::Network);
    EXPECT_EQ(pieces, QStringList({"Hel"}));
}

TEST_F(OpenRouterLLMServiceTest, ModelListSendsOnlyTheKeyAndKeepsTheReplyOrder)
{
    // The first model carries pricing as strings; the second has a context_length and no pricing,
    // which shows pricing is optional and unknown members are accepted.
    server.setReply(replyWith(
        200, R"({"data":[)"
             R"({"id":"openai/gpt-4o","name":"GPT-4o","pricing":{"prompt":"0.0000025","completion":"0.00001"}},)"
             R"({"id":"meta/llama","name":"Llama","context_length":8192}]})"));
    OpenRouterLLMService chat = client();
    const QList<OpenRouterModel> models = runTask(chat.getAvailableModels());

    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models[0].id, "openai/gpt-4o");
    EXPECT_EQ(models[0].name, "GPT-4o");
    ASSERT_TRUE(models[0].pricing);
    EXPECT_EQ(models[0].pricing->prompt, "0.0000025");
    EXPECT_EQ(models[0].pricing->completion, "0.00001");
    EXPECT_EQ(models[1].id, "meta/llama");
    EXPECT_FALSE(models[1].pricing);

    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/api/v1/models");
    EXPECT_EQ(request.header("Authorization"), "Bearer or-test-key");
    // The model list request sends only the Authorization header and no body, unlike the chat
    // request's four headers.
    EXPECT_EQ(request.clientHeaderNames(), QByteArrayList({"authorization"}));
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(OpenRouterLLMServiceTest, ModelListDecodesTheBodyWhateverTheStatus)
{
    OpenRouterLLMService chat = client();

    // A 503 with a valid list still yields the models, so the status is not checked here.
    server.setReply(replyWith(503, R"({"data":[{"id":"a/b","name":"B"}]})"));
    EXPECT_EQ(runTask(chat.getAvailableModels()).size(), 1);

    // An error body has no "data" member, so it fails as a decoding error instead of an HTTP
    // status error.
    server.setReply(replyWith(401, R"({"error":{"message":"No auth credentials found","code":401}})"));
    const auto error = runTaskExpecting<PlatformError>(chat.getAvailableModels());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), PlatformError::Domain::Decoding);
}
