// Strokes as a child makes them: mouse presses, drags and releases, touches and the undo key,
// fed through the engine's input frame by frame, and what they leave in the canvas.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble::test {
namespace {

using engine::Color32;
using engine::TouchPhase;
using engine::Vec2;
using engine::log::Capture;
using engine::log::Level;

// The colour the tests expect on an untouched canvas, except where a case sets "clearColor".
const Color32 kWhite{255, 255, 255, 255};
// The colour strokes come out in when a test leaves paintColor alone, so many cases compare
// against it without setting a paint first.
const Color32 kRed{255, 0, 0, 255};

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

// The painted pixels' count and bounding box.
struct Painted {
    int count = 0;
    // The starting box is inside out, with huge minimums and maximums of -1, so the first painted
    // pixel sets all four sides. With nothing painted it stays that way, so check count before
    // reading box.
    Box box{1 << 30, 1 << 30, -1, -1};
};

// Scans the whole texture and treats a pixel as painted when its colour differs from background.
// Paint that leaves a pixel equal to background is therefore not counted. The background is a
// parameter because some cases clear the canvas to a colour other than white.
Painted painted(const Pigmora& p, Color32 background) {
    Painted out;
    for (int y = 0; y < p.texHeight(); ++y)
        for (int x = 0; x < p.texWidth(); ++x) {
            if (pixel(p, x, y) == background) continue;
            ++out.count;
            out.box = {std::min(out.box.x0, x), std::min(out.box.y0, y), std::max(out.box.x1, x),
                       std::max(out.box.y1, y)};
        }
    return out;
}

// The expected counts follow from a strict test, dx * dx + dy * dy < r * r. For r = 3 the offset
// (2, 2) gives 8 < 9, so the full 5 x 5 square is painted; for r = 4 the offset (3, 3) gives 18,
// not below 16, so the four corners drop out and 49 becomes 45. Near an edge the part outside the
// texture is cut off: r = 4 at (579, 780) keeps a 4 x 4 block less one corner, 15 pixels.
TEST(PigmoraStroke, CircleFootprintsByRadiusAndAtTheEdges) {
    struct Case {
        int radius, x, y;
        int count;
        Box box;
    };
    const Case cases[] = {
        {0, 100, 100, 0, {}},
        {1, 100, 100, 1, {100, 100, 100, 100}},
        {2, 100, 100, 9, {99, 99, 101, 101}},
        {3, 100, 100, 25, {98, 98, 102, 102}},
        {4, 100, 100, 45, {97, 97, 103, 103}},  // 7 x 7 less its corners
        {3, 0, 0, 9, {0, 0, 2, 2}},
        {2, 0, 400, 6, {0, 399, 1, 401}},
        {4, 579, 780, 15, {576, 777, 579, 780}},
        {4, 579, 0, 15, {576, 0, 579, 3}},
    };
    CanvasRig rig;
    // Additive blending is off so that one stamp writes the paint colour itself and the corner
    // checks below can compare with plain red.
    Pigmora* p = rig.open({.pigmora = R"("useAdditiveColors": false)"});
    // ASSERT leaves the whole test at once, which is needed here because the lines after it
    // dereference p.
    ASSERT_TRUE(p && p->ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.radius << " at (" << c.x << ", " << c.y << ")");
        // One canvas serves all the cases, so it is wiped each time; otherwise the count would
        // include the stamps of earlier cases.
        p->ClearImage();
        p->brushSize = c.radius;
        rig.click(CanvasRig::centre(c.x, c.y));
        const Painted got = painted(*p, kWhite);
        EXPECT_EQ(got.count, c.count);
        // An empty result still holds the inside-out starting box, which would not match the zeros
        // in the table.
        if (c.count == 0) continue;
        EXPECT_EQ(got.box.x0, c.box.x0);
        EXPECT_EQ(got.box.y0, c.box.y0);
        EXPECT_EQ(got.box.x1, c.box.x1);
        EXPECT_EQ(got.box.y1, c.box.y1);
        if (c.radius == 4 && c.x == 100) {
            EXPECT_EQ(pixel(*p, 97, 97), kWhite) << "corner (-3, -3)";
            EXPECT_EQ(pixel(*p, 97, 98), kRed) << "(-3, -2)";
        }
    }
}

