// The canvas's set-up as a scene creates it: which picture it loads, its size and buffers,
// the quad its camera sees, the reads of its pictures and its first frame.

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_manager.h"
#include "canvas/texel_bytes.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble::test {
namespace {

using engine::Color32;
using engine::Vec2;
using engine::log::Capture;
using engine::log::Level;

// The tests compare whole lists of log lines, so these texts must match the canvas's messages to
// the letter.
const char* const kMaskMissing = "maskImage is not assigned. Setting 'useMaskImage' to false";
const char* const kRefusedImage =
    "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). Disabling 'useMaskImage'";
const char* const kRefusedLayer =
    "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). Disabling "
    "'useMaskLayerOnly'";

// A picture whose every texel is different, so a byte found at an index tells where it came from.
engine::AssetPtr<engine::Texture2D> numbered_picture(int w, int h) {
    // Red and green hold the low bytes of x and y, blue and alpha their high bytes, with 200 added
    // to alpha. Texel (579, 780) is (67, 12, 2, 203), since 579 = 2 * 256 + 67 and 780 = 3 * 256 +
    // 12.
    return make_picture(w, h, [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x >> 8),
                       static_cast<std::uint8_t>(200 + (y >> 8))};
    });
}

// The buffer size is 580 * 781 * 4 = 1811920 bytes.
TEST(PigmoraSetup, OutlineOf580By781GivesBuffersOf1811920BytesInTheTexturesLayout) {
    CanvasRig rig;
    rig.shelf.pictures["Drawings/1/1"] = numbered_picture(580, 781);
    // The three options bring in the mask, undo and lock buffers, so all four buffers can be
    // compared for size.
    Pigmora* p = rig.open({.pigmora = R"("useMaskImage": true, "undoEnabled": true, "useLockArea": true)"});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->ready());
    EXPECT_EQ(p->texWidth(), 580);
    EXPECT_EQ(p->texHeight(), 781);
    for (const auto* buffer : {&p->pixels(), &p->maskPixels(), &p->undoPixels(), &p->lockMaskPixels()})
        EXPECT_EQ(buffer->size(), 1811920u);
    EXPECT_EQ(p->tex()->width(), 580);
    EXPECT_EQ(p->tex()->height(), 781);

    struct Case {
        int x, y;
        std::size_t byte;
    };
    // The byte index is 4 * (580 * y + x): pixel (3, 2) is at 4 * 1163 = 4652 and the last pixel
    // at 4 * 452979 = 1811916. The four corners catch swapped axes and a flipped picture.
    const Case cases[] = {{0, 0, 0}, {3, 2, 4652}, {579, 0, 4 * 579}, {0, 780, 4 * 580 * 780}, {579, 780, 1811916}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
        const Color32 texel = rig.shelf.pictures["Drawings/1/1"]->get_pixel32(c.x, c.y);
        const auto& mask = p->maskPixels();
        EXPECT_EQ(Color32(mask[c.byte], mask[c.byte + 1], mask[c.byte + 2], mask[c.byte + 3]), texel);
    }
    // The cleared canvas, its undo copy and the first upload agree; the lock mask starts empty.
    EXPECT_EQ(count_not(*p, {255, 255, 255, 255}), 0);
    EXPECT_EQ(p->undoPixels(), p->pixels());
    EXPECT_TRUE(std::equal(p->pixels().begin(), p->pixels().end(), p->tex()->raw_data().begin()));
    EXPECT_EQ(std::count(p->lockMaskPixels().begin(), p->lockMaskPixels().end(), 0), 1811920);
}

TEST(PigmoraSetup, PaintingPixel3And2ChangesBytes4652To4655Only) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 1, "useAdditiveColors": false)"});
    ASSERT_TRUE(p && p->ready());
    rig.click(CanvasRig::centre(3, 2));
    // Comparing the whole buffer also catches a stray write far from the pixel. Red over white
    // changes only the green and blue bytes, as red and alpha are 255 before and after.
    std::vector<std::uint8_t> expected(p->pixels().size(), 255);
    expected[4652] = 255;
    expected[4653] = 0;
    expected[4654] = 0;
    expected[4655] = 255;
    EXPECT_EQ(p->pixels(), expected);
}

// One row of the size table: the scene, whether the outline exists on the shelf, and the size,
// warnings and mask state expected once the canvas is set up.
struct SizeCase {
    const char* name;
    CanvasScene scene;
    bool mask_present;
    int width, height;
    std::vector<std::string> warnings;
    bool mask_on_after;
};

