#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

// The clipboard through Qt (on X11 the CLIPBOARD selection, served from this program's event loop
// while it owns it). Needs a QGuiApplication. Changes by other programs are counted once the event
// loop has heard of them.
class QClipboardPasteboard final : public Pasteboard {
public:
    QClipboardPasteboard();

    std::optional<QString> string() const override;
    std::optional<Contents> contents() const override;
    bool setString(const QString& text) override;
    void setContents(const Contents& contents) override;
    quint64 changeCount() const override { return m_changeCount; }

private:
    quint64 m_changeCount = 0;
    QObject m_context;
};
