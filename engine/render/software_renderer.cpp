#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/span_shading.h"

namespace engine {

namespace {

using render_detail::Plane;
using render_detail::RectangleMapping;
using render_detail::RectangleMaps;
using render_detail::Span;
using render_detail::SpanMaterial;

using render_detail::ScreenVertex;

Plane plane_through(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, double ScreenVertex::*value) {
    double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    double d1 = b.*value - a.*value, d2 = c.*value - a.*value;
    Plane p;
    p.ddx = (d1 * (c.y - a.y) - d2 * (b.y - a.y)) / det;
    p.ddy = (d2 * (b.x - a.x) - d1 * (c.x - a.x)) / det;
    p.at_origin = a.*value - p.ddx * a.x - p.ddy * a.y;
    return p;
}

struct Planes {
    Plane u, v, depth;
};

Planes planes_through(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return {plane_through(a, b, c, &ScreenVertex::u), plane_through(a, b, c, &ScreenVertex::v),
            plane_through(a, b, c, &ScreenVertex::depth)};
}

// Clamps a double to the int range before converting, so wild coordinates cannot overflow.
int clamp_to_int(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); }

// First pixel whose centre is at or after the coordinate.
int first_pixel_at_or_after(double coordinate) { return clamp_to_int(std::ceil(coordinate - 0.5)); }
// Last pixel whose centre is at or before the coordinate.
int last_pixel_at_or_before(double coordinate) { return clamp_to_int(std::floor(coordinate - 0.5)); }

struct Bounds {
    int x0, y0, x1, y1;
};

struct DrawContext {
    FrameBuffer& frame;
    const SpanMaterial& material;
    render_detail::SpanScratch& scratch;
    float near_clip, far_clip;
    Bounds draw;  // the pixels written: the camera's rect, or the part of it being redrawn
    render_detail::MapCache* maps;  // null: every rectangle samples per pixel
    const void* source;             // whose rectangles' maps to use
    SoftwareRenderer::Counters& counters;
};

// Emits the part of row y between x0 and x1 (exclusive) that lies between the clip distances.
// The run is sampled from its own start, whatever part of it ctx.draw lets through.
void emit_span(DrawContext& ctx, const Planes& p, bool needs_depth_clip, int y, int x0, int x1) {
    if (x0 >= x1 || y < ctx.draw.y0 || y >= ctx.draw.y1) return;
    const double yc = y + 0.5;
    if (needs_depth_clip) {
        const double d0 = p.depth.at(0.5, yc), step = p.depth.ddx;  // depth at pixel x is d0 + step * x
        if (step == 0.0) {
            if (d0 < ctx.near_clip || d0 > ctx.far_clip) return;
        } else {
            double a = (ctx.near_clip - d0) / step, b = (ctx.far_clip - d0) / step;
            if (a > b) std::swap(a, b);
            x0 = std::max(x0, clamp_to_int(std::ceil(a)));
            x1 = std::min(x1, clamp_to_int(std::floor(b)) + 1);
            if (x0 >= x1) return;
        }
    }
    const int drawn0 = std::max(x0, ctx.draw.x0), drawn1 = std::min(x1, ctx.draw.x1);
    if (drawn0 >= drawn1) return;
    const double xc = x0 + 0.5;
    Span s;
    s.y = y;
    s.x0 = drawn0;
    s.x1 = drawn1;
    s.skip = drawn0 - x0;
    s.length = x1 - x0;
    s.u = p.u.at(xc, yc);
    s.v = p.v.at(xc, yc);
    s.dudx = p.u.ddx;
    s.dvdx = p.v.ddx;
    render_detail::shade_span(ctx.frame, ctx.material, s, ctx.scratch);
}

// rectangle: its place among the rectangles of the item, which keeps its sampling maps.
void draw_rectangle(DrawContext& ctx, const Bounds& clip, const Planes& p, bool depth_clip, double xmin, double ymin,
                    double xmax, double ymax, int rectangle) {
    // Centres in [min, max): the left and bottom edges are inside, as in draw_triangle.
    const int x0 = std::max(clip.x0, first_pixel_at_or_after(xmin));
    const int x1 = std::min(clip.x1, first_pixel_at_or_after(xmax));
    const int rows0 = std::max(clip.y0, first_pixel_at_or_after(ymin));
    const int rows1 = std::min(clip.y1, first_pixel_at_or_after(ymax));
    const int y0 = std::max(rows0, ctx.draw.y0), y1 = std::min(rows1, ctx.draw.y1);
    const int drawn0 = std::max(x0, ctx.draw.x0), drawn1 = std::min(x1, ctx.draw.x1);
    if (y0 >= y1 || drawn0 >= drawn1) return;
    // Without depth clipping every row is the same run: its texels can come from maps (see
    // sampling_maps.h), kept for the whole rectangle whatever part of it is redrawn.
    const RectangleMapping mapping{p.u, p.v, x0, x1, rows0, rows1};
    if (ctx.maps && !depth_clip && RectangleMaps::suits(mapping, ctx.material)) {
        RectangleMaps& maps = ctx.maps->of(ctx.source, rectangle);
        if (maps.fit(mapping, ctx.material)) ++ctx.counters.maps_made;
        ++ctx.counters.mapped;
        for (int y = y0; y < y1; ++y)
            render_detail::shade_mapped(ctx.frame, ctx.material, maps, y, drawn0, drawn1, ctx.scratch);
        return;
    }
    for (int y = y0; y < y1; ++y) emit_span(ctx, p, depth_clip, y, x0, x1);
}

void draw_triangle(DrawContext& ctx, const Bounds& clip, const ScreenVertex& a, const ScreenVertex& b,
                   const ScreenVertex& c, bool depth_clip) {
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(det) > 1e-12)) return;  // degenerate, seen edge-on, or not a number
    const double orientation = det > 0.0 ? 1.0 : -1.0;
    const Planes planes = planes_through(a, b, c);

    // Each edge is the line through its two vertices taken in a fixed order (lower y first,
    // then lower x), so that an edge shared by two triangles is computed identically in both
    // and the tie rule gives its pixels to exactly one of them. Inside is
    // A (x - p.x) + B (y - p.y) >= 0, with A and B flipped to the triangle's orientation.
    struct Edge {
        const ScreenVertex* p;
        double line_A, line_B;  // in the fixed vertex order, the same in both triangles
        double A, B;            // flipped to this triangle's orientation
        bool inclusive;
    };
    auto edge = [&](const ScreenVertex& i, const ScreenVertex& j) {
        const bool swapped = j.y < i.y || (j.y == i.y && j.x < i.x);
        const ScreenVertex& p = swapped ? j : i;
        const ScreenVertex& q = swapped ? i : j;
        const double sign = swapped ? -orientation : orientation;
        Edge e{&p, p.y - q.y, q.x - p.x, 0.0, 0.0, false};
        e.A = e.line_A * sign;
        e.B = e.line_B * sign;
        e.inclusive = e.A > 0.0 || (e.A == 0.0 && e.B > 0.0);
        return e;
    };
    const Edge edges[3] = {edge(a, b), edge(b, c), edge(c, a)};

    const double ymin = std::min({a.y, b.y, c.y}), ymax = std::max({a.y, b.y, c.y});
    const double xmin = std::min({a.x, b.x, c.x}), xmax = std::max({a.x, b.x, c.x});
    const int row0 = std::max({clip.y0, ctx.draw.y0, first_pixel_at_or_after(ymin)});
    const int row1 = std::min({clip.y1, ctx.draw.y1, last_pixel_at_or_before(ymax) + 1});
    const int col0 = std::max(clip.x0, first_pixel_at_or_after(xmin));
    const int col1 = std::min(clip.x1, last_pixel_at_or_before(xmax) + 1);

    for (int y = row0; y < row1; ++y) {
        const double yc = y + 0.5;
        int x0 = col0, x1 = col1;
        for (const Edge& e : edges) {
            const double dy = yc - e.p->y;
            if (e.A == 0.0) {
                const double side = e.B * dy;
                if (e.inclusive ? side < 0.0 : side <= 0.0) x1 = x0;
                continue;
            }
            // Where the edge crosses the row.
            const double shift = -(e.line_B * dy) / e.line_A;
            // Pixel x has its centre at x + 0.5: inside when x >= bound (A > 0) or x <= bound
            // (A < 0), strictly for edges that are not inclusive.
            const double bound = e.p->x + shift - 0.5;
            if (e.A > 0.0) {
                x0 = std::max(x0, e.inclusive ? clamp_to_int(std::ceil(bound)) : clamp_to_int(std::floor(bound)) + 1);
            } else {
                x1 = std::min(x1, (e.inclusive ? clamp_to_int(std::floor(bound)) : clamp_to_int(std::ceil(bound)) - 1) + 1);
            }
        }
        emit_span(ctx, planes, depth_clip, y, x0, x1);
    }
}

