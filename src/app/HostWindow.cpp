#include "app/HostWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

HostWindow::HostWindow(RootView content, const Style& style)
    : m_hideOnClose(style.hideOnClose), m_content(std::move(content))
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style.resizable)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (style.floating)
        flags |= Qt::WindowStaysOnTopHint;
    setFlags(flags);
    setTitle(style.title);
    resize(style.size);
    if (!style.resizable) {
        setMinimumSize(style.size);
        setMaximumSize(style.size);
    }
    setColor(style.background.value_or(QGuiApplication::palette().color(QPalette::Window)));
    if (QQuickItem* view = m_content.view.get()) {
        view->setParentItem(contentItem());
        fitContent();
        connect(this, &QWindow::widthChanged, this, &HostWindow::fitContent);
        connect(this, &QWindow::heightChanged, this, &HostWindow::fitContent);
    }
}

HostWindow::~HostWindow()
{
    // The view goes while its window still exists.
    m_content.reset();
}

bool HostWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close && m_hideOnClose) {
        event->ignore();
        hide();
        return true;
    }
    return QQuickWindow::event(event);
}

bool HostWindow::isShown() const
{
    return isVisible() && !(windowStates() & Qt::WindowMinimized);
}

void HostWindow::fitContent()
{
    if (QQuickItem* view = m_content.view.get())
        view->setSize(size());
}

void HostWindow::centre()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    setPosition(frame.topLeft());
}

void HostWindow::bringForward()
{
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    show();
    raise();
    requestActivate();
}
