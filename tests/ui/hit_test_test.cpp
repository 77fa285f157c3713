// Hit testing through the UI cameras: topmost wins, disabled colliders are never hit, cameras
// with a pixel rect, and the press the UI takes is consumed before any per-frame call.
#include <gtest/gtest.h>

#include "engine/render/box_collider.h"
#include "probes.h"
#include "ui/button.h"
#include "ui/ui_input.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

struct Pair {
    UiRig rig;
    Button* a = nullptr;
    Button* b = nullptr;
    CallProbe* probe = nullptr;
    Pair() {
        register_probes();
        probe = &rig.object("Probe", nullptr).add_component<CallProbe>();
        // b overlaps a's right half; created later.
        a = &rig.widget("A", {0, 0, 0}, {200, 200}).object().add_component<Button>();
        b = &rig.widget("B", {100, 0, 0}, {200, 200}).object().add_component<Button>();
        a->on_click.push_back({probe, "HitWith", &a->object()});
        b->on_click.push_back({probe, "HitWith", &b->object()});
        rig.step();
    }
    engine::Vec2 overlap() { return rig.screen_of(engine::Vec3{50 * 0.7f * rig.ui_root().unit(), 0, 0}); }
};

TEST(HitTest, TopmostWidgetWins) {
    struct Case {
        const char* name;
        int depth_a, depth_b;
        const char* winner;
    };
    for (const Case& c : {Case{"equal depth: the later one", 0, 0, "HitWith:B"},
                          Case{"higher depth wins", 3, 1, "HitWith:A"},
                          Case{"higher depth wins (other way)", 1, 3, "HitWith:B"}}) {
        Pair p;
        p.a->object().get_component<TextureWidget>()->set_depth(c.depth_a);
        p.b->object().get_component<TextureWidget>()->set_depth(c.depth_b);
        p.rig.step();
        p.rig.tap(p.overlap());
        EXPECT_EQ(p.probe->calls, std::vector<std::string>{c.winner}) << c.name;
    }
}

TEST(HitTest, DisabledColliderIsNeverHit) {
    Pair p;
    p.b->collider()->set_enabled(false);
    p.rig.tap(p.overlap());
    EXPECT_EQ(p.probe->calls, std::vector<std::string>{"HitWith:A"});
    p.a->collider()->set_enabled(false);
    p.rig.tap(p.overlap());
    EXPECT_EQ(p.probe->calls.size(), 1u);  // nothing there any more
    EXPECT_FALSE(UiInput::find(p.rig.world())->hit_test(p.overlap()));
}

TEST(HitTest, ThroughACameraWithAPixelRect) {
    Pair p;
    // The camera draws the right half of the screen only: its middle moves to x = 960.
    p.rig.camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    p.rig.step();
    const engine::Vec2 b_centre = p.rig.screen_of(p.b->object());
    EXPECT_GT(b_centre.x, 960.0f);
    p.rig.tap(b_centre);
    EXPECT_EQ(p.probe->calls, std::vector<std::string>{"HitWith:B"});
    // The same world point seen as if the camera had the whole screen is outside its rect.
    EXPECT_FALSE(UiInput::find(p.rig.world())->hit_test({300.0f, 400.0f}));
}

TEST(HitTest, HigherCameraDepthWinsOverDrawOrder) {
    Pair p;
    // A second UI camera over the first, showing layer 6 only, with a button where A is.
    engine::Object& cam2 = p.rig.world().create_object("TopCamera", p.rig.root);
    cam2.set_local_position({0, 0, -10});
    auto& c2 = cam2.add_component<engine::Camera>();
    c2.orthographic_size = 1.0f;
    c2.culling_mask = 1 << 6;
    c2.depth = 10;
    c2.clear_flags = engine::ClearFlags::Nothing;
    engine::Object& top = p.rig.world().create_object("Top", &cam2);
    top.set_layer(6);
    top.set_local_position({0, 0, 10});
    top.add_component<TextureWidget>().set_size({100, 100});
    auto& tb = top.add_component<Button>();
    tb.on_click.push_back({p.probe, "HitWith", &top});
    p.a->object().get_component<TextureWidget>()->set_depth(50);  // drawn on top within its camera
    p.rig.step();
    p.rig.tap(p.rig.screen_of(p.a->object()));
    EXPECT_EQ(p.probe->calls, std::vector<std::string>{"HitWith:Top"});
}

TEST(HitTest, ThePressTheUiHitsIsConsumedBeforeAnyPerFrameCall) {
    Pair p;
    // A per-frame call in the frame of the press already sees the mark.
    auto& probe = p.rig.object("ConsumedProbe", nullptr).add_component<ConsumedProbe>();
    p.rig.tap(p.overlap());
    p.rig.tap({5.0f, 5.0f});  // nothing of the UI there
    EXPECT_EQ(probe.mouse_down_consumed, (std::vector<bool>{true, false}));
    // The mark ends with the press.
    EXPECT_FALSE(p.rig.input().pointer_consumed(engine::Input::mouse_pointer));
}