bool within(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// The two triangles, given as vertex indices, form a screen-aligned rectangle split along a
// diagonal with one consistent uv mapping: fills the bounds and returns true.
bool as_rectangle(const int* t0, const int* t1, const std::vector<ScreenVertex>& v, double& xmin, double& ymin,
                  double& xmax, double& ymax) {
    int shared[2], shared_count = 0, own1 = -1;
    for (int i = 0; i < 3; ++i) {
        bool found = false;
        for (int j = 0; j < 3; ++j) found = found || t1[i] == t0[j];
        if (found) {
            if (shared_count == 2) return false;
            shared[shared_count++] = t1[i];
        } else {
            own1 = t1[i];
        }
    }
    if (shared_count != 2 || own1 < 0) return false;
    int own0 = -1;
    for (int j = 0; j < 3; ++j) {
        if (t0[j] != shared[0] && t0[j] != shared[1]) own0 = t0[j];
    }
    if (own0 < 0) return false;
    const ScreenVertex &s0 = v[static_cast<std::size_t>(shared[0])], &s1 = v[static_cast<std::size_t>(shared[1])];
    const ScreenVertex &o0 = v[static_cast<std::size_t>(own0)], &o1 = v[static_cast<std::size_t>(own1)];
    constexpr double tol = 1e-7;  // pixels
    // The shared edge is a diagonal: the other two corners take its x and y crosswise.
    bool crosswise = (within(o0.x, s0.x, tol) && within(o0.y, s1.y, tol) && within(o1.x, s1.x, tol) &&
                      within(o1.y, s0.y, tol)) ||
                     (within(o0.x, s1.x, tol) && within(o0.y, s0.y, tol) && within(o1.x, s0.x, tol) &&
                      within(o1.y, s1.y, tol));
    if (!crosswise || within(s0.x, s1.x, tol) || within(s0.y, s1.y, tol)) return false;
    // uv and depth of the fourth corner must lie on the plane of the first triangle.
    const double uv_tol = 1e-9, depth_tol = 1e-6;
    if (!within(o1.u, s0.u + s1.u - o0.u, uv_tol) || !within(o1.v, s0.v + s1.v - o0.v, uv_tol) ||
        !within(o1.depth, s0.depth + s1.depth - o0.depth, depth_tol)) {
        return false;
    }
    xmin = std::min(s0.x, s1.x);
    xmax = std::max(s0.x, s1.x);
    ymin = std::min(s0.y, s1.y);
    ymax = std::max(s0.y, s1.y);
    return true;
}

}  // namespace

