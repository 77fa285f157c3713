// The saver's events: handlers in subscription order, unsubscribe by id, subscription from
// many threads at once.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gallery/saver_event.h"

namespace chromble {
namespace {

// Pins down how SaverEvent keeps and calls its handlers. Subscribe returns an id that Unsubscribe
// takes back, and Raise calls the handlers in the order they subscribed, working on the list as it
// stood when the raise began. Subscribing and unsubscribing must also hold up when several threads
// do both at once.
TEST(SaverEvent, RaisesHandlersInOrderAndUnsubscribeRemovesOnlyThatOne) {
    SaverEvent event;
    std::vector<int> calls;
    event.Raise();  // no subscriber: nothing
    const auto a = event.Subscribe([&] { calls.push_back(1); });
    event.Subscribe([&] { calls.push_back(2); });
    event.Subscribe([&] { calls.push_back(3); });
    event.Raise();
    event.Unsubscribe(a);
    // An id that was never handed out is ignored: handlers 2 and 3 still run in the last raise.
    event.Unsubscribe(12345);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 2, 3}));
}

TEST(SaverEvent, AHandlerMaySubscribeWhileTheEventIsRaised) {
    SaverEvent event;
    int later = 0;
    event.Subscribe([&] { event.Subscribe([&] { ++later; }); });
    event.Raise();
    EXPECT_EQ(later, 0);  // the raise saw the list as it was
    event.Raise();
    EXPECT_EQ(later, 1);
}

TEST(SaverEvent, SubscriptionsFromManyThreadsAreAllKept) {
    SaverEvent event;
    std::atomic<int> calls{0};
    constexpr int threads = 8, each = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < each; ++i) {
                auto keep = event.Subscribe([&] { calls.fetch_add(1); });
                // A dropped handler that survived would add 1000000 to the sum, far more than the
                // 1600 calls expected from 8 threads with 200 kept handlers each.
                auto drop = event.Subscribe([&] { calls.fetch_add(1000000); });
                event.Unsubscribe(drop);
                (void)keep;
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(event.HandlerCount(), static_cast<std::size_t>(threads * each));
    event.Raise();
    EXPECT_EQ(calls.load(), threads * each);
}

}  // namespace
}  // namespace chromble
