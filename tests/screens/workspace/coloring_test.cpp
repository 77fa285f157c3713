/*
 * Drives the colouring workspace's panel straight through its click handlers and checks the effect
 * on pop-ups, canvas, app state, stickers and click sounds. The fixture builds a small object tree
 * by hand, points the panel's fields at it and serves pictures from a map. A test hands a handler
 * an object whose name carries the choice, then reads the result through the shared panel, canvas
 * and app pointers. Those pointers refer to components of the world, so they hold from SetUp until
 * TearDown destroys it. Time moves when a test steps the world.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/game_manager.h"
#include "canvas/pigmora.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_collider.h"
#include "ui/scroll_list.h"
#include "ui/tween.h"
#include "ui/centre_on_nearest.h"
#include "ui/wrap_around_content.h"
#include "ui/texture_widget.h"
#include "engine/core/log.h"
#include "main/app_singletons.h"
#include "tests/screens/workspace/click_counter.h"
#include "screens/workspace/coloring.h"

using namespace chromble;
using engine::AssetPtr;
using engine::Color32;
using engine::Object;
using engine::Texture2D;

namespace {

// Stands in for the asset loader: a path that is not in the map gives null, which is how a test
// gets a missing picture. The requested type is ignored, since the map holds textures alone.
class Pictures : public engine::AssetResolver {
public:
    std::shared_ptr<engine::Asset> load(std::string_view path, engine::TypeId) override {
        auto it = pictures.find(std::string(path));
        return it == pictures.end() ? nullptr : it->second;
    }
    std::map<std::string, AssetPtr<Texture2D>> pictures;
};

AssetPtr<Texture2D> picture(int w, int h) { return Texture2D::create(w, h); }

// A workspace panel made by hand: the canvas, four pop-ups (the palette's with its tween),
// three size buttons with markers, the decoration layers and the final screen.
class Workspace : public ::testing::Test {
protected:
    // The singletons are reset before the new world exists, so nothing from an earlier test leaks
    // in. The resolver is registered before the panel is built, and the canvas, cameras and app
    // exist before the Coloring component is added.
    void SetUp() override {
        ResetAppSingletons();
        world = std::make_unique<engine::World>();
        sound = std::make_unique<test::ClickCounter>(*world);
        world->set_service<engine::AssetResolver>(&shelf);
        shelf.pictures["Backgrounds/04"] = picture(8, 8);
        shelf.pictures["Stickers/02"] = picture(30, 20);
        shelf.pictures["Stickers/05"] = picture(12, 40);

        app = &world->create_object("GameManager").add_component<GameManager>();
        // Red climbs from 0 to 1 while blue falls, so no two of the 31 entries are equal and a
        // wrong index shows as a wrong colour. Index 6, for example, is (0.2, 0.5, 0.8).
        for (int i = 0; i < 31; ++i) app->colors.push_back({i / 30.0f, 0.5f, 1.0f - i / 30.0f, 1.0f});

        for (const char* tag : {"ImageCamera", "PopUpCamera"}) {
            Object& o = world->create_object(tag);
            o.set_tag(tag);
            // Starts at 5 so that the change to 1 expected by the camera test is visible.
            o.add_component<engine::Camera>().orthographic_size = 5.0f;
        }

        Object& panelObject = world->create_object("Coloring");
        Object& canvasObject = world->create_object("Canvas", &panelObject);
        canvasObject.set_active(false);  // fields only; no set-up
        canvas = &canvasObject.add_component<Pigmora>();
        canvasCollider = &canvasObject.add_component<engine::MeshCollider>();
        canvas->drawMode = DrawMode::FloodFill;
        app->pigmora = canvas;

        panel = &panelObject.add_component<Coloring>();
        panel->pigmora = &canvasObject;
        // This order fixes the positions in the list that open() returns, and the indices 0
        // (colors) and 2 (size) used further down. The names are what ButtonsClicked is matched
        // against.
        for (const char* name : {"colors", "brush", "size", "backgrounds"}) {
            Object& popUp = world->create_object(name, &panelObject);
            popUp.set_active(false);
            panel->popUpWindows.push_back(&popUp);
        }
        Object& grid = world->create_object("Grid", panel->popUpWindows[0].get());
        tween = &grid.add_component<ui::PositionTween>();
        panel->colorsGrid = &grid;
        for (const char* size : {"6", "12", "20"}) {
            Object& button = world->create_object(size, panel->popUpWindows[2].get());
            // The marker of size 6 starts visible, so choosing another size has to hide one as
            // well as show one.
            world->create_object("Marker", &button).set_active(std::string(size) == "6");
            panel->brushSizes.push_back(&button);
        }
        Object& bg = world->create_object("Background", &panelObject);
        panel->bgTxt = &bg;
        bgWidget = &bg.add_component<ui::TextureWidget>();
        Object& layer = world->create_object("Stickers", &panelObject);
        layer.set_layer(5);
        // The layer's offset, and the template's own offset and double scale below, differ from
        // the values expected of a copy. A copy that kept the template's placement would therefore
        // fail the sticker test.
        layer.set_local_position({100, 50, 0});
        Object& stickerTemplate = world->create_object("Sticker", &layer);
        stickerTemplate.set_active(false);
        stickerTemplate.set_local_position({7, 7, 0});
        stickerTemplate.set_local_scale({2, 2, 1});
        stickerTemplate.add_component<ui::TextureWidget>();
        stickerTemplate.add_component<engine::BoxCollider>();
        panel->stickerTxt = &stickerTemplate;
        panel->stickersPanel = &layer;
        for (auto* field : {&panel->baseGrid, &panel->uiButtonPanel, &panel->stringsBtn})
            *field = &world->create_object("Part", &panelObject);
        Object& final = world->create_object("Final", &panelObject);
        final.set_active(false);
        panel->finalPanel = &final;
    }
    // The world goes first, while the click counter built on it and the picture shelf it points to
    // are still alive. The member order below gives the same sequence if the fixture is destroyed
    // without this.
    void TearDown() override {
        world.reset();
        sound.reset();
        ResetAppSingletons();
    }

    // Makes a fresh root object at each call, so asking for the same name twice gives two objects.
    // The handlers are tested on its name, not on its place in the tree.
    Object& item(const std::string& name) { return world->create_object(name); }
    // Reads the pop-up's own flag, not whether its parents are active, in the order of
    // popUpWindows.
    std::vector<bool> open() const {
        std::vector<bool> out;
        for (const auto& p : panel->popUpWindows) out.push_back(p->active_self());
        return out;
    }
    // Child 0 is the marker, the one child SetUp gives a size button.
    std::vector<bool> markers() const {
        std::vector<bool> out;
        for (const auto& b : panel->brushSizes) out.push_back(b->child(0)->active_self());
        return out;
    }
    int clicks() const { return sound->clicks(); }
    // Adding 0.1 repeatedly is inexact, so the number of steps can be one more than expected. With
    // the usual doubles, 1.0 runs eleven steps because ten additions give slightly less than 1,
    // while 1.8 runs eighteen and 0.3 runs three.
    void step_seconds(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) world->step(0.1);
    }

    Pictures shelf;
    std::unique_ptr<test::ClickCounter> sound;
    std::unique_ptr<engine::World> world;
    GameManager* app = nullptr;
    Pigmora* canvas = nullptr;
    engine::MeshCollider* canvasCollider = nullptr;
    Coloring* panel = nullptr;
    ui::PositionTween* tween = nullptr;
    ui::TextureWidget* bgWidget = nullptr;
};

// No frame is stepped here, so the size must already have changed while the panel was being
// created.
TEST_F(Workspace, CreationSetsBothPopUpCamerasToSizeOne) {
    for (const char* tag : {"ImageCamera", "PopUpCamera"})
        EXPECT_EQ(world->find_with_tag(tag)->get_component<engine::Camera>()->orthographic_size, 1.0f) << tag;
}

// The cases run one after another on the same panel, so each also proves that the pop-up opened
// before it was closed. The last one starts with the palette open and must end with nothing open,
// yet the canvas stays disabled and the click is still heard.
TEST_F(Workspace, AToolButtonOpensOnlyItsPopUpAndDisablesTheCanvas) {
    struct Case {
        const char* button;
        std::vector<bool> open;
    };
    const Case cases[] = {
        {"brush", {false, true, false, false}},
        {"size", {false, false, true, false}},
        {"colors", {true, false, false, false}},
        {"nothing", {false, false, false, false}},  // no pop-up of that name: all closed
    };
    int expectedClicks = 0;
    for (const Case& c : cases) {
        panel->ButtonsClicked(&item(c.button));
        EXPECT_EQ(open(), c.open) << c.button;
        EXPECT_FALSE(canvasCollider->enabled()) << c.button;
        EXPECT_EQ(clicks(), ++expectedClicks) << c.button;
    }
}

// The second round begins with a tween that has already run to its end. Merely switching it on
// again would leave the grid at its target, so the test asks for factor 0 and the start position.
TEST_F(Workspace, ThePaletteTweenReplaysFromItsBeginningEachTime) {
    tween->from = {0, -300, 0};
    tween->to = {0, 0, 0};
    for (int round = 0; round < 2; ++round) {
        panel->ButtonsClicked(&item("colors"));
        EXPECT_TRUE(tween->playing()) << round;
        EXPECT_TRUE(tween->forward()) << round;
        EXPECT_EQ(tween->factor(), 0.0f) << round;
        // Checked before any step: the grid must be moved to the start at once, or it would show
        // at its old place for a frame.
        EXPECT_EQ(panel->colorsGrid->local_position(), (engine::Vec3{0, -300, 0})) << round;
        step_seconds(1.0);
        EXPECT_FALSE(tween->playing()) << round;
        EXPECT_EQ(panel->colorsGrid->local_position(), (engine::Vec3{0, 0, 0})) << round;
        panel->CrossBtnClicked();
    }
    panel->ButtonsClicked(&item("brush"));  // another pop-up leaves the tween alone
    EXPECT_FALSE(tween->playing());
}

TEST_F(Workspace, CrossClosesEveryPopUpAndEnablesTheCanvasWithoutAClick) {
    panel->ButtonsClicked(&item("size"));
    panel->CrossBtnClicked();
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(canvasCollider->enabled());
    // The one click comes from ButtonsClicked; closing adds none.
    EXPECT_EQ(clicks(), 1);
}

// Item names count from 1 and the colour table from 0, so "30" gives index 29. Names with and
// without a leading zero both work: "01" gives 0 and "7" gives 6.
TEST_F(Workspace, PaletteItemsChooseTheirColourAndClose) {
    struct Case {
        const char* name;
        int colorIndex;
    };
    for (const Case& c : {Case{"01", 0}, Case{"30", 29}, Case{"7", 6}}) {
        panel->ButtonsClicked(&item("colors"));
        panel->ColorClicked(&item(c.name));
        EXPECT_EQ(app->colorIndex, c.colorIndex) << c.name;
        EXPECT_EQ(canvas->paintColor, engine::round_to_color32(app->colors[c.colorIndex])) << c.name;
        EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false})) << c.name;
        EXPECT_TRUE(canvasCollider->enabled()) << c.name;
    }
    EXPECT_EQ(canvas->drawMode, DrawMode::FloodFill);
}

// A name must be digits from start to end and fit the number type. The list covers the empty name,
// letters, a trailing letter, a leading space, a sign and a value too large for a 32-bit integer.
TEST_F(Workspace, AnItemWhoseNameIsNoNumberOnlyClicks) {
    // Colour 3 is index 2, a starting value that a name wrongly read as 0 or 1 would disturb.
    app->SetBrushColor(3);
    panel->ButtonsClicked(&item("colors"));
    const int before = clicks();
    for (const char* name : {"", "red", "1a", " 2", "-3", "99999999999"}) {
        panel->ColorClicked(&item(name));
        panel->BrushClicked(&item(name));
        panel->BrushSizeClicked(&item(name));
    }
    // Six names through three handlers make 18 clicks, so the sound does not depend on the name
    // being usable.
    EXPECT_EQ(clicks(), before + 18);
    EXPECT_EQ(app->colorIndex, 2);
    EXPECT_EQ(canvas->drawMode, DrawMode::FloodFill);
    EXPECT_EQ(open(), (std::vector<bool>{true, false, false, false}));  // nothing closed
    EXPECT_FALSE(canvasCollider->enabled());
}

// Unlike a name that is no number, 40 is well formed but beyond the 31 entries: the colour stays
// at index 2, yet the palette closes and the canvas takes input again.
TEST_F(Workspace, AColourNumberOutsideTheTableStillClosesThePalette) {
    app->SetBrushColor(3);
    panel->ButtonsClicked(&item("colors"));
    panel->ColorClicked(&item("40"));
    EXPECT_EQ(app->colorIndex, 2);
    EXPECT_TRUE(canvasCollider->enabled());
}

// Number 31 is the last table entry, index 30. Erasing is painting with that colour, so the draw
// mode must stay as it was; the two clicks are the tool button and the eraser.
TEST_F(Workspace, TheEraserIsColourThirtyOneWithTheToolKept) {
    panel->ButtonsClicked(&item("brush"));
    panel->EraserClicked();
    EXPECT_EQ(app->colorIndex, 30);
    EXPECT_EQ(canvas->paintColor, engine::round_to_color32(app->colors[30]));
    EXPECT_EQ(canvas->drawMode, DrawMode::FloodFill);
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(canvasCollider->enabled());
    EXPECT_EQ(clicks(), 2);
}

TEST_F(Workspace, ABrushItemChoosesItsShape) {
    app->SetBrushColor(1);
    // The four shapes are 2, 3, 4 and 5 pixels wide, so the width read later tells which one was
    // loaded: "03" is index 2, width 4.
    for (int i = 0; i < 4; ++i) canvas->customBrushes.push_back(picture(i + 2, 2));
    panel->ButtonsClicked(&item("brush"));
    panel->BrushClicked(&item("03"));
    EXPECT_EQ(canvas->drawMode, DrawMode::CustomBrush);
    EXPECT_EQ(canvas->selectedBrush, 2);
    EXPECT_EQ(canvas->customBrushWidth(), 4);  // the third shape was read
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(canvasCollider->enabled());
}

// The size is the number in the button's name. The second choice shows that the marker moves on
// from 12 to 20, not just away from the state SetUp left.
TEST_F(Workspace, ASizeShowsOnlyItsMarkerAndClosesThePopUp) {
    panel->ButtonsClicked(&item("size"));
    panel->BrushSizeClicked(panel->brushSizes[1].get());
    EXPECT_EQ(canvas->brushSize, 12);
    EXPECT_EQ(markers(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(canvasCollider->enabled());
    panel->ButtonsClicked(&item("size"));
    panel->BrushSizeClicked(panel->brushSizes[2].get());
    EXPECT_EQ(canvas->brushSize, 20);
    EXPECT_EQ(markers(), (std::vector<bool>{false, false, true}));
}

TEST_F(Workspace, ABackgroundShowsItsPictureAndAMissingOneShowsNothing) {
    panel->ButtonsClicked(&item("backgrounds"));
    panel->BackgroundsClicked(&item("04"));
    EXPECT_EQ(bgWidget->get_texture(), shelf.pictures["Backgrounds/04"]);
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(canvasCollider->enabled());
    // Nothing is stored under "Backgrounds/11", so the resolver returns null. The old picture must
    // go, not stay on show under the new choice.
    panel->BackgroundsClicked(&item("11"));
    EXPECT_EQ(bgWidget->get_texture(), nullptr);
}

TEST_F(Workspace, EachStickerTapAddsACopyWhereTheOthersDoNotHideItAtItsPixelSize) {
    Object* layer = panel->stickersPanel.get();
    for (const char* name : {"02", "05", "02"}) panel->StickersClicked(&item(name));
    ASSERT_EQ(layer->child_count(), 4u);  // the template and three copies
    // The middle means the layer's own origin: the expected position is local, so the layer's
    // offset of (100, 50) does not appear in it.
    EXPECT_EQ(layer->child(1)->local_position(), (engine::Vec3{0, 0, 0}));  // the first in the middle
    for (std::size_t i = 1; i < 4; ++i) {
        Object* copy = layer->child(i);
        EXPECT_TRUE(copy->active_self());
        // Compares each copy with those before it, including the first and third, which share a
        // picture. Stickers at one spot would cover one another.
        for (std::size_t j = 1; j < i; ++j) EXPECT_NE(copy->local_position(), layer->child(j)->local_position());
        EXPECT_EQ(copy->local_scale(), (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(copy->layer(), 5);
    }
    EXPECT_EQ(layer->child(1)->get_component<ui::TextureWidget>()->get_texture(), shelf.pictures["Stickers/02"]);
    // The widget takes the size of the picture it was given, here 12 by 40, and the scale of 1
    // above keeps it from being enlarged.
    EXPECT_EQ(layer->child(2)->get_component<ui::TextureWidget>()->size, (engine::Vec2{12, 40}));
    // The panel remembers the newest copy, while the template stays hidden for the next tap.
    EXPECT_EQ(panel->sticker.get(), layer->child(3));
    EXPECT_FALSE(panel->stickerTxt->active_self());
    EXPECT_TRUE(canvasCollider->enabled());  // the page paints again at once
    EXPECT_EQ(clicks(), 3);
}

TEST_F(Workspace, NextOpensTheFinalScreenAndTheAdCallFollowsTwoSecondsLater) {
    panel->StickersClicked(&item("02"));
    panel->CrossBtnClicked();
    const int before = clicks();
    // The capture has to exist before the tap, because the message is expected during
    // NextBtnClicked itself.
    engine::log::Capture log;
    panel->NextBtnClicked();
    const std::vector<std::string> said = log.messages(engine::log::Level::Info);
    EXPECT_EQ(std::count(said.begin(), said.end(), "ShowDie调用成功"), 1);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(app->isFinalScreen);
    EXPECT_FALSE(panel->baseGrid->active_self());
    EXPECT_FALSE(panel->uiButtonPanel->active_self());
    EXPECT_FALSE(panel->stringsBtn->active_self());
    EXPECT_TRUE(panel->finalPanel->active_self());
    EXPECT_FALSE(canvasCollider->enabled());
    // The search includes inactive objects, so the hidden template turns up too; it is skipped,
    // and the sticker added at the start is the one that must stop taking input.
    for (auto* collider : panel->stickersPanel->get_components_in_children<engine::BoxCollider>(true)) {
        if (collider->object().active_in_hierarchy()) {
            EXPECT_FALSE(collider->enabled());
        }
    }
    EXPECT_TRUE(panel->is_invoking("ShowChartboostAd"));
    // Eighteen steps reach 1.8 seconds with the call still waiting; three more reach 2.1 and it
    // must have fired. The margins on both sides of two seconds keep step rounding from deciding
    // the result.
    step_seconds(1.8);
    EXPECT_TRUE(panel->is_invoking("ShowChartboostAd"));
    step_seconds(0.3);
    EXPECT_FALSE(panel->is_invoking("ShowChartboostAd"));
    EXPECT_TRUE(app->isFinalScreen);
}

TEST_F(Workspace, WrapModeSwitchesOnWrappingAndCentringOfTheListsContent) {
    Object& list = world->create_object("List");
    Object& content = world->create_object("Content", &list);
    // Wrapping starts switched off and centring is absent, so the call has to enable the one and
    // add the other.
    content.add_component<ui::WrapAroundContent>().set_enabled(false);
    list.add_component<ui::ScrollList>();
    panel->EnableGridWrapeMode(&list);
    ASSERT_NE(content.get_component<ui::CentreOnNearest>(), nullptr);
    EXPECT_TRUE(content.get_component<ui::WrapAroundContent>()->enabled());
    // A null list must simply be ignored; the test passes if this returns.
    panel->EnableGridWrapeMode(nullptr);
}

// The workspace's lists centre as the grids do: of five items the middle one is centred and
// grows, the others shrink back.
TEST_F(Workspace, WrapModeCentresFiveItemsAndHighlightsTheMiddleOne) {
    Object& list = world->create_object("List");
    list.add_component<ui::ScrollList>().size = {1000.0f, 200.0f};
    Object& content = world->create_object("Content", &list);
    std::vector<Object*> items;
    for (int n = 1; n <= 5; ++n) {
        Object& item = world->create_object("0" + std::to_string(n), &content);
        // Places the items at -400, -200, 0, 200 and 400, all inside the 1000 wide list, with the
        // third exactly at its centre.
        item.set_local_position({(n - 3) * 200.0f, 0.0f, 0.0f});
        item.add_component<ui::ScaleTween>().to = {1.2f, 1.2f, 1.0f};
        items.push_back(&item);
    }
    panel->EnableGridWrapeMode(&list);
    auto* centring = content.get_component<ui::CentreOnNearest>();
    ASSERT_NE(centring, nullptr);
    ASSERT_EQ(centring->Recentre(), items[2]);
    std::string played;
    for (Object* item : items) {
        auto* t = item->get_component<ui::ScaleTween>();
        // One character per item: '.' for a tween at rest, '+' for growing and '-' for shrinking,
        // so a failure prints the whole row at a glance.
        played += !t->playing() ? '.' : t->forward() ? '+' : '-';
    }
    EXPECT_EQ(played, "--+--");
}

TEST_F(Workspace, MoreFunAndShareOnlyClick) {
    panel->MoreFunBtnClicked();
    panel->ShareBtnClicked();
    EXPECT_EQ(clicks(), 2);
}

}  // namespace
