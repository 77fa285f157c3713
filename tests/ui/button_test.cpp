// Buttons: a click is a release over the same button; disabled buttons; multi-touch; the
// pressed bounce; the near-miss padding; bindings authored in a scene file.
#include <gtest/gtest.h>

#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "engine/render/box_collider.h"
#include "probes.h"
#include "ui/button.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

// Puts one 120 by 120 button and a recording probe on a UI rig, so that tests can send presses,
// touches and releases at computed screen points and read the resulting calls from the probe. The
// constructor runs a frame before a test sends input, and tests that add or resize a button step
// again before touching it. Calls accumulate in the probe for the whole test, so the expected
// counts are running totals. One test builds its scene from text instead, to cover bindings that
// are read rather than added in code.
struct OneButton {
    UiRig rig;
    CallProbe* probe = nullptr;
    Button* button = nullptr;
    explicit OneButton(engine::Vec3 at = {0, 0, 0}, std::string name = "Play") {
        register_probes();
        probe = &rig.object("Probe", nullptr).add_component<CallProbe>();
        button = &add(at, name);
        rig.step();
    }
    // Every button reports to the same probe and passes its own object as the argument, so a click
    // on the one named Left is recorded as "HitWith:Left" and the order between buttons shows too.
    Button& add(engine::Vec3 at, std::string name) {
        Button& b = rig.widget(name, at, {120, 120}).object().add_component<Button>();
        b.on_click.push_back({probe, "HitWith", &b.object()});
        return b;
    }
    engine::Vec2 centre(const Button& b) { return rig.screen_of(b.object()); }
    // A point `ui` UI units right of the button's centre, on screen.
    engine::Vec2 right_of(const Button& b, float ui) {
        const engine::Vec3 p = b.object().position();
        return rig.screen_of(engine::Vec3{p.x + ui * 0.7f * rig.ui_root().unit(), p.y, p.z});
    }
};

TEST(Button, ClicksOnReleaseOverTheSameButtonOnly) {
    struct Case {
        const char* name;
        float press_at, release_at;  // UI units right of the centre
        int clicks;
    };
    // The art reaches 60 units from the centre, so -40 and 40 are both on the button, while 400 is
    // far beyond its edge and padding. The last two cases show that neither the press nor the
    // release is enough alone.
    for (const Case& c : {Case{"tap", 0, 0, 1}, Case{"release elsewhere on it", -40, 40, 1},
                          Case{"slide off", 0, 400, 0}, Case{"press elsewhere, release on it", 400, 0, 0}}) {
        OneButton f;
        f.rig.press(f.right_of(*f.button, c.press_at));
        EXPECT_TRUE(f.probe->calls.empty()) << c.name << ": nothing on the press";
        f.rig.move(f.right_of(*f.button, c.release_at));
        f.rig.release(f.right_of(*f.button, c.release_at));
        EXPECT_EQ(static_cast<int>(f.probe->calls.size()), c.clicks) << c.name;
    }
}

TEST(Button, NearMissesWithinThePaddingStillClick) {
    OneButton f;
    f.rig.tap(f.right_of(*f.button, 60 + 8));  // art ends at 60, padding 12
    EXPECT_EQ(f.probe->calls.size(), 1u);
    f.rig.seconds(0.5);  // not a double tap of the one before
    f.rig.tap(f.right_of(*f.button, 60 + 20));
    EXPECT_EQ(f.probe->calls.size(), 1u);
}

TEST(Button, DisabledButtonTakesThePressButDoesNotClick) {
    OneButton f;
    f.button->Disable();
    f.rig.press(f.centre(*f.button));
    EXPECT_TRUE(f.rig.input().pointer_consumed(engine::Input::mouse_pointer));
    f.rig.release(f.centre(*f.button));
    EXPECT_TRUE(f.probe->calls.empty());
    EXPECT_TRUE(f.button->object().get_component<TextureWidget>()->dimmed());
    f.button->Enable();
    f.rig.seconds(0.5);  // not a double tap of the one before
    f.rig.tap(f.centre(*f.button));
    EXPECT_EQ(f.probe->calls.size(), 1u);
}

