/*
 * Builds the RGBA byte pictures that the fill tests run on, four bytes per pixel. make_picture
 * starts a zeroed Page, covers its background or writes its pixels one by one, then for some kinds
 * draws shapes over it and returns the bytes. The random choices come from the caller's engine, so
 * the order of the draws is part of the result: adding, removing or moving one changes what a seed
 * produces from there on.
 */
#include "test_pictures.h"

#include <algorithm>
#include <cstdlib>

namespace chromble::canvas::testing {
namespace {

using engine::Color32;

// Both ends are included, and low must not exceed high, which std::uniform_int_distribution
// requires.
int pick(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }

// A canvas over a tightly packed buffer: pixel (x, y) starts at byte 4 * (width * y + x), so on a
// page 5 wide (2, 1) starts at byte 28. The buffer must already hold width * height * 4 bytes,
// since nothing here resizes it.
struct Page {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;

    void set(int x, int y, Color32 c) {
        // The shapes rely on this clipping: they may start or end outside the page, and only the
        // part inside is written.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &bytes[4 * (static_cast<std::size_t>(width) * y + x)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void clear(Color32 c) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, c);
    }
    // Bresenham's walk, both ends included. From (0, 0) to (3, 1) err starts at 3 - 1 = 2 and the
    // pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    void line(int x0, int y0, int x1, int y1, Color32 c) {  // 8-connected, as outlines are drawn
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            // Both tests below use this one value, taken before err changes, so a single pass can
            // step in x and y together and give a diagonal move.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // The corners are inclusive and must come in order: with x0 > x1 or y0 > y1 the loops draw
    // nothing.
    void rect(int x0, int y0, int x1, int y1, Color32 c, bool filled) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (filled || y == y0 || y == y1 || x == x0 || x == x1) set(x, y, c);
    }
    // The midpoint method: one eighth of the circle is walked and mirrored eight ways. With r = 1
    // the single pass sets the four direct neighbours of the centre and leaves the centre itself
    // alone.
    void circle(int cx, int cy, int r, Color32 c) {
        int x = r, y = 0, err = 1 - r;
        while (x >= y) {
            const int px[8] = {x, y, -y, -x, -x, -y, y, x};
            const int py[8] = {y, x, x, y, -y, -x, -x, -y};
            for (int k = 0; k < 8; ++k) set(cx + px[k], cy + py[k], c);
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
        }
    }
};

const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kClear{0, 0, 0, 0};

void draw_outline(Page& page, Rng& rng, Color32 ink) {
    // The upper limit grows with the area in whole steps: a 32x32 page has 1024 / 150 = 6, so up
    // to 9 shapes, and a 1x1 page up to 3.
    const int shapes = pick(rng, 1, 3 + (page.width * page.height) / 150);
    for (int i = 0; i < shapes; ++i) {
        // Ranges reaching past the page let shapes be cut by its edge, so some outlines stay open
        // there.
        const int x0 = pick(rng, -2, page.width), y0 = pick(rng, -2, page.height);
        const int x1 = pick(rng, -2, page.width + 1), y1 = pick(rng, -2, page.height + 1);
        switch (pick(rng, 0, 4)) {
            case 0: page.rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), ink, false); break;
            // The inner max keeps the range valid on a 1x1 page, where half the longer side is 0.
            case 1: page.circle(x0, y0, pick(rng, 1, std::max(1, std::max(page.width, page.height) / 2)), ink); break;
            case 2: page.line(x0, y0, x1, y1, ink); break;
            case 3:  // an area already coloured, possibly in the paint colour
                page.rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
                          random_colour(rng), true);
                break;
            default: page.set(x0, y0, random_colour(rng)); break;  // a lone speck
        }
    }
}

// Walls on a grid with random doors: long winding regions with many turns back.
void draw_maze(Page& page, Rng& rng, Color32 ink) {
    // Walls are one pixel thick, so a cell of 2 leaves passages one pixel wide and a cell of 4
    // leaves three.
    const int cell = pick(rng, 2, 4);
    for (int y = 0; y < page.height; y += cell) {
        for (int x = 0; x < page.width; x += cell) {
            if (chance(rng, 0.6)) page.line(x, y, x + cell, y, ink);
            if (chance(rng, 0.6)) page.line(x, y, x, y + cell, ink);
        }
    }
}

}  // namespace

std::string_view to_string(PictureKind kind) {
    switch (kind) {
        case PictureKind::Blank: return "blank";
        case PictureKind::Outline: return "outline";
        case PictureKind::Maze: return "maze";
        case PictureKind::FewColours: return "few-colour noise";
        case PictureKind::Blocks: return "blocks";
        case PictureKind::NearColours: return "near colours";
        case PictureKind::RandomBytes: return "random bytes";
        case PictureKind::OutlineMask: return "outline mask";
    }
    return "?";
}

