/*
 * Checks that each endpoint APIConfig builds is its base URL with a fixed path appended, for the
 * default bases and for a loopback base passed in, and that the model lists hold the expected
 * names in order. Each EndpointCase pairs a built endpoint with the base it came from, the path
 * that base alone carries and the path expected after it. One parameterised test checks every case
 * as text, then again after QUrl parses it.
 */
#include "services/APIConfig.h"

#include "QtPrinters.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// One endpoint to check. basePath is the path component of baseURL alone, so the parsed endpoint's
// path must be basePath followed by path; name becomes the test's suffix.
struct EndpointCase {
    const char* name;
    QString endpoint;
    QString baseURL;
    QString basePath;
    QString path;
};

class APIConfigEndpointTest : public testing::TestWithParam<EndpointCase> {};

} // namespace

// Each endpoint is its base with the path appended as text: a build that moves the base (to a proxy
// or a loopback server) moves every endpoint with it, and no "/" is lost or doubled.
TEST_P(APIConfigEndpointTest, IsTheBaseFollowedByThePath)
{
    const EndpointCase& c = GetParam();
    EXPECT_EQ(c.endpoint, c.baseURL + c.path);
    // Plain concatenation gives exactly one separator only when the base has no trailing slash and
    // the path starts with "/".
    EXPECT_FALSE(c.baseURL.endsWith(u'/'));
    EXPECT_FALSE(c.endpoint.sliced(c.endpoint.indexOf(u"://") + 3).contains(u"//"));

    // StrictMode makes QUrl report malformed input as invalid instead of quietly repairing it, so
    // the test sees the text exactly as built.
    const QUrl url(c.endpoint, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.path(), c.basePath + c.path);
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, APIConfigEndpointTest,
    testing::Values(
        EndpointCase{"listen", APIConfig::deepgramSTTEndpoint(), APIConfig::deepgramBaseURL(), "/v1", "/listen"},
        EndpointCase{"chat", APIConfig::chatEndpoint(), APIConfig::openRouterBaseURL(), "/api/v1", "/chat/completions"},
        EndpointCase{"models", APIConfig::modelsEndpoint(), APIConfig::openRouterBaseURL(), "/api/v1", "/models"},
        EndpointCase{"secondChatName", APIConfig::openRouterChatEndpoint(), APIConfig::openRouterBaseURL(), "/api/v1",
                     "/chat/completions"},
        EndpointCase{"listenUnderAnotherBase", APIConfig::deepgramSTTEndpoint("http://127.0.0.1:8080/v1"),
                     "http://127.0.0.1:8080/v1", "/v1", "/listen"},
        EndpointCase{"chatUnderAnotherBase", APIConfig::chatEndpoint("http://127.0.0.1:8080/api/v1"),
                     "http://127.0.0.1:8080/api/v1", "/api/v1", "/chat/completions"},
        EndpointCase{"modelsUnderAnotherBase", APIConfig::modelsEndpoint("http://127.0.0.1:8080/api/v1"),
                     "http://127.0.0.1:8080/api/v1", "/api/v1", "/models"}),
    [](const testing::TestParamInfo<EndpointCase>& info) { return std::string(info.param.name); });

TEST(APIConfigTest, ModelListsHoldTheKnownModelsWithTheClientDefaultsFirst)
{
    EXPECT_EQ(APIConfig::Models::allSTT(), QStringList({"nova-2", "nova-2-general", "whisper", "whisper-large"}));
    EXPECT_EQ(APIConfig::Models::allLLM(),
              QStringList({"openai/gpt-4o-mini", "anthropic/claude-3-haiku", "deepseek/deepseek-chat", "openai/gpt-4o",
                           "anthropic/claude-3.5-sonnet"}));
    // The first entries are compared with the named Models accessors, so reordering a list also
    // changes which model these accessors match.
    EXPECT_EQ(APIConfig::Models::allSTT().first(), APIConfig::Models::nova2());
    EXPECT_EQ(APIConfig::Models::allLLM().first(), APIConfig::Models::gpt4oMini());
}
