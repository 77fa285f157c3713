/*
 * Casts rays from screen points through a camera into a small world and checks which collider they
 * meet, where and how far away. A shared scene registers the renderer and physics as world
 * services, then builds a camera and a quad. The tests vary the screen point, layer mask, enabled
 * state and distance limit, and destroy the object after a hit. A final test covers meshes shared
 * between copied objects.
 */
#include "engine/render/physics.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/scene_renderer.h"
#include "tests/engine/render/render_fixtures.h"

namespace engine {
namespace {

// A world with an 800 x 600 screen, a camera at one pixel per world unit centred on the
// origin, and a 200 x 100 canvas-like quad on layer 8 centred at (50, 0), z = 5.
struct QuadScene {
    World world;
    SceneRenderer renderer;
    // Takes a reference to the world, so it must be declared after it.
    Physics physics{world};
    Camera* camera = nullptr;
    Object* quad = nullptr;
    MeshCollider* collider = nullptr;

    QuadScene() {
        renderer.set_screen_size(800, 600);
        world.set_service<SceneRenderer>(&renderer);
        world.set_service<Physics>(&physics);
        Object& cam = world.create_object("Camera");
        cam.set_position({0, 0, -10});
        camera = &cam.add_component<Camera>();
        // Half the view height: 600 units over 600 pixels. A screen point (x, y) therefore lies at
        // world (x - 400, y - 300).
        camera->orthographic_size = 300;
        quad = &world.create_object("Canvas");
        quad->set_position({50, 0, 5});
        quad->set_layer(8);
        // The mesh is set before the collider is added, so it is there for the collider to pick
        // up.
        quad->add_component<MeshFilter>().mesh = test::quad_mesh(200, 100);
        collider = &quad->add_component<MeshCollider>();
    }

    // Casts without a distance limit; unless a mask is given, the colliders of all layers take
    // part.
    std::optional<RaycastHit> cast_at_screen(float x, float y, std::uint32_t mask = all_layers) {
        return physics.raycast(camera->screen_point_to_ray({x, y}), std::numeric_limits<float>::infinity(), mask);
    }
};

TEST(Physics, ScreenRaysHitTheQuadWithItsTextureCoordinate) {
    QuadScene s;
    ASSERT_EQ(s.collider->shared_mesh, s.quad->get_component<MeshFilter>()->mesh);  // picked up from the filter
    // The quad spans screen x 350..550 and y 250..350.
    struct Case {
        const char* what;
        float x, y;
        bool hit;
        Vec2 uv;
    };
    // The coordinate is the distance from the bottom left corner over the quad's size: at (400,
    // 275) it is 50 / 200 and 25 / 100, so a quarter each way. The two near misses lie one pixel
    // outside.
    const Case cases[] = {
        {"centre", 450, 300, true, {0.5f, 0.5f}},         {"bottom left", 350, 250, true, {0, 0}},
        {"top right", 550, 350, true, {1, 1}},            {"top left", 350, 350, true, {0, 1}},
        {"bottom right", 550, 250, true, {1, 0}},         {"a quarter in", 400, 275, true, {0.25f, 0.25f}},
        {"left of it", 349, 300, false, {}},              {"above it", 450, 351, false, {}},
        {"screen corner", 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        auto hit = s.cast_at_screen(c.x, c.y);
        // Stops the test on a mismatch, so the hit is read below only when it exists.
        ASSERT_EQ(hit.has_value(), c.hit) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(hit->texture_coord.x, c.uv.x, 1e-6f) << c.what;
        EXPECT_NEAR(hit->texture_coord.y, c.uv.y, 1e-6f) << c.what;
        EXPECT_EQ(hit->collider.get(), s.collider) << c.what;
        EXPECT_NEAR(hit->point.z, 5.0f, 1e-5f) << c.what;
        EXPECT_NEAR(hit->distance, 14.7f, 1e-4f) << c.what;  // from the near plane at z = -9.7
    }
}

TEST(Physics, CollidersThatAreOffOrOnOtherLayersAreMissed) {
    struct Case {
        const char* what;
        bool collider_enabled, object_active;
        std::uint32_t mask;
        bool hit;
    };
    // The mask has one bit per layer, and the quad is on layer 8, so 1u << 8 finds it and 1u << 7
    // does not.
    const Case cases[] = {
        {"everything on", true, true, all_layers, true},   {"only its layer", true, true, 1u << 8, true},
        {"another layer", true, true, 1u << 7, false},    {"no layers", true, true, 0u, false},
        {"collider disabled", false, true, all_layers, false}, {"object inactive", true, false, all_layers, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps a disabled collider or inactive object from affecting
        // the next one.
        QuadScene s;
        s.collider->set_enabled(c.collider_enabled);
        s.quad->set_active(c.object_active);
        EXPECT_EQ(s.cast_at_screen(450, 300, c.mask).has_value(), c.hit) << c.what;
    }
}

TEST(Physics, TheNearestColliderWinsAndDistanceLimits) {
    QuadScene s;
    Object& button = s.world.create_object("Button");
    button.set_position({0, 0, 1});
    button.set_local_scale({2, 2, 1});
    // The object's scale applies to both the size and the centre of the box, which is why an
    // offset of 20 moves it by 40.
    auto& box = button.add_component<BoxCollider>();
    box.size = {100, 20, 0};  // 200 x 40 after scaling: x -100..100, y -20..20
    box.center = {20, 0, 0};  // moved 40 right: x -60..140

    auto hit = s.cast_at_screen(530, 300);  // world (130, 0): on both, the button is nearer
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &box);
    // The flat box lies at z = 1 and the ray starts at z = -9.7.
    EXPECT_NEAR(hit->distance, 10.7f, 1e-4f);

    hit = s.cast_at_screen(545, 300);  // world (145, 0): past the button, still on the quad
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), s.collider);

