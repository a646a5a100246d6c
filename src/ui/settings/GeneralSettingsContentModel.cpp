#include "ui/settings/GeneralSettingsContentModel.h"

#include "ui/settings/SettingsViewModel.h"

#include <algorithm>

GeneralSettingsContentModel::GeneralSettingsContentModel(SettingsViewModel* shell, QObject* parent)
    : SettingsPageModel(parent), m_languagePicker(*this, &AppSettings::sttLanguage,
                                                  {{QStringLiteral("Chinese"), QStringLiteral("zh")},
                                                   {QStringLiteral("English"), QStringLiteral("en")},
                                                   {QStringLiteral("Multi (Mixed)"), QStringLiteral("multi")},
                                                   {QStringLiteral("Japanese"), QStringLiteral("ja")},
                                                   {QStringLiteral("Korean"), QStringLiteral("ko")}})
{
    setShell(shell);
}

void GeneralSettingsContentModel::appear(SettingsViewModel& shell, QObject& context)
{
    AppState& state = shell.appState();
    connect(&state, &AppState::todayInputCountChanged, &context, [this] { Q_EMIT todayInputCountChanged(); });
    connect(&state, &AppState::currentSceneChanged, &context, [this] { Q_EMIT currentSceneChanged(); });
    Q_EMIT todayInputCountChanged();
    Q_EMIT currentSceneChanged();
}

QString GeneralSettingsContentModel::countText() const
{
    const AppState* const state = appState();
    return QString::number(state ? state->todayInputCount() : 0);
}

qreal GeneralSettingsContentModel::progress() const
{
    const AppState* const state = appState();
    return state ? std::min(1.0, qreal(state->todayInputCount()) / 100) : 0;
}

QString GeneralSettingsContentModel::currentSceneIcon() const
{
    const AppState* const state = appState();
    return state ? state->currentScene().icon : QString();
}

QString GeneralSettingsContentModel::currentSceneName() const
{
    const AppState* const state = appState();
    return state ? state->currentScene().name : QString();
}

bool GeneralSettingsContentModel::playSounds() const
{
    return settings().playSounds;
}

void GeneralSettingsContentModel::setPlaySounds(bool on)
{
    writeSettings([on](AppSettings& settings) { settings.playSounds = on; });
}

bool GeneralSettingsContentModel::showPreviewBeforeInsert() const
{
    return settings().showPreviewBeforeInsert;
}

void GeneralSettingsContentModel::setShowPreviewBeforeInsert(bool on)
{
    writeSettings([on](AppSettings& settings) { settings.showPreviewBeforeInsert = on; });
}

bool GeneralSettingsContentModel::autoDetectScene() const
{
    return settings().autoDetectScene;
}

void GeneralSettingsContentModel::setAutoDetectScene(bool on)
{
    writeSettings([on](AppSettings& settings) { settings.autoDetectScene = on; });
}
