/*
 * Draws single textured quads with a renderer that may use sampling maps and with one that samples
 * per pixel, and requires both frames to match byte for byte. A Case describes a quad with its
 * textures, uv and tint; Scene builds the mesh, material and draw item from it and renders them
 * over a patterned background. The tests also read the renderer's counters, so a draw that quietly
 * took the other path is noticed. Where one renderer is kept through several draws, maps wrongly
 * reused from an earlier draw show up as differing bytes.
 */
#include "engine/render/sampling_maps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/frame_buffer.h"
#include "engine/render/software_renderer.h"
#include "tests/engine/render/render_fixtures.h"

namespace engine {
namespace {

// The camera helper sets its orthographic size to half the height, 15 here, so the frame shows
// world x -20..20 and y -15..15.
constexpr int kWidth = 40, kHeight = 30;

// Texels that differ in every channel from their neighbours, so any other texel or weight
// shows: (x, y) = (37 x + 11 y + 5, 53 y + 7 x + 3, 29 x + 31 y, alpha), bytes modulo 256;
// alpha -1 varies as 255 - (13 (x + y) mod 200).
AssetPtr<Texture2D> busy_texture(int w, int h, FilterMode filter, WrapMode wrap, int alpha = 255,
                                 TextureFormat format = TextureFormat::RGBA32) {
    auto tex = Texture2D::create(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The remainder is taken before the subtraction, so varying alpha stays within
            // 56..255: at (10, 6), 13 * 16 = 208, 208 % 200 = 8, alpha 247.
            const int a = alpha >= 0 ? alpha : 255 - 13 * (x + y) % 200;
            tex->set_pixel32(x, y, {static_cast<std::uint8_t>(37 * x + 11 * y + 5),
                                    static_cast<std::uint8_t>(53 * y + 7 * x + 3),
                                    static_cast<std::uint8_t>(29 * x + 31 * y), static_cast<std::uint8_t>(a)});
        }
    }
    tex->set_filter_mode(filter);
    tex->set_wrap_mode(wrap);
    tex->apply();
    return tex;
}

// What the frame holds before the quad is drawn: a pattern, part of it translucent, so that
// blending shows every byte of the quad.
void fill_background(FrameBuffer& frame) {
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // Alpha from column 20 on reaches 60 + 5 * 29 = 205 in the top row, so it does not
            // wrap at this frame height; red does, 9 * 39 = 351 giving 95.
            frame.set_pixel(x, y, {static_cast<std::uint8_t>(9 * x), static_cast<std::uint8_t>(7 * y), 90,
                                   static_cast<std::uint8_t>(x < 20 ? 255 : 60 + 5 * y)});
        }
    }
}

// The cases fill this by position, so the order of the fields matters; the two with defaults come
// last so that a case can leave them out.
struct Texture {
    int w, h;
    FilterMode filter;
    WrapMode wrap;
    int alpha = 255;  // -1: varying
    TextureFormat format = TextureFormat::RGBA32;
};

// Filled by position as well. Scene picks the canvas shader when a mask is given and the textured
// one otherwise. The uv follow the vertex order of quad_mesh: bottom left, top left, top right,
// bottom right.
struct Case {
    const char* what;
    Vec2 size;  // world units, one per pixel
    Vec3 at;
    Texture main;
    std::optional<Texture> mask;  // the canvas shader
    std::vector<Vec2> uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Color tint{1, 1, 1, 1};
};

// Half a turn: u falls from 1 to 0 rightwards and v from 1 to 0 upwards. The table below copies
// these vectors during start-up, when globals are initialised in order of definition, so they must
// stay above it.
const std::vector<Vec2> mirrored = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
// 3.4 repeats across and 2.5 up, starting at a negative u.
const std::vector<Vec2> tiled = {{-0.3f, 0.2f}, {-0.3f, 2.7f}, {3.1f, 2.7f}, {3.1f, 0.2f}};
const std::vector<Vec2> far_tiles = {{-7.6f, 5.3f}, {-7.6f, 3.1f}, {-5.2f, 3.1f}, {-5.2f, 5.3f}};

