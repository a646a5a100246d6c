#pragma once

#include <QRect>

#include <optional>

// The window of the tray icon's popover, as the popover's logic drives it.
class PopoverSurface {
public:
    virtual ~PopoverSurface() = default;

    virtual bool isShown() const = 0;
    // Builds the content anew and shows it next to `anchor` (the tray icon, or where the user clicked
    // it), or next to the pointer when there is none.
    virtual void show(const std::optional<QRect>& anchor) = 0;
    virtual void close() = 0;
};
