#include "shell/HotkeyManagerAppStore.h"

#include "platform/SystemLog.h"

HotkeyManagerAppStore::HotkeyManagerAppStore(SystemLog& log, KeyEventMonitor& monitor) : m_log(log), m_monitor(monitor)
{
}

HotkeyManagerAppStore::~HotkeyManagerAppStore()
{
    // No release can reach the owner once this object is gone.
    m_fnKeyPressed = false;
    stopListening();
}

bool HotkeyManagerAppStore::checkPermission() const
{
    return m_monitor.hasListenAccess();
}

bool HotkeyManagerAppStore::requestPermission()
{
    return m_monitor.requestListenAccess();
}

void HotkeyManagerAppStore::startListening()
{
    if (!checkPermission()) {
        log(QStringLiteral("[HotkeyManager] Input Monitoring permission not granted, requesting..."));
        if (!requestPermission()) {
            log(QStringLiteral("[HotkeyManager] ❌ User denied Input Monitoring permission"));
            return;
        }
    }
    log(QStringLiteral("[HotkeyManager] Starting CGEventTap for hotkey detection..."));
    // A second start must not leave the first monitor installed with no way to remove it.
    removeTap();
    constexpr quint64 mask = KeyEvent::maskOf(KeyEvent::FlagsChanged) | KeyEvent::maskOf(KeyEvent::KeyDown) |
                             KeyEvent::maskOf(KeyEvent::KeyUp);
    m_eventTap = m_monitor.addGlobalMonitor(mask, [this](const KeyEvent& event) { handleTapEvent(event); });
    if (!m_eventTap) {
        log(QStringLiteral("[HotkeyManager] ❌ Failed to create event tap"));
        log(QStringLiteral("[HotkeyManager] Please grant Input Monitoring permission in System Settings > Privacy & "
                           "Security > Input Monitoring"));
        return;
    }
    m_monitor.setMonitorEnabled(*m_eventTap, true);
    log(QStringLiteral("[HotkeyManager] ✅ Event tap created successfully (Input Monitoring)"));
    log(QStringLiteral("[HotkeyManager] Press Fn key to record"));
}

void HotkeyManagerAppStore::stopListening()
{
    removeTap();
    // The owner started a recording on the key-down edge; it must not go on without a key held.
    if (m_fnKeyPressed) {
        m_fnKeyPressed = false;
        queueCallback(&HotkeyManagerAppStore::m_onKeyUp);
    }
    log(QStringLiteral("[HotkeyManager] Stopped listening"));
}

HotkeyManagerAppStore::TapAction HotkeyManagerAppStore::tapDecision(quint32 type, quint16 keyCode, quint64 flags,
                                                                    bool fnKeyPressed)
{
    if (type == KeyEvent::MonitorDisabledByTimeout)
        return TapAction::ReEnable;
    if (type != KeyEvent::FlagsChanged || keyCode != KeyEvent::functionKeyCode)
        return TapAction::None;
    const bool fnHeld = (flags & KeyEvent::functionFlag) != 0;
    if (fnHeld && !fnKeyPressed)
        return TapAction::FnDown;
    if (!fnHeld && fnKeyPressed)
        return TapAction::FnUp;
    return TapAction::None;
}

void HotkeyManagerAppStore::handleTapEvent(const KeyEvent& event)
{
    switch (tapDecision(event.type, event.keyCode, event.modifierFlags, m_fnKeyPressed)) {
    case TapAction::ReEnable:
        log(QStringLiteral("[HotkeyManager] Event tap was disabled by timeout, re-enabling..."));
        if (m_eventTap)
            m_monitor.setMonitorEnabled(*m_eventTap, true);
        break;
    case TapAction::FnDown:
        m_fnKeyPressed = true;
        log(QStringLiteral("[HotkeyManager] Fn key DOWN"));
        queueCallback(&HotkeyManagerAppStore::m_onKeyDown);
        break;
    case TapAction::FnUp:
        m_fnKeyPressed = false;
        log(QStringLiteral("[HotkeyManager] Fn key UP"));
        queueCallback(&HotkeyManagerAppStore::m_onKeyUp);
        break;
    case TapAction::None:
        break;
    }
}

void HotkeyManagerAppStore::queueCallback(Callback HotkeyManagerAppStore::*callback)
{
    QMetaObject::invokeMethod(
        &m_mainQueue,
        [this, callback] {
            // A copy, since the callback may replace itself.
            if (const Callback run = this->*callback)
                run();
        },
        Qt::QueuedConnection);
}

void HotkeyManagerAppStore::removeTap()
{
    if (m_eventTap) {
        m_monitor.setMonitorEnabled(*m_eventTap, false);
        m_monitor.removeMonitor(*m_eventTap);
    }
    m_eventTap.reset();
}

void HotkeyManagerAppStore::log(const QString& line)
{
    m_log.write(line);
}
