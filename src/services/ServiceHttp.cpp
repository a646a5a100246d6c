#include "services/ServiceHttp.h"

#include "services/PlatformError.h"

#include <QDir>

#include <algorithm>
#include <coroutine>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace ServiceHttp {

namespace {

// Suspends the awaiting coroutine until `reply` emits `signal` or finishes, whichever comes first.
// It does not suspend at all when `ready` is already true.
template <typename Signal> class ReplyEvent {
public:
    ReplyEvent(QNetworkReply& reply, Signal signal, bool ready) : m_reply(&reply), m_signal(signal), m_ready(ready) {}

    bool await_ready() const noexcept { return m_ready; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        const auto resume = [this, waiting] {
            QObject::disconnect(m_signalConnection);
            QObject::disconnect(m_finishedConnection);
            waiting.resume();
        };
        m_signalConnection = QObject::connect(m_reply, m_signal, m_reply, resume);
        m_finishedConnection = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
    }

    void await_resume() const noexcept {}

private:
    QNetworkReply* m_reply;
    Signal m_signal;
    bool m_ready;
    QMetaObject::Connection m_signalConnection;
    QMetaObject::Connection m_finishedConnection;
};

// Errors that QNetworkReply derives from the reply's HTTP status: the exchange itself worked.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           error == QNetworkReply::ProxyAuthenticationRequiredError;
}

} // namespace

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, INT_MAX)));
    return request;
}

void sendWithoutDelay(const QUrl& url)
{
    const int port = url.port(url.scheme() == u"https" ? 443 : 80);
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const int fd = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        int type = 0;
        socklen_t typeSize = sizeof type;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_storage peer{};
        socklen_t peerSize = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        int peerPort = -1;
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
        if (peerPort != port)
            continue;
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
}

bool hasControlCharacter(const QString& key)
{
    return std::any_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<int> statusCode(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

bool failedBeneathHttp(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    return !statusCode(reply) || !isStatusError(error);
}

void throwIfFailedBeneathHttp(const QNetworkReply& reply)
{
    if (!failedBeneathHttp(reply))
        return;
    // The transfer time-out aborts the reply, which then reports "Operation canceled". The clients
    // never cancel a reply they still wait for, so that report means the time-out, and says so.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        throw PlatformError(PlatformError::Domain::Network, QNetworkReply::TimeoutError,
                            QStringLiteral("The request timed out"));
    throw PlatformError(PlatformError::Domain::Network, reply.error(), reply.errorString());
}

QCoro::Task<Reply> receive(ReplyPtr reply)
{
    co_await ReplyEvent(*reply, &QNetworkReply::finished, reply->isFinished());
    throwIfFailedBeneathHttp(*reply);
    co_return Reply{statusCode(*reply), reply->readAll()};
}

QCoro::Task<std::optional<int>> receiveHead(QNetworkReply& reply)
{
    while (!statusCode(reply) && !reply.isFinished())
        co_await ReplyEvent(reply, &QNetworkReply::metaDataChanged, false);
    // Once the head is there, a later failure belongs to reading the body.
    if (!statusCode(reply))
        throwIfFailedBeneathHttp(reply);
    co_return statusCode(reply);
}

QCoro::Task<> moreBody(QNetworkReply& reply)
{
    co_await ReplyEvent(reply, &QIODevice::readyRead, reply.bytesAvailable() > 0 || reply.isFinished());
}

} // namespace ServiceHttp
