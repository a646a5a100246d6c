/*
 * Adds the record card, the microphone level and a shorter count text to the shared popover model,
 * reading each value from AppState on every call. The constructor forwards the base's recording
 * and hotkey signals as recordCardChanged, and the state's level signal as audioLevelChanged. A
 * tap on the card only emits a request, and the banner only opens a link.
 */
#include "ui/statusitem/MenuBarPopoverAppStoreModel.h"

#include "core/AppState.h"
#include "platform/UrlOpener.h"
#include "ui/design/DesignAnimations.h"
#include "ui/pasteprompt/PastePromptPresenter.h"
// The presenter's header reads its card through a pointer of this type.
#include "ui/pasteprompt/PastePromptViewModel.h"

MenuBarPopoverAppStoreModel::MenuBarPopoverAppStoreModel(AppState& appState, UrlOpener& urlOpener, QObject* parent)
    : MenuBarPopoverModel(appState, parent), m_appState(appState), m_urlOpener(urlOpener)
{
    // The title, subtitle and symbol all read isRecording, and the subtitle also reads the hotkey,
    // so a change to either must refresh the whole card.
    connect(this, &MenuBarPopoverModel::isRecordingChanged, this, &MenuBarPopoverAppStoreModel::recordCardChanged);
    connect(this, &MenuBarPopoverModel::hotkeyTextChanged, this, &MenuBarPopoverAppStoreModel::recordCardChanged);
    connect(&appState, &AppState::audioLevelChanged, this, &MenuBarPopoverAppStoreModel::audioLevelChanged);
}

QString MenuBarPopoverAppStoreModel::recordTitle() const
{
    return isRecording() ? QStringLiteral("Recording...") : QStringLiteral("Click to Record");
}

QString MenuBarPopoverAppStoreModel::recordSubtitle() const
{
    // Names the hotkey the settings hold, as the other popover's badge does.
    return isRecording() ? QStringLiteral("Tap to stop") : QStringLiteral("Or press %1 key").arg(hotkeyText());
}

QString MenuBarPopoverAppStoreModel::recordSymbol() const
{
    return isRecording() ? QStringLiteral("stop.fill") : QStringLiteral("mic.fill");
}

float MenuBarPopoverAppStoreModel::audioLevel() const
{
    return m_appState.audioLevel();
}

QString MenuBarPopoverAppStoreModel::todayText() const
{
    // This text announces itself through the base's countTextChanged, because both count texts
    // read the same count.
    return QString::number(m_appState.todayInputCount()) + QStringLiteral(" today");
}

AnimationToken MenuBarPopoverAppStoreModel::pulseAnimation()
{
    return {1200, DesignAnimations::easeInOut()};
}

void MenuBarPopoverAppStoreModel::tapRecordCard()
{
    if (isRecording())
        Q_EMIT stopRecordRequested();
    else
        Q_EMIT recordRequested();
}

void MenuBarPopoverAppStoreModel::openFullVersionDownload()
{
    m_urlOpener.open(PastePromptPresenter::fullVersionDownloadUrl());
}
