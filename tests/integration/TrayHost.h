#pragma once

#include <QProcess>

// trayer, an XEmbed tray host, as a panel at the top right of the test's screen for as long as the
// object lives.
class TrayHost {
public:
    TrayHost();
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // Whether the tray took the screen's tray selection, where tray icons find it.
    bool isRunning() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};
