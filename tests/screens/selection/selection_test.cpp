// The category and picture grids in the running app scene.

#include <gtest/gtest.h>

#include "screens/selection/category_selection.h"
#include "screens/selection/image_selection.h"
#include "tests/app/app_rig.h"

namespace chromble::test {
namespace {

using S = GameState;

// The app at the category grid, as colour mode reaches it.
struct AtCategories : AppRig {
    // Pushes both panels over the main menu, so the stack reads MainMenu, SelectionScene,
    // CategoryScene before a test begins.
    AtCategories() {
        nav().PushPanel(S::SelectionScene);
        nav().PushPanel(S::CategoryScene);
        step();
    }
    CategorySelection* grid() { return panel<CategorySelection>(S::CategoryScene); }
    ImageSelection* pictures() { return panel<ImageSelection>(S::ImageSelection); }
    // Active containers of the picture grid, by position.
    std::vector<int> active_containers() {
        // Positions count from zero while categoryIndex counts from one: category 3 gives {2}. An
        // empty result means that no picture set is shown.
        std::vector<int> out;
        for (std::size_t i = 0; i < pictures()->categories.size(); ++i)
            if (pictures()->categories[i]->active_self()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST(CategorySelection, ItsItemsAreBoundToTheCategories) {
    AtCategories app;
    ASSERT_NE(app.grid(), nullptr);
    ASSERT_EQ(app.grid()->categories.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        auto* item = app.grid()->categories[i]->get_component<CatalogItem>();
        ASSERT_NE(item, nullptr);
        // CategoryClicked takes the category number from the object's name, so the id bound to the
        // item has to agree with it.
        EXPECT_EQ(item->id, app.grid()->categories[i]->name());
        EXPECT_EQ(item->name, "category");
    }
}

TEST(CategorySelection, ChoosingTheThirdShowsOnlyTheThirdPictureSet) {
    AtCategories app;
    const std::size_t before = app.sounds().size();
    // Drops the calls recorded while the app started and the panels opened, so the comparison
    // below sees just those of this choice.
    app.host_calls.clear();
    app.grid()->CategoryClicked(app.grid()->categories[2].get());
    app.step();
    // The second value is the number of sounds played when the call was made. Being equal to
    // before, it puts the call ahead of the click sound.
    EXPECT_EQ(app.host_calls, (std::vector<HostCallSeen>{{"ShowYS", before}}));  // before the click
    EXPECT_EQ(app.sounds().size(), before + 1);
    EXPECT_EQ(app.sounds().back(), "Sounds/click");
    EXPECT_EQ(app.gm().categoryIndex, 3);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection}));
    ASSERT_NE(app.pictures(), nullptr);
    EXPECT_EQ(app.active_containers(), (std::vector<int>{2}));
    // Every set is bound, shown or not.
    const ImageSelection& p = *app.pictures();
    for (const auto* set : {&p.animals, &p.cars, &p.dinosaurs, &p.planes, &p.flowers, &p.food}) {
        ASSERT_EQ(set->size(), 12u);
        // Ids count from one, so index 10 of the twelve carries "11".
        EXPECT_EQ((*set)[10]->get_component<CatalogItem>()->id, "11");
    }
    EXPECT_EQ(p.dinosaurs[0]->get_component<CatalogItem>()->name, "dinosaur");
    EXPECT_EQ(p.food[0]->get_component<CatalogItem>()->name, "food");
}

TEST(CategorySelection, AnItemNamedOtherThanANumberChangesNothing) {
    AtCategories app;
    engine::Object* item = app.grid()->categories[0].get();
    // A digit somewhere in the name is not enough: "x1" does not count as a number, so
    // categoryIndex stays 0 and no panel is pushed.
    item->set_name("x1");
    const std::size_t before = app.sounds().size();
    app.grid()->CategoryClicked(item);
    app.step();
    EXPECT_EQ(app.sounds().size(), before + 1);  // the click comes before the name is read
    EXPECT_EQ(app.gm().categoryIndex, 0);
    EXPECT_EQ(app.stack().back(), S::CategoryScene);
}

TEST(ImageSelection, ACategoryOutsideOneToSixShowsNoGrid) {
    // 0 and 7 lie just past the two ends of the range, and -1 is a negative index. Each value gets
    // an app of its own, so no panel or index carries over.
    for (int index : {0, 7, -1}) {
        AtCategories app;
        // Set by hand before the push, because the picture grid chooses its container from
        // categoryIndex when it opens.
        app.gm().categoryIndex = index;
        app.nav().PushPanel(S::ImageSelection);
        app.step();
        ASSERT_NE(app.pictures(), nullptr) << index;
        EXPECT_TRUE(app.active_containers().empty()) << index;
    }
}

TEST(ImageSelection, ChoosingPictureElevenOpensTheWorkspace) {
    AtCategories app;
    app.grid()->CategoryClicked(app.grid()->categories[0].get());
    app.step();
    ImageSelection* p = app.pictures();
    app.host_calls.clear();
    const std::size_t before = app.sounds().size();
    p->ImageClicked(p->animals[10].get());
    app.step();
    // Unlike choosing a category, choosing a picture makes no host call here.
    EXPECT_TRUE(app.host_calls.empty());
    ASSERT_EQ(app.sounds().size(), before + 1);
    EXPECT_EQ(app.sounds().back(), "Sounds/click");
    EXPECT_EQ(app.gm().imageIndex, 11);
    EXPECT_TRUE(app.gm().isImageClicked);
    EXPECT_EQ(app.stack().back(), S::ColoringScene);
}

TEST(ImageSelection, APictureNamedOtherThanANumberChangesNothing) {
    AtCategories app;
    app.grid()->CategoryClicked(app.grid()->categories[0].get());
    app.step();
    ImageSelection* p = app.pictures();
    p->animals[3]->set_name("four");
    p->ImageClicked(p->animals[3].get());
    // Read straight after the handler, with no step between: neither the index nor the flag was
    // touched on the way.
    EXPECT_EQ(app.gm().imageIndex, 0);
    EXPECT_FALSE(app.gm().isImageClicked);
    EXPECT_EQ(app.stack().back(), S::ImageSelection);
}

TEST(ImageSelection, GoingBackBuildsAFreshGridForTheCategoryThenCurrent) {
    AtCategories app;
    app.grid()->CategoryClicked(app.grid()->categories[4].get());
    app.step();
    app.pictures()->ImageClicked(app.pictures()->flowers[0].get());
    app.step();
    app.back_key();
    app.step();
    // The same flag holds the centre highlight still, so it has to be cleared on the way back or
    // the list would stay without its animation.
    EXPECT_FALSE(app.gm().isImageClicked);
    ASSERT_NE(app.pictures(), nullptr);
    // categories[4] is the fifth category, so categoryIndex is 5 and container 4 is active. The
    // panel is looked up again here, not kept from before the workspace opened, since coming back
    // builds a new one.
    EXPECT_EQ(app.active_containers(), (std::vector<int>{4}));
}

}  // namespace
}  // namespace chromble::test
