#pragma once

#include "platform/OneShotTimers.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class KeyEventMonitor;
class UrlOpener;

// The guide to the permission to watch every key: its state (not granted, a check under way,
// granted), the texts of each state, and its actions. The permission is read when the guide comes on
// screen and when the user asks for a check, half a second after the press; a check that finds it
// granted shows the granted state and hands back to the host another half second later. The checks'
// timers belong to the model and go with it.
class InputMonitoringGuideViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The guide's window makes its model.")
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(QString iconSymbol READ iconSymbol NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString title READ title NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString checkButtonText READ checkButtonText NOTIFY isCheckingChanged)
    Q_PROPERTY(QString closeButtonText READ closeButtonText NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString grantedText READ grantedText CONSTANT)

public:
    // From the check button's press to the reading of the permission.
    static constexpr std::chrono::milliseconds checkDelay{500};
    // How long a check that found the permission shows it before handing back to the host.
    static constexpr std::chrono::milliseconds grantedDelay{500};

    // What the host does: close the guide (the last button), and go on once the permission is there
    // ("Continue", or a check that found it).
    struct Actions {
        std::function<void()> onClose;
        std::function<void()> onPermissionGranted;
    };
    // Each must outlive the model.
    struct Services {
        KeyEventMonitor& permission;
        UrlOpener& urls;
        OneShotTimers& timers;
    };

    InputMonitoringGuideViewModel(Actions actions, Services services, QObject* parent = nullptr);
    ~InputMonitoringGuideViewModel() override;

    bool hasPermission() const { return m_hasPermission; }
    bool isChecking() const { return m_isChecking; }
    QString iconSymbol() const;
    QString title() const;
    QString checkButtonText() const;
    QString closeButtonText() const;
    // Why the permission is needed, and what the user can do once it is there; both name the hotkey
    // key as this desktop's keyboard does.
    static QString explanation();
    static QString grantedText();

    // The view came on screen: reads the permission.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void openSystemSettings();
    // The check button: reads the permission half a second later; nothing while a check is under way.
    Q_INVOKABLE void checkPermissionManually();
    // "Continue", in the granted state.
    Q_INVOKABLE void continueWithPermission();
    // The last button, "Skip for Now" or "Close".
    Q_INVOKABLE void close();

Q_SIGNALS:
    void hasPermissionChanged();
    void isCheckingChanged();

private:
    void checkPermission();
    void finishCheck();
    void setIsChecking(bool checking);

    Actions m_actions;
    Services m_services;
    bool m_hasPermission = false;
    bool m_isChecking = false;
    std::unique_ptr<OneShotTimers::Timer> m_check;
    std::unique_ptr<OneShotTimers::Timer> m_handBack;
};
