#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QPoint>
#include <QStringList>

#include <optional>

// The watcher of a StatusNotifierItem host (org.kde.StatusNotifierWatcher) on a bus, served from this
// process over a connection of its own, with a host registered: Qt's tray icons on that bus then
// put themselves there and register with it. It clicks an icon as such a panel does on a click.
class FakeStatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit FakeStatusNotifierWatcher(const QString& busAddress);
    ~FakeStatusNotifierWatcher() override;

    // Whether it holds the watcher's name on the bus.
    bool isRegistered() const { return m_registered; }
    bool isStatusNotifierHostRegistered() const { return true; }
    QStringList registeredStatusNotifierItems() const;
    int protocolVersion() const { return 0; }

    // Whether an icon registered.
    bool hasItem() const { return m_item.has_value(); }
    // Asks the icon that registered last to activate, as the panel does when the user clicks it at
    // `point`; it does not wait for the answer.
    void activate(const QPoint& point);

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& serviceOrPath);
    void RegisterStatusNotifierHost(const QString& service);

private:
    struct Item {
        QString service;
        QString path;
    };

    QDBusConnection m_connection;
    bool m_registered = false;
    std::optional<Item> m_item;
};
