/*
 * Converts points between screen pixels and world units, and rects between viewport fractions and
 * pixels. Both point conversions measure from the centre of the pixel rect, where the camera's
 * position appears, and share one scale for x and y. A scale of 0 marks a degenerate view.
 */
#include "engine/render/camera_view.h"

#include <algorithm>

namespace engine {

float CameraView::pixels_per_unit() const {
    if (orthographic_size <= 0.0f || pixel_rect.height <= 0.0f) return 0.0f;
    // A rect 600 pixels high with size 5 shows 10 units, so 60 pixels per unit.
    return pixel_rect.height / (2.0f * orthographic_size);
}

Vec3 CameraView::screen_to_world_point(Vec3 screen) const {
    float ppu = pixels_per_unit();
    // Avoids dividing by zero: each screen point then maps to the camera's own x and y, with its
    // depth kept.
    if (ppu == 0.0f) return {position.x, position.y, position.z + screen.z};
    float cx = pixel_rect.x + pixel_rect.width * 0.5f;
    float cy = pixel_rect.y + pixel_rect.height * 0.5f;
    return {position.x + (screen.x - cx) / ppu, position.y + (screen.y - cy) / ppu, position.z + screen.z};
}

Vec3 CameraView::world_to_screen_point(Vec3 world) const {
    float ppu = pixels_per_unit();
    float cx = pixel_rect.x + pixel_rect.width * 0.5f;
    float cy = pixel_rect.y + pixel_rect.height * 0.5f;
    return {cx + (world.x - position.x) * ppu, cy + (world.y - position.y) * ppu, world.z - position.z};
}

Ray CameraView::screen_point_to_ray(Vec2 screen) const {
    // Passing near_clip as z starts the ray on the near plane, so distances along it count from
    // there, not from the camera.
    return {screen_to_world_point({screen.x, screen.y, near_clip}), {0.0f, 0.0f, 1.0f}};
}

Rect viewport_to_pixel_rect(Rect viewport, int screen_width, int screen_height) {
    float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
    float x1 = std::clamp(viewport.xMax(), 0.0f, 1.0f), y1 = std::clamp(viewport.yMax(), 0.0f, 1.0f);
    float w = static_cast<float>(std::max(screen_width, 0)), h = static_cast<float>(std::max(screen_height, 0));
    // The edges were clamped, not the size: x = -0.25 with width 0.5 leaves 0 to 0.25, or 200 of
    // 800 pixels. A negative width ends as 0.
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

Rect pixel_to_viewport_rect(Rect pixels, int screen_width, int screen_height) {
    if (screen_width <= 0 || screen_height <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    float w = static_cast<float>(screen_width), h = static_cast<float>(screen_height);
    return {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

}  // namespace engine