constexpr FilterMode kPoint = FilterMode::Point, kBilinear = FilterMode::Bilinear;
constexpr WrapMode kClamp = WrapMode::Clamp, kRepeat = WrapMode::Repeat;

// Other tests pick entries by index: 6 (bilinear, magnified), 7 (the canvas page) and 17 (point
// paint under a bilinear mask). Add cases at the end, or those tests run on a different quad.
const Case cases[] = {
    {"point, magnified", {30, 20}, {0.3f, -0.2f, 0}, {7, 5, kPoint, kClamp}, {}},
    {"point, shrunk", {13, 9}, {-2.6f, 1.4f, 0}, {40, 31, kPoint, kClamp}, {}},
    {"point, one texel a pixel, tinted", {16, 12}, {0, 0, 0}, {16, 12, kPoint, kClamp}, {}, {}, {1, 0.5f, 0.25f, 1}},
    {"point, one texel a pixel, translucent, shifted", {16, 12}, {0.5f, 0.25f, 0}, {16, 12, kPoint, kRepeat, -1}, {}},
    {"point, tiled", {34, 26}, {0.2f, 0.1f, 0}, {9, 7, kPoint, kRepeat}, {}, tiled},
    {"point, mirrored and translucent", {23, 17}, {-1.3f, 2.2f, 0}, {6, 11, kPoint, kClamp, 140}, {}, mirrored},
    {"bilinear, magnified", {31, 23}, {0.37f, 0.61f, 0}, {5, 4, kBilinear, kClamp}, {}},
    {"bilinear, a little larger (the canvas page)", {33, 29}, {-0.45f, 0.2f, 0}, {31, 27, kBilinear, kClamp, -1}, {}},
    {"bilinear, a little smaller", {20, 15}, {1.1f, -0.7f, 0}, {27, 19, kBilinear, kClamp}, {}},
    {"bilinear, under half size (four texels a pixel)", {9, 7}, {-3.3f, 4.4f, 0}, {40, 33, kBilinear, kRepeat}, {}},
    {"bilinear, tiled", {37, 27}, {0.3f, 0.6f, 0}, {6, 5, kBilinear, kRepeat, -1}, {}, tiled},
    {"bilinear, far tiles", {25, 21}, {0.1f, 0.1f, 0}, {7, 6, kBilinear, kRepeat}, {}, far_tiles},
    {"bilinear, mirrored, past the clamped edges", {24, 18}, {2.2f, -3.1f, 0}, {8, 8, kBilinear, kClamp}, {},
     {{1.3f, 1.2f}, {1.3f, -0.4f}, {-0.2f, -0.4f}, {-0.2f, 1.2f}}},
    {"bilinear, tinted translucent", {28, 19}, {-0.15f, 0.35f, 0}, {11, 9, kBilinear, kClamp, 200}, {},
     {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0.9f, 0.7f, 1, 0.6f}},
    {"bilinear ARGB32", {29, 21}, {0.45f, -0.55f, 0}, {10, 7, kBilinear, kRepeat, -1, TextureFormat::ARGB32}, {}},
    {"larger than the frame", {61, 47}, {2.7f, -1.9f, 0}, {23, 17, kBilinear, kClamp}, {}},
    {"odd size off the grid", {17.3f, 11.7f}, {0.49f, 0.51f, 0}, {5, 3, kPoint, kRepeat}, {}},
    {"canvas: point paint under a bilinear mask", {33, 27}, {0.2f, -0.3f, 0}, {29, 23, kPoint, kClamp},
     Texture{29, 23, kBilinear, kClamp, -1}},
    {"canvas: translucent paint, a mask of another size", {26, 22}, {-1.7f, 0.8f, 0}, {13, 10, kBilinear, kRepeat, 120},
     Texture{40, 30, kPoint, kRepeat, -1}},
    {"canvas: unscaled opaque paint under its mask", {24, 18}, {0, 0, 0}, {24, 18, kPoint, kClamp},
     Texture{24, 18, kPoint, kClamp, -1}},
};

// The parts of the frame a redraw may be limited to.
const std::optional<PixelRect> parts[] = {
    std::nullopt, PixelRect{5, 3, 17, 11}, PixelRect{20, 0, 21, kHeight}, PixelRect{0, 14, kWidth, 15},
    PixelRect{33, 20, kWidth, kHeight}, PixelRect{11, 9, 31, 25},
};

