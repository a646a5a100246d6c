#include "shell/PermissionController.h"

#include "core/AppState.h"
#include "core/AudioRecorder.h"
#include "platform/AccessibilityTrust.h"
#include "platform/DetachedTask.h"
#include "platform/MicrophoneAccess.h"
#include "platform/SystemLog.h"
#include "platform/UrlOpener.h"
#include "shell/StatusIcon.h"

#include <QPointer>

namespace {

const QString openSettingsButton = QStringLiteral("Open Settings");
const QString cancelButton = QStringLiteral("Cancel");

} // namespace

PermissionController::PermissionController(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_dependencies(dependencies)
{
}

PermissionController::~PermissionController() = default;

AlertPresenter::Alert PermissionController::microphonePermissionAlert()
{
    return {
        .messageText = QStringLiteral("Microphone Permission Required"),
        .informativeText = QStringLiteral("Sondrel needs access to your microphone to record audio. Please grant "
                                          "permission in System Settings."),
        .buttons = {openSettingsButton, cancelButton},
    };
}

AlertPresenter::Alert PermissionController::permissionAlert(const QString& name)
{
    return {
        .messageText = name + QStringLiteral(" Permission Required"),
        .informativeText = QStringLiteral("Sondrel needs ") + name +
                           QStringLiteral(" access to work. Please enable it in System Settings > Privacy & Security."),
        .buttons = {openSettingsButton, cancelButton},
    };
}

QCoro::Task<bool> PermissionController::checkMicrophonePermission()
{
    MicrophoneAccess& microphone = m_dependencies.microphone;
    co_return co_await microphone.authorizationStatus() == MicrophoneAccess::AuthorizationStatus::authorized;
}

QCoro::Task<> PermissionController::updateStatusIconForPermissions()
{
    const QPointer<PermissionController> self(this);
    const bool authorized = co_await checkMicrophonePermission();
    if (self)
        showMicrophoneAccess(authorized);
}

void PermissionController::showMicrophoneAccess(bool authorized)
{
    if (!m_dependencies.appState.isRecording())
        m_dependencies.statusIcon.showPermission(authorized);
}

void PermissionController::checkPermissions()
{
    startDetached(requestMicrophoneAccess(), m_dependencies.log,
                  QStringLiteral("[Sondrel] Asking for microphone access"));
    // The desktop's prompt, where it has one, may show beside the microphone's.
    if (!m_dependencies.accessibility.requestTrust())
        m_dependencies.log.write(QStringLiteral("[Sondrel] Accessibility permission needed for auto-paste"));
}

QCoro::Task<> PermissionController::requestMicrophoneAccess()
{
    const QPointer<PermissionController> self(this);
    AudioRecorder& recorder = m_dependencies.recorder;
    const bool granted = co_await recorder.requestMicrophonePermission();
    if (!self)
        co_return;
    // The icon made before the answer may show the access as it was before the user decided.
    showMicrophoneAccess(granted);
    if (!granted)
        co_await showPermissionAlert(QStringLiteral("Microphone"));
}

void PermissionController::showMicrophonePermissionAlert()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            startDetached(runMicrophonePermissionAlert(), m_dependencies.log,
                          QStringLiteral("[Sondrel] Showing the microphone permission alert"));
        },
        Qt::QueuedConnection);
}

QCoro::Task<> PermissionController::runMicrophonePermissionAlert()
{
    const QPointer<PermissionController> self(this);
    AlertPresenter& alerts = m_dependencies.alerts;
    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    const AlertPresenter::Alert alert = microphonePermissionAlert();
    const AlertPresenter::Answer answer = co_await alerts.showWarning(alert);
    if (!self || answer != 0)
        co_return;
    m_dependencies.urls.open(QString::fromLatin1(microphoneSettingsURL));
    m_iconRefresh = m_dependencies.timers.start(iconRefreshDelay, *this, [this] {
        startDetached(updateStatusIconForPermissions(), m_dependencies.log,
                      QStringLiteral("[Sondrel] Refreshing the status icon"));
    });
}

QCoro::Task<> PermissionController::showPermissionAlert(QString name)
{
    const QPointer<PermissionController> self(this);
    AlertPresenter& alerts = m_dependencies.alerts;
    const AlertPresenter::Alert alert = permissionAlert(name);
    const AlertPresenter::Answer answer = co_await alerts.showWarning(alert);
    if (self && answer == 0)
        m_dependencies.urls.open(QString::fromLatin1(privacySettingsURL));
}
