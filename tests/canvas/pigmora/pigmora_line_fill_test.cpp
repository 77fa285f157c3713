// Fills within lines: a tap recolours what the child sees as one area, bounded by the outline
// and by the round brush's lines, whatever patterns, shapes or earlier fills lie inside it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble::test {
namespace {

using engine::Color32;
using engine::Vec2;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 160, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kBlack{0, 0, 0, 255};

// A 40 x 40 white page whose outline is one opaque black column at x = 30.
struct LinedCanvas {
    CanvasRig rig{600, 600};
    Pigmora* canvas = nullptr;

    explicit LinedCanvas(bool outline_bounds, int undo_steps = 40, const std::string& extra = "") {
        rig.shelf.pictures["Drawings/1/1"] = make_picture(40, 40, [](int x, int) {
            return x == 30 ? Color32{0, 0, 0, 255} : Color32{0, 0, 0, 0};
        });
        rig.shelf.pictures["Patterns/stripes"] = make_picture(2, 2, [](int x, int) { return x == 0 ? kRed : kGreen; });
        const std::string layers = outline_bounds ? R"("useMaskLayerOnly": true, "useMaskLayerAndPixels": true, )" : "";
        canvas = rig.open({.pigmora = R"("useMaskImage": true, "fillsWithinLines": true, "useAdditiveColors": false, )"
                                      R"("brushSize": 2, "undoEnabled": true, "customPatterns": ["Patterns/stripes"], )" +
                                      layers + extra + "\"undoSteps\": " + std::to_string(undo_steps),
                           .pictureWidth = 40,
                           .pictureHeight = 40});
    }

    // A press at each point in turn (the first is the press), as the child strokes.
    void stroke(DrawMode mode, Color32 colour, std::initializer_list<Vec2> points) {
        canvas->drawMode = mode;
        canvas->paintColor = colour;
        bool first = true;
        for (const Vec2 p : points) {
            if (first) rig.mouse_down(CanvasRig::centre(static_cast<int>(p.x), static_cast<int>(p.y)));
            else rig.mouse_move(CanvasRig::centre(static_cast<int>(p.x), static_cast<int>(p.y)));
            first = false;
        }
        rig.mouse_up();
    }
    void ring() { stroke(DrawMode::Default, kBlack, {{4, 4}, {16, 4}, {16, 16}, {4, 16}, {4, 4}}); }
    void fill(Color32 colour, int x, int y) {
        canvas->drawMode = DrawMode::FloodFill;
        canvas->paintColor = colour;
        rig.click(CanvasRig::centre(x, y));
    }
};

struct LineCase {
    const char* name;
    bool outline_bounds;  // the fill also reads the outline layer
    std::function<void(LinedCanvas&)> before;  // what the child did before the blue tap
    std::function<bool(int x, int y)> blue;    // where the page is blue afterwards
    int tap_x = 20, tap_y = 25;
};

bool left_of_outline(int x, int) { return x < 30; }
bool inside_ring(int x, int y) { return x >= 6 && x <= 14 && y >= 6 && y <= 14; }
bool ring_or_inside(int x, int y) { return x >= 3 && x <= 17 && y >= 3 && y <= 17; }

const LineCase kLineCases[] = {
    {"a pattern's stripes do not bound the fill", true,
     [](LinedCanvas& c) { c.stroke(DrawMode::Pattern, kRed, {{20, 25}, {8, 8}}); }, left_of_outline},
    {"a shape stamp does not", true, [](LinedCanvas& c) { c.stroke(DrawMode::CustomBrush, kRed, {{20, 25}}); },
     left_of_outline},
    {"an earlier fill does not", true,
     [](LinedCanvas& c) {
         c.stroke(DrawMode::Pattern, kRed, {{10, 10}});
         c.fill(kGreen, 10, 10);
     },
     left_of_outline},
    {"without the outline layer nothing but lines bounds it", false,
     [](LinedCanvas& c) { c.stroke(DrawMode::Pattern, kRed, {{20, 25}, {34, 25}}); },
     [](int, int) { return true; }},
    {"a closed round-brush line bounds it", true,
     [](LinedCanvas& c) {
         c.ring();
         c.stroke(DrawMode::Pattern, kRed, {{10, 10}});
     },
     [](int x, int y) { return left_of_outline(x, y) && !ring_or_inside(x, y); }},
    {"a pattern over a line opens it", true,
     [](LinedCanvas& c) {
         c.ring();
         c.stroke(DrawMode::Pattern, kRed, {{4, 10}});
     },
     [](int x, int y) {
         const bool gap = x >= 3 && x <= 5 && y >= 9 && y <= 11;
         return left_of_outline(x, y) && (inside_ring(x, y) || !ring_or_inside(x, y) || gap);
     }},
    {"the eraser's stroke over a line opens it", true,
     [](LinedCanvas& c) {
         c.ring();
         c.stroke(DrawMode::Default, kWhite, {{4, 8}, {4, 12}});
     },
     [](int x, int y) {
         const bool gap = x >= 3 && x <= 5 && y >= 7 && y <= 13;
         return left_of_outline(x, y) && (inside_ring(x, y) || !ring_or_inside(x, y) || gap);
     }},
    {"a tap on an area partly in the fill's colour still recolours the rest", true,
     [](LinedCanvas& c) {
         c.ring();
         c.fill(kBlue, 10, 10);
         c.stroke(DrawMode::Default, kWhite, {{4, 8}, {4, 12}});
     },
     [](int x, int y) {
         const bool gap = x >= 3 && x <= 5 && y >= 7 && y <= 13;
         return left_of_outline(x, y) && (inside_ring(x, y) || !ring_or_inside(x, y) || gap);
     },
     10, 10},
};

// The pixels a case expects blue are blue and the others are not.
TEST(PigmoraLineFill, AFillRecoloursWhatTheChildSeesAsOneArea) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        LinedCanvas w(c.outline_bounds);
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        c.before(w);
        w.fill(kBlue, c.tap_x, c.tap_y);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                if (x == 30 && c.outline_bounds) continue;  // under the outline
                EXPECT_EQ(pixel(*w.canvas, x, y) == kBlue, c.blue(x, y)) << "(" << x << ", " << y << ")";
            }
    }
}

