/*
 * Tests the bridge between the engine and its host. Outgoing calls look up a handler by class and
 * method name, and failures come back as a HostCallError instead of an exception, with a log line
 * unless the caller asked for quiet. Incoming messages go the other way: the host posts them from
 * any thread and the engine takes the whole queue at once. The fixture registers small lambdas as
 * host methods and records the arguments they receive.
 */
#include "engine/io/host_bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kActivity = "com.publisher.HostActivity";
constexpr const char* kGallery = "com.fernhollow.androidscreenshot.MainActivity";

// The handlers capture this and write into the members below, so a call is seen by checking calls.
// No activity class is set here; tests that use call_activity successfully must set one first.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        bridge.add_method(kActivity, "SetPolicy", [this](const HostArgs& args) {
            calls.push_back(args);
            return HostValue{};
        });
        bridge.add_method(kActivity, "ShowYS", [this](const HostArgs& args) {
            calls.push_back(args);
            return HostValue{};
        });
        bridge.add_method(kGallery, "scanMedia", [this](const HostArgs& args) {
            calls.push_back(args);
            // Answers false, false and then true, like a scan that finishes on the third question,
            // so a test can tell that the handler's own value comes through.
            return HostValue{++scans >= 3};
        });
    }
    HostBridge bridge;
    std::vector<HostArgs> calls;
    int scans = 0;
};

TEST_F(Bridge, CallsReachTheRegisteredMethodWithTheirStrings) {
    bridge.set_activity_class(kActivity);
    EXPECT_TRUE(bridge.call_activity("ShowYS"));
    EXPECT_TRUE(bridge.call_activity("SetPolicy", {"PolicyBtn", "setPolicy", "-1"}));
    // The call without arguments arrives as an empty list, which is the first entry here.
    EXPECT_EQ(calls, (std::vector<HostArgs>{{}, {"PolicyBtn", "setPolicy", "-1"}}));
}

TEST_F(Bridge, StaticCallsAnswerWithAValue) {
    EXPECT_FALSE(bridge.call(kGallery, "scanMedia", {"/x.png"}).as_bool());
    EXPECT_FALSE(bridge.call(kGallery, "scanMedia", {"/x.png"}).as_bool());
    EXPECT_TRUE(bridge.call(kGallery, "scanMedia", {"/x.png"}).as_bool());
    // The method does not exist, so there is no value and as_bool returns the given default.
    EXPECT_FALSE(bridge.call(kGallery, "nothing").as_bool(false));
}

