#include "ui/settings/HotkeySettingsContentModel.h"

#include "core/KeyLabels.h"
#include "core/NotificationCenter.h"
#include "platform/KeyEventMonitor.h"
#include "ui/settings/SettingsViewModel.h"

HotkeySettingsContentModel::HotkeySettingsContentModel(SettingsViewModel* shell, QObject* parent)
    : SettingsPageModel(parent), m_hotkeyDisplay(KeyLabels::hotkey(KeyEvent::functionKeyCode, 0))
{
    m_presets.setActiveLabel(m_hotkeyDisplay);
    setShell(shell);
}

void HotkeySettingsContentModel::appear(SettingsViewModel& shell, QObject& context)
{
    AppState& state = shell.appState();
    connect(&state, &AppState::scenesChanged, &context, [this, &state] { m_sceneShortcuts.setScenes(state.scenes()); });
    m_sceneShortcuts.setScenes(state.scenes());
    updateHotkeyDisplay();
}

std::optional<QString> HotkeySettingsContentModel::displayFor(quint16 keyCode, quint64 modifiers)
{
    if (keyCode == KeyEvent::functionKeyCode && modifiers == 0)
        return KeyLabels::hotkey(keyCode, 0);
    if (keyCode != KeyEvent::spaceKeyCode)
        return std::nullopt;
    for (const quint64 flag : {KeyEvent::optionFlag, KeyEvent::controlFlag, KeyEvent::commandFlag})
        if (modifiers & flag)
            return KeyLabels::hotkey(keyCode, flag);
    return std::nullopt;
}

void HotkeySettingsContentModel::updateHotkeyDisplay()
{
    const AppSettings current = settings();
    if (const std::optional<QString> display = displayFor(current.hotkeyKeyCode, current.hotkeyModifiers))
        setHotkeyDisplay(*display);
}

void HotkeySettingsContentModel::choosePreset(int row)
{
    if (row < 0 || row >= m_presets.presets().size())
        return;
    const HotkeyPreset preset = m_presets.presets().at(row);
    setHotkey(preset.keyCode, preset.modifiers, preset.name);
}

void HotkeySettingsContentModel::setHotkey(quint16 keyCode, quint64 modifiers, const QString& display)
{
    AppState* const state = appState();
    if (!state)
        return;
    // Two changes in place, one save, then the news: whoever listens reads the saved record.
    state->modifySettings([keyCode](AppSettings& settings) { settings.hotkeyKeyCode = keyCode; });
    state->modifySettings([modifiers](AppSettings& settings) { settings.hotkeyModifiers = modifiers; });
    state->saveSettings();
    setHotkeyDisplay(display);
    shell()->notifications().post(QString::fromLatin1(NotificationCenter::hotkeyChanged));
}

void HotkeySettingsContentModel::setHotkeyDisplay(const QString& display)
{
    if (display == m_hotkeyDisplay)
        return;
    m_hotkeyDisplay = display;
    m_presets.setActiveLabel(display);
    Q_EMIT hotkeyDisplayChanged();
}
