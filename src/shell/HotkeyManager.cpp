/*
 * Watches key events through four monitors: global and local ones, for modifier-flag changes and
 * for key down and up. Pure static functions turn each event into a Decision, and `follow` logs
 * its lines and applies its edge. `m_isKeyDown` tracks the press, so `triggerKeyDown` and
 * `triggerKeyUp` alternate, each queueing the owner's callback on `m_mainQueue`. The hotkey is
 * read from the settings at the first start, or set by `updateHotkey` and the hotkey-changed
 * notification, both of which restart the monitors.
 */
#include "shell/HotkeyManager.h"

#include "core/AppSettings.h"
#include "platform/SystemLog.h"

namespace {

constexpr quint64 flagsChangedMask = KeyEvent::maskOf(KeyEvent::FlagsChanged);
constexpr quint64 keyMask = KeyEvent::maskOf(KeyEvent::KeyDown) | KeyEvent::maskOf(KeyEvent::KeyUp);

bool holds(quint64 flags, quint64 required)
{
    // Every required bit must be set; for example, requiring Option and Command while only Command
    // is held gives false.
    return (flags & required) == required;
}

} // namespace

HotkeyManager::HotkeyManager(UserDefaults& defaults, SystemLog& log, NotificationCenter& notifications,
                             KeyEventMonitor& monitor)
    : m_defaults(defaults), m_log(log), m_monitor(monitor),
      m_hotkeyObserver(notifications.addObserver(QString::fromLatin1(NotificationCenter::hotkeyChanged),
                                                 [this] { hotkeyDidChange(); }))
{
}

HotkeyManager::~HotkeyManager()
{
    // No release can reach the owner once this object is gone.
    m_isKeyDown = false;
    // `m_isKeyDown` was cleared just above, so this removes the monitors without queueing a
    // key-up.
    stopListening();
    m_hotkeyObserver.reset();
}

void HotkeyManager::startListening()
{
    // The settings are read only once; later starts, such as the restart in `updateHotkey`, keep
    // the hotkey already chosen.
    if (!m_hotkeyChosen) {
        const AppSettings settings = AppSettings::load(m_defaults);
        m_keyCode = settings.hotkeyKeyCode;
        m_modifiers = settings.hotkeyModifiers;
        m_hotkeyChosen = true;
    }
    // A second start must not leave the first monitors installed with no way to remove them.
    removeMonitors();

    log(QStringLiteral("[HotkeyManager] Starting to listen for hotkeys..."));
    // Each event kind gets both a global and a local monitor, all routed to the same two handlers.
    m_flagsMonitor =
        m_monitor.addGlobalMonitor(flagsChangedMask, [this](const KeyEvent& event) { handleFlagsChanged(event); });
    log(QStringLiteral("[HotkeyManager] Global flags monitor installed"));
    m_localFlagsMonitor =
        m_monitor.addLocalMonitor(flagsChangedMask, [this](const KeyEvent& event) { handleFlagsChanged(event); });
    log(QStringLiteral("[HotkeyManager] Local flags monitor installed"));
    m_globalKeyMonitor = m_monitor.addGlobalMonitor(keyMask, [this](const KeyEvent& event) { handleKeyEvent(event); });
    log(QStringLiteral("[HotkeyManager] Global key monitor installed"));
    m_localKeyMonitor = m_monitor.addLocalMonitor(keyMask, [this](const KeyEvent& event) { handleKeyEvent(event); });
    log(QStringLiteral("[HotkeyManager] Local key monitor installed"));
    log(QStringLiteral("[HotkeyManager] Started listening for hotkey (keyCode: %1, modifiers: %2)")
            .arg(QString::number(m_keyCode), modifierSymbols(m_modifiers)));
}

void HotkeyManager::stopListening()
{
    removeMonitors();
    // The owner started a recording on the key-down edge; it must not go on without a key held.
    if (m_isKeyDown)
        triggerKeyUp();
    log(QStringLiteral("[HotkeyManager] Stopped listening"));
}

void HotkeyManager::updateHotkey(quint32 keyCode, quint64 modifiers)
{
    m_keyCode = keyCode;
    m_modifiers = modifiers;
    m_hotkeyChosen = true;
    // Stopping first releases a press held under the old hotkey before the new one is listened
    // for.
    stopListening();
    startListening();
}

HotkeyManager::Decision HotkeyManager::flagsChangedDecision(quint32 keyCode, quint64 modifiers, bool isKeyDown,
                                                            quint64 flags)
{
    // Fn produces only flag changes, so its press is the function flag appearing and its release
    // is the flag disappearing; `modifiers` is not consulted.
    if (keyCode == KeyEvent::functionKeyCode) {
        const bool functionHeld = (flags & KeyEvent::functionFlag) != 0;
        if (functionHeld && !isKeyDown)
            return {Edge::Down, {QStringLiteral("[HotkeyManager] Fn key DOWN detected!")}};
        if (!functionHeld && isKeyDown)
            return {Edge::Up, {QStringLiteral("[HotkeyManager] Fn key UP detected!")}};
        return {};
    }
    // Releasing a required modifier ends the press at once, even with the key itself still held.
    if (isKeyDown && modifiers != 0 && !holds(flags, modifiers))
        return {Edge::Up, {}};
    return {};
}

