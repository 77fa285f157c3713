#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixtures.h"

namespace engine {
namespace {

constexpr Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

// With the camera made below, world (x, y) is the bottom-left corner of pixel (x + 8, y + 4); the
// expected pixels in the tests follow from this.
struct Scene {
    World world;
    SceneRenderer renderer;
    FrameBuffer frame{16, 8};

    Scene() {
        renderer.set_screen_size(16, 8);
        // The world is given a pointer to the renderer held here, so both have to stay in place
        // together while cameras are used.
        world.set_service<SceneRenderer>(&renderer);
    }
    // A camera at (0, 0, -10) seeing 16 x 8 world units, one per pixel.
    Camera& camera(const char* name, float depth, std::int32_t mask) {
        Object& o = world.create_object(name);
        o.set_position({0, 0, -10});
        Camera& c = o.add_component<Camera>();
        // Half the visible height: 4 gives 8 units over the 8 rows.
        c.orthographic_size = 4;
        c.depth = depth;
        c.culling_mask = mask;
        return c;
    }
    // The sprite is centred on its position unless a test moves the pivot. The returned reference
    // lets the test change fields between draws.
    SpriteRenderer& sprite(const char* name, Color32 colour, Vec2 size, Vec3 at, int layer = 0) {
        Object& o = world.create_object(name);
        o.set_position(at);
        o.set_layer(layer);
        SpriteRenderer& s = o.add_component<SpriteRenderer>();
        s.color = to_color(colour);
        s.size = size;
        return s;
    }
    void draw() { renderer.draw(world, frame); }
};

TEST(SceneRenderer, CamerasDrawByDepthWithTheirLayers) {
    Scene s;
    Camera& back = s.camera("Back", 0, 1 << 0);
    Camera& front = s.camera("Front", 1, 1 << 3);
    // The front camera has to leave the back one's picture standing, or the red expected at (12,
    // 1) would be gone.
    front.clear_flags = ClearFlags::Nothing;
    // The half is 8 x 8 pixels, and a height of 8 units still gives one pixel a unit, so the
    // widget, 2 units high around y = 0, covers rows 3 and 4.
    front.rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    s.sprite("Background", red, {100, 100}, {0, 0, 5}, 0);
    s.sprite("Widget", blue, {100, 2}, {0, 0, 0}, 3);
    s.draw();
    EXPECT_EQ(s.frame.pixel(2, 4), red);
    EXPECT_EQ(s.frame.pixel(12, 1), red);
    EXPECT_EQ(s.frame.pixel(12, 4), blue);  // the widget: right half only, rows 3..4
    EXPECT_EQ(s.frame.pixel(12, 3), blue);
    EXPECT_EQ(s.frame.pixel(12, 5), red);
    EXPECT_EQ(s.frame.pixel(2, 3), red);    // not in the back camera's layers

    // Now drawn last, it clears the screen and paints its red over everything; its mask holds
    // layer 0 only, so the widget does not return.
    back.depth = 2;  // the back camera now covers the front one's picture
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 4), red);
    back.depth = 0;
    // With the depths back in order but the front camera off, no camera draws layer 3.
    front.set_enabled(false);
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 4), red);
}

TEST(SceneRenderer, SpritesAreSizedInWorldUnitsTintedAndScaledByTheirObject) {
    Scene s;
    s.camera("Main", 0, -1);
    SpriteRenderer& sprite = s.sprite("Sticker", white, {2, 2}, {-4, 0, 0});
    // The scale multiplies the size around the centre: 2 * 2 = 4 units about x = -4 is x -6..-2,
    // which is pixels 2..5.
    sprite.object().set_local_scale({2, 1, 1});  // 4 x 2 units: pixels 2..5, rows 3..4
    sprite.texture = test::coded_texture(2, 2);
    sprite.color = {1, 1, 1, 0.5f};
    s.draw();
    for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 6;
        Color32 p = s.frame.pixel(x, 3);
        // Meaningful only inside the sprite; the expectation below ignores it elsewhere.
        const int texel_red = 16 * ((x - 2) / 2) + 1;
        // Rounded blend over black: texel 1 has red 17, and (17 * 128 + 127) / 255 = 9; blue is
        // (200 * 128 + 127) / 255 = 100.
        EXPECT_EQ(p.r, inside ? (texel_red * 128 + 127) / 255 : 0) << x;  // alpha 128 over black
        EXPECT_EQ(p.b, inside ? 100 : 0) << x;
    }
    EXPECT_EQ(s.frame.pixel(3, 5), (Color32{0, 0, 0, 255}));

    sprite.object().set_active(false);
    s.draw();
    EXPECT_EQ(s.frame.pixel(3, 3), (Color32{0, 0, 0, 255}));
}

