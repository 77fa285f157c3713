/*
 * Turns a camera's authored fields into the values used for drawing and for mapping points. The
 * screen size is asked of the world's SceneRenderer service at each call, so pixel results follow
 * a resized screen without being stored. view() gathers position, pixel rect and clip distances;
 * the point and ray conversions and pass() build on it, while render() hands the camera itself to
 * the renderer.
 */
#include "engine/render/camera.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"

namespace engine {

// [x, y, width, height], as camera rects are authored.
template <> struct FieldCodec<Rect> {
    // out is assigned only after the whole list was read, so a failed read leaves the previous
    // rect in place.
    static bool read(FieldReader& r, Rect& out) {
        float v[4];
        if (!read_number_list(r, v, 4, 4, "a rectangle [x, y, width, height]")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

void Camera::describe(ClassBuilder<Camera>& c) {
    // These strings are the keys scene files use. Renaming a C++ member leaves scenes readable;
    // renaming a string does not.
    c.field("orthographicSize", &Camera::orthographic_size)
        .field("rect", &Camera::rect)
        .field("nearClipPlane", &Camera::near_clip_plane)
        .field("farClipPlane", &Camera::far_clip_plane)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::culling_mask)
        .field("clearFlags", &Camera::clear_flags,
               {{"solidColor", ClearFlags::SolidColor}, {"depth", ClearFlags::Depth}, {"nothing", ClearFlags::Nothing}})
        .field("backgroundColor", &Camera::background_color)
        .method("Render", &Camera::Render);
}

namespace {

struct ScreenSize {
    int width = 0, height = 0;
};

ScreenSize screen_of(const Camera& camera) {
    const SceneRenderer* renderer = camera.world().service<SceneRenderer>();
    if (!renderer) return {};
    return {renderer->screen_width(), renderer->screen_height()};
}

}  // namespace

Rect Camera::pixel_rect() const {
    ScreenSize s = screen_of(*this);
    return viewport_to_pixel_rect(rect, s.width, s.height);
}

// Without a renderer the size is 0 x 0, so rect is overwritten with the full viewport rather than
// kept. Pixels beyond the screen are stored unclipped; pixel_rect() clips them when it is read.
void Camera::set_pixel_rect(Rect pixels) {
    ScreenSize s = screen_of(*this);
    rect = pixel_to_viewport_rect(pixels, s.width, s.height);
}

// The cast drops the fraction: 0.3 of a 1366 pixel screen is 409.8 and gives 409.
int Camera::pixel_width() const { return static_cast<int>(pixel_rect().width); }
int Camera::pixel_height() const { return static_cast<int>(pixel_rect().height); }

CameraView Camera::view() const {
    CameraView v;
    v.position = object().position();
    v.orthographic_size = orthographic_size;
    v.pixel_rect = pixel_rect();
    v.near_clip = near_clip_plane;
    v.far_clip = far_clip_plane;
    return v;
}

CameraPass Camera::pass() const {
    CameraPass p;
    p.view = view();
    p.clear_flags = clear_flags;
    p.clear_color = background_color;
    // The default -1 becomes 0xFFFFFFFF, with all 32 layer bits set.
    p.culling_mask = static_cast<std::uint32_t>(culling_mask);
    p.depth = depth;
    return p;
}

// Each of these three builds a fresh view and looks the renderer up again; to convert many points,
// take view() once and use that.
Vec3 Camera::screen_to_world_point(Vec3 screen) const { return view().screen_to_world_point(screen); }
Vec3 Camera::world_to_screen_point(Vec3 world_point) const { return view().world_to_screen_point(world_point); }
Ray Camera::screen_point_to_ray(Vec2 screen) const { return view().screen_point_to_ray(screen); }

void Camera::render() {
    SceneRenderer* renderer = world().service<SceneRenderer>();
    if (!renderer) {
        log::warning("Camera '", object().name(), "': no scene renderer to draw with");
        return;
    }
    renderer->render_camera(world(), *this);
}

}  // namespace engine
