#pragma once

#include <QRect>

#include <optional>

// The window of the tray icon's popover, as the popover's logic drives it.
class PopoverSurface {
public:
    virtual ~PopoverSurface() = default;

    virtual bool isShown() const = 0;
    // Builds the content anew and shows it next to the tray icon at `iconGeometry`, or next to the
    // pointer when the tray did not say where the icon is.
    virtual void show(const std::optional<QRect>& iconGeometry) = 0;
    virtual void close() = 0;
};