TEST(SceneRenderer, ASpritesPivotSitsOnItsObjectAndAClipCutsIt) {
    Scene s;
    s.camera("Main", 0, -1);
    // Pivot at the bottom left: the 4 x 2 sprite spans x -4..0, y 0..2 from its object at the
    // centre (pixels 4..7, rows 4..5).
    SpriteRenderer& sprite = s.sprite("Bar", red, {4, 2}, {-4, 0, 0});
    // The pivot is a fraction of the size, so (0, 0) puts the bottom-left corner on the object
    // instead of the centre.
    sprite.pivot = {0, 0};
    s.draw();
    EXPECT_EQ(s.frame.pixel(4, 4), red);
    EXPECT_EQ(s.frame.pixel(7, 5), red);
    EXPECT_EQ(s.frame.pixel(3, 4), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(s.frame.pixel(4, 3), (Color32{0, 0, 0, 255}));
    // A window of x -3..-1 (in the units of an owner at the origin scaled by 1) keeps pixels 5..6.
    Object& owner = s.world.create_object("Window");
    // The window is given as position and size, and its 8 units of height cover the whole view, so
    // it cuts columns only.
    sprite.set_clip(owner, {-3, -4, 2, 8});
    s.draw();
    // The loop runs past both ends of the sprite, so it shows both that the window cuts and that
    // it adds nothing outside.
    for (int x = 3; x < 9; ++x) EXPECT_EQ(s.frame.pixel(x, 4) == red, x == 5 || x == 6) << x;
    // The window follows its owner.
    owner.set_position({1, 0, 0});
    s.draw();
    // The window now spans x -2..0, pixels 6 and 7, while the sprite itself has not moved.
    for (int x = 3; x < 9; ++x) EXPECT_EQ(s.frame.pixel(x, 4) == red, x == 6 || x == 7) << x;
    sprite.clear_clip();
    s.draw();
    EXPECT_EQ(s.frame.pixel(4, 4), red);
}

TEST(SceneRenderer, ABorderedSpriteKeepsItsCornersAndStretchesItsMiddle) {
    Scene s;
    s.camera("Main", 0, -1);
    // A 4 x 4 texture with a border of one texel drawn 12 x 6: columns 2..13, rows 1..6.
    SpriteRenderer& sprite = s.sprite("Plate", white, {12, 6}, {0, 0, 0});
    sprite.texture = test::coded_texture(4, 4);
    sprite.border = {1, 1, 1, 1};
    s.draw();
    // Reverses coded_texture: red 16 i + 1 gives i. A black pixel gives 0 too, as -1 / 16
    // truncates to 0, so the edge of the sprite is checked separately by colour at (1, 3).
    auto texel_x = [&](int px) { return (s.frame.pixel(px, 3).r - 1) / 16; };
    auto texel_y = [&](int py) { return (s.frame.pixel(5, py).g - 1) / 16; };
    EXPECT_EQ(texel_x(2), 0);   // the left corner column: one pixel of texel 0
    EXPECT_EQ(texel_x(3), 1);   // then the stretched middle (texels 1 and 2) ...
    // The middle is 12 - 1 - 1 = 10 pixels wide for two texels, five pixels each, so texel 2
    // reaches up to column 12.
    EXPECT_EQ(texel_x(12), 2);
    EXPECT_EQ(texel_x(13), 3);  // ... and the right corner column
    EXPECT_EQ(texel_y(1), 0);
    EXPECT_EQ(texel_y(6), 3);
    EXPECT_EQ(s.frame.pixel(1, 3), (Color32{0, 0, 0, 255}));
    // Too small for its borders: they shrink together, nothing is drawn outside the quad.
    sprite.size = {2, 2};
    // Borders of 2 + 2 do not fit into 2 units, so each side gets 1: pixel 7 holds the left two
    // texels and pixel 8 the right two.
    sprite.border = {2, 2, 2, 2};
    s.draw();
    EXPECT_LE(s.frame.pixel(7, 3).r, 16 + 1);  // from the left corner's texels (0 or 1)
    EXPECT_GE(s.frame.pixel(8, 4).r, 32 + 1);  // from the right corner's (2 or 3)
    EXPECT_EQ(s.frame.pixel(9, 4), (Color32{0, 0, 0, 255}));
}

TEST(SceneRenderer, MeshRendererBuildsItsMaterialFromItsFields) {
    Scene s;
    s.camera("Main", 0, -1);
    Object& canvas = s.world.create_object("Canvas");
    canvas.add_component<MeshFilter>().mesh = test::quad_mesh(16, 8);
    auto& r = canvas.add_component<MeshRenderer>();
    r.shader = Shader::Canvas;
    r.material_name = "CanvasWithMask";
    r.main_texture = test::solid_texture(red);
    // Two texels over the whole quad: the left one is made opaque green below, the right one stays
    // clear and lets the red paint through.
    r.mask_texture = test::solid_texture({0, 0, 0, 0}, 2, 1);
    r.mask_texture->set_pixel32(0, 0, {0, 255, 0, 255});  // an outline over the left half
    s.draw();
    EXPECT_EQ(s.frame.pixel(3, 3), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(s.frame.pixel(12, 3), red);
    // By now the draw has used a material made from the fields, so its name and mask slot can be
    // checked.
    ASSERT_TRUE(r.material());
    EXPECT_EQ(r.material()->name(), "CanvasWithMask");
    EXPECT_TRUE(r.material()->has_texture("_MaskTex"));

    // The live material, not the fields, decides from then on.
    r.material()->set_main_texture(test::solid_texture(blue));
    s.draw();
    // The main_texture field still holds the red texture here, which shows that the fields are not
    // read again.
    EXPECT_EQ(s.frame.pixel(12, 3), blue);
    // Setting null leaves the object without a picture; the material is not built anew from the
    // fields, and only the cleared background remains.
    r.set_material(nullptr);
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 3), (Color32{0, 0, 0, 255}));
}

