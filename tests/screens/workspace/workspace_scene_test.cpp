// The workspace in the real app scene, from its template, driven by taps and drags on the
// headless backend the way a child uses it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "main/all_components.h"
#include "main/app_singletons.h"
#include "screens/menus/setting.h"
#include "engine/core/component_registry.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/io/png.h"
#include "engine/render/box_collider.h"
#include "engine/render/mesh_collider.h"
#include "canvas/canvas_camera_fit.h"
#include "screens/workspace/page_room.h"
#include "engine/render/screen_target.h"
#include "tests/scratch_folder.h"
#include "tests/screens/workspace/workspace_rig.h"
#include "ui/texture_widget.h"

namespace chromble::test {
namespace {

using S = GameState;
namespace fs = std::filesystem;



// The body and the ear get different swatches and a page pixel is read as well, so a fill that
// crossed an outline would show up in at least one of the three checks.
TEST(WorkspaceScene, FillTapsColourOneAreaEachInTheChosenColour) {
    WorkspaceRig app;
    // No tool is tapped in this test: the taps below fill because colour mode opens with flood
    // fill.
    EXPECT_EQ(app.canvas().drawMode, DrawMode::FloodFill);
    app.tap(at::colors);
    app.tap(at::swatch(8));
    app.tap(app.over_pixel(bodyX, bodyY));
    app.tap(at::colors);
    app.tap(at::swatch(14));
    app.tap(app.over_pixel(earX, earY));
    EXPECT_EQ(app.pixel(bodyX, bodyY), colour_number(app.gm(), 8));
    EXPECT_EQ(app.pixel(earX, earY), colour_number(app.gm(), 14));
    EXPECT_EQ(app.pixel(outsideX, outsideY), (engine::Color32{255, 255, 255, 255}));
}

TEST(WorkspaceScene, ATapOnAPopUpOverThePageNeverPaints) {
    WorkspaceRig app;
    app.tap(at::colors);
    // The count is taken with the palette already open, so the comparison below covers the swatch
    // tap alone.
    const int before = app.painted();
    // Swatch 15 lies over the middle of the page.
    app.tap(at::swatch(15));
    // Two further frames give a tap that reached the canvas late the time to show in the count.
    app.step(2);
    EXPECT_EQ(app.painted(), before);
    // Swatches count from 1 and colorIndex from 0, so swatch 15 is index 14. colour_number does
    // the same subtraction when it looks up the expected colour.
    EXPECT_EQ(app.gm().colorIndex, 14);
    // The tests reach pop-ups by their position in the list: 0 is taken as the palette, 3 as the
    // sizes, 4 as the trash question and 5 as the backgrounds. Reordering the list means changing
    // these numbers too.
    EXPECT_FALSE(app.panel().popUpWindows[0]->active_self());
    // The page takes the next tap again.
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_EQ(app.pixel(bodyX, bodyY), colour_number(app.gm(), 15));
}

TEST(WorkspaceScene, ThePageTakesNoPaintWhileAPopUpIsOpen) {
    WorkspaceRig app;
    app.tap(at::size);
    // An open pop-up keeps paint off the page by switching off the canvas's mesh collider, which
    // is why the collider is checked as well as the pixels.
    EXPECT_FALSE(app.canvas().object().get_component<engine::MeshCollider>()->enabled());
    app.tap(app.over_pixel(bodyX, 200));  // below the size pop-up's frame, on the page
    EXPECT_EQ(app.painted(), 0);
    EXPECT_FALSE(app.panel().popUpWindows[3]->active_self());  // that tap closed it
    // wait turns 0.4 s into 0.4 * 60 + 1 = 25 frames, which sets the next tap apart from the one
    // that closed the pop-up.
    app.wait(0.4f);
    app.tap(at::size);
    // The argument is an index into the list of sizes, not a size: index 3 of 3, 6, 10, 16, 24
    // gives the path size/Grid/16.
    app.tap(at::size_button(3));
    EXPECT_EQ(app.canvas().brushSize, 16);
    EXPECT_FALSE(app.panel().popUpWindows[3]->active_self());  // a choice closes it
}

TEST(WorkspaceScene, BrushStrokesStayInsideTheAreaTheyStartIn) {
    WorkspaceRig app;
    app.tap(at::round);
    EXPECT_EQ(app.canvas().drawMode, DrawMode::Default);
    // From inside the body down across its belly's outline onto the page below.
    app.drag(app.over_pixel(bodyX, bodyY), app.over_pixel(bodyX, 150));
    // No colour was chosen, so the test asks for any paint here rather than a particular colour.
    EXPECT_NE(app.pixel(bodyX, bodyY), (engine::Color32{255, 255, 255, 255}));
    // The drag runs from row 459 to row 150, and canvas rows count from the bottom, so it passes
    // over row 170 on its way. White there means the stroke was held back at the outline, not that
    // the finger stopped short.
    EXPECT_EQ(app.pixel(bodyX, 170), (engine::Color32{255, 255, 255, 255}));
}

TEST(WorkspaceScene, AFillInsideALineTheChildDrewFillsOnlyWhatTheLineEncloses) {
    WorkspaceRig app;
    app.tap(at::round);
    // A closed ring of brush strokes inside the body, around (bodyX, bodyY).
    const float r = 40.0f;
    // The ring starts at angle 0, r pixels to the right of the middle, and the last step of the
    // loop comes back to this point.
    engine::Vec2 last = app.over_pixel(bodyX + static_cast<int>(r), bodyY);
    // over_pixel gives points from the top left, while queued input counts from the bottom left.
    // With a frame 800 high, h is 799, so a point at y = 100 is queued at 699.
    const float h = static_cast<float>(app.backend().frame_size().height) - 1.0f;
    // The events are queued by hand because drag moves in a straight line and releases at its end.
    // The ring has to be one press that stays down all the way round.
    app.runner().input().queue(engine::InputEvent::mouse_move({last.x, h - last.y}));
    app.runner().input().queue(engine::InputEvent::mouse_down({last.x, h - last.y}));
    app.step();
    // 36 steps of 10 degrees at radius 40 put neighbouring points about 7 canvas pixels apart,
    // near enough for the stroke to join them. Each move gets a frame of its own, and i = 36
    // closes the ring. Fewer steps would turn the circle into a coarser polygon that passes nearer
    // the middle.
    for (int i = 1; i <= 36; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 36.0f;
        const engine::Vec2 p = app.over_pixel(bodyX + static_cast<int>(r * std::cos(a)), bodyY + static_cast<int>(r * std::sin(a)));
        app.runner().input().queue(engine::InputEvent::mouse_move({p.x, h - p.y}));
        app.step();
    }
    app.runner().input().queue(engine::InputEvent::mouse_up({last.x, h - last.y}));
    app.step();
    app.tap(at::fill);
    app.tap(at::colors);
    app.tap(at::swatch(12));
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_EQ(app.pixel(bodyX, bodyY), colour_number(app.gm(), 12));
    // This pixel lies 30 beyond the ring's radius of 40. A gap in the ring would let the fill out
    // towards it.
    EXPECT_EQ(app.pixel(bodyX + 70, bodyY), (engine::Color32{255, 255, 255, 255}));  // outside the ring
}

TEST(WorkspaceScene, AShapeStampsInTheColourChosenBeforeIt) {
    WorkspaceRig app;
    app.tap(at::colors);
    app.tap(at::swatch(5));
    app.tap(at::shapes);
    app.tap(at::shape(3));
    EXPECT_EQ(app.canvas().drawMode, DrawMode::CustomBrush);
    // Shapes count from 1 in the template and from 0 on the canvas, so shape 3 is brush 2.
    EXPECT_EQ(app.canvas().selectedBrush, 2);
    // The pixel read back is the one tapped, so the test needs a shape that is solid at its
    // middle. Keep that in mind when choosing another shape or changing its picture.
    app.tap(app.over_pixel(outsideX, outsideY));
    const engine::Color32 stamped = app.pixel(outsideX, outsideY);
    const engine::Color32 yellow = colour_number(app.gm(), 5);
    // A stamp may be off by 2 in each channel, whereas the fill tests ask for the exact colour.
    EXPECT_NEAR(stamped.r, yellow.r, 2);
    EXPECT_NEAR(stamped.g, yellow.g, 2);
    EXPECT_NEAR(stamped.b, yellow.b, 2);
}

// The canvas keeps a shape's colour until the shape is read again; choosing a colour reads it
// again, so a colour picked after the shape (from the palette or the eraser) is the one that stamps.
TEST(WorkspaceScene, AColourPickedAfterTheShapeIsTheOneThatStamps) {
    // colour is the number counted from 1, as colour_number takes it. The eraser's 31 lies just
    // past the palette's 30 swatches, so it is reached by its own button instead of a swatch.
    struct Case {
        const char* name;
        bool eraser;
        int colour;
    };
    // Each case builds its own app, so the shape and colour chosen in the first cannot help the
    // second pass.
    for (const Case c : {Case{"palette", false, 12}, Case{"eraser", true, 31}}) {
        SCOPED_TRACE(c.name);
        WorkspaceRig app;
        app.tap(at::colors);
        app.tap(at::swatch(5));
        app.tap(at::shapes);
        app.tap(at::shape(3));
        if (c.eraser) {
            app.tap(at::eraser);
        } else {
            app.tap(at::colors);
            app.tap(at::swatch(c.colour));
        }
        // Picking a colour or the eraser has to leave the shape tool in use; otherwise the tap
        // below would fill or draw instead of stamping.
        EXPECT_EQ(app.canvas().drawMode, DrawMode::CustomBrush);
        app.tap(app.over_pixel(outsideX, outsideY));
        const engine::Color32 stamped = app.pixel(outsideX, outsideY);
        const engine::Color32 picked = colour_number(app.gm(), c.colour);
        EXPECT_NEAR(stamped.r, picked.r, 2);
        EXPECT_NEAR(stamped.g, picked.g, 2);
        EXPECT_NEAR(stamped.b, picked.b, 2);
    }
}

TEST(WorkspaceScene, TheEraserPaintsColourThirtyOneWithTheToolInUse) {
    WorkspaceRig app;
    app.tap(at::colors);
    app.tap(at::swatch(1));
    // The body is first filled with another colour, so the eraser has something to replace.
    app.tap(app.over_pixel(bodyX, bodyY));
    app.tap(at::eraser);
    EXPECT_EQ(app.gm().colorIndex, 30);
    // The eraser is a colour and not a tool: with flood fill in use, the next tap refills the
    // whole body with colour 31 instead of rubbing out a spot.
    EXPECT_EQ(app.canvas().drawMode, DrawMode::FloodFill);
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_EQ(app.pixel(bodyX, bodyY), colour_number(app.gm(), 31));
}

// The page's room and the camera's fit are worked out again only when the buttons, the screen
// or the camera changed: not on still frames, nor on frames that only paint.
TEST(WorkspaceScene, AStillOrPaintedPageDoesNoLayoutWork) {
    WorkspaceRig app;
    PageRoom* room = app.panel().object().get_component<PageRoom>();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(app.canvas().cam(), nullptr);
    CanvasCameraFit* fit = app.canvas().cam()->object().get_component<CanvasCameraFit>();
    ASSERT_NE(fit, nullptr);
    // The first frames may still lay the page out, so the counters are read after five of them.
    app.step(5);
    // Counters stuck at zero would pass every equality below without showing anything, so both
    // must have counted at least once.
    ASSERT_GT(room->measurements(), 0u);
    ASSERT_GT(fit->fits(), 0u);
    const std::uint64_t measured = room->measurements(), fitted = fit->fits();
    app.step(30);
    EXPECT_EQ(room->measurements(), measured) << "still frames";
    EXPECT_EQ(fit->fits(), fitted) << "still frames";
    app.tap(app.over_pixel(bodyX, bodyY));
    app.drag(app.over_pixel(bodyX, bodyY), app.over_pixel(bodyX + 40, bodyY + 30));
    app.step(5);
    EXPECT_NE(app.pixel(bodyX, bodyY), (engine::Color32{255, 255, 255, 255}));
    // Just the fit is compared here. The first fill also enables the undo button, and a change to
    // the buttons may be measured again, so the room's count gets a new starting value instead of
    // being held to the old one.
    EXPECT_EQ(fit->fits(), fitted) << "frames that fill";
    const std::uint64_t afterPainting = room->measurements();
    app.step(30);
    EXPECT_EQ(room->measurements(), afterPainting) << "still frames after painting";

    // A new window shape is measured and fitted for.
    app.backend().set_size({1000, 800});
    // The frame went from 1280 x 800 to 1000 x 800, a ratio of 1.6 to 1.25, so both the room and
    // the fit have to be worked out again.
    app.step(5);
    EXPECT_GT(room->measurements(), afterPainting);
    EXPECT_GT(fit->fits(), fitted);
}

TEST(WorkspaceScene, UndoAndRedoWalkTheHistory) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    app.tap(app.over_pixel(earX, earY));
    const engine::Color32 white{255, 255, 255, 255};
    app.tap(at::undo);
    // The newest step goes first: the ear was filled last, so it turns white while the body keeps
    // its paint.
    EXPECT_EQ(app.pixel(earX, earY), white);
    EXPECT_NE(app.pixel(bodyX, bodyY), white);
    app.wait(0.4);  // a second undo, not a double tap
    app.tap(at::undo);
    EXPECT_EQ(app.painted(), 0);
    app.tap(at::redo);
    // Redo starts with the step undone last. The undos took the ear and then the body, so one redo
    // restores the body and leaves the ear white.
    EXPECT_NE(app.pixel(bodyX, bodyY), white);
    EXPECT_EQ(app.pixel(earX, earY), white);
}

TEST(WorkspaceScene, ClearingWantsADeliberateSecondTapAndCanBeUndone) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    const int painted = app.painted();
    ASSERT_GT(painted, 0);
    app.tap(at::trash);
    app.tap(at::trashClear);  // at once: the tick is not armed yet
    EXPECT_EQ(app.painted(), painted);
    // Keep closes the question, so the next tap on the trash opens it afresh and the wait that
    // follows is measured from that opening.
    app.tap(at::trashKeep);
    EXPECT_EQ(app.painted(), painted);
    app.tap(at::trash);
    app.wait(0.7f);
    app.tap(at::trashClear);
    EXPECT_EQ(app.painted(), 0);
    EXPECT_FALSE(app.panel().popUpWindows[4]->active_self());
    app.tap(at::undo);
    // Clearing counts as one step in the history: a single undo brings back as many painted pixels
    // as there were.
    EXPECT_EQ(app.painted(), painted);
}

