#pragma once

#include <QString>

// Synthetic keyboard events, delivered to the application that has the keyboard focus as if typed.
class KeyEventSynthesizer {
public:
    virtual ~KeyEventSynthesizer() = default;

    // Whether the platform accepts synthetic events from this program at all.
    virtual bool isAvailable() const = 0;
    // The key of the paste shortcut going down or up, with the shortcut's modifier as the only
    // modifier in effect, whatever else the user holds. Returns false when no event could be made.
    virtual bool postPasteKey(bool keyDown) = 0;
    // A key going down or up that types one user-perceived character. Only the key-down carries the
    // character. Returns false when no event could be made.
    virtual bool postCharacterKey(const QString& character, bool keyDown) = 0;
};
