#include "app/RecordingOverlayWindow.h"

#include "platform/DesktopDisplay.h"
#include "ui/design/WindowOutline.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Where a screen lies in the X server's pixels. Qt keeps a scaled screen's top-left corner where the
// server has it and divides only its size by the scale.
QRect deviceGeometry(const RecordingOverlayWindow::Screen& screen)
{
    return {screen.geometry.topLeft(), (QSizeF(screen.geometry.size()) * screen.devicePixelRatio).toSize()};
}

} // namespace

RecordingOverlayWindow::RecordingOverlayWindow(ContentMaker makeContent, DesktopDisplay& display)
    : m_makeContent(std::move(makeContent)), m_display(display)
{
    m_display.setCompositingHandler([this] { cutToCapsules(); });
}

RecordingOverlayWindow::~RecordingOverlayWindow()
{
    m_display.setCompositingHandler({});
    m_content.reset();
}

QPoint RecordingOverlayWindow::position(const QRect& available)
{
    return {available.left() + available.width() / 2 - windowSize.width() / 2,
            available.top() + available.height() - bottomMargin - windowSize.height()};
}

std::optional<qsizetype> RecordingOverlayWindow::screenOf(const std::optional<QRect>& activeWindow,
                                                          const QPoint& pointer, const QList<Screen>& screens)
{
    if (activeWindow) {
        // The window's geometry comes from the X server: it is matched with the screens in its pixels.
        QList<QRect> areas;
        for (const Screen& screen : screens)
            areas.append(deviceGeometry(screen));
        for (qsizetype i = 0; i < areas.size(); ++i) {
            if (areas[i].contains(activeWindow->center()))
                return i;
        }
        std::optional<qsizetype> most;
        qint64 mostArea = 0;
        for (qsizetype i = 0; i < areas.size(); ++i) {
            const QRect common = areas[i].intersected(*activeWindow);
            const qint64 area = qint64(common.width()) * common.height();
            if (!common.isEmpty() && area > mostArea) {
                most = i;
                mostArea = area;
            }
        }
        if (most)
            return most;
    }
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].geometry.contains(pointer))
            return i;
    }
    return std::nullopt;
}

void RecordingOverlayWindow::makeWindow()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                       Qt::WindowTransparentForInput);
    m_window->setProperty("_q_showWithoutActivating", true);
    m_window->setTitle(QStringLiteral("Sondrel"));
    QSurfaceFormat format = m_window->format();
    format.setAlphaBufferSize(8);
    m_window->setFormat(format);
    m_window->setColor(Qt::transparent);
    m_window->resize(windowSize);
    m_content = m_makeContent();
    if (QQuickItem* view = m_content.view.get()) {
        view->setParentItem(m_window->contentItem());
        view->setSize(windowSize);
    }
    followCapsules();
}

void RecordingOverlayWindow::place()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<Screen> areas;
    for (const QScreen* screen : screens)
        areas.append({screen->geometry(), screen->devicePixelRatio()});
    const std::optional<qsizetype> chosen = screenOf(m_display.activeWindowGeometry(), QCursor::pos(), areas);
    const QScreen* screen = chosen ? screens[*chosen] : QGuiApplication::primaryScreen();
    if (screen)
        m_window->setPosition(position(screen->availableGeometry()));
}

void RecordingOverlayWindow::followCapsules()
{
    QQuickItem* view = m_content.view.get();
    if (!view)
        return;
    for (QQuickItem* capsule : view->childItems()) {
        for (const auto change : {&QQuickItem::visibleChanged, &QQuickItem::xChanged, &QQuickItem::yChanged,
                                  &QQuickItem::widthChanged, &QQuickItem::heightChanged})
            QObject::connect(capsule, change, m_window.get(), [this] { cutToCapsules(); });
    }
    cutToCapsules();
}

void RecordingOverlayWindow::cutToCapsules()
{
    if (!m_window)
        return;
    // A compositing manager blends the clear corners with what is beneath, and smooths the edges.
    if (m_display.isCompositing()) {
        m_window->setMask(QRegion());
        return;
    }
    QRegion shape;
    if (const QQuickItem* view = m_content.view.get()) {
        for (const QQuickItem* capsule : view->childItems()) {
            if (!capsule->isVisible())
                continue;
            // Its size before the look's scale, which only ever shrinks it.
            const QRectF area(view->position() + capsule->position(), capsule->size());
            shape += WindowOutline::rounded(area, std::min(area.width(), area.height()) / 2);
        }
    }
    // An empty mask would show the whole window: one just outside it shows none of it.
    m_window->setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
}

void RecordingOverlayWindow::show()
{
    if (!m_window)
        makeWindow();
    place();
    m_window->show();
    m_window->raise();
}

void RecordingOverlayWindow::hide()
{
    if (m_window)
        m_window->hide();
}