TEST_F(Bridge, UnknownNamesAndFailingHostsAreDroppedWithALogLine) {
    bridge.add_method(kActivity, "Explode", [](const HostArgs&) -> HostValue { throw std::runtime_error("host crashed"); });
    // An int is not a std::exception, so it needs a catch-all in the bridge and has no text to
    // report; the expected log line ends at "failed".
    bridge.add_method(kActivity, "Odd", [](const HostArgs&) -> HostValue { throw 42; });
    struct Case {
        std::string name;
        // Wrapped in a function so that the call runs inside the loop, when the log capture is
        // already in place.
        std::function<HostCallResult()> call;
        HostCallError expected;
        std::string log;
    } cases[] = {
        {"no activity", [&] { return bridge.call_activity("ShowYS"); }, HostCallError::NoActivity,
         "Host: no host activity; call ShowYS dropped"},
        {"unknown class", [&] { return bridge.call("com.nobody.Gallery", "scanMedia", {"/x"}); },
         HostCallError::UnknownClass, "Host: no class com.nobody.Gallery; call scanMedia dropped"},
        {"unknown method", [&] { return bridge.call(kActivity, "ShowNothing"); }, HostCallError::UnknownMethod,
         std::string("Host: class ") + kActivity + " has no method ShowNothing; call dropped"},
        {"throws", [&] { return bridge.call(kActivity, "Explode"); }, HostCallError::Failed,
         std::string("Host: ") + kActivity + ".Explode failed: host crashed"},
        {"throws a non-exception", [&] { return bridge.call(kActivity, "Odd"); }, HostCallError::Failed,
         std::string("Host: ") + kActivity + ".Odd failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        HostCallResult r;
        // A host exception must not cross the bridge into the engine; it has to become
        // HostCallError::Failed.
        EXPECT_NO_THROW(r = c.call());
        EXPECT_EQ(r.error, c.expected);
        EXPECT_FALSE(r.as_bool(false));
        ASSERT_EQ(capture.entries().size(), 1u);
        // Compares level and text together, and the size check above ensures that a failure is
        // reported once.
        EXPECT_EQ(capture.entries()[0], (log::Entry{log::Level::Warning, c.log}));
    }
    // ShowYS and scanMedia are registered and would record their arguments, so an empty list
    // proves that the dropped calls reached no handler.
    EXPECT_TRUE(calls.empty());
}

// Fire-and-forget callers ask for quiet failures: the same errors come back, nothing is logged.
TEST_F(Bridge, QuietCallsFailTheSameWayWithoutALogLine) {
    bridge.add_method(kActivity, "Explode", [](const HostArgs&) -> HostValue { throw std::runtime_error("host crashed"); });
    const HostFailures quiet = HostFailures::Quiet;
    struct Case {
        std::string name;
        std::function<HostCallResult()> call;
        HostCallError expected;
    } cases[] = {
        {"no activity", [&] { return bridge.call_activity("ShowYS", {}, quiet); }, HostCallError::NoActivity},
        {"unknown class", [&] { return bridge.call("com.nobody.Gallery", "scanMedia", {"/x"}, quiet); },
         HostCallError::UnknownClass},
        {"unknown method", [&] { return bridge.call(kActivity, "ShowNothing", {}, quiet); }, HostCallError::UnknownMethod},
        {"throws", [&] { return bridge.call(kActivity, "Explode", {}, quiet); }, HostCallError::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        EXPECT_EQ(c.call().error, c.expected);
        EXPECT_TRUE(capture.entries().empty());
    }
    // With an activity set, the same quiet call succeeds: the flag changes only how failures are
    // reported. The count of 1 also shows that none of the failed calls above was recorded.
    bridge.set_activity_class(kActivity);
    EXPECT_TRUE(bridge.call_activity("ShowYS", {}, quiet));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Bridge, RemovedClassesAreUnknown) {
    // The class goes together with its methods, so a later call reports UnknownClass and not
    // UnknownMethod.
    bridge.remove_class(kGallery);
    EXPECT_FALSE(bridge.has_class(kGallery));
    log::Capture capture;
    EXPECT_EQ(bridge.call(kGallery, "scanMedia", {"/x"}).error, HostCallError::UnknownClass);
}

TEST_F(Bridge, AHostMayAnswerFromInsideACall) {
    bridge.set_activity_class(kActivity);
    // The handler runs while call_activity is still on the stack. A bridge that held a
    // non-recursive lock during the call would hang here when post_message wants the same lock.
    bridge.add_method(kActivity, "SetEmail", [this](const HostArgs& args) {
        bridge.post_message(args.at(0), args.at(1), "-1");  // answers at once, re-entering the bridge
        return HostValue{};
    });
    EXPECT_TRUE(bridge.call_activity("SetEmail", {"EmailLabel", "setEmail", "-1"}));
    EXPECT_EQ(bridge.take_messages(), (std::vector<HostMessage>{{"EmailLabel", "setEmail", "-1"}}));
}

TEST(HostMessages, QueuedFromAnyThreadTakenInOrderAndBounded) {
    HostBridge bridge;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&bridge, t] {
            for (int i = 0; i < 100; ++i) bridge.post_message("obj" + std::to_string(t), "setPolicy", std::to_string(i));
        });
    // Joining first guarantees that all 4 * 100 messages are queued before they are taken.
    for (auto& th : threads) th.join();
    auto messages = bridge.take_messages();
    ASSERT_EQ(messages.size(), 400u);
    // Next expected number for each sender. The threads may interleave freely, so only the order
    // within one sender can be checked.
    std::vector<int> next(4, 0);
    for (const HostMessage& m : messages) {
        // The sender is the last digit of the object name, so "obj2" gives 2. This works for up to
        // ten threads.
        int t = m.object_name.back() - '0';
        EXPECT_EQ(m.value, std::to_string(next[t]++));  // each sender's order is kept
    }
    // Taking the messages empties the queue, so none is delivered twice.
    EXPECT_TRUE(bridge.take_messages().empty());

    log::Capture capture;
    // Five more than the queue holds: the surplus is dropped with one warning each, and the queue
    // does not grow past its limit. The messages are identical, so the test leaves open which ones
    // are lost.
    for (std::size_t i = 0; i < HostBridge::kMaxPendingMessages + 5; ++i) bridge.post_message("o", "m", "v");
    EXPECT_EQ(bridge.take_messages().size(), HostBridge::kMaxPendingMessages);
    EXPECT_EQ(capture.messages(log::Level::Warning).size(), 5u);
}

}  // namespace
}  // namespace engine
