#include "platform/QtOneShotTimers.h"

#include <QPointer>
#include <QTimer>

namespace {

// Owns a QTimer that is a child of the context, so that whichever goes first takes the timer along.
class QtTimer final : public OneShotTimers::Timer {
public:
    explicit QtTimer(QTimer* timer) : m_timer(timer) {}
    // Stopped at once, deleted later: the timer may be the one whose action is running now.
    ~QtTimer() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

std::unique_ptr<OneShotTimers::Timer> QtOneShotTimers::start(std::chrono::milliseconds delay, QObject& context,
                                                             std::function<void()> action)
{
    auto* timer = new QTimer(&context);
    timer->setSingleShot(true);
    // A coarse timer may run out up to 5 % early; a wait here never ends before its time.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        // The action may destroy the context, and with it this timer and this very function object.
        const std::function<void()> run = action;
        timer->deleteLater();
        run();
    });
    timer->start(delay);
    return std::make_unique<QtTimer>(timer);
}

std::unique_ptr<OneShotTimers::Timer> QtOneShotTimers::startRepeating(std::chrono::milliseconds period,
                                                                      QObject& context, std::function<void()> action)
{
    // One timer for the whole run: a precise repeating timer counts each period from when the last
    // one fell due, not from when its action ended, so late runs do not stretch the rhythm.
    auto* timer = new QTimer(&context);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [action = std::move(action)] {
        // The action may destroy the context, and with it this timer and this very function object.
        const std::function<void()> run = action;
        run();
    });
    timer->start(period);
    return std::make_unique<QtTimer>(timer);
}