    // The quad is 14.7 away, beyond the limit of 14.
    EXPECT_FALSE(s.physics.raycast(s.camera->screen_point_to_ray({545, 300}), 14.0f));
    // With the box off, the same screen point reaches the quad behind it, whose right edge is at x
    // = 150.
    box.set_enabled(false);
    hit = s.cast_at_screen(530, 300);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), s.collider);
}

TEST(Physics, HitsForgetDestroyedColliders) {
    QuadScene s;
    auto hit = s.cast_at_screen(450, 300);
    ASSERT_TRUE(hit);
    // Destruction takes effect in two stages: casts skip the object at once, while the world
    // finishes removing it in the next step.
    s.world.destroy(*s.quad);
    EXPECT_FALSE(s.cast_at_screen(450, 300));  // already skipped before the end of the frame
    s.world.step(1.0 / 60);
    // The hit does not keep its collider alive. Code that holds a hit across frames must check for
    // null before using it.
    EXPECT_EQ(hit->collider.get(), nullptr);
}

TEST(MeshFilter, EditingACopiedMeshLeavesTheOriginalAlone) {
    World world;
    Object& original = world.create_object("Original");
    auto& filter = original.add_component<MeshFilter>();
    filter.mesh = test::quad_mesh(2, 2);
    Object* copy = world.instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->get_component<MeshFilter>();
    ASSERT_EQ(copied->mesh, filter.mesh);  // shared until edited
    // The first edit gives this filter its own copy of the mesh and replaces its pointer, so a
    // mesh pointer taken from it earlier still refers to the shared one.
    copied->editable_mesh().clear();
    EXPECT_EQ(filter.mesh->vertices().size(), 4u);
    EXPECT_TRUE(copied->mesh->vertices().empty());
    Mesh* own = &copied->editable_mesh();
    EXPECT_EQ(own, copied->mesh.get());  // owned now: no second copy
}

}  // namespace
}  // namespace engine
