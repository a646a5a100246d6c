#include "platform/linux/AtspiAccessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

#include <optional>

namespace {

constexpr int callTimeout = 1000;
// Enough for the windows of ordinary applications; a document with more elements is not searched
// to its end.
constexpr int searchLimit = 5000;

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString editableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");

// Bits of an element's state set.
constexpr int activeState = 1;
constexpr int focusedState = 12;
constexpr int showingState = 25;

struct Reference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Reference& reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Reference& reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Reference)

struct AtspiAccessibility::Bus {
    std::optional<QDBusConnection> connection;

    // Connects on first use: the accessibility bus starts when it is asked for.
    QDBusConnection* get()
    {
        if (connection && connection->isConnected())
            return &*connection;
        QDBusMessage ask =
            QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, callTimeout * 5);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return nullptr;
        const QString name = "sondrel-a11y-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        connection = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), name);
        return connection->isConnected() ? &*connection : nullptr;
    }

    std::optional<QList<QVariant>> call(const Reference& element, const QString& interface, const QString& method,
                                        const QList<QVariant>& arguments = {})
    {
        QDBusConnection* bus = get();
        if (!bus)
            return std::nullopt;
        QDBusMessage message = QDBusMessage::createMethodCall(element.service, element.path.path(), interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus->call(message, QDBus::Block, callTimeout);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        return reply.arguments();
    }

    QList<Reference> children(const Reference& element)
    {
        const std::optional<QList<QVariant>> reply = call(element, accessibleInterface, "GetChildren");
        if (!reply || reply->isEmpty())
            return {};
        QList<Reference> references;
        qvariant_cast<QDBusArgument>(reply->constFirst()) >> references;
        return references;
    }

    quint64 state(const Reference& element)
    {
        const std::optional<QList<QVariant>> reply = call(element, accessibleInterface, "GetState");
        if (!reply || reply->isEmpty())
            return 0;
        QList<uint> words;
        qvariant_cast<QDBusArgument>(reply->constFirst()) >> words;
        return (words.size() > 0 ? quint64(words[0]) : 0) | (words.size() > 1 ? quint64(words[1]) << 32 : 0);
    }

    std::optional<int> intProperty(const Reference& element, const QString& interface, const QString& name)
    {
        const std::optional<QList<QVariant>> reply =
            call(element, "org.freedesktop.DBus.Properties", "Get", {interface, name});
        if (!reply || reply->isEmpty())
            return std::nullopt;
        bool ok = false;
        const int value = qvariant_cast<QDBusVariant>(reply->constFirst()).variant().toInt(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    // Depth first through the showing elements below `element`.
    std::optional<Reference> findFocused(const Reference& element, int& budget)
    {
        for (const Reference& child : children(element)) {
            if (--budget < 0)
                return std::nullopt;
            const quint64 childState = state(child);
            if (!(childState & (quint64(1) << showingState)))
                continue;
            if (childState & (quint64(1) << focusedState))
                return child;
            if (std::optional<Reference> found = findFocused(child, budget))
                return found;
        }
        return std::nullopt;
    }
};

namespace {

bool isTrue(const std::optional<QList<QVariant>>& reply)
{
    return reply && !reply->isEmpty() && reply->constFirst().toBool();
}

class AtspiElement final : public Accessibility::Element {
public:
    AtspiElement(AtspiAccessibility::Bus& bus, Reference reference) : m_bus(bus), m_reference(std::move(reference)) {}

    bool setValue(const QString& text) override
    {
        return isTrue(m_bus.call(m_reference, editableTextInterface, "SetTextContents", {text}));
    }

    bool hasSelectedTextRange() override { return caret().has_value(); }

    bool setSelectedText(const QString& text) override
    {
        const std::optional<int> caretOffset = caret();
        if (!caretOffset)
            return false;
        int start = *caretOffset;
        int end = *caretOffset;
        const std::optional<QList<QVariant>> selections = m_bus.call(m_reference, textInterface, "GetNSelections");
        if (selections && !selections->isEmpty() && selections->constFirst().toInt() > 0) {
            const std::optional<QList<QVariant>> range = m_bus.call(m_reference, textInterface, "GetSelection", {0});
            if (range && range->size() >= 2) {
                start = range->at(0).toInt();
                end = range->at(1).toInt();
            }
        }
        if (end > start && !isTrue(m_bus.call(m_reference, editableTextInterface, "DeleteText", {start, end})))
            return false;
        // Offsets and lengths count characters, not UTF-16 units.
        return isTrue(
            m_bus.call(m_reference, editableTextInterface, "InsertText", {start, text, int(text.toUcs4().size())}));
    }

private:
    std::optional<int> caret() { return m_bus.intProperty(m_reference, textInterface, "CaretOffset"); }

    AtspiAccessibility::Bus& m_bus;
    Reference m_reference;
};

} // namespace

AtspiAccessibility::AtspiAccessibility() : m_bus(std::make_unique<Bus>())
{
    qDBusRegisterMetaType<Reference>();
    qDBusRegisterMetaType<QList<Reference>>();
}

AtspiAccessibility::~AtspiAccessibility() = default;

std::unique_ptr<Accessibility::Element> AtspiAccessibility::focusedElement()
{
    // The focused element is inside the active window of one of the applications.
    const Reference root{"org.a11y.atspi.Registry", QDBusObjectPath("/org/a11y/atspi/accessible/root")};
    int budget = searchLimit;
    for (const Reference& application : m_bus->children(root)) {
        for (const Reference& window : m_bus->children(application)) {
            if (!(m_bus->state(window) & (quint64(1) << activeState)))
                continue;
            if (std::optional<Reference> focused = m_bus->findFocused(window, budget))
                return std::make_unique<AtspiElement>(*m_bus, *focused);
        }
    }
    return nullptr;
}