void SoftwareRenderer::render(FrameBuffer& frame, std::span<const CameraPass> cameras, std::span<const DrawItem> items,
                              std::optional<PixelRect> only) {
    by_depth_.resize(cameras.size());
    std::iota(by_depth_.begin(), by_depth_.end(), std::size_t{0});
    std::stable_sort(by_depth_.begin(), by_depth_.end(),
                     [&](std::size_t a, std::size_t b) { return cameras[a].depth < cameras[b].depth; });
    for (std::size_t i : by_depth_) render_camera(frame, cameras[i], items, only);
}

PixelRect SoftwareRenderer::camera_pixels(const FrameBuffer& frame, const CameraPass& camera) {
    const Rect& r = camera.view.pixel_rect;
    return {std::max(0, clamp_to_int(std::round(r.x))), std::max(0, clamp_to_int(std::round(r.y))),
            std::min(frame.width(), clamp_to_int(std::round(r.xMax()))),
            std::min(frame.height(), clamp_to_int(std::round(r.yMax())))};
}

void SoftwareRenderer::render_camera(FrameBuffer& frame, const CameraPass& camera, std::span<const DrawItem> items,
                                     std::optional<PixelRect> only) {
    counters_ = {};
    const PixelRect pixels = camera_pixels(frame, camera);
    const Scissor scissor{pixels.x0, pixels.y0, pixels.x1, pixels.y1};
    if (pixels.empty()) return;
    const PixelRect drawn = only ? pixels.intersected(*only) : pixels;
    if (drawn.empty()) return;
    draw_ = drawn;

    if (camera.clear_flags == ClearFlags::SolidColor) {
        frame.fill_rect(drawn.x0, drawn.y0, drawn.width(), drawn.height(), round_to_color32(camera.clear_color));
    }
    if (camera.view.pixels_per_unit() <= 0.0f) return;

    order_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || !item.material || item.mesh->triangles().empty()) continue;
        if (item.layer < 0 || item.layer > 31 || !(camera.culling_mask & (1u << item.layer))) continue;
        order_.push_back(i);
    }
    const float camera_z = camera.view.position.z;
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const DrawItem &ia = items[a], &ib = items[b];
        if (ia.sorting_order != ib.sorting_order) return ia.sorting_order < ib.sorting_order;
        return ia.position.z - camera_z > ib.position.z - camera_z;
    });
    for (std::size_t i : order_) draw_item(frame, camera, scissor, items[i]);
}

