/*
 * Reports whether the program may watch every key, and opens the desktop's settings page for that
 * permission through the given URL opener. The symbol and title follow hasPermission, which only
 * checkPermission() changes.
 */
#include "ui/permissions/InputMonitoringPermissionModel.h"

#include "core/KeyLabels.h"
#include "platform/KeyEventMonitor.h"
#include "platform/UrlOpener.h"

QString InputMonitoringPermissionModel::inputMonitoringSettingsURL()
{
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent");
}

QString InputMonitoringPermissionModel::explanation()
{
    return QStringLiteral("Sondrel needs Input Monitoring permission to detect the %1 hotkey globally.")
        .arg(KeyLabels::key(KeyEvent::functionKeyCode));
}

InputMonitoringPermissionModel::InputMonitoringPermissionModel(KeyEventMonitor& permission, UrlOpener& urls,
                                                               QObject* parent)
    : QObject(parent), m_permission(permission), m_urls(urls)
{
}

QString InputMonitoringPermissionModel::symbol() const
{
    return m_hasPermission ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("keyboard");
}

QString InputMonitoringPermissionModel::title() const
{
    return m_hasPermission ? QStringLiteral("Permission Granted") : QStringLiteral("Input Monitoring Required");
}

void InputMonitoringPermissionModel::checkPermission()
{
    // Emits only when the read value differs, so a repeated check with no change leaves the view's
    // bindings alone; the first read that finds access flips it from its false start.
    const bool granted = m_permission.hasListenAccess();
    if (granted == m_hasPermission)
        return;
    m_hasPermission = granted;
    Q_EMIT hasPermissionChanged();
}

void InputMonitoringPermissionModel::openInputMonitoringSettings()
{
    m_urls.open(inputMonitoringSettingsURL());
}