TEST(WorkspaceScene, StickersComeWhereTheyShowFollowTheFingerAndLeaveThePageToPaint) {
    WorkspaceRig app;
    for (const char* n : {"stickers/Grid/02", "stickers/Grid/05", "stickers/Grid/09"}) {
        // Choosing a sticker closes the pop-up, so it is opened again for each one.
        ASSERT_TRUE(app.press("Buttons/stickers"));
        ASSERT_TRUE(app.press(n));
        EXPECT_EQ(app.sounds().back(), "Sounds/sticker") << "a sticker lands with its own sound";
    }
    engine::Object* layer = app.panel().stickersPanel.get();
    // Child 0 is the template that stickers are made from, so three stickers make four children,
    // and the loops below start at 1.
    ASSERT_EQ(layer->child_count(), 4u);
    EXPECT_EQ(app.panel().sticker.get(), layer->child(3));
    EXPECT_TRUE(app.canvas().object().get_component<engine::MeshCollider>()->enabled());
    auto* widget = layer->child(3)->get_component<ui::TextureWidget>();
    ASSERT_NE(widget->get_texture(), nullptr);
    EXPECT_EQ(widget->size, (engine::Vec2{128, 128}));
    app.wait(0.4f);  // the pops are over
    std::vector<engine::Vec2> seen;
    for (std::size_t i = 1; i < 4; ++i) {
        const engine::Vec2 p = app.screen_point_of(*layer->child(i));
        // Each new sticker is measured against all the earlier ones. More than 100 screen pixels
        // between their middles keeps one from landing on top of another.
        for (const engine::Vec2& q : seen) EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 100.0f) << "sticker " << i;
        seen.push_back(p);
    }

    // A drag from a sticker takes it along and paints nothing; the next touch on the page paints.
    const engine::Vec3 start = layer->child(3)->position();
    const engine::Vec2 on = seen.back();
    app.drag(on, {on.x + 80.0f, on.y + 60.0f});
    const engine::Vec3 moved = layer->child(3)->position();
    // Screen points count downwards from the top and world positions upwards, so a drag of +80,
    // +60 raises x and lowers y.
    EXPECT_GT(moved.x, start.x);
    EXPECT_LT(moved.y, start.y);
    EXPECT_EQ(app.painted(), 0);
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_GT(app.painted(), 0);

    app.tap(at::next);
    // The final screen freezes the stickers by switching off their box colliders. The drag below
    // starts where the last one now lies, 80 and 60 on from its first place, and must not move it.
    for (auto* box : layer->get_components_in_children<engine::BoxCollider>()) EXPECT_FALSE(box->enabled());
    app.drag({on.x + 80.0f, on.y + 60.0f}, {500, 300});
    EXPECT_EQ(layer->child(3)->position(), moved);
}

