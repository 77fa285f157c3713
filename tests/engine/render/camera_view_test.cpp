/*
 * Checks the arithmetic between screen pixels and world units for an orthographic view. A screen
 * point is taken relative to the centre of the pixel rect, divided by the pixels per unit and
 * added to the camera position, while its z is added as a depth. The remaining tests cover rays,
 * conversion between viewport and pixel rects, and sizes of zero.
 */
#include "engine/render/camera_view.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void expect_near(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(CameraView, ScreenToWorldWithAPixelRect) {
    // The right half of a 1280 x 800 screen: 640 x 800 pixels, 2 * 400 world units high.
    CameraView view;
    view.position = {10, 20, -5};
    view.orthographic_size = 400;
    view.pixel_rect = {640, 0, 640, 800};
    // 800 pixels over 2 * 400 units gives 1, and 640 / 800 gives the aspect of 0.8.
    EXPECT_FLOAT_EQ(view.pixels_per_unit(), 1.0f);
    EXPECT_FLOAT_EQ(view.aspect(), 0.8f);

    struct Case {
        const char* what;
        Vec3 screen, world;
    };
    // For the bottom left, x is 10 + (640 - 960) = -310 and y is 20 + (0 - 400) = -380. The last
    // point lies outside the rect and is still converted, not clamped.
    const Case cases[] = {
        {"centre of the rect", {960, 400, 0}, {10, 20, -5}},
        {"bottom left of the rect", {640, 0, 0}, {-310, -380, -5}},
        {"top right of the rect", {1280, 800, 1}, {330, 420, -4}},
        {"left of the rect", {0, 400, 10.5f}, {-950, 20, 5.5f}},
    };
    for (const Case& c : cases) {
        expect_near(view.screen_to_world_point(c.screen), c.world, c.what);
        expect_near(view.world_to_screen_point(c.world), c.screen, c.what);
    }
}

TEST(CameraView, OrthographicSizeIsHalfTheViewHeight) {
    CameraView view;
    view.orthographic_size = 1.0f;
    view.pixel_rect = {0, 0, 1280, 800};
    // 800 pixels show 2 units, so 400 pixels make one: (1280 - 640) / 400 = 1.6 to the right edge.
    expect_near(view.screen_to_world_point({640, 800, 0}), {0, 1, 0}, "top edge");
    expect_near(view.screen_to_world_point({1280, 400, 0}), {1.6f, 0, 0}, "right edge follows the aspect");
}

TEST(CameraView, ScreenRaysStartOnTheNearPlaneAndLookAlongZ) {
    CameraView view;
    view.position = {0, 0, -10};
    view.orthographic_size = 4;
    view.pixel_rect = {0, 0, 8, 8};
    view.near_clip = 0.3f;
    Ray ray = view.screen_point_to_ray({6, 2});
    // One pixel per unit here, so x is 6 - 4 and y is 2 - 4; z is -10 + 0.3.
    expect_near(ray.origin, {2, -2, -9.7f}, "origin");
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
}

TEST(CameraView, ViewportAndPixelRects) {
    EXPECT_EQ(viewport_to_pixel_rect({0.5f, 0, 0.5f, 1}, 1280, 800), (Rect{640, 0, 640, 800}));
    EXPECT_EQ(viewport_to_pixel_rect({-0.5f, 0.5f, 1, 1}, 100, 200), (Rect{0, 100, 50, 100}));  // clipped to the screen
    // Both edges, at 200 and 300 pixels, are clamped to 100, which leaves a rect of zero width.
    EXPECT_EQ(viewport_to_pixel_rect({2, 0, 1, 1}, 100, 100), (Rect{100, 0, 0, 100}));
    EXPECT_EQ(pixel_to_viewport_rect({640, 0, 640, 800}, 1280, 800), (Rect{0.5f, 0, 0.5f, 1}));
    // A screen without size gives the full viewport, as there is nothing to divide by.
    EXPECT_EQ(pixel_to_viewport_rect({1, 2, 3, 4}, 0, 0), (Rect{0, 0, 1, 1}));
}

TEST(CameraView, DegenerateViewsDoNotDivideByZero) {
    CameraView view;
    view.orthographic_size = 0;
    view.pixel_rect = {0, 0, 100, 100};
    Vec3 w = view.screen_to_world_point({50, 50, 2});
    // With no view height x and y fall back to the camera position, but the depth still counts.
    EXPECT_EQ(w, (Vec3{0, 0, 2}));
    view.orthographic_size = 1;
    view.pixel_rect = {0, 0, 0, 0};
    EXPECT_EQ(view.pixels_per_unit(), 0.0f);
    EXPECT_EQ(view.aspect(), 1.0f);
}

}  // namespace
}  // namespace engine
