#include "app/WindowSlot.h"

WindowSlot::~WindowSlot()
{
    // Nothing of the window is running when its owner goes.
    delete m_window.release();
}

void WindowSlot::DeleteLater::operator()(HostWindow* window) const
{
    // The window may be the one whose view is asking for this (the onboarding's completion).
    window->close();
    window->deleteLater();
}

HostWindow* WindowSlot::open(const Builder& build)
{
    if (!m_window || !m_window->isShown()) {
        m_window.reset(build().release());
        if (m_window)
            m_window->centre();
    }
    if (m_window)
        m_window->bringForward();
    return m_window.get();
}

void WindowSlot::clear()
{
    m_window.reset();
}
