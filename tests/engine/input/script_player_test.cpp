/*
 * Checks how ScriptPlayer turns parsed commands into input events, frame by frame. For every frame
 * the order is player.advance, which queues events and returns the shots, quit flag and error for
 * the frame, then input.start_frame, then reading the Input. Most tests go through play(), which
 * records what each frame showed; those about press drive the loop themselves, because they need a
 * locator or the error. Script coordinates start at the top left, while Input counts y from the
 * bottom.
 */
#include "engine/input/script_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// At 60 frames a second, waits and drags in the scripts below convert to frames by multiplying by
// 60.
constexpr double dt = 1.0 / 60.0;
// The player flips y as height - 1 - y, so script y 0 becomes 799 and 799 becomes 0.
constexpr int height = 800;

// What a component sees on one frame.
struct Seen {
    bool down = false, held = false, up = false;
    Vec2 mouse;
    std::vector<Touch> touches;
    bool escape = false;
    std::vector<std::string> shots;
};

// Plays a script the way the runner does: script, then input, then the frame.
std::vector<Seen> play(const char* text, int max_frames = 1000) {
    // The parser gets "t" as the script name, which shows up in its error messages.
    ScriptParseResult parsed = parse_script(text, "t");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.script);
    Input input;
    std::vector<Seen> frames;
    // The limit ends a script that would otherwise never finish, so a fault shows as a wrong frame
    // count and not as a hang.
    for (int f = 0; f < max_frames; ++f) {
        ScriptPlayer::Frame actions = player.advance(input, dt, height);
        input.start_frame();
        Seen s;
        s.down = input.mouse_button_down(0);
        s.held = input.mouse_button(0);
        s.up = input.mouse_button_up(0);
        s.mouse = input.mouse_position();
        // Copied out, because the next start_frame changes the touches held by the Input.
        s.touches.assign(input.touches().begin(), input.touches().end());
        s.escape = input.key_down(key_code::escape);
        s.shots = actions.shots;
        frames.push_back(s);
        // Tested after the frame is stored, so the frame that reaches quit or the end of the
        // script is counted too.
        if (actions.quit || player.finished()) break;
    }
    return frames;
}

TEST(ScriptPlayer, TapIsDownOnOneFrameAndUpOnTheNextWithYFlipped) {
    // Two waits of 0.5 s are 60 frames (0..59); the tap lands on frames 60 and 61.
    std::vector<Seen> f = play("wait 0.5\nwait 0.5\ntap 100 50\n");
    // 60 frames of waiting plus one for the press and one for the release.
    ASSERT_EQ(f.size(), 62u);
    for (int i = 0; i < 60; ++i) ASSERT_FALSE(f[i].held || f[i].up) << "frame " << i;
    EXPECT_TRUE(f[60].down);
    EXPECT_TRUE(f[60].held);
    EXPECT_FALSE(f[60].up);
    EXPECT_EQ(f[60].mouse, (Vec2{100, height - 1 - 50}));
    EXPECT_FALSE(f[61].down);
    EXPECT_FALSE(f[61].held);
    EXPECT_TRUE(f[61].up);
    EXPECT_EQ(f[61].mouse, (Vec2{100, 749}));
}

// A press asks where its object is when it starts and taps there: down, then up.
TEST(ScriptPlayer, PressTapsWhereTheLocatorPutsTheObject) {
    // The keys around the press fix its timing: key on frame 0, press on 1, release on 2, second
    // key on 3.
    ScriptParseResult parsed = parse_script("key u\npress Panel/Play\nkey u\n", "t");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.script);
    std::vector<std::string> asked;
    int frame = 0, asked_on = -1;
    // The lambda reads the loop's frame counter by reference, so it records when the player asked.
    // Frame 1 shows that the object is looked up when the press is reached, not when the script is
    // loaded or started.
    player.set_press_locator([&](std::string_view path) {
        asked.emplace_back(path);
        asked_on = frame;
        return PressPoint{Vec2{500, 350}, {}};
    });
    Input input;
    std::vector<Seen> f;
    for (; frame < 10 && !player.finished(); ++frame) {
        ScriptPlayer::Frame actions = player.advance(input, dt, height);
        EXPECT_TRUE(actions.error.empty()) << actions.error;
        input.start_frame();
        f.push_back({input.mouse_button_down(0), input.mouse_button(0), input.mouse_button_up(0),
                     input.mouse_position(), {}, false, {}});
    }
    ASSERT_EQ(f.size(), 4u);
    // The locator is asked once; the release on the next frame reuses the same point.
    EXPECT_EQ(asked, std::vector<std::string>{"Panel/Play"});
    EXPECT_EQ(asked_on, 1);
    EXPECT_TRUE(f[1].down && f[1].held);
    EXPECT_EQ(f[1].mouse, (Vec2{500, 350}));  // already in engine coordinates: no flip
    EXPECT_TRUE(f[2].up);
    EXPECT_EQ(f[2].mouse, (Vec2{500, 350}));
    EXPECT_FALSE(f[3].held || f[3].up);
}