TEST(SceneRenderer, CameraRenderDrawsAtOnceIntoTheScreen) {
    Scene s;
    Camera& cam = s.camera("Paint", 0, -1);
    cam.background_color = {0, 0, 1, 1};
    cam.set_enabled(false);  // not drawn by the frame, only on demand
    // A colour that nothing here draws, so any pixel left from before would be noticed. The next
    // draw has no enabled camera and must still overwrite the frame with opaque black.
    s.frame.clear({9, 9, 9, 9});
    s.draw();
    EXPECT_EQ(s.frame.pixel(0, 0), (Color32{0, 0, 0, 255}));  // nothing of the old frame is left
    cam.render();
    EXPECT_EQ(s.frame.pixel(0, 0), blue);
    // After a draw the screen is the caller's own frame, not a copy, so the frame must outlive
    // later renders on demand.
    EXPECT_EQ(&s.renderer.screen(), &s.frame);
}

TEST(SceneRenderer, BeforeTheFirstFrameCamerasUseTheExpectedScreenSize) {
    World world;
    SceneRenderer renderer;
    renderer.set_screen_size(1280, 800);
    world.set_service<SceneRenderer>(&renderer);
    Object& o = world.create_object("Paint");
    Camera& cam = o.add_component<Camera>();
    // Half of the expected width, 1280 * 0.5 = 640; once a 320-wide frame has been drawn, the same
    // rect gives 160.
    cam.rect = {0, 0, 0.5f, 1};
    EXPECT_EQ(cam.pixel_width(), 640);
    EXPECT_EQ(cam.pixel_height(), 800);
    cam.render();  // draws into a screen of that size held by the renderer
    EXPECT_EQ(renderer.screen().width(), 1280);
    // The last column inside the camera's rect.
    EXPECT_EQ(renderer.screen().pixel(639, 0), (Color32{0, 0, 0, 255}));
    FrameBuffer frame(320, 200);
    renderer.draw(world, frame);
    EXPECT_EQ(cam.pixel_width(), 160);
}

