// The app's highlight on a centring scroll list: the centred item grows, the others shrink
// back, and nothing moves while a picture has been chosen.

#include <gtest/gtest.h>

#include "app/centre_highlight.h"
#include "tests/app/app_rig.h"
#include "ui/centre_on_nearest.h"
#include "ui/grid.h"
#include "ui/scroll_list.h"
#include "ui/tween.h"

namespace chromble::test {
namespace {

// A horizontal list of five items "01".."05" on the UI camera of the running app, the third
// in the middle. An inactive sixth item sits in the grid too.
struct CentringList {
    engine::Object* content = nullptr;
    ui::CentreOnNearest* centring = nullptr;
    std::vector<engine::Object*> items;

    CentringList(AppRig& app, bool with_grid, bool with_tweens) {
        engine::World& w = app.world();
        engine::Object& list = w.create_object("List", w.find_with_tag("Camera"));
        list.add_component<ui::ScrollList>().size = {1000.0f, 200.0f};
        content = &w.create_object("Items", &list);
        if (with_grid) {
            auto& grid = content->add_component<ui::Grid>();
            grid.cell_size = {200.0f, 200.0f};
        }
        for (int n = 1; n <= 6; ++n) {
            engine::Object& item = w.create_object("0" + std::to_string(n), content);
            item.set_local_position({(n - 3) * 200.0f, 0.0f, 0.0f});
            if (with_tweens) {
                auto& t = item.add_component<ui::ScaleTween>();
                t.to = {1.2f, 1.2f, 1.0f};
            }
            items.push_back(&item);
        }
        items[5]->set_active(false);
        centring = &content->add_component<ui::CentreOnNearest>();
        content->add_component<CentreHighlight>();
        // What the tweens do once the search hook has run, before the item is known.
        auto highlight_search = centring->on_finding;
        centring->on_finding = [this, highlight_search](ui::CentreOnNearest& c) {
            if (highlight_search) highlight_search(c);
            while_finding = tweens();
        };
    }
    std::string while_finding;

    // "+" growing, "-" shrinking, "." still, one character per item.
    std::string tweens() const {
        std::string out;
        for (engine::Object* item : items) {
            auto* t = item->get_component<ui::ScaleTween>();
            out += !t || !t->playing() ? '.' : t->forward() ? '+' : '-';
        }
        return out;
    }
};

TEST(CentreHighlight, TheCentredItemGrowsAndEveryOtherShrinksBack) {
    AppRig app;
    CentringList list(app, /*with_grid=*/true, /*with_tweens=*/true);
    app.step();
    ASSERT_EQ(list.centring->Recentre(), list.items[2]);
    // While searching, every item of the grid shrinks back, the inactive one too; then the
    // centred one grows.
    EXPECT_EQ(list.while_finding, "------");
    EXPECT_EQ(list.tweens(), "--+---");
}

TEST(CentreHighlight, WithoutAGridOnlyTheCentringRulePlays) {
    AppRig app;
    CentringList list(app, /*with_grid=*/false, /*with_tweens=*/true);
    app.step();
    list.centring->Recentre();
    EXPECT_EQ(list.while_finding, "......");
    EXPECT_EQ(list.tweens(), "--+---");
}

TEST(CentreHighlight, StaysStillWhileAPictureIsChosen) {
    AppRig app;
    CentringList list(app, true, true);
    app.gm().isImageClicked = true;
    app.step();
    ASSERT_EQ(list.centring->Recentre(), list.items[2]);
    EXPECT_EQ(list.while_finding, "......");
    EXPECT_EQ(list.tweens(), "......");
    app.step(30);
    for (engine::Object* item : list.items) EXPECT_EQ(item->local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST(CentreHighlight, ItemsWithoutScaleTweensCentreAndPlayNothing) {
    AppRig app;
    CentringList list(app, true, /*with_tweens=*/false);
    app.step();
    EXPECT_EQ(list.centring->Recentre(), list.items[2]);
    EXPECT_EQ(list.tweens(), "......");
}

}  // namespace
}  // namespace chromble::test
