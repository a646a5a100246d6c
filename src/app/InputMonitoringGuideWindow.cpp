#include "app/InputMonitoringGuideWindow.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

// Lays out the layouts in `item` now, innermost first: they otherwise settle at the first frame,
// after the window has taken its size. Other items are left alone; some need a window to polish.
void layOut(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems())
        layOut(child);
    if (item->inherits("QQuickLayout"))
        item->ensurePolished();
}

// The guide's height at `width`. A text that wraps at its new width grows its layout, which then
// settles again; a few rounds are enough for the guide's two levels of layouts.
qreal settledHeight(QQuickItem* view, qreal width)
{
    view->setWidth(width);
    qreal height = view->implicitHeight();
    for (int round = 0; round < 4; ++round) {
        layOut(view);
        if (view->implicitHeight() == height)
            break;
        height = view->implicitHeight();
    }
    return height;
}

} // namespace

HostWindow::Style InputMonitoringGuideWindow::style(QSize contentSize)
{
    // The guide's steps and buttons take more than 400 in height; the window grows rather than cut them.
    return {.title = QStringLiteral("Permission Required"),
            .size = {guideWidth, std::max(400, contentSize.height())},
            .resizable = false,
            .floating = true};
}

InputMonitoringGuideWindow::InputMonitoringGuideWindow(ContentMaker makeContent) : m_makeContent(std::move(makeContent))
{
}

InputMonitoringGuideWindow::~InputMonitoringGuideWindow()
{
    m_actionsContext.reset();
    // Nothing of the window is running when its owner goes.
    delete m_window.release();
}

void InputMonitoringGuideWindow::DeleteLater::operator()(HostWindow* window) const
{
    // The window may be the one whose guide asked for this.
    window->close();
    window->deleteLater();
}

void InputMonitoringGuideWindow::open(Actions actions)
{
    close();
    m_actionsContext = std::make_unique<QObject>();
    RootView content = m_makeContent(m_actionsContext.get(), actions);
    QSize contentSize;
    if (QQuickItem* view = content.view.get())
        contentSize = QSize(guideWidth, int(std::ceil(settledHeight(view, guideWidth))));
    m_window.reset(new HostWindow(std::move(content), style(contentSize)));
    // The window's own close button (which hides it) closes the guide, once the window has handled its
    // close; a close from here has let go of the context first and does not ask again.
    QObject* context = m_actionsContext.get();
    QObject::connect(m_window.get(), &QWindow::visibleChanged, context,
                     [context, onWindowClosed = std::move(actions.onWindowClosed)](bool visible) {
                         if (!visible && onWindowClosed)
                             QMetaObject::invokeMethod(context, onWindowClosed, Qt::QueuedConnection);
                     });
    m_window->centre();
    m_window->bringForward();
}

void InputMonitoringGuideWindow::bringForward()
{
    if (m_window)
        m_window->bringForward();
}

void InputMonitoringGuideWindow::close()
{
    m_actionsContext.reset();
    m_window.reset();
}