// Found by googletest when it prints the parameter; without it a failure would show the struct as
// raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PigmoraCanvasSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PigmoraCanvasSize, FollowsTheMaskTheMaterialAndTheScaler) {
    const SizeCase& c = GetParam();
    CanvasRig rig;
    // The outline's 64 x 48 is far from the computed 580 x 781, so the size tells which of the two
    // was used.
    if (c.mask_present) rig.shelf.pictures["Drawings/1/1"] = plain_picture(64, 48, {0, 0, 0, 0});
    // Must exist before open(), because set-up runs while the scene is being created.
    Capture log;
    Pigmora* p = rig.open(c.scene);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->ready());
    EXPECT_EQ(p->texWidth(), c.width);
    EXPECT_EQ(p->texHeight(), c.height);
    EXPECT_EQ(p->pixels().size(), static_cast<std::size_t>(c.width) * c.height * 4);
    EXPECT_EQ(log.messages(Level::Warning), c.warnings);
    EXPECT_TRUE(log.messages(Level::Error).empty());
    EXPECT_EQ(p->useMaskImage, c.mask_on_after);
    // When the mask is dropped, its buffer has to stay empty rather than be allocated and left
    // unused.
    EXPECT_EQ(p->maskPixels().size(), c.mask_on_after ? p->pixels().size() : 0u);
    // Layer-only masking makes no sense without a mask, so it must be off whenever the mask is
    // off.
    if (!c.mask_on_after) {
        EXPECT_FALSE(p->useMaskLayerOnly);
    }
}

// Only MaskPicture takes its size from the outline; the other rows end without a mask and fall
// back to the computed size. ScalerTwo doubles the height from 781 to 1562, but the width comes to
// 1213 and not 1160, so it is no plain doubling. The names become part of the test names and may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, PigmoraCanvasSize,
    testing::Values(
        SizeCase{"Defaults", {}, true, 580, 781, {}, false},
        SizeCase{
            "MaskPicture", {.pigmora = R"("useMaskImage": true, "useMaskLayerOnly": true)"}, true, 64, 48, {}, true},
        SizeCase{"MaskMissingFallsBackToTheComputedSize",
                 {.pigmora = R"("useMaskImage": true)"},
                 false,
                 580,
                 781,
                 {kMaskMissing},
                 false},
        SizeCase{"CanvasDefaultRefusesTheMask",
                 {.pigmora = R"("useMaskImage": true, "useMaskLayerOnly": true)",
                  .renderer = R"("shader": "Canvas", "materialName": "CanvasDefaultWhite")"},
                 true,
                 580,
                 781,
                 {kRefusedImage, kRefusedLayer},
                 false},
        SizeCase{"CanvasWithAlphaRefusesTheMask",
                 {.pigmora = R"("useMaskImage": true, "useMaskLayerOnly": true)",
                  .renderer = R"("shader": "Canvas", "materialName": "CanvasWithAlpha")"},
                 true,
                 580,
                 781,
                 {kRefusedImage, kRefusedLayer},
                 false},
        SizeCase{"ScalerTwo", {.pigmora = R"("resolutionScaler": 2.0)"}, true, 1213, 1562, {}, false},
        SizeCase{"OwnAdjust", {.pigmora = R"("canvasSizeAdjust": [10, -100])"}, true, 649, 618, {}, false}),
    [](const testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

TEST(PigmoraSetup, RefusedMaskIsDroppedAndTheOutlineNeverReachesTheMaterial) {
    CanvasRig rig;
    // The outline is on the shelf, so a null maskTex below comes from the refusal and not from a
    // missing picture.
    rig.shelf.pictures["Drawings/1/1"] = plain_picture(64, 48, {0, 0, 0, 255});
    Pigmora* p = rig.open(
        {.pigmora = R"("useMaskImage": true)", .renderer = R"("shader": "Canvas", "materialName": "CanvasDefault")"});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->maskTex, nullptr);
    auto* renderer = p->object().get_component<engine::MeshRenderer>();
    EXPECT_EQ(renderer->material()->texture(engine::mask_texture_slot), nullptr);
    EXPECT_EQ(renderer->material()->main_texture(), p->tex());
}