TEST(Camera, ScreenToWorldFollowsTheObjectAndThePixelRect) {
    World world;
    SceneRenderer renderer;
    renderer.set_screen_size(1280, 800);
    world.set_service<SceneRenderer>(&renderer);
    Object& rig = world.create_object("Rig");
    rig.set_position({100, 0, 0});
    // A child of the rig, so its world position is (100, 50, -20), and the conversions must use
    // that rather than the local one.
    Object& o = world.create_object("PaintCamera", &rig);
    o.set_local_position({0, 50, -20});
    Camera& cam = o.add_component<Camera>();
    cam.orthographic_size = 390;
    cam.near_clip_plane = 0.5f;
    // Stored as fractions of the 1280 x 800 screen, so the width becomes 640 / 1280 = 0.5.
    cam.set_pixel_rect({0, 0, 640, 780});
    EXPECT_FLOAT_EQ(cam.rect.width, 0.5f);
    EXPECT_EQ(cam.pixel_width(), 640);
    EXPECT_EQ(cam.pixel_height(), 780);
    // One unit per pixel; the rect's centre (320, 390) sees the camera's position (100, 50).
    Vec3 w = cam.screen_to_world_point({0, 0, 0.6f});
    // The corner lies half a rect from the centre: 100 - 320 = -220 and 50 - 390 = -340. The z
    // given is a distance from the camera, -20 + 0.6 = -19.4.
    EXPECT_FLOAT_EQ(w.x, -220);
    EXPECT_FLOAT_EQ(w.y, -340);
    EXPECT_FLOAT_EQ(w.z, -19.4f);
    Ray ray = cam.screen_point_to_ray({320, 390});
    EXPECT_FLOAT_EQ(ray.origin.x, 100);
    EXPECT_FLOAT_EQ(ray.origin.y, 50);
    // Rays start on the near plane: -20 + 0.5.
    EXPECT_FLOAT_EQ(ray.origin.z, -19.5f);
    Vec3 back = cam.world_to_screen_point({100, 440, 0});
    EXPECT_FLOAT_EQ(back.x, 320);
    // The point is 440 - 50 = 390 units above the camera, so it lands at 390 + 390 = 780, the top
    // edge of the rect.
    EXPECT_FLOAT_EQ(back.y, 780);
}

// A busy little scene changed a bit each frame: every partial redraw must equal a full one.
// A window's memory: top row first, rows padded past the frame's width, BGRA.
struct WindowMemory {
    static constexpr std::size_t pitch = 4 * 61 + 12;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(pitch * 47, 0xA5);
    void view(FrameBuffer& frame) { frame.view(bytes.data(), 61, 47, pitch, true, PixelOrder::BGRA); }
    bool padding_untouched() const {
        for (std::size_t y = 0; y < 47; ++y)
            for (std::size_t b = 4 * 61; b < pitch; ++b)
                if (bytes[y * pitch + b] != 0xA5) return false;
        return true;
    }
};

