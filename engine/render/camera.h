#pragma once
// An orthographic camera on a scene object. It looks along +z from its object's world
// position, with y up; see camera_view.h for the maths. Active, enabled cameras are drawn
// every frame by the SceneRenderer in order of depth (lowest first).
//
// Scene fields: orthographicSize, rect ([x, y, width, height] as fractions of the screen,
// origin bottom left), nearClipPlane, farClipPlane, depth, cullingMask (bits of the layers it
// draws; -1 = all), clearFlags ("solidColor", "depth", "nothing"), backgroundColor.
// Described method: Render.

#include <cstdint>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/camera_view.h"
#include "engine/render/software_renderer.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* class_name = "Camera";
    static void describe(ClassBuilder<Camera>& c);

    float orthographic_size = 5.0f;  // half the view height in world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    float depth = 0.0f;
    std::int32_t culling_mask = -1;
    ClearFlags clear_flags = ClearFlags::SolidColor;
    Color background_color{0.0f, 0.0f, 0.0f, 1.0f};

    // The part of the screen it draws to, in pixels: rect times the screen size (the
    // SceneRenderer service's; a zero rect without one).
    Rect pixel_rect() const;
    // Sets rect from a pixel rectangle of the current screen.
    void set_pixel_rect(Rect pixels);
    int pixel_width() const;
    int pixel_height() const;
    float aspect() const { return view().aspect(); }

    // Screen pixels (origin bottom left; z = distance in front of the camera) to world space.
    Vec3 screen_to_world_point(Vec3 screen) const;
    Vec3 world_to_screen_point(Vec3 world) const;
    // The ray from the near plane through a screen point, pointing along +z.
    Ray screen_point_to_ray(Vec2 screen) const;

    // Draws this camera into the screen frame now, whatever its depth (as at the end of a
    // frame). Logs a warning and draws nothing without a SceneRenderer service.
    void render();
    void Render() { render(); }

    // The camera's maths and drawing settings as they are now.
    CameraView view() const;
    CameraPass pass() const;
};

}  // namespace engine