HotkeyManager::Decision HotkeyManager::keyEventDecision(quint32 keyCode, quint64 modifiers, bool isKeyDown,
                                                        quint16 eventKeyCode, quint32 eventType, quint64 flags)
{
    // Events for other keys are ignored without logging.
    if (quint32(eventKeyCode) != keyCode)
        return {};
    Decision decision;
    decision.logLines.append(
        QStringLiteral("[HotkeyManager] Key event: keyCode=%1, type=%2, modifiers=%3")
            .arg(QString::number(eventKeyCode), QString::number(eventType), QString::number(flags)));
    // With the hotkey Space plus Option, pressing Space while only Command is held logs this line
    // and reports no edge.
    if (modifiers != 0 && !holds(flags, modifiers)) {
        decision.logLines.append(QStringLiteral("[HotkeyManager] Key pressed but required modifiers not held"));
    } else if (eventType == KeyEvent::KeyDown && !isKeyDown) {
        decision.edge = Edge::Down;
        decision.logLines.append(QStringLiteral("[HotkeyManager] Hotkey DOWN detected! (keyCode: %1)").arg(keyCode));
    } else if (eventType == KeyEvent::KeyUp && isKeyDown) {
        decision.edge = Edge::Up;
        decision.logLines.append(QStringLiteral("[HotkeyManager] Hotkey UP detected! (keyCode: %1)").arg(keyCode));
    }
    return decision;
}

QString HotkeyManager::modifierSymbols(quint64 modifiers)
{
    QString symbols;
    if (holds(modifiers, KeyEvent::controlFlag))
        symbols += QStringLiteral("⌃");
    if (holds(modifiers, KeyEvent::optionFlag))
        symbols += QStringLiteral("⌥");
    if (holds(modifiers, KeyEvent::shiftFlag))
        symbols += QStringLiteral("⇧");
    if (holds(modifiers, KeyEvent::commandFlag))
        symbols += QStringLiteral("⌘");
    return symbols;
}

void HotkeyManager::hotkeyDidChange()
{
    // The Hotkey page saved the new choice before posting.
    const AppSettings settings = AppSettings::load(m_defaults);
    const quint32 keyCode = settings.hotkeyKeyCode;
    log(QStringLiteral("[HotkeyManager] Hotkey changed to keyCode: %1, modifiers: %2")
            .arg(QString::number(keyCode), modifierSymbols(settings.hotkeyModifiers)));
    // Applying the new choice restarts the monitors and releases any press held under the old
    // hotkey.
    updateHotkey(keyCode, settings.hotkeyModifiers);
}

void HotkeyManager::handleFlagsChanged(const KeyEvent& event)
{
    // The static decision functions are given the current state explicitly and change nothing;
    // only `follow` acts on their result.
    follow(flagsChangedDecision(m_keyCode, m_modifiers, m_isKeyDown, event.modifierFlags));
}

void HotkeyManager::handleKeyEvent(const KeyEvent& event)
{
    follow(keyEventDecision(m_keyCode, m_modifiers, m_isKeyDown, event.keyCode, event.type, event.modifierFlags));
}

void HotkeyManager::follow(const Decision& decision)
{
    for (const QString& line : decision.logLines)
        log(line);
    if (decision.edge == Edge::Down)
        triggerKeyDown();
    else if (decision.edge == Edge::Up)
        triggerKeyUp();
}

void HotkeyManager::triggerKeyDown()
{
    // Together with the check in `triggerKeyUp`, this keeps the reported edges alternating: never
    // two downs or two ups in a row.
    if (m_isKeyDown) {
        log(QStringLiteral("[HotkeyManager] triggerKeyDown: already down, skipping"));
        return;
    }
    // The state flips now while the callback runs later, so a quick press and release queue both
    // callbacks in their order.
    m_isKeyDown = true;
    log(QStringLiteral("[HotkeyManager] triggerKeyDown: calling onKeyDown callback"));
    queueCallback(&HotkeyManager::m_onKeyDown, QStringLiteral("triggerKeyDown"), QStringLiteral("onKeyDown"));
}

void HotkeyManager::triggerKeyUp()
{
    if (!m_isKeyDown) {
        log(QStringLiteral("[HotkeyManager] triggerKeyUp: not down, skipping"));
        return;
    }
    m_isKeyDown = false;
    log(QStringLiteral("[HotkeyManager] triggerKeyUp: calling onKeyUp callback"));
    queueCallback(&HotkeyManager::m_onKeyUp, QStringLiteral("triggerKeyUp"), QStringLiteral("onKeyUp"));
}

void HotkeyManager::queueCallback(Callback HotkeyManager::*callback, const QString& trigger, const QString& name)
{
    // Never inside the event handler: the edge runs later on the main thread, in the order of the edges.
    QMetaObject::invokeMethod(
        &m_mainQueue,
        [this, callback, trigger, name] {
            // Copies, since the callback may replace itself or end this object.
            const Callback run = this->*callback;
            // The log is taken by reference before the callback runs, because `run` may end this
            // object and `m_log` would then be unreachable.
            SystemLog& log = m_log;
            log.write(QStringLiteral("[HotkeyManager] %1: in main queue, %2 is %3")
                          .arg(trigger, name, run ? QStringLiteral("set") : QStringLiteral("nil")));
            if (run)
                run();
            log.write(QStringLiteral("[HotkeyManager] %1: callback executed").arg(trigger));
        },
        Qt::QueuedConnection);
}

void HotkeyManager::removeMonitors()
{
    for (std::optional<KeyEventMonitor::Token>* token :
         {&m_flagsMonitor, &m_globalKeyMonitor, &m_localKeyMonitor, &m_localFlagsMonitor}) {
        if (*token)
            m_monitor.removeMonitor(**token);
        // Each token is reset after removal, so a second call, for example from the destructor
        // after `stopListening`, removes nothing twice.
        token->reset();
    }
}

void HotkeyManager::log(const QString& line)
{
    m_log.write(line);
}