TEST(WorkspaceScene, DecorationsShowTheirPicturesAndNoneTakesThemAway) {
    WorkspaceRig app;
    auto* background = app.panel().bgTxt->get_component<ui::TextureWidget>();
    auto* paper = app.panel().paperTxt->get_component<ui::TextureWidget>();
    app.tap(at::backgrounds);
    app.tap(at::background(4));
    ASSERT_NE(background->get_texture(), nullptr);
    EXPECT_EQ(background->get_texture()->asset_path(), "Backgrounds/04");
    EXPECT_FALSE(app.panel().popUpWindows[5]->active_self());
    EXPECT_TRUE(app.canvas().object().get_component<engine::MeshCollider>()->enabled());
    app.tap(at::papers);
    app.tap(at::paper(2));
    ASSERT_NE(paper->get_texture(), nullptr);
    EXPECT_EQ(paper->get_texture()->asset_path(), "Papers/02");
    app.tap(at::backgrounds);
    // The capture starts after the pictures above have loaded, so it holds what the none item logs
    // and nothing from earlier steps.
    engine::log::Capture log;
    app.tap(at::background(0));
    EXPECT_EQ(background->get_texture(), nullptr);
    EXPECT_EQ(log.messages(engine::log::Level::Warning), std::vector<std::string>{})
        << "the none item has no picture to look for";
}

