#include "tools/scene.h"

#include <algorithm>
#include <cmath>

#include "tools/distance_field.h"
#include "tools/regions.h"

namespace chromble::content {
namespace {

constexpr double kPi = 3.14159265358979;

// Top-down access to a bottom-first mask.
struct Page {
    Mask& m;
    bool in(int x, int y) const { return m.contains(x, m.height - 1 - y); }
    std::uint8_t& at(int x, int y) { return m.at(x, m.height - 1 - y); }
};

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive, top-down
};

Box drawn_box(Mask& lines) {
    Page p{lines};
    Box b{lines.width, lines.height, -1, -1};
    for (int y = 0; y < lines.height; ++y)
        for (int x = 0; x < lines.width; ++x)
            if (p.at(x, y)) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    return b;
}

Mask shifted(const Mask& m, int down) {
    Mask out(m.width, m.height, 0);
    for (int y = 0; y < m.height; ++y) {
        const int ty = y - down;  // bottom-first rows: down on the page is a lower row
        if (ty < 0 || ty >= m.height) continue;
        for (int x = 0; x < m.width; ++x) out.at(x, ty) = m.at(x, y);
    }
    return out;
}

// Cells of a filled shape with a 4-neighbour outside it; the page's edge is no outside, so a
// shape that runs off the page is open there.
Mask edge_of(const Mask& shape) {
    Mask out(shape.width, shape.height, 0);
    auto outside = [&](int x, int y) { return shape.contains(x, y) && !shape.at(x, y); };
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            if (shape.at(x, y) && (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1)))
                out.at(x, y) = 1;
    return out;
}

// A round or cloud shape by its centre (top-down) and size, tested cell by cell.
struct Shape {
    bool is_cloud = false;
    double cx = 0, cy = 0, size = 0;  // radius of a disc, width of a cloud

    bool contains(double x, double y) const {
        auto in_disc = [&](double dx, double dy, double r) { return (x - dx) * (x - dx) + (y - dy) * (y - dy) <= r * r; };
        if (!is_cloud) return in_disc(cx, cy, size);
        // A flat bottom and three round puffs, about `size` wide and half as tall.
        const double r = size / 4.0;
        return in_disc(cx - r * 1.1, cy + r * 0.25, r * 0.9) || in_disc(cx, cy - r * 0.25, r * 1.15) ||
               in_disc(cx + r * 1.15, cy + r * 0.3, r * 0.8) ||
               (y >= cy + r * 0.3 && y <= cy + r * 1.05 && x >= cx - r * 1.5 && x <= cx + r * 1.6);
    }
    Box box() const {
        const double e = is_cloud ? size * 0.6 : size;
        return {static_cast<int>(cx - e), static_cast<int>(cy - e), static_cast<int>(cx + e) + 1, static_cast<int>(cy + e) + 1};
    }
};

}  // namespace

