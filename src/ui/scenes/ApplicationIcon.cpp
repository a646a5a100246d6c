#include "ui/scenes/ApplicationIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>

namespace {

QIcon fromFile(const QString& path)
{
    return QImageReader(path).canRead() ? QIcon(path) : QIcon();
}

} // namespace

ApplicationIcon::ApplicationIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ApplicationIcon::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_icon = resolve(source);
    Q_EMIT sourceChanged();
    update();
}

QIcon ApplicationIcon::resolve(const QString& source)
{
    if (source.isEmpty())
        return {};
    if (QDir::isAbsolutePath(source))
        return fromFile(source);
    if (QIcon::hasThemeIcon(source))
        return QIcon::fromTheme(source);
    // Entries may name a file that lies among the data folders' loose pixmaps rather than in a theme.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char* suffix : {".png", ".svg", ".xpm"}) {
            const QString path = folder + QStringLiteral("/pixmaps/") + source + QLatin1String(suffix);
            if (QFileInfo::exists(path))
                return fromFile(path);
        }
    }
    return {};
}

void ApplicationIcon::paint(QPainter* painter)
{
    if (!m_icon.isNull())
        m_icon.paint(painter, boundingRect().toRect());
}