TEST(WorkspaceScene, APaperShowsItsGrainInThePaintAndLeavesTheLinesBlack) {
    WorkspaceRig app;
    std::vector<engine::Vec2> points;
    // Steps of 9 give 63 columns and 83 rows, 5229 points in all. The grid has to stay over the
    // page, because the checks below hold for what the paper covers.
    for (int y = 40; y < 780; y += 9)
        for (int x = 360; x < 920; x += 9) points.push_back({static_cast<float>(x), static_cast<float>(y)});
    std::vector<engine::Color32> before;
    // The points are read before the pop-up opens and again after the choice, so each one is
    // compared with itself.
    for (engine::Vec2 p : points) before.push_back(app.frame_at(p));
    app.tap(at::papers);
    app.tap(at::paper(2));
    ASSERT_NE(app.panel().paperTxt->get_component<ui::TextureWidget>()->get_texture(), nullptr);
    int lines = 0, grained = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Color32 was = before[i], now = app.frame_at(points[i]);
        EXPECT_LE(now.r, was.r) << "a paper only darkens, at " << points[i].x << ", " << points[i].y;
        EXPECT_LE(now.g, was.g);
        EXPECT_LE(now.b, was.b);
        // Just the points that were fully black count as lines. The softer pixels along an edge
        // may take some grain, so they fall under the darkening check alone.
        if (was.r == 0 && was.g == 0 && was.b == 0) {
            ++lines;
            EXPECT_EQ(now, was) << "a line turned from black at " << points[i].x << ", " << points[i].y;
        }
        grained += now != was;
    }
    // Without a black point in the grid the line check would never have run, and the test would
    // pass for nothing.
    EXPECT_GT(lines, 0) << "no line among the points";
    EXPECT_GT(grained, static_cast<int>(points.size()) / 2) << "the paper hardly shows";
}

