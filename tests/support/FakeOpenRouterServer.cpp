#include "FakeOpenRouterServer.h"

#include "models/QtJson.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

FakeOpenRouterServer::FakeOpenRouterServer()
{
    setReply(completionReply(QStringLiteral("Rewritten by the loopback model.")));
}

LoopbackHttpServer::ScriptedReply FakeOpenRouterServer::completionReply(const QString& content)
{
    const json body = {
        {"id", "gen-loopback"},
        {"model", "openai/gpt-4o-mini"},
        {"choices",
         json::array(
             {{{"index", 0}, {"finish_reason", "stop"}, {"message", {{"role", "assistant"}, {"content", content}}}}})},
        {"usage", {{"prompt_tokens", 12}, {"completion_tokens", 7}, {"total_tokens", 19}}},
    };
    return {.body = QByteArray::fromStdString(body.dump())};
}

QByteArray FakeOpenRouterServer::streamEvent(const std::optional<QString>& content)
{
    json delta = json::object();
    if (content)
        delta["content"] = *content;
    const json chunk = {{"id", "gen-loopback"}, {"choices", json::array({{{"index", 0}, {"delta", delta}}})}};
    return "data: " + QByteArray::fromStdString(chunk.dump()) + "\n\n";
}

LoopbackHttpServer::ScriptedReply FakeOpenRouterServer::streamReply(const QStringList& pieces)
{
    ScriptedReply reply{.contentType = "text/event-stream"};
    for (const QString& piece : pieces)
        reply.chunks.append(streamEvent(piece));
    reply.chunks.append("data: [DONE]\n\n");
    return reply;
}
