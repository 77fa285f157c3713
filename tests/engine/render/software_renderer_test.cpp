/*
 * Draws small meshes into frames a few pixels wide and compares the result with colours worked out
 * by hand, read from the texture itself or produced by a second drawing path. A test usually takes
 * mesh, texture and material from the fixtures, points a DrawItem at them, runs a camera pass and
 * reads pixels back from the FrameBuffer. On the 8 x 8 frames one world unit is one pixel and the
 * origin is the frame's middle, so a centred quad of width 4 covers columns 2 to 5. Meshes and
 * materials must outlive the render call.
 */
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/render/frame_buffer.h"
#include "tests/engine/render/render_fixtures.h"

namespace engine {
namespace {

using test::camera_pass;
using test::coded_texture;
using test::quad_mesh;
using test::solid_texture;
using test::textured;

// What a pixel holds after the clear that camera_pass sets up when nothing is drawn on it.
// Comparing against alpha 255 also catches a clear that leaves the frame translucent.
constexpr Color32 black{0, 0, 0, 255};

// The item borrows both objects through plain pointers, so the caller has to keep the shared_ptrs
// in variables until rendering is done; a material created inside the argument list would be gone
// by the next statement. Scale and sorting_order stay at DrawItem's defaults.
DrawItem item_of(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vec3 position = {},
                 int layer = 0) {
    DrawItem item;
    item.mesh = mesh.get();
    item.material = material.get();
    item.position = position;
    item.layer = layer;
    return item;
}

// Quad and texture are both 4 wide, so one texel fills one pixel, and a shift by a texel or a
// flipped axis shows up as a wrong colour code.
TEST(SoftwareRenderer, TexturedQuadLandsTexelForPixelBottomRowFirst) {
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(4, 4);  // pixels 2..5 in both directions
    auto material = textured(coded_texture(4, 4));
    DrawItem item = item_of(mesh, material);
    SoftwareRenderer renderer;
    renderer.render_camera(frame, camera_pass(), {&item, 1});

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            // Texels carry their own position as 16 * index + 1 in red and green. Pixel (5, 3)
            // shows texel (3, 1) and must read {49, 17, 200, 255}.
            Color32 expected = inside ? Color32{static_cast<std::uint8_t>(16 * (x - 2) + 1),
                                                static_cast<std::uint8_t>(16 * (y - 2) + 1), 200, 255}
                                      : black;
            EXPECT_EQ(frame.pixel(x, y), expected) << x << "," << y;
        }
    }
    // Row 0 of the frame is the bottom of the picture: texel (0, 0) is at byte 4 * (8 * 2 + 2).
    EXPECT_EQ(frame.data()[4 * (8 * 2 + 2) + 0], 1);
    EXPECT_EQ(frame.data()[4 * (8 * 2 + 2) + 1], 1);
    // The quad must be counted once as a rectangle, which shows that it did not go through the
    // triangle path.
    EXPECT_EQ(renderer.counters().rectangles, 1);
}

TEST(SoftwareRenderer, MagnifiedPointSamplingRepeatsTexels) {
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(8, 8);
    auto material = textured(coded_texture(2, 4));  // each texel covers 4 x 2 pixels
    DrawItem item = item_of(mesh, material);
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color32 p = frame.pixel(x, y);
            // Pixel (5, 5) lies in texel (1, 2), which gives red 17 and green 33. The texture's
            // unequal sides make swapped axes visible.
            EXPECT_EQ(p.r, 16 * (x / 4) + 1) << x << "," << y;
            EXPECT_EQ(p.g, 16 * (y / 2) + 1) << x << "," << y;
        }
    }
}