// The draw item holds plain pointers, so the shared pointers here keep the mesh and material alive
// while it is used. The textures are kept too, so that a test can alter one in place or put the
// same one back.
struct Scene {
    std::shared_ptr<Mesh> mesh;
    AssetPtr<Texture2D> main, mask;
    std::shared_ptr<Material> material;
    DrawItem item;
    CameraPass pass = test::camera_pass(kWidth, kHeight);
    explicit Scene(const Case& c) {
        mesh = test::quad_mesh(c.size.x, c.size.y);
        mesh->set_uv(c.uv);
        main = busy_texture(c.main.w, c.main.h, c.main.filter, c.main.wrap, c.main.alpha, c.main.format);
        material = std::make_shared<Material>(c.mask ? Shader::Canvas : Shader::Textured, "test");
        material->set_main_texture(main);
        if (c.mask) {
            mask = busy_texture(c.mask->w, c.mask->h, c.mask->filter, c.mask->wrap, c.mask->alpha, c.mask->format);
            material->set_texture(mask_texture_slot, mask);
        }
        material->set_color(c.tint);
        item.mesh = mesh.get();
        item.material = material.get();
        item.position = c.at;
        // Clearing would wipe out the pattern that translucent texels are meant to blend with.
        pass.clear_flags = ClearFlags::Nothing;
    }
    // Renders into a fresh background; true when the rectangle was drawn from maps.
    bool render(SoftwareRenderer& renderer, FrameBuffer& frame, std::optional<PixelRect> only) const {
        // The frames are reused, so without a refill a translucent quad would blend with its own
        // earlier picture.
        fill_background(frame);
        renderer.render_camera(frame, pass, {&item, 1}, only);
        // Only one item is drawn, so the count is 0 or 1. This relies on the counters describing
        // the latest call alone.
        return renderer.counters().mapped == 1;
    }
};

// Labels a failure, for example "point, tiled, part 5,3..17,11, clipped"; the last two numbers are
// the exclusive end of the part.
std::string where(const Case& c, const std::optional<PixelRect>& part, bool clipped) {
    std::string s = c.what;
    if (part) {
        s += ", part " + std::to_string(part->x0) + "," + std::to_string(part->y0) + ".." + std::to_string(part->x1) +
             "," + std::to_string(part->y1);
    }
    if (clipped) s += ", clipped";
    return s;
}

TEST(SamplingMaps, DrawTheBytesThatPerPixelSamplingDraws) {
    // 20 cases, clipped or not, over 6 parts make 240 draws; the floor of 180 below keeps the test
    // from passing with maps hardly used.
    int mapped = 0;
    for (const Case& c : cases) {
        Scene scene(c);
        // Both renderers live through all the draws of a case, so maps kept from one part or clip
        // are tried on the next.
        SoftwareRenderer with_maps, per_pixel({.sampling_maps = false});
        FrameBuffer fast(kWidth, kHeight), slow(kWidth, kHeight);
        for (bool clipped : {false, true}) {
            // A scroll list's window over part of the quad.
            scene.item.clipped = clipped;
            scene.item.clip = {-9.3f, -6.6f, 15.1f, 11.2f};
            for (const auto& part : parts) {
                mapped += scene.render(with_maps, fast, part);
                // The reference must not use maps itself, or the comparison would prove nothing.
                EXPECT_EQ(scene.render(per_pixel, slow, part), false);
                ASSERT_EQ(std::memcmp(fast.data(), slow.data(), fast.byte_size()), 0) << where(c, part, clipped);
            }
        }
    }
    // Most of them went through maps (not parts beside the quad).
    EXPECT_GE(mapped, 180);
}

