// The child's pictures kept across the taps that leave them — Home, previous, the final
// screen's previous, the back key, quitting — and let go only by the start-over that asks
// first; and the colour the palette marks is the colour that paints, whichever way the
// workspace opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/render/screen_target.h"
#include "pictures/picture_store.h"
#include "screens/workspace/camera_answer.h"
#include "tests/screens/workspace/workspace_rig.h"
#include "ui/texture_widget.h"

namespace chromble::test {
namespace {

using S = GameState;
namespace fs = std::filesystem;



// Taps the object at `path` as a child would, after the screen has settled; the frames after
// it let the tap's answer start before the test looks.
void press(WorkspaceRig& app, std::string_view path) {
    app.step(3);
    // A failed ASSERT leaves this helper, not the test that called it, so a tap that finds no
    // target is reported and the test runs on.
    ASSERT_TRUE(app.press(path));
    app.step(2);
}

// Colours count from 1 and the swatches have two-digit names, so 8 presses "colors/Grid/08". The
// wait gives the palette time to come to rest before a swatch is pressed.
void choose_colour(WorkspaceRig& app, int n) {
    press(app, "Tools/colors");
    app.wait(0.5f);
    char path[32];
    std::snprintf(path, sizeof path, "colors/Grid/%02d", n);
    press(app, path);
}

void open_settings_item(WorkspaceRig& app, const char* item) {
    press(app, "Settings/Menu");
    app.wait(0.4f);
    press(app, std::string("Settings/") + item);
}

// Takes two taps: the restart item brings up the question, and StartOver confirms it. The wait
// between them lets the question appear.
void start_over(WorkspaceRig& app) {
    open_settings_item(app, "restart");
    app.wait(0.7f);
    press(app, "restart/StartOver");
    app.step(2);
}

// Gives an empty string for a null object, a missing widget or no texture, and also for a texture
// that has no asset path. An empty result alone therefore does not prove that nothing is shown.
std::string texture_path(const engine::Ref<engine::Object>& object) {
    auto* widget = object ? object->get_component<ui::TextureWidget>() : nullptr;
    return widget && widget->get_texture() ? widget->get_texture()->asset_path() : std::string();
}

// What the child sees of a picture: its pixels and decorations.
struct Seen {
    std::vector<std::uint8_t> pixels;
    std::string background, paper;
    std::vector<std::pair<std::string, engine::Vec3>> stickers;
    // Compares pixels, paths and sticker positions exactly, and stickers in their order, so a
    // change in which one lies on top counts as a difference.
    bool operator==(const Seen&) const = default;
};

Seen seen(WorkspaceRig& app) {
    Seen s{app.canvas().pixels(), texture_path(app.panel().bgTxt), texture_path(app.panel().paperTxt), {}};
    const engine::Object* original = app.panel().stickerTxt.get();
    // The stickers are the siblings of the hidden template, which is skipped. Any other child of
    // that layer must have a TextureWidget with a picture, because both are read directly.
    for (const engine::Object* child : original->parent()->children()) {
        if (child == original) continue;
        auto* widget = child->get_component<ui::TextureWidget>();
        s.stickers.push_back({widget->get_texture()->asset_path(), child->local_position()});
    }
    return s;
}

// The process id and test name keep tests that run side by side out of each other's folder.
// Removing it first clears what a broken-off run may have left. Declare it before the rig, so that
// the app is gone before the folder is deleted.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("chromble_keep_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScratchFolder() { fs::remove_all(path); }
    ~ScratchFolder() { fs::remove_all(path); }
};

// The file expected for the picture the rig opens in colour mode, category 1 and image 1.
fs::path state_file(const fs::path& data) { return data / PictureStore::kFolderName / "colour-01-01.state"; }

// The inner scopes are the app's runs: leaving one destroys the rig, which plays the part of
// quitting, and the next rig starts on the same data folder. What was made is kept outside them so
// the second run can be compared with the first.
TEST(PictureKeeping, APaintingComesBackAfterHomePreviousAndQuittingAndGoesOnlyByStartingOver) {
    ScratchFolder data;
    Seen made;
    {
        WorkspaceRig app(GameMode::colorMode, {1280, 800}, data.path);
        choose_colour(app, 8);
        app.tap(app.over_pixel(bodyX, bodyY));
        press(app, "Buttons/stickers");
        press(app, "stickers/Grid/07");
        app.drag(app.over_pixel(bodyX, bodyY), app.over_pixel(earX, earY));
        press(app, "Buttons/backgrounds");
        press(app, "backgrounds/Grid/03");
        press(app, "Buttons/papers");
        press(app, "papers/Grid/04");
        made = seen(app);
        // Makes sure there is something to lose. Without these checks, two empty records would
        // compare equal and the test would prove nothing.
        ASSERT_EQ(made.stickers.size(), 1u);
        ASSERT_EQ(made.background, "Backgrounds/03");
        ASSERT_EQ(made.paper, "Papers/04");

        // Home, and back through the grids to the same picture.
        open_settings_item(app, "home");
        EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
        press(app, "MainMenu/Content/Play");
        press(app, "SelectionScene/Content/Coloring");
        press(app, "CategorySelection/Content/Items/01");
        // The card of the picture worked on shows the child's colours; the others their outline.
        auto card = [&](const char* n) {
            engine::ScreenTargetResult r = engine::locate_on_screen(app.world(), std::string("ImageSelection/Content/Animals/") + n);
            const engine::Object* picture = r ? r.target->object->find_child("Picture") : nullptr;
            auto* widget = picture ? picture->get_component<ui::TextureWidget>() : nullptr;
            return widget ? widget->get_texture() : nullptr;
        };
        ASSERT_TRUE(card("01") && card("02"));
        EXPECT_EQ(card("02")->asset_path(), "Thumbnails/1/2");
        // An empty path here means a texture that was not loaded from an asset, as the untouched
        // card 02 was; the next check proves that it holds the child's colours.
        EXPECT_EQ(card("01")->asset_path(), "");
        const auto& thumb = card("01");
        // Scales the point from the 580 by 781 page down to the card in whole numbers: on a card
        // 290 wide, x = 100 would be read at 50.
        EXPECT_EQ(thumb->get_pixel32(bodyX * thumb->width() / 580, bodyY * thumb->height() / 781), colour_number(app.gm(), 8))
            << "the card does not show the body's colour";
        press(app, "ImageSelection/Content/Animals/01");
        ASSERT_EQ(app.stack().back(), S::ColoringScene);
        EXPECT_TRUE(seen(app) == made) << "the painting after Home is not the one left";

        // The final screen's previous, and the back key from the final screen.
        press(app, "Buttons/next");
        press(app, "FinalButtons/previous");
        EXPECT_TRUE(seen(app) == made) << "the painting after the final screen's previous is not the one left";
        press(app, "Buttons/next");
        // The back key on the final screen must return to the workspace with the flag cleared,
        // just as the previous button does.
        app.back_key();
        app.step(2);
        EXPECT_FALSE(app.gm().isFinalScreen);
        EXPECT_TRUE(seen(app) == made) << "the painting after the back key on the final screen is not the one left";
    }
    // Quit, start again: the picture is as it was.
    ASSERT_TRUE(fs::exists(state_file(data.path)));
    {
        WorkspaceRig app(GameMode::colorMode, {1280, 800}, data.path);
        const Seen now = seen(app);
        // Compared part by part, so a failure names what was lost. The sticker counts are asserted
        // equal before the loop, which indexes both lists.
        EXPECT_TRUE(now.pixels == made.pixels) << "the pixels after starting the app again are not the ones left";
        EXPECT_EQ(now.background, made.background);
        EXPECT_EQ(now.paper, made.paper);
        ASSERT_EQ(now.stickers.size(), made.stickers.size());
        for (std::size_t i = 0; i < now.stickers.size(); ++i) {
            EXPECT_EQ(now.stickers[i].first, made.stickers[i].first);
            EXPECT_EQ(now.stickers[i].second, made.stickers[i].second);
        }
        start_over(app);
        EXPECT_EQ(app.painted(), 0);
        EXPECT_TRUE(seen(app).stickers.empty());
        EXPECT_EQ(seen(app).background, "");
        // The store may still be working after the taps return, so the file is looked for once it
        // is idle.
        PictureStore::Shared()->wait_idle();
        EXPECT_FALSE(fs::exists(state_file(data.path)));
    }
    // A third run shows that closing the second one did not write the old picture back.
    WorkspaceRig again(GameMode::colorMode, {1280, 800}, data.path);
    EXPECT_EQ(again.painted(), 0);
}

// The first back key closes the pop-up and leaves the stack as it was; the second leaves the
// workspace. The tap between them shows that the canvas was switched on again.
TEST(PictureKeeping, TheBackKeyWithAPopUpOpenClosesItFirst) {
    WorkspaceRig app;
    press(app, "Tools/colors");
    const std::vector<S> stack = app.stack();
    app.back_key();
    app.step(2);
    EXPECT_EQ(app.stack(), stack);
    EXPECT_TRUE(std::none_of(app.panel().popUpWindows.begin(), app.panel().popUpWindows.end(),
                             [](const auto& p) { return p && p->active_self(); }));
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_GT(app.painted(), 0) << "the page takes paint again once the pop-up is closed";
    app.back_key();
    app.step(2);
    EXPECT_EQ(app.stack().back(), S::ImageSelection);
}

// The flag lives in the app state, which outlasts the workspace panel. Left set, it would make the
// back key in the next workspace act as if the final screen were still open.
TEST(PictureKeeping, HomeFromTheFinalScreenLeavesNoFlagForTheNextWorkspace) {
    WorkspaceRig app;
    press(app, "Buttons/next");
    ASSERT_TRUE(app.gm().isFinalScreen);
    press(app, "FinalButtons/home");
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    press(app, "MainMenu/Content/Play");
    press(app, "SelectionScene/Content/Coloring");
    press(app, "CategorySelection/Content/Items/01");
    press(app, "ImageSelection/Content/Animals/02");
    EXPECT_FALSE(app.gm().isFinalScreen);
    app.back_key();
    app.step(2);
    EXPECT_EQ(app.stack().back(), S::ImageSelection) << "the back key rebuilt the workspace instead of leaving it";
}

// The ringed swatch is the app state's colour, and the brush shape, fills and the round brush
// all paint it (patterns keep their own colours).
void expect_paints_the_ringed_colour(WorkspaceRig& app, const char* path_name) {
    SCOPED_TRACE(path_name);
    int ringed = -1, rings = 0;
    // Counts the rings as well as noting the last one, because two lit swatches would otherwise
    // pass as one. Both assignments after the condition belong to it.
    for (std::size_t i = 0; i < app.panel().colors.size(); ++i)
        if (app.panel().colors[i]->child(0)->active_self()) ringed = static_cast<int>(i), ++rings;
    ASSERT_EQ(rings, 1);
    EXPECT_EQ(ringed, app.gm().colorIndex);
    // The swatch index counts from 0 and colour_number from 1.
    const engine::Color32 want = colour_number(app.gm(), ringed + 1);
    EXPECT_EQ(app.canvas().paintColor, want);
    press(app, "Tools/brush");
    press(app, "brush/Grid/01");
    const auto& shape = app.canvas().customBrushBytes();
    std::uint8_t brightest[3] = {0, 0, 0};
    // Takes the highest value of each channel over the shape's four-byte pixels, since darker or
    // empty pixels may surround the full colour. One step of difference is allowed for rounding.
    for (std::size_t i = 0; i + 3 < shape.size(); i += 4)
        for (int c = 0; c < 3; ++c) brightest[c] = std::max(brightest[c], shape[i + c]);
    EXPECT_NEAR(brightest[0], want.r, 1);
    EXPECT_NEAR(brightest[1], want.g, 1);
    EXPECT_NEAR(brightest[2], want.b, 1);

    press(app, "Tools/fill");
    // The fill and the round brush are tried at different places, so the paint left by the first
    // cannot make the second pass.
    app.tap(app.over_pixel(outsideX, outsideY));
    EXPECT_EQ(app.pixel(outsideX, outsideY), want) << "the fill";
    press(app, "Tools/round");
    // Draws 24 pixels across the ear and reads the middle of the stroke, away from its ends.
    app.drag(app.over_pixel(earX - 12, earY), app.over_pixel(earX + 12, earY));
    EXPECT_EQ(app.pixel(earX, earY), want) << "the round brush";
}

TEST(PictureKeeping, TheColourTheChildSeesIsTheColourThatPaintsOnEveryWayIn) {
    // The ways say nothing about which colour should be chosen at the end. The check asks that the
    // ring, the app state and the paint agree, whichever colour that is.
    const std::vector<std::pair<const char*, std::function<void(WorkspaceRig&)>>> ways = {
        {"first workspace", [](WorkspaceRig&) {}},
        {"start over", [](WorkspaceRig& app) { choose_colour(app, 20), start_over(app); }},
        {"final screen's previous",
         [](WorkspaceRig& app) {
             choose_colour(app, 20);
             app.tap(app.over_pixel(bodyX, bodyY));
             press(app, "Buttons/next");
             press(app, "FinalButtons/previous");
         }},
        {"another picture",
         [](WorkspaceRig& app) {
             choose_colour(app, 20);
             press(app, "Buttons/previous");
             press(app, "ImageSelection/Content/Animals/02");
         }},
        {"draw mode",
         [](WorkspaceRig& app) {
             choose_colour(app, 20);
             open_settings_item(app, "home");
             press(app, "MainMenu/Content/Play");
             press(app, "SelectionScene/Content/Draw");
             choose_colour(app, 5);
         }},
    };
    for (const auto& [name, way] : ways) {
        // A new rig for each way, so a colour chosen in one cannot carry over into the next.
        WorkspaceRig app;
        way(app);
        ASSERT_EQ(app.stack().back(), S::ColoringScene) << name;
        expect_paints_the_ringed_colour(app, name);
    }
}

// A folder that does not exist yet sets the error code, ends the loop at once and counts as 0. The
// picture store is shared, so the rig passed in is not read.
std::size_t album_files(WorkspaceRig&) {
    std::error_code ec;
    const fs::path album = PictureStore::Instance()->AlbumFolder();
    std::size_t n = 0;
    for (fs::directory_iterator it(album, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

TEST(PictureKeeping, TheCameraAnswersAndASecondTapOnTheSamePictureWritesNothingNew) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    press(app, "Buttons/next");
    const std::size_t clicks = app.sounds().size();
    press(app, "FinalButtons/camera");
    app.step(2);
    EXPECT_EQ(album_files(app), 1u);
    EXPECT_GT(app.sounds().size(), clicks) << "no shutter";
    engine::Object* flyer = app.panel().finalPanel->find_child("Flyer");
    ASSERT_NE(flyer, nullptr);
    // Caught in mid-flight: the flyer shows shortly after the tap and has to be hidden again 0.8
    // seconds later.
    app.wait(0.15f);
    EXPECT_TRUE(flyer->active_self()) << "the page does not fly into My pictures";
    app.wait(0.8f);
    EXPECT_FALSE(flyer->active_self());

    press(app, "FinalButtons/camera");
    app.wait(0.15f);
    EXPECT_TRUE(flyer->active_self()) << "the same answer again";
    app.wait(0.8f);
    // An unchanged page gives the child the same flight but no second file; only the count tells
    // the two taps apart.
    EXPECT_EQ(album_files(app), 1u) << "a second, identical file";

    // Something more on the page: the next tap saves again.
    press(app, "FinalButtons/previous");
    // Paint on the ear makes the page differ from the saved one, so the next camera tap must add a
    // second file. The canvas is reached by leaving the final screen first.
    app.tap(app.over_pixel(earX, earY));
    press(app, "Buttons/next");
    press(app, "FinalButtons/camera");
    app.wait(1.0f);
    EXPECT_EQ(album_files(app), 2u);

    // The button it flew into opens My pictures, which knows which picture the saved one shows.
    press(app, "FinalButtons/pictures");
    EXPECT_EQ(app.stack().back(), S::MyPictures);
}

TEST(PictureKeeping, ASaveThatFailsShowsNoFlightAndTheNextTapTriesAgain) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    // The album folder cannot be made: a file has its name.
    const fs::path album = PictureStore::Instance()->AlbumFolder();
    // The parent must exist, because opening a file does not create folders. The stream is a
    // temporary, so the file is written and closed before the first tap.
    fs::create_directories(album.parent_path());
    std::ofstream(album) << "not a folder";
    press(app, "Buttons/next");
    engine::Object* flyer = app.panel().finalPanel->find_child("Flyer");
    ASSERT_NE(flyer, nullptr);
    for (int tap = 0; tap < 2; ++tap) {
        press(app, "FinalButtons/camera");
        // Looks after every frame, since a flight that began and was taken back would be missed by
        // one look at the end.
        for (int frame = 0; frame < 60; ++frame) {
            app.step();
            EXPECT_FALSE(flyer->active_self()) << "tap " << tap << ": the page flew though nothing was saved";
        }
    }
    // A failed save must not be remembered as done, or the second tap would be answered without
    // asking for a save.
    EXPECT_EQ(app.panel().finalPanel->get_component<CameraAnswer>()->saves_asked(), 2) << "the second tap did not try again";
    fs::remove(album);
}

}  // namespace
}  // namespace chromble::test