bool add_scene(Mask& lines, const SceneSettings& s) {
    const int w = lines.width, h = lines.height, m = s.margin;
    const float half = s.line_width * 0.5f;
    Box b = drawn_box(lines);
    if (b.x1 < 0) return false;
    const int hs = b.y1 - b.y0 + 1;
    const int room = h - 2 * m - hs;  // rows left for sky and ground together
    // How far the ground's top rises behind the subject: its feet stand in the grass, a road
    // runs in front of the fields, and what flies keeps clear of the hills (a negative overlap).
    int overlap = s.ground == Ground::none ? 0 : std::min(40, hs / 8);
    if (s.road > 0) overlap = s.road + (hs - s.road) * 2 / 5;
    if (s.flying) overlap = -40;
    if (s.planted) overlap = static_cast<int>(s.line_width / 2);
    int depth = 0;
    if (s.ground != Ground::none) {
        if (room + overlap < s.min_depth) return false;
        depth = std::clamp(static_cast<int>(room * 0.62) + overlap, s.min_depth, std::min(s.max_depth, room + overlap));
    }
    // Without ground the subject stays in the middle, the sky things beside it.
    const int sky = s.ground == Ground::none ? room / 2 : room - (depth - overlap);
    // The subject goes to the foot of the sky.
    lines = shifted(lines, m + sky - b.y0);
    b = drawn_box(lines);

    // The subject's silhouette: scene lines stop at its inside areas (they may join its lines,
    // so nothing is left open between them), so they run behind it.
    Mask open(w, h, 0);
    {
        const Regions found = find_regions(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int id = found.labels[i];
            open[i] = id >= 0 && found.regions[static_cast<std::size_t>(id)].touches_top;
        }
    }
    Mask subject(w, h, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) subject[i] = !open[i];
    Mask behind(w, h, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) behind[i] = subject[i] && !lines[i];
    const Grid<float> to_subject = squared_distance_to(subject);
    Mask scene(w, h, 0);
    auto draw = [&](const Mask& shape) {
        const Mask ring = dilate(edge_of(shape), half);
        for (std::size_t i = 0; i < scene.size(); ++i)
            if (ring[i] && !behind[i]) scene[i] = 1;
    };
    auto fill = [&](const Shape& sh) {
        Mask shape(w, h, 0);
        Page p{shape};
        const Box bb = sh.box();
        for (int y = bb.y0; y <= bb.y1; ++y)
            for (int x = bb.x0; x <= bb.x1; ++x)
                if (p.in(x, y) && sh.contains(x, y)) p.at(x, y) = 1;
        return shape;
    };
    // A shape may stand in the sky only where it stays on the page and clear of the subject
    // and of what stands there already.
    auto clear_of = [&](const Shape& sh, const Grid<float>& to_taken, float gap) {
        const Box bb = sh.box();
        if (bb.x0 < m || bb.y0 < m || bb.x1 > w - 1 - m || bb.y1 > h - 1 - m) return false;
        for (int y = bb.y0; y <= bb.y1; ++y)
            for (int x = bb.x0; x <= bb.x1; ++x) {
                if (!sh.contains(x, y)) continue;
                const std::size_t i = lines.index(x, h - 1 - y);
                if (to_subject[i] < gap * gap || to_taken[i] < gap * gap) return false;
            }
        return true;
    };

    Mask taken(w, h, 0);
    if (s.ground != Ground::none && s.draw_ground) {
        Mask ground(w, h, 0);
        Page g{ground};
        // The ground runs to the page's sides and foot; its top rolls gently (a meadow) or
        // lies level (a table top).
        const int top = b.y1 - overlap;
        auto wave = [&](int x) {
            const double t = x / static_cast<double>(w - 1);
            return s.ground == Ground::meadow ? -12.0 * std::sin(2.0 * kPi * t + 0.6) + 8.0 * std::sin(4.0 * kPi * t) : 0.0;
        };
        // A planted subject's foot (the middle of its lowest row) lies on the line itself.
        double lift = 0.0;
        if (s.planted) {
            Page p{lines};
            int lo = w, hi = -1;
            for (int x = 0; x < w; ++x)
                if (p.at(x, b.y1)) lo = std::min(lo, x), hi = std::max(hi, x);
            if (hi >= lo) lift = wave((lo + hi) / 2);
        }
        for (int x = 0; x < w; ++x) {
            const double y_top = top + wave(x) - lift;
            for (int y = static_cast<int>(std::lround(y_top)); y < h; ++y)
                if (g.in(x, y)) g.at(x, y) = 1;
        }
        draw(ground);
        taken = ground;
    }
    if (s.sky) {
        // The sun in the upper corner farther from the subject, the cloud across from it.
        const double r = std::clamp((sky + hs / 2.0) / 7.0, 28.0, 44.0);
        const bool left_first = (b.x0 - m) > (w - 1 - m - b.x1);
        Grid<float> to_taken = squared_distance_to(taken);
        for (int pass = 0; pass < 2; ++pass) {
            const bool left = (pass == 0) == left_first;
            const double reach = r + 24 + half;
            const Shape sun{false, left ? m + reach : w - 1 - m - reach, m + reach, r};
            Shape halo = sun;
            halo.size = reach;
            if (!clear_of(halo, to_taken, 10.0f)) continue;
            Mask shape = fill(sun);
            draw(shape);
            // Rays: short strokes out of the sun, one line wide.
            Mask rays(w, h, 0);
            Page rp{rays};
            for (int k = 0; k < 8; ++k) {
                const double a = kPi / 8.0 + k * kPi / 4.0;
                for (double d = r + 13; d <= r + 24; d += 0.5) {
                    const int x = static_cast<int>(std::lround(sun.cx + d * std::cos(a)));
                    const int y = static_cast<int>(std::lround(sun.cy + d * std::sin(a)));
                    if (rp.in(x, y)) rp.at(x, y) = 1;
                }
            }
            const Mask ray_lines = dilate(rays, half);
            for (std::size_t i = 0; i < scene.size(); ++i)
                if (ray_lines[i] && !behind[i]) scene[i] = 1;
            shape = unite(shape, dilate(rays, half + 2.0f));
            taken = unite(taken, shape);
            to_taken = squared_distance_to(taken);
            break;
        }
        // The cloud: the widest that fits somewhere in the sky, as high as it can.
        bool placed = false;
        for (double cw = 200; cw >= 110 && !placed; cw -= 30)
            for (double cy = m + cw * 0.3; cy <= m + sky + hs * 0.6 && !placed; cy += 16)
                for (double cx = m + cw * 0.65; cx <= w - 1 - m - cw * 0.65 && !placed; cx += 16) {
                    const Shape c{true, cx, cy, cw};
                    if (!clear_of(c, to_taken, 18.0f)) continue;
                    const Mask shape = fill(c);
                    draw(shape);
                    placed = true;
                }
    }
    lines = unite(lines, scene);
    return true;
}

}  // namespace chromble::content
