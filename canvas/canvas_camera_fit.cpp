#include "canvas/canvas_camera_fit.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"

namespace chromble {

void CanvasCameraFit::describe(engine::ClassBuilder<CanvasCameraFit>& c) {
    c.field("pictureWidth", &CanvasCameraFit::pictureWidth)
        .field("pictureHeight", &CanvasCameraFit::pictureHeight)
        .field("canvas", &CanvasCameraFit::canvas)
        .method("Fit", &CanvasCameraFit::Fit);
}

void CanvasCameraFit::Fit() {
    engine::Camera* camera = object().get_component<engine::Camera>();
    if (!camera) {
        if (!warned_) engine::log::warning("CanvasCameraFit: no Camera on '", object().name(), "' to fit");
        warned_ = true;
        return;
    }
    const engine::SceneRenderer* renderer = world().service<engine::SceneRenderer>();
    if (!renderer || renderer->screen_width() <= 0 || renderer->screen_height() <= 0) return;
    if (!(pictureWidth > 0.0f) || !(pictureHeight > 0.0f)) return;

    const engine::Vec2 adjust = canvas ? canvas->ScaledCanvasSizeAdjust() : engine::Vec2{};
    const float screen_w = static_cast<float>(renderer->screen_width());
    const float screen_h = static_cast<float>(renderer->screen_height());
    const float gap = -adjust.x;  // screen pixels of the view right of the quad
    const float margin = std::max(gap, 0.0f);
    // Full height where the picture and its gap fit across; on a narrower screen, as wide as
    // fits with the gap's width on both sides, centred vertically too.
    const float picture_w = std::max(std::min(screen_h * pictureWidth / pictureHeight, screen_w - 2.0f * margin), 1.0f);
    const float h = picture_w * pictureHeight / pictureWidth;
    const float w = std::max(picture_w + gap, 1.0f);
    camera->set_pixel_rect({(screen_w - picture_w) * 0.5f, (screen_h - h) * 0.5f, w, h});

    if (!based_) {
        based_ = true;
        basePosition_ = object().position();
        baseWidthPerHeight_ = w / h;
        baseHeight_ = h;
        return;
    }
    // The quad keeps the world size it was built with; the view's left edge (and bottom edge,
    // when the quad was moved up) must stay on it as the window's shape changes.
    const float size = camera->orthographic_size;
    engine::Vec3 p = basePosition_;
    p.x += size * (w / h - baseWidthPerHeight_);
    p.y -= 2.0f * size * adjust.y * (1.0f / h - 1.0f / baseHeight_);
    object().set_position(p);
}

}  // namespace chromble