TEST(HitTest, AFingerOnTheUiIsConsumedAndAnotherOneIsNot) {
    Pair p;
    p.rig.touch(0, engine::TouchPhase::Began, p.overlap(), false);
    p.rig.touch(1, engine::TouchPhase::Began, {5.0f, 5.0f});
    EXPECT_TRUE(p.rig.input().pointer_consumed(0));
    EXPECT_FALSE(p.rig.input().pointer_consumed(1));
    p.rig.touch(0, engine::TouchPhase::Ended, p.overlap(), false);
    p.rig.touch(1, engine::TouchPhase::Ended, {5.0f, 5.0f});
    EXPECT_TRUE(p.rig.input().pointer_consumed(0));  // through the frame of its release
    p.rig.step();
    EXPECT_FALSE(p.rig.input().pointer_consumed(0));
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

// The canvas's collider under a button is not the UI's: a press beside the button reaches the
// canvas unconsumed, one on the button is consumed; a button seen through a camera outside
// any UiRoot (the workspace's pop-up camera) is hit too.
TEST(HitTest, OnlyTheUisCollidersCountOnAnyCamera) {
    Pair p;
    engine::Object& page = p.rig.world().create_object("Page");
    page.set_layer(ui_layer);
    page.set_position({0, 0, 5});
    page.add_component<engine::BoxCollider>().size = {100, 100, 0};  // covers the whole screen
    p.rig.step();
    EXPECT_FALSE(UiInput::find(p.rig.world())->hit_test({5.0f, 5.0f}));
    p.rig.tap(p.overlap());
    EXPECT_EQ(p.probe->calls, std::vector<std::string>{"HitWith:B"});

    engine::Object& cam = p.rig.world().create_object("PopUpCamera");
    cam.set_position({50, 0, -10});
    auto& c = cam.add_component<engine::Camera>();
    c.orthographic_size = 1.0f;
    c.culling_mask = 1 << 11;
    c.depth = 20;
    c.clear_flags = engine::ClearFlags::Nothing;
    engine::Object& cross = p.rig.world().create_object("Cross", &cam);
    cross.set_layer(11);
    cross.set_local_position({0, 0, 10});
    cross.add_component<TextureWidget>().set_size({0.2f, 0.2f});  // world units: no UiRoot here
    auto& close = cross.add_component<Button>();
    close.hit_padding = 0;
    close.fit_collider();
    close.on_click.push_back({p.probe, "HitWith", &cross});
    p.rig.seconds(0.5);  // not a double tap of the one before
    p.rig.tap({640.0f, 400.0f});
    EXPECT_EQ(p.probe->calls.back(), "HitWith:Cross");
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

// Follows the pointer it holds, as a dragged sticker does.
class Follower : public engine::Component, public PointerTarget {
public:
    static constexpr const char* class_name = "Follower";
    static void describe(engine::ClassBuilder<Follower>&) {}
    std::vector<engine::Vec2> moves;
    bool released = false;
    bool on_pointer_down(const PointerEvent&) override { return true; }
    void on_pointer_move(const PointerEvent& e) override { moves.push_back(e.screen); }
    void on_pointer_up(const PointerEvent&, bool) override { released = true; }
};

// The last move and the lift within one frame (a quick flick, a busy frame): the target still
// sees the pointer arrive where it lifted, before the release; a release where the pointer
// already was adds no move.
TEST(HitTest, AReleaseAwayFromTheLastMoveReachesTheTargetAsAMoveFirst) {
    engine::component_registry().add<Follower>();
    for (bool finger : {false, true}) {
        UiRig rig;
        engine::Object& sticker = rig.widget("Sticker", {0, 0, 0}, {200, 200}).object();
        sticker.add_component<engine::BoxCollider>();  // the widget sizes it
        Follower& f = sticker.add_component<Follower>();
        rig.step();
        ASSERT_TRUE(UiInput::find(rig.world())->hit_test(rig.screen_of(sticker)));
        const engine::Vec2 at = rig.screen_of(f.object()), to{at.x + 150.0f, at.y + 40.0f};
        const engine::Vec2 mid{at.x + 60.0f, at.y};
        if (finger) {
            rig.touch(0, engine::TouchPhase::Began, at);
            rig.touch(0, engine::TouchPhase::Moved, mid);
            rig.touch(0, engine::TouchPhase::Ended, to);
        } else {
            rig.press(at);
            rig.move(mid);
            rig.input().queue(engine::InputEvent::mouse_move(to));
            rig.release(to);
        }
        EXPECT_EQ(f.moves, (std::vector<engine::Vec2>{mid, to})) << (finger ? "finger" : "mouse");
        EXPECT_TRUE(f.released);
        f.moves.clear();
        rig.press(at);
        rig.release(at);
        EXPECT_TRUE(f.moves.empty());
    }
}

}  // namespace
}  // namespace ui::test