TEST(WorkspaceScene, NextShowsTheFinalScreenAndTellsTheHost) {
    WorkspaceRig app;
    // Calls made while the workspace was opening are dropped, so the list below holds what next
    // itself causes.
    app.host_calls.clear();
    const std::size_t sounds = app.sounds().size();
    app.tap(at::next);
    Coloring& panel = app.panel();
    // The second value is the number of sounds played when the call came in. It equals the count
    // from before the tap, so the host is told before the tap's one sound plays.
    EXPECT_EQ(app.host_calls, (std::vector<HostCallSeen>{{"ShowDie", sounds}}));
    EXPECT_EQ(app.sounds().size(), sounds + 1);
    EXPECT_TRUE(app.gm().isFinalScreen);
    EXPECT_FALSE(panel.baseGrid->active_self());
    EXPECT_FALSE(panel.uiButtonPanel->active_self());
    EXPECT_FALSE(panel.stringsBtn->active_self());
    EXPECT_TRUE(panel.finalPanel->active_self());
    EXPECT_TRUE(panel.is_invoking("ShowChartboostAd"));
    // The call is pending right after the tap and must be gone within 2.1 s, so a longer delay in
    // the panel needs a longer wait here.
    app.wait(2.1f);
    EXPECT_FALSE(panel.is_invoking("ShowChartboostAd"));
    // Taps where the tools were reach nothing now.
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_EQ(app.painted(), 0);
}

