// Grids, scroll lists, wrap-around content and centring on the nearest item, driven by
// drags through the engine's input.
#include <gtest/gtest.h>

#include "probes.h"
#include "engine/render/renderer.h"
#include "ui/add_child.h"
#include "ui/button.h"
#include "ui/centre_on_nearest.h"
#include "ui/grid.h"
#include "ui/scroll_list.h"
#include "ui/wrap_around_content.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

TEST(Grid, LaysOutActiveChildrenOnly) {
    struct Case {
        const char* name;
        Arrangement arrangement;
        int per_line;
        std::vector<engine::Vec2> expected;  // of the active children A, C, D, E
        GridOrigin origin = GridOrigin::Centre;
    };
    const std::vector<Case> cases = {
        {"one row", Arrangement::Rows, 0, {{-150, 0}, {-50, 0}, {50, 0}, {150, 0}}},
        {"rows of two", Arrangement::Rows, 2, {{-50, 40}, {50, 40}, {-50, -40}, {50, -40}}},
        {"columns of three", Arrangement::Columns, 3, {{-50, 80}, {-50, 0}, {-50, -80}, {50, 80}}},
        {"columns of three hanging from the top left", Arrangement::Columns, 3, {{50, -40}, {50, -120}, {50, -200}, {150, -40}},
         GridOrigin::TopLeft},
    };
    for (const Case& c : cases) {
        UiRig rig;
        engine::Object& g = rig.object("Grid", nullptr);
        std::vector<engine::Object*> kids;
        for (const char* n : {"A", "B", "C", "D", "E"}) kids.push_back(&rig.object(n, &g, {999, 999, 0}));
        kids[1]->set_active(false);
        auto& grid = g.add_component<Grid>();
        grid.cell_size = {100, 80};
        grid.per_line = c.per_line;
        grid.arrangement = c.arrangement;
        grid.origin = c.origin;
        grid.Reposition();
        const std::vector<engine::Object*> active{kids[0], kids[2], kids[3], kids[4]};
        for (std::size_t i = 0; i < active.size(); ++i) {
            EXPECT_EQ(active[i]->local_position().x, c.expected[i].x) << c.name << " " << active[i]->name();
            EXPECT_EQ(active[i]->local_position().y, c.expected[i].y) << c.name << " " << active[i]->name();
        }
        EXPECT_EQ(kids[1]->local_position().x, 999.0f) << c.name << ": the inactive child stays";
    }
}

TEST(Grid, AChildAddedThroughAddChildTakesItsCellAndTheParentsLayer) {
    UiRig rig;
    engine::Object& g = rig.object("Grid", nullptr);
    g.set_layer(7);
    auto& grid = g.add_component<Grid>();
    grid.cell_size = {100, 100};
    rig.object("A", &g);
    engine::Object& original = rig.world().create_object("Sticker");
    rig.world().create_object("Shine", &original);
    engine::Object* copy = add_child(g, original);
    ASSERT_NE(copy, nullptr);
    rig.step();
    EXPECT_EQ(copy->parent(), &g);
    EXPECT_EQ(copy->layer(), 7);
    EXPECT_EQ(copy->child(0)->layer(), 7);
    EXPECT_EQ(copy->local_position().x, 50.0f);
}

// A horizontal list 600 UI units wide of `n` items 150 apart, on a panel of scale 1.
struct List {
    UiRig rig{{1280, 800}, {1, 1, 1}};
    ScrollList* list = nullptr;
    engine::Object* content = nullptr;
    std::vector<engine::Object*> items;
    explicit List(int n, bool wrap = false, bool centre = false) {
        register_probes();
        engine::Object& lo = rig.object("List", nullptr);
        content = &rig.object("Content", &lo);
        for (int i = 0; i < n; ++i) {
            engine::Object& item = rig.object("Item" + std::to_string(i), content);
            item.add_component<TextureWidget>().set_size({120, 120});
            item.add_component<Button>();
            items.push_back(&item);
        }
        auto& grid = content->add_component<Grid>();
        grid.cell_size = {150, 150};
        grid.Reposition();
        if (wrap) content->add_component<WrapAroundContent>();
        if (centre) content->add_component<CentreOnNearest>();
        list = &lo.add_component<ScrollList>();
        list->set_size({600, 200});
        rig.step();
        list->content_changed();
    }
    engine::Vec2 at(float ui_x) { return rig.screen_of(engine::Vec3{ui_x * rig.ui_root().unit(), 0, 0}); }
    // A drag of `dx` UI units over `frames` frames, then a release (after `rest` frames still).
    void drag(float from, float dx, int frames = 6, int rest = 0) {
        rig.press(at(from));
        for (int i = 1; i <= frames; ++i) rig.move(at(from + dx * static_cast<float>(i) / static_cast<float>(frames)));
        rig.step(rest);
        rig.release(at(from + dx));
    }
    // Items in the order they sit along the list, by name.
    std::vector<std::string> order() {
        std::vector<engine::Object*> v = items;
        std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->position().x < b->position().x; });
        std::vector<std::string> out;
        for (auto* o : v) out.push_back(o->name());
        return out;
    }
};

