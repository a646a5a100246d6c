/*
 * Reads the recording state and today's count from AppState on every call, and re-announces the
 * state's signals under its own names. It caches the hotkey name and the hovered row key. The
 * hotkey name is worked out at construction and again on each settings change, and
 * hotkeyTextChanged goes out only when the name differs. The hover key is also handed to the scene
 * list, so its rows can draw themselves hovered.
 */
#include "ui/statusitem/MenuBarPopoverModel.h"

#include "core/AppState.h"
#include "core/KeyLabels.h"

MenuBarPopoverModel::MenuBarPopoverModel(AppState& appState, QObject* parent)
    : QObject(parent), m_appState(appState), m_scenes(appState), m_hotkeyText(hotkeyTextFor(appState.settings()))
{
    connect(&appState, &AppState::isRecordingChanged, this, &MenuBarPopoverModel::isRecordingChanged);
    connect(&appState, &AppState::todayInputCountChanged, this, &MenuBarPopoverModel::countTextChanged);
    // Settings change for many reasons; comparing the new name with the cached one keeps edits to
    // other settings from announcing a new hotkey.
    connect(&appState, &AppState::settingsChanged, this, [this] {
        QString text = hotkeyTextFor(m_appState.settings());
        if (text == m_hotkeyText)
            return;
        m_hotkeyText = std::move(text);
        Q_EMIT hotkeyTextChanged();
    });
}

bool MenuBarPopoverModel::isRecording() const
{
    return m_appState.isRecording();
}

QString MenuBarPopoverModel::statusText() const
{
    return isRecording() ? QStringLiteral("Recording...") : QStringLiteral("Ready");
}

QColor MenuBarPopoverModel::recordingColor()
{
    return QColor(255, 59, 48);
}

QColor MenuBarPopoverModel::readyColor()
{
    return QColor(52, 199, 89);
}

QColor MenuBarPopoverModel::statusColor() const
{
    return isRecording() ? recordingColor() : readyColor();
}

QString MenuBarPopoverModel::hotkeyText() const
{
    return m_hotkeyText;
}

QString MenuBarPopoverModel::hotkeyTextFor(const AppSettings& settings)
{
    // Also names a combination that only an edited settings file holds, as the presets are named.
    return KeyLabels::hotkey(settings.hotkeyKeyCode, settings.hotkeyModifiers);
}

QString MenuBarPopoverModel::countText() const
{
    return QString::number(m_appState.todayInputCount()) + QStringLiteral(" inputs today");
}

void MenuBarPopoverModel::setHoveredItem(const QString& key)
{
    // Setting the same key again does nothing, so repeated enter events emit no signal and the
    // scene list repaints no rows.
    if (key == m_hoveredItem)
        return;
    m_hoveredItem = key;
    m_scenes.setHoveredKey(key);
    Q_EMIT hoveredItemChanged();
}

void MenuBarPopoverModel::enterRow(const QString& hoverKey)
{
    setHoveredItem(hoverKey);
}

void MenuBarPopoverModel::leaveRow(const QString& hoverKey)
{
    if (hoverKey == m_hoveredItem)
        setHoveredItem(QString());
}

void MenuBarPopoverModel::chooseScene(int row)
{
    // A row outside the list yields nothing and leaves the current scene as it is.
    if (const std::optional<Scene> scene = m_scenes.sceneAt(row))
        m_appState.setCurrentScene(*scene);
}

void MenuBarPopoverModel::openSettings()
{
    Q_EMIT settingsRequested();
}

void MenuBarPopoverModel::openHistory()
{
    Q_EMIT historyRequested();
}

void MenuBarPopoverModel::quit()
{
    Q_EMIT quitRequested();
}
