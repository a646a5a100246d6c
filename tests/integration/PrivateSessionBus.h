#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own (dbus-daemon) in a temporary folder, which starts no services on
// demand, for as long as the object lives: programs started on it meet only what the test puts there.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Whether it takes connections.
    bool isRunning() const { return m_running; }
    // Its address, for DBUS_SESSION_BUS_ADDRESS.
    QString address() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_running = false;
};
