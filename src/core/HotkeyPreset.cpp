/*
 * Builds the fixed list of record-hotkey choices, naming each one from its key code and modifier
 * bits through KeyLabels, so that a choice's label always matches the pair it stores.
 */
#include "core/HotkeyPreset.h"

#include "core/KeyLabels.h"
#include "platform/KeyEventMonitor.h"

QList<HotkeyPreset> HotkeyPreset::presets()
{
    const auto preset = [](quint16 keyCode, quint64 modifiers) {
        return HotkeyPreset{KeyLabels::hotkey(keyCode, modifiers), keyCode, modifiers};
    };
    return {
        preset(KeyEvent::functionKeyCode, 0),
        preset(KeyEvent::spaceKeyCode, KeyEvent::optionFlag),
        preset(KeyEvent::spaceKeyCode, KeyEvent::controlFlag),
        preset(KeyEvent::spaceKeyCode, KeyEvent::commandFlag),
    };
}
