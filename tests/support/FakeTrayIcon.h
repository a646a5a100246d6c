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
// says the icon is. Every look set is kept in order; click() is the user clicking the icon.
class FakeTrayIcon final : public TrayIcon {
public:
    bool isAvailable() const override { return available; }
    void show() override { shown = true; }
    void setLook(const Look& look) override { looks.append(look); }
    Look look() const override { return looks.isEmpty() ? Look{} : looks.last(); }
    std::optional<QRect> geometry() const override { return iconGeometry; }
    void setActivationHandler(std::function<void()> handler) override { onActivated = std::move(handler); }

    void click()
    {
        if (onActivated)
            onActivated();
    }

    bool available = true;
    bool shown = false;
    std::optional<QRect> iconGeometry;
    QList<Look> looks;
    std::function<void()> onActivated;
};
