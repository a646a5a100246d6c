#pragma once

#include "core/AppSettings.h"
#include "core/Scene.h"

#include <QList>
#include <QObject>
#include <QString>

class Clock;
class KeychainService;
class SystemLog;
class UserDefaults;

// The one shared state of the program, used on the main thread only. Every assignment of a property
// is announced, also when the value is unchanged; an in-place change through modifySettings() or
// modifyScenes() is one announcement.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording WRITE setIsRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(float audioLevel READ audioLevel WRITE setAudioLevel NOTIFY audioLevelChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing WRITE setIsProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(
        QString lastTranscription READ lastTranscription WRITE setLastTranscription NOTIFY lastTranscriptionChanged)
    Q_PROPERTY(
        QString lastProcessedText READ lastProcessedText WRITE setLastProcessedText NOTIFY lastProcessedTextChanged)
    Q_PROPERTY(Scene currentScene READ currentScene WRITE setCurrentScene NOTIFY currentSceneChanged)
    Q_PROPERTY(QList<Scene> scenes READ scenes WRITE setScenes NOTIFY scenesChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(qint64 todayInputCount READ todayInputCount NOTIFY todayInputCountChanged)

public:
    static constexpr const char* scenesKey = "scenes";
    // Where a stored scene list of which no scene could be read is kept, before the scene list is
    // stored again. A later, different one goes under this key followed by 2, 3...
    static constexpr const char* unreadableScenesKey = "scenesUnreadable";
    static constexpr const char* dailyCountKeyPrefix = "todayInputCount_";

    // Loads the settings and the scenes, moves legacy API keys into the key store and loads
    // today's count. A stored scene that cannot be read is left out and logged.
    AppState(UserDefaults& defaults, KeychainService& keychain, const Clock& clock, SystemLog& log,
             QObject* parent = nullptr);

    bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool recording);
    float audioLevel() const { return m_audioLevel; }
    void setAudioLevel(float level);
    bool isProcessing() const { return m_isProcessing; }
    void setIsProcessing(bool processing);
    QString lastTranscription() const { return m_lastTranscription; }
    void setLastTranscription(const QString& text);
    QString lastProcessedText() const { return m_lastProcessedText; }
    void setLastProcessedText(const QString& text);
    Scene currentScene() const { return m_currentScene; }
    void setCurrentScene(const Scene& scene);

    // The scene list is kept across launches: every change is stored.
    QList<Scene> scenes() const { return m_scenes; }
    void setScenes(const QList<Scene>& scenes);
    template <typename Change> void modifyScenes(Change&& change)
    {
        change(m_scenes);
        scenesDidChange();
    }

    AppSettings settings() const { return m_settings; }
    void setSettings(const AppSettings& settings);
    template <typename Change> void modifySettings(Change&& change)
    {
        change(m_settings);
        Q_EMIT settingsChanged();
    }
    // Writes the current settings record to the user defaults.
    void saveSettings();

    qint64 todayInputCount() const { return m_todayInputCount; }

    // Brings todayInputCount to the current day.
    void checkDateChange();
    // Counts one completed dictation for today.
    void incrementInputCount();

Q_SIGNALS:
    void isRecordingChanged();
    void audioLevelChanged();
    void isProcessingChanged();
    void lastTranscriptionChanged();
    void lastProcessedTextChanged();
    void currentSceneChanged();
    void scenesChanged();
    void settingsChanged();
    void todayInputCountChanged();

private:
    void blankMigratedKeys(bool openRouterStored, bool deepgramStored);
    void loadTodayStats();
    QString dateKey() const;
    qint64 storedCount(const QString& dateKey) const;
    void scenesDidChange();

    UserDefaults& m_defaults;
    const Clock& m_clock;

    bool m_isRecording = false;
    float m_audioLevel = 0;
    bool m_isProcessing = false;
    QString m_lastTranscription;
    QString m_lastProcessedText;
    QList<Scene> m_scenes;
    Scene m_currentScene;
    AppSettings m_settings;
    qint64 m_todayInputCount = 0;
    QString m_lastDateKey;
};
