#include "core/HotkeyPreset.h"

#include "platform/KeyEventMonitor.h"

QList<HotkeyPreset> HotkeyPreset::presets()
{
    return {
        {QStringLiteral("Fn"), KeyEvent::functionKeyCode, 0},
        {QStringLiteral("⌥ Space"), KeyEvent::spaceKeyCode, KeyEvent::optionFlag},
        {QStringLiteral("⌃ Space"), KeyEvent::spaceKeyCode, KeyEvent::controlFlag},
        {QStringLiteral("⌘ Space"), KeyEvent::spaceKeyCode, KeyEvent::commandFlag},
    };
}