TEST(PigmoraSetup, AcceptedMaskGoesIntoTheMaskSlotAndTheCanvasIntoTheMainSlot) {
    CanvasRig rig;
    rig.shelf.pictures["Drawings/1/1"] = plain_picture(64, 48, {0, 0, 0, 255});
    Pigmora* p = rig.open({.pigmora = R"("useMaskImage": true, "filterMode": "Bilinear")"});
    ASSERT_NE(p, nullptr);
    auto* renderer = p->object().get_component<engine::MeshRenderer>();
    // The slot shows the picture's texels from the mask buffer, not a second decoded copy.
    const auto shown = renderer->material()->texture(engine::mask_texture_slot);
    // Stops the test here on null, since the lines below dereference the texture.
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->borrows_texels());
    // The texture points into the canvas's mask buffer, so that buffer must not be reallocated or
    // freed while the material shows it.
    EXPECT_EQ(shown->raw_data().data(), p->maskPixels().data());
    const auto picture = rig.shelf.pictures["Drawings/1/1"]->raw_data();
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), shown->raw_data().begin(), shown->raw_data().end()));
    // The filter mode follows the outline's own setting, while the canvas texture checked below
    // takes the scene's "filterMode".
    EXPECT_EQ(shown->filter_mode(), rig.shelf.pictures["Drawings/1/1"]->filter_mode());
    EXPECT_EQ(renderer->material()->main_texture(), p->tex());
    EXPECT_TRUE(p->tex()->borrows_texels());
    // The canvas texture borrows in the same way, so pixels() must keep its storage for as long as
    // the texture is in use.
    EXPECT_EQ(p->tex()->raw_data().data(), p->pixels().data());
    EXPECT_EQ(p->tex()->filter_mode(), engine::FilterMode::Bilinear);
    EXPECT_EQ(p->tex()->wrap_mode(), engine::WrapMode::Clamp);
}

// Both a 40 x 30 paper and a 64 x 48 outline are present with the mask on, so the test also
// settles which one decides the canvas size: the paper.
TEST(PigmoraSetup, PictureAlreadyInTheMaterialIsTheClearingPictureAndSetsTheSize) {
    CanvasRig rig;
    rig.shelf.pictures["Papers/grain"] = numbered_picture(40, 30);
    rig.shelf.pictures["Drawings/1/1"] = plain_picture(64, 48, {0, 0, 0, 0});
    // The picture size given to the scene matches the paper, so the camera is fitted to the canvas
    // that results.
    Pigmora* p =
        rig.open({.pigmora = R"("useMaskImage": true, "undoEnabled": true, "brushSize": 1, "useAdditiveColors": false)",
                  .renderer = R"("shader": "Canvas", "materialName": "CanvasMaskLayer", "mainTexture": "Papers/grain")",
                  .pictureWidth = 40,
                  .pictureHeight = 30});
    ASSERT_TRUE(p && p->ready());
    EXPECT_TRUE(p->usingClearingImage());
    EXPECT_EQ(p->texWidth(), 40);
    EXPECT_EQ(p->texHeight(), 30);
    const auto& grain = rig.shelf.pictures["Papers/grain"];
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(pixel(*p, x, y), grain->get_pixel32(x, y)) << x << ", " << y;
    // clearPixels() is the kept copy that a later clear restores from, so it has to equal the
    // fresh canvas.
    EXPECT_EQ(p->clearPixels(), p->pixels());
    // The canvas texture took the picture's place in the slot.
    auto* renderer = p->object().get_component<engine::MeshRenderer>();
    EXPECT_EQ(renderer->material()->main_texture(), p->tex());

    // Clearing restores the picture, not clearColor, and can be undone.
    rig.click(CanvasRig::centre(5, 5));
    const std::vector<std::uint8_t> painted = p->pixels();
    // Makes sure the click changed the canvas; otherwise the clear and the undo below would have
    // nothing to show.
    ASSERT_NE(painted, p->clearPixels());
    ASSERT_TRUE(p->call("ClearImage"));
    EXPECT_EQ(p->pixels(), p->clearPixels());
    rig.key('u');
    EXPECT_EQ(p->pixels(), painted);
}

