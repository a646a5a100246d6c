#pragma once

#include "platform/KeyEventSynthesizer.h"

#include <memory>

class SyntheticKeyEvents;

// Posts key events through the X server's XTest extension, on a connection of its own. The paste
// shortcut is Control+V. Characters that no key of the current layout types directly are typed
// through spare key codes (codes without symbols), mapped to those characters until the synthesizer
// goes away. Every event it sends is noted in `ownEvents` first, so that the key monitor sharing
// them hears none of them; without that record a monitor takes them for the user's.
class XTestKeyEventSynthesizer final : public KeyEventSynthesizer {
public:
    explicit XTestKeyEventSynthesizer(SyntheticKeyEvents& ownEvents);
    XTestKeyEventSynthesizer();
    ~XTestKeyEventSynthesizer() override;
    XTestKeyEventSynthesizer(const XTestKeyEventSynthesizer&) = delete;
    XTestKeyEventSynthesizer& operator=(const XTestKeyEventSynthesizer&) = delete;

    bool isAvailable() const override;
    // Modifiers the user holds (from the hotkey, say) are released before the key goes down, so that
    // the application sees Control+V and nothing else. After the key came up, those the user still
    // holds, as the monitor sharing `ownEvents` saw it, go down again; with no monitor listening, all.
    bool postPasteKey(bool keyDown) override;
    bool postCharacterKey(const QString& character, bool keyDown) override;

    class Connection;

private:
    std::unique_ptr<SyntheticKeyEvents> m_unsharedEvents;
    std::unique_ptr<Connection> m_connection;
};
