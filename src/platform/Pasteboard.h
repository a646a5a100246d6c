#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The general pasteboard (on X11 the CLIPBOARD selection), shared with every other application.
class Pasteboard {
public:
    // One representation of the content: its bytes under a MIME type.
    struct Format {
        QString mimeType;
        QByteArray data;

        friend bool operator==(const Format&, const Format&) = default;
    };
    // Every representation the owner offers, in its order.
    using Contents = QList<Format>;

    virtual ~Pasteboard() = default;

    // The plain text; nothing when the pasteboard holds no text, the empty text when it holds an empty one.
    virtual std::optional<QString> string() const = 0;
    // Everything the pasteboard holds; nothing when it holds nothing at all.
    virtual std::optional<Contents> contents() const = 0;
    // Replaces the whole content with the text as plain text; false when the pasteboard did not take it
    // (another program kept it, or there is none), and it then holds what it held before.
    virtual bool setString(const QString& text) = 0;
    // Replaces the whole content with these representations.
    virtual void setContents(const Contents& contents) = 0;
    // Goes up whenever the content changes, whoever changes it, this program included. Noted right
    // after a write, it tells later whether the pasteboard still holds what was written.
    virtual quint64 changeCount() const = 0;
};
