#pragma once

#include <QString>
#include <QtGlobal>

// How this desktop names keys to the user. The settings keep their own units (key code 63 for the
// hotkey key, the Option, Control, Shift and Command bits); X11 cannot see a laptop's Fn key, so key
// code 63 listens to Right Control, and Option, Control and Command are Alt, Ctrl and Super here.
class KeyLabels {
public:
    // "Ctrl", "Alt", "Shift" or "Super" for one modifier bit; empty for any other value.
    static QString modifier(quint64 flag);
    // "Right Ctrl" for the hotkey key 63, "Space" for 49, else "Key " and the code.
    static QString key(quint16 keyCode);
    // The modifiers held, as Ctrl, Alt, Shift and Super in that order, then the key, joined by single
    // spaces: "Right Ctrl", "Alt Space". Bits that name no modifier are left out.
    static QString hotkey(quint16 keyCode, quint64 modifiers);
    // The modifiers as in hotkey(), then a key given by its text: "Super 1".
    static QString shortcut(quint64 modifiers, const QString& key);
    // The modifier of the paste shortcut that the program sends: its Command-V is Ctrl+V here.
    static QString pasteModifier();
};
