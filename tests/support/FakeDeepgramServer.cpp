#include "FakeDeepgramServer.h"

#include "models/QtJson.h"

#include <nlohmann/json.hpp>

FakeDeepgramServer::FakeDeepgramServer()
{
    setReply(transcriptReply(QStringLiteral("Hello from the loopback service.")));
}

LoopbackHttpServer::ScriptedReply FakeDeepgramServer::transcriptReply(const QString& transcript)
{
    const nlohmann::json alternative = {{"transcript", transcript}, {"confidence", 0.98}};
    const nlohmann::json body = {
        {"metadata", {{"request_id", "00000000-0000-0000-0000-000000000000"}}},
        {"results", {{"channels", nlohmann::json::array({{{"alternatives", nlohmann::json::array({alternative})}}})}}},
    };
    return {.body = QByteArray::fromStdString(body.dump())};
}
