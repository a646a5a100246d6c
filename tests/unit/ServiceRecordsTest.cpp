/*
 * Checks the JSON records for the speech and chat services through JsonFields. It covers which
 * reply bodies decode, that decoded fields come from their JSON keys, that a failed decodeRecord
 * throws a PlatformError naming the record, and that encodeRecord writes the same keys back. The
 * table test wraps each record type's tryDecodeRecord into one bool function, so cases of
 * different types share DecodeCase. The builder helpers drop a single varying part into an
 * otherwise fixed body.
 */
#include "QtPrinters.h"
#include "services/JsonFields.h"
#include "services/PlatformError.h"
#include "services/llm/OpenRouterRecords.h"
#include "services/speech/DeepgramRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Only whether a record came out counts here; the decoded value itself is dropped.
template <typename Record> bool decodes(const QByteArray& body)
{
    return JsonFields::tryDecodeRecord<Record>(body).has_value();
}

struct DecodeCase {
    const char* name;
    // Points at a decodes<Record> instance, which picks the record type the body is tried against.
    bool (*decode)(const QByteArray&);
    QByteArray body;
    bool decodes;
};

class ServiceRecordDecodeTest : public testing::TestWithParam<DecodeCase> {};

// Builds a chat reply with no choices around the given usage members, so a members text of
// "total_tokens":3 gives {"choices":[],"usage":{"total_tokens":3}}.
QByteArray usage(const char* members)
{
    return QByteArray(R"({"choices":[],"usage":{)") + members + "}}";
}

// Builds an OpenRouter error with message m and the code text inserted raw. errorCode("401") gives
// the number 401, while a quoted argument gives a string code.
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
    EXPECT_EQ(c.decode(c.body), c.decodes) << c.body.toStdString();
}