// In a frame of its own, and in a window's memory (whose memory changes once, as after a
// resize, which must redraw it whole).
void check_partial_redraws(bool in_window) {
    World world;
    SceneRenderer renderer, reference;
    FrameBuffer frame(61, 47), whole(61, 47);
    WindowMemory first, second;
    if (in_window) first.view(frame);
    renderer.set_screen_size(61, 47);
    world.set_service<SceneRenderer>(&renderer);

    auto camera = [&](Vec3 at, float size, float depth, std::int32_t mask) -> Camera& {
        Object& o = world.create_object("Camera");
        o.set_position(at);
        Camera& c = o.add_component<Camera>();
        c.orthographic_size = size;
        c.depth = depth;
        c.culling_mask = mask;
        return c;
    };
    Camera& main = camera({0.37f, -0.21f, -10}, 5.3f, 0, ~(1 << 3));
    main.background_color = {0.2f, 0.3f, 0.4f, 1};
    Camera& overlay = camera({0, 0, -10}, 4, 1, 1 << 3);
    overlay.clear_flags = ClearFlags::Nothing;
    overlay.rect = {0.4f, 0.1f, 0.5f, 0.7f};

    auto sprite = [&](const char* name, AssetPtr<Texture2D> tex, Vec2 size, Vec3 at, int layer = 0) -> SpriteRenderer& {
        Object& o = world.create_object(name);
        o.set_position(at);
        o.set_layer(layer);
        SpriteRenderer& s = o.add_component<SpriteRenderer>();
        s.texture = std::move(tex);
        s.size = size;
        return s;
    };
    SpriteRenderer& opaque = sprite("Opaque", test::coded_texture(7, 5), {3.3f, 2.9f}, {-2.1f, 1.2f, 1});
    auto soft = test::coded_texture(6, 6, 170, FilterMode::Bilinear);
    soft->set_wrap_mode(WrapMode::Repeat);
    SpriteRenderer& glass = sprite("Glass", soft, {4.1f, 3.7f}, {0.6f, -0.4f, 0});
    glass.color = {1, 0.8f, 0.6f, 0.9f};
    SpriteRenderer& popup = sprite("Popup", test::solid_texture({250, 240, 10, 255}), {2.5f, 1.5f}, {0.3f, 0.2f, 0}, 3);
    popup.sorting_order = 2;

    // A canvas: bilinear paint under a mask, stretched over a quad, painted a little at a time.
    auto paint = test::solid_texture({255, 255, 255, 255}, 40, 30);
    paint->set_filter_mode(FilterMode::Bilinear);
    auto mask = test::coded_texture(40, 30, 90);
    Object& canvas = world.create_object("Canvas");
    canvas.set_position({1.4f, 0.9f, 2});
    canvas.add_component<MeshFilter>().mesh = test::quad_mesh(6.3f, 4.7f);
    auto& canvas_renderer = canvas.add_component<MeshRenderer>();
    canvas_renderer.shader = Shader::Canvas;
    canvas_renderer.main_texture = paint;
    canvas_renderer.mask_texture = mask;
    canvas_renderer.sorting_order = -1;

    // A shape that is not a quad: drawn triangle by triangle.
    auto fan = std::make_shared<Mesh>();
    fan->set_vertices({{0, 0, 0}, {1.7f, 0.2f, 0}, {1.1f, 1.6f, 0}, {-0.9f, 1.3f, 0}, {-1.4f, -0.8f, 0}});
    fan->set_uv({{0.5f, 0.5f}, {1, 0.5f}, {0.8f, 1}, {0.1f, 0.9f}, {0, 0}});
    fan->set_triangles({0, 1, 2, 0, 2, 3, 0, 3, 4});
    Object& star = world.create_object("Star");
    star.set_position({-1.3f, -1.7f, 0.5f});
    star.add_component<MeshFilter>().mesh = fan;
    star.add_component<MeshRenderer>().main_texture = test::coded_texture(5, 5, 200, FilterMode::Bilinear);

    std::vector<std::vector<std::function<void()>>> frames = {
        {},
        {[&] { opaque.object().set_position({-1.95f, 1.31f, 1}); }},
        {[&] { paint->set_pixel32(3, 4, {255, 0, 0, 255}); paint->apply(); }},
        {},  // nothing: nothing drawn
        {[&] {
            std::vector<std::uint8_t> bytes(paint->raw_data().begin(), paint->raw_data().end());
            for (int y = 10; y < 17; ++y)
                for (int x = 20; x < 33; ++x) bytes[4 * (40 * y + x) + 1] = 40;
            ASSERT_TRUE(paint->load_raw_texture_rect(bytes, {20, 10, 33, 17}, AlphaChange::kept));
            paint->apply();
        }},
        {[&] { popup.object().set_active(false); }},
        {[&] { popup.object().set_active(true); popup.object().set_local_scale({1.1f, 0.93f, 1}); }},
        {[&] { glass.color = {0.5f, 1, 1, 0.6f}; }},
        {[&] { star.set_position({-1.1f, -1.5f, 0.5f}); }, [&] { paint->set_pixel32(39, 29, {0, 0, 255, 255}); paint->apply(); }},
        {[&] { glass.sorting_order = 3; }},
        {[&] { mask->set_pixel32(0, 0, {0, 0, 0, 255}); mask->apply(); paint->set_pixel32(1, 1, {0, 9, 0, 255}); paint->apply(); }},
        {[&] { world.destroy(opaque.object()); }},
        {[&] { sprite("Late", test::coded_texture(3, 3), {1.3f, 1.3f}, {2.2f, -1.1f, 0}); }},
        {[&] { soft->set_filter_mode(FilterMode::Point); }},
        {[&] { main.background_color = {0, 0, 0, 1}; }},  // a camera change: all of it
        {[&] { glass.object().set_position({0.61f, -0.37f, 0}); }},
        {[&] { if (in_window) second.view(frame); }},  // nothing changed but, in a window, the memory
        {[&] { world.mark_changed(); }},
        {},
    };
    int partial = 0, still = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (auto& change : frames[f]) change();
        world.step(1.0 / 60);
        const bool drew = renderer.draw(world, frame);
        reference.draw_whole(world, whole);
        if (!drew) ++still;
        if (drew && renderer.redrawn().size() >= 1 && renderer.redrawn()[0] != PixelRect{0, 0, 61, 47}) ++partial;
        ASSERT_EQ(frame.rgba(), whole.rgba()) << "frame " << f;
    }
    EXPECT_GE(partial, 10);
    EXPECT_EQ(still, in_window ? 2 : 3);
    if (in_window) {
        EXPECT_TRUE(first.padding_untouched());
        EXPECT_TRUE(second.padding_untouched());
        // The bytes really are the window's: B, G, R, A, top row first.
        const Color32 top_left = whole.pixel(0, 46);
        EXPECT_EQ(second.bytes[0], top_left.b);
        EXPECT_EQ(second.bytes[2], top_left.r);
    }
}

