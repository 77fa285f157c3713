// Standing upright: a root with a portrait reference size lays out a window taller than wide
// by it, and each Portrait below swaps its object's arrangement in and back out as the window
// turns, hidden objects and tween ends included.
#include <gtest/gtest.h>

#include "ui/grid.h"
#include "ui/portrait.h"
#include "ui/tween.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

// Projects two opposite corners of the world rectangle and takes their difference, which gives an
// upright box as long as neither widget nor camera is rotated. Screen y grows upwards here, so y
// is the bottom edge.
engine::Rect screen_rect(UiRig& rig, const Widget& w) {
    const engine::Rect r = w.world_rect();
    const engine::Vec2 a = rig.screen_of(engine::Vec3{r.x, r.y, 0}), b = rig.screen_of(engine::Vec3{r.xMax(), r.yMax(), 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The scale is the smaller of the two window-to-reference ratios. 1920x1080 against 1280x800 gives
// min(1.5, 1.35) = 1.35, and 1080x1920 against 800x1280 gives the same. Without a portrait
// reference, 800x1280 is still measured against 1280x800: min(0.625, 1.6) = 0.625.
TEST(Portrait, AnUprightWindowIsLaidOutByThePortraitReferenceSize) {
    struct Case {
        engine::FrameSize size;
        bool portrait_reference;
        float pixels_per_unit;
    };
    for (const Case& c : {Case{{1280, 800}, true, 1.0f}, Case{{1920, 1080}, true, 1.35f}, Case{{800, 1280}, true, 1.0f},
                          Case{{1080, 1920}, true, 1.35f}, Case{{800, 1280}, false, 0.625f}}) {
        UiRig rig(c.size);
        if (c.portrait_reference) rig.ui_root().portrait_reference_size = {800.0f, 1280.0f};
        // The reference size is set after the rig was built, so the layout is asked for again
        // before its results are read.
        rig.ui_root().relayout();
        EXPECT_NEAR(rig.ui_root().pixels_per_unit(), c.pixels_per_unit, 1e-4f) << c.size.width << "x" << c.size.height;
        // Being taller than wide is not enough: the last case is a tall window that must not count
        // as upright, because it has no portrait reference.
        EXPECT_EQ(rig.ui_root().upright(), c.portrait_reference && c.size.height > c.size.width);
    }
}

// A tool bar: a column of four on the left in landscape, a row along the bottom upright.
struct Bar {
    TextureWidget* widget;
    Grid* grid;
    std::vector<engine::Object*> tools;
    explicit Bar(UiRig& rig) {
        widget = &rig.widget("Bar", {}, {100, 400});
        widget->set_pivot({0, 1});
        widget->set_anchor(Anchor::Left, {10, -50});
        engine::Object& o = widget->object();
        o.set_local_scale({1 / 0.7f, 1, 1});  // undoes the panel's squash: UI units
        // The tools are children of the bar's own object, so the grid added to that object below
        // arranges them and they move and scale with the bar.
        for (int i = 0; i < 4; ++i) tools.push_back(&rig.widget("Tool", {}, {96, 96}, &o).object());
        grid = &o.add_component<Grid>();
        grid->cell_size = {100, 100};
        // Four per line fits all the tools in one line either way, so switching the arrangement
        // alone turns one column into one row.
        grid->per_line = 4;
        grid->arrangement = Arrangement::Columns;
        grid->origin = GridOrigin::TopLeft;
        // The landscape values stand on the widget and the grid themselves; this component holds
        // the ones that replace them while the window is upright.
        Portrait& p = o.add_component<Portrait>();
        p.anchor = Anchor::BottomLeft;
        p.anchorOffset = {20, 10};
        p.size = {400, 100};
        // Under the panel's 0.7 squash x comes out at 0.9, the same as y, so the 400 x 100 bar
        // covers 360 x 90 UI units.
        p.scale = {0.9f / 0.7f, 0.9f, 1};
        p.arrangement = Arrangement::Rows;
        grid->Reposition();
    }
};

TEST(Portrait, TurningSwapsTheArrangementInAndBackOut) {
    UiRig rig({1280, 800});
    rig.ui_root().portrait_reference_size = {800.0f, 1280.0f};
    Bar bar(rig);
    rig.step(2);
    const engine::Rect landscape = screen_rect(rig, *bar.widget);
    // Landscape positions are recorded rather than computed, to be compared with those after the
    // window has turned there and back.
    std::vector<engine::Vec2> cells;
    for (engine::Object* t : bar.tools) cells.push_back(rig.screen_of(*t));
    EXPECT_NEAR(landscape.x, 10.0f, 0.5f);
    EXPECT_NEAR(landscape.height, 400.0f, 0.5f);

    rig.resize({800, 1280});
    rig.step();
    const engine::Rect upright = screen_rect(rig, *bar.widget);
    EXPECT_NEAR(upright.x, 20.0f, 0.5f);
    EXPECT_NEAR(upright.y, 10.0f, 0.5f);
    EXPECT_NEAR(upright.width, 360.0f, 0.5f) << "its size at its upright scale";
    EXPECT_NEAR(upright.height, 90.0f, 0.5f);
    for (std::size_t i = 0; i < bar.tools.size(); ++i) {
        const engine::Vec2 p = rig.screen_of(*bar.tools[i]);
        // Cells are 100 units at scale 0.9, so 90 pixels apart, and the first centre lies half a
        // cell in from the bar's left edge at 20: x = 65, 155, 245, 335.
        EXPECT_NEAR(p.x, 20.0f + 45.0f + 90.0f * static_cast<float>(i), 0.5f) << "tool " << i << " along the row";
        EXPECT_NEAR(p.y, 55.0f, 0.5f) << "tool " << i;
    }

    rig.resize({1280, 800});
    rig.step();
    const engine::Rect back = screen_rect(rig, *bar.widget);
    // The tolerance is far tighter than the half pixel used above, since the return is compared
    // with recorded values and must not leave any drift from the swap.
    EXPECT_NEAR(back.x, landscape.x, 1e-3f);
    EXPECT_NEAR(back.y, landscape.y, 1e-3f);
    EXPECT_NEAR(back.width, landscape.width, 1e-3f);
    EXPECT_NEAR(back.height, landscape.height, 1e-3f);
    EXPECT_EQ(bar.grid->arrangement, Arrangement::Columns);
    for (std::size_t i = 0; i < bar.tools.size(); ++i) {
        EXPECT_NEAR(rig.screen_of(*bar.tools[i]).x, cells[i].x, 1e-3f) << "tool " << i;
        EXPECT_NEAR(rig.screen_of(*bar.tools[i]).y, cells[i].y, 1e-3f) << "tool " << i;
    }
}

TEST(Portrait, AnObjectShownAfterTheTurnStandsAsTheWindowDoes) {
    UiRig rig({1280, 800});
    rig.ui_root().portrait_reference_size = {800.0f, 1280.0f};
    TextureWidget& popup = rig.widget("PopUp", {}, {300, 200});
    popup.set_anchor(Anchor::Left, {300, 0});
    popup.object().set_local_scale({1 / 0.7f, 1, 1});
    Portrait& p = popup.object().add_component<Portrait>();
    p.anchor = Anchor::Bottom;
    p.anchorOffset = {0, 240};
    // Hidden before the first step and through the resize, so the popup has to pick up the upright
    // arrangement when it is shown, not at the moment of the turn.
    popup.object().set_active(false);
    rig.step();
    rig.resize({800, 1280});
    popup.object().set_active(true);
    rig.step();
    const engine::Rect r = screen_rect(rig, popup);
    // Bottom anchoring centres it across the 800 pixel width, at 400; the landscape anchor would
    // have put it by the left edge instead.
    EXPECT_NEAR(r.x + r.width / 2, 400.0f, 0.5f);
    EXPECT_NEAR(r.y, 240.0f, 0.5f);
}

TEST(Portrait, AFanOutFoldsOutTheUprightWayAndRestsWhereItsEndsAreNow) {
    UiRig rig({1280, 800});
    rig.ui_root().portrait_reference_size = {800.0f, 1280.0f};
    engine::Object& item = rig.object("Home", nullptr);
    auto& tween = item.add_component<PositionTween>();
    tween.from = {0, 0, 0};
    tween.to = {-132, 0, 0};
    Portrait& p = item.add_component<Portrait>();
    // Only the far end differs upright; the near end stays at the origin in both orientations.
    p.tweenTo = {0, -132, 0};
    rig.step();
    tween.PlayForward();
    rig.seconds(0.5);
    EXPECT_NEAR(item.local_position().x, -132.0f, 1e-3f) << "unfolded in landscape";

    rig.resize({800, 1280});
    // Checked without a step or a replay in between: the tween has already finished, so the turn
    // itself must move the object to the new end.
    EXPECT_NEAR(item.local_position().x, 0.0f, 1e-3f) << "an unfolded fan-out moves to its upright place";
    EXPECT_NEAR(item.local_position().y, -132.0f, 1e-3f);
    // Folding in and out again shows that the tween's own end was swapped, not just the object's
    // resting position.
    tween.PlayReverse();
    rig.seconds(0.5);
    tween.PlayForward();
    rig.seconds(0.5);
    EXPECT_NEAR(item.local_position().y, -132.0f, 1e-3f) << "folds out downwards";
    // Turned back while unfolded, so the landscape end must return to the tween and the object
    // must move to it.
    rig.resize({1280, 800});
    EXPECT_NEAR(item.local_position().x, -132.0f, 1e-3f);
    EXPECT_NEAR(item.local_position().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace ui::test
