#pragma once

#include "ViewHarness.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>

// What the settings window's view tests do on a page: look for items in popups too, scroll the page
// area to an item before clicking it, and make icon files for applications.
namespace settingspage {

// Everything the window shows, the popups above the view included.
inline QQuickItem* everywhere(const ViewHarness& harness)
{
    return harness.window()->contentItem();
}

// Whether an item of that name is on screen, in the view or in a popup; a closed popup may keep its
// hidden items.
inline bool isShown(const ViewHarness& harness, const QString& name)
{
    const QList<QQuickItem*> found = harness.findAll(name, everywhere(harness));
    return std::any_of(found.cbegin(), found.cend(), [](const QQuickItem* item) { return item->isVisible(); });
}

// Scrolls the page area to the offset, within its bounds.
inline void scrollTo(ViewHarness& harness, qreal y)
{
    QQuickItem* area = harness.item(QStringLiteral("pageArea"));
    const qreal end = std::max<qreal>(0, area->property("contentHeight").toReal() - area->height());
    area->setProperty("contentY", std::clamp(y, qreal(0), end));
    harness.wait(50);
}

// Scrolls the page so that the whole item is in view, then clicks it.
inline void clickOnPage(ViewHarness& harness, const QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
{
    // The page lays itself out again after a change first.
    harness.wait(50);
    QQuickItem* area = harness.item(QStringLiteral("pageArea"));
    const QRectF rect =
        item->mapRectToItem(area->property("contentItem").value<QQuickItem*>(), QRectF(QPointF(), item->size()));
    const qreal contentY = area->property("contentY").toReal();
    if (rect.top() < contentY)
        scrollTo(harness, rect.top() - 10);
    else if (rect.bottom() > contentY + area->height())
        scrollTo(harness, rect.bottom() - area->height() + 10);
    harness.click(item, button);
}

// A square image of one colour, saved as an application's icon file.
inline bool writeIcon(const QString& path, const QColor& colour, int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path);
}

} // namespace settingspage