void SoftwareRenderer::draw_item(FrameBuffer& frame, const CameraPass& camera, const Scissor& scissor,
                                 const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    if (!mesh.triangles_valid()) return;
    const Material& material = *item.material;
    const auto main = material.main_texture();
    const auto mask = material.shader() == Shader::Canvas ? material.texture(mask_texture_slot) : nullptr;
    const SpanMaterial span_material = render_detail::make_span_material(main.get(), mask.get(), material.color(),
                                                                          material.shader() == Shader::Multiply);

    const auto& vertices = mesh.vertices();
    const auto& uv = mesh.uv();
    const bool has_uv = uv.size() == vertices.size();
    std::vector<ScreenVertex>& screen = screen_;
    screen.resize(vertices.size());
    const CameraView& view = camera.view;
    const double ppu = view.pixels_per_unit();
    const double cx = view.pixel_rect.x + view.pixel_rect.width * 0.5, cy = view.pixel_rect.y + view.pixel_rect.height * 0.5;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 w = item.position + scaled(vertices[i], item.scale);
        screen[i] = {cx + (static_cast<double>(w.x) - view.position.x) * ppu,
                     cy + (static_cast<double>(w.y) - view.position.y) * ppu,
                     static_cast<double>(w.z) - view.position.z, has_uv ? uv[i].x : 0.0, has_uv ? uv[i].y : 0.0};
    }

    if (draw_.x0 > scissor.x0 || draw_.y0 > scissor.y0 || draw_.x1 < scissor.x1 || draw_.y1 < scissor.y1) {
        // Redrawing a part: an item wholly outside it has nothing to do.
        double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
        for (const ScreenVertex& v : screen) {
            xmin = std::min(xmin, v.x);
            xmax = std::max(xmax, v.x);
            ymin = std::min(ymin, v.y);
            ymax = std::max(ymax, v.y);
        }
        if (!(xmax >= draw_.x0 && xmin <= draw_.x1 && ymax >= draw_.y0 && ymin <= draw_.y1)) return;
    }
    DrawContext ctx{frame,
                    span_material,
                    scratch_,
                    view.near_clip,
                    view.far_clip,
                    {draw_.x0, draw_.y0, draw_.x1, draw_.y1},
                    options_.sampling_maps ? &maps_ : nullptr,
                    item.source,
                    counters_};
    Bounds clip{scissor.x0, scissor.y0, scissor.x1, scissor.y1};
    if (item.clipped) {
        // Pixel centres inside the clip's screen rectangle are drawn.
        const double x0 = cx + (static_cast<double>(item.clip.x) - view.position.x) * ppu;
        const double y0 = cy + (static_cast<double>(item.clip.y) - view.position.y) * ppu;
        const double x1 = x0 + static_cast<double>(item.clip.width) * ppu, y1 = y0 + static_cast<double>(item.clip.height) * ppu;
        clip.x0 = std::max(clip.x0, clamp_to_int(std::ceil(x0 - 0.5)));
        clip.y0 = std::max(clip.y0, clamp_to_int(std::ceil(y0 - 0.5)));
        clip.x1 = std::min(clip.x1, clamp_to_int(std::ceil(x1 - 0.5)));
        clip.y1 = std::min(clip.y1, clamp_to_int(std::ceil(y1 - 0.5)));
        if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    }
    auto depth_state = [&](const int* t, bool& clipped) {
        int inside = 0, near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            double d = screen[static_cast<std::size_t>(t[k])].depth;
            if (d < view.near_clip) ++near;
            else if (d > view.far_clip) ++far;
            else ++inside;
        }
        clipped = inside != 3;
        return near < 3 && far < 3;  // false: wholly in front of near or behind far
    };

    const auto& tris = mesh.triangles();
    const std::size_t count = tris.size() / 3;
    ++counters_.items;
    int rectangles = 0;
    for (std::size_t t = 0; t < count; ++t) {
        const int* t0 = &tris[3 * t];
        bool clipped0 = false;
        const bool visible0 = depth_state(t0, clipped0);
        if (options_.detect_quads && t + 1 < count) {
            const int* t1 = &tris[3 * (t + 1)];
            bool clipped1 = false;
            const bool visible1 = depth_state(t1, clipped1);
            double xmin, ymin, xmax, ymax;
            if (visible0 && visible1 && as_rectangle(t0, t1, screen, xmin, ymin, xmax, ymax)) {
                const Planes planes = planes_through(screen[static_cast<std::size_t>(t0[0])],
                                                     screen[static_cast<std::size_t>(t0[1])],
                                                     screen[static_cast<std::size_t>(t0[2])]);
                draw_rectangle(ctx, clip, planes, clipped0 || clipped1, xmin, ymin, xmax, ymax, rectangles++);
                ++counters_.rectangles;
                ++t;
                continue;
            }
        }
        if (!visible0) continue;
        draw_triangle(ctx, clip, screen[static_cast<std::size_t>(t0[0])], screen[static_cast<std::size_t>(t0[1])],
                      screen[static_cast<std::size_t>(t0[2])], clipped0);
        ++counters_.triangles;
    }
}

void SoftwareRenderer::keep_maps_of(std::span<const DrawItem> items) {
    sources_.clear();
    for (const DrawItem& item : items) sources_.push_back(item.source);
    maps_.keep_only(sources_);
}

}  // namespace engine
