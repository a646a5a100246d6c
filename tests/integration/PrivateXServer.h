#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// An X server of the test's own (Xvfb) for a desktop the test script's servers do not have: one X
// screen split into RandR monitors, as a desktop with several monitors side by side shows them. It
// runs no window manager: the test names the active window itself.
class PrivateXServer {
public:
    // Starts the server with one X screen of `size` and waits until it takes connections.
    explicit PrivateXServer(QSize size);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Whether the server took connections in time; what went wrong otherwise.
    bool isRunning() const { return m_connection != nullptr; }
    QString failure() const { return m_failure; }
    // Its DISPLAY, ":n".
    QString name() const { return m_name; }

    struct Monitor {
        QString name;
        // In the server's pixels.
        QRect geometry;
    };
    // Splits the screen into `monitors`, and waits until the server lists those and no others.
    bool setMonitors(const QList<Monitor>& monitors);

    // A plain window at `geometry`, in the server's pixels.
    unsigned long addWindow(const QRect& geometry);
    // Names the window active (_NET_ACTIVE_WINDOW), as a window manager names the one the user works in.
    void activate(unsigned long window);
    void movePointer(const QPoint& position);
    // Where a window lies, once it is mapped; nothing otherwise.
    std::optional<QRect> mappedGeometry(unsigned long window) const;

private:
    bool runXrandr(const QStringList& arguments, QByteArray* output = nullptr);

    QProcess m_server;
    QString m_name;
    QString m_failure;
    // The test's own connection to the server.
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
