/*
 * Checks how Input turns a queue of raw events into the state that game code reads during one
 * frame. Tests queue events, call start_frame, then read buttons, keys, touches and position;
 * nothing queued shows before that call. A frame takes events in order until one would hide a
 * transition already shown, and that event waits with everything behind it for a later frame. The
 * same rule covers mouse, keys and fingers, and the marks for consumed pointers follow the presses
 * it produces.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The three flags are read together, since a press frame is both down and held while a release
// frame is up and no longer held.
struct MouseFrame {
    bool down, held, up;
    bool operator==(const MouseFrame&) const = default;
};

MouseFrame mouse(const Input& in) {
    return {in.mouse_button_down(0), in.mouse_button(0), in.mouse_button_up(0)};
}

// The expected list sets how many frames run; it may be longer than the event list, and the extra
// frames then get no new events.
struct MouseCase {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;  // events queued before each frame
    std::vector<MouseFrame> expected;             // state seen in each frame
};
// GoogleTest finds this by its signature and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseSequence : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseSequence, ShowsOneTransitionPerFrame) {
    const MouseCase& c = GetParam();
    Input in;
    for (std::size_t f = 0; f < c.expected.size(); ++f) {
        if (f < c.frames.size())
            for (const InputEvent& e : c.frames[f]) in.queue(e);
        in.start_frame();
        // Streamed after the check, so a failure tells which frame of the sequence went wrong.
        EXPECT_EQ(mouse(in), c.expected[f]) << "frame " << f;
    }
}

// Shared by the events below, and compared again where a test needs the position of the last
// press.
const Vec2 p{10, 20};
const InputEvent D = InputEvent::mouse_down(p);
const InputEvent U = InputEvent::mouse_up(p);

// Each case gives the events queued before each frame, then down, held and up for each frame. In
// the double click, D, U, D, U all arrive before frame 0 but are spread over frames 0 to 3, one
// transition each. Events that change nothing, such as a second D while held, show no transition.
INSTANTIATE_TEST_SUITE_P(
    Input, MouseSequence,
    ::testing::Values(
        MouseCase{"press_hold_release",
                  {{D}, {}, {U}, {}},
                  {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        // A click faster than a frame still shows the press on one frame and the release on the next.
        MouseCase{"press_and_release_in_one_frame",
                  {{D, U}, {}, {}},
                  {{true, true, false}, {false, false, true}, {false, false, false}}},
        MouseCase{"release_then_press_in_one_frame",
                  {{D}, {U, D}, {}},
                  {{true, true, false}, {false, false, true}, {true, true, false}}},
        MouseCase{"double_click_in_one_frame",
                  {{D, U, D, U}, {}, {}, {}},
                  {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}}},
        MouseCase{"release_without_press_is_ignored",
                  {{U}, {}},
                  {{false, false, false}, {false, false, false}}},
        MouseCase{"second_press_while_held_is_ignored",
                  {{D}, {D}, {U}},
                  {{true, true, false}, {false, true, false}, {false, false, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Mouse events carry a position but no button number, and they drive button 0.
TEST(Input, ButtonsOtherThanZeroNeverPress) {
    Input in;
    in.queue(D);
    in.start_frame();
    EXPECT_FALSE(in.mouse_button_down(1));
    EXPECT_FALSE(in.mouse_button(1));
    EXPECT_TRUE(in.mouse_button(0));
}

TEST(Input, PositionFollowsMovesAndDeferredEventsKeepTheirOrder) {
    Input in;
    // The press takes the first frame, so the release has to wait, and the move behind it waits
    // too. That leaves two events pending and the position at (1, 1). The second frame takes both,
    // ending at (3, 3).
    in.queue(InputEvent::mouse_down({1, 1}));
    in.queue(InputEvent::mouse_up({2, 2}));
    in.queue(InputEvent::mouse_move({3, 3}));
    in.start_frame();
    EXPECT_EQ(in.mouse_position(), (Vec2{1, 1}));  // the move waits behind the release
    EXPECT_EQ(in.pending_count(), 2u);
    in.start_frame();
    EXPECT_TRUE(in.mouse_button_up(0));
    EXPECT_EQ(in.mouse_position(), (Vec2{3, 3}));
}

TEST(Input, KeysLastOneFrame) {
    Input in;
    // There is no key release event: start_frame itself clears the keys of the frame before.
    // Different keys can share a frame.
    in.queue(InputEvent::key_press(key_code::escape));
    in.queue(InputEvent::key_press('u'));
    in.start_frame();
    EXPECT_TRUE(in.key_down(27));
    EXPECT_TRUE(in.key_down('u'));
    EXPECT_FALSE(in.key_down('v'));
    in.start_frame();
    EXPECT_FALSE(in.key_down(27));
    EXPECT_FALSE(in.key_down('u'));
}

TEST(Input, AKeyPressedTwiceWithinOneFrameShowsOnTwoFrames) {
    Input in;
    in.queue(InputEvent::key_press(key_code::escape));
    // One frame can show a key down just once, so the second escape is put off. The 'u' could have
    // fitted in the first frame, but letting it pass would change the order.
    in.queue(InputEvent::key_press(key_code::escape));
    in.queue(InputEvent::key_press('u'));
    in.start_frame();
    EXPECT_TRUE(in.key_down(27));
    EXPECT_FALSE(in.key_down('u'));  // in order: behind the second escape
    in.start_frame();
    EXPECT_TRUE(in.key_down(27));
    EXPECT_TRUE(in.key_down('u'));
    in.start_frame();
    EXPECT_FALSE(in.key_down(27));
}

using Phases = std::vector<std::pair<int, TouchPhase>>;

// Reduces the touches to finger and phase in list order, so one comparison checks the count, the
// order and the phases.
Phases phases(const Input& in) {
    Phases out;
    for (const Touch& t : in.touches()) out.emplace_back(t.finger_id, t.phase);
    return out;
}

TEST(Input, TouchLifecycleIsBeganStationaryMovedEndedThenGone) {
    using P = TouchPhase;
    Input in;
    in.queue(InputEvent::touch(3, P::Began, {5, 5}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{3, P::Began}}));
    // With no event for the finger, a new frame turns Began into Stationary, so Began is seen
    // once.
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{3, P::Stationary}}));
    in.queue(InputEvent::touch(3, P::Moved, {6, 7}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{3, P::Moved}}));
    EXPECT_EQ(in.touch(0).position, (Vec2{6, 7}));
    in.queue(InputEvent::touch(3, P::Ended, {8, 9}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{3, P::Ended}}));
    EXPECT_EQ(in.touch(0).position, (Vec2{8, 9}));
    // An ended touch stays listed for its last frame and is removed by the next start_frame.
    in.start_frame();
    EXPECT_EQ(in.touch_count(), 0);
    // An index past the end gives a touch with finger id -1, so callers can ask without checking
    // the count.
    EXPECT_EQ(in.touch(0).finger_id, -1);
}

TEST(Input, TouchThatBeginsAndEndsBetweenFramesIsSeenOnTwoFrames) {
    using P = TouchPhase;
    Input in;
    in.queue(InputEvent::touch(0, P::Began, {1, 1}));
    // A move after Began in the same frame updates the position to (2, 2) but leaves the phase at
    // Began, so the start of the touch isn't lost. The Ended event waits for the next frame.
    in.queue(InputEvent::touch(0, P::Moved, {2, 2}));
    in.queue(InputEvent::touch(0, P::Ended, {3, 3}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{0, P::Began}}));
    EXPECT_EQ(in.touch(0).position, (Vec2{2, 2}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{0, P::Ended}}));
    EXPECT_EQ(in.touch(0).position, (Vec2{3, 3}));
}

TEST(Input, FingersKeepTheOrderTheyTouchedAndTheirOwnPhases) {
    using P = TouchPhase;
    Input in;
    in.queue(InputEvent::touch(7, P::Began, {1, 1}));
    in.queue(InputEvent::touch(2, P::Began, {2, 2}));
    in.start_frame();
    in.queue(InputEvent::touch(2, P::Cancelled, {2, 2}));
    // Finger 7's event is queued after finger 2's, yet 7 is still listed first because it touched
    // first.
    in.queue(InputEvent::touch(7, P::Moved, {4, 4}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{7, P::Moved}, {2, P::Cancelled}}));
    // The cancelled touch is gone by now, so reusing id 2 starts a new touch at the end of the
    // list.
    in.queue(InputEvent::touch(2, P::Began, {9, 9}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{7, P::Stationary}, {2, P::Began}}));
}

TEST(Input, ReleaseAllLiftsButtonAndCancelsTouches) {
    using P = TouchPhase;
    Input in;
    in.queue(D);
    in.queue(InputEvent::touch(1, P::Began, {1, 1}));
    in.start_frame();
    in.queue(InputEvent::mouse_move({50, 50}));
    // Drops what is still queued, here the move to (50, 50), and lifts whatever is down. The
    // release and the cancel show on the next start_frame, like ordinary events.
    in.release_all();
    in.start_frame();
    EXPECT_TRUE(in.mouse_button_up(0));
    EXPECT_EQ(in.mouse_position(), p);  // the dropped move never lands
    EXPECT_EQ(phases(in), (Phases{{1, P::Cancelled}}));
}

// A pointer the UI took stays taken for the rest of its press, through its release frame, and
// is free again for the next press, even one in the same poll; other pointers are not affected.
TEST(Input, ConsumedPointerStaysTakenUntilItsPressIsOver) {
    using P = TouchPhase;
    // Hides the mouse() helper above for the length of this test.
    const int mouse = Input::mouse_pointer;
    Input in;
    in.queue(D);
    in.queue(InputEvent::touch(4, P::Began, {1, 1}));
    in.start_frame();
    in.consume_pointer(mouse);
    in.consume_pointer(4);
    EXPECT_FALSE(in.pointer_consumed(0));
    in.start_frame();  // held
    EXPECT_TRUE(in.pointer_consumed(mouse));
    EXPECT_TRUE(in.pointer_consumed(4));

    // Both arrive before one frame. The release shows first and still belongs to the consumed
    // press; the new press waits a frame and starts without the mark.
    in.queue(U);
    in.queue(D);
    in.start_frame();  // the release
    EXPECT_TRUE(in.mouse_button_up(0));
    EXPECT_TRUE(in.pointer_consumed(mouse));
    in.start_frame();  // the next press
    EXPECT_TRUE(in.mouse_button_down(0));
    EXPECT_FALSE(in.pointer_consumed(mouse));
    EXPECT_TRUE(in.pointer_consumed(4)) << "the finger is still down";

    // The same for a finger: the id is reused at once, so the mark must go with the press and not
    // with the id.
    in.queue(InputEvent::touch(4, P::Ended, {1, 1}));
    in.queue(InputEvent::touch(4, P::Began, {2, 2}));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{4, P::Ended}}));
    EXPECT_TRUE(in.pointer_consumed(4));
    in.start_frame();
    EXPECT_EQ(phases(in), (Phases{{4, P::Began}}));
    EXPECT_FALSE(in.pointer_consumed(4));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A press the UI marks stays consumed until it is over, for the mouse and for each finger.
TEST(Input, AConsumedPressStaysConsumedUntilItEnds) {
    // Marks attach to presses that exist. Consuming the mouse while it is up, or finger 7 which
    // never touched, must leave nothing behind that a later press could inherit.
    Input in;
    in.consume_pointer(Input::mouse_pointer);  // not pressed: no mark
    EXPECT_FALSE(in.pointer_consumed(Input::mouse_pointer));

    in.queue(InputEvent::mouse_down({1, 1}));
    in.queue(InputEvent::touch(0, TouchPhase::Began, {2, 2}));
    in.queue(InputEvent::touch(1, TouchPhase::Began, {3, 3}));
    in.start_frame();
    in.consume_pointer(Input::mouse_pointer);
    in.consume_pointer(1);
    in.consume_pointer(7);  // no such finger
    EXPECT_TRUE(in.pointer_consumed(Input::mouse_pointer));
    EXPECT_FALSE(in.pointer_consumed(0));
    EXPECT_TRUE(in.pointer_consumed(1));
    EXPECT_FALSE(in.pointer_consumed(7));

    in.queue(InputEvent::mouse_up({1, 1}));
    in.queue(InputEvent::touch(1, TouchPhase::Ended, {3, 3}));
    in.start_frame();  // the release frame still reads as consumed
    EXPECT_TRUE(in.pointer_consumed(Input::mouse_pointer));
    EXPECT_TRUE(in.pointer_consumed(1));

    // The release frame is over, so the same pointers can press again in the very next frame.
    in.queue(InputEvent::mouse_down({1, 1}));
    in.queue(InputEvent::touch(1, TouchPhase::Began, {3, 3}));
    in.start_frame();  // new presses start unmarked
    EXPECT_FALSE(in.pointer_consumed(Input::mouse_pointer));
    EXPECT_FALSE(in.pointer_consumed(1));
}

}  // namespace
}  // namespace engine