TEST(SceneRenderer, RedrawingOnlyWhatChangedGivesTheBytesOfAFullRedraw) { check_partial_redraws(false); }

TEST(SceneRenderer, FramesDrawnInAWindowsMemoryHaveTheBytesOfAFrameOfTheirOwn) { check_partial_redraws(true); }

TEST(SceneRenderer, AnAppliedTextureChangeRedrawsOnlyWhereItShows) {
    Scene s;
    s.camera("Main", 0, -1);
    // One texel a pixel across the whole frame, so texel (10, 2) is pixel (10, 2).
    auto paint = test::solid_texture(white, 16, 8);
    Object& canvas = s.world.create_object("Canvas");
    canvas.add_component<MeshFilter>().mesh = test::quad_mesh(16, 8);
    canvas.add_component<MeshRenderer>().main_texture = paint;
    EXPECT_TRUE(s.renderer.draw(s.world, s.frame));
    // Nothing has changed since the draw before, so there is nothing to do.
    EXPECT_FALSE(s.renderer.draw(s.world, s.frame));
    paint->set_pixel32(10, 2, red);
    paint->apply();
    ASSERT_TRUE(s.renderer.draw(s.world, s.frame));
    ASSERT_EQ(s.renderer.redrawn().size(), 1u);
    const PixelRect r = s.renderer.redrawn()[0];
    EXPECT_LE(r.area(), 6 * 6);  // the texel, its neighbours and a pixel of rounding each side
    EXPECT_TRUE(r.intersects({10, 2, 11, 3}));
    EXPECT_EQ(s.frame.pixel(10, 2), red);
    // Two applies between frames: the first one's part is not known any more, so all of it.
    paint->set_pixel32(0, 0, red);
    paint->apply();
    // This second apply has no new texels, so a renderer that looked at the latest apply alone
    // would miss the red at (0, 0).
    paint->apply();
    ASSERT_TRUE(s.renderer.draw(s.world, s.frame));
    EXPECT_EQ(s.frame.pixel(0, 0), red);
    EXPECT_EQ(s.renderer.redrawn()[0], (PixelRect{0, 0, 16, 8}));
}

