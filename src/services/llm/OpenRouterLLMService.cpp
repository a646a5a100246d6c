/*
 * Sends chat-completion and model-list requests to the service at the configured base URL and
 * turns their replies into text or model lists. authorizedRequest checks the key and adds the
 * bearer header. sendChat builds the JSON body, with the prompt as the system message and the text
 * as the user message, and posts it. processWithPrompt awaits the whole body, while
 * processWithPromptStreaming reads the body as it arrives, splits it into lines and adds up each
 * event's piece of text.
 */
#include "services/llm/OpenRouterLLMService.h"

#include "services/JsonFields.h"
#include "services/llm/LLMError.h"
#include "services/llm/LineSplitter.h"

#include <QNetworkAccessManager>

namespace {

using nlohmann::json;

// One entry of the request's messages array, such as {"role": "user", "content": text}.
json chatMessage(const char* role, const QString& content)
{
    return json{{"role", role}, {"content", content}};
}

} // namespace

OpenRouterLLMService::OpenRouterLLMService(QString apiKey, QString baseURL, QNetworkAccessManager& network,
                                           std::chrono::milliseconds timeout)
    : m_apiKey(std::move(apiKey)), m_baseURL(std::move(baseURL)), m_network(&network), m_timeout(timeout)
{
}

// Both the chat and the model-list requests come through here, so each one refuses a key with a
// control character before it can reach a header.
QNetworkRequest OpenRouterLLMService::authorizedRequest(const QString& endpoint) const
{
    if (ServiceHttp::hasControlCharacter(m_apiKey))
        throw LLMError::apiKeyInvalid();
    QNetworkRequest request = ServiceHttp::makeRequest(QUrl(endpoint), m_timeout);
    request.setRawHeader("Authorization", "Bearer " + m_apiKey.toUtf8());
    return request;
}

ServiceHttp::ReplyPtr OpenRouterLLMService::sendChat(const QString& text, const QString& prompt, const QString& model,
                                                     bool stream) const
{
    // Only chat requests check for an empty key; getAvailableModels goes straight to
    // authorizedRequest.
    if (m_apiKey.isEmpty())
        throw LLMError::apiKeyMissing();
    QNetworkRequest request = authorizedRequest(APIConfig::chatEndpoint(m_baseURL));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("HTTP-Referer", "Sondrel/1.0");
    request.setRawHeader("X-Title", "Sondrel Mac App");

    json body = json::object();
    body["model"] = model;
    body["messages"] = json::array({chatMessage("system", prompt), chatMessage("user", text)});
    body["temperature"] = 0.3;
    body["max_tokens"] = 2000;
    // The stream member is added only when streaming; a whole-reply request leaves it out instead
    // of sending false.
    if (stream)
        body["stream"] = true;
    return ServiceHttp::ReplyPtr(m_network->post(request, QByteArray::fromStdString(body.dump())));
}

QCoro::Task<QString> OpenRouterLLMService::processWithPrompt(QString text, QString prompt, QString model)
{
    const ServiceHttp::Reply reply = co_await ServiceHttp::receive(sendChat(text, prompt, model, false));
    // No status code means the reply did not come back as HTTP at all.
    if (!reply.statusCode)
        throw LLMError::invalidResponse();
    if (*reply.statusCode != 200) {
        // A failed reply first tries the service's error body, so its message reaches the user; a
        // body that does not decode falls back to the bare status code.
        if (const auto error = JsonFields::tryDecodeRecord<OpenRouterErrorResponse>(reply.body))
            throw LLMError::apiError(error->error.message);
        throw LLMError::httpError(*reply.statusCode);
    }
    const auto response = JsonFields::decodeRecord<ChatCompletionResponse>(reply.body, "ChatCompletionResponse");
    // A reply such as {"choices": []} gives back the input text unchanged.
    co_return response.choices.isEmpty() ? text : response.choices.first().message.content;
}

QCoro::Task<QString> OpenRouterLLMService::processWithPromptStreaming(QString text, QString prompt, QString model,
                                                                      ChunkHandler onChunk)
{
    const ServiceHttp::ReplyPtr reply = sendChat(text, prompt, model, true);
    // Only the status line and headers are awaited here; a non-200 reply is aborted so its body is
    // not downloaded.
    if (co_await ServiceHttp::receiveHead(*reply) != 200) {
        reply->abort();
        throw LLMError::invalidResponse();
    }

    QString fullText;
    LineSplitter lines;
    // Each pass takes in what has arrived, handles every complete line, then either ends or waits
    // for more of the body.
    for (;;) {
        lines.append(reply->readAll());
        const bool finished = reply->isFinished();
        // After a dropped connection the unterminated rest is not a line.
        const bool complete = finished && !ServiceHttp::failedBeneathHttp(*reply);
        // While `complete` is false, a last line without its terminator stays buffered until more
        // bytes or the end arrive.
        while (const std::optional<QByteArray> line = lines.nextLine(complete)) {
            if (!line->startsWith("data: "))
                continue;
            // "data: {...}" loses its six-byte prefix, leaving the event's JSON.
            const QByteArray payload = line->sliced(6);
            // The end marker stops the transfer without waiting for the connection to close.
            if (payload == "[DONE]") {
                reply->abort();
                co_return fullText;
            }
            // Bytes that are not UTF-8 become replacement characters rather than losing the event.
            const auto chunk = JsonFields::tryDecodeRecord<StreamChunk>(QString::fromUtf8(payload).toUtf8());
            // Events that do not decode, have no choice or carry no content add nothing to the
            // text.
            if (!chunk || chunk->choices.isEmpty() || !chunk->choices.first().delta.content)
                continue;
            const QString piece = *chunk->choices.first().delta.content;
            fullText += piece;
            if (onChunk)
                onChunk(piece);
        }
        if (finished) {
            // The body ended without the end marker: a transfer failure is thrown, otherwise the
            // text gathered so far is returned.
            ServiceHttp::throwIfFailedBeneathHttp(*reply);
            co_return fullText;
        }
        co_await ServiceHttp::moreBody(*reply);
    }
}

QCoro::Task<QList<OpenRouterModel>> OpenRouterLLMService::getAvailableModels()
{
    // No status check here: an error body fails in decodeRecord.
    const ServiceHttp::Reply reply = co_await ServiceHttp::receive(
        ServiceHttp::ReplyPtr(m_network->get(authorizedRequest(APIConfig::modelsEndpoint(m_baseURL)))));
    co_return JsonFields::decodeRecord<ModelsResponse>(reply.body, "ModelsResponse").data;
}