// The expected bytes fit a blend whose weight is the paint's alpha times a strength of one half,
// with fractions dropped. Red over white takes green from 255 to 127, then to 63. Paint with alpha
// 100 weighs about 0.196, so 200 falls to 160.8, kept as 160, and blue rises from 200 to 210. With
// additive colours off, the paint's four bytes are stored unchanged, alpha included.
TEST(PigmoraStroke, AdditiveStampsBlendTowardThePaintColour) {
    struct Case {
        const char* name;
        const char* settings;  // Pigmora fields besides brushSize 1
        Color32 paint;
        int stamps;
        Color32 expected;
    };
    const Case cases[] = {
        {"HalfwayToRed", "", kRed, 1, {255, 127, 127, 255}},
        {"TwiceHalfway", "", kRed, 2, {255, 63, 63, 255}},
        {"TranslucentColourLeavesAlpha",
         R"("clearColor": [200, 200, 200, 200])",
         {0, 0, 255, 100},
         1,
         {160, 160, 210, 200}},
        {"OpaqueColourMovesAlpha", R"("clearColor": [200, 200, 200, 200])", {0, 0, 255, 255}, 1, {100, 100, 227, 227}},
        {"FullStrength", R"("brushAlphaStrength": 1.0)", kRed, 1, kRed},
        {"OverwriteTakesTheBytes", R"("useAdditiveColors": false)", {0, 0, 255, 100}, 1, {0, 0, 255, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasRig rig;
        std::string fields = R"("brushSize": 1)";
        // The separating comma is added only when there are further settings, so an empty string
        // leaves no dangling comma in the field list.
        if (*c.settings) fields += std::string(", ") + c.settings;
        Pigmora* p = rig.open({.pigmora = fields});
        ASSERT_TRUE(p && p->ready());
        p->paintColor = c.paint;
        // Each click is a press and a release of its own and adds one more stamp on the same
        // pixel, so the number of clicks is the number of blends.
        for (int i = 0; i < c.stamps; ++i) rig.click(CanvasRig::centre(40, 60));
        EXPECT_EQ(pixel(*p, 40, 60), c.expected);
        // Pixel (0, 0) lies outside the stamp and supplies the clear colour, which differs between
        // cases. A count of 1 shows that the radius 1 brush left the neighbours alone.
        EXPECT_EQ(painted(*p, pixel(*p, 0, 0)).count, 1);
    }
}

// A drag that jumps in one frame is joined by the line walker. Each stamp halves a white
// pixel's distance to red, so the green byte along the line tells how many stamps covered it.
TEST(PigmoraStroke, JoiningLineStampsEveryHalfBrushPlusOnePixels) {
    struct Case {
        int size, from_x, to_x;
        std::vector<int> centres;  // the press, the held frame's stamp, then the line's stamps
    };
    // The line's first stamp lies size / 2 pixels from the start, in integer division, and the
    // next ones follow every size / 2 + 1 pixels until the end is passed. Size 10 from 0 gives 5,
    // 11, 17, and 23 would be past 20. Size 3 walks down from 30: 29, 27, 25, 23, 21. Repeated
    // centres count twice: with size 1, pixels 0 and 6 each get two stamps and end at green 63.
    const Case cases[] = {
        {10, 0, 20, {0, 20, 5, 11, 17}},
        {4, 0, 12, {0, 12, 2, 5, 8, 11}},
        {1, 0, 6, {0, 6, 0, 1, 2, 3, 4, 5, 6}},
        {3, 30, 20, {30, 20, 29, 27, 25, 23, 21}},
    };
    const int row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " from x = " << c.from_x << " to " << c.to_x);
        CanvasRig rig;
        Pigmora* p = rig.open({.pigmora = "\"brushSize\": " + std::to_string(c.size)});
        ASSERT_TRUE(p && p->ready());
        rig.mouse_down(CanvasRig::centre(c.from_x, row));
        rig.mouse_move(CanvasRig::centre(c.to_x, row));
        rig.mouse_up();
        // The scan runs past the far edge of the widest reach, so it also checks that the columns
        // beyond the stroke keep green at 255.
        for (int x = 0; x < 45; ++x) {
            int covering = 0;
            // All the centres lie on the row being read, so the circle test needs only the x
            // distance. With size 4 at x = 2, centres 0, 2 and 5 are nearer than 4 and the others
            // are not, which makes three stamps.
            for (int centre : c.centres) covering += (x - centre) * (x - centre) < c.size * c.size ? 1 : 0;
            std::uint8_t green = 255;
            // The halving is repeated in integers rather than done as one division because the
            // canvas drops the fraction at every stamp: 255, 127, 63, 31.
            for (int i = 0; i < covering; ++i) green = static_cast<std::uint8_t>(green / 2);
            ASSERT_EQ(channel(*p, x, row, 1), green) << "x = " << x << ", stamps covering it: " << covering;
        }
    }
}

