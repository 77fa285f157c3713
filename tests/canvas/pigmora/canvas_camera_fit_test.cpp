// Where the canvas camera fit puts the picture: as large as its shape allows inside the room
// the screen's buttons leave, near the middle, and the canvas still aims true there.

#include <gtest/gtest.h>

#include <vector>

#include "canvas/canvas_camera_fit.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble::test {
namespace {

using engine::Rect;

constexpr float kAspect = 580.0f / 781.0f;

TEST(PlacePicture, LargestClearRectangleOfThePicturesShapeNearestTheMiddle) {
    struct Case {
        const char* what;
        float width, height, margin;
        std::vector<Rect> keep_clear;
        Rect want;
    };
    const float full_w = 800.0f * kAspect;      // 594.1 at full height on 800
    const float upright_h = 800.0f / kAspect;   // 1077.3 at the full width of 800
    const float between = 717.0f - 170.0f;      // the gap between two columns
    const Case cases[] = {
        {"nothing in the way: full height, centred", 1280, 800, 0, {}, {(1280 - full_w) / 2, 0, full_w, 800}},
        {"too narrow: the width less the margins", 600, 900, 52, {}, {52, (900 - 496 / kAspect) / 2, 496, 496 / kAspect}},
        {"columns already clear leave it alone",
         1280,
         800,
         0,
         {{0, 0, 258, 800}, {1106, 0, 174, 800}},
         {(1280 - full_w) / 2, 0, full_w, 800}},
        {"a column nearer than the page pushes it aside, same size",
         1280,
         800,
         0,
         {{0, 0, 400, 800}},
         {400, 0, full_w, 800}},
        {"upright between two columns: the gap's width, between them",
         800,
         1280,
         0,
         {{0, 400, 170, 480}, {717, 500, 83, 300}},
         {170, (1280 - between / kAspect) / 2, between, between / kAspect}},
        {"a corner button it can pass over: full width, moved up",
         800,
         1280,
         0,
         {{600, 0, 200, 150}},
         {0, 150, 800, upright_h}},
        {"bars above and below: the height between them",
         1280,
         800,
         0,
         {{0, 700, 1280, 100}, {0, 0, 1280, 60}},
         {(1280 - 640 * kAspect) / 2, 60, 640 * kAspect, 640}},
        {"touching is not overlapping", 1000, 800, 0, {{0, 0, 500 - full_w / 2, 800}}, {(1000 - full_w) / 2, 0, full_w, 800}},
        {"no room at all", 800, 600, 0, {{0, 0, 800, 600}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect got = PlacePicture(c.width, c.height, kAspect, c.margin, c.keep_clear);
        EXPECT_NEAR(got.x, c.want.x, 0.05f);
        EXPECT_NEAR(got.y, c.want.y, 0.05f);
        EXPECT_NEAR(got.width, c.want.width, 0.05f);
        EXPECT_NEAR(got.height, c.want.height, 0.05f);
        for (const Rect& r : c.keep_clear) {
            const bool apart = got.xMax() <= r.x + 0.01f || r.xMax() <= got.x + 0.01f || got.yMax() <= r.y + 0.01f ||
                               r.yMax() <= got.y + 0.01f;
            EXPECT_TRUE(apart) << "over [" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
        }
    }
}

CanvasCameraFit* fit_of(CanvasRig& rig) { return rig.canvas_camera()->object().get_component<CanvasCameraFit>(); }

// Upright, with a tool column on the left: the page starts past it, smaller, and a click still
// lands on the pixel aimed at; the column's rectangle measured for another screen size is not
// used, and taking it away gives the page its full size back.
TEST(CanvasCameraFit, KeepsThePageClearOfTheNamedRectanglesAndAimsTrue) {
    CanvasRig rig(800, 1280);
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 1, "useAdditiveColors": false)"});
    ASSERT_TRUE(p && p->ready());
    rig.step();
    const float full_left = rig.screen_of({0, 0}).x;
    const float full_width = rig.screen_of({580, 0}).x - full_left;

    fit_of(rig)->SetKeepClear({{0, 300, 200, 600}}, 1280, 800);
    rig.step();
    EXPECT_NEAR(rig.screen_of({0, 0}).x, full_left, 1e-2) << "measured for another screen";

    fit_of(rig)->SetKeepClear({{0, 300, 200, 600}}, 800, 1280);
    rig.step();
    const float left = rig.screen_of({0, 0}).x;
    const float width = rig.screen_of({580, 0}).x - left;
    EXPECT_NEAR(left, 200.0f, 1e-2);
    EXPECT_LE(left + width, 800.0f - 52.0f);
    EXPECT_LT(width, full_width);
    EXPECT_NEAR((rig.screen_of({580, 781}).y - rig.screen_of({0, 0}).y) * 580.0f / 781.0f, width, 1e-2);
    rig.click(CanvasRig::centre(20, 700));
    EXPECT_EQ(pixel(*p, 20, 700), engine::Color32(255, 0, 0, 255));

    fit_of(rig)->SetKeepClear({}, 0, 0);
    rig.step();
    EXPECT_NEAR(rig.screen_of({0, 0}).x, full_left, 1e-2);
}

}  // namespace
}  // namespace chromble::test
