/*
 * Drives DeepgramSpeechService against a fake HTTP server on the loopback interface. Each test
 * writes an audio file into a temporary directory and builds a service aimed at the server's base
 * URL. It then runs transcribe to completion and inspects the request the server recorded and the
 * lines in the fake log. Parameterised suites cover building the query, choosing the content type
 * from the file extension, mapping replies to a transcript or a SpeechError, and cutting long
 * texts short in the log while the caller still gets them whole.
 */
#include "services/speech/DeepgramSpeechService.h"

#include "ExpectedOutcome.h"
#include "FakeDeepgramServer.h"
#include "FakeSystemLog.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "services/PlatformError.h"
#include "services/speech/SpeechError.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Keyword = DeepgramSpeechService::Keyword;
using Reply = LoopbackHttpServer::ScriptedReply;

// The header holds NUL bytes, so its length comes from sizeof and not from a C-string function.
constexpr char audioHeader[] = "\x00\x00\x00\x20"
                               "ftypM4A \x00\xff\xfe\r\n";
// Subtracting one drops the literal's terminating NUL, which leaves 4 + 8 + 5 = 17 header bytes.
// With the 300 filler bytes that makes the 317 bytes the first test expects in the log.
const QByteArray sampleAudio = QByteArray(audioHeader, sizeof audioHeader - 1) + QByteArray(300, '\x7f');

class DeepgramSpeechServiceTest : public testing::Test {
protected:
    // Writes the bytes into a file of that name in the fixture's temporary directory and returns
    // the file's URL. A failed open is recorded as a test failure, but the URL is still returned.
    QUrl audioFile(const QString& name, const QByteArray& bytes = sampleAudio)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    // Each service shares the fixture's network manager and log, so lines from every call made in
    // one test pile up in the same log.
    DeepgramSpeechService client(const QString& key = QStringLiteral("dg-test-key"))
    {
        return DeepgramSpeechService(key, server.baseURL(), network, log);
    }

    // Uses a fixed model, nova-2, and the language "en", so the tests that call this can compare
    // queries and log lines against those two values.
    QString transcribe(const QUrl& audio, const QList<Keyword>& keywords = {})
    {
        DeepgramSpeechService speech = client();
        return runTask(speech.transcribe(audio, QStringLiteral("nova-2"), QStringLiteral("en"), keywords));
    }

    FakeDeepgramServer server;
    QNetworkAccessManager network;
    FakeSystemLog log;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DeepgramSpeechServiceTest, PostsTheWholeFileAsTheBodyWithTheListenQuery)
{
    server.setReply(FakeDeepgramServer::transcriptReply("Hello from Osaka."));
    const QUrl audio = audioFile(QStringLiteral("Diktat 1 ü.m4a"));

    // A keyword with boost 3 must show up in the query as keywords=Osaka:3.
    EXPECT_EQ(transcribe(audio, {{.term = "Osaka", .boost = 3}}), "Hello from Osaka.");

    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/listen");
    EXPECT_EQ(request.query, "model=nova-2&smart_format=true&punctuate=true&language=en&keywords=Osaka:3");
    EXPECT_EQ(request.header("Authorization"), "Token dg-test-key");
    EXPECT_EQ(request.header("Content-Type"), "audio/m4a");
    // The body is the file's bytes unchanged, with nothing wrapped around them. Only two headers
    // come from the client, and they are compared in lowercase.
    EXPECT_EQ(request.body, sampleAudio);
    EXPECT_EQ(request.clientHeaderNames(), QByteArrayList({"authorization", "content-type"}));

    // The log names only the file, not its directory. The size line gives the 317 bytes worked out
    // for sampleAudio.
    EXPECT_EQ(log.lines(), QStringList({
                               "[STT] Starting transcription for: Diktat 1 ü.m4a",
                               "[STT] Using Deepgram model: nova-2",
                               "[STT] Using 1 custom keywords",
                               "[STT] Audio file size: 317 bytes, sending request...",
                               "[STT] Response status: 200",
                               "[STT] ✅ Transcription result: Hello from Osaka.",
                           }));
}