// The mouse leaves the canvas mid-stroke and comes back elsewhere: no line across the gap.
// A finger doing the same is joined.
TEST(PigmoraStroke, MouseStrokeLeavesAGapWhereATouchStrokeIsJoined) {
    struct Case {
        bool touch;
        bool gap_painted;
    };
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch ? "touch" : "mouse");
        CanvasRig rig;
        // The touch case switches the mouse off, so that what is painted there comes from the
        // touch path.
        Pigmora* p =
            rig.open({.pigmora = std::string(R"("brushSize": 2, "useAdditiveColors": false, "enableMouse": )") +
                                 (c.touch ? "false, \"enableTouch\": true" : "true")});
        ASSERT_TRUE(p && p->ready());
        const Vec2 a = CanvasRig::centre(50, 50), b = CanvasRig::centre(60, 50), back = CanvasRig::centre(60, 90);
        if (c.touch) {
            rig.touch(0, TouchPhase::Began, a);
            rig.touch(0, TouchPhase::Moved, b);
            // A point off the canvas is given directly in screen coordinates, unlike the canvas
            // positions passed in the neighbouring calls.
            rig.touch_screen(0, TouchPhase::Moved, CanvasRig::off_canvas());
            rig.touch(0, TouchPhase::Moved, back);
            rig.touch(0, TouchPhase::Ended, back);
        } else {
            rig.mouse_down(a);
            rig.mouse_move(b);
            rig.mouse_move_screen(CanvasRig::off_canvas());
            // The mouse path remembers leaving the canvas in this flag. The frame that comes back
            // clears it and stamps without a line from the last position.
            EXPECT_TRUE(p->wentOutside());
            rig.mouse_move(back);
            EXPECT_FALSE(p->wentOutside());
            rig.mouse_up();
        }
        // The stamps at 50 and 60 have radius 2 and reach only 51 and 59, so x = 55 can be red
        // only through the joining line.
        EXPECT_EQ(pixel(*p, 55, 50), kRed) << "joined while on the canvas";
        EXPECT_EQ(pixel(*p, 60, 89), kRed) << "painted where it came back";
        // Row 70 is 20 pixels from both row 50 and row 90, far beyond a radius 2 stamp, so its
        // colour depends on the joining line alone.
        EXPECT_EQ(pixel(*p, 60, 70), c.gap_painted ? kRed : kWhite) << "across the gap";
    }
}

