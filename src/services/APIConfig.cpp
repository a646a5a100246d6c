#include "services/APIConfig.h"

// The build sets both base addresses (see this folder's CMakeLists.txt).
#ifndef SONDREL_DEEPGRAM_BASE_URL
#error "SONDREL_DEEPGRAM_BASE_URL is not defined"
#endif
#ifndef SONDREL_OPENROUTER_BASE_URL
#error "SONDREL_OPENROUTER_BASE_URL is not defined"
#endif

namespace {

// The endpoints are the base text followed by the path text; neither side adds or removes a "/".
QString endpoint(const QString& baseURL, QLatin1StringView path)
{
    return baseURL + path;
}

constexpr QLatin1StringView listenPath("/listen");
constexpr QLatin1StringView chatPath("/chat/completions");
constexpr QLatin1StringView modelsPath("/models");

} // namespace

// Each constant is made once, on first use; a function-local static is initialised thread-safely.
#define SONDREL_CONSTANT(Type, function, ...)                                                                          \
    const Type& function()                                                                                             \
    {                                                                                                                  \
        static const Type value = __VA_ARGS__;                                                                         \
        return value;                                                                                                  \
    }

SONDREL_CONSTANT(QString, APIConfig::deepgramBaseURL, QStringLiteral(SONDREL_DEEPGRAM_BASE_URL))
SONDREL_CONSTANT(QString, APIConfig::deepgramSTTEndpoint, deepgramSTTEndpoint(deepgramBaseURL()))
SONDREL_CONSTANT(QString, APIConfig::openRouterBaseURL, QStringLiteral(SONDREL_OPENROUTER_BASE_URL))
SONDREL_CONSTANT(QString, APIConfig::chatEndpoint, chatEndpoint(openRouterBaseURL()))
SONDREL_CONSTANT(QString, APIConfig::modelsEndpoint, modelsEndpoint(openRouterBaseURL()))
SONDREL_CONSTANT(QString, APIConfig::openRouterChatEndpoint, chatEndpoint())
SONDREL_CONSTANT(QString, APIConfig::deepgramKeyPageURL, QStringLiteral("https://console.deepgram.com/signup"))
SONDREL_CONSTANT(QString, APIConfig::openRouterKeyPageURL, QStringLiteral("https://openrouter.ai/settings/keys"))

SONDREL_CONSTANT(QString, APIConfig::Models::nova2, QStringLiteral("nova-2"))
SONDREL_CONSTANT(QString, APIConfig::Models::nova2General, QStringLiteral("nova-2-general"))
SONDREL_CONSTANT(QString, APIConfig::Models::whisper, QStringLiteral("whisper"))
SONDREL_CONSTANT(QString, APIConfig::Models::whisperLarge, QStringLiteral("whisper-large"))
SONDREL_CONSTANT(QString, APIConfig::Models::gpt4oMini, QStringLiteral("openai/gpt-4o-mini"))
SONDREL_CONSTANT(QString, APIConfig::Models::claudeHaiku, QStringLiteral("anthropic/claude-3-haiku"))
SONDREL_CONSTANT(QString, APIConfig::Models::deepseekChat, QStringLiteral("deepseek/deepseek-chat"))
SONDREL_CONSTANT(QString, APIConfig::Models::gpt4o, QStringLiteral("openai/gpt-4o"))
SONDREL_CONSTANT(QString, APIConfig::Models::claude35Sonnet, QStringLiteral("anthropic/claude-3.5-sonnet"))

SONDREL_CONSTANT(QStringList, APIConfig::Models::allSTT, {nova2(), nova2General(), whisper(), whisperLarge()})
SONDREL_CONSTANT(QStringList, APIConfig::Models::allLLM,
                 {gpt4oMini(), claudeHaiku(), deepseekChat(), gpt4o(), claude35Sonnet()})

#undef SONDREL_CONSTANT

QString APIConfig::deepgramSTTEndpoint(const QString& baseURL)
{
    return endpoint(baseURL, listenPath);
}

QString APIConfig::chatEndpoint(const QString& baseURL)
{
    return endpoint(baseURL, chatPath);
}

QString APIConfig::modelsEndpoint(const QString& baseURL)
{
    return endpoint(baseURL, modelsPath);
}