TEST(ScriptPlayer, APressThatCannotBePlacedEndsTheScriptNamingTheLine) {
    ScriptParseResult parsed = parse_script("wait 0\n\npress Panel/Stop\nkey u\n", "flow.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Once with a locator that returns a reason and once with none set. Both end the script, and
    // the error carries the locator's reason or the player's own.
    for (bool with_locator : {true, false}) {
        ScriptPlayer player(parsed.script);
        if (with_locator)
            player.set_press_locator([](std::string_view) { return PressPoint{std::nullopt, "no object 'Panel/Stop'"}; });
        Input input;
        ScriptPlayer::Frame actions = player.advance(input, dt, height);
        input.start_frame();
        EXPECT_TRUE(player.finished());
        EXPECT_FALSE(input.mouse_button_down(0));
        // The key after the failed press must not be sent.
        EXPECT_FALSE(input.key_down('u'));
        const std::string why = with_locator ? "no object 'Panel/Stop'" : "nothing can place a press here";
        EXPECT_EQ(actions.error, "script flow.txt line 3: press Panel/Stop: " + why);
    }
}

TEST(ScriptPlayer, TopLeftPixelBecomesTopRowAndBottomLeftBecomesRowZero) {
    // Y 0 is the top row and becomes 799; y 799 becomes 0.
    std::vector<Seen> f = play("down 0 0\nmove 0 799\nup 3 799");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].mouse, (Vec2{0, 799}));
    EXPECT_EQ(f[1].mouse, (Vec2{0, 0}));
    EXPECT_TRUE(f[1].held);
    EXPECT_TRUE(f[2].up);
    EXPECT_EQ(f[2].mouse, (Vec2{3, 0}));
}

TEST(ScriptPlayer, DragStepsOncePerFrameInAStraightLineAndEndsWithUp) {
    // 0.1 s at 60 fps: press, six steps, release.
    std::vector<Seen> f = play("drag 100 700 700 100 0.1");
    // One press, 0.1 * 60 = 6 steps and one release make 8 frames.
    ASSERT_EQ(f.size(), 8u);
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[0].mouse, (Vec2{100, 99}));
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(f[i].held);
        EXPECT_FALSE(f[i].down || f[i].up);
        // Each step covers a sixth of the 600 pixels, which is 100. After the flip y runs from 99
        // up to 699. The steps between are computed in floating point, hence the tolerance.
        EXPECT_NEAR(f[i].mouse.x, 100 + 100 * i, 1e-3);
        EXPECT_NEAR(f[i].mouse.y, 99 + 100 * i, 1e-3);
    }
    EXPECT_EQ(f[6].mouse, (Vec2{700, 699}));  // the last step is exactly the end point
    EXPECT_TRUE(f[7].up);
    EXPECT_FALSE(f[7].held);
    EXPECT_EQ(f[7].mouse, (Vec2{700, 699}));
}

TEST(ScriptPlayer, DragOfZeroSecondsStillPressesMovesAndReleases) {
    // Even without any duration there is one step, so the end point is reached while the button is
    // still held: press, move, release.
    std::vector<Seen> f = play("drag 0 0 10 0 0");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[1].mouse, (Vec2{10, 799}));
    EXPECT_TRUE(f[2].up);
}