// A body that is an array, null or a bare string fails, even for DeepgramErrorResponse, which
// decodes from {}. A code must be a whole number that fits a signed 64-bit integer: 401.0 passes,
// 401.5 fails, and 9223372036854775808 is 2 to the 63rd, one past the largest such value. Usage is
// read by its snake_case keys, so camelCase names leave the required ones missing. An optional
// object such as results must hold its own required members once present.
INSTANTIATE_TEST_SUITE_P(
    Records, ServiceRecordDecodeTest,
    testing::Values(
        DecodeCase{"listenReplyEmptyObject", decodes<DeepgramResponse>, "{}", true},
        DecodeCase{"listenReplyNullResults", decodes<DeepgramResponse>, R"({"results":null})", true},
        DecodeCase{"listenReplyResultsWithoutChannels", decodes<DeepgramResponse>, R"({"results":{}})", false},
        DecodeCase{
            "listenReplyUnknownMembers", decodes<DeepgramResponse>,
            R"({"metadata":{"duration":1.5},"results":{"channels":[{"alternatives":[{"transcript":"a","words":[]}]}]}})",
            true},
        DecodeCase{"listenReplyNullConfidence", decodes<DeepgramResponse>,
                   R"({"results":{"channels":[{"alternatives":[{"transcript":"a","confidence":null}]}]}})", true},
        DecodeCase{"listenReplyTextConfidence", decodes<DeepgramResponse>,
                   R"({"results":{"channels":[{"alternatives":[{"transcript":"a","confidence":"high"}]}]}})", false},
        DecodeCase{"listenReplyNumericTranscript", decodes<DeepgramResponse>,
                   R"({"results":{"channels":[{"alternatives":[{"transcript":42}]}]}})", false},
        DecodeCase{"listenReplyArray", decodes<DeepgramResponse>, "[]", false},
        DecodeCase{"listenErrorEmptyObject", decodes<DeepgramErrorResponse>, "{}", true},
        DecodeCase{"listenErrorBothMembers", decodes<DeepgramErrorResponse>,
                   R"({"err_code":"INVALID_AUTH","err_msg":"m"})", true},
        DecodeCase{"listenErrorNumericCode", decodes<DeepgramErrorResponse>, R"({"err_code":401,"err_msg":"m"})",
                   false},
        DecodeCase{"listenErrorNull", decodes<DeepgramErrorResponse>, "null", false},
        DecodeCase{"listenErrorString", decodes<DeepgramErrorResponse>, R"("Unauthorized")", false},
        DecodeCase{"whisperText", decodes<WhisperResponse>, R"({"text":"hello"})", true},
        DecodeCase{"whisperWithoutText", decodes<WhisperResponse>, "{}", false},
        DecodeCase{"chatNoChoices", decodes<ChatCompletionResponse>, R"({"choices":[]})", true},
        DecodeCase{"chatWithoutChoicesMember", decodes<ChatCompletionResponse>, R"({"id":"x"})", false},
        DecodeCase{"chatNullContent", decodes<ChatCompletionResponse>, R"({"choices":[{"message":{"content":null}}]})",
                   false},
        DecodeCase{"chatWithoutMessage", decodes<ChatCompletionResponse>, R"({"choices":[{"index":0}]})", false},
        DecodeCase{"chatNullUsage", decodes<ChatCompletionResponse>, R"({"choices":[],"usage":null})", true},
        DecodeCase{"chatCompleteUsage", decodes<ChatCompletionResponse>,
                   usage(R"("prompt_tokens":1,"completion_tokens":2,"total_tokens":3)"), true},
        DecodeCase{"chatUsageWithoutTotal", decodes<ChatCompletionResponse>,
                   usage(R"("prompt_tokens":1,"completion_tokens":2)"), false},
        DecodeCase{"chatUsageUnderFieldNames", decodes<ChatCompletionResponse>,
                   usage(R"("promptTokens":1,"completionTokens":2,"totalTokens":3)"), false},
        DecodeCase{"errorIntegerCode", decodes<OpenRouterErrorResponse>, errorCode("401"), true},
        DecodeCase{"errorWholeFloatCode", decodes<OpenRouterErrorResponse>, errorCode("401.0"), true},
        DecodeCase{"errorFractionalCode", decodes<OpenRouterErrorResponse>, errorCode("401.5"), false},
        DecodeCase{"errorTextCode", decodes<OpenRouterErrorResponse>, errorCode(R"("401")"), false},
        DecodeCase{"errorBooleanCode", decodes<OpenRouterErrorResponse>, errorCode("true"), false},
        DecodeCase{"errorCodeBeyondSigned64Bits", decodes<OpenRouterErrorResponse>, errorCode("9223372036854775808"),
                   false},
        DecodeCase{"errorNullCode", decodes<OpenRouterErrorResponse>, errorCode("null"), true},
        DecodeCase{"errorWithoutMessage", decodes<OpenRouterErrorResponse>, R"({"error":{"code":401}})", false},
        DecodeCase{"errorWithoutError", decodes<OpenRouterErrorResponse>, R"({"message":"m"})", false},
        DecodeCase{"streamNoChoices", decodes<StreamChunk>, R"({"choices":[]})", true},
        DecodeCase{"streamDeltaWithoutContent", decodes<StreamChunk>, R"({"choices":[{"delta":{"role":"assistant"}}]})",
                   true},
        DecodeCase{"streamChoiceWithoutDelta", decodes<StreamChunk>, R"({"choices":[{"finish_reason":"stop"}]})",
                   false},
        DecodeCase{"streamWithoutChoices", decodes<StreamChunk>, R"({"id":"x"})", false},
        DecodeCase{
            "modelsWithAndWithoutPricing", decodes<ModelsResponse>,
            R"({"data":[{"id":"a/b","name":"B","pricing":{"prompt":"0.1","completion":"0.2"}},{"id":"c/d","name":"D"}]})",
            true},
        DecodeCase{"modelsEntryWithoutName", decodes<ModelsResponse>, R"({"data":[{"id":"a/b"}]})", false},
        DecodeCase{"modelsNumericPrices", decodes<ModelsResponse>,
                   R"({"data":[{"id":"a/b","name":"B","pricing":{"prompt":0.1,"completion":0.2}}]})", false},
        DecodeCase{"modelsErrorObject", decodes<ModelsResponse>, R"({"error":{"message":"No auth credentials found"}})",
                   false}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(ServiceRecordsTest, DecodedValuesComeFromTheirKeys)
{
    // The second argument is the name the record goes by in a failure's message, as the next test
    // shows.
    const auto chat = JsonFields::decodeRecord<ChatCompletionResponse>(
        R"({"choices":[{"message":{"content":" first "}},{"message":{"content":"second"}}],)"
        R"("usage":{"prompt_tokens":11,"completion_tokens":22,"total_tokens":33.0}})",
        "ChatCompletionResponse");
    ASSERT_EQ(chat.choices.size(), 2);
    // Content keeps its spaces; decoding does not trim.
    EXPECT_EQ(chat.choices[0].message.content, " first ");
    ASSERT_TRUE(chat.usage);
    EXPECT_EQ(chat.usage->promptTokens, 11);
    EXPECT_EQ(chat.usage->completionTokens, 22);
    // total_tokens came as 33.0 and is read as the whole number 33, as the table allows for a
    // whole float.
    EXPECT_EQ(chat.usage->totalTokens, 33);

    const auto error = JsonFields::decodeRecord<DeepgramErrorResponse>(
        R"({"err_code":"INVALID_AUTH","err_msg":"Invalid credentials."})", "DeepgramErrorResponse");
    EXPECT_EQ(error.errCode, QStringLiteral("INVALID_AUTH"));
    EXPECT_EQ(error.errMsg, QStringLiteral("Invalid credentials."));
}

TEST(ServiceRecordsTest, DecodeFailureNamesTheRecordAsADecodingError)
{
    // decodeRecord throws rather than returning empty, so a decode that succeeds reaches FAIL().
    try {
        JsonFields::decodeRecord<WhisperResponse>("{}", "WhisperResponse");
        FAIL() << "decoded a record without its required member";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.domain(), PlatformError::Domain::Decoding);
        // The message starts with the name passed in and goes on to mention the missing text key.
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
    // Usage is written under prompt_tokens and the other JSON keys, not under the field names;
    // both sides are parsed, so member order and spacing don't matter.
    EXPECT_EQ(json::parse(JsonFields::encodeRecord(chat).toStdString()),
              json::parse(R"({"choices":[{"message":{"content":"hi"}}],)"
                          R"("usage":{"prompt_tokens":1,"completion_tokens":2,"total_tokens":3}})"));

    const DeepgramErrorResponse error{.errCode = std::nullopt, .errMsg = "m"};
    // errCode has no value, so its key is left out rather than written as null.
    EXPECT_EQ(json::parse(JsonFields::encodeRecord(error).toStdString()), json::parse(R"({"err_msg":"m"})"));

    const OpenRouterModel model{.id = "a/b", .name = "B", .pricing = std::nullopt};
    // A model with no pricing encodes and decodes back with pricing still absent and the other
    // fields unchanged.
    const auto decoded = JsonFields::decodeRecord<OpenRouterModel>(JsonFields::encodeRecord(model), "OpenRouterModel");
    EXPECT_EQ(decoded.id, "a/b");
    EXPECT_EQ(decoded.name, "B");
    EXPECT_FALSE(decoded.pricing);
}
