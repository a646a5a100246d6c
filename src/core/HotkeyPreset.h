#pragma once

#include <QList>
#include <QString>

// A record hotkey the user can choose: a key code and the modifier keys that must be held with it,
// in the units the settings record stores.
struct HotkeyPreset {
    // As this desktop names the keys (KeyLabels).
    QString name;
    quint16 keyCode = 0;
    quint64 modifiers = 0;

    // The Fn key alone (heard as Right Control), then Space with Option, Control or Command: named
    // "Right Ctrl", "Alt Space", "Ctrl Space" and "Super Space", in that order.
    static QList<HotkeyPreset> presets();

    friend bool operator==(const HotkeyPreset&, const HotkeyPreset&) = default;
};
