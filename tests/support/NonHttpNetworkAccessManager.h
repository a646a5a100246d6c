#pragma once

#include <QNetworkAccessManager>
#include <QUrl>

// A network access manager whose replies do not come from an HTTP server: every request is answered
// from a data: URL holding `body`, without a status code and without an error.
class NonHttpNetworkAccessManager final : public QNetworkAccessManager {
public:
    explicit NonHttpNetworkAccessManager(QByteArray body = "{}") : m_body(std::move(body)) {}

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest&, QIODevice*) override
    {
        const QUrl url(QStringLiteral("data:application/json;base64,") + QString::fromLatin1(m_body.toBase64()));
        return QNetworkAccessManager::createRequest(GetOperation, QNetworkRequest(url), nullptr);
    }

private:
    QByteArray m_body;
};
