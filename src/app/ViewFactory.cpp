#include "app/ViewFactory.h"

#include "core/AppState.h"
#include "platform/SystemLog.h"
#include "services/storage/HistoryManager.h"
#include "ui/history/HistoryViewModel.h"
#include "ui/onboarding/OnboardingViewModel.h"
#include "ui/overlay/RecordingOverlayModel.h"
#include "ui/permissions/InputMonitoringGuideViewModel.h"
#include "ui/settings/SettingsViewModel.h"
#include "ui/statusitem/MenuBarPopoverModel.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

ViewFactory::ViewFactory(QQmlEngine& engine, AppState& appState, const Platform& platform,
                         NotificationCenter& notifications, QString databaseFolder)
    : m_engine(engine), m_appState(appState), m_platform(platform), m_notifications(notifications),
      m_databaseFolder(std::move(databaseFolder))
{
}

RootView ViewFactory::settingsView()
{
    return make(
        QUrl(QStringLiteral("qrc:/Sondrel/settings/SettingsView.qml")),
        std::make_unique<SettingsViewModel>(SettingsViewModel::Services{
            .appState = m_appState,
            .keychain = m_platform.keychain,
            .notifications = m_notifications,
            .urlOpener = m_platform.urls,
            .timers = m_platform.timers,
            .openStore =
                [this] { return std::make_unique<HistoryManager>(m_platform.clock, m_platform.log, m_databaseFolder); },
            .filePanels = m_platform.filePanels,
            .workspace = m_platform.workspace,
            .log = m_platform.log,
        }));
}

RootView ViewFactory::historyView()
{
    return make(QUrl(QStringLiteral("qrc:/Sondrel/history/HistoryView.qml")),
                std::make_unique<HistoryViewModel>(HistoryViewModel::Services{
                    .clock = m_platform.clock,
                    .log = m_platform.log,
                    .standardOutput = m_platform.standardOutput,
                    .pasteboard = m_platform.pasteboard,
                    .databaseFolder = m_databaseFolder,
                }));
}

RootView ViewFactory::onboardingView(std::function<void()> onComplete)
{
    auto model = std::make_unique<OnboardingViewModel>(m_appState, OnboardingViewModel::Services{
                                                                       .microphone = m_platform.microphone,
                                                                       .accessibility = m_platform.accessibilityTrust,
                                                                       .urlOpener = m_platform.urls,
                                                                       .keychain = m_platform.keychain,
                                                                       .onboarding = m_platform.onboarding,
                                                                       .log = m_platform.log,
                                                                   });
    // Queued: the host closes the window, and so deletes this view, in the closure.
    QObject::connect(model.get(), &OnboardingViewModel::completed, model.get(), std::move(onComplete),
                     Qt::QueuedConnection);
    return make(QUrl(QStringLiteral("qrc:/Sondrel/onboarding/OnboardingView.qml")), std::move(model));
}

RootView ViewFactory::popoverView(const PopoverActions& actions)
{
    auto model = std::make_unique<MenuBarPopoverModel>(m_appState);
    // Queued: the host closes the popover, and so deletes this view, in the action.
    QObject::connect(model.get(), &MenuBarPopoverModel::settingsRequested, actions.context, actions.onSettings,
                     Qt::QueuedConnection);
    QObject::connect(model.get(), &MenuBarPopoverModel::historyRequested, actions.context, actions.onHistory,
                     Qt::QueuedConnection);
    QObject::connect(model.get(), &MenuBarPopoverModel::quitRequested, actions.context, actions.onQuit,
                     Qt::QueuedConnection);
    return make(QUrl(QStringLiteral("qrc:/Sondrel/statusitem/MenuBarPopover.qml")), std::move(model));
}

RootView ViewFactory::inputMonitoringGuideView(QObject* context, std::function<void()> onClose,
                                               std::function<void()> onPermissionGranted)
{
    // Queued: the host closes the guide, and so deletes this view, in the action.
    const auto queued = [guard = QPointer<QObject>(context)](std::function<void()> action) {
        return [guard, action = std::move(action)] {
            if (guard && action)
                QMetaObject::invokeMethod(guard.data(), action, Qt::QueuedConnection);
        };
    };
    return make(
        QUrl(QStringLiteral("qrc:/Sondrel/permissions/InputMonitoringGuideView.qml")),
        std::make_unique<InputMonitoringGuideViewModel>(
            InputMonitoringGuideViewModel::Actions{.onClose = queued(std::move(onClose)),
                                                   .onPermissionGranted = queued(std::move(onPermissionGranted))},
            InputMonitoringGuideViewModel::Services{
                .permission = m_platform.keyMonitor, .urls = m_platform.urls, .timers = m_platform.timers}));
}

RootView ViewFactory::overlayView()
{
    return make(QUrl(QStringLiteral("qrc:/Sondrel/overlay/RecordingOverlayView.qml")),
                std::make_unique<RecordingOverlayModel>(m_appState, m_platform.timers));
}

RootView ViewFactory::make(const QUrl& url, std::unique_ptr<QObject> model)
{
    RootView root;
    const QVariantMap properties{{QStringLiteral("model"), QVariant::fromValue(model.get())}};
    root.model = std::move(model);
    QQmlComponent component(&m_engine, url);
    // Qt 6.4 crashes when a component that failed to compile is asked to create.
    QObject* made = component.isError() ? nullptr : component.createWithInitialProperties(properties);
    root.view.reset(qobject_cast<QQuickItem*>(made));
    if (!root.view) {
        delete made;
        QStringList errors;
        for (const QQmlError& error : component.errors())
            errors.append(error.toString());
        m_platform.log.write(QStringLiteral("[Sondrel] Cannot make the view ") + url.toString() + QStringLiteral(": ") +
                             errors.join(QStringLiteral("; ")));
    }
    return root;
}
