#include "ui/design/PrimaryClickFilter.h"

#include <QCoreApplication>
#include <QMouseEvent>

void PrimaryClickFilter::install(QCoreApplication& application)
{
    if (application.findChild<PrimaryClickFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new PrimaryClickFilter(&application));
}

bool PrimaryClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    // Every control template derives from the abstract button, the switch and the menu item too.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton || !watched->inherits("QQuickAbstractButton"))
        return false;
    // Not accepted, the press goes on to the items below, as for a control that takes the left button only.
    event->ignore();
    return true;
}
