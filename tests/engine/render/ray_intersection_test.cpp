/*
 * Checks the ray tests against meshes and boxes directly, without a world or colliders. Most rays
 * start at z = -10 and run along positive z with unit length, so the expected distance is the z of
 * the surface plus 10. The cases cover interpolated texture coordinates, placement and scale,
 * distance limits, the choice of the nearest triangle, and shapes that must count as a miss.
 */
#include "engine/render/ray_intersection.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/mesh.h"

namespace engine {
namespace {

constexpr float unlimited = std::numeric_limits<float>::infinity();

// The canvas's quad: 580 x 781 world units at z = 0.4, corners bottom left, top left, top
// right, bottom right, with uv (0,0) (0,1) (1,1) (1,0).
Mesh canvas_quad() {
    Mesh mesh;
    // Vertices go in first because the uv and triangle lists are checked against them.
    mesh.set_vertices({{-290, -390.5f, 0.4f}, {-290, 390.5f, 0.4f}, {290, 390.5f, 0.4f}, {290, -390.5f, 0.4f}});
    mesh.set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.set_triangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

Ray ray_at(float x, float y) { return {{x, y, -10}, {0, 0, 1}}; }

TEST(RayIntersection, QuadHitsReportTheTextureCoordinate) {
    const Mesh mesh = canvas_quad();
    struct Case {
        const char* what;
        float x, y;
        bool hit;
        Vec2 uv;
    };
    // The expected uv is ((x + 290) / 580, (y + 390.5) / 781), so x = 232 gives 522 / 580 = 0.9.
    // The diagonal is the edge both triangles share, and a ray there must not slip between them.
    // Corners count as hits, while a point 0.01 outside misses.
    const Case cases[] = {
        {"centre", 0, 0, true, {0.5f, 0.5f}},
        {"bottom left corner", -290, -390.5f, true, {0, 0}},
        {"top left corner", -290, 390.5f, true, {0, 1}},
        {"top right corner", 290, 390.5f, true, {1, 1}},
        {"bottom right corner", 290, -390.5f, true, {1, 0}},
        {"on the diagonal", 145, 195.25f, true, {0.75f, 0.75f}},
        {"inside the lower triangle", 232, -312.4f, true, {0.9f, 0.1f}},
        {"just left", -290.01f, 0, false, {}},
        {"just above", 0, 390.52f, false, {}},
        {"far outside", 1000, 1000, false, {}},
    };
    for (const Case& c : cases) {
        auto hit = intersect_mesh(ray_at(c.x, c.y), mesh, {}, {1, 1, 1}, unlimited);
        ASSERT_EQ(hit.has_value(), c.hit) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(hit->texture_coord.x, c.uv.x, 1e-6f) << c.what;
        EXPECT_NEAR(hit->texture_coord.y, c.uv.y, 1e-6f) << c.what;
        EXPECT_NEAR(hit->distance, 10.4f, 1e-5f) << c.what;
        EXPECT_NEAR(hit->point.x, c.x, 1e-3f) << c.what;
        EXPECT_NEAR(hit->point.z, 0.4f, 1e-6f) << c.what;
        // The normal faces back towards the ray's origin.
        EXPECT_EQ(hit->normal, (Vec3{0, 0, -1})) << c.what;
    }
}

TEST(RayIntersection, MeshPlacementAndDistanceLimit) {
    const Mesh mesh = canvas_quad();
    // Halved and moved right by 100: the quad spans x -45..245.
    auto hit = intersect_mesh(ray_at(-40, 0), mesh, {100, 0, 1}, {0.5f, 0.5f, 1}, unlimited);
    ASSERT_TRUE(hit);
    // Scale applies before the offset: the left edge is at -290 * 0.5 + 100 = -45, so x = -40 is 5
    // units into a width of 290.
    EXPECT_NEAR(hit->texture_coord.x, 5.0f / 290.0f, 1e-6f);
    EXPECT_NEAR(hit->distance, 11.4f, 1e-5f);
    EXPECT_FALSE(intersect_mesh(ray_at(-50, 0), mesh, {100, 0, 1}, {0.5f, 0.5f, 1}, unlimited));
    // The quad is 10.4 away, so limits of 10.3 and 10.5 fall on either side of it.
    EXPECT_FALSE(intersect_mesh(ray_at(0, 0), mesh, {}, {1, 1, 1}, 10.3f));
    EXPECT_TRUE(intersect_mesh(ray_at(0, 0), mesh, {}, {1, 1, 1}, 10.5f));
    // Behind the ray's origin.
    EXPECT_FALSE(intersect_mesh({{0, 0, 5}, {0, 0, 1}}, mesh, {}, {1, 1, 1}, unlimited));
}

TEST(RayIntersection, NearestTriangleWinsAndBrokenMeshesMiss) {
    Mesh two;
    // The farther triangle comes first in the list, so returning the first hit found would fail.
    // Each triangle has a single uv value, which also shows which one supplied the coordinate.
    two.set_vertices({{-1, -1, 5}, {0, 1, 5}, {1, -1, 5}, {-1, -1, 2}, {0, 1, 2}, {1, -1, 2}});
    two.set_uv({{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}});
    two.set_triangles({0, 1, 2, 3, 4, 5});
    auto hit = intersect_mesh(ray_at(0, 0), two, {}, {1, 1, 1}, unlimited);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->triangle_index, 1);
    EXPECT_EQ(hit->texture_coord, (Vec2{1, 1}));

    Mesh empty;
    EXPECT_FALSE(intersect_mesh(ray_at(0, 0), empty, {}, {1, 1, 1}, unlimited));
    two.set_vertices({{0, 0, 0}});  // triangles now point past the vertices
    // Indices past the vertices make the whole mesh a miss instead of being read.
    EXPECT_FALSE(intersect_mesh(ray_at(0, 0), two, {}, {1, 1, 1}, unlimited));
}

TEST(RayIntersection, Boxes) {
    struct Case {
        const char* what;
        Ray ray;
        Vec3 center, size;
        float max_distance;
        bool hit;
        float distance;
    };
    // A size of 2 reaches 1 either side of the centre, so the front face at z = -1 is 9 from the
    // ray's start. Edges are inclusive, even on a box without depth, and a negative size acts like
    // its positive value. A ray that starts inside reports no hit.
    const Case cases[] = {
        {"front face", ray_at(0, 0), {0, 0, 0}, {2, 2, 2}, unlimited, true, 9},
        {"flat box", ray_at(0.5f, -1), {0, 0, 3}, {1, 2, 0}, unlimited, true, 13},
        {"edge of a flat box", ray_at(0.5f, 1), {0, 0, 3}, {1, 2, 0}, unlimited, true, 13},
        {"beside a flat box", ray_at(0.6f, 0), {0, 0, 3}, {1, 2, 0}, unlimited, false, 0},
        {"negative size", ray_at(0, 0), {0, 0, 0}, {-2, -2, -2}, unlimited, true, 9},
        {"too far", ray_at(0, 0), {0, 0, 0}, {2, 2, 2}, 8.9f, false, 0},
        {"behind", ray_at(0, 0), {0, 0, -20}, {2, 2, 2}, unlimited, false, 0},
        {"starting inside", {{0, 0, 0}, {0, 0, 1}}, {0, 0, 0}, {2, 2, 2}, unlimited, false, 0},
        {"sideways ray", {{-10, 0.5f, 0}, {1, 0, 0}}, {0, 0, 0}, {2, 2, 2}, unlimited, true, 9},
    };
    for (const Case& c : cases) {
        auto hit = intersect_box(c.ray, c.center, c.size, c.max_distance);
        ASSERT_EQ(hit.has_value(), c.hit) << c.what;
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
            // Holds because these rays run along an axis and meet a face head on; a slanted ray
            // would give a value above -1.
            EXPECT_NEAR(dot(hit->normal, c.ray.direction), -1.0f, 1e-6f) << c.what;
        }
    }
}

}  // namespace
}  // namespace engine
