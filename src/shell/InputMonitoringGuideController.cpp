#include "shell/InputMonitoringGuideController.h"

#include "platform/SystemLog.h"
#include "shell/HotkeyManager.h"
#include "shell/InputMonitoringGuideSurface.h"

#include <QPointer>

InputMonitoringGuideController::InputMonitoringGuideController(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_dependencies(dependencies)
{
}

// The window goes with its owner, which holds the surface.
InputMonitoringGuideController::~InputMonitoringGuideController() = default;

void InputMonitoringGuideController::checkInputMonitoringPermission()
{
    m_dependencies.log.write(QStringLiteral("[Sondrel] Direct version - no permission check needed"));
}

void InputMonitoringGuideController::showInputMonitoringGuide()
{
    if (m_permissionWindow) {
        m_dependencies.surface.bringForward();
        return;
    }
    const quint64 guide = ++m_openedGuides;
    const QPointer<InputMonitoringGuideController> self(this);
    const auto close = [self, guide] {
        if (self)
            self->closeGuide(guide);
    };
    m_permissionWindow = true;
    m_dependencies.surface.open({
        .onClose = close,
        .onPermissionGranted =
            [self, guide] {
                if (self)
                    self->permissionGranted(guide);
            },
        .onWindowClosed = close,
    });
    startPermissionCheckTimer();
}

void InputMonitoringGuideController::startPermissionCheckTimer()
{
    // The tick has nothing to do: the guide reads the permission itself when the user asks.
    m_permissionCheckTimer =
        m_dependencies.timers.start(permissionCheckInterval, *this, [this] { startPermissionCheckTimer(); });
}

void InputMonitoringGuideController::closePermissionGuide()
{
    m_permissionCheckTimer.reset();
    if (!m_permissionWindow)
        return;
    m_permissionWindow = false;
    m_dependencies.surface.close();
}

void InputMonitoringGuideController::closeGuide(quint64 guide)
{
    if (m_permissionWindow && guide == m_openedGuides)
        closePermissionGuide();
}

void InputMonitoringGuideController::permissionGranted(quint64 guide)
{
    // A check that ends after its guide was closed restarts nothing.
    if (!m_permissionWindow || guide != m_openedGuides)
        return;
    closePermissionGuide();
    m_dependencies.hotkeyManager.stopListening();
    m_dependencies.hotkeyManager.startListening();
}
