#pragma once

#include "platform/SingleInstance.h"

#include <QString>

#include <memory>

class QObject;

// The session's one instance of the program. On the session bus the instance owns a well-known name,
// and a later launch calls it there. Without a session bus, it holds a lock file in the user's
// runtime folder and listens on a local socket beside it, which a later launch connects to. Main
// thread only; needs a QCoreApplication.
class SessionSingleInstance final : public SingleInstance {
public:
    static constexpr const char* busName = "app.sondrel.Sondrel";
    static constexpr const char* objectPath = "/app/sondrel/Sondrel";
    static constexpr const char* interfaceName = "app.sondrel.Sondrel";
    // The call a later launch makes.
    static constexpr const char* handOverMethod = "ShowMenu";

    // `runtimeFolder`: where the lock and the socket go when there is no session bus; empty: the
    // user's runtime folder ($XDG_RUNTIME_DIR).
    explicit SessionSingleInstance(QString runtimeFolder = {});
    ~SessionSingleInstance() override;
    SessionSingleInstance(const SessionSingleInstance&) = delete;
    SessionSingleInstance& operator=(const SessionSingleInstance&) = delete;

    bool claim() override;
    void setHandOverHandler(std::function<void()> handler) override;

    struct State;

private:
    bool claimOnSessionBus();
    bool claimWithLockFile();
    void handOver();

    QString m_runtimeFolder;
    std::function<void()> m_handler;
    std::unique_ptr<State> m_state;
};
