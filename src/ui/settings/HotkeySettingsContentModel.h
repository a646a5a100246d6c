#pragma once

#include "ui/settings/HotkeyPresetListModel.h"
#include "ui/settings/SceneShortcutListModel.h"
#include "ui/settings/SettingsPageModel.h"

#include <QString>

#include <optional>

// The Hotkey page: the current record hotkey, the four presets, how a dictation is made and the
// first five scenes. Choosing a preset writes its key code and modifiers into the settings, saves
// them and posts "HotkeyChanged", so that the hotkey monitor listens for the new key before the
// choice returns.
class HotkeySettingsContentModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hotkeyDisplay READ hotkeyDisplay NOTIFY hotkeyDisplayChanged)
    Q_PROPERTY(HotkeyPresetListModel* presets READ presets CONSTANT)
    Q_PROPERTY(SceneShortcutListModel* sceneShortcuts READ sceneShortcuts CONSTANT)

public:
    explicit HotkeySettingsContentModel(SettingsViewModel* shell = nullptr, QObject* parent = nullptr);

    // The label of the current hotkey, read from the settings when the page appears: the Fn preset's
    // ("Right Ctrl") until a preset's combination is found there.
    QString hotkeyDisplay() const { return m_hotkeyDisplay; }
    HotkeyPresetListModel* presets() { return &m_presets; }
    SceneShortcutListModel* sceneShortcuts() { return &m_sceneShortcuts; }

    // The label for the stored hotkey, or nothing when it names none of the presets: Fn alone, or
    // Space with Option, Control or Command, looked for in that order (other modifiers are ignored).
    static std::optional<QString> displayFor(quint16 keyCode, quint64 modifiers);

    // Makes the preset of this row the hotkey, also when it is the hotkey already.
    Q_INVOKABLE void choosePreset(int row);

Q_SIGNALS:
    void hotkeyDisplayChanged();

protected:
    void appear(SettingsViewModel& shell, QObject& context) override;

private:
    void updateHotkeyDisplay();
    void setHotkey(quint16 keyCode, quint64 modifiers, const QString& display);
    void setHotkeyDisplay(const QString& display);

    QString m_hotkeyDisplay;
    HotkeyPresetListModel m_presets;
    SceneShortcutListModel m_sceneShortcuts;
};
