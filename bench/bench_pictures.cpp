#include "bench/bench_pictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/io/png.h"

#if defined(__x86_64__) || defined(__i386__)
#define CHROMBLE_BENCH_CLFLUSH 1
#include <emmintrin.h>
#endif

namespace chromble::bench {

namespace {

constexpr engine::Color32 kClearMask{0, 0, 0, 0};   // outline pictures: transparent paper
constexpr engine::Color32 kLine{0, 0, 0, 255};      // and opaque black lines
constexpr engine::Color32 kLone{0, 0, 255, 255};    // a colour no neighbour of the lone pixel has

// Points off the canvas are dropped, so shapes may be drawn past an edge without wrapping into the
// next row.
void put(std::vector<std::uint8_t>& bytes, int x, int y, engine::Color32 c) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return;
    std::uint8_t* p = bytes.data() + 4 * (static_cast<std::size_t>(kCanvasWidth) * y + x);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

std::vector<std::uint8_t> filled(engine::Color32 c) {
    std::vector<std::uint8_t> bytes(kCanvasBytes);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = c.r;
        bytes[i + 1] = c.g;
        bytes[i + 2] = c.b;
        bytes[i + 3] = c.a;
    }
    return bytes;
}

// A page-like outline: a frame, a large ring, a row of small rings and a few strokes that cut
// the page into areas of many sizes, lines 3 pixels wide.
std::vector<std::uint8_t> procedural_outline() {
    std::vector<std::uint8_t> mask = filled(kClearMask);
    // Keeps the pixels whose squared distance from the centre lies between (r - 1)² and (r + 2)²,
    // which avoids a square root. For r = 40 that is 1521 to 1764, and the loops reach r + 2 to
    // cover the outer edge.
    const auto ring = [&](int cx, int cy, int r) {
        for (int y = cy - r - 2; y <= cy + r + 2; ++y) {
            for (int x = cx - r - 2; x <= cx + r + 2; ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 >= (r - 1) * (r - 1) && d2 <= (r + 2) * (r + 2)) put(mask, x, y, kLine);
            }
        }
    };
    const auto box = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) put(mask, x, y, kLine);
        }
    };
    box(20, 20, 559, 22);
    box(20, 758, 559, 760);
    box(20, 20, 22, 760);
    box(557, 20, 559, 760);
    ring(290, 470, 200);
    ring(290, 470, 90);
    // Spans the large ring from x = 90 to 490, its full width, so it halves both the ring's band
    // and the disc inside.
    box(90, 468, 490, 470);
    // Centres fall at x = 80, 185, 290, 395 and 500. With an outer radius of 42 neighbouring rings
    // do not touch, so the paper around them stays connected.
    for (int i = 0; i < 5; ++i) ring(80 + 105 * i, 140, 40);
    box(20, 240, 559, 242);
    return mask;
}

// A slice of the shared list: the area's pixels are the `size` entries from `first` on. An index
// stays valid when the list grows and when the areas themselves are sorted.
struct Area {
    std::size_t size = 0;
    std::size_t first = 0;  // index into the shared pixel list
};

