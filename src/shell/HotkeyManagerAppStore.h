#pragma once

#include "platform/KeyEventMonitor.h"

#include <QObject>

#include <functional>
#include <optional>

class SystemLog;

// A detector for the Fn key alone: one listen-only monitor of modifier changes, which needs the
// desktop's permission to watch every key. It reports the same two edges as HotkeyManager, each
// through a callback queued on the main thread. Main thread only; the key monitor must outlive it.
class HotkeyManagerAppStore {
public:
    using Callback = std::function<void()>;

    enum class TapAction { None, ReEnable, FnDown, FnUp };

    HotkeyManagerAppStore(SystemLog& log, KeyEventMonitor& monitor);
    ~HotkeyManagerAppStore();
    HotkeyManagerAppStore(const HotkeyManagerAppStore&) = delete;
    HotkeyManagerAppStore& operator=(const HotkeyManagerAppStore&) = delete;

    // Set by the owner before startListening(); read when the queued edge runs.
    const Callback& onKeyDown() const { return m_onKeyDown; }
    void setOnKeyDown(Callback callback) { m_onKeyDown = std::move(callback); }
    const Callback& onKeyUp() const { return m_onKeyUp; }
    void setOnKeyUp(Callback callback) { m_onKeyUp = std::move(callback); }

    // Whether watching every key is allowed, without asking the user.
    bool checkPermission() const;
    // Asks the user where the desktop can; tells whether watching is allowed now.
    bool requestPermission();

    void startListening();
    // Fn still held is reported released.
    void stopListening();

    // What one event seen by the monitor does, given whether Fn is held: only modifier changes of the
    // Fn key itself count, and a monitor disabled by a time-out is enabled again.
    static TapAction tapDecision(quint32 type, quint16 keyCode, quint64 flags, bool fnKeyPressed);

private:
    void handleTapEvent(const KeyEvent& event);
    void queueCallback(Callback HotkeyManagerAppStore::*callback);
    void removeTap();
    void log(const QString& line);

    SystemLog& m_log;
    KeyEventMonitor& m_monitor;

    Callback m_onKeyDown;
    Callback m_onKeyUp;
    std::optional<KeyEventMonitor::Token> m_eventTap;
    bool m_fnKeyPressed = false;

    // The queued callbacks run in this object's context, so none runs once the detector is gone.
    QObject m_mainQueue;
};
