#pragma once
// Draws a World's cameras into the screen frame; a service on the World, so cameras can
// draw on demand (Camera::render) and know the screen size.
//
// Wiring, once per run (the runner does this):
//   SceneRenderer scene_renderer;  Physics physics(world);
//   world.set_service<SceneRenderer>(&scene_renderer);  world.set_service<Physics>(&physics);
//   scene_renderer.set_screen_size(w, h);                  // before the first scene loads
//   ... at the end of every frame: scene_renderer.draw(world, frame);

#include <vector>

#include "engine/render/frame_buffer.h"
#include "engine/render/software_renderer.h"

namespace engine {

class Camera;
class World;

class SceneRenderer {
public:
    // The size of the frames to come, in pixels. Cameras use it for their pixel rects before
    // the first frame is drawn; draw() takes the frame's own size from then on.
    void set_screen_size(int width, int height);
    int screen_width() const;
    int screen_height() const;

    // Renders every active, enabled camera by depth (lowest first; equal depths in creation
    // order) into frame, which becomes the screen (it must outlive that use). Pixels no camera
    // draws are opaque black.
    void draw(World& world, FrameBuffer& frame);
    // Renders one camera into the screen now. The screen is the frame of the last draw(), or
    // one of set_screen_size() made here before the first.
    void render_camera(World& world, const Camera& camera);

    // The frame drawn into last (an empty frame before any drawing).
    const FrameBuffer& screen() const { return screen_ ? *screen_ : own_screen_; }

private:
    FrameBuffer& target();
    void collect_items(World& world);

    int width_ = 0;
    int height_ = 0;
    FrameBuffer* screen_ = nullptr;  // not owned: the runner's frame
    FrameBuffer own_screen_;
    SoftwareRenderer renderer_;
    std::vector<DrawItem> items_;
    std::vector<CameraPass> passes_;
};

}  // namespace engine
