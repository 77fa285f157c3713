#pragma once
// Draws textured triangle meshes into a FrameBuffer through orthographic cameras, on the CPU.
//
// Per camera: its pixel rect is cleared by its clear flags, then every item whose layer is in
// the camera's culling mask is drawn, ordered by sorting_order (lower first) and then from
// far to near (larger distance along +z first); items that tie keep their given order. There
// is no depth buffer: translucent and opaque pixels alike are blended straight-alpha "over"
// in that order. Triangles are drawn from both sides; a pixel is covered when its centre is
// inside (shared edges belong to exactly one triangle), and only the part between the near
// and far clip distances is drawn.
//
// Pairs of triangles that form a screen-aligned rectangle (the usual quad) are drawn as one
// rectangle of row spans; unscaled point-sampled opaque textures are copied row by row, and
// textures stretched along the screen's axes sample through maps made once per placement.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/camera_view.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/sampling_maps.h"
#include "engine/render/span_shading.h"

namespace engine {

class Mesh;
class Material;

namespace render_detail {
struct ScreenVertex {
    double x, y, depth, u, v;  // pixels, distance in front of the camera, texture coordinate
};
}  // namespace render_detail

// What a camera does to its pixel rect before drawing. Depth clears nothing here (there is
// no depth buffer) and is kept for scene files that name it.
enum class ClearFlags { SolidColor, Depth, Nothing };

struct DrawItem {
    const Mesh* mesh = nullptr;          // skipped when null or without triangles
    const Material* material = nullptr;  // skipped when null
    Vec3 position;                       // vertex v is drawn at position + scale * v
    Vec3 scale{1.0f, 1.0f, 1.0f};
    int layer = 0;                       // 0..31, tested against the culling mask
    int sorting_order = 0;
    // When set, only the part inside clip (world x/y; a scroll list's window) is drawn.
    bool clipped = false;
    Rect clip;
    const void* source = nullptr;        // who asked for it (the SceneRenderer's change tracking)
};

struct CameraPass {
    CameraView view;
    ClearFlags clear_flags = ClearFlags::SolidColor;
    Color clear_color{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t culling_mask = 0xFFFFFFFFu;  // bit n set: layer n is drawn
    float depth = 0.0f;                        // cameras render in increasing depth
};

class SoftwareRenderer {
public:
    struct Options {
        // Draw screen-aligned triangle pairs as rectangles. Off, every triangle is rasterised
        // on its own (the picture is the same; tests compare the two).
        bool detect_quads = true;
        // Sample such rectangles, when their texture follows the screen's axes, through
        // column and row maps kept between frames (sampling_maps.h). Off, they sample per
        // pixel (the picture is the same; tests compare the two).
        bool sampling_maps = true;
    };

    SoftwareRenderer() = default;
    explicit SoftwareRenderer(Options options) : options_(options) {}

    // Renders one camera into frame (see the top of this file). Nothing is drawn outside the
    // camera's pixel rect or the frame, nor outside `only` when given: those pixels come out
    // byte for byte as a whole render makes them, and the rest of the frame is left alone.
    void render_camera(FrameBuffer& frame, const CameraPass& camera, std::span<const DrawItem> items,
                       std::optional<PixelRect> only = std::nullopt);
    // Renders every camera, lowest depth first; cameras of equal depth keep their order.
    void render(FrameBuffer& frame, std::span<const CameraPass> cameras, std::span<const DrawItem> items,
                std::optional<PixelRect> only = std::nullopt);
    // The pixels a camera draws in a frame: its pixel rect rounded, within the frame.
    static PixelRect camera_pixels(const FrameBuffer& frame, const CameraPass& camera);

    // What the last render_camera drew, for benchmarks and diagnostics.
    struct Counters {
        int items = 0;
        int rectangles = 0;
        int triangles = 0;
        int mapped = 0;     // rectangles drawn from sampling maps
        int maps_made = 0;  // of those, rectangles whose maps were made or remade
    };
    const Counters& counters() const { return counters_; }

    // Drops the sampling maps of every renderer (DrawItem::source) not among items: those
    // that went. Called with each frame's items; the same items again cost one comparison.
    void keep_maps_of(std::span<const DrawItem> items);
    // Bytes the sampling maps hold.
    std::size_t map_bytes() const { return maps_.bytes(); }

private:
    struct Scissor {
        int x0, y0, x1, y1;
    };
    void draw_item(FrameBuffer& frame, const CameraPass& camera, const Scissor& scissor, const DrawItem& item);

    Options options_;
    Counters counters_;
    PixelRect draw_;  // the pixels the current camera writes
    std::vector<std::size_t> order_;
    std::vector<std::size_t> by_depth_;  // camera order of one frame, kept to spare an allocation
    std::vector<render_detail::ScreenVertex> screen_;  // the item being drawn
    render_detail::SpanScratch scratch_;
    render_detail::MapCache maps_;
    std::vector<const void*> sources_;  // keep_maps_of's list, kept to spare an allocation
};

}  // namespace engine
