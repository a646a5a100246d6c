#pragma once

#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include <memory>

class X11SelectionClaim;

// The program's one instance for the user on an X display. Every launch claims it the same way, with
// or without a session bus: by holding the display's selection "_SONDREL_INSTANCE_U<uid>", which goes
// with the process that holds it. The instance listens for later launches on a local socket named
// for the display in the user's runtime folder and, where the session bus can be reached, under a bus
// name for the display; a later launch asks it there to open its menu. Main thread only; needs a
// QCoreApplication.
class X11DisplaySingleInstance final : public SingleInstance {
public:
    static constexpr const char* objectPath = "/app/sondrel/Sondrel";
    static constexpr const char* interfaceName = "app.sondrel.Sondrel";
    // The call a later launch makes on the bus.
    static constexpr const char* handOverMethod = "ShowMenu";

    // `runtimeFolder`: where the socket goes; empty: the user's runtime folder ($XDG_RUNTIME_DIR).
    // `bus`: the session bus; a connection that is not connected where there is none.
    explicit X11DisplaySingleInstance(QString runtimeFolder = {}, QDBusConnection bus = QDBusConnection::sessionBus());
    ~X11DisplaySingleInstance() override;
    X11DisplaySingleInstance(const X11DisplaySingleInstance&) = delete;
    X11DisplaySingleInstance& operator=(const X11DisplaySingleInstance&) = delete;

    Claim claim() override;
    void setHandOverHandler(std::function<void()> handler) override;

    // The selection's name for the user who runs this process.
    static QByteArray selectionName();
    // A display's part of the socket's and the bus's names: ":1", ":1.0" and "unix:1" name one
    // display, "1"; another host's display keeps the host ("example_org_10").
    static QString displayKey(const QByteArray& displayName);
    static QString socketName(const QString& displayKey);
    static QString busName(const QString& displayKey);

    struct State;

private:
    void listenOnSocket(const QString& displayKey);
    void listenOnBus(const QString& displayKey);
    Claim handOver(const QString& displayKey);
    void handOverReceived();

    QString m_runtimeFolder;
    QDBusConnection m_bus;
    std::function<void()> m_handler;
    std::unique_ptr<State> m_state;
};
