/*
 * Checks the backend that runs without a window or real clock: frame size and frame time are fixed
 * at construction, presenting just notes the caller's frame, and closing happens on request.
 */
#include "engine/backend/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(HeadlessBackend, FixedSizeAndFrameTimeWithSafeDefaults) {
    struct Case { FrameSize size; double dt; FrameSize want_size; double want_dt; };
    // Size and time are checked separately, and one bad side replaces the whole size: {0, 480}
    // becomes 1280x800, not 1280x480.
    for (Case c : {Case{{640, 480}, 0.5, {640, 480}, 0.5}, Case{{0, 480}, 0.0, {1280, 800}, 1.0 / 60},
                   Case{{-5, -5}, -1.0, {1280, 800}, 1.0 / 60}, Case{{2, 2}, std::numeric_limits<double>::infinity(), {2, 2}, 1.0 / 60}}) {
        HeadlessBackend b(c.size, c.dt);
        EXPECT_EQ(b.frame_size(), c.want_size);
        EXPECT_DOUBLE_EQ(b.next_frame(), c.want_dt);
        EXPECT_DOUBLE_EQ(b.next_frame(), c.want_dt);
    }
}

TEST(HeadlessBackend, PresentKeepsTheFrameItselfNotACopy) {
    HeadlessBackend b({4, 2});
    EXPECT_TRUE(b.presented().empty());
    FrameBuffer f(4, 2);
    f.set_pixel(3, 1, {1, 2, 3, 255});
    b.present(f);
    EXPECT_EQ(b.presented_count(), 1);
    // The backend refers to the caller's buffer, so the frame must outlive any use of presented().
    EXPECT_EQ(&b.presented(), &f);
    EXPECT_EQ(b.presented().pixel(3, 1), (Color32{1, 2, 3, 255}));
    const PixelRect part{0, 0, 1, 1};
    b.present_changed(f, {&part, 1});
    EXPECT_EQ(b.presented_count(), 2);
    EXPECT_EQ(b.wait_for_event(1.0), 0.0);  // no real time to sleep through
}

TEST(HeadlessBackend, ReportsNoEventsAndClosesOnlyWhenAsked) {
    HeadlessBackend b;
    Input in;
    b.poll_events(in);
    // Polling must leave the input queue empty.
    EXPECT_EQ(in.pending_count(), 0u);
    EXPECT_FALSE(b.close_requested());
    b.request_close();
    EXPECT_TRUE(b.close_requested());
}

}  // namespace
}  // namespace engine
