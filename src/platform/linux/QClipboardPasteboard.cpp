#include "platform/linux/QClipboardPasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// Qt's in-process stand-in for an image; the image itself comes with its real MIME types.
const QLatin1String qtImageFormat("application/x-qt-image");

const QMimeData* clipboardData()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

} // namespace

std::optional<QString> QClipboardPasteboard::string() const
{
    const QMimeData* data = clipboardData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<Pasteboard::Contents> QClipboardPasteboard::contents() const
{
    const QMimeData* data = clipboardData();
    if (!data)
        return std::nullopt;
    Contents contents;
    bool hasImageType = false;
    for (const QString& format : data->formats()) {
        if (format == qtImageFormat)
            continue;
        hasImageType = hasImageType || format.startsWith(QLatin1String("image/"));
        contents.append({format, data->data(format)});
    }
    // An image this program put there itself may exist only as Qt's stand-in.
    if (!hasImageType && data->hasImage()) {
        QByteArray png;
        QBuffer buffer(&png);
        if (buffer.open(QIODevice::WriteOnly) && qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG"))
            contents.append({QStringLiteral("image/png"), png});
    }
    if (contents.isEmpty())
        return std::nullopt;
    return contents;
}

void QClipboardPasteboard::setString(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QClipboardPasteboard::setContents(const Contents& contents)
{
    auto* data = new QMimeData;
    for (const Format& format : contents)
        data->setData(format.mimeType, format.data);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
