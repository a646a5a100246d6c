#include "platform/linux/SyntheticKeyEvents.h"

void SyntheticKeyEvents::note(quint8 keycode, bool press)
{
    // Keys the user pressed before this batch, still unread, could otherwise pass for its echoes.
    if (m_notes.empty() && m_listener)
        m_listener->catchUp();
    m_notes.push_back({keycode, press});
}

void SyntheticKeyEvents::settle()
{
    // A listener already reading goes on to the echoes still queued: the notes must wait for them.
    if (m_listener && !m_listener->catchUp())
        return;
    m_notes.clear();
}

QList<quint8> SyntheticKeyEvents::heldByUser(const QList<quint8>& keycodes) const
{
    if (!m_listener)
        return keycodes;
    QList<quint8> held;
    for (const quint8 keycode : keycodes) {
        if (m_listener->userHolds(keycode))
            held.append(keycode);
    }
    return held;
}

void SyntheticKeyEvents::setListener(Listener* listener)
{
    m_listener = listener;
}

void SyntheticKeyEvents::removeListener(const Listener* listener)
{
    if (m_listener == listener)
        m_listener = nullptr;
}

bool SyntheticKeyEvents::takeEcho(quint8 keycode, bool press)
{
    // Only the oldest note can match: the server handles our events in the order we sent them, and a
    // key of the user's that happens to equal a later note must still get through.
    if (m_notes.empty() || m_notes.front().keycode != keycode || m_notes.front().press != press)
        return false;
    m_notes.pop_front();
    return true;
}
