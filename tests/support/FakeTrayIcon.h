#pragma once

#include "QtPrinters.h"
#include "platform/TrayIcon.h"

#include <QList>

#include <ostream>

inline void PrintTo(const TrayIcon::Look& look, std::ostream* out)
{
    static const char* const tints[] = {"none", "green", "red"};
    PrintTo(look.symbol, out);
    *out << ' ' << tints[int(look.tint)] << ' ';
    PrintTo(look.description, out);
}

// A tray the test decides on: `available` is whether the desktop has one, `iconGeometry` where it
// says the icon is. Every look set is kept in order; click() is the user clicking the icon, with the
// pointer at `at` when given.
class FakeTrayIcon final : public TrayIcon {
public:
    bool isAvailable() const override { return available; }
    void show() override { shown = true; }
    void setLook(const Look& look) override { looks.append(look); }
    Look look() const override { return looks.isEmpty() ? Look{} : looks.last(); }
    std::optional<QRect> geometry() const override { return iconGeometry; }
    std::optional<QPoint> activationPoint() const override { return clickedAt; }
    void setActivationHandler(std::function<void()> handler) override { onActivated = std::move(handler); }

    void click(std::optional<QPoint> at = std::nullopt)
    {
        if (at)
            clickedAt = at;
        if (onActivated)
            onActivated();
    }

    bool available = true;
    bool shown = false;
    std::optional<QRect> iconGeometry;
    std::optional<QPoint> clickedAt;
    QList<Look> looks;
    std::function<void()> onActivated;
};