const std::vector<Color32>& test_palette() {
    // Built on the first call and kept, so the returned reference stays valid. Entries are picked
    // by index: reordering or adding some changes the pictures of existing seeds.
    static const std::vector<Color32> palette = {
        kWhite,           kBlack,       kClear,          {255, 0, 0, 255}, {255, 0, 0, 128}, {255, 255, 255, 128},
        {255, 0, 255, 255}, {250, 252, 255, 255}, {128, 128, 128, 255}, {0, 0, 255, 255}, {3, 2, 1, 255},
        {255, 255, 255, 0},
    };
    return palette;
}

// Drawing mostly from a short list makes separate calls often return the same colour, which four
// random bytes would hardly ever do.
Color32 random_colour(Rng& rng) {
    const auto& palette = test_palette();
    if (chance(rng, 0.85)) return palette[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(palette.size()) - 1))];
    return Color32(static_cast<std::uint8_t>(pick(rng, 0, 255)), static_cast<std::uint8_t>(pick(rng, 0, 255)),
                   static_cast<std::uint8_t>(pick(rng, 0, 255)), static_cast<std::uint8_t>(pick(rng, 0, 255)));
}

std::vector<std::uint8_t> make_picture(PictureKind kind, int width, int height, Rng& rng) {
    Page page{width, height, std::vector<std::uint8_t>(4 * static_cast<std::size_t>(width) * height, 0)};
    switch (kind) {
        case PictureKind::Blank: page.clear(random_colour(rng)); break;
        case PictureKind::Outline:
            page.clear(chance(rng, 0.7) ? kWhite : random_colour(rng));
            draw_outline(page, rng, chance(rng, 0.8) ? kBlack : random_colour(rng));
            break;
        case PictureKind::Maze:
            page.clear(kWhite);
            draw_maze(page, rng, kBlack);
            break;
        // The second pick can land on the first colour again, so its share is 0.6 + 0.4 / 2 = 0.8
        // with two entries and 0.7 with four, or more when entries happen to be equal.
        case PictureKind::FewColours: {
            std::vector<Color32> colours(static_cast<std::size_t>(pick(rng, 2, 4)));
            for (auto& c : colours) c = random_colour(rng);
            // Biased towards the first colour so that regions grow beyond single pixels.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    page.set(x, y, chance(rng, 0.6) ? colours[0]
                                                    : colours[static_cast<std::size_t>(
                                                          pick(rng, 0, static_cast<int>(colours.size()) - 1))]);
            break;
        }
        case PictureKind::Blocks:
            page.clear(random_colour(rng));
            for (int i = pick(rng, 1, 8); i > 0; --i) {
                const int x0 = pick(rng, 0, width - 1), y0 = pick(rng, 0, height - 1);
                // The far corner may lie off the page and is clipped; a pick of 0 for both extents
                // gives a single pixel. Later blocks cover earlier ones.
                page.rect(x0, y0, x0 + pick(rng, 0, width), y0 + pick(rng, 0, height), random_colour(rng), true);
            }
            break;
        case PictureKind::NearColours: {
            // Channels spread around one base colour by up to `spread`, so thresholds cut them.
            const Color32 base = random_colour(rng);
            static const int spreads[] = {1, 2, 5, 20, 70, 128};
            const int spread = spreads[pick(rng, 0, 5)];
            const auto near = [&](std::uint8_t v) {
                // The sum is an int, so it is clamped before narrowing: 250 + 20 becomes 255,
                // where a bare cast would wrap to 14.
                return static_cast<std::uint8_t>(std::clamp(v + pick(rng, -spread, spread), 0, 255));
            };
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    page.set(x, y, chance(rng, 0.3) ? base : Color32(near(base.r), near(base.g), near(base.b), near(base.a)));
            break;
        }
        case PictureKind::RandomBytes:
            for (auto& b : page.bytes) b = static_cast<std::uint8_t>(pick(rng, 0, 255));
            break;
        // Both backgrounds have alpha 0 and differ only in their colour channels.
        case PictureKind::OutlineMask:
            // As an outline drawing's file: opaque lines on transparent areas, some areas opaque.
            page.clear(chance(rng, 0.5) ? kClear : Color32{255, 255, 255, 0});
            draw_outline(page, rng, kBlack);
            break;
    }
    return page.bytes;
}

}  // namespace chromble::canvas::testing
