// The UI root and anchors: one UI unit is one pixel of the 1280 x 800 layout fitted into the
// screen, anchored widgets touch the visible edges under the panel's 0.7 squash, at every
// window shape and after a live resize.
#include <gtest/gtest.h>

#include "ui_rig.h"

namespace ui::test {
namespace {

struct Bars {
    TextureWidget* left = nullptr;       // a tool bar down the left edge
    TextureWidget* top = nullptr;        // a bar across the top
    TextureWidget* corner = nullptr;     // a button in the bottom-right corner
    TextureWidget* centre = nullptr;
    explicit Bars(UiRig& rig) {
        left = &rig.widget("LeftBar", {0, 0, 0}, {120, 600});
        left->set_anchor(Anchor::Left, {10, 0});
        top = &rig.widget("TopBar", {0, 0, 0}, {100, 90});
        top->set_anchor(Anchor::StretchTop);
        corner = &rig.widget("Next", {0, 0, 0}, {110, 110});
        corner->set_pivot({1, 0});
        corner->set_anchor(Anchor::BottomRight, {20, 20});
        centre = &rig.widget("Play", {0, 0, 0}, {200, 200});
        centre->set_anchor(Anchor::Centre, {0, 50});
        rig.step();
    }
};

// Screen pixels of a widget's world rectangle.
engine::Rect screen_rect(UiRig& rig, const Widget& w) {
    const engine::Rect r = w.world_rect();
    const engine::Vec2 a = rig.screen_of(engine::Vec3{r.x, r.y, 0}), b = rig.screen_of(engine::Vec3{r.xMax(), r.yMax(), 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void expect_on_edges(UiRig& rig, const Bars& bars, engine::FrameSize size, const char* name) {
    const float k = std::min(size.width / 1280.0f, size.height / 800.0f);  // pixels per UI unit
    EXPECT_NEAR(rig.ui_root().pixels_per_unit(), k, 1e-4f) << name;
    const engine::Rect left = screen_rect(rig, *bars.left);
    EXPECT_NEAR(left.x, 10 * k, 0.5f) << name;
    EXPECT_NEAR(left.width, 120 * 0.7f * k, 0.5f) << name << ": squashed as its panel";
    EXPECT_NEAR(left.y + left.height / 2, size.height / 2.0f, 0.5f) << name;
    const engine::Rect top = screen_rect(rig, *bars.top);
    EXPECT_NEAR(top.x, 0.0f, 0.5f) << name;
    EXPECT_NEAR(top.xMax(), size.width, 0.5f) << name;
    EXPECT_NEAR(top.yMax(), size.height, 0.5f) << name;
    EXPECT_NEAR(top.height, 90 * k, 0.5f) << name;
    const engine::Rect corner = screen_rect(rig, *bars.corner);
    EXPECT_NEAR(corner.xMax(), size.width - 20 * k, 0.5f) << name;
    EXPECT_NEAR(corner.y, 20 * k, 0.5f) << name;
    const engine::Rect centre = screen_rect(rig, *bars.centre);
    EXPECT_NEAR(centre.x + centre.width / 2, size.width / 2.0f, 0.5f) << name;
    EXPECT_NEAR(centre.y + centre.height / 2, size.height / 2.0f + 50 * k, 0.5f) << name;
}

TEST(Layout, AnchoredBarsStayOnTheirEdgesAtEveryWindowShape) {
    struct Case {
        const char* name;
        engine::FrameSize size;
    };
    for (const Case& c : {Case{"16:10 tablet", {1280, 800}}, Case{"16:9", {1920, 1080}}, Case{"4:3", {1024, 768}},
                          Case{"phone, landscape", {2340, 1080}}, Case{"portrait", {800, 1280}}}) {
        UiRig rig(c.size);
        Bars bars(rig);
        expect_on_edges(rig, bars, c.size, c.name);
    }
}

TEST(Layout, ALiveResizeLaysOutAgain) {
    UiRig rig({1280, 800});
    Bars bars(rig);
    for (engine::FrameSize s : {engine::FrameSize{1920, 1080}, engine::FrameSize{1024, 768}, engine::FrameSize{1280, 800}}) {
        rig.resize(s);
        expect_on_edges(rig, bars, s, "after resize");
    }
}

TEST(Layout, OneUiUnitIsOneReferencePixelAndTheCameraScaleDoesNotMatter) {
    UiRig rig({1280, 800}, {1, 1, 1});
    TextureWidget& w = rig.widget("Square", {100, -50, 0}, {100, 100});
    rig.step();
    engine::Rect r = screen_rect(rig, w);
    EXPECT_NEAR(r.width, 100.0f, 1e-3f);
    EXPECT_NEAR(r.x + 50, 640 + 100, 1e-3f);
    EXPECT_NEAR(r.y + 50, 400 - 50, 1e-3f);
    // The camera's own object scale leaves its projection alone.
    const engine::Vec2 before = rig.screen_of(engine::Vec3{0.3f, 0.2f, 0});
    rig.camera_object->set_local_scale({2, 3, 1});
    EXPECT_EQ(rig.screen_of(engine::Vec3{0.3f, 0.2f, 0}), before);
    EXPECT_NEAR(rig.camera->view().pixels_per_unit(), 400.0f, 1e-3f);  // orthographic size 1: 800 px / 2
}

TEST(Layout, ACameraGivenAnotherSizeLaysOutAgain) {
    UiRig rig({1280, 800});
    rig.camera->orthographic_size = 5.0f;  // as a scene might have it before the menu sets 1
    rig.step();
    Bars bars(rig);
    expect_on_edges(rig, bars, {1280, 800}, "orthographic size 5");
    rig.camera->orthographic_size = 1.0f;
    rig.step();
    expect_on_edges(rig, bars, {1280, 800}, "orthographic size 1");
    EXPECT_NEAR(rig.ui_root().unit(), 2.0f / 800.0f, 1e-7f);
}

// The root's camera is the first one below it; another takes its place once it is gone from
// below: moved elsewhere or destroyed.
TEST(Layout, TheRootsCameraIsLookedForAgainWhenItLeavesOrGoes) {
    UiRig rig;
    EXPECT_EQ(rig.ui_root().camera(), rig.camera);
    engine::Object& other = rig.world().create_object("OtherCamera", rig.root);
    engine::Camera& second = other.add_component<engine::Camera>();
    EXPECT_EQ(rig.ui_root().camera(), rig.camera) << "the one found first is kept";
    rig.camera_object->set_parent(nullptr);
    EXPECT_EQ(rig.ui_root().camera(), &second) << "the first moved out from under the root";
    rig.world().destroy(other);
    rig.step();
    EXPECT_EQ(rig.ui_root().camera(), nullptr) << "the second was destroyed, none is left below";
}

TEST(Layout, AStillScreenDoesNoLayout) {
    UiRig rig;
    Bars bars(rig);
    // Someone moves a bar by hand: nothing puts it back while the screen is still...
    bars.left->object().set_local_position({-1, -1, 0});
    rig.step(10);
    EXPECT_EQ(bars.left->object().local_position(), (engine::Vec3{-1, -1, 0}));
    // ...until the widget is marked dirty.
    bars.left->mark_dirty();
    rig.step();
    EXPECT_NE(bars.left->object().local_position(), (engine::Vec3{-1, -1, 0}));
}

TEST(Layout, AWidgetEnabledUnderAPanelScaledInTheSameFrameAnchorsToTheFinalScale) {
    UiRig rig({1280, 800}, {1, 1, 1});
    engine::Object& popup = rig.object("Popup", nullptr);
    TextureWidget& w = popup.add_component<TextureWidget>();
    w.set_size({100, 100});
    w.set_pivot({0, 0.5f});
    w.set_anchor(Anchor::Left);
    popup.set_local_scale({0.7f, 1, 1});  // after it was created and enabled, as a navigator does
    rig.step();
    EXPECT_NEAR(screen_rect(rig, w).x, 0.0f, 0.5f);
}

}  // namespace
}  // namespace ui::test
