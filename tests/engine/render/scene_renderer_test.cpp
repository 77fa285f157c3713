#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixtures.h"

namespace engine {
namespace {

constexpr Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

struct Scene {
    World world;
    SceneRenderer renderer;
    FrameBuffer frame{16, 8};

    Scene() {
        renderer.set_screen_size(16, 8);
        world.set_service<SceneRenderer>(&renderer);
    }
    // A camera at (0, 0, -10) seeing 16 x 8 world units, one per pixel.
    Camera& camera(const char* name, float depth, std::int32_t mask) {
        Object& o = world.create_object(name);
        o.set_position({0, 0, -10});
        Camera& c = o.add_component<Camera>();
        c.orthographic_size = 4;
        c.depth = depth;
        c.culling_mask = mask;
        return c;
    }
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
    front.clear_flags = ClearFlags::Nothing;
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

    back.depth = 2;  // the back camera now covers the front one's picture
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 4), red);
    back.depth = 0;
    front.set_enabled(false);
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 4), red);
}

TEST(SceneRenderer, SpritesAreSizedInWorldUnitsTintedAndScaledByTheirObject) {
    Scene s;
    s.camera("Main", 0, -1);
    SpriteRenderer& sprite = s.sprite("Sticker", white, {2, 2}, {-4, 0, 0});
    sprite.object().set_local_scale({2, 1, 1});  // 4 x 2 units: pixels 2..5, rows 3..4
    sprite.texture = test::coded_texture(2, 2);
    sprite.color = {1, 1, 1, 0.5f};
    s.draw();
    for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 6;
        Color32 p = s.frame.pixel(x, 3);
        const int texel_red = 16 * ((x - 2) / 2) + 1;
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
    sprite.pivot = {0, 0};
    s.draw();
    EXPECT_EQ(s.frame.pixel(4, 4), red);
    EXPECT_EQ(s.frame.pixel(7, 5), red);
    EXPECT_EQ(s.frame.pixel(3, 4), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(s.frame.pixel(4, 3), (Color32{0, 0, 0, 255}));
    // A window of x -3..-1 (in the units of an owner at the origin scaled by 1) keeps pixels 5..6.
    Object& owner = s.world.create_object("Window");
    sprite.set_clip(owner, {-3, -4, 2, 8});
    s.draw();
    for (int x = 3; x < 9; ++x) EXPECT_EQ(s.frame.pixel(x, 4) == red, x == 5 || x == 6) << x;
    // The window follows its owner.
    owner.set_position({1, 0, 0});
    s.draw();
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
    auto texel_x = [&](int px) { return (s.frame.pixel(px, 3).r - 1) / 16; };
    auto texel_y = [&](int py) { return (s.frame.pixel(5, py).g - 1) / 16; };
    EXPECT_EQ(texel_x(2), 0);   // the left corner column: one pixel of texel 0
    EXPECT_EQ(texel_x(3), 1);   // then the stretched middle (texels 1 and 2) ...
    EXPECT_EQ(texel_x(12), 2);
    EXPECT_EQ(texel_x(13), 3);  // ... and the right corner column
    EXPECT_EQ(texel_y(1), 0);
    EXPECT_EQ(texel_y(6), 3);
    EXPECT_EQ(s.frame.pixel(1, 3), (Color32{0, 0, 0, 255}));
    // Too small for its borders: they shrink together, nothing is drawn outside the quad.
    sprite.size = {2, 2};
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
    r.mask_texture = test::solid_texture({0, 0, 0, 0}, 2, 1);
    r.mask_texture->set_pixel32(0, 0, {0, 255, 0, 255});  // an outline over the left half
    s.draw();
    EXPECT_EQ(s.frame.pixel(3, 3), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(s.frame.pixel(12, 3), red);
    ASSERT_TRUE(r.material());
    EXPECT_EQ(r.material()->name(), "CanvasWithMask");
    EXPECT_TRUE(r.material()->has_texture("_MaskTex"));

    // The live material, not the fields, decides from then on.
    r.material()->set_main_texture(test::solid_texture(blue));
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 3), blue);
    r.set_material(nullptr);
    s.draw();
    EXPECT_EQ(s.frame.pixel(12, 3), (Color32{0, 0, 0, 255}));
}

TEST(SceneRenderer, CameraRenderDrawsAtOnceIntoTheScreen) {
    Scene s;
    Camera& cam = s.camera("Paint", 0, -1);
    cam.background_color = {0, 0, 1, 1};
    cam.set_enabled(false);  // not drawn by the frame, only on demand
    s.frame.clear({9, 9, 9, 9});
    s.draw();
    EXPECT_EQ(s.frame.pixel(0, 0), (Color32{0, 0, 0, 255}));  // nothing of the old frame is left
    cam.render();
    EXPECT_EQ(s.frame.pixel(0, 0), blue);
    EXPECT_EQ(&s.renderer.screen(), &s.frame);
}

TEST(SceneRenderer, BeforeTheFirstFrameCamerasUseTheExpectedScreenSize) {
    World world;
    SceneRenderer renderer;
    renderer.set_screen_size(1280, 800);
    world.set_service<SceneRenderer>(&renderer);
    Object& o = world.create_object("Paint");
    Camera& cam = o.add_component<Camera>();
    cam.rect = {0, 0, 0.5f, 1};
    EXPECT_EQ(cam.pixel_width(), 640);
    EXPECT_EQ(cam.pixel_height(), 800);
    cam.render();  // draws into a screen of that size held by the renderer
    EXPECT_EQ(renderer.screen().width(), 1280);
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
    Object& o = world.create_object("PaintCamera", &rig);
    o.set_local_position({0, 50, -20});
    Camera& cam = o.add_component<Camera>();
    cam.orthographic_size = 390;
    cam.near_clip_plane = 0.5f;
    cam.set_pixel_rect({0, 0, 640, 780});
    EXPECT_FLOAT_EQ(cam.rect.width, 0.5f);
    EXPECT_EQ(cam.pixel_width(), 640);
    EXPECT_EQ(cam.pixel_height(), 780);
    // One unit per pixel; the rect's centre (320, 390) sees the camera's position (100, 50).
    Vec3 w = cam.screen_to_world_point({0, 0, 0.6f});
    EXPECT_FLOAT_EQ(w.x, -220);
    EXPECT_FLOAT_EQ(w.y, -340);
    EXPECT_FLOAT_EQ(w.z, -19.4f);
    Ray ray = cam.screen_point_to_ray({320, 390});
    EXPECT_FLOAT_EQ(ray.origin.x, 100);
    EXPECT_FLOAT_EQ(ray.origin.y, 50);
    EXPECT_FLOAT_EQ(ray.origin.z, -19.5f);
    Vec3 back = cam.world_to_screen_point({100, 440, 0});
    EXPECT_FLOAT_EQ(back.x, 320);
    EXPECT_FLOAT_EQ(back.y, 780);
}

}  // namespace
}  // namespace engine
