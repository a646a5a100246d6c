/*
 * Shows the program's icon in the desktop tray through QSystemTrayIcon. setLook paints the icon
 * with the given painter and keeps the look for look(). Each activation records the pointer's
 * place before a plain click calls the handler.
 */
#include "platform/linux/QSystemTrayIconTray.h"

#include <QCursor>
#include <QSystemTrayIcon>

QSystemTrayIconTray::QSystemTrayIconTray(IconPainter paint)
    : m_paint(std::move(paint)), m_icon(std::make_unique<QSystemTrayIcon>())
{
    // The icon is the connection's context, so the connection ends when the icon is destroyed
    // along with this object.
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // The click came moments ago, on the icon: the pointer is still there.
                         m_activationPoint = QCursor::pos();
                         // A plain click; the context-menu click and the middle button open nothing.
                         if (reason == QSystemTrayIcon::Trigger && m_onActivated)
                             m_onActivated();
                     });
}

QSystemTrayIconTray::~QSystemTrayIconTray() = default;

bool QSystemTrayIconTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QSystemTrayIconTray::show()
{
    m_icon->show();
}

void QSystemTrayIconTray::setLook(const Look& look)
{
    m_look = look;
    m_icon->setIcon(m_paint(look));
    m_icon->setToolTip(look.description);
}

std::optional<QRect> QSystemTrayIconTray::geometry() const
{
    const QRect geometry = m_icon->geometry();
    // A tray that reports no place for the icon gives an invalid or empty rectangle, which becomes
    // none.
    if (!geometry.isValid() || geometry.isEmpty())
        return std::nullopt;
    return geometry;
}

void QSystemTrayIconTray::setActivationHandler(std::function<void()> handler)
{
    m_onActivated = std::move(handler);
}