TEST_F(DeepgramSpeechServiceTest, WritesFileNamesAndTranscriptsLiterallyIntoTheLog)
{
    server.setReply(FakeDeepgramServer::transcriptReply("50% off %1 %s"));
    // The file name and the transcript keep %1 and %s as written. They therefore must reach the
    // log without any argument substitution.
    EXPECT_EQ(transcribe(audioFile(QStringLiteral("take %1 %s.wav"))), "50% off %1 %s");
    EXPECT_EQ(log.lines().first(), "[STT] Starting transcription for: take %1 %s.wav");
    EXPECT_EQ(log.lines().last(), "[STT] ✅ Transcription result: 50% off %1 %s");
}

TEST_F(DeepgramSpeechServiceTest, UnreadableFileFailsWithTheFileErrorBeforeAnythingIsSent)
{
    // The directory does not exist, so opening the file fails before any network activity.
    const QUrl missing = QUrl::fromLocalFile(QStringLiteral("/nonexistent/recording.m4a"));
    DeepgramSpeechService speech = client();
    // The call must throw PlatformError. runTaskExpecting hands the error back so its domain and
    // description can be checked.
    const auto error =
        runTaskExpecting<PlatformError>(speech.transcribe(missing, "nova-2", QStringLiteral("en"), {{"a", 1}}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), PlatformError::Domain::File);
    EXPECT_TRUE(error->description().contains("recording.m4a")) << error->what();
    // No request reached the server, and the log stops after the keyword line with no size or
    // status line.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(log.lines(), QStringList({"[STT] Starting transcription for: recording.m4a",
                                        "[STT] Using Deepgram model: nova-2", "[STT] Using 1 custom keywords"}));
}

TEST_F(DeepgramSpeechServiceTest, ReplyOfSeveralMegabytesArrivesWhole)
{
    QString transcript;
    // Appends "word0 ", "word1 " and so on until there are at least 4,000,000 characters, several
    // megabytes as UTF-8.
    for (int i = 0; transcript.size() < 4'000'000; ++i)
        transcript += QStringLiteral("word%1 ").arg(i);
    server.setReply(FakeDeepgramServer::transcriptReply(transcript));
    EXPECT_EQ(transcribe(audioFile("long.m4a")), transcript);
}

