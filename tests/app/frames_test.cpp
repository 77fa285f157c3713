// The app as a child uses it, headless: every frame drawn by redrawing only what changed must
// equal a full redraw of the same world, byte for byte, the canvas texture must hold what was
// painted, and a screen left alone draws and presents nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "screens/menus/main_menu.h"
#include "canvas/pigmora.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "tests/app/app_rig.h"
#include "tests/tap.h"
#include "ui/tween.h"

namespace chromble::test {
namespace {

using S = GameState;

// Steps the app and checks each frame against a full redraw.
class CheckedRun {
public:
    explicit CheckedRun(AppRig& app) : app_(app) {}

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app_.runner().step();
            check();
        }
    }
    void tap(float x, float y) {
        tap_point(app_.runner().input(), point(x, y), [this] { step(); });
    }
    // A drag in screen points (origin top left), one move a frame.
    void drag(float x0, float y0, float x1, float y1, int moves) {
        press(x0, y0);
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            queue(engine::InputEvent::mouse_move(point(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)));
            step();
        }
        release(x1, y1);
    }
    void key(char letter) {
        queue(engine::InputEvent::key_press(letter));
        step();
    }

    int frames = 0, drawn = 0, partial = 0;
    long long area = 0;  // pixels redrawn, summed over the frames
    long long screen_area() const {
        const engine::FrameSize size = app_.backend().frame_size();
        return static_cast<long long>(size.width) * size.height;
    }

private:
    engine::Vec2 point(float x, float y) const {
        return {x, static_cast<float>(app_.backend().frame_size().height) - 1.0f - y};
    }
    void queue(const engine::InputEvent& e) { app_.runner().input().queue(e); }
    void press(float x, float y) {
        queue(engine::InputEvent::mouse_move(point(x, y)));
        queue(engine::InputEvent::mouse_down(point(x, y)));
        step();
    }
    void release(float x, float y) {
        queue(engine::InputEvent::mouse_up(point(x, y)));
        step();
    }
    void check() {
        ++frames;
        const engine::FrameBuffer& frame = app_.runner().frame();
        whole_.resize(frame.width(), frame.height());
        reference_.draw_whole(app_.world(), whole_);
        ASSERT_EQ(std::memcmp(frame.data(), whole_.data(), frame.byte_size()), 0) << "frame " << frames;
        const auto& redrawn = app_.runner().scene_renderer().redrawn();
        if (!redrawn.empty()) ++drawn;
        for (const engine::PixelRect& r : redrawn) area += r.area();
        if (!redrawn.empty() && redrawn[0] != engine::PixelRect{0, 0, frame.width(), frame.height()}) ++partial;
        // What the canvas uploaded in parts is all it painted, and an opacity kept without a
        // scan is true.
        if (const auto* canvas = app_.world().find_first<Pigmora>(); canvas && canvas->tex()) {
            const auto texels = canvas->tex()->raw_data();
            ASSERT_TRUE(std::equal(texels.begin(), texels.end(), canvas->pixels().begin(), canvas->pixels().end()))
                << "frame " << frames;
            if (canvas->tex()->is_opaque()) {
                for (std::size_t i = 3; i < texels.size(); i += 4) {
                    ASSERT_EQ(texels[i], 255) << "frame " << frames;
                }
            }
        }
    }

    AppRig& app_;
    engine::SceneRenderer reference_;
    engine::FrameBuffer whole_;
};

TEST(AppFrames, PartialRedrawsEqualFullRedrawsThroughPanelsPopupsAndATween) {
    engine::log::Capture quiet;
    AppRig app(1, {640, 400});
    CheckedRun run(app);
    run.step(3);
    app.nav().PushPanel(S::PrivacyPolicy);  // a pop-up over the main menu
    run.step(3);
    app.nav().PopMenu();
    run.step(3);

    // A picture sliding in over the menu after a delay, as the toolkit's tweens move pop-ups;
    // the delay, with nothing moving yet, must keep the frames coming too.
    // Under the UI camera (layer 5, two world units high), as the panels are.
    engine::Object& badge = app.world().create_object("Badge", app.world().find_with_tag("Camera"));
    badge.set_layer(5);
    auto& sprite = badge.add_component<engine::SpriteRenderer>();
    sprite.size = {0.3f, 0.2f};
    sprite.color = {1, 0.5f, 0.2f, 0.8f};
    sprite.sorting_order = 50;
    auto& slide = badge.add_component<ui::PositionTween>();
    slide.from = {-0.6f, -0.4f, 5};
    slide.to = {0.5f, 0.3f, 5};
    slide.delay = 0.2f;
    slide.duration = 0.4f;
    slide.sample(0.0f);
    slide.PlayForward();
    int still = 0;
    for (int i = 0; i < 33; ++i) {  // 0.6 s at 60 frames a second, less a frame or two
        run.step();
        if (app.world().frame_was_still()) ++still;
    }
    EXPECT_EQ(still, 0) << "a playing tween, its delay included, is activity";
    run.step(8);
    EXPECT_NEAR(badge.local_position().x, slide.to.x, 1e-5f);
    EXPECT_NEAR(badge.local_position().y, slide.to.y, 1e-5f);
    badge.destroy();
    run.step(2);

    app.nav().PushPanel(S::SelectionScene);
    run.step(3);
    app.back_key();
    run.step(3);
    EXPECT_GT(run.partial, 15) << "the slide should redraw only where it passes";
    EXPECT_LT(run.drawn, run.frames) << "settled panels should draw nothing";
}

