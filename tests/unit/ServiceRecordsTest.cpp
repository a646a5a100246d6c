#include "QtPrinters.h"
#include "services/JsonFields.h"
#include "services/PlatformError.h"
#include "services/llm/OpenRouterRecords.h"
#include "services/speech/DeepgramRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

enum class Record { Deepgram, DeepgramError, Whisper, ChatCompletion, OpenRouterError, Stream, Models };

bool decodes(Record record, const QByteArray& body)
{
    switch (record) {
    case Record::Deepgram:
        return JsonFields::tryDecodeRecord<DeepgramResponse>(body).has_value();
    case Record::DeepgramError:
        return JsonFields::tryDecodeRecord<DeepgramErrorResponse>(body).has_value();
    case Record::Whisper:
        return JsonFields::tryDecodeRecord<WhisperResponse>(body).has_value();
    case Record::ChatCompletion:
        return JsonFields::tryDecodeRecord<ChatCompletionResponse>(body).has_value();
    case Record::OpenRouterError:
        return JsonFields::tryDecodeRecord<OpenRouterErrorResponse>(body).has_value();
    case Record::Stream:
        return JsonFields::tryDecodeRecord<StreamChunk>(body).has_value();
    case Record::Models:
        return JsonFields::tryDecodeRecord<ModelsResponse>(body).has_value();
    }
    return false;
}

struct DecodeCase {
    const char* name;
    Record record;
    QByteArray body;
    bool decodes;
};

class ServiceRecordDecodeTest : public testing::TestWithParam<DecodeCase> {};

QByteArray usage(const char* members)
{
    return QByteArray(R"({"choices":[],"usage":{)") + members + "}}";
}

QByteArray errorCode(const char* code)
{
    return QByteArray(R"({"error":{"message":"m","code":)") + code + "}}";
}

} // namespace

