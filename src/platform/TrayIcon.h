#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// The program's icon in the desktop's tray (the notification area of a panel): a symbol in a tint,
// with a short description that the desktop shows as its tooltip and reads to assistive technology.
class TrayIcon {
public:
    enum class Tint { none, green, red };

    struct Look {
        // A symbol name of the views ("waveform", "mic.fill").
        QString symbol;
        // none: the colour of no state; drawn so that it shows on a dark and on a light panel alike.
        Tint tint = Tint::none;
        QString description;

        friend bool operator==(const Look&, const Look&) = default;
    };

    virtual ~TrayIcon() = default;

    // Whether the desktop has a tray to show the icon in.
    virtual bool isAvailable() const = 0;
    // Puts the icon in the tray with its current look.
    virtual void show() = 0;
    virtual void setLook(const Look& look) = 0;
    virtual Look look() const = 0;
    // Where the icon is on the screen, in the desktop's coordinates; nothing when the tray does not
    // tell (some trays draw the icons themselves).
    virtual std::optional<QRect> geometry() const = 0;
    // Where the pointer was when the user last clicked the icon, in the desktop's coordinates: the
    // icon's place when the tray does not tell it; nothing before the first click.
    virtual std::optional<QPoint> activationPoint() const = 0;
    // Runs `handler` on the main thread each time the user clicks the icon.
    virtual void setActivationHandler(std::function<void()> handler) = 0;
};