// A finger held in fill mode skips filling again an area it has just filled, while nothing
// changed since; whatever changed in between, the same fill on the same area recolours it whole.
TEST(PigmoraLineFill, AFillAgainAfterAnyChangeRecoloursTheWholeArea) {
    const struct {
        const char* name;
        std::function<void(LinedCanvas&)> between;
    } cases[] = {
        {"a pattern inside it", [](LinedCanvas& c) { c.stroke(DrawMode::Pattern, kRed, {{20, 25}, {8, 8}}); }},
        {"a shape inside it", [](LinedCanvas& c) { c.stroke(DrawMode::CustomBrush, kRed, {{20, 25}}); }},
        {"an undo of the fill", [](LinedCanvas& c) { c.canvas->DoUndo(); }},
        {"the page cleared", [](LinedCanvas& c) { c.canvas->ClearImage(); }},
        {"a held press moving inside it, then a pattern",
         [](LinedCanvas& c) {
             c.canvas->drawMode = DrawMode::FloodFill;
             c.rig.mouse_down(CanvasRig::centre(20, 25));
             c.rig.mouse_move(CanvasRig::centre(10, 30));
             c.rig.mouse_move(CanvasRig::centre(5, 5));
             c.rig.mouse_up();
             c.stroke(DrawMode::Pattern, kRed, {{12, 12}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinedCanvas w(true);
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        w.fill(kBlue, 20, 25);
        c.between(w);
        w.fill(kBlue, 20, 25);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(pixel(*w.canvas, x, y), kBlue) << "(" << x << ", " << y << ")";
    }
}

// The picture's keeper saves when the revision moves: a finger held in fill mode on the area it
// has filled changes nothing and must not move it; the next real change does.
TEST(PigmoraLineFill, AHeldFillThatChangesNothingLeavesThePictureRevision) {
    LinedCanvas w(true);
    ASSERT_TRUE(w.canvas && w.canvas->ready());
    w.fill(kBlue, 20, 25);
    const std::uint64_t filled = w.canvas->pictureRevision();
    w.rig.mouse_down(CanvasRig::centre(20, 25));
    for (const Vec2 p : {Vec2{21, 25}, Vec2{20, 26}, Vec2{10, 30}, Vec2{20, 25}})
        w.rig.mouse_move(CanvasRig::centre(static_cast<int>(p.x), static_cast<int>(p.y)));
    w.rig.mouse_up();
    EXPECT_EQ(w.canvas->pictureRevision(), filled);
    w.fill(kRed, 20, 25);
    EXPECT_NE(w.canvas->pictureRevision(), filled);
}

TEST(PigmoraLineFill, ATapOnALineRecoloursThatLineAlone) {
    LinedCanvas w(true);
    ASSERT_TRUE(w.canvas && w.canvas->ready());
    w.ring();
    w.stroke(DrawMode::Default, kRed, {{20, 20}, {26, 20}});  // a red line apart from the ring
    w.fill(kBlue, 4, 10);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) {
            const Color32 was = ring_or_inside(x, y) && !inside_ring(x, y) ? kBlack : kWhite;
            const bool red = x >= 19 && x <= 27 && y >= 19 && y <= 21;
            EXPECT_EQ(pixel(*w.canvas, x, y), red ? kRed : was == kBlack ? kBlue : kWhite) << "(" << x << ", " << y << ")";
        }
}

// Undo takes a line back out of the bounds and redo puts it in again, with the history and
// with the single undo copy.
TEST(PigmoraLineFill, UndoAndRedoTakeTheLinesWithThePicture) {
    for (const int steps : {40, 1}) {
        SCOPED_TRACE(steps);
        LinedCanvas w(true, steps);
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        w.ring();
        if (steps > 1) {
            w.canvas->DoUndo();
            w.canvas->DoRedo();
            ASSERT_EQ(pixel(*w.canvas, 4, 10), kBlack);
            w.fill(kBlue, 10, 10);
            EXPECT_EQ(pixel(*w.canvas, 10, 10), kBlue);
            EXPECT_EQ(pixel(*w.canvas, 25, 35), kWhite) << "the ring came back with redo";
            w.canvas->DoUndo();  // the fill
        }
        w.canvas->DoUndo();  // the ring
        ASSERT_EQ(pixel(*w.canvas, 4, 10), kWhite);
        w.fill(kBlue, 10, 10);
        EXPECT_EQ(pixel(*w.canvas, 25, 35), kBlue) << "the ring went with undo";
    }
}

// The picture and its line marks as the child left them; marks not made yet are no lines.
struct Snapshot {
    std::vector<std::uint8_t> pixels, marks;
};
std::vector<std::uint8_t> marks_or_none(const std::vector<std::uint8_t>& marks, std::size_t count) {
    return marks.empty() ? std::vector<std::uint8_t>(count, 0) : marks;
}
Snapshot snapshot(const Pigmora& p) { return {p.pixels(), marks_or_none(p.lineMarks(), p.pixels().size() / 4)}; }

// One thing the child does: a press (or a clear) that changes the page, an undo, or a kept
// picture put back, which starts the steps afresh.
struct Act {
    enum Kind { kStep, kUndo, kRestore } kind;
    std::function<void(LinedCanvas&)> run = {};
};

struct UndoCase {
    const char* name;
    std::vector<Act> acts;
};

const auto kRing = [](LinedCanvas& c) { c.ring(); };
const auto kSecondRing = [](LinedCanvas& c) {
    c.stroke(DrawMode::Default, kBlack, {{22, 22}, {27, 22}, {27, 27}, {22, 27}, {22, 22}});
};
const auto kFillInside = [](LinedCanvas& c) { c.fill(kBlue, 10, 10); };
const auto kFillOutside = [](LinedCanvas& c) { c.fill(kGreen, 25, 35); };
const auto kPatternOverRing = [](LinedCanvas& c) { c.stroke(DrawMode::Pattern, kRed, {{4, 10}, {10, 4}}); };
const auto kEraserOverRing = [](LinedCanvas& c) { c.stroke(DrawMode::Default, kWhite, {{16, 8}, {16, 12}}); };
const auto kShapeOverRing = [](LinedCanvas& c) { c.stroke(DrawMode::CustomBrush, kRed, {{16, 16}}); };
const auto kClear = [](LinedCanvas& c) {
    c.canvas->ClearImage();
    c.rig.step();  // the frame after the clear button's tap
};
const auto kRestoreRingPicture = [](LinedCanvas& c) {
    std::vector<std::uint8_t> kept(c.canvas->pixels().size(), 255);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (ring_or_inside(x, y) && !inside_ring(x, y)) std::memcpy(&kept[4 * (40 * y + x)], &kBlack, 4);
    ASSERT_TRUE(c.canvas->RestorePixels(kept));
};

// Each step keeps exactly what it changed in the pixels and in the line marks, wherever either
// changed since the undo copy was last brought up to date: walking back and forth through the
// history gives every state byte for byte, and the single undo copy is the state before the
// last press.
const UndoCase kUndoCases[] = {
    {"lines drawn, then filled", {{Act::kStep, kRing}, {Act::kStep, kFillInside}, {Act::kStep, kFillOutside}}},
    {"a pattern over the lines",
     {{Act::kStep, kRing}, {Act::kStep, kPatternOverRing}, {Act::kStep, kFillInside}, {Act::kStep, kSecondRing}}},
    {"the eraser and a shape over the lines",
     {{Act::kStep, kRing}, {Act::kStep, kEraserOverRing}, {Act::kStep, kShapeOverRing}, {Act::kStep, kFillInside}}},
    {"a clear, then new lines",
     {{Act::kStep, kRing},
      {Act::kStep, kFillInside},
      {Act::kStep, kClear},
      {Act::kStep, kSecondRing},
      {Act::kStep, kFillOutside}}},
    {"a kept picture put back, cleared, then new lines",
     {{Act::kStep, kRing},
      {Act::kStep, kFillInside},
      {Act::kRestore, kRestoreRingPicture},
      {Act::kStep, kFillOutside},
      {Act::kStep, kClear},
      {Act::kStep, kSecondRing},
      {Act::kStep, kPatternOverRing},
      {Act::kStep, kFillInside}}},
    {"undo, then paint again",
     {{Act::kStep, kRing},
      {Act::kStep, kFillInside},
      {Act::kUndo},
      {Act::kStep, kPatternOverRing},
      {Act::kStep, kSecondRing},
      {Act::kUndo},
      {Act::kStep, kFillInside},
      {Act::kStep, kEraserOverRing}}},
};

TEST(PigmoraLineFill, UndoKeepsEveryChangeToThePictureAndItsLines) {
    for (const UndoCase& c : kUndoCases) {
        for (const int steps : {40, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", undoSteps " + std::to_string(steps));
            LinedCanvas w(true, steps);
            ASSERT_TRUE(w.canvas && w.canvas->ready());
            std::vector<Snapshot> states{snapshot(*w.canvas)};
            for (std::size_t i = 0; i < c.acts.size(); ++i) {
                SCOPED_TRACE("act " + std::to_string(i));
                const Act& act = c.acts[i];
                if (act.kind == Act::kUndo) {
                    w.canvas->DoUndo();
                    states.pop_back();
                    ASSERT_EQ(w.canvas->pixels(), states.back().pixels);
                    ASSERT_EQ(snapshot(*w.canvas).marks, states.back().marks);
                    continue;
                }
                act.run(w);
                if (act.kind == Act::kRestore) {
                    states = {snapshot(*w.canvas)};
                    continue;
                }
                ASSERT_NE(w.canvas->pixels(), states.back().pixels) << "every step changes the page";
                // The single undo copy is the page and the marks as the press found them; with a
                // history, the step is taken once the finger is up and the copy is the page now.
                const Snapshot now = snapshot(*w.canvas);
                const Snapshot& copied = steps == 1 ? states.back() : now;
                ASSERT_EQ(w.canvas->undoPixels(), copied.pixels);
                ASSERT_EQ(marks_or_none(w.canvas->undoLineMarks(), copied.marks.size()), copied.marks);
                states.push_back(now);
            }
            if (steps == 1) {
                w.canvas->DoUndo();
                ASSERT_EQ(w.canvas->pixels(), states[states.size() - 2].pixels);
                ASSERT_EQ(snapshot(*w.canvas).marks, states[states.size() - 2].marks);
                continue;
            }
            for (std::size_t i = states.size() - 1; i-- > 0;) {
                w.canvas->DoUndo();
                ASSERT_EQ(w.canvas->pixels(), states[i].pixels) << "undo to state " << i;
                ASSERT_EQ(snapshot(*w.canvas).marks, states[i].marks) << "undo to state " << i;
            }
            for (std::size_t i = 1; i < states.size(); ++i) {
                w.canvas->DoRedo();
                ASSERT_EQ(w.canvas->pixels(), states[i].pixels) << "redo to state " << i;
                ASSERT_EQ(snapshot(*w.canvas).marks, states[i].marks) << "redo to state " << i;
            }
        }
    }
}

// A kept picture put back brings no line marks: its colours bound a fill, as without lines,
// until the page is cleared.
TEST(PigmoraLineFill, APictureRestoredKeepsItsPaintAsBounds) {
    LinedCanvas w(true);
    ASSERT_TRUE(w.canvas && w.canvas->ready());
    std::vector<std::uint8_t> kept = w.canvas->pixels();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (ring_or_inside(x, y) && !inside_ring(x, y)) std::memcpy(&kept[4 * (40 * y + x)], &kBlack, 4);
    ASSERT_TRUE(w.canvas->RestorePixels(kept));
    w.fill(kBlue, 25, 35);
    EXPECT_EQ(pixel(*w.canvas, 25, 35), kBlue);
    EXPECT_EQ(pixel(*w.canvas, 4, 10), kBlack);
    EXPECT_EQ(pixel(*w.canvas, 10, 10), kWhite);
    w.canvas->ClearImage();
    w.stroke(DrawMode::Pattern, kRed, {{20, 25}, {8, 8}});
    w.fill(kBlue, 20, 25);
    EXPECT_EQ(pixel(*w.canvas, 8, 8), kBlue) << "after a clear, a pattern no longer bounds the fill";
}

// A smooth edge mixes the line into the page by coverage without making the page see-through,
// and a fill inside the line leaves no pixel of the old page between itself and the line.
TEST(PigmoraLineFill, SmoothEdgesKeepThePageOpaqueAndAFillReachesThem) {
    LinedCanvas w(true, 40, R"("smoothBrushEdges": true, )");
    ASSERT_TRUE(w.canvas && w.canvas->ready());
    w.ring();
    int mixed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) {
            const Color32 c = pixel(*w.canvas, x, y);
            mixed += c.r > 0 && c.r < 255;
        }
    EXPECT_GT(mixed, 20) << "the edge pixels mix black into the white page";
    w.fill(kBlue, 10, 10);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Color32 c = pixel(*w.canvas, x, y);
            EXPECT_EQ(c.a, 255) << "(" << x << ", " << y << ")";
            if (x >= 7 && x <= 13 && y >= 7 && y <= 13) {
                EXPECT_NE(c, kWhite) << "(" << x << ", " << y << ")";
            }
        }
    EXPECT_EQ(pixel(*w.canvas, 10, 10), kBlue);
    EXPECT_EQ(pixel(*w.canvas, 25, 35), kWhite) << "the smooth line still bounds the fill";
}

}  // namespace
}  // namespace chromble::test