// Expected colours come from the texture's own get_pixel_bilinear, so the renderer's sampling and
// that method have to change together.
TEST(SoftwareRenderer, BilinearSamplingMatchesTheTexelReads) {
    struct Case {
        const char* what;
        int texture_size;
        WrapMode wrap;
        // One pair of limits serves both axes. Values outside 0..1 bring the wrap mode into play,
        // and u0 above u1 mirrors the picture.
        float u0, u1;
    };
    const Case cases[] = {
        {"magnified", 3, WrapMode::Clamp, 0, 1},
        {"magnified past the edges", 3, WrapMode::Clamp, -0.5f, 1.5f},
        {"magnified and tiled", 3, WrapMode::Repeat, -0.7f, 2.2f},
        {"mirrored", 5, WrapMode::Clamp, 1, 0},
        {"shrunk a little", 11, WrapMode::Clamp, 0, 1},
        {"shrunk a lot", 40, WrapMode::Repeat, 0.1f, 0.9f},
    };
    for (const Case& c : cases) {
        FrameBuffer frame(8, 8);
        auto mesh = quad_mesh(8, 8);
        // Corners go bottom left, top left, top right, bottom right; the other uv lists for quads
        // in these tests use the same order.
        mesh->set_uv({{c.u0, c.u0}, {c.u0, c.u1}, {c.u1, c.u1}, {c.u1, c.u0}});
        auto tex = coded_texture(c.texture_size, c.texture_size, 255, FilterMode::Bilinear);
        // Blue is otherwise the same in every texel, so the magenta diagonal adds steps between
        // neighbours that the filter has to mix.
        for (int i = 0; i < c.texture_size; ++i) tex->set_pixel32(i, i, {255, 0, 255, 255});  // some detail
        tex->set_wrap_mode(c.wrap);
        auto material = textured(tex);
        DrawItem item = item_of(mesh, material);
        SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Sampling happens at pixel centres, hence the 0.5. For the case past the edges, x
                // = 0 gives u = -0.5 + 2 * 0.5 / 8 = -0.375, which clamps to the edge.
                float u = c.u0 + (c.u1 - c.u0) * (x + 0.5f) / 8.0f, v = c.u0 + (c.u1 - c.u0) * (y + 0.5f) / 8.0f;
                Color expected = tex->get_pixel_bilinear(u, v);
                Color32 p = frame.pixel(x, y);
                // The texture answers in floats while the frame stores bytes, so the tolerance
                // leaves room for rounding on the way.
                EXPECT_NEAR(p.r, expected.r * 255.0f, 1.5f) << c.what << " " << x << "," << y;
                EXPECT_NEAR(p.g, expected.g * 255.0f, 1.5f) << c.what << " " << x << "," << y;
                EXPECT_NEAR(p.b, expected.b * 255.0f, 1.5f) << c.what << " " << x << "," << y;
                EXPECT_EQ(p.a, 255) << c.what;
            }
        }
    }
}