// In fill mode every press fills, on the spot of the last one too: after choosing another
// colour, or after an undo. (Within one press, see the drag test below.)
TEST(PigmoraStroke, FillModeFillsOnEveryPressAlsoAtTheSameSpot) {
    struct Case {
        const char* name;
        bool touch;
        bool undo_between;  // undo the first fill, then tap again in the same colour
        Vec2 second;
    };
    const Vec2 first = CanvasRig::centre(200, 300);
    const Color32 blue{0, 0, 255, 255};
    const Case cases[] = {
        {"MouseSameSpot", false, false, first},
        {"MouseNextPixel", false, false, CanvasRig::centre(201, 300)},
        {"MouseSameSpotAfterUndo", false, true, first},
        {"TouchSameSpot", true, false, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasRig rig;
        Pigmora* p = rig.open({.pigmora = std::string(R"("drawMode": "FloodFill", "brushSize": 8, "undoEnabled": true, )"
                                                      R"("enableMouse": )") +
                                          (c.touch ? "false, \"enableTouch\": true" : "true")});
        ASSERT_TRUE(p && p->ready());
        auto tap = [&](Vec2 at) {
            if (c.touch) {
                rig.touch(0, TouchPhase::Began, at);
                rig.touch(0, TouchPhase::Ended, at);
            } else {
                rig.click(at);
            }
        };
        tap(first);
        ASSERT_EQ(count_not(*p, kRed), 0);
        if (c.undo_between) {
            // After the undo the canvas is white again while the last fill position is unchanged.
            // A second red fill at that spot shows that the position does not hold a new press
            // back.
            rig.key('u');
            ASSERT_EQ(count_not(*p, kWhite), 0);
        } else {
            // A second red fill over red could not be seen, so the colour changes before the next
            // tap.
            p->paintColor = blue;
        }
        tap(c.second);
        EXPECT_EQ(count_not(*p, c.undo_between ? kRed : blue), 0);
    }
}

// A click or a tap shorter than a frame: the press shows on one frame and the release on the
// next, so the stamp is made (and made once).
TEST(PigmoraStroke, PressAndReleaseWithinOneFrameStillPaint) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        CanvasRig rig;
        Pigmora* p = rig.open({.pigmora = std::string(R"("brushSize": 3, "enableMouse": )") +
                                          (touch ? "false, \"enableTouch\": true" : "true")});
        ASSERT_TRUE(p && p->ready());
        // Events queued directly on the input carry screen coordinates, so the canvas position is
        // converted first.
        const Vec2 at = rig.screen_of(CanvasRig::centre(100, 100));
        if (touch) {
            rig.input.queue(engine::InputEvent::touch(0, TouchPhase::Began, at));
            rig.input.queue(engine::InputEvent::touch(0, TouchPhase::Ended, at));
        } else {
            rig.input.queue(engine::InputEvent::mouse_down(at));
            rig.input.queue(engine::InputEvent::mouse_up(at));
        }
        // Both events are already in the queue when this single frame runs, and the stamp must be
        // there after it.
        rig.step();
        const Painted once = painted(*p, kWhite);
        EXPECT_EQ(once.count, 25) << "a full radius-3 stamp";
        // Two more frames give the held-back release time to arrive; the painted area must not
        // grow meanwhile.
        rig.step(2);
        EXPECT_EQ(painted(*p, kWhite).count, once.count);
    }
}

