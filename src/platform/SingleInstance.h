#pragma once

#include <functional>

// The program runs once per user and display: every process of the program on a display hears the
// hotkey, so a second one would record and paste each dictation again. A later launch hands over to
// the running process and ends.
class SingleInstance {
public:
    enum class Claim {
        // This process is the one instance.
        taken,
        // Another process is, and it was asked to come forward.
        handedOver,
        // Another process is, but it could not be reached.
        unanswered,
    };

    virtual ~SingleInstance() = default;

    // Makes this process the one instance; or, when another process of the program already is, asks
    // that one to come forward.
    virtual Claim claim() = 0;
    // Runs `handler` on the main thread each time a later launch hands over to this process.
    virtual void setHandOverHandler(std::function<void()> handler) = 0;
};
