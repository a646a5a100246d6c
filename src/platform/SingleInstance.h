#pragma once

#include <functional>

// The program runs once per user session: every process of the program hears the hotkey, so a second
// one would record and paste each dictation again. A later launch hands over to the running process
// and ends.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    // Makes this process the session's one instance and returns true; or, when another process of
    // the program already is, asks that one to come forward and returns false.
    virtual bool claim() = 0;
    // Runs `handler` on the main thread each time a later launch hands over to this process.
    virtual void setHandOverHandler(std::function<void()> handler) = 0;
};
