#pragma once

#include "platform/Pasteboard.h"

// The clipboard through Qt (on X11 the CLIPBOARD selection, served from this program's event loop
// while it owns it). Needs a QGuiApplication.
class QClipboardPasteboard final : public Pasteboard {
public:
    std::optional<QString> string() const override;
    std::optional<Contents> contents() const override;
    bool setString(const QString& text) override;
    void setContents(const Contents& contents) override;
};
