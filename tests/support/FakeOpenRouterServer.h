#pragma once

#include "LoopbackHttpServer.h"

#include <QString>
#include <QStringList>

#include <optional>

// The chat-completion service on a loopback port. The client's base URL is baseURL(); chat requests
// arrive at "/api/v1/chat/completions" and the model list at "/api/v1/models".
class FakeOpenRouterServer final : public LoopbackHttpServer {
public:
    // Answers every request with a completion of "Rewritten by the loopback model." until told otherwise.
    FakeOpenRouterServer();

    QString baseURL() const { return origin() + QStringLiteral("/api/v1"); }

    // A successful chat reply with one choice whose message holds `content`.
    static ScriptedReply completionReply(const QString& content);
    // One "data: " event line of a streamed completion, with the delta's content (none: no member).
    static QByteArray streamEvent(const std::optional<QString>& content);
    // A streamed completion: one event per piece, each in its own chunk, then "data: [DONE]".
    static ScriptedReply streamReply(const QStringList& pieces);
};
