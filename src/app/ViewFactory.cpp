#include "app/ViewFactory.h"

#include "core/AppState.h"
#include "platform/SystemLog.h"
#include "ui/overlay/RecordingOverlayModel.h"
#include "ui/statusitem/MenuBarPopoverModel.h"

#include <QQmlComponent>
#include <QQmlEngine>

ViewFactory::ViewFactory(QQmlEngine& engine, AppState& appState, SystemLog& log)
    : m_engine(engine), m_appState(appState), m_log(log)
{
}

RootView ViewFactory::settingsView()
{
    return standIn(QStringLiteral("Settings"));
}

RootView ViewFactory::historyView()
{
    return standIn(QStringLiteral("Voice Input History"));
}

RootView ViewFactory::onboardingView(std::function<void()> onComplete)
{
    // The stand-in has no wizard to end.
    static_cast<void>(onComplete);
    return standIn(QStringLiteral("Welcome to Sondrel"));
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

RootView ViewFactory::overlayView()
{
    return make(QUrl(QStringLiteral("qrc:/Sondrel/overlay/RecordingOverlayView.qml")),
                std::make_unique<RecordingOverlayModel>(m_appState));
}

RootView ViewFactory::standIn(const QString& title)
{
    return make(QUrl(QStringLiteral("qrc:/app/StandInView.qml")), nullptr, {{QStringLiteral("title"), title}});
}

RootView ViewFactory::make(const QUrl& url, std::unique_ptr<QObject> model, QVariantMap properties)
{
    RootView root;
    if (model)
        properties.insert(QStringLiteral("model"), QVariant::fromValue(model.get()));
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
        m_log.write(QStringLiteral("[Sondrel] Cannot make the view ") + url.toString() + QStringLiteral(": ") +
                    errors.join(QStringLiteral("; ")));
    }
    return root;
}
