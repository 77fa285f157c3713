// Runs a real SDL window; CTest starts it on an Xvfb display of its own where Xvfb exists. Without a display
// every test is skipped.

#include "engine/backend/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/backend/sdl/sdl_event_injector.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        log::Capture quiet;
        backend = SdlBackend::create();
        ASSERT_TRUE(backend) << "a display is set but no window opened";
        // The window system's own first events (focus, the pointer where it rests) go first,
        // so they cannot land between the injected ones.
        for (int i = 0; i < 5; ++i) {
            backend->poll_events(input);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        input.start_frame();
        input.start_frame();
    }
    std::unique_ptr<SdlBackend> backend;
    Input input;
};

TEST_F(SdlWindow, OpensLandscape1280x800AndPresentsTheFrameUprightWithAllItsPixels) {
    EXPECT_EQ(backend->frame_size(), (FrameSize{1280, 800}));
    backend->set_read_back(true);
    // Row 0 is the bottom: a red bottom stripe, a blue top stripe and a green left column.
    FrameBuffer frame(1280, 800);
    frame.clear({255, 255, 255, 255});
    frame.fill_rect(0, 0, 1280, 10, {255, 0, 0, 255});
    frame.fill_rect(0, 790, 1280, 10, {0, 0, 255, 255});
    frame.fill_rect(0, 0, 3, 800, {0, 255, 0, 255});
    frame.set_pixel(1279, 799, {1, 2, 3, 255});
    backend->present(frame);
    const FrameBuffer& shown = backend->read_back();
    ASSERT_EQ(shown.width(), 1280);
    ASSERT_EQ(shown.height(), 800);
    EXPECT_EQ(shown.pixel(640, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shown.pixel(640, 799), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(shown.pixel(1, 400), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(shown.pixel(1279, 799), (Color32{1, 2, 3, 255}));
    EXPECT_EQ(0, std::memcmp(shown.data(), frame.data(), frame.byte_size()));
}

// Only the changed rectangles are uploaded; the rest of the window keeps the earlier frame.
TEST_F(SdlWindow, APartialPresentUpdatesItsRectanglesAndKeepsTheRest) {
    backend->set_read_back(true);
    FrameBuffer frame(1280, 800);
    frame.clear({10, 20, 30, 255});
    backend->present(frame);
    FrameBuffer next = frame;
    next.fill_rect(0, 0, 1280, 800, {200, 100, 50, 255});  // everything differs from here on
    const PixelRect changed[] = {{100, 50, 140, 60}, {1270, 790, 1280, 800}};
    backend->present_changed(next, changed);
    FrameBuffer expected = frame;
    for (const PixelRect& r : changed) expected.fill_rect(r.x0, r.y0, r.width(), r.height(), {200, 100, 50, 255});
    EXPECT_EQ(0, std::memcmp(backend->read_back().data(), expected.data(), expected.byte_size()));
}

// A still window sleeps in the event wait until something happens.
TEST_F(SdlWindow, WaitingForAnEventReturnsWhenOneArrivesAndLeavesItQueued) {
    // A pointer move, not a key: an injected key stays down for SDL and later tests' presses
    // of it would read as repeats.
    sdl_inject::mouse_move(40, 30);
    EXPECT_GE(backend->wait_for_event(std::numeric_limits<double>::infinity()), 0.0);
    backend->poll_events(input);
    input.start_frame();
    EXPECT_EQ(input.mouse_position(), (Vec2{40, 799 - 30}));
    EXPECT_GE(backend->wait_for_event(0.0), 0.0);  // no time to wait: at once
}

TEST_F(SdlWindow, MouseAndKeysBecomeInputWithTheOriginAtTheBottomLeft) {
    sdl_inject::mouse_move(5, 6);
    sdl_inject::mouse_button(100, 0, true);
    sdl_inject::key("escape");
    sdl_inject::key("u");
    backend->poll_events(input);
    input.start_frame();
    EXPECT_TRUE(input.mouse_button_down(0));
    EXPECT_EQ(input.mouse_position(), (Vec2{100, 799}));
    EXPECT_TRUE(input.key_down(27));
    EXPECT_TRUE(input.key_down('u'));
    sdl_inject::mouse_button(100, 799, false);
    sdl_inject::key("back");  // the phone's back key reads as Escape too
    backend->poll_events(input);
    input.start_frame();
    EXPECT_TRUE(input.mouse_button_up(0));
    EXPECT_EQ(input.mouse_position(), (Vec2{100, 0}));
    EXPECT_TRUE(input.key_down(27));
    EXPECT_FALSE(input.key_down('u'));
    backend->poll_events(input);
    input.start_frame();
    EXPECT_FALSE(input.key_down(27));
}

TEST_F(SdlWindow, FingersGetSmallIdsInTheOrderTheyLand) {
    using P = TouchPhase;
    sdl_inject::finger(9001, 0, 0.0f, 0.0f);   // top left
    sdl_inject::finger(4242, 0, 1.0f, 1.0f);   // bottom right
    backend->poll_events(input);
    input.start_frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touch(0), (Touch{0, P::Began, {0, 799}}));
    EXPECT_EQ(input.touch(1), (Touch{1, P::Began, {1279, 0}}));
    sdl_inject::finger(9001, 2, 0.5f, 0.5f);
    sdl_inject::finger(4242, 1, 0.5f, 0.0f);
    backend->poll_events(input);
    input.start_frame();
    EXPECT_EQ(input.touch(0).phase, P::Ended);
    EXPECT_EQ(input.touch(1), (Touch{1, P::Moved, {639.5f, 799}}));
    sdl_inject::finger(777, 0, 0.0f, 1.0f);  // takes the freed id 0
    backend->poll_events(input);
    input.start_frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touch(1), (Touch{0, P::Began, {0, 0}}));
}

TEST_F(SdlWindow, ResizeChangesTheFrameSizeAndQuitIsACloseRequest) {
    backend->set_window_size({900, 600});
    for (int i = 0; i < 100 && backend->frame_size() != FrameSize{900, 600}; ++i) {
        backend->poll_events(input);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(backend->frame_size(), (FrameSize{900, 600}));
    backend->set_read_back(true);
    FrameBuffer frame(900, 600);
    frame.clear({10, 20, 30, 255});
    backend->present(frame);
    EXPECT_EQ(backend->read_back().width(), 900);
    EXPECT_EQ(backend->read_back().pixel(899, 599), (Color32{10, 20, 30, 255}));

    EXPECT_FALSE(backend->close_requested());
    sdl_inject::quit();
    backend->poll_events(input);
    EXPECT_TRUE(backend->close_requested());
}

TEST_F(SdlWindow, TheWindowsCloseMayBeRefusedButThePlatformsEndMayNot) {
    sdl_inject::window_close();
    backend->poll_events(input);
    ASSERT_TRUE(backend->close_requested());
    EXPECT_TRUE(backend->refuse_close());
    EXPECT_FALSE(backend->close_requested());  // the window stays open

    sdl_inject::quit();  // a signal
    backend->poll_events(input);
    EXPECT_FALSE(backend->refuse_close());
    EXPECT_TRUE(backend->close_requested());
}

// Polls until the frame has this size (the window system answers a size change with events).
bool reaches_size(SdlBackend& backend, Input& input, FrameSize size) {
    for (int i = 0; i < 500 && backend.frame_size() != size; ++i) {
        backend.poll_events(input);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return backend.frame_size() == size;
}

// Polls until the window stands at this place; the window system moves it asynchronously, and
// a busy X server answers late.
bool reaches_place(SdlBackend& backend, Input& input, const WindowPlace& place) {
    for (int i = 0; i < 500 && backend.window_place() != place; ++i) {
        backend.poll_events(input);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return backend.window_place() == place;
}

std::unique_ptr<SdlBackend> open_window(const SdlBackendOptions& options) {
    log::Capture quiet;
    return SdlBackend::create(options);
}

// The expectations follow the display's usable area, whatever display the test gets.
TEST(SdlWindowPlace, ARememberedPlaceIsKeptWhileItShowsElseTheWindowIsCentredAndFitsTheDisplay) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const WindowPlace area = open_window({})->usable_display_area();
    ASSERT_GT(area.width, 900);
    ASSERT_GT(area.height, 600);
    const WindowPlace centred{area.x + (area.width - 900) / 2, area.y + (area.height - 600) / 2, 900, 600, false};
    struct Case {
        WindowPlace remembered, opened;
    } cases[] = {
        {{area.x + 100, area.y + 50, 900, 600, false}, {area.x + 100, area.y + 50, 900, 600, false}},
        {{area.x - 5000, area.y + 40, 900, 600, false}, centred},  // on a monitor that is gone
        // a corner too small to take hold of
        {{area.x + area.width - 30, area.y + area.height - 10, 900, 600, false}, centred},
        {{area.x, area.y, 16000, 12000, false}, {area.x, area.y, area.width, area.height, false}},
    };
    for (const Case& c : cases) {
        SdlBackendOptions options;
        options.place = c.remembered;
        std::unique_ptr<SdlBackend> backend = open_window(options);
        ASSERT_TRUE(backend);
        Input input;
        EXPECT_TRUE(reaches_size(*backend, input, {c.opened.width, c.opened.height})) << c.remembered.x;
        EXPECT_TRUE(reaches_place(*backend, input, c.opened)) << c.remembered.x;
        EXPECT_EQ(backend->window_place(), c.opened) << c.remembered.x;
    }
}

// Polls until the frame is no longer `size`; returns the new size.
FrameSize leaves_size(SdlBackend& backend, Input& input, FrameSize size) {
    for (int i = 0; i < 100 && backend.frame_size() == size; ++i) {
        backend.poll_events(input);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return backend.frame_size();
}

// F11 leaves full screen and enters it again; in kiosk mode it does nothing.
TEST(SdlWindowPlace, F11TogglesFullScreenOutsideKioskModeAndTheWindowComesBackToItsOwnSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    for (bool kiosk : {false, true}) {
        SdlBackendOptions options;
        options.size = {900, 600};
        options.fullscreen = !kiosk;
        options.kiosk = kiosk;
        std::unique_ptr<SdlBackend> backend = open_window(options);
        ASSERT_TRUE(backend);
        Input input;
        const FrameSize screen = leaves_size(*backend, input, {900, 600});
        EXPECT_GT(screen.width, 900) << kiosk;
        EXPECT_TRUE(backend->fullscreen()) << kiosk;
        sdl_inject::key("f11");
        EXPECT_EQ(reaches_size(*backend, input, {900, 600}), !kiosk) << kiosk;
        EXPECT_EQ(backend->fullscreen(), kiosk) << kiosk;
        sdl_inject::key("f11");
        EXPECT_TRUE(reaches_size(*backend, input, screen)) << kiosk;
        // The place for the next run is the window's own, not the screen's.
        EXPECT_EQ(backend->window_place()->width, 900) << kiosk;
        EXPECT_EQ(backend->window_place()->height, 600) << kiosk;
    }
}

// After a resize the window's surface is a new one that holds nothing (at an address that may
// be the old one's): the next present shows the whole frame even when only a small rectangle of
// it changed.
TEST_F(SdlWindow, AfterAResizeAPartialPresentStillShowsTheWholeFrame) {
    backend->set_read_back(true);
    FrameBuffer first(1280, 800);
    first.clear({10, 20, 30, 255});
    backend->present(first);
    backend->set_window_size({1000, 700});
    // Waits in the event wait, not on a clock, so a busy machine only makes it slower.
    for (int i = 0; i < 1000 && backend->frame_size() != FrameSize{1000, 700}; ++i) {
        backend->wait_for_event(0.05);
        backend->poll_events(input);
    }
    ASSERT_EQ(backend->frame_size(), (FrameSize{1000, 700}));
    FrameBuffer frame(1000, 700);
    frame.clear({200, 100, 50, 255});
    frame.fill_rect(0, 0, 1000, 5, {1, 2, 3, 255});
    const PixelRect changed[] = {{10, 10, 20, 20}};
    backend->present_changed(frame, changed);
    ASSERT_EQ(backend->read_back().width(), 1000);
    ASSERT_EQ(backend->read_back().height(), 700);
    EXPECT_EQ(0, std::memcmp(backend->read_back().data(), frame.data(), frame.byte_size()));
}

TEST_F(SdlWindow, ClockGivesPositiveFrameTimesNearTheFrameRate) {
    backend->next_frame();
    for (int i = 0; i < 3; ++i) {
        const double dt = backend->next_frame();
        EXPECT_GT(dt, 0.0);
        EXPECT_LE(dt, 0.1);
    }
}

}  // namespace
}  // namespace engine
