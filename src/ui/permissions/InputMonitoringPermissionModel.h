#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KeyEventMonitor;
class UrlOpener;

// The hotkey key detector's small panel: whether the program may watch every key, read once when the panel
// comes on screen, and the way to the desktop's settings for it while it may not.
class InputMonitoringPermissionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel's host makes its model.")
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString title READ title NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)

public:
    // The settings page of the permission, as the desktop's URL opener knows it.
    static QString inputMonitoringSettingsURL();
    // Why the permission is needed, naming the hotkey key as this desktop's keyboard does.
    static QString explanation();

    // Both must outlive the model. The permission starts unknown (false).
    InputMonitoringPermissionModel(KeyEventMonitor& permission, UrlOpener& urls, QObject* parent = nullptr);

    bool hasPermission() const { return m_hasPermission; }
    QString symbol() const;
    QString title() const;

    // Reads the permission, asking the user nothing. The view calls it once, when it is shown.
    Q_INVOKABLE void checkPermission();
    Q_INVOKABLE void openInputMonitoringSettings();

Q_SIGNALS:
    void hasPermissionChanged();

private:
    KeyEventMonitor& m_permission;
    UrlOpener& m_urls;
    bool m_hasPermission = false;
};
