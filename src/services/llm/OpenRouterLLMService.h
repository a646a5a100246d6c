#pragma once

#include "services/APIConfig.h"
#include "services/ServiceHttp.h"
#include "services/llm/OpenRouterRecords.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

// Rewrites a text with a language model through the chat-completion service: the prompt goes as the
// system message, the text as the user message. Also offers the same request streamed and the
// service's model list. Failures are thrown: LLMError for what the service or the key got wrong,
// PlatformError for the transfer and a reply that does not decode.
//
// The object only keeps what it was given; it is cheap to make one per dictation.
class OpenRouterLLMService {
public:
    using ChunkHandler = std::function<void(const QString&)>;

    OpenRouterLLMService(QString apiKey, QString baseURL, QNetworkAccessManager& network,
                         std::chrono::milliseconds timeout = ServiceHttp::defaultTimeout);
    virtual ~OpenRouterLLMService() = default;

    // The content of the reply's first choice exactly as received, or `text` itself when the reply
    // holds no choice.
    [[nodiscard]] virtual QCoro::Task<QString> processWithPrompt(QString text, QString prompt,
                                                                 QString model = APIConfig::Models::gpt4oMini());

    // The same request with the reply streamed: each piece of generated text goes to `onChunk` as
    // its line arrives, on the calling thread, and the whole text is returned at the end. A reply
    // other than 200 fails with invalidResponse, its body unread.
    [[nodiscard]] virtual QCoro::Task<QString> processWithPromptStreaming(QString text, QString prompt, QString model,
                                                                          ChunkHandler onChunk);
    [[nodiscard]] QCoro::Task<QString> processWithPromptStreaming(QString text, QString prompt, ChunkHandler onChunk)
    {
        return processWithPromptStreaming(std::move(text), std::move(prompt), APIConfig::Models::gpt4oMini(),
                                          std::move(onChunk));
    }

    // The models the service offers, in the order of its reply. The reply's status is not looked at;
    // a body that is not a model list fails to decode.
    [[nodiscard]] virtual QCoro::Task<QList<OpenRouterModel>> getAvailableModels();

private:
    QNetworkRequest authorizedRequest(const QString& endpoint) const;
    ServiceHttp::ReplyPtr sendChat(const QString& text, const QString& prompt, const QString& model, bool stream) const;

    QString m_apiKey;
    QString m_baseURL;
    QNetworkAccessManager* m_network;
    std::chrono::milliseconds m_timeout;
};
