#include "platform/linux/XTestKeyEventSynthesizer.h"

#include "platform/linux/SyntheticKeyEvents.h"
#include "platform/linux/X11Support.h"

#include <QHash>
#include <QList>
#include <QString>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>

namespace {

struct ModifierMapFree {
    void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};
using ModifierMapPtr = std::unique_ptr<XModifierKeymap, ModifierMapFree>;

// The keysym that types a Unicode code point.
KeySym keysymFor(char32_t codePoint)
{
    switch (codePoint) {
    case U'\n':
    case U'\r':
        return XK_Return;
    case U'\t':
        return XK_Tab;
    case U'\b':
        return XK_BackSpace;
    default:
        break;
    }
    // Latin-1 keysyms are the code points themselves; every other character has its Unicode keysym.
    if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff))
        return codePoint;
    return 0x01000000 | codePoint;
}

bool isLockKey(KeySym keysym)
{
    return keysym == XK_Caps_Lock || keysym == XK_Shift_Lock || keysym == XK_Num_Lock || keysym == XK_Scroll_Lock;
}

} // namespace

class XTestKeyEventSynthesizer::Connection {
public:
    explicit Connection(SyntheticKeyEvents& ownEvents) : m_display(x11::openDisplay()), m_ownEvents(ownEvents)
    {
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        m_available = m_display && XTestQueryExtension(m_display.get(), &eventBase, &errorBase, &major, &minor);
    }

    ~Connection()
    {
        if (!m_available)
            return;
        if (m_pasteKey)
            releasePasteKey();
        if (m_characterKey)
            releaseCharacterKey();
        restoreSpareKeys();
    }

    bool isAvailable() const { return m_available; }

    bool pressPasteKey()
    {
        Display* display = m_display.get();
        const KeyCode v = XKeysymToKeycode(display, XK_v);
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        if (!v || !control)
            return false;

        x11::ErrorTrap trap(display);
        char keys[32] = {};
        XQueryKeymap(display, keys);
        const auto isDown = [&keys](KeyCode key) {
            return (keys[key / 8] & (1 << (key % 8))) != 0;
        };

        bool controlHeld = false;
        m_releasedModifiers.clear();
        if (const ModifierMapPtr map{XGetModifierMapping(display)}) {
            for (int modifier = 0; modifier < 8; ++modifier) {
                for (int i = 0; i < map->max_keypermod; ++i) {
                    const KeyCode key = map->modifiermap[modifier * map->max_keypermod + i];
                    if (!key || !isDown(key))
                        continue;
                    // Lock keys toggle when pressed: they are left alone.
                    if (modifier == ControlMapIndex)
                        controlHeld = true;
                    else if (modifier != LockMapIndex && !isLockKey(XkbKeycodeToKeysym(display, key, 0, 0)) &&
                             !m_releasedModifiers.contains(key))
                        m_releasedModifiers.append(key);
                }
            }
        }

        for (const KeyCode key : std::as_const(m_releasedModifiers))
            fake(key, false);
        m_pressedControl = controlHeld ? 0 : control;
        if (m_pressedControl)
            fake(control, true);
        fake(v, true);
        m_pasteKey = v;
        const bool sent = trap.finish() == Success;
        m_ownEvents.settle();
        return sent;
    }

    bool releasePasteKey()
    {
        Display* display = m_display.get();
        const KeyCode v = m_pasteKey ? m_pasteKey : XKeysymToKeycode(display, XK_v);
        if (!v)
            return false;
        x11::ErrorTrap trap(display);
        fake(v, false);
        if (m_pressedControl)
            fake(m_pressedControl, false);
        bool sent = trap.finish() == Success;
        m_ownEvents.settle();
        // A modifier the user let go of meanwhile would stay down for good if pressed again here.
        for (const KeyCode key : m_ownEvents.heldByUser(m_releasedModifiers))
            fake(key, true);
        m_pasteKey = 0;
        m_pressedControl = 0;
        m_releasedModifiers.clear();
        sent = trap.finish() == Success && sent;
        m_ownEvents.settle();
        return sent;
    }

    // A character of several code points (a base letter and its accents) is typed code point by
    // code point; the last key stays down until the key-up.
    bool pressCharacterKey(const QString& character)
    {
        x11::ErrorTrap trap(m_display.get());
        const QList<uint> codePoints = character.toUcs4();
        bool typed = !codePoints.isEmpty();
        for (qsizetype i = 0; typed && i < codePoints.size(); ++i) {
            const KeyCode key = keyCodeTyping(keysymFor(char32_t(codePoints[i])));
            typed = key != 0;
            if (!typed)
                break;
            fake(key, true);
            if (i + 1 < codePoints.size())
                fake(key, false);
            else
                m_characterKey = key;
        }
        typed = trap.finish() == Success && typed;
        m_ownEvents.settle();
        return typed;
    }

