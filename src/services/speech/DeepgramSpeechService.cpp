#include "services/speech/DeepgramSpeechService.h"

#include "platform/BackgroundWork.h"
#include "platform/SystemLog.h"
#include "platform/Utf8.h"
#include "services/JsonFields.h"
#include "services/LocalFile.h"
#include "services/LogExcerpt.h"
#include "services/PlatformError.h"
#include "services/speech/DeepgramRecords.h"
#include "services/speech/SpeechError.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace {

// What a query value may carry literally besides the unreserved characters. "&", "=", "+", "#" and
// "%" are always escaped: unescaped, "AT&T" would split into two items and "C++" would reach the
// service as "C  ". ":" stays literal, as the service reads "term:boost".
constexpr char literalInQueryValue[] = "!$'()*,;:@/?";

QByteArray queryValue(const QString& text)
{
    return text.toUtf8().toPercentEncoding(literalInQueryValue);
}

// The items before the keywords; the keywords' items follow as they are.
QByteArray listenQueryHead(const QString& model, const std::optional<QString>& language)
{
    return "model=" + queryValue(model) +
           "&smart_format=true&punctuate=true&language=" + queryValue(language.value_or(QStringLiteral("zh")));
}

// Reads the whole file on a background thread, so a long recording does not hold up the caller's thread.
[[nodiscard]] QCoro::Task<QByteArray> readWholeFile(QUrl url)
{
    // Named rather than a temporary in the co_await: GCC 12 destroys a lambda temporary's captures
    // twice when it is part of the awaited expression.
    QFuture<QByteArray> reading = runInBackground([path = url.toLocalFile()] { return LocalFile::read(path); });
    try {
        co_return co_await reading;
    } catch (const PlatformError& error) {
        throw PlatformError(PlatformError::Domain::File, error.code(),
                            QStringLiteral("Cannot read %1: %2").arg(url.toDisplayString(), error.description()));
    }
}

QString firstTranscript(const DeepgramResponse& response)
{
    if (!response.results || response.results->channels.isEmpty())
        return {};
    const auto& alternatives = response.results->channels.first().alternatives;
    return alternatives.isEmpty() ? QString() : alternatives.first().transcript;
}

} // namespace

DeepgramSpeechService::KeywordQuery::KeywordQuery(const QList<Keyword>& keywords) : m_size(keywords.size())
{
    for (const Keyword& keyword : keywords) {
        const qint64 boost = std::clamp<qint64>(keyword.boost, 1, 5);
        m_encoded += "&keywords=" + queryValue(keyword.term + u':' + QString::number(boost));
    }
}

DeepgramSpeechService::DeepgramSpeechService(QString apiKey, const QString& baseURL, QNetworkAccessManager& network,
                                             SystemLog& log, std::chrono::milliseconds timeout)
    : m_apiKey(std::move(apiKey)), m_endpoint(APIConfig::deepgramSTTEndpoint(baseURL)), m_network(&network),
      m_log(&log), m_timeout(timeout)
{
}

QCoro::Task<QString> DeepgramSpeechService::transcribe(QUrl audioURL, QString model, std::optional<QString> language,
                                                       KeywordQuery keywords)
{
    // Everything the call needs of the object is taken before its first suspension.
    SystemLog& log = *m_log;
    // The file is read off this thread; the manager may be gone by the time it is in memory.
    const QPointer<QNetworkAccessManager> network(m_network);

    log.write(QStringLiteral("[STT] Starting transcription for: ") + audioURL.fileName());
    if (m_apiKey.isEmpty()) {
        log.write(QStringLiteral("[STT] ❌ Deepgram API key is empty! Get one at ") + SpeechError::consoleURL());
        throw SpeechError::apiKeyMissing();
    }
    if (ServiceHttp::hasControlCharacter(m_apiKey)) {
        log.write(QStringLiteral("[STT] ❌ Deepgram API key contains a control character"));
        throw SpeechError::apiKeyInvalid();
    }
    log.write(QStringLiteral("[STT] Using Deepgram model: ") + model);
    if (!keywords.isEmpty())
        log.write(QStringLiteral("[STT] Using %1 custom keywords").arg(keywords.size()));

    // The query is encoded already and needs no correcting: the tolerant parse takes it as it is and
    // skips the strict mode's validating pass over some hundred kilobytes.
    QUrl url(m_endpoint);
    url.setQuery(QString::fromLatin1(listenQueryHead(model, language) + keywords.encoded()), QUrl::TolerantMode);
    QNetworkRequest request = ServiceHttp::makeRequest(url, m_timeout);
    request.setRawHeader("Authorization", "Token " + m_apiKey.toUtf8());
    request.setRawHeader("Content-Type", getMimeType(audioURL).toUtf8());

    const QByteArray audio = co_await readWholeFile(audioURL);
    if (!network)
        throw PlatformError(PlatformError::Domain::Network, QNetworkReply::OperationCanceledError,
                            QStringLiteral("The network access manager was destroyed before the request was sent"));
    log.write(QStringLiteral("[STT] Audio file size: %1 bytes, sending request...").arg(audio.size()));
    ServiceHttp::sendWithoutDelay(url);
    const ServiceHttp::Reply reply =
        co_await ServiceHttp::receive(ServiceHttp::ReplyPtr(network->post(request, audio)));

    if (!reply.statusCode) {
        log.write(QStringLiteral("[STT] ❌ Invalid response (not HTTP)"));
        throw SpeechError::invalidResponse();
    }
    const int status = *reply.statusCode;
    log.write(QStringLiteral("[STT] Response status: %1").arg(status));

    if (status == 200) {
        const QString transcript =
            firstTranscript(JsonFields::decodeRecord<DeepgramResponse>(reply.body, "DeepgramResponse"));
        log.write(QStringLiteral("[STT] ✅ Transcription result: ") + LogExcerpt::of(transcript));
        co_return transcript;
    }

    if (decodeUtf8(reply.body))
        log.write(QStringLiteral("[STT] ❌ Error response: ") + LogExcerpt::of(QByteArrayView(reply.body)));
    // Any JSON object decodes, since both of its fields are optional.
    if (const auto error = JsonFields::tryDecodeRecord<DeepgramErrorResponse>(reply.body))
        throw SpeechError::apiError(error->errMsg.value_or(QStringLiteral("Unknown error")));
    throw SpeechError::httpError(status);
}

QString DeepgramSpeechService::getMimeType(const QUrl& audioURL) const
{
    const QString extension = QFileInfo(audioURL.path()).suffix().toLower();
    if (extension == u"m4a")
        return QStringLiteral("audio/m4a");
    if (extension == u"wav")
        return QStringLiteral("audio/wav");
    if (extension == u"webm")
        return QStringLiteral("audio/webm");
    // "mp3" and everything else.
    return QStringLiteral("audio/mpeg");
}
