/*
 * Drives the input monitoring guide. appear() and finishCheck() both read the permission through
 * checkPermission(), which raises hasPermissionChanged only when the value flips. A manual check
 * sets isChecking, waits checkDelay on a timer the model owns, then reads. On success it schedules
 * the host's onPermissionGranted after grantedDelay, so that action runs about one second after
 * the press.
 */
#include "ui/permissions/InputMonitoringGuideViewModel.h"

#include "core/KeyLabels.h"
#include "platform/KeyEventMonitor.h"
#include "platform/UrlOpener.h"
#include "ui/permissions/InputMonitoringPermissionModel.h"

InputMonitoringGuideViewModel::InputMonitoringGuideViewModel(Actions actions, Services services, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_services(services)
{
}

InputMonitoringGuideViewModel::~InputMonitoringGuideViewModel() = default;

QString InputMonitoringGuideViewModel::explanation()
{
    return InputMonitoringPermissionModel::explanation();
}

QString InputMonitoringGuideViewModel::grantedText()
{
    return QStringLiteral("You can now use the %1 key to start recording!")
        .arg(KeyLabels::key(KeyEvent::functionKeyCode));
}

QString InputMonitoringGuideViewModel::iconSymbol() const
{
    return m_hasPermission ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("keyboard.badge.ellipsis");
}

QString InputMonitoringGuideViewModel::title() const
{
    return m_hasPermission ? QStringLiteral("Permission Granted!") : QStringLiteral("Input Monitoring Required");
}

QString InputMonitoringGuideViewModel::checkButtonText() const
{
    return m_isChecking ? QStringLiteral("Checking...") : QStringLiteral("I've Enabled It");
}

QString InputMonitoringGuideViewModel::closeButtonText() const
{
    return m_hasPermission ? QStringLiteral("Close") : QStringLiteral("Skip for Now");
}

void InputMonitoringGuideViewModel::appear()
{
    checkPermission();
}

void InputMonitoringGuideViewModel::openSystemSettings()
{
    m_services.urls.open(InputMonitoringPermissionModel::inputMonitoringSettingsURL());
}

void InputMonitoringGuideViewModel::checkPermissionManually()
{
    // The guard keeps one check at a time; without it a second press would replace m_check while
    // the first check is still pending.
    if (m_isChecking)
        return;
    setIsChecking(true);
    m_check = m_services.timers.start(checkDelay, *this, [this] { finishCheck(); });
}

void InputMonitoringGuideViewModel::finishCheck()
{
    // The permission is read before isChecking clears, so the button leaves its checking text only
    // once the new state is known.
    checkPermission();
    setIsChecking(false);
    if (m_hasPermission && m_actions.onPermissionGranted)
        m_handBack = m_services.timers.start(grantedDelay, *this, m_actions.onPermissionGranted);
}

void InputMonitoringGuideViewModel::continueWithPermission()
{
    if (m_actions.onPermissionGranted)
        m_actions.onPermissionGranted();
}

void InputMonitoringGuideViewModel::close()
{
    if (m_actions.onClose)
        m_actions.onClose();
}

void InputMonitoringGuideViewModel::checkPermission()
{
    const bool granted = m_services.permission.hasListenAccess();
    if (granted == m_hasPermission)
        return;
    m_hasPermission = granted;
    Q_EMIT hasPermissionChanged();
}

void InputMonitoringGuideViewModel::setIsChecking(bool checking)
{
    if (m_isChecking == checking)
        return;
    m_isChecking = checking;
    Q_EMIT isCheckingChanged();
}