// A press the UI took (its pointer marked consumed) never paints, by mouse or by finger; the
// next press is the canvas's again.
TEST(PigmoraStroke, PressTheUiConsumedNeverPaints) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        CanvasRig rig;
        Pigmora* p = rig.open({.pigmora = std::string(R"("brushSize": 3, "undoEnabled": true, "enableMouse": )") +
                                          (touch ? "false, \"enableTouch\": true" : "true")});
        ASSERT_TRUE(p && p->ready());
        // A widget under the pointer takes the press at the start of its frame, before the canvas runs.
        struct Widget : engine::FrameHooks {
            engine::Input* input = nullptr;
            int pointer = 0;
            void begin_frame(engine::World&) override {
                // The mouse has its own pointer id, while a finger's pointer is its finger id. The
                // touch count is tested first, so touch(0) is read only when a touch exists.
                const bool pressed = pointer == engine::Input::mouse_pointer
                                         ? input->mouse_button_down(0)
                                         : input->touch_count() > 0 && input->touch(0).phase == TouchPhase::Began;
                if (pressed) input->consume_pointer(pointer);
            }
        } widget;
        widget.input = &rig.input;
        widget.pointer = touch ? 0 : engine::Input::mouse_pointer;
        rig.world().add_frame_hooks(&widget);
        if (touch) {
            rig.touch(0, TouchPhase::Began, CanvasRig::centre(100, 100));
        } else {
            rig.mouse_down(CanvasRig::centre(100, 100));
        }
        // The hook has to go before the second press, which it would consume as well. It also must
        // not outlive this pass of the loop: widget is declared after rig and so is destroyed
        // before it, which would leave the world holding a dead pointer.
        rig.world().remove_frame_hooks(&widget);
        // The drag and the release run without the widget, so a blank canvas afterwards shows that
        // the consumed state lasts for the whole press, not just for its first frame.
        const Vec2 to = rig.screen_of(CanvasRig::centre(200, 150));
        if (touch) {
            rig.touch(0, TouchPhase::Moved, CanvasRig::centre(200, 150));
            rig.touch(0, TouchPhase::Ended, CanvasRig::centre(200, 150));
        } else {
            rig.mouse_move_screen(to);
            rig.mouse_up();
        }
        EXPECT_EQ(count_not(*p, kWhite), 0);
        // The undo copy must still match the canvas after the refused press.
        EXPECT_EQ(p->undoPixels(), p->pixels());

        if (touch) {
            rig.touch(0, TouchPhase::Began, CanvasRig::centre(100, 100));
            rig.touch(0, TouchPhase::Ended, CanvasRig::centre(100, 100));
        } else {
            rig.click(CanvasRig::centre(100, 100));
        }
        EXPECT_GT(count_not(*p, kWhite), 0) << "the next press paints";
    }
}

// The paint colour changes before each step, so the colour that covers the canvas tells which
// frame filled last. The move of 2 pixels is far smaller than the brush size of 30 and still
// fills, so brush size sets no minimum distance here.
TEST(PigmoraStroke, FillModeDragFillsAtEachNewPositionNotWhileStill) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("drawMode": "FloodFill", "brushSize": 30)"});
    ASSERT_TRUE(p && p->ready());
    rig.mouse_down(CanvasRig::centre(100, 100));
    ASSERT_EQ(count_not(*p, kRed), 0);
    p->paintColor = {0, 255, 0, 255};
    // If holding still filled again, the canvas would turn green in this frame.
    rig.step();  // held, not moving
    EXPECT_EQ(count_not(*p, kRed), 0);
    rig.mouse_move(CanvasRig::centre(102, 100));
    EXPECT_EQ(count_not(*p, {0, 255, 0, 255}), 0);
    p->paintColor = {0, 0, 255, 255};
    rig.mouse_move(CanvasRig::centre(300, 500));  // far: no joining line in fill mode, yet it catches up
    EXPECT_EQ(count_not(*p, {0, 0, 255, 255}), 0);
    // The previous position must equal the current one after the jump, even though no line was
    // walked between them.
    EXPECT_EQ(p->pixelUVOld(), p->pixelUV());
    rig.mouse_up();
}