TEST(ScrollList, DragMovesTheContentWithTheFinger) {
    List l(10);
    const float start = l.list->offset();
    l.rig.press(l.at(0));
    l.rig.move(l.at(-30));  // under the drag distance... and past it
    l.rig.move(l.at(-130));
    EXPECT_NEAR(l.list->offset(), start - 130.0f, 0.5f);
    EXPECT_TRUE(l.rig.input().pointer_consumed(engine::Input::mouse_pointer));
}

TEST(ScrollList, ADragThatStartsOnAnItemButtonScrollsAndDoesNotClick) {
    List l(10);
    CallProbe& probe = l.rig.object("Probe", nullptr).add_component<CallProbe>();
    Button* b = l.items[4]->get_component<Button>();
    b->on_click.push_back({&probe, "Hit", nullptr});
    const float x = l.items[4]->position().x / l.rig.ui_root().unit();
    const float start = l.list->offset();
    l.drag(x, -200, 6, 10);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_NEAR(l.list->offset(), start - 200.0f, 1.0f);
    l.rig.tap(l.rig.screen_of(*l.items[4]));  // a tap still clicks
    EXPECT_EQ(probe.calls.size(), 1u);
}

TEST(ScrollList, AFlingCarriesOnThenStopsAndTheEndsSpringBack) {
    List l(10);  // items 120 wide at -675..675: the content spans -735..735 in a 600 window
    const engine::Vec2 lim{-435.0f, 435.0f};
    l.drag(100, -150, 3);  // a quick flick
    const float at_release = l.list->offset();
    l.rig.seconds(0.3);
    EXPECT_LT(l.list->offset(), at_release - 20.0f) << "momentum carries on";
    l.rig.seconds(3);
    EXPECT_FALSE(l.list->moving());
    EXPECT_GE(l.list->offset(), lim.x - 0.5f);
    EXPECT_LE(l.list->offset(), lim.y + 0.5f);
    // Pulled past the start and let go slowly: it springs back to the start.
    l.list->set_offset(lim.y);
    l.rig.step();
    l.drag(0, 250, 6, 10);
    EXPECT_GT(l.list->offset(), lim.y + 50.0f) << "follows past the end, elastic";
    EXPECT_LT(l.list->offset(), lim.y + 250.0f);
    l.rig.seconds(2);
    EXPECT_NEAR(l.list->offset(), lim.y, 0.5f);
}

TEST(ScrollList, ItemsAreClippedToTheWindow) {
    List l(10);
    const auto* r = l.items[9]->get_component<engine::Renderer>();
    ASSERT_NE(r, nullptr);
    engine::Rect clip;
    ASSERT_TRUE(r->clip_rect(clip));
    const float u = l.rig.ui_root().unit();
    EXPECT_NEAR(clip.width, 600 * u, 1e-4f);
    EXPECT_NEAR(clip.x, -300 * u, 1e-4f);
    // A press on an item outside the window is not the item's.
    EXPECT_FALSE(l.items[9]->position().x / u < 300);
}

TEST(WrapAroundContent, RecyclingKeepsTheOrderAroundTheLoop) {
    List l(6, /*wrap=*/true);
    const std::vector<std::string> names{"Item0", "Item1", "Item2", "Item3", "Item4", "Item5"};
    auto cyclic_equal = [&](const std::vector<std::string>& got) {
        auto it = std::find(got.begin(), got.end(), names[0]);
        if (it == got.end()) return false;
        std::vector<std::string> rotated(it, got.end());
        rotated.insert(rotated.end(), got.begin(), it);
        return rotated == names;
    };
    for (float dx : {-400.0f, -400.0f, 700.0f, 300.0f}) {
        l.drag(0, dx, 8, 10);
        l.rig.seconds(2);
        EXPECT_TRUE(cyclic_equal(l.order())) << "after a drag of " << dx;
        // Evenly spaced, none lost off an end: the spread stays that of six cells.
        const float u = l.rig.ui_root().unit();
        float lo = 1e9f, hi = -1e9f;
        for (auto* o : l.items) {
            lo = std::min(lo, o->position().x / u);
            hi = std::max(hi, o->position().x / u);
        }
        EXPECT_NEAR(hi - lo, 750.0f, 0.5f);
        EXPECT_LT(std::abs((hi + lo) / 2), 150.0f) << "the items surround the window";
    }
}

