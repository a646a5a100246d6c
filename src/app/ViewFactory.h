#pragma once

#include "app/Platform.h"
#include "app/RootView.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class AppState;
class NotificationCenter;
class QQmlEngine;

// Makes the root view of each of the program's windows over the shared state: one function per
// window, the only place where that window's view and its model are chosen.
class ViewFactory {
public:
    // What the popover's rows do; each runs once the view's own event has been handled, in
    // `context`, and not at all once `context` is gone.
    struct PopoverActions {
        QObject* context = nullptr;
        std::function<void()> onSettings;
        std::function<void()> onHistory;
        std::function<void()> onQuit;
    };

    // Everything given must outlive the factory and every view it made. `databaseFolder` holds the
    // history store that the history window and the settings pages read.
    ViewFactory(QQmlEngine& engine, AppState& appState, const Platform& platform, NotificationCenter& notifications,
                QString databaseFolder);

    RootView settingsView();
    RootView historyView();
    // `onComplete` runs once the wizard has ended and recorded that it did.
    RootView onboardingView(std::function<void()> onComplete);
    RootView popoverView(const PopoverActions& actions);
    // The input-monitoring guide; its two actions run like the popover's, in `context`.
    RootView inputMonitoringGuideView(QObject* context, std::function<void()> onClose,
                                      std::function<void()> onPermissionGranted);
    RootView overlayView();

private:
    // The view at `url` over `model`, given to the view as its "model" property.
    RootView make(const QUrl& url, std::unique_ptr<QObject> model);

    QQmlEngine& m_engine;
    AppState& m_appState;
    Platform m_platform;
    NotificationCenter& m_notifications;
    QString m_databaseFolder;
};