TEST(AppFrames, PartialRedrawsEqualFullRedrawsAcrossAPaintingRun) {
    engine::log::Capture quiet;
    AppRig app(2, {640, 400});
    CheckedRun run(app);
    run.step(10);
    run.drag(150, 80, 500, 330, 12);  // the round brush
    run.step(5);
    run.key('f');                     // fills in a few colours
    run.tap(330, 150);
    run.key('c');
    run.tap(250, 260);
    run.key('c');
    run.tap(400, 200);
    run.key('b');
    run.key('j');
    run.drag(480, 60, 160, 350, 10);
    run.key('u');                     // undo
    run.key('s');                     // a brush shape
    run.drag(200, 200, 260, 220, 6);
    run.key('p');                     // a pattern
    run.drag(300, 300, 420, 120, 8);
    run.key('e');                     // the eraser
    run.drag(160, 200, 480, 200, 6);
    run.key('x');                     // clear
    run.step(10);
    EXPECT_GT(run.partial, 20) << "strokes should redraw only their part of the screen";
    EXPECT_LT(run.drawn, run.frames) << "a still canvas should draw nothing";
}

TEST(AppFrames, AFillRedrawsOnlyTheAreaItChangesAndAFillThatChangesNothingRedrawsNothing) {
    for (const bool by_outline : {true, false}) {
        SCOPED_TRACE(by_outline ? "fills by the outline layer" : "fills by the painted colour");
        engine::log::Capture quiet;
        AppRig app(2, {640, 400});
        CheckedRun run(app);
        run.step(10);
        run.key('f');
        long long page = run.screen_area();
        if (!by_outline) {
            // The canvas scene fills by its outline layer; by the painted colour its blank page is
            // one area, so a stroke down the middle makes two.
            run.key('m');
            run.area = 0;
            run.tap(330, 150);
            page = run.area;
            run.key('c');
            run.key('b');
            run.drag(330, 2, 330, 398, 20);
            run.key('c');
            run.key('f');
        }
        run.step(3);
        run.area = 0;
        run.tap(250, 150);  // one area of the picture
        EXPECT_GT(run.area, 0);
        EXPECT_LT(run.area, (by_outline ? run.screen_area() / 4 : page * 3 / 4)) << "one area, not the page";
        const std::vector<std::uint8_t> filled = app.world().find_first<Pigmora>()->pixels();

        run.area = 0;
        run.tap(250, 150);                // again, in the same colour
        run.drag(250, 150, 254, 153, 8);  // a finger held and moved inside the area
        EXPECT_EQ(run.area, 0) << "nothing changed, so nothing is uploaded or redrawn";
        EXPECT_EQ(app.world().find_first<Pigmora>()->pixels(), filled);

        run.key('c');  // another colour: the same area again, and only it
        const long long first = run.area;
        run.tap(250, 150);
        EXPECT_GT(run.area, first);
        EXPECT_LT(run.area - first, (by_outline ? run.screen_area() / 4 : page * 3 / 4));
    }
}

TEST(AppFrames, AScreenLeftAloneDrawsAndPresentsNothing) {
    for (int scene : {1, 2}) {
        engine::log::Capture quiet;
        AppRig app(scene, {640, 400});
        app.step(30);  // the app starts and settles
        const int presented = app.backend().presented_count();
        int still = 0;
        for (int i = 0; i < 60; ++i) {
            app.step();
            if (app.world().frame_was_still()) ++still;
        }
        EXPECT_EQ(app.backend().presented_count(), presented) << "scene " << scene;
        EXPECT_EQ(still, 60) << "scene " << scene;
    }
}

}  // namespace
}  // namespace chromble::test
