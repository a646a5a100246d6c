#include "platform/linux/PulseServer.h"

#include "platform/BackgroundThreads.h"

#include <memory>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

namespace pulse {

namespace {

struct MainloopFree {
    void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextRelease {
    void operator()(pa_context* context) const
    {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};
struct OperationUnref {
    void operator()(pa_operation* operation) const { pa_operation_unref(operation); }
};
using MainloopPtr = std::unique_ptr<pa_mainloop, MainloopFree>;
using ContextPtr = std::unique_ptr<pa_context, ContextRelease>;
using OperationPtr = std::unique_ptr<pa_operation, OperationUnref>;

// Runs a private main loop until a condition holds or the deadline passes.
class Session {
public:
    explicit Session(std::chrono::milliseconds timeout) : m_deadline(std::chrono::steady_clock::now() + timeout) {}

    pa_mainloop* loop() const { return m_loop.get(); }

    template <typename Condition> bool runUntil(Condition done)
    {
        while (!done()) {
            const auto remaining =
                std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - std::chrono::steady_clock::now());
            if (remaining.count() <= 0 || pa_mainloop_prepare(m_loop.get(), int(remaining.count())) < 0)
                return false;
            // The wait for the server's answer, with nothing but the loop: the program may end meanwhile.
            pa_mainloop* const loop = m_loop.get();
            if (BackgroundThreads::away([loop] { return pa_mainloop_poll(loop); }) < 0 ||
                pa_mainloop_dispatch(m_loop.get()) < 0)
                return false;
        }
        return true;
    }

private:
    std::chrono::steady_clock::time_point m_deadline;
    MainloopPtr m_loop{pa_mainloop_new()};
};

struct Lookup {
    bool answered = false;
    QByteArray defaultSourceName;
    std::optional<Source> source;
};

void receiveServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* lookup = static_cast<Lookup*>(userdata);
    if (info && info->default_source_name)
        lookup->defaultSourceName = info->default_source_name;
    lookup->answered = true;
}

void receiveSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata)
{
    auto* lookup = static_cast<Lookup*>(userdata);
    if (eol != 0) {
        lookup->answered = true;
        return;
    }
    lookup->source = Source{.name = info->name,
                            .format = {double(info->sample_spec.rate), int(info->sample_spec.channels)},
                            .channelMap = info->channel_map};
}

} // namespace

std::optional<Source> defaultSource(const QByteArray& server, std::chrono::milliseconds timeout)
{
    Session session(timeout);
    if (!session.loop())
        return std::nullopt;
    const ContextPtr context(pa_context_new(pa_mainloop_get_api(session.loop()), "Sondrel"));
    if (!context || pa_context_connect(context.get(), server.isEmpty() ? nullptr : server.constData(),
                                       PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return std::nullopt;

    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    const bool settled = session.runUntil([&] {
        state = pa_context_get_state(context.get());
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!settled || state != PA_CONTEXT_READY)
        return std::nullopt;

    Lookup lookup;
    const OperationPtr serverInfo(pa_context_get_server_info(context.get(), receiveServerInfo, &lookup));
    if (!serverInfo || !session.runUntil([&] { return lookup.answered; }) || lookup.defaultSourceName.isEmpty())
        return std::nullopt;

    lookup.answered = false;
    const OperationPtr sourceInfo(pa_context_get_source_info_by_name(
        context.get(), lookup.defaultSourceName.constData(), receiveSourceInfo, &lookup));
    if (!sourceInfo || !session.runUntil([&] { return lookup.answered; }))
        return std::nullopt;
    return lookup.source;
}

} // namespace pulse
