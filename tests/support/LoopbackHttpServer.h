#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <utility>

// An HTTP server on 127.0.0.1, on a port the system picks, that answers on its own threads. It
// records every request it receives and answers with what the test scripted: the next queued reply
// if there is one, else the standing reply (200 with an empty JSON object until the test sets one).
// Paths are not routed: the test checks the recorded path.
class LoopbackHttpServer {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct RecordedRequest {
        QByteArray method;
        QByteArray path;  // as sent, still percent-encoded
        QByteArray query; // the raw text after "?", empty without one
        Headers headers;  // as received, in the order of their names
        QByteArray body;

        // The value of the first header with this name, whatever its letter case; empty when none.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
        // The names, lower-cased and sorted, of the headers the client set itself: all but those
        // the network stack adds to every request (host, length, connection, encodings, agent).
        QByteArrayList clientHeaderNames() const;
    };

    struct ScriptedReply {
        int status = 200;
        QByteArray contentType = "application/json";
        Headers headers;
        QByteArray body;
        // How long the server waits before it answers at all.
        std::chrono::milliseconds delay{0};
        // When not empty, the body goes out in chunked transfer encoding, one chunk per entry,
        // `chunkInterval` apart, and `body` is not used. Replies are never compressed.
        QList<QByteArray> chunks;
        std::chrono::milliseconds chunkInterval{0};
        // Closes the connection after the chunks without ending the body, as a dropped connection.
        bool dropAfterChunks = false;
    };

    LoopbackHttpServer();
    virtual ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT"
    QString origin() const;

    // The reply to every request that finds the queue empty.
    void setReply(ScriptedReply reply);
    // A reply for one request, used before the standing one, in the order queued.
    void enqueueReply(ScriptedReply reply);

    QList<RecordedRequest> requests() const;
    // The last request received; fails the test when there was none.
    RecordedRequest lastRequest() const;
    qsizetype requestCount() const;
    // Forgets the requests received so far (a long run would otherwise keep every body).
    void clearRequests();

    // A port on 127.0.0.1 on which nothing listens, for connections that must be refused.
    static int closedPort();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A reply with this status and body and nothing else scripted.
LoopbackHttpServer::ScriptedReply replyWith(int status, QByteArray body, QByteArray contentType = "application/json");