// Labels the 4-connected exact-colour areas of `mask` and returns those of `colour` with the
// pixel indices of each, in scan order within an area.
std::vector<Area> areas_of(const std::vector<std::uint8_t>& mask, engine::Color32 colour,
                           std::vector<std::size_t>& pixel_list) {
    const auto at = [&](std::size_t p) {
        const std::uint8_t* q = mask.data() + 4 * p;
        return engine::Color32{q[0], q[1], q[2], q[3]};
    };
    const std::size_t count = static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight;
    std::vector<std::uint8_t> seen(count, 0);
    std::vector<Area> areas;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < count; ++start) {
        if (seen[start] || !(at(start) == colour)) continue;
        Area area;
        area.first = pixel_list.size();
        stack.assign(1, start);
        // Pixels are marked when pushed, not when popped, so none enters the stack or the list
        // twice.
        seen[start] = 1;
        while (!stack.empty()) {
            const std::size_t p = stack.back();
            stack.pop_back();
            pixel_list.push_back(p);
            const int x = static_cast<int>(p % kCanvasWidth);
            const int y = static_cast<int>(p / kCanvasWidth);
            // At an edge the neighbour is p itself, which is already seen and so ignored. Without
            // the x tests the fill would leak between rows: p = 580 is the start of row 1, and p -
            // 1 = 579 is the right end of row 0.
            const std::size_t next[4] = {x > 0 ? p - 1 : p, x + 1 < kCanvasWidth ? p + 1 : p,
                                         y > 0 ? p - kCanvasWidth : p, y + 1 < kCanvasHeight ? p + kCanvasWidth : p};
            for (std::size_t n : next) {
                if (!seen[n] && at(n) == colour) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
            }
        }
        area.size = pixel_list.size() - area.first;
        // The stack visits pixels in no useful order. Only the tail that belongs to this area is
        // sorted; slices recorded earlier stay as they are.
        std::sort(pixel_list.begin() + static_cast<std::ptrdiff_t>(area.first), pixel_list.end());
        areas.push_back(area);
    }
    return areas;
}

// The colour most pixels of the outline have: its paper.
engine::Color32 paper_colour(const std::vector<std::uint8_t>& mask) {
    std::map<std::uint32_t, std::size_t> counts;
    for (std::size_t i = 0; i < mask.size(); i += 4) {
        // The four bytes are copied into the key and back out the same way, so the machine's byte
        // order does not matter. The mask must not be empty, or there is no largest entry to read.
        std::uint32_t key;
        std::memcpy(&key, mask.data() + i, 4);
        ++counts[key];
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    std::uint8_t c[4];
    std::memcpy(c, &most->first, 4);
    return {c[0], c[1], c[2], c[3]};
}

// The mask flattened onto the clear colour: transparent paper becomes white, lines stay.
std::vector<std::uint8_t> flattened(const std::vector<std::uint8_t>& mask) {
    std::vector<std::uint8_t> pixels = mask;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i + 3] == 0) {
            pixels[i] = kWhite.r;
            pixels[i + 1] = kWhite.g;
            pixels[i + 2] = kWhite.b;
            pixels[i + 3] = kWhite.a;
        } else {
            // No blending: any alpha above zero becomes 255 and the colour stays, so {0, 0, 0,
            // 128} turns into solid black.
            pixels[i + 3] = 255;
        }
    }
    return pixels;
}

FillScene area_scene(std::string name, const std::vector<std::uint8_t>& mask, const Area& area,
                     const std::vector<std::size_t>& pixel_list) {
    FillScene s;
    s.name = std::move(name);
    s.mask = mask;
    s.pixels = flattened(mask);
    // The middle pixel of the area in scan order: inside it, away from where it was found.
    const std::size_t p = pixel_list[area.first + area.size / 2];
    // Undoes 580 * y + x: p = 226490 gives x = 290 and y = 390.
    s.seed = {static_cast<int>(p % kCanvasWidth), static_cast<int>(p / kCanvasWidth)};
    s.area = area.size;
    return s;
}

