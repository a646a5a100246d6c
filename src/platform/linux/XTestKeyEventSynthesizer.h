#pragma once

#include "platform/KeyEventSynthesizer.h"

#include <memory>

// Posts key events through the X server's XTest extension, on a connection of its own. The paste
// shortcut is Control+V. Characters that no key of the current layout types directly are typed
// through spare key codes (codes without symbols), mapped to those characters until the synthesizer
// goes away.
class XTestKeyEventSynthesizer final : public KeyEventSynthesizer {
public:
    XTestKeyEventSynthesizer();
    ~XTestKeyEventSynthesizer() override;
    XTestKeyEventSynthesizer(const XTestKeyEventSynthesizer&) = delete;
    XTestKeyEventSynthesizer& operator=(const XTestKeyEventSynthesizer&) = delete;

    bool isAvailable() const override;
    // Modifiers the user still holds (from the hotkey, say) are released before the key goes down
    // and pressed again after it came up, so that the application sees Control+V and nothing else.
    bool postPasteKey(bool keyDown) override;
    bool postCharacterKey(const QString& character, bool keyDown) override;

    class Connection;

private:
    std::unique_ptr<Connection> m_connection;
};