TEST(WorkspaceScene, TheFinalScreensPreviousReturnsToTheSamePainting) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    app.tap(at::stickers);
    app.tap(at::sticker(1));
    const int painted = app.painted();
    const std::vector<std::uint8_t> pixels = app.canvas().pixels();
    app.tap(at::next);
    // The reference tells whether the old panel is gone. Coming back builds a new workspace, so
    // the panel and canvas are fetched again below, and the pixels were copied beforehand.
    engine::Ref<Coloring> before(&app.panel());
    app.tap(at::finalPrevious);
    app.step(2);
    EXPECT_FALSE(before);
    EXPECT_FALSE(app.gm().isFinalScreen);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection,
                                           S::ColoringScene}));
    EXPECT_GT(painted, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing every byte of both paintings.
    EXPECT_TRUE(app.canvas().pixels() == pixels);
    EXPECT_EQ(app.panel().stickersPanel->child_count(), 2u);  // the template and the sticker placed
    EXPECT_FALSE(app.panel().finalPanel->active_self());
    EXPECT_TRUE(app.panel().baseGrid->active_self());
}

TEST(WorkspaceScene, PreviousGoesBackToThePicturesOrInDrawModeToTheModeChoice) {
    {
        WorkspaceRig app(GameMode::colorMode);
        // The flag is set by hand so that finding it false afterwards shows that previous cleared
        // it.
        app.gm().isImageClicked = true;
        app.tap(at::previous);
        EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection}));
        EXPECT_FALSE(app.gm().isImageClicked);
    }
    {
        WorkspaceRig app(GameMode::drawMode);
        app.gm().isImageClicked = true;
        app.tap(at::previous);
        // Draw mode reaches the paper without the category and picture screens, so one step back
        // is already the mode choice.
        EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene}));
        EXPECT_FALSE(app.gm().isImageClicked);
    }
}

TEST(WorkspaceScene, DrawModeFillsThePaperWholeAndBrushesRunFree) {
    WorkspaceRig app(GameMode::drawMode);
    EXPECT_FALSE(app.canvas().useLockArea);
    ASSERT_TRUE(app.press("Tools/fill"));
    app.wait(0.4f);
    app.tap(app.over_pixel(290, 390));
    const int total = app.canvas().texWidth() * app.canvas().texHeight();
    EXPECT_EQ(app.painted(), total);  // the paper's grain does not stop the fill
    app.tap(at::colors);
    app.tap(at::swatch(13));
    app.tap(at::round);
    app.drag(app.over_pixel(100, 100), app.over_pixel(480, 680));
    // (290, 390) is the midpoint of the stroke from (100, 100) to (480, 680), and also the pixel
    // tapped for the fill. It must have changed from the fill's colour to colour 13.
    EXPECT_EQ(app.pixel(290, 390), colour_number(app.gm(), 13));
}