TEST(SamplingMaps, AStillQuadMakesItsMapsOnceAndAnyChangeRemakesThem) {
    Scene scene(cases[7]);
    SoftwareRenderer renderer;
    FrameBuffer frame(kWidth, kHeight);
    // Renders first and reads the counter afterwards, so the result is the number of maps made by
    // that one draw.
    auto made = [&](std::optional<PixelRect> part = std::nullopt) {
        EXPECT_TRUE(scene.render(renderer, frame, part));
        return renderer.counters().maps_made;
    };
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(made(), 0);
    EXPECT_EQ(made(PixelRect{3, 4, 9, 12}), 0);  // a partial redraw uses the whole quad's maps
    scene.item.position.x += 0.25f;
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(made(), 0);
    // The case starts out clamped and bilinear, so this and the filter change below are real
    // changes; neither needs an apply() to be noticed.
    scene.main->set_wrap_mode(WrapMode::Repeat);
    EXPECT_EQ(made(), 1);
    scene.main->set_filter_mode(FilterMode::Point);
    EXPECT_EQ(made(), 1);
    // The old texture is point and repeat by now, so the new one differs in its texels and size,
    // not in its modes.
    scene.material->set_main_texture(busy_texture(12, 9, kPoint, kRepeat));
    EXPECT_EQ(made(), 1);
    scene.item.clipped = true;
    scene.item.clip = {-5, -5, 10, 10};
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(made(), 0);
    // At most 9 bytes a column and a row of the quad.
    EXPECT_GT(renderer.map_bytes(), 0u);
    // The 33 x 29 quad fits in the frame, so the frame's size serves as the bound: 9 * (40 + 30) =
    // 630 bytes.
    EXPECT_LE(renderer.map_bytes(), 9u * (kWidth + kHeight));
}

TEST(SamplingMaps, AMaskThatComesBackAfterAMoveIsMappedWhereItComesBack) {
    Scene scene(cases[17]);
    SoftwareRenderer with_maps, per_pixel({.sampling_maps = false});
    FrameBuffer fast(kWidth, kHeight), slow(kWidth, kHeight);
    scene.render(with_maps, fast, std::nullopt);
    // The next draw has no mask, so anything kept for the mask still belongs to the first
    // position. When the mask returns, the paint's maps already fit the new place, and that must
    // not make the mask's old ones pass as current.
    scene.material->set_texture(mask_texture_slot, nullptr);
    scene.item.position = {3.3f, -2.1f, 0};
    scene.render(with_maps, fast, std::nullopt);
    scene.material->set_texture(mask_texture_slot, scene.mask);
    EXPECT_TRUE(scene.render(with_maps, fast, std::nullopt));
    scene.render(per_pixel, slow, std::nullopt);
    EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.byte_size()), 0);
}

TEST(SamplingMaps, RectanglesThatMapsCannotServeSamplePerPixel) {
    struct Other {
        const char* what;
        std::vector<Vec2> uv;
        float right_depth;  // of the quad's right edge (the left one is at 10); the camera sees up to 1000
    };
    // Maps go by column and by row, so u may depend on x alone and v on y alone. Turned, u grows
    // upwards instead; sheared, u gains 0.25 from bottom to top within one column. The third
    // quad's depth runs from 10 to 2000, passing 1000 about halfway across.
    const Other others[] = {
        {"texture turned a quarter", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 10},
        {"texture sheared", {{0, 0}, {0.25f, 1}, {1.25f, 1}, {1, 0}}, 10},
        {"through the far plane", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2000},
    };
    for (const Other& o : others) {
        Case c = cases[6];
        c.uv = o.uv;
        Scene scene(c);
        std::vector<Vec3> vertices = scene.mesh->vertices();
        // The camera stands at z = -10, so a vertex at z = right_depth - 10 has that depth,
        // provided the item itself stays at z = 0.
        for (Vec3& v : vertices) v.z = v.x > 0 ? o.right_depth - 10 : 0;
        scene.mesh->set_vertices(vertices);
        scene.item.position.z = 0;
        SoftwareRenderer with_maps, per_pixel({.sampling_maps = false});
        FrameBuffer fast(kWidth, kHeight), slow(kWidth, kHeight);
        EXPECT_FALSE(scene.render(with_maps, fast, std::nullopt)) << o.what;
        // Still counted as a rectangle, so the missing maps are not due to the quad being drawn as
        // plain triangles.
        EXPECT_EQ(with_maps.counters().rectangles, 1) << o.what;
        scene.render(per_pixel, slow, std::nullopt);
        EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.byte_size()), 0) << o.what;
    }
}

}  // namespace
}  // namespace engine