TEST(PigmoraSetup, ColourModeLoadsTheChosenOutlineAndDrawModeThePaper) {
    struct Case {
        const char* game_manager;
        const char* path;
    };
    // Colour mode builds the path from category and image, so 3 and 12 give "Drawings/3/12". The
    // last row has the same numbers, but draw mode ignores them and loads the paper.
    const Case cases[] = {
        {R"("categoryIndex": 3, "imageIndex": 12)", "Drawings/3/12"},
        {R"("categoryIndex": 2, "imageIndex": 7)", "Drawings/2/7"},
        {R"("categoryIndex": 3, "imageIndex": 12, "initialMode": "drawMode")", "Papers/paper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CanvasRig rig;
        // Only the expected picture is on the shelf, so a request for another path finds nothing
        // and maskTex cannot match.
        rig.shelf.pictures[c.path] = plain_picture(32, 24, {0, 0, 0, 0});
        Pigmora* p = rig.open({.pigmora = R"("useMaskImage": true)", .gameManager = c.game_manager});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->maskTex, rig.shelf.pictures[c.path]);
        // The width shows that the picture was also used to size the canvas, not merely loaded.
        EXPECT_EQ(p->texWidth(), 32);
    }
}

TEST(PigmoraSetup, TexelChannelsBecomeBytesByTruncation) {
    struct Case {
        float channel;
        std::uint8_t byte;
    };
    // The value is multiplied by 255 and the fraction dropped: 0.999 gives 254.7 and so 254, 0.5
    // gives 127.5 and so 127, 0.25 gives 63.75 and so 63. Rounding would give one more in each
    // case. Values outside 0..1 end at 0 or 255.
    const Case cases[] = {{0.999f, 254}, {0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {0.25f, 63}, {1.5f, 255}, {-0.2f, 0}};
    for (const Case& c : cases) EXPECT_EQ(texel_byte(c.channel), c.byte) << c.channel;

    // Every byte a picture can hold comes back as itself through the set-up's texel reads.
    CanvasRig rig;
    // The width of 256 runs red and alpha through every byte value along a row, with green running
    // the other way.
    rig.shelf.pictures["Drawings/1/1"] = make_picture(256, 4, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>(x);
        return Color32{v, static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>(y * 60), v};
    });
    Pigmora* p = rig.open({.pigmora = R"("useMaskImage": true)", .pictureWidth = 256, .pictureHeight = 4});
    ASSERT_TRUE(p && p->ready());
    EXPECT_TRUE(std::equal(p->maskPixels().begin(), p->maskPixels().end(),
                           rig.shelf.pictures["Drawings/1/1"]->raw_data().begin()));
    // The same holds texel by texel, which is what lets a picture of the canvas's size be
    // taken over as its bytes.
    const auto& picture = *rig.shelf.pictures["Drawings/1/1"];
    // A byte is divided by 255 and multiplied back before truncation, so a result just under the
    // whole number would lose one. The loop checks all 256 values for that.
    for (int x = 0; x < 256; ++x) EXPECT_EQ(texel_byte(picture.get_pixel(x, 0).r), x);
}

