#pragma once

#include "platform/UserNotifications.h"

#include <QCoro/QCoroTimer>
#include <QList>

#include <chrono>
#include <optional>

// Notifications that are only recorded. The test picks the answer to an authorization request,
// makes every request fail with `failure`, or lets the answers come `answerDelay` later.
class FakeUserNotifications final : public UserNotifications {
public:
    QCoro::Task<bool> requestAuthorization() override
    {
        ++authorizationRequests;
        QCoro::Task<> answer = answerLater();
        co_await answer;
        if (failure)
            throw UserNotificationError(*failure);
        co_return granted;
    }

    QCoro::Task<> add(Content content) override
    {
        QCoro::Task<> answer = answerLater();
        co_await answer;
        if (failure)
            throw UserNotificationError(*failure);
        added.append(std::move(content));
    }

    bool granted = true;
    std::optional<QString> failure;
    std::chrono::milliseconds answerDelay{0};

    int authorizationRequests = 0;
    QList<Content> added;

private:
    QCoro::Task<> answerLater()
    {
        if (answerDelay > std::chrono::milliseconds(0))
            co_await QCoro::sleepFor(answerDelay);
    }
};