// A child's double tap is one tap, wherever the first one sent the screen; a quick tap
// elsewhere, a later one, or one after a drag is a tap of its own.
TEST(Button, TwoTapsSoonAtTheSamePlaceActOnce) {
    struct Case {
        const char* name;
        double gap;             // seconds from the first tap's release to the second press
        float second_at;        // UI units right of the first button's centre
        bool first_drags;       // the first press wanders off and back before its release
        std::size_t clicks;
    };
    for (const Case& c : {Case{"double tap", 0.1, 0, false, 1}, Case{"slightly off", 0.1, 20, false, 1},
                          Case{"later", 0.4, 0, false, 2}, Case{"on the button beside it", 0.05, 300, false, 2},
                          Case{"after a drag", 0.05, 0, true, 2}}) {
        OneButton f;
        f.add({300, 0, 0}, "Beside");
        f.rig.step();
        const engine::Vec2 first = f.centre(*f.button);
        f.rig.press(first);
        if (c.first_drags) {
            f.rig.move(f.right_of(*f.button, 150));
            f.rig.move(first);
        }
        f.rig.release(first);
        f.rig.seconds(c.gap);
        f.rig.press(f.right_of(*f.button, c.second_at));
        const bool consumed = f.rig.input().pointer_consumed(engine::Input::mouse_pointer);
        f.rig.release(f.right_of(*f.button, c.second_at));
        EXPECT_EQ(f.probe->calls.size(), c.clicks) << c.name;
        EXPECT_TRUE(consumed) << c.name << ": a swallowed tap reaches nothing below either";
    }
}

TEST(Button, TwoFingersTapTwoButtons) {
    OneButton f({-300, 0, 0}, "Left");
    Button& right = f.add({300, 0, 0}, "Right");
    f.rig.step();
    f.rig.touch(0, engine::TouchPhase::Began, f.centre(*f.button), false);
    f.rig.touch(1, engine::TouchPhase::Began, f.centre(right));
    f.rig.touch(0, engine::TouchPhase::Ended, f.centre(*f.button), false);
    f.rig.touch(1, engine::TouchPhase::Ended, f.centre(right));
    // The probe lists the calls in the order the fingers lifted, Left and then Right; each finger
    // keeps its own pressed button.
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"HitWith:Left", "HitWith:Right"}));
}

TEST(Button, ARestingFingerDoesNotBlockAnotherTap) {
    OneButton f({-300, 0, 0}, "Left");
    Button& right = f.add({300, 0, 0}, "Right");
    f.rig.step();
    f.rig.touch(0, engine::TouchPhase::Began, f.centre(*f.button));  // rests on Left
    f.rig.seconds(0.5);
    f.rig.touch(1, engine::TouchPhase::Began, f.centre(right));
    f.rig.touch(1, engine::TouchPhase::Ended, f.centre(right));
    // Left is absent because its finger is still down, and a click needs the release.
    EXPECT_EQ(f.probe->calls, std::vector<std::string>{"HitWith:Right"});
    // A resting palm next to the buttons (on nothing) does not either.
    f.rig.touch(0, engine::TouchPhase::Ended, f.centre(*f.button));
    f.rig.touch(2, engine::TouchPhase::Began, {10, 10});
    f.rig.touch(3, engine::TouchPhase::Began, f.centre(right));
    f.rig.touch(3, engine::TouchPhase::Ended, f.centre(right));
    EXPECT_EQ(f.probe->calls.back(), "HitWith:Right");
    // Lifting the resting finger over Left was a click as well, so the three calls are Right,
    // Left, Right.
    EXPECT_EQ(f.probe->calls.size(), 3u);
}

TEST(Button, AnEmulatedMouseFollowingATouchIsNotASecondClick) {
    OneButton f;
    const engine::Vec2 c = f.centre(*f.button);
    f.rig.touch(0, engine::TouchPhase::Began, c, false);
    f.rig.press(c);  // the platform's mouse copy of the same touch
    // The mouse copy must be consumed although the touch already holds the button, or it would
    // look like a separate, unclaimed press.
    EXPECT_TRUE(f.rig.input().pointer_consumed(engine::Input::mouse_pointer));
    f.rig.touch(0, engine::TouchPhase::Ended, c, false);
    f.rig.release(c);
    EXPECT_EQ(f.probe->calls.size(), 1u);
}