TEST(PigmoraSetup, SetUpProblemsAreLoggedAndSetUpGoesOn) {
    struct Case {
        const char* name;
        CanvasScene scene;
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
    };
    // Each case lists the complete warnings and errors in order, so an extra message fails it as
    // surely as a missing one.
    const Case cases[] = {
        {"MouseAndTouch",
         {.pigmora = R"("enableTouch": true)"},
         {"You have enabled both Mouse & Touch, that can cause problems. Also UI hiding won't work.."},
         {}},
        {"SlotMissing",
         {.pigmora = R"("targetTexture": "_PaintTex")"},
         {},
         {"Fatal error: Current shader doesn't have a property: '_PaintTex'"}},
        {"OwnMeshWithoutColliderOrMesh",
         {.pigmora = R"("createCanvasMesh": false)"},
         {"Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping",
          "Mesh or MeshFilter is missing, won't be able to see the canvas object"},
         {"MeshCollider is missing, won't be able to raycast to canvas object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasRig rig;
        Capture log;
        Pigmora* p = rig.open(c.scene);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(log.messages(Level::Warning), c.warnings);
        EXPECT_EQ(log.messages(Level::Error), c.errors);
        // Even a message that says "Fatal error" does not stop the set-up: the canvas ends ready,
        // with its buffer cleared to white.
        EXPECT_TRUE(p->ready());
        EXPECT_EQ(count_not(*p, {255, 255, 255, 255}), 0);
    }
}

// The checks before the step show what creation alone sets up; those after it show what waits for
// the first frame.
TEST(PigmoraSetup, FirstFrameRegistersTheCanvasAndSetsBothCameras) {
    CanvasRig rig;
    Pigmora* p = rig.open({});
    ASSERT_TRUE(p && p->ready());
    // The scene also has a camera tagged "PaintCamera", yet the canvas paints through the one that
    // draws it.
    EXPECT_EQ(p->paintCamera(), rig.canvas_camera());
    EXPECT_EQ(p->cam(), rig.canvas_camera());
    EXPECT_EQ(p->paintCamera()->orthographic_size, 390.0f);
    // The adjustment is -32 * 1.6270834 = -52.066669. The next line repeats the product in float
    // arithmetic and expects exact equality.
    EXPECT_EQ(p->canvasSizeAdjust, Vec2(-52.066669f, 0.0f));
    EXPECT_EQ(p->canvasSizeAdjust.x, -32.0f * 1.6270834f);
    EXPECT_FALSE(p->useNewUI);
    EXPECT_EQ(p->pixelUVs().size(), 20u);
    EXPECT_EQ(p->pixelUVOlds().size(), 20u);
    // Nothing is registered until a frame has run, so code that reaches the canvas through
    // GameManager must wait for the first step.
    EXPECT_TRUE(GameManager::Instance()->pigmora.empty());

    rig.step();
    EXPECT_EQ(GameManager::Instance()->pigmora.get(), p);
    // After the first frame the tagged camera has size 1, while the canvas camera keeps its 390.
    engine::Object* tagged = rig.world().find_with_tag("PaintCamera");
    EXPECT_EQ(tagged->get_component<engine::Camera>()->orthographic_size, 1.0f);
    EXPECT_EQ(p->paintCamera()->orthographic_size, 390.0f);
}

// The scene is built by hand because the text used by open() always includes cameras. The rig's
// own canvas pointer therefore stays null, and helpers that take canvas positions cannot be used
// here.
TEST(PigmoraSetup, NoCameraLeavesTheCanvasUnusableWithoutTouchingAnything) {
    CanvasRig rig;
    Capture log;
    engine::Object& state = rig.world().create_object("GameManager");
    state.set_tag("GameManager");
    state.add_component<GameManager>();
    engine::Object& canvas = rig.world().create_object("Canvas");
    canvas.add_component<engine::MeshFilter>();
    canvas.add_component<engine::MeshRenderer>();
    // Added last, so the GameManager and the mesh components already exist when the canvas is
    // created.
    Pigmora& p = canvas.add_component<Pigmora>();
    EXPECT_FALSE(p.ready());
    EXPECT_TRUE(log.contains(Level::Error, "Pigmora: no active camera in the scene; canvas 'Canvas' stays unusable"));
    // Queued directly in screen coordinates. The press must pass through two frames without the
    // unusable canvas acting on it or allocating its buffers.
    rig.input.queue(engine::InputEvent::mouse_down({10, 10}));
    rig.step(2);
    EXPECT_TRUE(p.pixels().empty());
    EXPECT_EQ(p.GetCanvasAsTexture(), nullptr);
}

// The quad fills the canvas camera's view less 52.07 screen pixels on the right, the camera
// keeps the picture's shape, and the rays through the view land on the matching canvas pixels.
TEST(PigmoraSetup, QuadShowsThePictureUndistortedAndRaysHitWhereItIsDrawn) {
    struct Case {
        int screen_w, screen_h;
        bool full_height;  // the picture and its gap fit across at the screen's full height
    };
    // At full height the quad is 580 / 781 of the screen height wide: about 446 on 800 x 600,
    // which leaves 177 on each side. On 600 x 900 it would need about 668, more than the screen
    // has, so the quad must shrink.
    const Case cases[] = {{800, 600, true}, {1280, 800, true}, {600, 900, false}, {300, 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen_w << "x" << c.screen_h);
        CanvasRig rig(c.screen_w, c.screen_h);
        Pigmora* p = rig.open({});
        ASSERT_TRUE(p && p->ready());
        const engine::Rect view = rig.canvas_camera()->pixel_rect();
        // These are the outer edges of the canvas, not pixel centres, so the difference between
        // them is the quad's full size on screen.
        const Vec2 bottom_left = rig.screen_of({0, 0});
        const Vec2 top_right = rig.screen_of({580, 781});
        const float quad_w = top_right.x - bottom_left.x;
        const float quad_h = top_right.y - bottom_left.y;
        EXPECT_NEAR(quad_w / quad_h, 580.0f / 781.0f, 1e-4);
        // Equal margins make the two edges add up to the screen width, as in 177.2 + 622.8 = 800.
        EXPECT_NEAR(bottom_left.x + top_right.x, static_cast<float>(c.screen_w), 1e-2) << "centred across";
        EXPECT_NEAR(bottom_left.y + top_right.y, static_cast<float>(c.screen_h), 1e-2) << "centred up and down";
        if (c.full_height) {
            EXPECT_NEAR(quad_h, static_cast<float>(c.screen_h), 1e-2);
        }
        EXPECT_GE(bottom_left.x, 0.0f);
        // Uses 52 rather than 52.066669 to leave room for float error.
        EXPECT_LE(top_right.x, c.screen_w - 52.0f);
        // The view starts at the quad and reaches 52.07 screen pixels past its right edge.
        EXPECT_NEAR(view.x, bottom_left.x, 1e-2);
        EXPECT_NEAR(view.y, bottom_left.y, 1e-2);
        EXPECT_NEAR(view.height, quad_h, 1e-2);
        EXPECT_NEAR(view.x + view.width - top_right.x, 52.066669f, 1e-2);

        const auto* filter = p->object().get_component<engine::MeshFilter>();
        // The corners go bottom left, top left, top right, bottom right. screen_point_of() relies
        // on this order when it takes corners 0 and 2 as opposite ends.
        EXPECT_EQ(filter->mesh->uv(), (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
        EXPECT_EQ(filter->mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(filter->mesh->tangents(), std::vector<engine::Vec4>(4, engine::Vec4{1, 0, 0, -1}));
        const auto* collider = p->object().get_component<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        // Rays must hit the same mesh that is drawn, or clicks would drift from the picture.
        EXPECT_EQ(collider->shared_mesh, filter->mesh);

        // A click lands on the pixel aimed at, anywhere on the canvas.
        p->brushSize = 1;
        p->useAdditiveColors = false;
        for (Vec2 at : {Vec2{0, 0}, Vec2{579, 780}, Vec2{290, 400}, Vec2{10, 770}}) {
            rig.click(CanvasRig::centre(static_cast<int>(at.x), static_cast<int>(at.y)));
            EXPECT_EQ(pixel(*p, static_cast<int>(at.x), static_cast<int>(at.y)), Color32(255, 0, 0, 255));
        }
        // Four clicks leave exactly four changed pixels, so no click touched a neighbour or
        // missed.
        EXPECT_EQ(count_not(*p, {255, 255, 255, 255}), 4);
    }
}

TEST(PigmoraSetup, AfterAResizeTheViewStillStartsAtTheQuadsEdgeAndAimsTrue) {
    CanvasRig rig(1280, 800);
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 1, "useAdditiveColors": false)"});
    ASSERT_TRUE(p && p->ready());
    // One frame runs before the resize and one after it, so the checks see a running canvas that
    // has had a frame at the new size.
    rig.step();
    rig.resize(700, 500);
    rig.step();
    engine::Camera* camera = rig.canvas_camera();
    const engine::Rect view = camera->pixel_rect();
    EXPECT_NEAR(rig.screen_of({0, 0}).x, view.x, 1e-2);
    EXPECT_NEAR(rig.screen_of({580, 781}).y, 500.0f, 1e-2);
    // At 500 pixels high the quad is 500 * 580 / 781 = 371.3 wide, measured from the view's left
    // edge.
    EXPECT_NEAR(rig.screen_of({580, 0}).x, view.x + 500.0f * 580.0f / 781.0f, 1e-2);
    rig.click(CanvasRig::centre(100, 200));
    EXPECT_EQ(pixel(*p, 100, 200), Color32(255, 0, 0, 255));
    EXPECT_EQ(count_not(*p, {255, 255, 255, 255}), 1);
}

TEST(PigmoraSetup, NailWidgetShowsTheLiveCanvasTexture) {
    CanvasRig rig;
    // "nailTexture" names the extra object by its id. The object's text starts with a comma
    // because it is appended straight after the canvas in the list.
    Pigmora* p = rig.open(
        {.pigmora = R"("nailTexture": "nail")",
         .extraObjects = R"(, { "name": "Nail", "id": "nail", "components": [ { "type": "SpriteRenderer" } ] })"});
    ASSERT_TRUE(p && p->ready());
    ASSERT_TRUE(p->nailTexture);
    // The widget holds the canvas texture itself and not a copy, so later painting shows in it
    // without another assignment.
    EXPECT_EQ(p->nailTexture->texture, p->tex());
}

}  // namespace
}  // namespace chromble::test