// A ray on the quad's right or top edge gives x = texWidth or y = texHeight: the brush clips,
// the fills and lock areas are not asked for.
TEST(PigmoraStroke, HitOnTheRightOrTopEdge) {
    struct Case {
        const char* name;
        const char* settings;
        Vec2 screen;
        int painted;
        Box box;
    };
    // 780 x 780 screen, ortho size 390: one world unit per screen pixel, so the edge is exact.
    const Case cases[] = {
        {"BrushAtRightEdge", R"("useAdditiveColors": false)", {780, 390}, 3, {77, 38, 77, 40}},
        {"BrushAtTopEdge", R"("useAdditiveColors": false)", {390, 780}, 3, {38, 77, 40, 77}},
        {"FillAtRightEdge", R"("drawMode": "FloodFill")", {780, 390}, 0, {}},
        {"LockAreaAtTopEdge", R"("useLockArea": true, "useAdditiveColors": false)", {390, 780}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasRig rig(780, 780);
        rig.shelf.pictures["Drawings/1/1"] = plain_picture(78, 78, {0, 0, 0, 0});
        Pigmora* p =
            rig.open({.pigmora = std::string(R"("useMaskImage": true, "canvasSizeAdjust": [0, 0], "brushSize": 2, )") +
                                 c.settings,
                      .pictureWidth = 78,
                      .pictureHeight = 78});
        ASSERT_TRUE(p && p->ready());
        // Declared after the canvas is open, so the error check below concerns the press and not
        // the loading.
        Capture log;
        rig.input.queue(engine::InputEvent::mouse_down(c.screen));
        rig.step();
        // The exact float comparison is a precondition of the test: a hit even slightly inside the
        // edge would land in pixel 77 and the case would no longer exercise the edge.
        ASSERT_TRUE(p->hit().texture_coord.x == 1.0f || p->hit().texture_coord.y == 1.0f)
            << "the ray must meet the edge itself";
        EXPECT_TRUE(p->pixelUV().x == 78.0f || p->pixelUV().y == 78.0f);
        const Painted got = painted(*p, kWhite);
        EXPECT_EQ(got.count, c.painted);
        if (c.painted > 0) {
            EXPECT_EQ(got.box.x0, c.box.x0);
            EXPECT_EQ(got.box.y0, c.box.y0);
            EXPECT_EQ(got.box.x1, c.box.x1);
            EXPECT_EQ(got.box.y1, c.box.y1);
        }
        EXPECT_TRUE(log.messages(Level::Error).empty());
        // A 1 in the lock mask marks a pixel of the lock area; none may appear, as a position
        // outside the texture has no area to start from.
        EXPECT_EQ(std::count(p->lockMaskPixels().begin(), p->lockMaskPixels().end(), 1), 0);
    }
}

TEST(PigmoraStroke, BrushSizeZeroPaintsNothingButStillUploads) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 0)"});
    ASSERT_TRUE(p && p->ready());
    // An idle frame runs before the version is read, so an upload left over from opening would not
    // be counted as the stroke's.
    rig.step();
    const std::uint64_t before = p->tex()->version();
    rig.mouse_down(CanvasRig::centre(10, 10));
    rig.mouse_move(CanvasRig::centre(200, 300));
    // The press frame and the move frame each raise the version by one although no pixel changes;
    // the upload follows the held button, not the painting.
    EXPECT_EQ(p->tex()->version(), before + 2) << "one upload per held frame";
    rig.mouse_up();
    rig.step();
    EXPECT_EQ(p->tex()->version(), before + 2) << "no upload without a change";
    EXPECT_EQ(count_not(*p, kWhite), 0);
}

// With the lock area on, a press that misses the canvas ends the frame's mouse handling: the
// hold is not handled either, so the miss is not taken as leaving the canvas.
TEST(PigmoraStroke, LockAreaPressThatMissesDoesNothingElseThatFrame) {
    struct Case {
        bool lock;
        bool went_outside;
        int painted_after_entering;
    };
    // With the lock area off, the missed press counts as having gone outside, and the later entry
    // paints one radius 2 stamp. The count of exactly 9 also shows that no line was drawn to it
    // from elsewhere.
    const Case cases[] = {{false, true, 9}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock ? "lock area on" : "lock area off");
        CanvasRig rig;
        Pigmora* p =
            rig.open({.pigmora = std::string(R"("brushSize": 2, "useAdditiveColors": false, "useLockArea": )") +
                                 (c.lock ? "true" : "false")});
        ASSERT_TRUE(p && p->ready());
        rig.input.queue(engine::InputEvent::mouse_down(CanvasRig::off_canvas()));
        rig.step();
        EXPECT_EQ(p->wentOutside(), c.went_outside);
        // Entering while held: without the press's lock area nothing is inside it.
        rig.mouse_move(CanvasRig::centre(100, 100));
        EXPECT_EQ(count_not(*p, kWhite), c.painted_after_entering);
        rig.mouse_up();
    }
}

