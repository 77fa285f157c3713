#include "engine/render/scene_renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

void SceneRenderer::set_screen_size(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

int SceneRenderer::screen_width() const { return screen_ && !screen_->empty() ? screen_->width() : width_; }
int SceneRenderer::screen_height() const { return screen_ && !screen_->empty() ? screen_->height() : height_; }

FrameBuffer& SceneRenderer::target() {
    if (screen_) return *screen_;
    if (own_screen_.width() != width_ || own_screen_.height() != height_) own_screen_.resize(width_, height_);
    return own_screen_;
}

void SceneRenderer::collect_items(World& world) {
    items_.clear();
    world.for_each<Renderer>([&](Renderer& r) {
        DrawItem item;
        if (r.active_and_enabled() && r.draw_item(item)) items_.push_back(item);
    });
}

void SceneRenderer::draw(World& world, FrameBuffer& frame) {
    screen_ = &frame;
    width_ = frame.width();
    height_ = frame.height();
    passes_.clear();
    world.for_each<Camera>([&](Camera& camera) {
        if (camera.active_and_enabled()) passes_.push_back(camera.pass());
    });
    collect_items(world);
    // Start from opaque black, so that no pixel of an earlier frame survives where no camera
    // draws, unless the first camera clears the whole frame anyway.
    auto first = std::min_element(passes_.begin(), passes_.end(),
                                  [](const CameraPass& a, const CameraPass& b) { return a.depth < b.depth; });
    const bool covered = first != passes_.end() && first->clear_flags == ClearFlags::SolidColor &&
                         first->view.pixel_rect == Rect(0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height()));
    if (!covered) frame.clear({0, 0, 0, 255});
    renderer_.render(frame, passes_, items_);
}

void SceneRenderer::render_camera(World& world, const Camera& camera) {
    FrameBuffer& frame = target();
    collect_items(world);
    CameraPass pass = camera.pass();
    renderer_.render_camera(frame, pass, items_);
}

}  // namespace engine
