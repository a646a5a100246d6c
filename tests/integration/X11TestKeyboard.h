#pragma once

#include "ReadyDeadline.h"

#include <QTest>

#include <algorithm>
#include <vector>

// Xlib defines macros (Status, Bool) that Qt's headers must not see: include this after them.
// clang-format off
#include "platform/linux/X11Support.h"
#include <X11/extensions/XTest.h>
// clang-format on

// Types on the X server's keyboard through XTest, over a connection of the test's own.
class TestKeyboard {
public:
    TestKeyboard() : m_display(x11::openDisplay()) {}
    // A test that stops half-way leaves no key held on the shared server.
    ~TestKeyboard()
    {
        while (!m_held.empty())
            release(m_held.back());
    }
    TestKeyboard(const TestKeyboard&) = delete;
    TestKeyboard& operator=(const TestKeyboard&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    void press(KeySym symbol)
    {
        fake(symbol, True);
        m_held.push_back(symbol);
    }
    void release(KeySym symbol)
    {
        fake(symbol, False);
        std::erase(m_held, symbol);
    }

    // Presses the keys in order and releases them in reverse.
    void tap(const std::vector<KeySym>& symbols)
    {
        for (const KeySym symbol : symbols)
            press(symbol);
        for (auto symbol = symbols.rbegin(); symbol != symbols.rend(); ++symbol)
            release(*symbol);
    }

    // Whether the X server has the key down, whoever pressed it.
    bool isDown(KeySym symbol) const
    {
        char keys[32] = {};
        XQueryKeymap(m_display.get(), keys);
        const KeyCode key = XKeysymToKeycode(m_display.get(), symbol);
        return (keys[key / 8] >> (key % 8)) & 1;
    }

    Window focus() const
    {
        Window window = None;
        int revertTo = 0;
        XGetInputFocus(m_display.get(), &window, &revertTo);
        return window;
    }

    // Gives the focus to `window` once it is on screen, and tells whether it has it.
    bool focusOn(Window window)
    {
        return QTest::qWaitFor(
            [&] {
                if (focus() == window)
                    return true;
                XWindowAttributes attributes;
                x11::ErrorTrap trap(m_display.get());
                if (XGetWindowAttributes(m_display.get(), window, &attributes) && attributes.map_state == IsViewable)
                    XSetInputFocus(m_display.get(), window, RevertToParent, CurrentTime);
                trap.finish();
                return false;
            },
            readyDeadlineMs);
    }

    // While this client holds the keyboard, the window manager's own key bindings stay inactive.
    bool grab()
    {
        const int result = XGrabKeyboard(m_display.get(), DefaultRootWindow(m_display.get()), False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime);
        XSync(m_display.get(), False);
        return result == GrabSuccess;
    }
    void ungrab()
    {
        XUngrabKeyboard(m_display.get(), CurrentTime);
        XSync(m_display.get(), False);
    }

private:
    void fake(KeySym symbol, Bool down)
    {
        XTestFakeKeyEvent(m_display.get(), XKeysymToKeycode(m_display.get(), symbol), down, CurrentTime);
        // The server has handled the key, and sent its raw events, once the sync returns.
        XSync(m_display.get(), False);
    }

    x11::DisplayPtr m_display;
    std::vector<KeySym> m_held;
};
