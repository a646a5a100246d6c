#pragma once

#include "platform/TrayIcon.h"

#include <QIcon>

#include <functional>
#include <memory>

class QSystemTrayIcon;

// The tray icon through Qt's QSystemTrayIcon, which finds the desktop's tray itself: a
// StatusNotifierItem host on the session bus where one runs, else an XEmbed tray (the system tray
// selection of the X screen). A StatusNotifierItem host keeps the icon's place to itself, and Qt drops
// the place the host gives with a click: the pointer's place at the click stands for it. Needs a
// QApplication.
class QSystemTrayIconTray final : public TrayIcon {
public:
    // Draws a look's symbol in its tint; the views' symbol font lives above this layer.
    using IconPainter = std::function<QIcon(const Look& look)>;

    explicit QSystemTrayIconTray(IconPainter paint);
    ~QSystemTrayIconTray() override;
    QSystemTrayIconTray(const QSystemTrayIconTray&) = delete;
    QSystemTrayIconTray& operator=(const QSystemTrayIconTray&) = delete;

    bool isAvailable() const override;
    void show() override;
    void setLook(const Look& look) override;
    Look look() const override { return m_look; }
    std::optional<QRect> geometry() const override;
    std::optional<QPoint> activationPoint() const override { return m_activationPoint; }
    void setActivationHandler(std::function<void()> handler) override;

    // The icon itself, for a test that looks at what the tray shows.
    QSystemTrayIcon& systemTrayIcon() const { return *m_icon; }

private:
    IconPainter m_paint;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    Look m_look;
    std::function<void()> m_onActivated;
    std::optional<QPoint> m_activationPoint;
};
