#include "core/AppState.h"

#include "core/KeychainService.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"
#include "services/LogExcerpt.h"

#include <limits>
#include <stdexcept>

namespace {

// Keeps the stored value of a scene list that gave no scene under the first "scenesUnreadable" key
// that is free or already holds it, and returns that key. A list kept earlier is never overwritten:
// it may hold scenes the user has not made again since.
QString keepUnreadableScenes(UserDefaults& defaults, const QVariant& stored)
{
    const QString base = QString::fromLatin1(AppState::unreadableScenesKey);
    for (int number = 1;; ++number) {
        QString key = number == 1 ? base : base + QString::number(number);
        const QVariant kept = defaults.value(key);
        // The same list, kept at an earlier launch that stored no scenes after it.
        if (kept == stored)
            return key;
        if (!kept.isValid()) {
            defaults.setValue(key, stored);
            return key;
        }
    }
}

// The scenes of the stored list that can be read, each on its own; a scene left out is logged. Throws
// when the list gives no scene although it holds some, saying why.
QList<Scene> readableScenes(const QVariant& stored, SystemLog& log)
{
    if (stored.typeId() != QMetaType::QByteArray)
        throw std::runtime_error("it is a value of type " + std::string(stored.typeName()));
    const Scene::DecodedList decoded = Scene::decodeList(stored.toByteArray());
    const qsizetype count = decoded.scenes.size() + decoded.skipped.size();
    if (decoded.scenes.isEmpty() && count > 0) {
        throw std::runtime_error(QStringLiteral("none of its %1 scenes could be read, the first: %2")
                                     .arg(QString::number(count), decoded.skipped.first().reason)
                                     .toStdString());
    }
    // The next change of the scenes stores the list without them: the log keeps each as it was stored.
    for (const Scene::DecodedList::Skipped& skipped : decoded.skipped) {
        log.write(QStringLiteral("[AppState] Skipped stored scene %1 of %2 (%3): %4")
                      .arg(QString::number(skipped.index + 1), QString::number(count), skipped.reason,
                           LogExcerpt::of(QByteArrayView(skipped.json))));
    }
    return decoded.scenes;
}

// The stored scenes that can be read; the built-in scenes when none is stored or none can be read.
QList<Scene> loadScenes(UserDefaults& defaults, SystemLog& log)
{
    const QVariant stored = defaults.value(QString::fromLatin1(AppState::scenesKey));
    if (!stored.isValid())
        return Scene::defaultScenes();
    try {
        QList<Scene> scenes = readableScenes(stored, log);
        if (scenes.isEmpty())
            return Scene::defaultScenes();
        Scene::updateFormerBuiltInApps(scenes);
        return scenes;
    } catch (const std::exception& error) {
        const QString keptUnder = keepUnreadableScenes(defaults, stored);
        log.write(
            QStringLiteral("[AppState] Stored scenes unreadable (%1); kept under \"%2\", using the built-in scenes")
                .arg(LogExcerpt::of(QString::fromUtf8(error.what())), keptUnder));
        return Scene::defaultScenes();
    }
}

} // namespace

AppState::AppState(UserDefaults& defaults, KeychainService& keychain, const Clock& clock, SystemLog& log,
                   QObject* parent)
    : QObject(parent), m_defaults(defaults), m_clock(clock), m_scenes(loadScenes(defaults, log)),
      m_currentScene(m_scenes.first()), m_settings(AppSettings::load(defaults))
{
    const KeychainService::MigrationResult migrated = keychain.migrateFromUserDefaults(m_settings);
    blankMigratedKeys(migrated.holdsOpenRouterKey, migrated.holdsDeepgramKey);
    loadTodayStats();
}

// A legacy key field is blanked only once the key store holds a key for that service, so a machine
// whose store cannot be written keeps the record's copy instead of losing the key.
void AppState::blankMigratedKeys(bool openRouterStored, bool deepgramStored)
{
    const bool blankOpenRouter = openRouterStored && !m_settings.openRouterAPIKey.isEmpty();
    const bool blankDeepgram = deepgramStored && !m_settings.deepgramAPIKey.isEmpty();
    if (blankOpenRouter)
        modifySettings([](AppSettings& settings) { settings.openRouterAPIKey.clear(); });
    if (blankDeepgram)
        modifySettings([](AppSettings& settings) { settings.deepgramAPIKey.clear(); });
    if (blankOpenRouter || blankDeepgram)
        saveSettings();
}

void AppState::setIsRecording(bool recording)
{
    m_isRecording = recording;
    Q_EMIT isRecordingChanged();
}

void AppState::setAudioLevel(float level)
{
    m_audioLevel = level;
    Q_EMIT audioLevelChanged();
}

void AppState::setIsProcessing(bool processing)
{
    m_isProcessing = processing;
    Q_EMIT isProcessingChanged();
}

void AppState::setLastTranscription(const QString& text)
{
    m_lastTranscription = text;
    Q_EMIT lastTranscriptionChanged();
}

void AppState::setLastProcessedText(const QString& text)
{
    m_lastProcessedText = text;
    Q_EMIT lastProcessedTextChanged();
}

void AppState::setCurrentScene(const Scene& scene)
{
    m_currentScene = scene;
    Q_EMIT currentSceneChanged();
}

void AppState::setScenes(const QList<Scene>& scenes)
{
    m_scenes = scenes;
    scenesDidChange();
}

void AppState::scenesDidChange()
{
    m_defaults.setData(QString::fromLatin1(scenesKey), Scene::encodeList(m_scenes));
    Q_EMIT scenesChanged();
}

void AppState::setSettings(const AppSettings& settings)
{
    m_settings = settings;
    Q_EMIT settingsChanged();
}

void AppState::saveSettings()
{
    m_settings.save(m_defaults);
}

QString AppState::dateKey() const
{
    return m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
}

qint64 AppState::storedCount(const QString& key) const
{
    return m_defaults.integer(QString::fromLatin1(dailyCountKeyPrefix) + key).value_or(0);
}

void AppState::loadTodayStats()
{
    m_lastDateKey = dateKey();
    m_todayInputCount = storedCount(m_lastDateKey);
    Q_EMIT todayInputCountChanged();
}

void AppState::checkDateChange()
{
    const QString key = dateKey();
    if (key == m_lastDateKey)
        return;
    m_lastDateKey = key;
    m_todayInputCount = storedCount(key);
    Q_EMIT todayInputCountChanged();
}

void AppState::incrementInputCount()
{
    checkDateChange();
    if (m_todayInputCount < std::numeric_limits<qint64>::max())
        ++m_todayInputCount;
    Q_EMIT todayInputCountChanged();
    m_defaults.setInteger(QString::fromLatin1(dailyCountKeyPrefix) + dateKey(), m_todayInputCount);
}
