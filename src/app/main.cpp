#include "platform/linux/SyslogSystemLog.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Sondrel"));
    QApplication::setApplicationName(QStringLiteral("Sondrel"));
    // A tray program: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    SyslogSystemLog log;
    log.write(QStringLiteral("[Sondrel] Application launched"));
    return QApplication::exec();
}