// A required member must be present, not null and of its type; an optional one may be missing or
// null but, when present, must have its type too; unknown members are ignored.
TEST_P(ServiceRecordDecodeTest, FollowsTheMemberRules)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodes(c.record, c.body), c.decodes) << c.body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Records, ServiceRecordDecodeTest,
    testing::Values(
        DecodeCase{"listenReplyEmptyObject", Record::Deepgram, "{}", true},
        DecodeCase{"listenReplyNullResults", Record::Deepgram, R"({"results":null})", true},
        DecodeCase{"listenReplyResultsWithoutChannels", Record::Deepgram, R"({"results":{}})", false},
        DecodeCase{
            "listenReplyUnknownMembers", Record::Deepgram,
            R"({"metadata":{"duration":1.5},"results":{"channels":[{"alternatives":[{"transcript":"a","words":[]}]}]}})",
            true},
        DecodeCase{"listenReplyNullConfidence", Record::Deepgram,
                   R"({"results":{"channels":[{"alternatives":[{"transcript":"a","confidence":null}]}]}})", true},
        DecodeCase{"listenReplyTextConfidence", Record::Deepgram,
                   R"({"results":{"channels":[{"alternatives":[{"transcript":"a","confidence":"high"}]}]}})", false},
        DecodeCase{"listenReplyNumericTranscript", Record::Deepgram,
                   R"({"results":{"channels":[{"alternatives":[{"transcript":42}]}]}})", false},
        DecodeCase{"listenReplyArray", Record::Deepgram, "[]", false},
        DecodeCase{"listenErrorEmptyObject", Record::DeepgramError, "{}", true},
        DecodeCase{"listenErrorBothMembers", Record::DeepgramError, R"({"err_code":"INVALID_AUTH","err_msg":"m"})",
                   true},
        DecodeCase{"listenErrorNumericCode", Record::DeepgramError, R"({"err_code":401,"err_msg":"m"})", false},
        DecodeCase{"listenErrorNull", Record::DeepgramError, "null", false},
        DecodeCase{"listenErrorString", Record::DeepgramError, R"("Unauthorized")", false},
        DecodeCase{"whisperText", Record::Whisper, R"({"text":"hello"})", true},
        DecodeCase{"whisperWithoutText", Record::Whisper, "{}", false},
        DecodeCase{"chatNoChoices", Record::ChatCompletion, R"({"choices":[]})", true},
        DecodeCase{"chatWithoutChoicesMember", Record::ChatCompletion, R"({"id":"x"})", false},
        DecodeCase{"chatNullContent", Record::ChatCompletion, R"({"choices":[{"message":{"content":null}}]})", false},
        DecodeCase{"chatWithoutMessage", Record::ChatCompletion, R"({"choices":[{"index":0}]})", false},
        DecodeCase{"chatNullUsage", Record::ChatCompletion, R"({"choices":[],"usage":null})", true},
        DecodeCase{"chatCompleteUsage", Record::ChatCompletion,
                   usage(R"("prompt_tokens":1,"completion_tokens":2,"total_tokens":3)"), true},
        DecodeCase{"chatUsageWithoutTotal", Record::ChatCompletion, usage(R"("prompt_tokens":1,"completion_tokens":2)"),
                   false},
        DecodeCase{"chatUsageUnderFieldNames", Record::ChatCompletion,
                   usage(R"("promptTokens":1,"completionTokens":2,"totalTokens":3)"), false},
        DecodeCase{"errorIntegerCode", Record::OpenRouterError, errorCode("401"), true},
        DecodeCase{"errorWholeFloatCode", Record::OpenRouterError, errorCode("401.0"), true},
        DecodeCase{"errorFractionalCode", Record::OpenRouterError, errorCode("401.5"), false},
        DecodeCase{"errorTextCode", Record::OpenRouterError, errorCode(R"("401")"), false},
        DecodeCase{"errorBooleanCode", Record::OpenRouterError, errorCode("true"), false},
        DecodeCase{"errorCodeBeyondSigned64Bits", Record::OpenRouterError, errorCode("9223372036854775808"), false},
        DecodeCase{"errorNullCode", Record::OpenRouterError, errorCode("null"), true},
        DecodeCase{"errorWithoutMessage", Record::OpenRouterError, R"({"error":{"code":401}})", false},
        DecodeCase{"errorWithoutError", Record::OpenRouterError, R"({"message":"m"})", false},
        DecodeCase{"streamNoChoices", Record::Stream, R"({"choices":[]})", true},
        DecodeCase{"streamDeltaWithoutContent", Record::Stream, R"({"choices":[{"delta":{"role":"assistant"}}]})",
                   true},
        DecodeCase{"streamChoiceWithoutDelta", Record::Stream, R"({"choices":[{"finish_reason":"stop"}]})", false},
        DecodeCase{"streamWithoutChoices", Record::Stream, R"({"id":"x"})", false},
        DecodeCase{
            "modelsWithAndWithoutPricing", Record::Models,
            R"({"data":[{"id":"a/b","name":"B","pricing":{"prompt":"0.1","completion":"0.2"}},{"id":"c/d","name":"D"}]})",
            true},
        DecodeCase{"modelsEntryWithoutName", Record::Models, R"({"data":[{"id":"a/b"}]})", false},
        DecodeCase{"modelsNumericPrices", Record::Models,
                   R"({"data":[{"id":"a/b","name":"B","pricing":{"prompt":0.1,"completion":0.2}}]})", false},
        DecodeCase{"modelsErrorObject", Record::Models, R"({"error":{"message":"No auth credentials found"}})", false}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(ServiceRecordsTest, DecodedValuesComeFromTheirKeys)
{
    const auto chat = JsonFields::decodeRecord<ChatCompletionResponse>(
        R"({"choices":[{"message":{"content":" first "}},{"message":{"content":"second"}}],)"
        R"("usage":{"prompt_tokens":11,"completion_tokens":22,"total_tokens":33.0}})",
        "ChatCompletionResponse");
    ASSERT_EQ(chat.choices.size(), 2);
    EXPECT_EQ(chat.choices[0].message.content, " first ");
    ASSERT_TRUE(chat.usage);
    EXPECT_EQ(chat.usage->promptTokens, 11);
    EXPECT_EQ(chat.usage->completionTokens, 22);
    EXPECT_EQ(chat.usage->totalTokens, 33);

    const auto error = JsonFields::decodeRecord<DeepgramErrorResponse>(
        R"({"err_code":"INVALID_AUTH","err_msg":"Invalid credentials."})", "DeepgramErrorResponse");
    EXPECT_EQ(error.errCode, QStringLiteral("INVALID_AUTH"));
    EXPECT_EQ(error.errMsg, QStringLiteral("Invalid credentials."));
}

TEST(ServiceRecordsTest, DecodeFailureNamesTheRecordAsADecodingError)
{
    try {
        JsonFields::decodeRecord<WhisperResponse>("{}", "WhisperResponse");
        FAIL() << "decoded a record without its required member";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.domain(), PlatformError::Domain::Decoding);
        EXPECT_TRUE(error.description().startsWith("Cannot decode WhisperResponse: ")) << error.what();
        EXPECT_TRUE(error.description().contains("text")) << error.what();
    }
}

// Records encode with the same keys they decode from, and leave an absent optional out.
TEST(ServiceRecordsTest, EncodesWithTheSameKeysAndLeavesAbsentOptionalsOut)
{
    const ChatCompletionResponse chat{
        .choices = {{.message = {.content = "hi"}}},
        .usage = ChatCompletionResponse::Usage{.promptTokens = 1, .completionTokens = 2, .totalTokens = 3},
    };
    EXPECT_EQ(json::parse(JsonFields::encodeRecord(chat).toStdString()),
              json::parse(R"({"choices":[{"message":{"content":"hi"}}],)"
                          R"("usage":{"prompt_tokens":1,"completion_tokens":2,"total_tokens":3}})"));

    const DeepgramErrorResponse error{.errCode = std::nullopt, .errMsg = "m"};
    EXPECT_EQ(json::parse(JsonFields::encodeRecord(error).toStdString()), json::parse(R"({"err_msg":"m"})"));

    const OpenRouterModel model{.id = "a/b", .name = "B", .pricing = std::nullopt};
    const auto decoded = JsonFields::decodeRecord<OpenRouterModel>(JsonFields::encodeRecord(model), "OpenRouterModel");
    EXPECT_EQ(decoded.id, "a/b");
    EXPECT_EQ(decoded.name, "B");
    EXPECT_FALSE(decoded.pricing);
}