// A recording of some seconds is more than the network stack writes with a request's head. On a
// connection kept open from an earlier request, the rest of the body must not wait for the server's
// delayed acknowledgement of the head (40 ms on Linux). The server's acknowledgements are the
// system's defaults; only its own writes go out without delay, so that its answer, written in two
// pieces, does not stall the same way.
TEST(DeepgramKeptOpenConnectionTest, ALaterRequestIsSentAsPromptlyAsTheFirst)
{
    FakeDeepgramServer server;
    QNetworkAccessManager network;
    FakeSystemLog log;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("recording.m4a")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sampleAudio + QByteArray(100'000, '\x5a'));
    file.close();
    const QUrl audio = QUrl::fromLocalFile(file.fileName());

    // A single service and network manager serve all eight requests, so every request after the
    // first can reuse the connection the first one opened.
    DeepgramSpeechService speech(QStringLiteral("dg-test-key"), server.baseURL(), network, log);
    // Times one whole transcribe call in milliseconds on a steady clock and checks the transcript
    // on each run.
    const auto timedRequest = [&] {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(runTask(speech.transcribe(audio, QStringLiteral("nova-2"), QStringLiteral("en"), {})),
                  "Hello from the loopback service.");
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };
    // The first request also opens the connection, which the later ones find open.
    const double first = timedRequest();
    std::vector<double> later;
    later.reserve(7);
    for (int i = 0; i < 7; ++i)
        later.push_back(timedRequest());
    // Sorting puts the median of the seven later timings in the middle.
    std::sort(later.begin(), later.end());
    EXPECT_EQ(server.requestCount(), 8);
    // Generous, for a loaded machine: the stall was 40 ms or more on each later request.
    EXPECT_LT(later[later.size() / 2] - first, 25) << "first " << first << " ms, later median " << later[3] << " ms";
}

// The query: its items in their order, each value percent-encoded so that every keyword reaches the
// service as one intact item.
namespace {

// One query case: the arguments passed to transcribe and the exact query string the server must
// receive.
struct QueryCase {
    const char* name;
    std::optional<QString> model; // absent: the caller leaves the model out
    std::optional<QString> language;
    QList<Keyword> keywords;
    // The expected query as raw bytes, compared exactly, so item order and percent-encoding both
    // count.
    QByteArray query;
};

class DeepgramQueryTest : public DeepgramSpeechServiceTest, public testing::WithParamInterface<QueryCase> {};

} // namespace

TEST_P(DeepgramQueryTest, SendsTheItemsInOrderAndIntact)
{
    const QueryCase& c = GetParam();
    DeepgramSpeechService speech = client();
    const QUrl audio = audioFile("query.m4a");
    // Without a model, the overload that leaves the model out is called, and the query must then
    // name nova-2.
    if (c.model)
        runTask(speech.transcribe(audio, *c.model, c.language, c.keywords));
    else
        runTask(speech.transcribe(audio, c.language, c.keywords));
    EXPECT_EQ(server.lastRequest().query, c.query);
    // The keyword-count line appears only when the list is non-empty. An empty list produces no
    // "Using 0" line.
    EXPECT_EQ(log.lines().contains(QStringLiteral("[STT] Using %1 custom keywords").arg(c.keywords.size())),
              !c.keywords.isEmpty());
}

// From these cases: an absent language becomes zh, while an empty one is sent as an empty value.
// Boosts are clamped to 1..5 even at the qint64 extremes. Repeated terms are sent again in list
// order. Reserved, space and non-ASCII characters inside a term are percent-encoded, so '&', '=',
// '#' and '%' cannot split or end an item.
INSTANTIATE_TEST_SUITE_P(
    Queries, DeepgramQueryTest,
    testing::Values(
        QueryCase{"noKeywords", "nova-2", "en", {}, "model=nova-2&smart_format=true&punctuate=true&language=en"},
        QueryCase{"defaultModel", std::nullopt, "en", {}, "model=nova-2&smart_format=true&punctuate=true&language=en"},
        QueryCase{"otherModel",
                  "whisper-large",
                  "ja",
                  {},
                  "model=whisper-large&smart_format=true&punctuate=true&language=ja"},
        QueryCase{"absentLanguageAsksForChinese",
                  "nova-2",
                  std::nullopt,
                  {},
                  "model=nova-2&smart_format=true&punctuate=true&language=zh"},
        QueryCase{
            "emptyLanguageIsSentEmpty", "nova-2", "", {}, "model=nova-2&smart_format=true&punctuate=true&language="},
        QueryCase{"boostsClampedToOneToFive",
                  "nova-2",
                  "en",
                  {{"a", 0}, {"b", 1}, {"c", 3}, {"d", 5}, {"e", 7}, {"f", -2}},
                  "model=nova-2&smart_format=true&punctuate=true&language=en"
                  "&keywords=a:1&keywords=b:1&keywords=c:3&keywords=d:5&keywords=e:5&keywords=f:1"},
        QueryCase{"extremeBoosts",
                  "nova-2",
                  "en",
                  {{"max", std::numeric_limits<qint64>::max()}, {"min", std::numeric_limits<qint64>::min()}},
                  "model=nova-2&smart_format=true&punctuate=true&language=en&keywords=max:5&keywords=min:1"},
        QueryCase{"repeatedTermsSentRepeatedlyInListOrder",
                  "nova-2",
                  "en",
                  {{"Kyoto", 2}, {"Osaka", 4}, {"Kyoto", 2}},
                  "model=nova-2&smart_format=true&punctuate=true&language=en"
                  "&keywords=Kyoto:2&keywords=Osaka:4&keywords=Kyoto:2"},
        QueryCase{"reservedCharactersEscapedInsideTheTerm",
                  "nova-2",
                  "en",
                  {{"AT&T", 3}, {"C++", 3}, {"a=b", 3}, {"#1", 3}, {"100%", 3}},
                  "model=nova-2&smart_format=true&punctuate=true&language=en"
                  "&keywords=AT%26T:3&keywords=C%2B%2B:3&keywords=a%3Db:3&keywords=%231:3&keywords=100%25:3"},
        QueryCase{"spacesAndNonAsciiPercentEncoded",
                  "nova-2",
                  "de",
                  {{"New York", 2}, {"Zürich", 2}, {" padded ", 2}},
                  "model=nova-2&smart_format=true&punctuate=true&language=de"
                  "&keywords=New%20York:2&keywords=Z%C3%BCrich:2&keywords=%20padded%20:2"}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

namespace {

// The file name decides the Content-Type, so each case pairs a name with the header expected for
// it.
struct MimeCase {
    const char* name;
    QString fileName;
    QByteArray contentType;
};

class DeepgramContentTypeTest : public DeepgramSpeechServiceTest, public testing::WithParamInterface<MimeCase> {};

} // namespace

TEST_P(DeepgramContentTypeTest, FollowsTheFileExtension)
{
    // The transcript is ignored; only the header of the recorded request matters here.
    transcribe(audioFile(GetParam().fileName));
    EXPECT_EQ(server.lastRequest().header("Content-Type"), GetParam().contentType);
}

// From these cases, the extension is matched without regard to case and only the last suffix
// counts. Unknown extensions, and names without one, fall back to audio/mpeg.
INSTANTIATE_TEST_SUITE_P(
    Extensions, DeepgramContentTypeTest,
    testing::Values(MimeCase{"m4a", "a.m4a", "audio/m4a"}, MimeCase{"upperCaseM4A", "a.M4A", "audio/m4a"},
                    MimeCase{"mp3", "a.mp3", "audio/mpeg"}, MimeCase{"mixedCaseWav", "a.Wav", "audio/wav"},
                    MimeCase{"webm", "a.webm", "audio/webm"}, MimeCase{"unknownOgg", "a.ogg", "audio/mpeg"},
                    MimeCase{"lastSuffixCounts", "a.m4a.wav", "audio/wav"},
                    MimeCase{"noExtension", "recording", "audio/mpeg"}),
    [](const testing::TestParamInfo<MimeCase>& info) { return std::string(info.param.name); });

// What the service answers, and what the caller gets.
namespace {

// errorBodyLogged says whether the body must appear in the error line of the log.
struct ResponseCase {
    const char* name;
    Reply reply;
    ExpectedOutcome expected;
    // It defaults to false, so cases that succeed need not set it.
    bool errorBodyLogged = false;
};

class DeepgramResponseTest : public DeepgramSpeechServiceTest, public testing::WithParamInterface<ResponseCase> {};

} // namespace

TEST_P(DeepgramResponseTest, MapsTheReplyToATranscriptOrAFailure)
{
    const ResponseCase& c = GetParam();
    server.setReply(c.reply);
    DeepgramSpeechService speech = client();
    // The keyword list is left out of this call.
    QCoro::Task<QString> call = speech.transcribe(audioFile("reply.m4a"), "nova-2", QStringLiteral("en"));

    // check consumes the task and compares either the transcript or the SpeechError message with
    // the expected outcome.
    c.expected.check<SpeechError>(std::move(call));
    if (c.expected.kind == ExpectedOutcome::Kind::Text) {
        EXPECT_EQ(log.lines().last(), "[STT] ✅ Transcription result: " + c.expected.text);
    }
    // The status line is logged for every reply, successful or not.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("[STT] Response status: %1").arg(c.reply.status)))
        << log.lines().join('\n').toStdString();
    const QString errorLine = "[STT] ❌ Error response: " + QString::fromUtf8(c.reply.body);
    // The error line must appear exactly when the case expects it. It never appears for success,
    // or for the body that is not UTF-8.
    EXPECT_EQ(log.lines().contains(errorLine), c.errorBodyLogged);
}

// From these cases, only 200 yields a transcript, taken from the first alternative of the first
// channel. Missing channels or alternatives give an empty text. A 200 body that is not JSON or not
// UTF-8, or has an alternative without a transcript, fails to decode. A failing status with a JSON
// object body gives "API error:" plus err_msg, or "Unknown error" when that is missing or null.
// Any other body gives "HTTP error:" and the status.
INSTANTIATE_TEST_SUITE_P(
    Replies, DeepgramResponseTest,
    testing::Values(
        ResponseCase{"transcript", FakeDeepgramServer::transcriptReply("Hello world"), outcome::returns("Hello world")},
        ResponseCase{"transcriptKeepsItsSpaces", FakeDeepgramServer::transcriptReply("  spaced out \n"),
                     outcome::returns("  spaced out \n")},
        ResponseCase{"emptyObjectMeansNoTranscript", replyWith(200, "{}"), outcome::returns("")},
        ResponseCase{"noChannels", replyWith(200, R"({"results":{"channels":[]}})"), outcome::returns("")},
        ResponseCase{"noAlternatives", replyWith(200, R"({"results":{"channels":[{"alternatives":[]}]}})"),
                     outcome::returns("")},
        ResponseCase{"firstChannelFirstAlternative",
                     replyWith(200, R"({"results":{"channels":[{"alternatives":[{"transcript":"one"},)"
                                    R"({"transcript":"two"}]},{"alternatives":[{"transcript":"three"}]}]}})"),
                     outcome::returns("one")},
        ResponseCase{"alternativeWithoutTranscript",
                     replyWith(200, R"({"results":{"channels":[{"alternatives":[{"confidence":0.9}]}]}})"),
                     outcome::failsToDecode()},
        ResponseCase{"successThatIsNotJson", replyWith(200, "<html><body>OK</body></html>", "text/html"),
                     outcome::failsToDecode()},
        ResponseCase{"emptySuccess", replyWith(200, ""), outcome::failsToDecode()},
        ResponseCase{
            "successThatIsNotUtf8",
            replyWith(200, "{\"results\":{\"channels\":[{\"alternatives\":[{\"transcript\":\"\xff\xfe\"}]}]}}"),
            outcome::failsToDecode()},
        ResponseCase{"errorWithMessage",
                     replyWith(401, R"({"err_code":"INVALID_AUTH","err_msg":"Invalid credentials."})"),
                     outcome::failsWith("API error: Invalid credentials."), true},
        ResponseCase{"errorWithChallenge",
                     {.status = 401,
                      .headers = {{"WWW-Authenticate", "Token"}},
                      .body = R"({"err_code":"INVALID_AUTH","err_msg":"Invalid credentials."})"},
                     outcome::failsWith("API error: Invalid credentials."),
                     true},
        ResponseCase{"errorWithoutMessage", replyWith(500, "{}"), outcome::failsWith("API error: Unknown error"), true},
        ResponseCase{"errorWithNullMessage", replyWith(400, R"({"err_msg":null})"),
                     outcome::failsWith("API error: Unknown error"), true},
        ResponseCase{"htmlError", replyWith(502, "<html><body>Bad Gateway</body></html>", "text/html"),
                     outcome::failsWith("HTTP error: 502"), true},
        ResponseCase{"plainTextError", replyWith(429, "Too Many Requests", "text/plain"),
                     outcome::failsWith("HTTP error: 429"), true},
        ResponseCase{"emptyError", replyWith(503, ""), outcome::failsWith("HTTP error: 503"), true},
        ResponseCase{"errorThatIsAnArray", replyWith(400, "[]"), outcome::failsWith("HTTP error: 400"), true},
        ResponseCase{"errorThatIsNotUtf8", replyWith(500, "\xff\xfe\xfd", "application/octet-stream"),
                     outcome::failsWith("HTTP error: 500"), false},
        ResponseCase{"createdIsAFailure", replyWith(201, R"({"results":{"channels":[]}})"),
                     outcome::failsWith("API error: Unknown error"), true},
        ResponseCase{"noContentIsAFailure", replyWith(204, ""), outcome::failsWith("HTTP error: 204"), true}),
    [](const testing::TestParamInfo<ResponseCase>& info) { return std::string(info.param.name); });

// A service can answer with megabytes (an error page, a runaway transcript). The log keeps the first
// 4 KB of such a text, cut between two characters, and says how many bytes it left out; the caller
// still gets the whole text.
namespace {

// An HTML error page of 8 MB.
const QByteArray errorPage = "<html><body>" + QByteArray(qsizetype{8} * 1024 * 1024, 'x') + "</body></html>";
// 2 MB of a two-byte character, after a prefix of odd length: the 4 KB end within a character.
const QString longMessage = QString(qsizetype{1024} * 1024, u'é');
// The prefix {"err_msg": " is 13 bytes, so 4096 - 13 = 4083 bytes of two-byte characters would end
// halfway through one. The cut therefore falls at 4095 bytes.
const QByteArray errorObject = "{\"err_msg\": \"" + longMessage.toUtf8() + "\"}";

// The suffix added after the kept text, giving how many bytes were dropped.
QString leftOut(qsizetype bytes)
{
    return QStringLiteral("… (%1 more bytes not logged)").arg(bytes);
}

// expectedLine is the one log line, cut short, that the reply must produce.
struct LongReplyCase {
    const char* name;
    Reply reply;
    ExpectedOutcome expected;
    QString expectedLine;
};

class DeepgramLongReplyTest : public DeepgramSpeechServiceTest, public testing::WithParamInterface<LongReplyCase> {};

} // namespace

TEST_P(DeepgramLongReplyTest, LogsTheFirstFourKilobytesAndHandsOnTheWholeText)
{
    const LongReplyCase& c = GetParam();
    server.setReply(c.reply);
    DeepgramSpeechService speech = client();

    c.expected.check<SpeechError>(speech.transcribe(audioFile("long.m4a"), "nova-2", QStringLiteral("en")));

    const QStringList lines = log.lines();
    // Only the first 20,000 characters of the log are printed on failure, since the log itself can
    // be megabytes.
    EXPECT_TRUE(lines.contains(c.expectedLine)) << lines.join('\n').left(20'000).toStdString();
    for (const QString& line : lines)
        EXPECT_LT(line.toUtf8().size(), 4096 + 100) << line.left(200).toStdString();
}

// The error page is ASCII, so exactly 4096 bytes are kept. The message object ends at 4095 bytes
// to avoid splitting a character. For the transcript, 2048 characters of two bytes each fill the
// 4096 bytes, because the limit counts only the text and not the "[STT] ✅" prefix.
INSTANTIATE_TEST_SUITE_P(
    Replies, DeepgramLongReplyTest,
    testing::Values(
        LongReplyCase{"errorPage", replyWith(502, errorPage, "text/html"), outcome::failsWith("HTTP error: 502"),
                      "[STT] ❌ Error response: " + QString::fromLatin1(errorPage.first(4096)) +
                          leftOut(errorPage.size() - 4096)},
        LongReplyCase{"errorMessage", replyWith(400, errorObject), outcome::failsWith("API error: " + longMessage),
                      "[STT] ❌ Error response: " + QString::fromUtf8(errorObject.first(4095)) +
                          leftOut(errorObject.size() - 4095)},
        LongReplyCase{"transcript", FakeDeepgramServer::transcriptReply(longMessage), outcome::returns(longMessage),
                      "[STT] ✅ Transcription result: " + longMessage.left(2048) +
                          leftOut(longMessage.toUtf8().size() - 4096)}),
    [](const testing::TestParamInfo<LongReplyCase>& info) { return std::string(info.param.name); });