// There is a single undo level: the copy is taken at the press, so one key removes the whole drag,
// its joining line included, and a second key restores the same copy again.
TEST(PigmoraStroke, UndoKeyRestoresThePictureFromBeforeTheLastPress) {
    struct Case {
        bool undo;
        bool restored;
    };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undo ? "undo on" : "undo off");
        CanvasRig rig;
        Pigmora* p =
            rig.open({.pigmora = std::string(R"("brushSize": 3, "undoEnabled": )") + (c.undo ? "true" : "false")});
        ASSERT_TRUE(p && p->ready());
        rig.click(CanvasRig::centre(30, 30));
        // This is a copy of the bytes, not a reference, so it keeps its content while the canvas
        // goes on changing.
        const std::vector<std::uint8_t> first = p->pixels();
        rig.mouse_down(CanvasRig::centre(100, 100));
        rig.mouse_move(CanvasRig::centre(150, 120));
        rig.mouse_up();
        const std::vector<std::uint8_t> second = p->pixels();
        ASSERT_NE(first, second);
        rig.key('u');
        EXPECT_EQ(p->pixels(), c.restored ? first : second);
        // Compares the canvas bytes with those held by the texture, so an undo that changed the
        // pixels without passing them on would fail here.
        EXPECT_TRUE(std::equal(p->pixels().begin(), p->pixels().end(), p->tex()->raw_data().begin()))
            << "uploaded at once";
        rig.key('u');
        EXPECT_EQ(p->pixels(), c.restored ? first : second) << "a second undo changes nothing";
    }
}

TEST(PigmoraStroke, EachNewFingerTakesTheUndoCopy) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 3, "undoEnabled": true, "enableTouch": true)"});
    ASSERT_TRUE(p && p->ready());
    rig.touch(0, TouchPhase::Began, CanvasRig::centre(30, 30));
    // The picture with the first finger's stamp already on it. The second finger's press replaces
    // the undo copy, so the undo below must come back to this state and not to a blank canvas.
    const std::vector<std::uint8_t> one_finger = p->pixels();
    rig.touch(1, TouchPhase::Began, CanvasRig::centre(300, 300));
    rig.touch(0, TouchPhase::Ended, CanvasRig::centre(30, 30));
    rig.touch(1, TouchPhase::Ended, CanvasRig::centre(300, 300));
    ASSERT_NE(p->pixels(), one_finger);
    rig.key('u');
    EXPECT_EQ(p->pixels(), one_finger);
}

TEST(PigmoraStroke, TouchesHideTheHintAndIgnoreFingerIdsPast19) {
    CanvasRig rig;
    Pigmora* p =
        rig.open({.pigmora = R"("brushSize": 1, "enableMouse": false, "enableTouch": true, "hintTexture": "hint")",
                  .extraObjects = R"(, { "name": "Hint", "id": "hint" })"});
    ASSERT_TRUE(p && p->ready());
    // The object is checked before use, because a hint id that did not resolve would make the
    // calls below dereference null.
    engine::Object* hint = p->hintTexture.get();
    ASSERT_NE(hint, nullptr);
    // The hint goes away on a touch whose finger id is too high to paint, so hiding it does not
    // depend on the finger being tracked.
    rig.touch(20, TouchPhase::Began, CanvasRig::centre(10, 10));
    EXPECT_FALSE(hint->active_self());
    EXPECT_EQ(count_not(*p, kWhite), 0) << "finger 20 is not tracked";
    rig.touch(19, TouchPhase::Began, CanvasRig::centre(12, 10));
    // Finger 20 is still down in this frame, yet the only painted pixel is the radius 1 stamp of
    // finger 19.
    EXPECT_EQ(count_not(*p, kWhite), 1);
    // Positions are stored by finger id, and 19 is the highest id that is followed.
    EXPECT_EQ(static_cast<int>(p->pixelUVs()[19].x), 12);
}

}  // namespace
}  // namespace chromble::test