BenchPictures build() {
    BenchPictures out;

    std::vector<std::uint8_t> mask;
    const std::filesystem::path outline = std::filesystem::path(asset_root()) / "Drawings" / "1" / "1.png";
    if (std::filesystem::exists(outline)) {
        engine::PngReadResult read = engine::read_png(outline);
        // The size must match exactly, because all later indexing assumes 580 pixels a row. A
        // picture that fails here leaves `mask` empty and so leads to the drawn outline.
        if (read && read.image.width == kCanvasWidth && read.image.height == kCanvasHeight) {
            mask = std::move(read.image.rgba);
            out.source = "assets/Drawings/1/1.png";
        }
    }
    if (mask.empty()) {
        mask = procedural_outline();
        out.source = "procedural outline (assets/Drawings/1/1.png missing or not 580x781)";
    }

    {
        FillScene blank;
        blank.name = "blank";
        blank.pixels = filled(kWhite);
        blank.mask = filled(kClearMask);
        blank.seed = {kCanvasWidth / 2, kCanvasHeight / 2};
        blank.area = static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight;
        out.scenes.push_back(std::move(blank));
    }

    // The areas a child taps are the paper-coloured ones; the largest is usually the page
    // around the drawing. Mid-sized: the median of the areas of at least 1000 pixels, so
    // the tiny pockets between lines do not decide it.
    std::vector<std::size_t> pixel_list;
    const std::vector<Area> areas = areas_of(mask, paper_colour(mask), pixel_list);
    // Counts every paper area, also those under 1000 pixels that are passed over as seeds.
    out.area_count = areas.size();
    std::vector<Area> tappable;
    for (const Area& a : areas) {
        if (a.size >= 1000) tappable.push_back(a);
    }
    if (tappable.empty()) {
        std::fprintf(stderr, "bench: the outline picture has no area of 1000 pixels or more\n");
        std::abort();
    }
    std::sort(tappable.begin(), tappable.end(), [](const Area& a, const Area& b) { return a.size < b.size; });
    // With an even count this takes the upper of the two middle areas: of four, index 2, the third
    // smallest. With a single area, "mid" and "largest" get the same seed.
    out.scenes.push_back(area_scene("mid", mask, tappable[tappable.size() / 2], pixel_list));
    out.scenes.push_back(area_scene("largest", mask, tappable.back(), pixel_list));

    {
        FillScene lone;
        lone.name = "one_pixel";
        lone.pixels = filled(kWhite);
        lone.mask = filled(kClearMask);
        lone.seed = {kCanvasWidth / 2, kCanvasHeight / 2};
        // The pixel goes into both layers, so a fill is confined to it whether it compares the
        // canvas or the mask.
        put(lone.pixels, lone.seed.x, lone.seed.y, kLone);
        put(lone.mask, lone.seed.x, lone.seed.y, kLone);
        lone.area = 1;
        out.scenes.push_back(std::move(lone));
    }
    return out;
}

}  // namespace

// A variable that is set but empty counts as unset. It is read on each call, while the pictures
// are loaded only once.
std::string asset_root() {
    if (const char* dir = std::getenv("CHROMBLE_SOURCE_DIR"); dir != nullptr && *dir != '\0') {
        return (std::filesystem::path(dir) / "assets").string();
    }
    return CHROMBLE_BENCH_ASSET_ROOT;
}

// The first call pays for reading, labelling and copying, so make it before timing starts.
const BenchPictures& bench_pictures() {
    static const BenchPictures pictures = build();
    return pictures;
}

const FillScene& scene(const std::string& name) {
    for (const FillScene& s : bench_pictures().scenes) {
        if (s.name == name) return s;
    }
    std::fprintf(stderr, "bench: no scene named %s\n", name.c_str());
    std::abort();
}

// The dimensions are fixed, so `bytes` must hold kCanvasBytes (580 * 781 * 4 = 1811920), and the
// vector must outlive the view and not be resized meanwhile.
canvas::PixelView view(std::vector<std::uint8_t>& bytes) { return {bytes.data(), kCanvasWidth, kCanvasHeight}; }

canvas::ConstPixelView const_view(const std::vector<std::uint8_t>& bytes) {
    return {bytes.data(), kCanvasWidth, kCanvasHeight};
}

void flush_caches(std::initializer_list<Touched> touched) {
    static std::vector<std::uint8_t> elsewhere(64u << 20, 0);
    static std::uint8_t value = 0;
    std::memset(elsewhere.data(), ++value, elsewhere.size());
    benchmark::DoNotOptimize(elsewhere.data());
    benchmark::ClobberMemory();
#if CHROMBLE_BENCH_CLFLUSH
    constexpr std::size_t kLine = 64;  // every x86-64 processor's cache line
    for (const Touched& t : touched) {
        const auto* bytes = static_cast<const char*>(t.data);
        for (std::size_t at = 0; at < t.size; at += kLine) _mm_clflush(bytes + at);
        if (t.size > 0) _mm_clflush(bytes + t.size - 1);  // the last line, when `data` is not aligned
    }
    _mm_mfence();
#else
    (void)touched;  // elsewhere only the write, which may leave some of them cached
#endif
}

}  // namespace chromble::bench
