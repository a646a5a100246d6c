#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

// What the two service clients share of an HTTP exchange over QNetworkAccessManager.
namespace ServiceHttp {

// A request gives up when this long passes without any progress.
inline constexpr std::chrono::milliseconds defaultTimeout{60'000};

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// A request for `url` with the platform's default cache policy that is abandoned when `timeout`
// passes without progress.
QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout);

// Lets the kept-open connections to `url`'s port send what is written to them at once. The network
// stack writes a request's head with the first 16 KiB of its body and the rest in further writes;
// with the send delay (Nagle's algorithm) on, the kernel holds such a later write until the server
// acknowledges the first, and a server that delays its acknowledgements (as most do) stalls every
// request after the first on a connection by up to 40 ms. The manager gives no access to its
// sockets, so this turns the delay off on each TCP socket of the process connected to that port
// (on a service's port, the service clients' own connections). Called before a request is posted.
void sendWithoutDelay(const QUrl& url);

// Whether `key` holds a control character (a line break, a tab, NUL...). Such a key must never be
// written into a header: it would end the header line and let the rest pose as headers of its own.
bool hasControlCharacter(const QString& key);

// Whether the exchange failed beneath HTTP (no connection, time-out, dropped connection), as
// opposed to a reply that arrived with an error status.
bool failedBeneathHttp(const QNetworkReply& reply);

// Throws the platform's transport error when the exchange failed beneath HTTP.
void throwIfFailedBeneathHttp(const QNetworkReply& reply);

// The HTTP status of the reply, or nothing when the reply did not come from an HTTP server.
std::optional<int> statusCode(const QNetworkReply& reply);

struct Reply {
    std::optional<int> statusCode; // absent when the reply is not an HTTP reply
    QByteArray body;
};

// Waits for the whole reply. A transport failure throws PlatformError; a reply with any status is
// returned as it is.
[[nodiscard]] QCoro::Task<Reply> receive(ReplyPtr reply);

// Waits until the reply's head has arrived, or the exchange has ended, and returns the status as
// statusCode() does. A transport failure before any head arrived throws PlatformError.
[[nodiscard]] QCoro::Task<std::optional<int>> receiveHead(QNetworkReply& reply);

// Waits until the reply has more body bytes to read or has ended.
[[nodiscard]] QCoro::Task<> moreBody(QNetworkReply& reply);

} // namespace ServiceHttp
