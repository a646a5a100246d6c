#include "app/PopoverWindow.h"

#include "shell/PopoverController.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

PopoverWindow::PopoverWindow(ContentMaker makeContent) : m_makeContent(std::move(makeContent))
{
}

PopoverWindow::~PopoverWindow()
{
    m_content.reset();
}

bool PopoverWindow::isShown() const
{
    return m_window && m_window->isVisible();
}

void PopoverWindow::makeWindow()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_window->setProperty("_q_showWithoutActivating", true);
    m_window->setTitle(QStringLiteral("Sondrel"));
}

void PopoverWindow::show(const std::optional<QRect>& anchor)
{
    if (!m_window)
        makeWindow();
    m_content.releaseLater();
    m_content = m_makeContent();
    QQuickItem* view = m_content.view.get();
    if (!view)
        return;
    view->setParentItem(m_window->contentItem());
    // The view grows with the scene list; the window follows its size rather than clip it.
    const QSize size(int(std::ceil(view->implicitWidth())), int(std::ceil(view->implicitHeight())));
    view->setSize(size);
    m_window->resize(size);

    const QRect place = anchor.value_or(QRect(QCursor::pos(), QSize(1, 1)));
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_window->setPosition(PopoverController::placement(place, size, screen->availableGeometry()));
    m_window->show();
    m_window->raise();
}

void PopoverWindow::close()
{
    if (m_window)
        m_window->hide();
    m_content.releaseLater();
}
