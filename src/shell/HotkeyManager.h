#pragma once

#include "core/NotificationCenter.h"
#include "platform/KeyEventMonitor.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class SystemLog;
class UserDefaults;

// Detects press-and-hold of the record hotkey anywhere on the desktop and reports its two edges,
// each through a callback queued on the main thread. It only watches: no key is taken from the
// application that has the focus. The hotkey is a key code plus the modifier keys that must be
// held with it (Fn alone, or Space with Option, Control or Command); the saved choice is applied
// when listening first starts and again whenever "HotkeyChanged" is posted. Main thread only;
// the key monitor must outlive it.
class HotkeyManager {
public:
    using Callback = std::function<void()>;

    enum class Edge { None, Down, Up };
    // What one event does to the press: the edge it reports and the lines it logs first.
    struct Decision {
        Edge edge = Edge::None;
        QStringList logLines;

        friend bool operator==(const Decision&, const Decision&) = default;
    };

    HotkeyManager(UserDefaults& defaults, SystemLog& log, NotificationCenter& notifications, KeyEventMonitor& monitor);
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    // Set by the owner before startListening(); read when the queued edge runs.
    const Callback& onKeyDown() const { return m_onKeyDown; }
    void setOnKeyDown(Callback callback) { m_onKeyDown = std::move(callback); }
    const Callback& onKeyUp() const { return m_onKeyUp; }
    void setOnKeyUp(Callback callback) { m_onKeyUp = std::move(callback); }

    quint32 keyCode() const { return m_keyCode; }
    quint64 modifiers() const { return m_modifiers; }

    void startListening();
    // A key still held is reported released.
    void stopListening();
    void updateHotkey(quint32 keyCode, quint64 modifiers);

    // The press decisions for the hotkey (keyCode, modifiers) while it is down or up: a modifier
    // change with the flags now held, and a key going down or up.
    static Decision flagsChangedDecision(quint32 keyCode, quint64 modifiers, bool isKeyDown, quint64 flags);
    static Decision keyEventDecision(quint32 keyCode, quint64 modifiers, bool isKeyDown, quint16 eventKeyCode,
                                     quint32 eventType, quint64 flags);
    // "⌃", "⌥", "⇧" and "⌘" for the modifiers held, in that order; other flags add nothing.
    static QString modifierSymbols(quint64 modifiers);

private:
    void hotkeyDidChange();
    void handleFlagsChanged(const KeyEvent& event);
    void handleKeyEvent(const KeyEvent& event);
    void follow(const Decision& decision);
    void triggerKeyDown();
    void triggerKeyUp();
    void queueCallback(Callback HotkeyManager::*callback, const QString& trigger, const QString& name);
    void removeMonitors();
    void log(const QString& line);

    UserDefaults& m_defaults;
    SystemLog& m_log;
    KeyEventMonitor& m_monitor;

    bool m_isKeyDown = false;
    std::optional<KeyEventMonitor::Token> m_flagsMonitor;
    std::optional<KeyEventMonitor::Token> m_globalKeyMonitor;
    std::optional<KeyEventMonitor::Token> m_localKeyMonitor;
    std::optional<KeyEventMonitor::Token> m_localFlagsMonitor;
    Callback m_onKeyDown;
    Callback m_onKeyUp;
    quint32 m_keyCode = KeyEvent::functionKeyCode;
    quint64 m_modifiers = 0;
    // Whether the hotkey was taken from the settings or given by updateHotkey().
    bool m_hotkeyChosen = false;

    // The queued callbacks run in this object's context, so none runs once the manager is gone.
    QObject m_mainQueue;
    NotificationCenter::ObserverToken m_hotkeyObserver;
};
