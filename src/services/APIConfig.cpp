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

const QString& APIConfig::deepgramBaseURL()
{
    static const QString value = QStringLiteral(SONDREL_DEEPGRAM_BASE_URL);
    return value;
}

const QString& APIConfig::deepgramSTTEndpoint()
{
    static const QString value = deepgramSTTEndpoint(deepgramBaseURL());
    return value;
}

QString APIConfig::deepgramSTTEndpoint(const QString& baseURL)
{
    return endpoint(baseURL, listenPath);
}

const QString& APIConfig::openRouterBaseURL()
{
    static const QString value = QStringLiteral(SONDREL_OPENROUTER_BASE_URL);
    return value;
}

const QString& APIConfig::chatEndpoint()
{
    static const QString value = chatEndpoint(openRouterBaseURL());
    return value;
}

QString APIConfig::chatEndpoint(const QString& baseURL)
{
    return endpoint(baseURL, chatPath);
}

const QString& APIConfig::modelsEndpoint()
{
    static const QString value = modelsEndpoint(openRouterBaseURL());
    return value;
}

QString APIConfig::modelsEndpoint(const QString& baseURL)
{
    return endpoint(baseURL, modelsPath);
}

const QString& APIConfig::openRouterChatEndpoint()
{
    static const QString value = chatEndpoint();
    return value;
}

#define SONDREL_MODEL(name, identifier)                                                                                \
    const QString& APIConfig::Models::name()                                                                           \
    {                                                                                                                  \
        static const QString value = QStringLiteral(identifier);                                                       \
        return value;                                                                                                  \
    }

SONDREL_MODEL(nova2, "nova-2")
SONDREL_MODEL(nova2General, "nova-2-general")
SONDREL_MODEL(whisper, "whisper")
SONDREL_MODEL(whisperLarge, "whisper-large")
SONDREL_MODEL(gpt4oMini, "openai/gpt-4o-mini")
SONDREL_MODEL(claudeHaiku, "anthropic/claude-3-haiku")
SONDREL_MODEL(deepseekChat, "deepseek/deepseek-chat")
SONDREL_MODEL(gpt4o, "openai/gpt-4o")
SONDREL_MODEL(claude35Sonnet, "anthropic/claude-3.5-sonnet")

#undef SONDREL_MODEL

const QStringList& APIConfig::Models::allSTT()
{
    static const QStringList value = {nova2(), nova2General(), whisper(), whisperLarge()};
    return value;
}

const QStringList& APIConfig::Models::allLLM()
{
    static const QStringList value = {gpt4oMini(), claudeHaiku(), deepseekChat(), gpt4o(), claude35Sonnet()};
    return value;
}
