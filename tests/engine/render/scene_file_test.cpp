// Render components read from scene files and drawn headless: the screenshot path.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/asset_resolver.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/physics.h"
#include "engine/render/render_registration.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixtures.h"

namespace engine {
namespace {

// Serves assets from a map filled by the test and returns null for an unknown path. The requested
// type is ignored, so a path must be given an asset of the type its field expects.
struct Textures final : AssetResolver {
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> by_path;
    std::shared_ptr<Asset> load(std::string_view path, TypeId) override {
        // The transparent std::less<> lets find compare the string_view directly, without building
        // a std::string.
        auto it = by_path.find(path);
        return it == by_path.end() ? nullptr : it->second;
    }
};

// A 32 x 20 screen; a camera one pixel per unit; a 4 x 4 texture on an 8 x 8 unit sprite
// whose bottom-left corner sits at pixel (4, 2); a box button over it on layer 5.
constexpr const char* scene_text = R"({
  "objects": [
    { "name": "Camera", "tag": "Camera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographicSize": 10, "rect": [0, 0, 1, 1],
                        "nearClipPlane": 0.3, "farClipPlane": 100, "depth": -1, "cullingMask": -1,
                        "clearFlags": "solidColor", "backgroundColor": "#102030" } ] },
    { "name": "Picture", "position": [-8, -4, 2],
      "components": [ { "type": "SpriteRenderer", "texture": "Pictures/coded", "size": [8, 8],
                        "color": [1, 1, 1, 1], "sortingOrder": 0 } ] },
    { "name": "Button", "layer": 5, "position": [-8, -4, 1],
      "components": [ { "type": "BoxCollider", "size": [8, 8, 0], "center": [0, 0, 0] } ] },
    { "name": "Quad", "position": [20, 20, 2],
      "components": [ { "type": "MeshFilter", "mesh": null },
                      { "type": "MeshRenderer", "materialName": "CanvasDefault", "shader": "Canvas",
                        "mainTexture": "Pictures/coded", "maskTexture": null, "color": [1, 1, 1, 1] },
                      { "type": "MeshCollider", "enabled": false, "sharedMesh": null } ] }
  ]
})";

// Follows one scene through the whole path: text to scene, scene to live objects, objects to
// pixels, pixels back into a texture, and finally a ray cast at the button.
TEST(RenderSceneFile, AuthoredFieldsReadAndTheFrameShowsTheTexture) {
    // Each test registers for itself, because either may be run alone with a gtest filter.
    register_render_components(component_registry());
    Textures textures;
    auto coded = test::coded_texture(4, 4);
    textures.by_path["Pictures/coded"] = coded;
    // Must exist before the read, so that the first logged message can explain a null scene in the
    // assertion below.
    log::Capture capture;
    auto scene = read_scene_file(scene_text, "scenes/test", &textures);
    ASSERT_NE(scene, nullptr) << (capture.entries().empty() ? "" : capture.entries().front().message);

    World world;
    SceneRenderer renderer;
    Physics physics(world);
    renderer.set_screen_size(32, 20);
    // The services are set before the objects are created, so a component that asks for one while
    // being set up can find it.
    world.set_service<SceneRenderer>(&renderer);
    world.set_service<Physics>(&physics);
    world.instantiate_all(*scene);

    Camera* cam = world.find_first<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->orthographic_size, 10.0f);
    EXPECT_EQ(cam->far_clip_plane, 100.0f);
    EXPECT_EQ(cam->depth, -1.0f);
    EXPECT_EQ(cam->culling_mask, -1);
    // This object stands at (20, 20), outside the x -16..16 and y -10..10 the camera sees, and has
    // no mesh, so it is checked through its fields and material and leaves the picture alone.
    auto* quad = world.find_object("Quad")->get_component<MeshRenderer>();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->shader, Shader::Canvas);
    EXPECT_EQ(quad->material()->name(), "CanvasDefault");
    // Compares pointers: the material must hold the very texture the resolver returned, not an
    // equal copy.
    EXPECT_EQ(quad->material()->main_texture(), coded);
    auto* sprite = world.find_first<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, coded);

    FrameBuffer frame(32, 20);
    renderer.draw(world, frame);
    // Texel (i, j) covers pixels 4 + 2i.., 2 + 2j..; the rest is the background colour.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The sprite is centred on (-8, -4), so it spans x -12..-4 and y -8..0; adding half
            // the screen, 16 and 10, gives columns 4..11 and rows 2..9.
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 10;
            // Two pixels share a texel: x = 11 gives (11 - 4) / 2 = 3 and red 16 * 3 + 1 = 49.
            const Color32 expected = inside ? Color32{static_cast<std::uint8_t>(16 * ((x - 4) / 2) + 1),
                                                      static_cast<std::uint8_t>(16 * ((y - 2) / 2) + 1), 200, 255}
                                            : Color32{0x10, 0x20, 0x30, 255};
            ASSERT_EQ(frame.pixel(x, y), expected) << x << "," << y;
        }
    }

    // The screen read back the way the canvas's screenshot does: into an ARGB texture.
    auto shot = Texture2D::create(32, 20, TextureFormat::ARGB32);
    ASSERT_TRUE(shot->read_pixels(renderer.screen(), 0, 0, 32, 20));
    // Colours come back in the same channel order although the texture was created with another
    // format. The two pixels are opposite corners of the sprite, texels (0, 0) and (3, 3).
    EXPECT_EQ(shot->get_pixel32(4, 2), (Color32{1, 1, 200, 255}));
    EXPECT_EQ(shot->get_pixel32(11, 9), (Color32{49, 49, 200, 255}));

    // The button is hit on its layer; the quad's collider was authored off.
    auto hit = physics.raycast(cam->screen_point_to_ray({6, 4}), 1000, 1u << 5);
    // Pixel (6, 4) is world (-10, -6), inside the box, which spans x -12..-4 and y -8..0.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Button");
    // The same ray with a mask for layer 0 alone: it still passes through the button's box, but
    // the button is on layer 5.
    EXPECT_FALSE(physics.raycast(cam->screen_point_to_ray({6, 4}), 1000, 1u << 0));
}

TEST(RenderSceneFile, BadValuesAreRefusedWithOneError) {
    register_render_components(component_registry());
    struct Case {
        const char* what;
        const char* component;
    };
    // One component with one wrong value apiece, so a single error is the right count. A null
    // result means that the whole file is refused, not just the component left out.
    const Case cases[] = {
        {"unknown clear flags", R"({ "type": "Camera", "clearFlags": "skybox" })"},
        {"short rect", R"({ "type": "Camera", "rect": [0, 0, 1] })"},
        {"unknown shader", R"({ "type": "MeshRenderer", "shader": "Unlit" })"},
        {"size as a number", R"({ "type": "SpriteRenderer", "size": 3 })"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({ "objects": [ { "name": "A", "components": [ )") + c.component + " ] } ] }";
        // A new capture for each case keeps the errors of earlier cases out of the count.
        log::Capture capture;
        // No case names an asset, so no resolver is needed.
        EXPECT_EQ(read_scene_file(text, "scenes/bad", nullptr), nullptr) << c.what;
        EXPECT_EQ(capture.messages(log::Level::Error).size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace engine