TEST(CentreOnNearest, PicksTheNearestActiveItemAndCallsTheHooksInOrder) {
    List l(7, false, true);
    auto* centre = l.content->get_component<CentreOnNearest>();
    std::vector<std::string> log;
    centre->on_finding = [&](CentreOnNearest&) { log.push_back("finding at " + std::to_string(l.list->moving())); };
    centre->on_centre = [&](CentreOnNearest&, engine::Object& item) {
        log.push_back("centre " + item.name() + " moving " + std::to_string(l.list->moving()));
    };
    CallProbe& probe = l.rig.object("Probe", nullptr).add_component<CallProbe>();
    centre->on_centre_bindings.push_back({&probe, "HitWith", nullptr});
    centre->on_finding_bindings.push_back({&probe, "Hit", nullptr});
    // Item3 sits in the middle at offset 0; Item4 is 150 to the right. Drag left by 100: Item4
    // is now 50 right of the middle, Item3 100 left. Item4 is inactive: Item3 is the nearest
    // active one... drag by 130: Item3 at -130, Item5 at +170.
    l.items[4]->set_active(false);
    l.rig.step();
    l.drag(0, -130, 6, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"finding at 0", "centre Item3 moving 0"}));
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit", "HitWith:Item3"}));
    l.rig.seconds(2);
    EXPECT_NEAR(l.items[3]->position().x, 0.0f, 0.5f * l.rig.ui_root().unit());
    EXPECT_EQ(centre->centred(), l.items[3]);
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

// A vertical list rests with its first item at the top and follows a finger up and down.
TEST(ScrollList, VerticalListsRestAtTheTopAndSpringBackThere) {
    UiRig rig{{1280, 800}, {1, 1, 1}};
    engine::Object& lo = rig.object("List", nullptr);
    engine::Object& content = rig.object("Content", &lo);
    for (int i = 0; i < 8; ++i) rig.object("Row" + std::to_string(i), &content).add_component<TextureWidget>().set_size({300, 90});
    auto& grid = content.add_component<Grid>();
    grid.cell_size = {300, 100};
    grid.arrangement = Arrangement::Columns;
    grid.Reposition();
    auto& list = lo.add_component<ScrollList>();
    list.direction = ScrollDirection::Vertical;
    list.set_size({320, 400});
    rig.step();
    list.content_changed();
    // Rows span -395..395; the window -200..200: at rest the top row touches the top.
    const engine::Vec2 lim{-195.0f, 195.0f};
    list.set_offset(lim.x);
    rig.step();
    auto at = [&](float y) { return rig.screen_of(engine::Vec3{0, y * rig.ui_root().unit(), 0}); };
    rig.press(at(0));
    for (int i = 1; i <= 6; ++i) rig.move(at(25.0f * static_cast<float>(i)));
    EXPECT_NEAR(list.offset(), lim.x + 150.0f, 0.5f);  // pushed up: later rows come into view
    rig.step(10);
    rig.release(at(150));
    rig.press(at(0));
    for (int i = 1; i <= 6; ++i) rig.move(at(-50.0f * static_cast<float>(i)));  // pulled down past the top
    rig.step(10);
    rig.release(at(-300));
    rig.seconds(2);
    EXPECT_NEAR(list.offset(), lim.x, 0.5f);
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

TEST(ScrollList, ATapOnAMovingListStopsItWithoutTappingTheItem) {
    List l(10);
    CallProbe& probe = l.rig.object("Probe", nullptr).add_component<CallProbe>();
    for (auto* item : l.items) item->get_component<Button>()->on_click.push_back({&probe, "Hit", nullptr});
    l.drag(100, -150, 3);  // a flick
    l.rig.step(3);
    ASSERT_TRUE(l.list->moving());
    l.rig.tap(l.rig.screen_of(*l.items[5]));
    EXPECT_FALSE(l.list->moving());
    EXPECT_TRUE(probe.calls.empty());
    const float stopped = l.list->offset();
    l.rig.seconds(0.5);
    EXPECT_EQ(l.list->offset(), stopped);
    l.rig.tap(l.rig.screen_of(*l.items[5]));  // at rest, a tap is a tap again
    EXPECT_EQ(probe.calls.size(), 1u);
}

TEST(CentreOnNearest, AFlickCentresWhereItsMomentumWouldHaveGone) {
    List slow(9, false, true), quick(9, false, true);
    slow.drag(0, -100, 10, 10);  // let go still: Item5 is nearest (Item4 sits at the middle at rest)
    quick.drag(0, -100, 2);      // the same distance, flicked
    slow.rig.seconds(2);
    quick.rig.seconds(2);
    auto index = [](List& l) {
        auto* c = l.content->get_component<CentreOnNearest>()->centred();
        return c ? std::stoi(c->name().substr(4)) : -1;
    };
    EXPECT_EQ(index(slow), 5);
    EXPECT_GT(index(quick), 5);
}

}  // namespace
}  // namespace ui::test