TEST(SoftwareRenderer, RepeatWrapTilesTheTexture) {
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(8, 8);
    // Two tiles of 4 texels over 8 pixels keep one texel per pixel. Column 5 is therefore texel 1
    // of the second tile, with red 17.
    mesh->set_uv({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    auto tex = coded_texture(4, 4);
    tex->set_wrap_mode(WrapMode::Repeat);
    auto material = textured(tex);
    DrawItem item = item_of(mesh, material);
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame.pixel(x, 5).r, 16 * (x % 4) + 1) << x;
    for (int y = 0; y < 8; ++y) EXPECT_EQ(frame.pixel(6, y).g, 16 * (y % 4) + 1) << y;
}

// Colours are stored without being multiplied by their alpha, so blending onto a translucent pixel
// has to divide by the resulting alpha again.
TEST(SoftwareRenderer, StraightAlphaOver) {
    struct Case {
        const char* what;
        Color32 below, above, expected;
    };
    // In the last case the top weighs 128 and the bottom 128 * 127 / 255 = 63.75. Alpha becomes
    // 191.75, rounded to 192, red 255 * 128 / 191.75 = 170 and blue 255 * 63.75 / 191.75 = 85.
    const Case cases[] = {
        {"opaque covers", {10, 20, 30, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"transparent leaves", {10, 20, 30, 255}, {200, 100, 50, 0}, {10, 20, 30, 255}},
        {"half over opaque", {0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
        {"quarter over opaque", {200, 0, 100, 255}, {0, 200, 100, 64}, {150, 50, 100, 255}},
        {"over nothing keeps colour", {0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},
        {"half over half", {0, 0, 255, 128}, {255, 0, 0, 128}, {170, 0, 85, 192}},
    };
    for (const Case& c : cases) {
        FrameBuffer frame(8, 8);
        auto mesh = quad_mesh(8, 8);
        auto bottom = textured(solid_texture(c.below));
        auto top = textured(solid_texture(c.above));
        // The camera looks along +z, so the quad at z = 2 is the farther one and is painted first.
        DrawItem items[] = {item_of(mesh, bottom, {0, 0, 2}), item_of(mesh, top, {0, 0, 1})};
        CameraPass pass = camera_pass();
        // Clearing to fully transparent lets the bottom quad reach the frame with its own alpha.
        // Over opaque black the resulting alpha would be 255, and the last two cases would fail.
        pass.clear_color = {0, 0, 0, 0};
        SoftwareRenderer().render_camera(frame, pass, items);
        Color32 p = frame.pixel(3, 3);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.what;
        EXPECT_NEAR(p.g, c.expected.g, 1) << c.what;
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.what;
        EXPECT_NEAR(p.a, c.expected.a, 1) << c.what;
    }
}

TEST(SoftwareRenderer, MultiplyDarkensByTheTextureAndKeepsWhatIsBelowOpaque) {
    // Exact bytes: each channel below times the texture's channel laid over white at its alpha,
    // both steps x / 255 rounded to nearest.
    struct Case {
        const char* what;
        Color32 below, above, expected;
    };
    // Half alpha, red: 0 laid over white at 128 gives 255 * 127 / 255 = 127, then 200 * 127 / 255
    // rounds to 100. Green: 128 over white gives 191, then 200 * 191 / 255 rounds to 150. A clear
    // texel becomes plain white and so changes nothing.
    const Case cases[] = {
        {"white leaves the paint", {200, 100, 50, 255}, {255, 255, 255, 255}, {200, 100, 50, 255}},
        {"black stays black", {0, 0, 0, 255}, {230, 220, 200, 255}, {0, 0, 0, 255}},
        {"grain darkens white", {255, 255, 255, 255}, {230, 220, 200, 255}, {230, 220, 200, 255}},
        {"grain in a colour", {200, 100, 50, 255}, {128, 64, 255, 255}, {100, 25, 50, 255}},
        {"half alpha halves the darkening", {200, 200, 200, 255}, {0, 128, 255, 128}, {100, 150, 200, 255}},
        {"clear texels leave it", {17, 34, 51, 255}, {0, 0, 0, 0}, {17, 34, 51, 255}},
    };
    for (const Case& c : cases) {
        FrameBuffer frame(8, 8);
        auto mesh = quad_mesh(8, 8);
        auto bottom = textured(solid_texture(c.below));
        auto top = std::make_shared<Material>(Shader::Multiply, "paper");
        top->set_main_texture(solid_texture(c.above));
        DrawItem items[] = {item_of(mesh, bottom, {0, 0, 2}), item_of(mesh, top, {0, 0, 1})};
        SoftwareRenderer().render_camera(frame, camera_pass(), items);
        EXPECT_EQ(frame.pixel(3, 3), c.expected) << c.what;
    }
    // A tint multiplies the texture first, as in the other shaders.
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(8, 8);
    auto bottom = textured(solid_texture({255, 255, 255, 255}));
    auto top = std::make_shared<Material>(Shader::Multiply, "paper");
    top->set_main_texture(solid_texture({255, 200, 100, 255}));
    top->set_color({1.0f, 0.5f, 1.0f, 1.0f});
    DrawItem items[] = {item_of(mesh, bottom, {0, 0, 2}), item_of(mesh, top, {0, 0, 1})};
    SoftwareRenderer().render_camera(frame, camera_pass(), items);
    // Green is 200 * 0.5 = 100 over white; blue has a tint of 1 and stays at the texture's 100.
    EXPECT_EQ(frame.pixel(3, 3), (Color32{255, 100, 100, 255}));
}

// The same renderer and frame serve all three draws, so each result also depends on nothing being
// carried over from the draw before.
TEST(SoftwareRenderer, FartherItemsAreDrawnFirstUnlessSortingOrderSaysOtherwise) {
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(8, 8);
    auto red = textured(solid_texture({255, 0, 0, 255}));
    auto blue = textured(solid_texture({0, 0, 255, 255}));
    // Given near first: depth order puts the far red one below.
    DrawItem items[] = {item_of(mesh, blue, {0, 0, 1}), item_of(mesh, red, {0, 0, 3})};
    SoftwareRenderer renderer;
    renderer.render_camera(frame, camera_pass(), items);
    EXPECT_EQ(frame.pixel(4, 4), (Color32{0, 0, 255, 255}));
    // Sorting order outranks depth: the red quad is still the farther one, but its higher order
    // paints it last.
    items[1].sorting_order = 1;
    renderer.render_camera(frame, camera_pass(), items);
    EXPECT_EQ(frame.pixel(4, 4), (Color32{255, 0, 0, 255}));
    // Equal depth and order: the given order holds.
    items[1].sorting_order = 0;
    // Red now ties with blue and comes second in the array, so it must end on top. This needs a
    // sort that keeps equal items in their given order.
    items[1].position.z = 1;
    renderer.render_camera(frame, camera_pass(), items);
    EXPECT_EQ(frame.pixel(4, 4), (Color32{255, 0, 0, 255}));
}

TEST(SoftwareRenderer, CanvasShaderDrawsTheMaskOverThePaint) {
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(8, 8);
    // Paint: left half red, right half green. Mask: an opaque black outline column at x = 0,
    // grain at half alpha in column 1, clear elsewhere.
    auto paint = Texture2D::create(2, 1);
    paint->set_filter_mode(FilterMode::Point);
    paint->set_pixel32(0, 0, {255, 0, 0, 255});
    paint->set_pixel32(1, 0, {0, 255, 0, 255});
    auto mask = Texture2D::create(4, 1);
    mask->set_filter_mode(FilterMode::Point);
    mask->set_pixel32(0, 0, {0, 0, 0, 255});
    mask->set_pixel32(1, 0, {255, 255, 255, 128});
    auto material = std::make_shared<Material>(Shader::Canvas, "CanvasWithMask");
    material->set_main_texture(paint);
    // Fatal on failure, because without the mask the colours checked below would say nothing about
    // the Canvas shader's mixing.
    ASSERT_TRUE(material->set_texture("_MaskTex", mask));
    DrawItem item = item_of(mesh, material);
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});

    // A mask texel spans two pixels and a paint texel four. Columns 2 and 3 are white at 128 / 255
    // over red, which lifts green and blue to 128; from column 4 on the mask is clear and the
    // green paint shows.
    const Color32 expected[8] = {{0, 0, 0, 255},         {0, 0, 0, 255},         {255, 128, 128, 255},
                                 {255, 128, 128, 255},   {0, 255, 0, 255},       {0, 255, 0, 255},
                                 {0, 255, 0, 255},       {0, 255, 0, 255}};
    for (int x = 0; x < 8; ++x) {
        Color32 p = frame.pixel(x, 3);
        EXPECT_NEAR(p.r, expected[x].r, 1) << x;
        EXPECT_NEAR(p.g, expected[x].g, 1) << x;
        EXPECT_NEAR(p.b, expected[x].b, 1) << x;
        EXPECT_EQ(p.a, 255) << x;
    }
    // Without a mask the paint shows as it is.
    ASSERT_TRUE(material->set_texture("_MaskTex", nullptr));
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
    EXPECT_EQ(frame.pixel(0, 3), (Color32{255, 0, 0, 255}));
}

TEST(SoftwareRenderer, TintMultipliesAndEmptyMainSlotIsWhite) {
    FrameBuffer frame(8, 8);
    auto mesh = quad_mesh(8, 8);
    auto material = std::make_shared<Material>(Shader::Textured, "widget");
    material->set_color({1.0f, 0.5f, 0.0f, 1.0f});
    DrawItem item = item_of(mesh, material);
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
    // The empty slot reads as white, so the tint alone sets the colour. Its 0.5 is 127.5 in bytes
    // and has to round up to 128.
    EXPECT_EQ(frame.pixel(1, 1), (Color32{255, 128, 0, 255}));

    material->set_main_texture(solid_texture({200, 100, 50, 255}));
    material->set_color({0.5f, 1.0f, 1.0f, 0.5f});
    // The frame still holds the first picture, so this relies on the pass clearing to black.
    // Blended over the old red of 255, the result would be about 177 instead of 50.
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
    Color32 p = frame.pixel(1, 1);
    EXPECT_NEAR(p.r, 50, 1);  // 100 at half alpha over black
    EXPECT_NEAR(p.g, 50, 1);
    EXPECT_NEAR(p.b, 25, 1);
}

TEST(SoftwareRenderer, ArgbTexturesDrawLikeRgbaOnes) {
    FrameBuffer a(8, 8), b(8, 8);
    auto mesh = quad_mesh(6, 6);
    // An alpha other than 255 matters here: if the alpha byte were taken from the wrong place, the
    // blend would change as well as the colours.
    auto rgba = coded_texture(3, 3, 180, FilterMode::Bilinear);
    // The input bytes are in RGBA order whatever the target format, so both textures hold the same
    // picture and differ only in how they store it.
    auto argb = Texture2D::from_rgba(3, 3, rgba->raw_data(), TextureFormat::ARGB32);
    // Filter and wrap mode must equal those of the first texture, or the frames would differ for a
    // reason other than byte order.
    argb->set_filter_mode(FilterMode::Bilinear);
    argb->set_wrap_mode(WrapMode::Clamp);
    auto ma = textured(rgba), mb = textured(argb);
    DrawItem ia = item_of(mesh, ma), ib = item_of(mesh, mb);
    SoftwareRenderer().render_camera(a, camera_pass(), {&ia, 1});
    SoftwareRenderer().render_camera(b, camera_pass(), {&ib, 1});
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.byte_size()), 0);
}

TEST(SoftwareRenderer, LayersOutsideTheCullingMaskAreNotDrawn) {
    auto mesh = quad_mesh(8, 8);
    auto white = textured(solid_texture({255, 255, 255, 255}));
    struct Case {
        std::uint32_t mask;
        int layer;
        bool drawn;
    };
    // A layer is drawn when its bit is set in the mask. Layers 32 and -1 have no bit in 32 and
    // must be skipped even with a full mask; shifting by such an amount is undefined in C++, so
    // the range has to be checked first.
    const Case cases[] = {{~0u, 0, true}, {1u << 5, 5, true}, {1u << 5, 4, false}, {0u, 0, false}, {~0u, 31, true},
                          {~0u, 32, false}, {~0u, -1, false}};
    for (const Case& c : cases) {
        FrameBuffer frame(8, 8);
        CameraPass pass = camera_pass();
        pass.culling_mask = c.mask;
        DrawItem item = item_of(mesh, white, {}, c.layer);
        SoftwareRenderer().render_camera(frame, pass, {&item, 1});
        const Color32 expected = c.drawn ? Color32{255, 255, 255, 255} : black;
        EXPECT_EQ(frame.pixel(4, 4), expected) << c.mask << " " << c.layer;
    }
}

// Cameras with a lower depth render first, and later ones paint over them. Each camera's culling
// mask picks one of the two quads.
TEST(SoftwareRenderer, CamerasRenderByDepthInsideTheirPixelRects) {
    FrameBuffer frame(8, 8);
    // Far larger than the frame, so only the pixel rect can limit where a camera draws.
    auto mesh = quad_mesh(100, 100);
    auto red = textured(solid_texture({255, 0, 0, 255}));
    auto blue = textured(solid_texture({0, 0, 255, 255}));
    DrawItem items[] = {item_of(mesh, red, {}, 1), item_of(mesh, blue, {}, 2)};

    CameraPass full = camera_pass();  // draws red everywhere
    full.culling_mask = 1u << 1;
    full.depth = 5;
    CameraPass corner = camera_pass();  // draws blue in its 4 x 4 pixels at (4, 0)
    // Order is x, y, width, height, which gives columns 4 to 7 and rows 0 to 3. The checks below
    // look at one pixel inside, one in the column just left of it and one in the row just above.
    corner.view.pixel_rect = {4, 0, 4, 4};
    corner.culling_mask = 1u << 2;
    corner.clear_flags = ClearFlags::Nothing;
    corner.depth = 7;
    CameraPass cameras[] = {corner, full};  // given out of order on purpose
    SoftwareRenderer().render(frame, cameras, items);
    EXPECT_EQ(frame.pixel(5, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(frame.pixel(3, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(5, 4), (Color32{255, 0, 0, 255}));

    // The array holds copies, so the depth has to change here; changing corner itself would have
    // no effect.
    cameras[0].depth = 1;  // now the corner goes first and the full view covers it
    SoftwareRenderer().render(frame, cameras, items);
    EXPECT_EQ(frame.pixel(5, 1), (Color32{255, 0, 0, 255}));
}

TEST(SoftwareRenderer, ClearFlagsOnlyTouchThePixelRect) {
    FrameBuffer frame(8, 8);
    // A colour that neither clear uses, so an untouched pixel can be told from a cleared one.
    frame.clear({9, 9, 9, 255});
    CameraPass pass = camera_pass();
    // Covers columns 2 and 3 and rows 2 to 4. Pixel (3, 4) is its last corner, while (4, 4) and
    // (3, 5) lie one step outside.
    pass.view.pixel_rect = {2, 2, 2, 3};
    pass.clear_color = {1, 0, 0, 1};
    // With no items to draw the clear must still happen.
    SoftwareRenderer().render_camera(frame, pass, {});
    EXPECT_EQ(frame.pixel(2, 2), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(3, 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(4, 4), (Color32{9, 9, 9, 255}));
    EXPECT_EQ(frame.pixel(3, 5), (Color32{9, 9, 9, 255}));
    // Clearing depth alone must leave colour as it is, so the red survives although the clear
    // colour is now green.
    pass.clear_flags = ClearFlags::Depth;
    pass.clear_color = {0, 1, 0, 1};
    SoftwareRenderer().render_camera(frame, pass, {});
    EXPECT_EQ(frame.pixel(2, 2), (Color32{255, 0, 0, 255}));
}

TEST(SoftwareRenderer, ItemsOutsideTheClipDistancesAreNotDrawn) {
    auto mesh = quad_mesh(8, 8);
    auto white = textured(solid_texture({255, 255, 255, 255}));
    struct Case {
        float z;
        bool drawn;
    };
    // The camera sits at z = -10 with near 0.3 and far 1000.
    const Case cases[] = {{-9.8f, false}, {-9.6f, true}, {-20, false}, {989, true}, {991, false}};
    for (const Case& c : cases) {
        FrameBuffer frame(8, 8);
        DrawItem item = item_of(mesh, white, {0, 0, c.z});
        SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
        EXPECT_EQ(frame.pixel(4, 4).r, c.drawn ? 255 : 0) << c.z;
    }
    // A quad sloping through the near plane is cut where it crosses it.
    auto slope = std::make_shared<Mesh>();
    // Depth at a pixel centre is (x + 0.5) / 8, so the cut at 0.3 falls between columns 1 and 2.
    // Dropping the whole mesh because some corners are too near would fail the white checks.
    slope->set_vertices({{-4, -4, -10}, {-4, 4, -10}, {4, 4, -9}, {4, -4, -9}});  // depth 0 .. 1 left to right
    slope->set_triangles({0, 1, 2, 0, 2, 3});
    FrameBuffer frame(8, 8);
    DrawItem item = item_of(slope, white);
    SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
    EXPECT_EQ(frame.pixel(1, 4).r, 0);    // depth 0.19
    EXPECT_EQ(frame.pixel(2, 4).r, 255);  // depth 0.31
    EXPECT_EQ(frame.pixel(7, 4).r, 255);
}

// Each case is drawn twice, once with quads detected and once as plain triangles, and the two
// frames must agree in every pixel. A change to sampling or coverage in one path therefore has to
// be made in the other.
TEST(SoftwareRenderer, RectanglePathDrawsWhatTheTrianglesDraw) {
    struct Case {
        const char* what;
        float w, h;
        Vec3 at;
        std::vector<Vec2> uv;
        FilterMode filter;
        WrapMode wrap;
    };
    const std::vector<Vec2> plain = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<Vec2> mirrored = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::vector<Vec2> tiled = {{-0.3f, 0.2f}, {-0.3f, 2.7f}, {3.1f, 2.7f}, {3.1f, 0.2f}};
    // Offsets and odd sizes test which pixel centres count as covered. A quad of 10 moved by
    // (0.25, -0.25) spans 5.25 to 15.25 across and 2.75 to 12.75 up, so it fills columns 5 to 14
    // and rows 3 to 12. The widest case runs from -7 to 33 and must be cut at both sides of the
    // frame.
    const Case cases[] = {
        {"unit texels", 10, 10, {0, 0, 0}, plain, FilterMode::Point, WrapMode::Clamp},
        {"unit texels off the pixel grid", 10, 10, {0.25f, -0.25f, 0}, plain, FilterMode::Point, WrapMode::Clamp},
        {"fractional edges", 9.3f, 7.7f, {0.21f, 0.37f, 0}, plain, FilterMode::Point, WrapMode::Clamp},
        {"mirrored bilinear", 13.5f, 11.25f, {-0.4f, 0.1f, 0}, mirrored, FilterMode::Bilinear, WrapMode::Clamp},
        {"tiled", 17, 15, {0, 0, 0}, tiled, FilterMode::Point, WrapMode::Repeat},
        {"tiled bilinear", 17, 15, {0.3f, 0.6f, 0}, tiled, FilterMode::Bilinear, WrapMode::Repeat},
        {"past the frame", 40, 6, {3, 0, 0}, plain, FilterMode::Bilinear, WrapMode::Clamp},
    };
    for (const Case& c : cases) {
        auto mesh = quad_mesh(c.w, c.h);
        mesh->set_uv(c.uv);
        // Alpha 160 makes the two paths agree on blending too, and not just on which texel they
        // pick.
        auto tex = coded_texture(10, 10, 160, c.filter);
        tex->set_wrap_mode(c.wrap);
        auto material = textured(tex);
        DrawItem item = item_of(mesh, material, c.at);
        FrameBuffer fast(20, 16), slow(20, 16);
        SoftwareRenderer quads;
        quads.render_camera(fast, camera_pass(20, 16), {&item, 1});
        // The counters prove which path ran. If the quad fell back to triangles here, the
        // comparison would set one path against itself and pass.
        EXPECT_EQ(quads.counters().rectangles, 1) << c.what;
        SoftwareRenderer triangles({.detect_quads = false});
        triangles.render_camera(slow, camera_pass(20, 16), {&item, 1});
        EXPECT_EQ(triangles.counters().triangles, 2) << c.what;
        int differing = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 20; ++x) differing += !(fast.pixel(x, y) == slow.pixel(x, y));
        }
        // Pixels are counted first so that a mismatch gives one message with its extent instead of
        // up to 320.
        EXPECT_EQ(differing, 0) << c.what;
    }
}

TEST(SoftwareRenderer, TrianglesShareEdgesWithoutGapsOrDoubleBlending) {
    // A fan of eight triangles around a pixel centre, its spokes running through pixel
    // centres, drawn at half alpha: a pixel covered twice comes out brighter, a gap stays black.
    auto fan = std::make_shared<Mesh>();
    // World 0.5 is the centre of pixel 8 in a 16-pixel frame. A radius of 30 keeps the outer edges
    // off the frame, so only the shared spokes cross it.
    const float c = 0.5f, r = 30.0f;
    fan->set_vertices({{c, c, 0}, {c + r, c, 0}, {c + r, c + r, 0}, {c, c + r, 0}, {c - r, c + r, 0}, {c - r, c, 0},
                       {c - r, c - r, 0}, {c, c - r, 0}, {c + r, c - r, 0}});
    // The last triangle returns to vertex 1 and closes the ring. These triangles wind the opposite
    // way to the sloping quad in the clip test, so both windings have to be drawn.
    fan->set_triangles({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 1});
    auto grey = textured(solid_texture({255, 255, 255, 128}));
    DrawItem item = item_of(fan, grey);
    FrameBuffer frame(16, 16);
    SoftwareRenderer({.detect_quads = false}).render_camera(frame, camera_pass(16, 16), {&item, 1});
    for (int y = 0; y < 16; ++y) {
        // White at 128 over black gives 128 when blended once. A second blend would give about
        // 192, so a spoke pixel claimed by both neighbours fails.
        for (int x = 0; x < 16; ++x) EXPECT_EQ(frame.pixel(x, y), (Color32{128, 128, 128, 255})) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Feeds in positions, scales and uvs that are huge, infinite, not a number or flat. No particular
// picture is expected; the draws must finish and stay within the frame and the texture.
TEST(SoftwareRenderer, WildCoordinatesNeverWriteOutsideTheFrame) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 at, scale;
        std::vector<Vec2> uv;
    };
    // Converting a NaN, or a float beyond the range of int, to int is undefined in C++, so such
    // values have to be bounded before they turn into pixel or texel indices. The flat case has
    // zero width, which leaves no area to divide by.
    const Case cases[] = {
        {"huge", {0, 0, 0}, {1e30f, 1e30f, 1}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"infinite", {inf, 0, 0}, {1, 1, 1}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"not a number", {nan, nan, 0}, {1, 1, 1}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"wild uv", {0, 0, 0}, {1, 1, 1}, {{-1e20f, 3e9f}, {nan, 1}, {inf, -inf}, {1e9f, 0}}},
        {"flat", {0, 0, 0}, {0, 1, 1}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        for (WrapMode wrap : {WrapMode::Clamp, WrapMode::Repeat}) {
            for (const Case& c : cases) {
                auto mesh = quad_mesh(6, 6);
                mesh->set_uv(c.uv);
                // Unequal sides matter: an index limited by the width where the height applies
                // would reach past the 3 rows.
                auto tex = coded_texture(5, 3, 128, filter);
                tex->set_wrap_mode(wrap);
                auto material = textured(tex);
                DrawItem item = item_of(mesh, material, c.at);
                item.scale = c.scale;
                FrameBuffer frame(8, 8);
                // First with quad detection off, then with the default renderer, so the same input
                // also meets the detection step.
                SoftwareRenderer({.detect_quads = false}).render_camera(frame, camera_pass(), {&item, 1});
                SoftwareRenderer().render_camera(frame, camera_pass(), {&item, 1});
                EXPECT_EQ(frame.width(), 8) << c.what;  // and the sanitizers see no stray write
            }
        }
    }
}

}  // namespace
}  // namespace engine
