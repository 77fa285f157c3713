#pragma once
// Orthographic camera maths, independent of scene objects.
//
// A camera at `position` looks along +z with y up. The view is 2 * orthographic_size world
// units high; its width follows the aspect of the pixel rect, so one world unit is
// pixel_rect.height / (2 * orthographic_size) pixels in both directions. Screen points are in
// pixels with the origin at the bottom left of the screen (not of the pixel rect); a screen
// point's z is the distance in front of the camera in world units.

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/ray.h"

namespace engine {

struct CameraView {
    Vec3 position;
    float orthographic_size = 5.0f;  // half the view height in world units; must be > 0
    Rect pixel_rect;                 // the part of the screen drawn to, in pixels
    float near_clip = 0.3f;          // nearest drawn distance in front of the camera
    float far_clip = 1000.0f;        // farthest drawn distance

    float aspect() const { return pixel_rect.height > 0.0f ? pixel_rect.width / pixel_rect.height : 1.0f; }
    // Screen pixels per world unit; 0 when the view is degenerate.
    float pixels_per_unit() const;

    // Screen point (pixels, z = distance in front) to world space.
    Vec3 screen_to_world_point(Vec3 screen) const;
    // World point to screen pixels; z is the distance in front of the camera.
    Vec3 world_to_screen_point(Vec3 world) const;
    // The ray through a screen point: from the near plane, along +z.
    Ray screen_point_to_ray(Vec2 screen) const;
};

// The pixel rect of a normalised viewport rect (0..1 of the screen, origin bottom left) on a
// screen of screen_width x screen_height pixels. The viewport is clipped to 0..1 first.
Rect viewport_to_pixel_rect(Rect viewport, int screen_width, int screen_height);
// The inverse: a pixel rect as a fraction of the screen (unclipped). A zero-sized screen gives
// the full viewport (0, 0, 1, 1).
Rect pixel_to_viewport_rect(Rect pixels, int screen_width, int screen_height);

}  // namespace engine
