#include "LoopbackHttpServer.h"

#include "ReadyDeadline.h"

#include <QTcpServer>

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {

// Headers the server library adds to each request it parsed; no client sent them.
bool isServerPseudoHeader(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string text(const QByteArray& bytes)
{
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

struct LoopbackHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    QList<RecordedRequest> requests;
    QList<ScriptedReply> queue;
    ScriptedReply standing{.body = "{}"};

    // Waits for `duration`, or less when the server is being stopped; returns false in that case.
    bool pause(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, duration, [this] { return stopping; });
    }

    ScriptedReply record(const httplib::Request& request)
    {
        RecordedRequest recorded;
        recorded.method = bytes(request.method);
        const std::string::size_type question = request.target.find('?');
        recorded.path = bytes(request.target.substr(0, question));
        if (question != std::string::npos)
            recorded.query = bytes(request.target.substr(question + 1));
        for (const auto& [name, value] : request.headers) {
            if (!isServerPseudoHeader(name))
                recorded.headers.append({bytes(name), bytes(value)});
        }
        recorded.body = bytes(request.body);

        std::lock_guard lock(mutex);
        requests.append(std::move(recorded));
        return queue.isEmpty() ? standing : queue.takeFirst();
    }

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        const ScriptedReply reply = record(request);
        // Answer uncompressed: the library would compress for a client that accepts it, which
        // costs seconds on a reply of megabytes and holds streamed chunks back until the end. The
        // library owns the request object and lets its handler change it.
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
        if (reply.delay.count() > 0 && !pause(reply.delay))
            return;
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(text(name), text(value));
        if (reply.chunks.isEmpty()) {
            response.set_content(text(reply.body), text(reply.contentType));
            return;
        }
        response.set_chunked_content_provider(
            text(reply.contentType), [this, reply](std::size_t, httplib::DataSink& sink) {
                for (qsizetype i = 0; i < reply.chunks.size(); ++i) {
                    if (i > 0 && reply.chunkInterval.count() > 0 && !pause(reply.chunkInterval))
                        return false;
                    const QByteArray& chunk = reply.chunks[i];
                    if (!sink.write(chunk.constData(), std::size_t(chunk.size())))
                        return false;
                }
                if (reply.dropAfterChunks)
                    return false;
                sink.done();
                return true;
            });
    }
};

LoopbackHttpServer::LoopbackHttpServer() : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    const auto handler = [&state](const httplib::Request& request, httplib::Response& response) {
        state.answer(request, response);
    };
    state.server.Get(".*", handler);
    state.server.Post(".*", handler);
    state.server.Put(".*", handler);
    state.server.Delete(".*", handler);
    state.server.set_tcp_nodelay(true);
    state.server.set_keep_alive_max_count(100000);
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0)
        throw std::runtime_error("the loopback server could not bind a port");
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    // Clients can connect from here on: the socket listens once it is bound. stop() only reaches a
    // server that is already running; one stopped before it runs would run on, and the destructor
    // would wait for it for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readyDeadlineMs);
    while (!state.server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(state.server.is_running()) << "the loopback server's thread did not start serving";
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    m_state->server.stop();
    m_state->thread.join();
}

int LoopbackHttpServer::port() const
{
    return m_state->port;
}

QString LoopbackHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_state->port);
}

void LoopbackHttpServer::setReply(ScriptedReply reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->standing = std::move(reply);
}

void LoopbackHttpServer::enqueueReply(ScriptedReply reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->queue.append(std::move(reply));
}

QList<LoopbackHttpServer::RecordedRequest> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

LoopbackHttpServer::RecordedRequest LoopbackHttpServer::lastRequest() const
{
    std::lock_guard lock(m_state->mutex);
    EXPECT_FALSE(m_state->requests.isEmpty()) << "the server received no request";
    return m_state->requests.isEmpty() ? RecordedRequest() : m_state->requests.last();
}

qsizetype LoopbackHttpServer::requestCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests.size();
}

void LoopbackHttpServer::clearRequests()
{
    std::lock_guard lock(m_state->mutex);
    m_state->requests.clear();
}

int LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free loopback port");
    const int port = probe.serverPort();
    probe.close();
    return port;
}

namespace {

auto findHeader(const LoopbackHttpServer::Headers& headers, const QByteArray& name)
{
    return std::find_if(headers.cbegin(), headers.cend(),
                        [&name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

QByteArray LoopbackHttpServer::RecordedRequest::header(const QByteArray& name) const
{
    const auto found = findHeader(headers, name);
    return found == headers.cend() ? QByteArray() : found->second;
}

bool LoopbackHttpServer::RecordedRequest::hasHeader(const QByteArray& name) const
{
    return findHeader(headers, name) != headers.cend();
}

QByteArrayList LoopbackHttpServer::RecordedRequest::clientHeaderNames() const
{
    static const QByteArrayList stackHeaders = {
        "host", "content-length", "connection", "accept-encoding", "accept-language", "user-agent"};
    QByteArrayList names;
    for (const auto& header : headers) {
        const QByteArray name = header.first.toLower();
        if (!stackHeaders.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

LoopbackHttpServer::ScriptedReply replyWith(int status, QByteArray body, QByteArray contentType)
{
    return {.status = status, .contentType = std::move(contentType), .body = std::move(body)};
}
