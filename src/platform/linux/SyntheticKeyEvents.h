#pragma once

#include <QList>
#include <QtGlobal>

#include <deque>

// The key events this program sends itself through XTest, as the XTest synthesizer and the XInput2
// key monitor share them. The X server echoes every key event to the monitor as a raw event, and
// carries this program's synthetic keys on the same XTest device as any other client's, so only
// the exact events noted here tell our own apart from the user's.
//
// The synthesizer notes each event just before it sends it. The monitor drops the raw events that
// match the oldest notes, in order, so that the hotkey logic never hears them and its view of the
// keyboard stays the user's; from that view the synthesizer learns which keys the user still holds.
// The composition root makes one and hands it to both (one monitor at most); it outlives them.
// Key codes are X key codes. Main thread only.
class SyntheticKeyEvents {
public:
    // What the listening key monitor offers the synthesizer.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Reads every event the server sent it before this call. False when it cannot do so now (it
        // is handling an event already).
        virtual bool catchUp() = 0;
        // Whether the user holds the key, going by the events that were not noted here.
        virtual bool userHolds(quint8 keycode) const = 0;
    };

    // The synthesizer's side. The first note after a settle() has the listener read everything the
    // server sent it so far.
    void note(quint8 keycode, bool press);
    // Once the noted events reached the server: the listener reads their echoes, and notes left over
    // after that had none (the server makes none for a modifier pressed while it is down).
    void settle();
    // The keys among `keycodes` that the user holds, as the listener saw them when it last caught up
    // (settle() makes it catch up). With no monitor listening nothing can tell: all of them.
    QList<quint8> heldByUser(const QList<quint8>& keycodes) const;

    // The monitor's side. The listener is set while the monitor watches the keyboard.
    void setListener(Listener* listener);
    void removeListener(const Listener* listener);
    // Whether a raw key event is the echo of the oldest note, which it then uses up.
    bool takeEcho(quint8 keycode, bool press);

private:
    struct Note {
        quint8 keycode;
        bool press;
    };

    std::deque<Note> m_notes;
    Listener* m_listener = nullptr;
};
