#pragma once

#include <QColor>
#include <QProcess>

#include <optional>

// trayer, an XEmbed tray host, as a panel at the top right of the test's screen for as long as the
// object lives: in the desktop theme's colours, or in `panel`'s, as a dark or a light panel is. Like
// most trays it does not tell its icons what colour it is.
class TrayHost {
public:
    explicit TrayHost(const std::optional<QColor>& panel = std::nullopt);
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // Whether the tray took the screen's tray selection, where tray icons find it.
    bool isRunning() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};
