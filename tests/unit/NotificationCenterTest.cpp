/*
 * Tests NotificationCenter. addObserver returns a token, and the observer lasts exactly as long as
 * that token. post calls the observers of the posted name synchronously, in the order they were
 * added. Observers added or removed during a post do not change that post. A handler may destroy
 * its own token, and a token may outlive its center.
 */
#include "core/NotificationCenter.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter::ObserverToken observe(const QString& name, const QString& label)
    {
        // Each call appends its label, so calls records both which observers ran and in what
        // order.
        return center.addObserver(name, [this, label] { calls.append(label); });
    }

    NotificationCenter center;
    QStringList calls;
};

} // namespace

TEST_F(NotificationCenterTest, PostReachesTheObserversOfItsNameAtOnceInTheOrderAdded)
{
    const auto first = observe("HotkeyChanged", "first");
    const auto other = observe("SomethingElse", "other");
    const auto second = observe("HotkeyChanged", "second");

    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"first", "second"}));

    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"first", "second", "first", "second"}));

    // A name nobody observes calls no one.
    center.post("Unobserved");
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(NotificationCenterTest, AnObserverLastsAsLongAsItsToken)
{
    std::optional<NotificationCenter::ObserverToken> token = observe("HotkeyChanged", "moved");
    // Moving hands the observer to the new token. Resetting the moved-from one must not remove it.
    NotificationCenter::ObserverToken moved = std::move(*token);
    token.reset();
    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"moved"}));

    // Assigning over a live token ends its old observer, so "moved" is not called again.
    moved = observe("HotkeyChanged", "replacement");
    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"moved", "replacement"}));

    moved.reset();
    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"moved", "replacement"}));
}

TEST_F(NotificationCenterTest, ObserversRemovedOrAddedDuringAPostAreNotCalledInIt)
{
    NotificationCenter::ObserverToken second;
    std::optional<NotificationCenter::ObserverToken> late;
    const auto first = center.addObserver("HotkeyChanged", [&] {
        calls.append("first");
        // During the first post "second" is removed and "late" is added. Neither runs in that
        // post; the next post runs "first" and "late".
        second.reset();
        if (!late)
            late = observe("HotkeyChanged", "late");
    });
    second = observe("HotkeyChanged", "second");

    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"first"}));

    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"first", "first", "late"}));
}

TEST_F(NotificationCenterTest, AHandlerMayEndItsOwnObserver)
{
    auto token = std::make_unique<NotificationCenter::ObserverToken>();
    *token = center.addObserver("HotkeyChanged", [&] {
        // The handler destroys its own token while running. This must not crash, and the observer
        // must be gone by the next post.
        token.reset();
        calls.append("once");
    });

    center.post("HotkeyChanged");
    center.post("HotkeyChanged");
    EXPECT_EQ(calls, QStringList({"once"}));
}

TEST(NotificationCenterLifetimeTest, ATokenMayOutliveItsCenter)
{
    NotificationCenter::ObserverToken token;
    {
        NotificationCenter center;
        token = center.addObserver("HotkeyChanged", [] {});
    }
    // The center is gone, so the reset must not reach back into it; getting this far is the pass.
    token.reset();
    SUCCEED();
}
