#include "platform/linux/QClipboardPasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace {

const QLatin1String qtImageType("application/x-qt-image");
const QLatin1String pngType("image/png");

const QMimeData* clipboardData()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

bool isImageType(const QString& type)
{
    return type.startsWith(QLatin1String("image/"));
}

// The types worth keeping: MIME types only (the X selection's own targets, such as TARGETS or a
// BITMAP that names another client's pixmap, mean nothing once restored), and of an image only one
// encoding, PNG where offered: the owner encodes the image anew for every type it is asked for.
QStringList typesToKeep(const QStringList& offered)
{
    QStringList types;
    const bool offersPng = offered.contains(pngType);
    bool haveImage = false;
    for (const QString& type : offered) {
        if (!type.contains(QLatin1Char('/')) || type == qtImageType)
            continue;
        if (isImageType(type)) {
            if (haveImage || (offersPng && type != pngType))
                continue;
            haveImage = true;
        }
        types.append(type);
    }
    return types;
}

} // namespace

QClipboardPasteboard::QClipboardPasteboard()
{
    // Qt announces this program's own writes at once, and another owner's as soon as the X server
    // tells it of the new owner.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &m_context, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            ++m_changeCount;
    });
}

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
    const QStringList types = typesToKeep(data->formats());
    for (const QString& type : types)
        contents.append({type, data->data(type)});
    // An image this program put there itself may exist only as Qt's in-process image.
    if (std::none_of(types.cbegin(), types.cend(), isImageType) && data->hasImage()) {
        QByteArray png;
        QBuffer buffer(&png);
        if (buffer.open(QIODevice::WriteOnly) && qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG"))
            contents.append({pngType, png});
    }
    if (contents.isEmpty())
        return std::nullopt;
    return contents;
}

bool QClipboardPasteboard::setString(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // The clipboard serves its own data only while it holds the selection: when the X server gave the
    // selection to no one or to another program, it hands out that program's content instead.
    return clipboard->mimeData(QClipboard::Clipboard) == data;
}

void QClipboardPasteboard::setContents(const Contents& contents)
{
    auto* data = new QMimeData;
    for (const Format& format : contents) {
        data->setData(format.mimeType, format.data);
        // Offered again in every image type, as its owner did.
        if (isImageType(format.mimeType)) {
            if (const QImage image = QImage::fromData(format.data); !image.isNull())
                data->setImageData(image);
        }
    }
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