TEST(Button, PressBouncesDownThenPastOneAndSettlesAtRest) {
    OneButton f;
    engine::Object& o = f.button->object();
    // Taken before the first press, because every later check compares against the undisturbed
    // scale.
    const engine::Vec3 rest = o.local_scale();
    f.rig.press(f.centre(*f.button));
    f.rig.seconds(0.1);
    EXPECT_NEAR(o.local_scale().x, rest.x * 0.9f, 1e-4f);
    f.rig.release(f.centre(*f.button));
    // The overshoot lasts only a few frames, so the peak is tracked over the whole bounce, as a
    // ratio to the rest scale. It must pass 1.03 to count as a bounce and stay within 1.06.
    float biggest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        f.rig.step();
        biggest = std::max(biggest, o.local_scale().x / rest.x);
    }
    EXPECT_GT(biggest, 1.03f);
    EXPECT_LE(biggest, 1.06f);
    EXPECT_EQ(o.local_scale(), rest);
    // A quick second tap in the middle of a bounce still comes back to the same rest.
    f.rig.tap(f.centre(*f.button));
    // Two frames leave the first bounce unfinished. If the second press took the scale of that
    // moment as its rest, the button would end at a slightly wrong size, which the exact
    // comparison below catches.
    f.rig.step(2);
    f.rig.tap(f.centre(*f.button));
    f.rig.seconds(0.5);
    EXPECT_EQ(o.local_scale(), rest);
}

TEST(Button, TheBounceRunsWhileTheAppHasStoppedTime) {
    OneButton f;
    // Scaled time stands still from before the press, so a bounce driven by it would not have
    // moved after 0.1 s.
    f.rig.world().time().set_time_scale(0.0f);
    f.rig.press(f.centre(*f.button));
    f.rig.seconds(0.1);
    EXPECT_LT(f.button->object().local_scale().x, 1.0f);
}

TEST(Button, BindingsAuthoredInAFileCallTheirTargets) {
    // The scene text names CallProbe by type, so the probes are registered before it is read.
    register_probes();
    UiRig rig;
    // Targets and arguments refer to objects by "id", while the probe records the object's name:
    // the argument "star" comes back as "HitWith:Star". The two bindings also check that a click
    // runs them in the order listed.
    const char* text = R"({ "objects": [
        { "name": "Probe", "id": "probe", "components": [ { "type": "CallProbe" } ] },
        { "name": "Star", "id": "star", "layer": 5, "components": [
            { "type": "TextureWidget", "size": [100, 100] },
            { "type": "Button", "onClick": [ { "target": "probe", "method": "Hit" },
                                             { "target": "probe", "method": "HitWith", "argument": "star" } ] } ] } ] })";
    auto tpl = engine::read_scene_file(text, "test", nullptr);
    ASSERT_TRUE(tpl);
    // The objects come back in file order, so made[0] is the probe and made[1] the star; the size
    // check guards those indexes.
    std::vector<engine::Object*> made = rig.world().instantiate_all(*tpl, rig.panel);
    ASSERT_EQ(made.size(), 2u);
    rig.step();
    rig.tap(rig.screen_of(*made[1]));
    EXPECT_EQ(made[0]->get_component<CallProbe>()->calls, (std::vector<std::string>{"Hit", "HitWith:Star"}));
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

TEST(Button, ItsColliderFollowsTheWidgetsSizeAndPivot) {
    OneButton f;
    f.button->object().get_component<TextureWidget>()->set_size({300, 100});
    f.rig.step();
    // Half of 300 is 150, so 140 hits the new art; the former collider ended at 72 with its
    // padding and would miss.
    f.rig.tap(f.right_of(*f.button, 140));  // inside the wider art
    EXPECT_EQ(f.probe->calls.size(), 1u);
    f.button->object().get_component<TextureWidget>()->set_pivot({0, 0.5f});  // art now right of the object
    f.rig.step();
    // With the pivot at the left edge the art spans 0 to 300, so 280 hits, though a centred
    // collider would end at 162.
    f.rig.tap(f.right_of(*f.button, 280));
    EXPECT_EQ(f.probe->calls.size(), 2u);
    // -60 was inside the centred art but is now beyond the 12 units of padding left of the pivot,
    // so no third click is added.
    f.rig.tap(f.right_of(*f.button, -60));
    EXPECT_EQ(f.probe->calls.size(), 2u);
}

}  // namespace
}  // namespace ui::test
