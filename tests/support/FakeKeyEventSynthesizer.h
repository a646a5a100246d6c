#pragma once

#include "platform/KeyEventSynthesizer.h"

#include <QList>

#include <chrono>
#include <functional>

// Records the key events it was asked to post, with their times on `clock` (the steady clock unless
// the test sets another). With `failEvents` no event can be made; `onEvent` runs after each recorded
// event.
class FakeKeyEventSynthesizer final : public KeyEventSynthesizer {
public:
    struct Event {
        enum class Kind { paste, character };
        Kind kind;
        bool keyDown;
        QString character;
        std::chrono::steady_clock::time_point at;
    };

    bool isAvailable() const override { return available; }
    bool postPasteKey(bool keyDown) override { return record({Event::Kind::paste, keyDown, {}, {}}); }
    bool postCharacterKey(const QString& character, bool keyDown) override
    {
        return record({Event::Kind::character, keyDown, character, {}});
    }

    bool available = true;
    bool failEvents = false;
    std::function<void(const Event&)> onEvent;
    std::function<std::chrono::steady_clock::time_point()> clock = [] {
        return std::chrono::steady_clock::now();
    };
    QList<Event> events;

private:
    bool record(Event event)
    {
        if (failEvents)
            return false;
        event.at = clock();
        events.append(event);
        if (onEvent)
            onEvent(event);
        return true;
    }
};
