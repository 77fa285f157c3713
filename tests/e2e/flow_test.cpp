// The whole flow as a child goes through it, from launch to quitting, on the headless backend
// with the real scenes, panels and content. Every step is a tap on a widget found by its
// object path, a drag or the back key; the screen of every step is kept (see flow_recorder.h).

#include <gtest/gtest.h>

#include <regex>

#include "canvas/pigmora.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/io/png.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "tests/app/app_rig.h"
#include "tests/e2e/flow_recorder.h"

#ifndef CHROMBLE_E2E_OUT
#define CHROMBLE_E2E_OUT "build/e2e"
#endif

namespace chromble::test {
namespace {

namespace fs = std::filesystem;

using S = GameState;
using Stack = std::vector<S>;

// The volumes of the one-shot sounds started since `from` plays (the music loops, clicks do not).
std::vector<float> click_volumes(AppRig& app, std::size_t from) {
    std::vector<float> out;
    const std::vector<engine::AudioEvent> plays = app.backend().recorder().plays();
    for (std::size_t i = from; i < plays.size(); ++i)
        if (!plays[i].loop) out.push_back(plays[i].volume);
    return out;
}

std::size_t plays_so_far(AppRig& app) { return app.backend().recorder().plays().size(); }

Pigmora& canvas(AppRig& app) {
    auto* c = dynamic_cast<Pigmora*>(app.gm().pigmora.get());
    if (!c) throw std::runtime_error("no canvas on the workspace");
    return *c;
}

// The screen point (top-left origin) over canvas pixel (x, y), through the canvas's camera.
engine::Vec2 over_canvas(AppRig& app, int x, int y) {
    Pigmora& c = canvas(app);
    const auto& v = c.object().get_component<engine::MeshFilter>()->mesh->vertices();  // corners: v[0] low, v[2] high
    const engine::Vec3 at = c.object().position(), s = c.object().world_scale();
    auto world = [&](engine::Vec3 p) { return at + engine::scaled(p, s); };
    const engine::Vec3 lo = c.cam()->world_to_screen_point(world(v[0])), hi = c.cam()->world_to_screen_point(world(v[2]));
    const float sx = lo.x + (hi.x - lo.x) * (static_cast<float>(x) + 0.5f) / static_cast<float>(c.texWidth());
    const float sy = lo.y + (hi.y - lo.y) * (static_cast<float>(y) + 0.5f) / static_cast<float>(c.texHeight());
    return {std::floor(sx), std::floor(static_cast<float>(app.backend().frame_size().height) - 1.0f - sy)};
}

engine::Color32 canvas_pixel(AppRig& app, int x, int y) {
    Pigmora& c = canvas(app);
    const std::uint8_t* p = c.pixels().data() + 4 * (static_cast<std::size_t>(c.texWidth()) * y + x);
    return {p[0], p[1], p[2], p[3]};
}

// The paint colour of the colour chosen now.
engine::Color32 chosen_colour(AppRig& app) { return engine::round_to_color32(app.gm().colors.at(app.gm().colorIndex)); }

// Picks palette colour n (1 ... 30) through the palette pop-up.
void choose_colour(FlowRecorder& flow, int n) {
    char swatch[32];
    std::snprintf(swatch, sizeof swatch, "colors/Grid/%02d", n);
    ASSERT_TRUE(flow.press("Tools/colors"));
    ASSERT_TRUE(flow.press(swatch));
}

std::vector<std::string> host_methods_since(const AppRig& app, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < app.host_calls.size(); ++i) out.push_back(app.host_calls[i].method);
    return out;
}

TEST(Flow, FromLaunchToQuitLikeAChild) {
    AppRig app(0);
    FlowRecorder flow(app, CHROMBLE_E2E_OUT);

    // Launch: the agreement gate.
    flow.shot("gate");
    ASSERT_EQ(app.world().scene(), 0);
    ASSERT_TRUE(flow.press("Gate/Accept"));
    flow.wait(0.1);
    ASSERT_EQ(app.world().scene(), 1);
    EXPECT_EQ(app.runner().preferences().get_int("Prol", 0), 1);
    EXPECT_EQ(app.stack(), Stack{S::MainMenu});
    flow.shot("main-menu");
    flow.keep_as_screenshot("main-menu");

    // Mute on the main menu: every click is silent until the settings menu unmutes.
    ASSERT_TRUE(flow.press("MainMenu/Content/SoundOn"));
    EXPECT_EQ(app.runner().audio().listener_volume(), 0.0f);
    flow.shot("main-menu-muted");
    const std::size_t muted_from = plays_so_far(app);

    // Down the colour road to the pictures, and the back key out of each screen on the way.
    ASSERT_TRUE(flow.press("MainMenu/Content/Play"));
    flow.shot("mode-choice");
    ASSERT_TRUE(flow.press("SelectionScene/Content/Coloring"));
    flow.shot("categories");
    flow.keep_as_screenshot("categories");
    ASSERT_TRUE(flow.press("CategorySelection/Content/Items/01"));
    flow.shot("pictures");
    flow.keep_as_screenshot("pictures");
    for (S expected_top : {S::CategoryScene, S::SelectionScene, S::MainMenu}) {
        flow.back_key();
        EXPECT_EQ(app.stack().back(), expected_top);
    }
    flow.shot("main-menu-again");

    // A smaller window lays the menu out again; back to the first size.
    flow.resize(1024, 768);
    flow.shot("main-menu-1024x768");
    flow.resize(1280, 800);
    flow.shot("main-menu-1280x800");  // the window run waits here until the window has its size back

    // Play, colour, the animals, the elephant. The first tap lands on a window without focus.
    flow.blur();
    std::size_t host_from = app.host_calls.size();
    ASSERT_TRUE(flow.press("MainMenu/Content/Play"));
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene}));
    ASSERT_TRUE(flow.press("SelectionScene/Content/Coloring"));
    EXPECT_EQ(app.gm().initialMode, GameMode::colorMode);
    ASSERT_TRUE(flow.press("CategorySelection/Content/Items/01"));
    EXPECT_EQ(app.gm().categoryIndex, 1);
    ASSERT_TRUE(flow.press("ImageSelection/Content/Animals/01"));
    EXPECT_EQ(app.gm().imageIndex, 1);
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection, S::ColoringScene}));
    EXPECT_EQ(host_methods_since(app, host_from),
              (std::vector<std::string>{"ShowStartGame", "ShowYS", "ShowYS"}));
    flow.shot("workspace");
    const std::vector<float> muted = click_volumes(app, muted_from);
    EXPECT_GE(muted.size(), 7u);  // play, colour, category twice each; picture
    for (float v : muted) EXPECT_EQ(v, 0.0f);

    // Unmute in the settings menu: the click of folding it in is heard.
    ASSERT_TRUE(flow.press("Settings/Menu"));
    ASSERT_TRUE(flow.press("Settings/sound"));
    EXPECT_EQ(app.runner().audio().listener_volume(), 1.0f);
    flow.shot("settings-sound-on");
    const std::size_t heard_from = plays_so_far(app);
    ASSERT_TRUE(flow.press("Settings/Menu"));
    const std::vector<float> heard = click_volumes(app, heard_from);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_GT(heard[0], 0.0f);

    // Three areas in three colours: the body, the ear, the page around the elephant.
    struct Area {
        int x, y;  // a canvas pixel inside it
        int colour;
        engine::Color32 painted;
    };
    Area areas[] = {{368, 459, 10, {}}, {212, 468, 14, {}}, {134, 98, 22, {}}};
    ASSERT_TRUE(flow.press("Tools/fill"));
    for (Area& a : areas) {
        choose_colour(flow, a.colour);
        a.painted = chosen_colour(app);
        flow.tap(over_canvas(app, a.x, a.y));
        EXPECT_EQ(canvas_pixel(app, a.x, a.y), a.painted) << "area at " << a.x << ", " << a.y;
    }
    EXPECT_NE(areas[0].painted, areas[1].painted);
    EXPECT_NE(areas[1].painted, areas[2].painted);
    flow.shot("filled");

    // A round brush stroke across the body, a shape stamp and a pattern stroke on the page.
    ASSERT_TRUE(flow.press("Tools/round"));
    choose_colour(flow, 3);
    flow.drag(over_canvas(app, 330, 400), over_canvas(app, 420, 390), 0.5);
    ASSERT_TRUE(flow.press("Tools/brush"));
    ASSERT_TRUE(flow.press("brush/Grid/03"));
    EXPECT_EQ(canvas(app).drawMode, DrawMode::CustomBrush);
    flow.tap(over_canvas(app, 120, 60));
    ASSERT_TRUE(flow.press("Tools/patterns"));
    ASSERT_TRUE(flow.press("patterns/Grid/02"));
    EXPECT_EQ(canvas(app).drawMode, DrawMode::Pattern);
    const std::vector<std::uint8_t> before_pattern = canvas(app).pixels();
    flow.drag(over_canvas(app, 60, 160), over_canvas(app, 60, 300), 0.5);
    EXPECT_NE(canvas(app).pixels(), before_pattern) << "the pattern stroke painted nothing";
    flow.shot("painted");

    // Undo takes the pattern stroke back.
    ASSERT_TRUE(flow.press("Tools/undo"));
    EXPECT_EQ(canvas(app).pixels(), before_pattern) << "undo did not restore the page before the pattern stroke";
    flow.shot("undone");

    // A sticker dragged into place, a background and a paper.
    ASSERT_TRUE(flow.press("Buttons/stickers"));
    ASSERT_TRUE(flow.press("stickers/Grid/07"));
    flow.drag({640, 400}, {790, 640}, 0.6);
    ASSERT_TRUE(flow.press("Buttons/backgrounds"));
    ASSERT_TRUE(flow.press("backgrounds/Grid/03"));
    ASSERT_TRUE(flow.press("Buttons/papers"));
    ASSERT_TRUE(flow.press("papers/Grid/04"));
    flow.shot("decorated");
    flow.keep_as_screenshot("colouring");

    // Next: the final screen; the camera saves it into the album.
    const std::vector<std::uint8_t> finished = canvas(app).pixels();
    host_from = app.host_calls.size();
    ASSERT_TRUE(flow.press("Buttons/next"));
    EXPECT_TRUE(app.gm().isFinalScreen);
    EXPECT_EQ(host_methods_since(app, host_from), std::vector<std::string>{"ShowDie"});
    flow.shot("final");
    flow.keep_as_screenshot("finished");
    ASSERT_TRUE(flow.press("FinalButtons/camera"));
    flow.wait(1.0);
    flow.shot("saved");

    const fs::path album = app.runner().application().pictures_folder() / "Chromble";
    std::vector<fs::path> saved;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(album, ec)) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u) << "pictures in " << album;
    flow.note_saved(saved.size());
    const std::string name = saved[0].filename().string();
    // "Chromble " + date and time + "_" + counter + "_" + day-month-year.
    const std::regex pattern(R"(Chromble (\d{4})-(\d\d)-(\d\d)_\d\d-\d\d-\d\d_1_(\d\d)-(\d\d)-(\d\d)\.png)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, pattern)) << name;
    EXPECT_EQ(m[1].str().substr(2), m[6].str()) << name;  // the year in both dates
    EXPECT_EQ(m[2].str(), m[5].str()) << name;
    EXPECT_EQ(m[3].str(), m[4].str()) << name;
    EXPECT_EQ(app.runner().preferences().get_int("screenShotNumber", 0), 1);
    engine::PngReadResult png = engine::read_png(saved[0]);
    ASSERT_TRUE(png) << png.reason;
    EXPECT_EQ(png.image.width, 1280);
    EXPECT_EQ(png.image.height, 800);
    // The paper lies over the page, so a filled area shows its colour a little lighter: each
    // area must be near the colour filled there, and nearer to it than to the other two.
    auto distance = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (const Area& a : areas) {
        const engine::Vec2 p = over_canvas(app, a.x, a.y);
        const std::uint8_t* px = png.image.pixel(static_cast<int>(p.x), png.image.height - 1 - static_cast<int>(p.y));
        const engine::Color32 seen{px[0], px[1], px[2], px[3]};
        EXPECT_LE(distance(seen, a.painted), 3 * 48) << "the saved picture at " << p.x << ", " << p.y;
        for (const Area& other : areas) {
            if (&other == &a) continue;
            EXPECT_LT(distance(seen, a.painted), distance(seen, other.painted))
                << "the saved picture at " << p.x << ", " << p.y << " looks more like colour " << other.colour
                << " than colour " << a.colour;
        }
    }

    // The final screen's previous goes back to the same painting, to add more.
    ASSERT_TRUE(flow.press("FinalButtons/previous"));
    flow.wait(0.2);
    EXPECT_FALSE(app.gm().isFinalScreen);
    EXPECT_EQ(app.stack().back(), S::ColoringScene);
    EXPECT_TRUE(canvas(app).pixels() == finished) << "the painting did not come back after previous";
    flow.shot("back-to-painting");

    // Starting over asks first; the tick only takes a tap a moment after the question shows.
    ASSERT_TRUE(flow.press("Settings/Menu"));
    ASSERT_TRUE(flow.press("Settings/restart"));
    flow.wait(0.7);
    ASSERT_TRUE(flow.press("restart/StartOver"));
    flow.wait(0.2);
    const std::vector<std::uint8_t>& fresh = canvas(app).pixels();
    EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](std::uint8_t b) { return b == 255; }))
        << "the page after starting over is not blank";
    flow.shot("fresh-page");

    // Home, then draw mode on paper.
    ASSERT_TRUE(flow.press("Settings/Menu"));
    ASSERT_TRUE(flow.press("Settings/home"));
    EXPECT_EQ(app.stack(), Stack{S::MainMenu});
    flow.shot("home");
    ASSERT_TRUE(flow.press("MainMenu/Content/Play"));
    ASSERT_TRUE(flow.press("SelectionScene/Content/Draw"));
    EXPECT_EQ(app.gm().initialMode, GameMode::drawMode);
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene, S::ColoringScene}));
    ASSERT_TRUE(flow.press("Tools/round"));
    choose_colour(flow, 26);
    const std::vector<std::uint8_t> paper = canvas(app).pixels();
    flow.wait(0.4);  // the stroke may start where the swatch was: not a double tap of it
    flow.drag(over_canvas(app, 100, 200), over_canvas(app, 400, 500), 0.6);
    EXPECT_NE(canvas(app).pixels(), paper) << "the brush painted nothing on the paper";
    flow.shot("drawing");

    // The back key out of every screen that is left, and out of the app.
    flow.back_key();
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene}));
    flow.back_key();
    EXPECT_EQ(app.stack(), Stack{S::MainMenu});
    flow.shot("main-menu-last");
    flow.back_key();
    EXPECT_EQ(app.runner().stop_reason(), engine::Runner::Stop::QuitRequested);

    flow.finish();
}

}  // namespace
}  // namespace chromble::test