TEST(WorkspaceScene, TheSettingsFoldOutAndInWithTheirColliders) {
    WorkspaceRig app;
    Setting* menu = app.panel().stringsBtn->get_component<Setting>();
    ASSERT_NE(menu, nullptr);
    auto colliders_on = [&] {
        std::vector<bool> on;
        for (const auto& b : menu->buttons) on.push_back(b->get_component<engine::BoxCollider>()->enabled());
        return on;
    };
    EXPECT_EQ(colliders_on(), (std::vector<bool>{false, false, false, false}));
    // Folded in, the home button takes no tap.
    EXPECT_EQ(engine::locate_on_screen(app.world(), at::settingsHome).error,
              engine::ScreenTargetResult::Error::ColliderOff);
    app.tap(at::settings);
    // The menu needs time to fold out, so the colliders are read after the pause and not right
    // after the tap.
    app.wait(0.4f);
    EXPECT_TRUE(menu->flag);
    EXPECT_EQ(colliders_on(), (std::vector<bool>{true, true, true, true}));
    app.tap(at::settings);
    app.wait(0.4f);
    EXPECT_FALSE(menu->flag);
    EXPECT_EQ(colliders_on(), (std::vector<bool>{false, false, false, false}));
}

TEST(WorkspaceScene, RestartAsksFirstKeepsTheStackRaisesOneEventAndBringsAFreshPage) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    const int painted = app.painted();
    const std::vector<S> stack = app.stack();
    std::vector<S> events;
    // Subscribing after the rig has opened the workspace leaves out the events of getting there,
    // so the list holds those of the restart.
    app.nav().GameStateChanged.subscribe([&](S s) { events.push_back(s); });
    app.tap(at::settings);
    app.wait(0.4f);
    app.tap(at::settingsRestart);
    // The question is looked up by name, so its place in the list of pop-ups does not matter here.
    engine::Object* question = nullptr;
    for (const auto& popUp : app.panel().popUpWindows)
        if (popUp && popUp->name() == "restart") question = popUp.get();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->active_self());
    engine::Object* startOver = question->find_child("StartOver");
    ASSERT_NE(startOver, nullptr);
    ASSERT_TRUE(app.tap_on(*startOver));  // the second tap of a double tap: not yet armed
    EXPECT_EQ(app.painted(), painted);
    EXPECT_TRUE(events.empty());
    app.wait(0.7f);
    ASSERT_TRUE(app.tap_on(*startOver));
    app.step(2);
    EXPECT_EQ(app.stack(), stack);
    // One event and an unchanged stack together mean that restart replaces the page where it
    // stands instead of going back and opening it again.
    EXPECT_EQ(events, (std::vector<S>{S::ColoringScene}));
    EXPECT_EQ(app.painted(), 0);
}

TEST(WorkspaceScene, TheSoundButtonMutesAndItsIconFollowsTheVolume) {
    WorkspaceRig app;
    engine::Audio& audio = app.runner().audio();
    Setting* menu = app.panel().stringsBtn->get_component<Setting>();
    auto* icon = menu->musicOn->get_component<ui::TextureWidget>();
    EXPECT_EQ(icon->get_texture(), menu->volumeOn->get_component<ui::TextureWidget>()->get_texture());
    app.tap(at::settings);
    app.wait(0.4f);
    // Counted after the menu has opened, so that tap's own sound is not taken for one from the
    // sound button.
    const std::size_t sounds = app.sounds().size();
    app.tap(at::settingsSound);
    EXPECT_EQ(audio.listener_volume(), 0.0f);
    EXPECT_EQ(icon->get_texture(), menu->musicOff->get_component<ui::TextureWidget>()->get_texture());
    EXPECT_EQ(app.sounds().size(), sounds);  // no click
    app.wait(0.4f);  // a second tap, not a double tap
    app.tap(at::settingsSound);
    EXPECT_EQ(audio.listener_volume(), 1.0f);
    EXPECT_EQ(icon->get_texture(), menu->volumeOn->get_component<ui::TextureWidget>()->get_texture());
}

