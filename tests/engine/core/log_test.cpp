// Debug lines: a capture always records them; standard error sees them only when asked.

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, DebugLinesAreCapturedAndReachStandardErrorOnlyWhenAsked) {
    const bool was = log::debug_output();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "debug output on" : "debug output off");
        log::set_debug_output(on);
        testing::internal::CaptureStderr();
        {
            log::Capture echoing(/*echo=*/true);
            log::debug("host asked: ", 3);
            log::info("plain");
            EXPECT_EQ(echoing.messages(log::Level::Debug), (std::vector<std::string>{"host asked: 3"}));
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("[debug] host asked: 3") != std::string::npos, on);
        EXPECT_NE(err.find("[info] plain"), std::string::npos);
    }
    log::set_debug_output(was);
}

}  // namespace
}  // namespace engine
