// My pictures in the app scene: the child's works and saved pictures newest first, each card
// showing its picture from a small file; a work opens in the workspace as it was left, a saved
// picture full screen with the button that colours its picture again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "canvas/pigmora.h"
#include "engine/io/png.h"
#include "engine/render/screen_target.h"
#include "pictures/picture_store.h"
#include "screens/pictures/my_pictures.h"
#include "tests/app/app_rig.h"
#include "tests/app/gate_answer.h"
#include "ui/texture_widget.h"

namespace chromble::test {
namespace {

using S = GameState;
namespace fs = std::filesystem;

void press(AppRig& app, std::string_view path) {
    app.step(3);
    engine::ScreenTargetResult r = engine::locate_on_screen(app.world(), path);
    ASSERT_TRUE(r) << r.message;
    app.tap(r.target->point.x, static_cast<float>(app.backend().frame_size().height) - 1.0f - r.target->point.y);
    app.step(2);
}

struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("chromble_mypictures_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScratchFolder() { fs::remove_all(path); }
    ~ScratchFolder() { fs::remove_all(path); }
};

// A state of the elephant's canvas size, all one colour.
PictureState Plain(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    PictureState s;
    s.width = 580;
    s.height = 781;
    s.pixels.resize(580u * 781u * 4u);
    for (std::size_t i = 0; i < s.pixels.size(); i += 4) s.pixels[i] = r, s.pixels[i + 1] = g, s.pixels[i + 2] = b, s.pixels[i + 3] = 255;
    return s;
}

MyPictures* open_my_pictures(AppRig& app) {
    press(app, "MainMenu/Content/MyPictures");
    auto* screen = app.panel<MyPictures>(S::MyPictures);
    for (int frame = 0; screen && !screen->settled() && frame < 300; ++frame) {
        if (frame % 10 == 0) PictureStore::Instance()->album()->wait_idle();
        app.step();
    }
    return screen;
}

engine::Color32 card_colour(MyPictures& screen, std::size_t i) {
    engine::Object* card = screen.object().find_child("Content/List/Cards/" + std::to_string(i));
    auto* widget = card ? card->find_child("Picture")->get_component<ui::TextureWidget>() : nullptr;
    const auto& t = widget ? widget->get_texture() : nullptr;
    return t ? t->get_pixel32(t->width() / 2, t->height() / 2) : engine::Color32{};
}

TEST(MyPictures, ShowsWorksAndSavedPicturesNewestFirstAndOpensThem) {
    ScratchFolder data;
    {
        // Two works and a saved picture, a moment apart.
        AppRig app(1, {1280, 800}, std::nullopt, data.path);
        auto states = PictureStore::Shared();
        states->save(PictureKey::Colour(1, 1), Plain(200, 0, 0));
        states->wait_idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const fs::path album = PictureStore::Instance()->AlbumFolder();
        fs::create_directories(album);
        std::vector<std::uint8_t> blue(64u * 40u * 4u, 255);
        for (std::size_t i = 0; i < blue.size(); i += 4) blue[i] = 0, blue[i + 1] = 0;
        ASSERT_TRUE(engine::write_png(album / "Chromble 2027-01-01_10-00-00_7_01-01-27.png", blue, 64, 40));
        app.runner().preferences().set_string(PictureStore::SavedPictureNote("7"), "colour-02-03");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        states->save(PictureKey::Colour(1, 2), Plain(0, 180, 0));
        states->wait_idle();
    }
    AppRig app(1, {1280, 800}, std::nullopt, data.path);
    MyPictures* screen = open_my_pictures(app);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->settled());
    ASSERT_EQ(screen->entries().size(), 3u);
    EXPECT_EQ(screen->entries()[0].work, PictureKey::Colour(1, 2));
    EXPECT_FALSE(screen->entries()[1].work);
    EXPECT_EQ(screen->entries()[2].work, PictureKey::Colour(1, 1));
    EXPECT_EQ(card_colour(*screen, 0), (engine::Color32{0, 180, 0, 255}));
    EXPECT_EQ(card_colour(*screen, 1), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(card_colour(*screen, 2), (engine::Color32{200, 0, 0, 255}));
    EXPECT_TRUE(fs::exists(PictureStore::Instance()->album()->cached_path(screen->entries()[1].saved)));
    {
        engine::ScreenTargetResult r = engine::locate_on_screen(app.world(), "MyPictures/Content/List/Cards/1");
        ASSERT_TRUE(r);
        const auto& f = app.runner().frame();
        EXPECT_EQ(f.pixel(static_cast<int>(r.target->point.x), static_cast<int>(r.target->point.y)),
                  (engine::Color32{0, 0, 255, 255}))
            << "the saved picture's card as drawn";
    }

    // A saved picture: full screen, then colour it again.
    press(app, "MyPictures/Content/List/Cards/1");
    ASSERT_TRUE(screen->viewer->active_self());
    app.back_key();
    app.step();
    EXPECT_FALSE(screen->viewer->active_self()) << "the back key closes the full-screen view first";
    EXPECT_EQ(app.stack().back(), S::MyPictures);
    app.wait(0.4f);  // a tap of its own on the same card, not a double tap
    press(app, "MyPictures/Content/List/Cards/1");
    app.wait(0.4f);
    press(app, "Viewer/ColourAgain");
    ASSERT_EQ(app.stack().back(), S::ColoringScene);
    EXPECT_EQ(app.gm().categoryIndex, 2);
    EXPECT_EQ(app.gm().imageIndex, 3);

    // Back to My pictures, and a work in progress: the workspace as it was left.
    app.back_key();
    app.step(2);
    ASSERT_EQ(app.stack().back(), S::MyPictures);
    screen = app.panel<MyPictures>(S::MyPictures);
    for (int frame = 0; !screen->settled() && frame < 100; ++frame) app.step();
    press(app, "MyPictures/Content/List/Cards/2");
    ASSERT_EQ(app.stack().back(), S::ColoringScene);
    Pigmora* canvas = app.world().find_first<Pigmora>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->pixels() == Plain(200, 0, 0).pixels);
    press(app, "Buttons/previous");
    EXPECT_EQ(app.stack().back(), S::MyPictures) << "previous goes back where the child came from";
}

// A grown-up deletes a work from its card and a saved picture from its full-screen view: their
// files go, the grid closes up, and the camera no longer takes the picture as saved.
TEST(MyPictures, AGrownUpDeletesAPictureAndItsFilesGo) {
    ScratchFolder data;
    AppRig app(1, {1280, 800}, std::nullopt, data.path);
    auto states = PictureStore::Shared();
    const fs::path album = PictureStore::Instance()->AlbumFolder();
    fs::create_directories(album);
    const fs::path saved = album / "Chromble 2027-01-01_10-00-00_7_01-01-27.png";
    ASSERT_TRUE(engine::write_png(saved, std::vector<std::uint8_t>(64u * 40u * 4u, 90), 64, 40));
    app.runner().preferences().set_string(PictureStore::SavedPictureNote("7"), "colour-02-03");
    PictureStore::Instance()->savedSignatures[PictureKey::Colour(2, 3)] = 1234;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (int picture : {1, 2}) {
        states->save(PictureKey::Colour(1, picture), Plain(0, 0, static_cast<std::uint8_t>(100 * picture)));
        states->wait_idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    MyPictures* screen = open_my_pictures(app);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->entries().size(), 3u);  // work 2, work 1, the saved picture
    const fs::path thumb = PictureStore::Instance()->album()->cached_path(saved);
    ASSERT_TRUE(fs::exists(thumb));

    // A child's wrong answer keeps the work; a grown-up's right one takes it.
    app.wait(0.4f);
    press(app, "MyPictures/Content/List/Cards/0/Delete");
    ASSERT_TRUE(answer_gate(app, false));
    EXPECT_EQ(screen->entries().size(), 3u);
    EXPECT_TRUE(states->has_work(PictureKey::Colour(1, 2)));
    app.wait(0.4f);
    press(app, "MyPictures/Content/List/Cards/0/Delete");
    ASSERT_TRUE(answer_gate(app, true));
    states->wait_idle();
    EXPECT_FALSE(states->has_work(PictureKey::Colour(1, 2)));
    EXPECT_FALSE(fs::exists(states->state_path(PictureKey::Colour(1, 2))));
    EXPECT_FALSE(fs::exists(states->thumbnail_path(PictureKey::Colour(1, 2))));
    EXPECT_TRUE(fs::exists(states->state_path(PictureKey::Colour(1, 1))));
    ASSERT_EQ(screen->entries().size(), 2u);
    EXPECT_EQ(screen->entries()[0].work, PictureKey::Colour(1, 1));
    EXPECT_EQ(card_colour(*screen, 0), (engine::Color32{0, 0, 100, 255})) << "the next card moved up";
    app.step(2);
    EXPECT_EQ(app.world().find_object("MyPictures/Content/List/Cards/2"), nullptr);

    // The saved picture, from its full-screen view.
    app.wait(0.4f);
    press(app, "MyPictures/Content/List/Cards/1");
    ASSERT_TRUE(screen->viewer->active_self());
    app.wait(0.4f);
    press(app, "Viewer/Delete");
    ASSERT_TRUE(answer_gate(app, true));
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(thumb));
    EXPECT_FALSE(screen->viewer->active_self());
    EXPECT_EQ(screen->entries().size(), 1u);
    EXPECT_FALSE(PictureStore::Instance()->savedSignatures.contains(PictureKey::Colour(2, 3)));
    EXPECT_EQ(app.stack().back(), S::MyPictures);
}

}  // namespace
}  // namespace chromble::test
