#pragma once
// Draws a World's cameras into the screen frame; a service on the World, so cameras can
// draw on demand (Camera::render) and know the screen size.
//
// Wiring, once per run (the runner does this):
//   SceneRenderer scene_renderer;  Physics physics(world);
//   world.set_service<SceneRenderer>(&scene_renderer);  world.set_service<Physics>(&physics);
//   scene_renderer.set_screen_size(w, h);                  // before the first scene loads
//   ... at the end of every frame: if (scene_renderer.draw(world, frame)) present(frame);
//
// Work in proportion to change: draw() compares what it would draw (every camera's settings,
// every renderer's mesh, material, textures and placement) with what it drew last time. When
// nothing differs it draws nothing; otherwise it redraws only the screen rectangles that
// changed (an item's old and new place, or the part of a texture an apply() changed), and the
// pixels come out byte for byte as a full redraw makes them. Camera changes, a new frame, size
// or frame memory (FrameBuffer::generation), World::mark_changed() and an on-demand
// Camera::render() redraw the whole screen.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/material.h"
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
    // order) into frame, which becomes the screen (it must outlive that use, and only this
    // renderer draws into it). Pixels no camera draws are opaque black. Only what changed since
    // the last draw is redrawn; returns false, leaving the frame as it was, when nothing did.
    bool draw(World& world, FrameBuffer& frame);
    // The frame rectangles the last draw() redrew (the whole frame for a full redraw, none when
    // it drew nothing). Backends upload just these.
    const std::vector<PixelRect>& redrawn() const { return redrawn_; }
    // Off: every draw() that finds a change redraws the whole frame (tests compare the two).
    void set_partial_redraws(bool on) { partial_ = on; }
    // Draws everything into frame, as a full redraw, without looking at or keeping any change
    // state and without making frame the screen: a reference picture for comparisons.
    void draw_whole(World& world, FrameBuffer& frame);

    // Renders one camera into the screen now. The screen is the frame of the last draw(), or
    // one of set_screen_size() made here before the first. The next draw() redraws it all.
    void render_camera(World& world, const Camera& camera);

    // Bytes the renderer's sampling maps hold (diagnostics; see sampling_maps.h).
    std::size_t map_bytes() const { return renderer_.map_bytes(); }

    // The frame drawn into last (an empty frame before any drawing).
    const FrameBuffer& screen() const { return screen_ ? *screen_ : own_screen_; }

private:
    // What a texture slot looked like when drawn.
    struct Slot {
        const Texture2D* texture = nullptr;
        std::uint64_t version = 0;
        FilterMode filter = FilterMode::Point;
        WrapMode wrap = WrapMode::Clamp;
        TextureFormat format = TextureFormat::RGBA32;
        int width = 0, height = 0;
        bool same_but_version(const Slot& o) const {
            return texture == o.texture && filter == o.filter && wrap == o.wrap && format == o.format &&
                   width == o.width && height == o.height;
        }
    };
    // What one renderer drew, and where.
    struct Drawn {
        const void* source = nullptr;
        const Mesh* mesh = nullptr;
        std::uint64_t mesh_version = 0;
        const Material* material = nullptr;
        Shader shader = Shader::Textured;
        Color color;
        Slot slots[2];
        Vec3 position, scale;
        int layer = 0, sorting_order = 0;
        bool clipped = false;
        Rect clip;
        PixelRect bounds;  // on screen, every camera that draws it together
    };

    FrameBuffer& target();
    void collect_items(World& world);
    Drawn describe(const DrawItem& item) const;
    PixelRect bounds_of(const DrawItem& item) const;
    // The screen part of item showing texels `changed` of the texture in slot; its whole
    // bounds when the mapping is not a plain stretch of the texture over a rectangle.
    PixelRect changed_part(const DrawItem& item, const Drawn& now, int slot, PixelRect changed) const;
    // Compares with the last draw; fills dirty_ and returns false when a full redraw is due.
    bool find_changes();
    void add_dirty(PixelRect r);
    void paint(FrameBuffer& frame, const PixelRect* only);

    int width_ = 0;
    int height_ = 0;
    FrameBuffer* screen_ = nullptr;  // not owned: the runner's frame
    FrameBuffer own_screen_;
    SoftwareRenderer renderer_;
    std::vector<DrawItem> items_;
    std::vector<CameraPass> passes_;
    std::vector<Drawn> drawn_, drawing_;       // last draw, this draw
    std::vector<CameraPass> drawn_passes_;
    std::unordered_map<const void*, std::size_t> drawn_index_;  // only when the lists differ
    std::vector<bool> seen_;
    std::vector<PixelRect> dirty_;
    std::vector<PixelRect> redrawn_;
    const FrameBuffer* drawn_frame_ = nullptr;
    std::uint64_t drawn_generation_ = 0;  // the frame's memory and size when drawn (0: never)
    bool frame_touched_ = true;  // drawn into outside draw(), or never drawn
    bool partial_ = true;
};

}  // namespace engine
