#pragma once

// The small floating window that shows a dictation's waveform and then its processing. It is made on
// its first showing and kept; it never takes the keyboard focus.
class RecordingOverlay {
public:
    virtual ~RecordingOverlay() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
};