TEST(WorkspaceScene, HomeFromTheSettingsAndFromTheFinalScreen) {
    {
        WorkspaceRig app;
        app.tap(at::settings);
        app.wait(0.4f);
        app.tap(at::settingsHome);
        // Home empties the stack down to the main menu in one go, where previous would go back a
        // single screen.
        EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    }
    {
        WorkspaceRig app;
        app.tap(at::next);
        app.tap(at::finalHome);
        EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    }
}

// Each rig is a fresh run: the second one in a process still has its capture trigger, and
// its camera saves the picture.
TEST(WorkspaceScene, EveryRunInOneProcessSavesWhatItsCameraTakes) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        WorkspaceRig app;
        app.tap(app.over_pixel(bodyX, bodyY));
        app.tap(at::next);
        ASSERT_TRUE(app.tap(at::finalCamera));
        app.wait(1.0f);
        const fs::path album = app.data_dir() / "Pictures" / "Chromble";
        ASSERT_TRUE(fs::is_directory(album));
        // Each rig gets a data folder of its own when none is given, so the second run also finds
        // exactly one picture, not two.
        EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 1);
    }
}

// The scripted run of assets/scripts/workspace.txt: its last shot is the final screen, and the
// camera saved the decorated picture without its buttons.
TEST(WorkspaceScript, ColoursDecoratesAndSavesThePicture) {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    const fs::path source = root ? root : ".";
    const fs::path work = fresh_test_folder("workspace-script");
    engine::ScriptParseResult script = engine::load_script(source / "assets/scripts/workspace.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back after the run for the
    // tests that follow.
    fs::current_path(work);  // the shots land in the working folder
    {
        // The runner is built here without the rig, so the components have to be registered and
        // the singletons reset by hand before it starts. The reset after the run keeps its state
        // out of later tests.
        register_all_components(engine::component_registry());
        ResetAppSingletons();
        engine::RunOptions o;
        o.headless = true;
        o.asset_root = source / "assets";
        o.data_dir = work / "data";
        engine::Runner runner(o, std::make_unique<engine::HeadlessBackend>(engine::FrameSize{1280, 800}),
                              std::move(script.script));
        EXPECT_EQ(runner.run(), 0);
        ResetAppSingletons();
    }
    fs::current_path(before);

    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(work / "data" / "Pictures" / "Chromble")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    // The last shot and the saved picture go through the same checks, since both must show the
    // decorated page at the same points.
    for (const fs::path& picture : {work / "workspace-4-final.png", saved[0]}) {
        engine::PngReadResult png = engine::read_png(picture);
        ASSERT_TRUE(png) << picture;
        auto at_point = [&](int x, int y) {  // top-left origin
            // Rows in the image count from the bottom: in a picture 800 high, y = 330 from the top
            // is row 469.
            const std::uint8_t* p = png.image.pixel(x, png.image.height - 1 - y);
            return engine::Color32{p[0], p[1], p[2], p[3]};
        };
        const engine::Color32 body = at_point(720, 330), ear = at_point(560, 320), grass = at_point(120, 500);
        EXPECT_GT(body.g, body.r + 30) << picture << ": the body is green";
        EXPECT_GT(ear.b, ear.g + 30) << picture << ": the ear is blue";
        EXPECT_GT(grass.g, grass.b + 60) << picture << ": the background's grass";
        const engine::Color32 unicorn = at_point(800, 620);
        EXPECT_NE(unicorn, at_point(700, 760)) << picture << ": a sticker on the paper";
    }
    // The saved picture has no buttons: the camera's plate is gone from its corner.
    engine::PngReadResult shot = engine::read_png(work / "workspace-4-final.png");
    engine::PngReadResult file = engine::read_png(saved[0]);
    // Both files are read at the same point, 400 from the top, where the camera button stands in
    // the shot. The comparison takes red, green and blue and leaves alpha out, so a difference in
    // opacity alone would not pass.
    const std::uint8_t* in_shot = shot.image.pixel(1181, 800 - 1 - 400);
    const std::uint8_t* in_file = file.image.pixel(1181, 800 - 1 - 400);
    EXPECT_NE(std::vector<std::uint8_t>(in_shot, in_shot + 3), std::vector<std::uint8_t>(in_file, in_file + 3));
}

}  // namespace
}  // namespace chromble::test
