#pragma once

#include <QString>

#include <functional>

// The floating prompt that asks the user to paste a text that waits on the pasteboard. The views
// implement it; the clipboard-only text inserter shows it.
class PastePrompt {
public:
    virtual ~PastePrompt() = default;

    // Shows `text` in place of whatever the prompt shows, and returns at once; callable from any
    // thread. `onDismiss`, when given, runs on the main thread if this showing ends by itself (its
    // timer or its close button), not when hide() or a later show ends it.
    virtual void show(const QString& text, std::function<void()> onDismiss) = 0;
    // Hides the prompt and returns at once; callable from any thread.
    virtual void hide() = 0;
};
