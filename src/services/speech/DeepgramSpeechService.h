#pragma once

#include "services/APIConfig.h"
#include "services/ServiceHttp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class SystemLog;

// Turns one recorded audio file into text through the speech-to-text service: the whole file goes
// as the body of one listen request, with the model, the language, the formatting options and one
// boost per vocabulary keyword in the query. Failures are thrown: SpeechError for what the service
// or the key got wrong, PlatformError for the file, the transfer and a reply that does not decode.
//
// The object only keeps what it was given; it is cheap to make one per dictation. It writes its
// "[STT]" lines to `log`.
class DeepgramSpeechService {
public:
    struct Keyword {
        QString term;
        qint64 boost = 0;
    };

    // The keyword items of the listen query, percent-encoded once. A caller that sends the same keywords
    // with every dictation keeps one and hands it over each time.
    class KeywordQuery {
    public:
        // No default constructor: a call that passes "{}" as the keywords means the empty list.
        explicit KeywordQuery(const QList<Keyword>& keywords);

        qsizetype size() const { return m_size; }
        bool isEmpty() const { return m_size == 0; }
        // "&keywords=term:boost" for each keyword, in order, or nothing.
        const QByteArray& encoded() const { return m_encoded; }

    private:
        QByteArray m_encoded;
        qsizetype m_size = 0;
    };

    DeepgramSpeechService(QString apiKey, const QString& baseURL, QNetworkAccessManager& network, SystemLog& log,
                          std::chrono::milliseconds timeout = ServiceHttp::defaultTimeout);
    virtual ~DeepgramSpeechService() = default;

    // The transcript of the first alternative of the first channel, exactly as received; the empty
    // text when the reply holds none. `language` absent asks for "zh".
    [[nodiscard]] virtual QCoro::Task<QString> transcribe(QUrl audioURL, QString model, std::optional<QString> language,
                                                          KeywordQuery keywords);
    [[nodiscard]] QCoro::Task<QString> transcribe(QUrl audioURL, QString model, std::optional<QString> language,
                                                  const QList<Keyword>& keywords = {})
    {
        return transcribe(std::move(audioURL), std::move(model), std::move(language), KeywordQuery(keywords));
    }
    [[nodiscard]] QCoro::Task<QString> transcribe(QUrl audioURL, std::optional<QString> language,
                                                  const QList<Keyword>& keywords = {})
    {
        return transcribe(std::move(audioURL), APIConfig::Models::nova2(), std::move(language), keywords);
    }

private:
    // The Content-Type of the audio file, chosen by its extension.
    virtual QString getMimeType(const QUrl& audioURL) const;

    QString m_apiKey;
    QString m_endpoint;
    QNetworkAccessManager* m_network;
    SystemLog* m_log;
    std::chrono::milliseconds m_timeout;
};
