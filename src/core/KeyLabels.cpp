/*
 * Turns key codes and modifier bits into the names shown to the user, using two small label
 * tables; modifiers are always written in the table's order, and the key comes after them.
 */
#include "core/KeyLabels.h"

#include "platform/KeyEventMonitor.h"

#include <QStringList>

namespace {

struct Label {
    quint64 value;
    const char* text;
};

// Modifiers in the order they are written.
constexpr Label modifierLabels[] = {
    {KeyEvent::controlFlag, "Ctrl"},
    {KeyEvent::optionFlag, "Alt"},
    {KeyEvent::shiftFlag, "Shift"},
    {KeyEvent::commandFlag, "Super"},
};

constexpr Label keyLabels[] = {
    {KeyEvent::functionKeyCode, "Right Ctrl"},
    {KeyEvent::spaceKeyCode, "Space"},
};

} // namespace

QString KeyLabels::modifier(quint64 flag)
{
    // Matches one exact bit, so a value with several bits set names nothing and gives an empty
    // string.
    for (const Label& label : modifierLabels)
        if (label.value == flag)
            return QString::fromLatin1(label.text);
    return {};
}

QString KeyLabels::key(quint16 keyCode)
{
    for (const Label& label : keyLabels)
        if (label.value == keyCode)
            return QString::fromLatin1(label.text);
    // A code missing from the table is shown by its number: 36 becomes "Key 36".
    return QStringLiteral("Key %1").arg(keyCode);
}

QString KeyLabels::hotkey(quint16 keyCode, quint64 modifiers)
{
    return shortcut(modifiers, key(keyCode));
}

QString KeyLabels::shortcut(quint64 modifiers, const QString& key)
{
    QStringList parts;
    // Walks the table, not the bits, so the order is fixed: Command and Control with the key "1"
    // give "Ctrl Super 1".
    for (const Label& label : modifierLabels)
        if (modifiers & label.value)
            parts.append(QString::fromLatin1(label.text));
    parts.append(key);
    return parts.join(u' ');
}

QString KeyLabels::pasteModifier()
{
    return modifier(KeyEvent::controlFlag);
}
