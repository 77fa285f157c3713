// The quit guard: what a request to quit does with and without one.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/io/application.h"

namespace engine {
namespace {

TEST(QuitGuard, DecidesEachRequestOnTheFrameLoopAndMayLetTheRunEndLater) {
    Application app;
    std::vector<QuitCause> asked;
    bool answer = false;
    app.set_quit_guard([&](QuitCause cause) {
        asked.push_back(cause);
        return answer;
    });
    ASSERT_TRUE(app.has_quit_guard());

    std::thread([&] { app.request_quit(); }).join();  // from another thread: waits for the frame loop
    EXPECT_FALSE(app.quit_requested());
    EXPECT_TRUE(asked.empty());
    app.settle_quit_request();
    EXPECT_EQ(asked, std::vector<QuitCause>{QuitCause::App});
    EXPECT_FALSE(app.quit_requested());
    app.settle_quit_request();  // one request, one answer
    EXPECT_EQ(asked.size(), 1u);

    EXPECT_FALSE(app.quit_allowed(QuitCause::WindowClose));
    EXPECT_EQ(asked.back(), QuitCause::WindowClose);

    answer = true;
    app.request_quit();
    app.settle_quit_request();
    EXPECT_TRUE(app.quit_requested());
}

TEST(QuitGuard, EndRunPassesTheGuardAndRemovingTheGuardGrantsAWaitingRequest) {
    {
        Application app;
        app.set_quit_guard([](QuitCause) { return false; });
        app.end_run();  // what a guard calls once a grown-up said yes
        EXPECT_TRUE(app.quit_requested());
    }
    {
        Application app;
        app.set_quit_guard([](QuitCause) { return false; });
        app.request_quit();
        app.set_quit_guard({});
        EXPECT_FALSE(app.has_quit_guard());
        EXPECT_TRUE(app.quit_allowed(QuitCause::WindowClose));
        app.settle_quit_request();
        EXPECT_TRUE(app.quit_requested());
    }
}

}  // namespace
}  // namespace engine
