/*
 * Checks the lifetime rules between an Event and the Subscription tokens it hands out. A listener
 * is called while its token lives, and either side may go first, even in the middle of Invoke.
 * Callbacks here change the listener list or destroy the event while it is being walked.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

TEST(Event, CallsListenersInOrderUntilTheirTokensGo) {
    Event<int> event;
    std::vector<int> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back(v); });
    {
        auto b = event.Subscribe([&](int v) { calls.push_back(v * 10); });
        event.Invoke(1);
    }
    event.Invoke(2);
    // Moving a token carries the subscription along; the listener still hears 3 and stops when
    // `moved` is reset.
    auto moved = std::move(a);
    event.Invoke(3);
    moved.Reset();
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2, 3}));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, UnsubscribingDuringInvokeSkipsTheRemovedListener) {
    Event<> event;
    std::vector<char> calls;
    Subscription second;
    auto first = event.Subscribe([&] {
        calls.push_back('a');
        second.Reset();  // removes a listener that has not been called yet
    });
    second = event.Subscribe([&] { calls.push_back('b'); });
    Subscription self;
    self = event.Subscribe([&] {
        calls.push_back('c');
        self.Reset();  // removes itself while running
    });
    std::optional<Subscription> added;
    auto adder = event.Subscribe([&] {
        if (!added) {
            added = event.Subscribe([&] { calls.push_back('d'); });
        }
    });
    event.Invoke();
    event.Invoke();
    // Round one calls 'a', which removes 'b', then 'c', which removes itself; 'd' is added too
    // late to be called. Round two calls 'a' and 'd'.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c', 'a', 'd'}));
}

TEST(Event, TokensOutliveTheirEventAndReleaseKeepsTheListener) {
    Subscription token;
    int calls = 0;
    {
        auto event = std::make_unique<Event<>>();
        token = event->Subscribe([&] { ++calls; });
        // Without Release the temporary token would unsubscribe at the end of this statement.
        event->Subscribe([&] { ++calls; }).Release();
        event->Invoke();
        EXPECT_EQ(event->ListenerCount(), 2u);
    }
    EXPECT_FALSE(token.Active());
    token.Reset();  // the event is gone: nothing to do, nothing to crash
    EXPECT_EQ(calls, 2);

    auto doomed = std::make_unique<Event<>>();
    // Destroys the event from inside its own Invoke, which must then stop without touching the
    // freed listener list.
    auto destroyer = doomed->Subscribe([&] { doomed.reset(); });
    auto afterDestroyer = doomed->Subscribe([&] { ++calls; });
    doomed->Invoke();
    EXPECT_EQ(calls, 2);  // the listener after the one that destroyed the event is not called

    Event<> event;
    auto kept = event.Subscribe([&] { ++calls; });
    event.Clear();
    event.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(kept.Active());
}

}  // namespace
}  // namespace engine