TEST(SceneRenderer, RenderersThatGoTakeTheirSamplingMapsAlong) {
    Scene s;
    s.camera("Main", 0, -1);
    // Textures stretched over their sprites: drawn from sampling maps.
    SpriteRenderer& left = s.sprite("Left", white, {7.5f, 6.5f}, {-4, 0, 0});
    SpriteRenderer& right = s.sprite("Right", white, {7.5f, 6.5f}, {4, 0, 0});
    left.texture = test::coded_texture(3, 2, 255, FilterMode::Bilinear);
    right.texture = test::coded_texture(3, 2, 255, FilterMode::Bilinear);
    s.draw();
    // Taken as the mark to compare with: after the left sprite goes, the total must fall but not
    // to zero, since the right one still needs its maps.
    const std::size_t both = s.renderer.map_bytes();
    EXPECT_GT(both, 0u);
    s.world.destroy(left.object());
    s.world.step(1.0 / 60);
    // The total is read only after another draw, in which the renderer finds out which sprites are
    // still there.
    s.draw();
    EXPECT_GT(s.renderer.map_bytes(), 0u);
    EXPECT_LT(s.renderer.map_bytes(), both);
    // Not destroyed this time, only inactive: that is enough for its maps to be released at the
    // next draw.
    right.object().set_active(false);
    s.draw();
    EXPECT_EQ(s.renderer.map_bytes(), 0u);
}

// A frame whose pictures are still to be decoded (a start's first) decodes them side by side,
// each once, and draws what the same pictures decoded beforehand draw.
TEST(SceneRenderer, PicturesDecodedSideBySideDrawAsPicturesDecodedBefore) {
    std::atomic<int> decodes[4] = {};
    const auto picture = [&](int i, bool deferred) {
        const AssetPtr<Texture2D> made = test::coded_texture(2 + i, 3, static_cast<std::uint8_t>(120 + 30 * i));
        const std::vector<std::uint8_t> bytes(made->raw_data().begin(), made->raw_data().end());
        AssetPtr<Texture2D> tex = deferred ? Texture2D::deferred(made->width(), made->height(), [&decodes, i, bytes] {
            ++decodes[i];
            return bytes;
        })
                                           : made;
        tex->set_filter_mode(FilterMode::Point);
        return tex;
    };
    std::vector<Color32> drawn[2];
    for (bool deferred : {false, true}) {
        Scene s;
        s.camera("Main", 0, -1);
        for (int i = 0; i < 4; ++i) {
            SpriteRenderer& sprite = s.sprite("Picture", white, {5, 4}, {-6.0f + 3.5f * i, i % 2 ? 1.0f : -1.0f, 0});
            sprite.texture = picture(i, deferred);
        }
        s.draw();
        for (int y = 0; y < s.frame.height(); ++y)
            for (int x = 0; x < s.frame.width(); ++x) drawn[deferred].push_back(s.frame.pixel(x, y));
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(decodes[i].load(), 1) << i;
    EXPECT_EQ(drawn[0], drawn[1]);
}

}  // namespace
}  // namespace engine
