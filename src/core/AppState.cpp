#include "core/AppState.h"

#include "core/KeychainService.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <limits>

namespace {

QList<Scene> storedOrDefaultScenes(const UserDefaults& defaults)
{
    if (const auto stored = defaults.data(QString::fromLatin1(AppState::scenesKey)))
        if (auto scenes = Scene::decodeList(*stored))
            return *scenes;
    return Scene::defaultScenes();
}

} // namespace

AppState::AppState(UserDefaults& defaults, KeychainService& keychain, const Clock& clock, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_clock(clock),
      m_scenes(storedOrDefaultScenes(defaults)), m_currentScene(m_scenes.first()),
      m_settings(AppSettings::load(defaults))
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