    bool releaseCharacterKey()
    {
        if (!m_characterKey)
            return false;
        x11::ErrorTrap trap(m_display.get());
        fake(std::exchange(m_characterKey, 0), false);
        const bool sent = trap.finish() == Success;
        m_ownEvents.settle();
        return sent;
    }

private:
    void fake(KeyCode key, bool down)
    {
        m_ownEvents.note(key, down);
        XTestFakeKeyEvent(m_display.get(), key, down ? True : False, CurrentTime);
    }

    KeyCode keyCodeTyping(KeySym keysym)
    {
        Display* display = m_display.get();
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        const KeyCode existing = XKeysymToKeycode(display, keysym);
        if (existing && XkbKeycodeToKeysym(display, existing, state.group, 0) == keysym)
            return existing;
        if (const auto mapped = m_spareMapping.constFind(keysym); mapped != m_spareMapping.cend())
            return mapped.value();

        if (m_spareKeys.isEmpty())
            m_spareKeys = unmappedKeys();
        if (m_spareKeys.isEmpty())
            return 0;
        // Applications read the mapping when they learn that it changed, which may be after later
        // changes: each character keeps a key code of its own until the spare codes come round again.
        const KeyCode key = m_spareKeys[m_nextSpare++ % m_spareKeys.size()];
        m_spareMapping.removeIf([key](const auto& entry) { return entry.value() == key; });
        KeySym symbols[2] = {keysym, keysym};
        XChangeKeyboardMapping(display, key, 2, symbols, 1);
        XSync(display, False);
        m_spareMapping.insert(keysym, key);
        return key;
    }

    QList<KeyCode> unmappedKeys() const
    {
        Display* display = m_display.get();
        int first = 0;
        int last = 0;
        XDisplayKeycodes(display, &first, &last);
        int perKey = 0;
        const x11::XPtr<KeySym> map(XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perKey));
        QList<KeyCode> keys;
        for (int key = last; map && key >= first; --key) {
            const KeySym* symbols = map.get() + std::ptrdiff_t(key - first) * perKey;
            if (std::all_of(symbols, symbols + perKey, [](KeySym symbol) { return symbol == NoSymbol; }))
                keys.append(KeyCode(key));
        }
        return keys;
    }

    void restoreSpareKeys()
    {
        KeySym symbols[2] = {NoSymbol, NoSymbol};
        for (const KeyCode key : std::as_const(m_spareMapping))
            XChangeKeyboardMapping(m_display.get(), key, 2, symbols, 1);
        XSync(m_display.get(), False);
        m_spareMapping.clear();
    }

    x11::DisplayPtr m_display;
    SyntheticKeyEvents& m_ownEvents;
    bool m_available = false;

    KeyCode m_pasteKey = 0;
    KeyCode m_pressedControl = 0;
    QList<KeyCode> m_releasedModifiers;

    KeyCode m_characterKey = 0;
    QList<KeyCode> m_spareKeys;
    qsizetype m_nextSpare = 0;
    QHash<KeySym, KeyCode> m_spareMapping;
};

XTestKeyEventSynthesizer::XTestKeyEventSynthesizer(SyntheticKeyEvents& ownEvents)
    : m_connection(std::make_unique<Connection>(ownEvents))
{
}

XTestKeyEventSynthesizer::XTestKeyEventSynthesizer()
    : m_unsharedEvents(std::make_unique<SyntheticKeyEvents>()),
      m_connection(std::make_unique<Connection>(*m_unsharedEvents))
{
}

XTestKeyEventSynthesizer::~XTestKeyEventSynthesizer() = default;

bool XTestKeyEventSynthesizer::isAvailable() const
{
    return m_connection->isAvailable();
}

bool XTestKeyEventSynthesizer::postPasteKey(bool keyDown)
{
    if (!m_connection->isAvailable())
        return false;
    return keyDown ? m_connection->pressPasteKey() : m_connection->releasePasteKey();
}

bool XTestKeyEventSynthesizer::postCharacterKey(const QString& character, bool keyDown)
{
    if (!m_connection->isAvailable())
        return false;
    return keyDown ? m_connection->pressCharacterKey(character) : m_connection->releaseCharacterKey();
}
