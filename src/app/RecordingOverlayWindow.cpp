#include "app/RecordingOverlayWindow.h"

#include <QGuiApplication>
#include <QScreen>

RecordingOverlayWindow::RecordingOverlayWindow(ContentMaker makeContent) : m_makeContent(std::move(makeContent))
{
}

RecordingOverlayWindow::~RecordingOverlayWindow()
{
    m_content.reset();
}

QPoint RecordingOverlayWindow::position(const QRect& available)
{
    return {available.left() + available.width() / 2 - windowSize.width() / 2,
            available.top() + available.height() - bottomMargin - windowSize.height()};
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
    // Placed once: a later change of the screens leaves it where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window->setPosition(position(screen->availableGeometry()));
}

void RecordingOverlayWindow::show()
{
    if (!m_window)
        makeWindow();
    m_window->show();
    m_window->raise();
}

void RecordingOverlayWindow::hide()
{
    if (m_window)
        m_window->hide();
}