TEST(ScriptPlayer, TouchPhasesReachTheInputWithFingersSharingAFrame) {
    using P = TouchPhase;
    std::vector<Seen> f = play(
        "touch 0 began 10 10\n"
        "touch 1 began 20 20\n"      // same frame as finger 0
        "touch 0 moved 11 12\n"      // finger 0 again: next frame
        "touch 1 ended 20 20\n"
        "touch 0 cancelled 11 12\n");  // finger 0 again: third frame
    // A frame takes one event per finger, so five events for two fingers fit in three frames. An
    // event for a finger already used in this frame starts the next one.
    ASSERT_EQ(f.size(), 3u);
    ASSERT_EQ(f[0].touches.size(), 2u);
    EXPECT_EQ(f[0].touches[0], (Touch{0, P::Began, {10, 789}}));
    EXPECT_EQ(f[0].touches[1], (Touch{1, P::Began, {20, 779}}));
    ASSERT_EQ(f[1].touches.size(), 2u);
    EXPECT_EQ(f[1].touches[0], (Touch{0, P::Moved, {11, 787}}));
    EXPECT_EQ(f[1].touches[1], (Touch{1, P::Ended, {20, 779}}));
    // Finger 1 ended in the frame before, so it is no longer listed.
    ASSERT_EQ(f[2].touches.size(), 1u);
    EXPECT_EQ(f[2].touches[0], (Touch{0, P::Cancelled, {11, 787}}));
}

TEST(ScriptPlayer, TouchHeldDuringAWaitIsStationary) {
    using P = TouchPhase;
    std::vector<Seen> f = play("touch 4 began 1 1\nwait 0.05\ntouch 4 ended 1 1");
    // One frame for Began, 0.05 * 60 = 3 for the wait and one for Ended.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].touches[0].phase, P::Began);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(f[i].touches[0].phase, P::Stationary) << i;
    EXPECT_EQ(f[4].touches[0].phase, P::Ended);
}

TEST(ScriptPlayer, EscapeAndBackAreKey27ForOneFrame) {
    std::vector<Seen> f = play("key escape\nkey back\nwait 0.02");
    // Both names give the same key, so each needs a frame of its own; the wait of 0.02 s adds two
    // more.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_TRUE(f[0].escape);
    EXPECT_TRUE(f[1].escape);
    EXPECT_FALSE(f[2].escape);
    EXPECT_FALSE(f[3].escape);
}

TEST(ScriptPlayer, ShotAndQuitApplyToTheFrameTheyAreReachedIn) {
    std::vector<Seen> f = play("shot a.png\ntap 1 1\nshot b.png\nshot c.png\nquit\nwait 5");
    // Frame 0 takes the first shot, frames 1 and 2 the tap, and frame 3 both remaining shots and
    // the quit. The wait after quit never runs.
    ASSERT_EQ(f.size(), 4u);
    // The shot's frame holds none of the tap that follows it.
    EXPECT_EQ(f[0].shots, (std::vector<std::string>{"a.png"}));
    EXPECT_FALSE(f[0].down);
    EXPECT_TRUE(f[1].down);
    EXPECT_TRUE(f[2].shots.empty());
    EXPECT_EQ(f[3].shots, (std::vector<std::string>{"b.png", "c.png"}));
}

TEST(ScriptPlayer, AShotAfterAStrokeShowsItBeforeTheNextKey) {
    std::vector<Seen> f = play("down 1 1\nshot a.png\nkey escape");
    ASSERT_EQ(f.size(), 3u);
    // The press happens on frame 0 and the shot belongs to frame 1, so the picture can show the
    // result of the press.
    EXPECT_EQ(f[1].shots, (std::vector<std::string>{"a.png"}));
    EXPECT_FALSE(f[1].escape) << "the key waits for the frame after the shot";
    EXPECT_TRUE(f[2].escape);
}

TEST(ScriptPlayer, WaitCountsFramesOfTime) {
    struct Case { const char* text; std::size_t frames; };
    // Waits round up to whole frames: 0.02 * 60 = 1.2 gives 2. Two waits of half a second must
    // give 60 frames together, so nothing may be added where one wait hands over to the next.
    for (Case c : {Case{"wait 1", 60}, Case{"wait 0", 1}, Case{"wait 0.001", 1}, Case{"wait 0.02", 2},
                   Case{"wait 0.5\nwait 0.5", 60}}) {
        EXPECT_EQ(play(c.text).size(), c.frames) << c.text;
    }
}

}  // namespace
}  // namespace engine
