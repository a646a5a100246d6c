#pragma once

#include "LoopbackHttpServer.h"

#include <QString>

// The speech-to-text service on a loopback port. The client's base URL is baseURL(); the listen
// requests arrive at "/v1/listen".
class FakeDeepgramServer final : public LoopbackHttpServer {
public:
    // Answers every request with `transcript` until told otherwise.
    FakeDeepgramServer();

    QString baseURL() const { return origin() + QStringLiteral("/v1"); }

    // A successful reply whose first alternative of the first channel holds `transcript`.
    static ScriptedReply transcriptReply(const QString& transcript);
};
