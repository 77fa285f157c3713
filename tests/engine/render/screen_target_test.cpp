/*
 * Checks how an object's path is turned into the screen pixel where a tap would reach it, and
 * which error comes back when no tap can. Each test builds a small panel scene, changes it and
 * calls locate_on_screen, then reads either the target (point, object, camera) or the error and
 * its message. The search needs the world's SceneRenderer for the screen size, so the scene
 * registers one before any lookup. Later tests cover what may lie over a button without blocking
 * it, and a hit test supplied by the world.
 */
#include "engine/render/screen_target.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

using Error = ScreenTargetResult::Error;

// An 800 x 600 screen and a camera at one pixel per world unit centred on the origin (screen
// point (400, 300)); a panel with a 100 x 50 button at (100, 50) and a label without collider.
struct PanelScene {
    World world;
    SceneRenderer renderer;
    // The world creates and owns what these pointers refer to; the scene keeps them only so that
    // tests can alter or compare the objects.
    Camera* camera = nullptr;
    Object* panel = nullptr;
    Object* button = nullptr;

    PanelScene() {
        renderer.set_screen_size(800, 600);
        world.set_service<SceneRenderer>(&renderer);
        Object& cam = world.create_object("Camera");
        cam.set_position({0, 0, -10});
        camera = &cam.add_component<Camera>();
        // Half the visible height: 600 pixels over 2 * 300 units gives one pixel per unit. Another
        // value would shift every expected point away from the centre.
        camera->orthographic_size = 300;
        panel = &world.create_object("Panel");
        button = &world.create_object("Play", panel);
        // The panel stays at the origin, so the button's centre is at (400 + 100, 300 + 50) =
        // (500, 350), the point the tests expect.
        button->set_position({100, 50, 0});
        button->add_component<BoxCollider>().size = {100, 50, 0};
        world.create_object("Label", panel);
    }
    // Makes an object with a box collider; without a parent it becomes a root. The returned
    // reference lets a test go on to set a layer, a scale or a renderer.
    Object& box(const char* name, Vec3 at, Vec3 size, Object* parent = nullptr) {
        Object& o = world.create_object(name, parent);
        o.set_position(at);
        o.add_component<BoxCollider>().size = size;
        return o;
    }
};

TEST(ScreenTarget, FindsTheCentreOfAButtonByItsPathOrItsTail) {
    for (const char* path : {"Panel/Play", "Play"}) {
        PanelScene s;
        ScreenTargetResult r = locate_on_screen(s.world, path);
        ASSERT_TRUE(r) << path << ": " << r.message;
        EXPECT_EQ(r.target->point, (Vec2{500, 350})) << path;
        EXPECT_EQ(r.target->object, s.button) << path;
        EXPECT_EQ(r.target->camera, s.camera) << path;
    }
    // The centre of a box placed off its object, of a scaled one and of a mesh, in whole pixels.
    PanelScene s;
    Object& off = s.box("Off", {-200, -100, 0}, {20, 20, 0});
    // The offset lies in the object's own space, so the scale below stretches it too. The expected
    // y is 300 - 100 = 200, and the fraction in x is dropped.
    off.get_component<BoxCollider>()->center = {10.6f, 0, 0};
    off.set_local_scale({2, 1, 1});
    ScreenTargetResult r = locate_on_screen(s.world, "Off");
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.target->point, (Vec2{221, 200}));  // 400 - 200 + 2 * 10.6 = 221.2
    Object& canvas = s.world.create_object("Canvas");
    canvas.set_position({-300, 100, 5});
    auto corner = std::make_shared<Mesh>();  // its bounds' middle is (40, 20) off the object
    corner->set_vertices({{0, 0, 0}, {80, 0, 0}, {0, 40, 0}, {80, 40, 0}});
    corner->set_triangles({0, 2, 3, 0, 3, 1});
    // The collider added next is given no mesh of its own, so the expected point has to come from
    // this one: 400 - 300 + 40 = 140 and 300 + 100 + 20 = 420. The depth of 5 does not move it, as
    // the camera is orthographic.
    canvas.add_component<MeshFilter>().mesh = corner;
    canvas.add_component<MeshCollider>();
    r = locate_on_screen(s.world, "Canvas");
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.target->point, (Vec2{140, 420}));
}

TEST(ScreenTarget, SaysWhyAnObjectCannotBeTapped) {
    struct Case {
        const char* what;
        const char* path;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // reach the scene through the argument alone.
        void (*arrange)(PanelScene&);
        Error error;
        const char* message_part;
    };
    // Each row breaks one condition of an otherwise tappable button. Moved to x = 500 it lands at
    // pixel 900 of 800; at z = -20 it is behind the camera at z = -10. The pop-up shares the
    // button's depth and wins by being made later, while the glass spans x 50 to 110 and y 10 to
    // 70 and wins by being nearer.
    const Case cases[] = {
        {"missing", "Panel/Stop", [](PanelScene&) {}, Error::Missing, "no object 'Panel/Stop'"},
        {"a root of that name has no such child", "Camera/Play", [](PanelScene&) {}, Error::Missing, "no object"},
        {"empty part", "Panel//Play", [](PanelScene&) {}, Error::BadPath, "empty"},
        {"inactive", "Play", [](PanelScene& s) { s.button->set_active(false); }, Error::Inactive, "is inactive"},
        {"parent inactive", "Play", [](PanelScene& s) { s.panel->set_active(false); }, Error::Inactive,
         "(Panel is off)"},
        {"no collider", "Panel/Label", [](PanelScene&) {}, Error::NoCollider, "has no collider"},
        {"collider off", "Play", [](PanelScene& s) { s.button->get_component<BoxCollider>()->set_enabled(false); },
         Error::ColliderOff, "switched off"},
        {"two of them", "Play", [](PanelScene& s) { s.box("Play", {0, 0, 0}, {10, 10, 0}, s.panel); },
         Error::Ambiguous, "Panel/Play, Panel/Play"},
        {"off the screen", "Play", [](PanelScene& s) { s.button->set_position({500, 0, 0}); }, Error::OffScreen,
         "not on screen"},
        {"behind the camera", "Play", [](PanelScene& s) { s.button->set_position({100, 50, -20}); },
         Error::OffScreen, "not on screen"},
        {"a layer no camera draws", "Play",
         [](PanelScene& s) {
             // A mask of 1 holds only the bit of layer 0, so layer 5 is left out although the
             // button is still in front of the camera.
             s.button->set_layer(5);
             s.camera->culling_mask = 1;
         },
         Error::OffScreen, "not on screen"},
        {"a pop-up made later over it", "Play", [](PanelScene& s) { s.box("Popup", {100, 50, 0}, {300, 200, 0}); },
         Error::Covered, "covered at (500, 350) by Popup"},
        {"something nearer over it", "Play", [](PanelScene& s) { s.box("Glass", {80, 40, -1}, {60, 60, 0}); },
         Error::Covered, "by Glass"},
        {"a camera drawn later over it", "Play",
         [](PanelScene& s) {
             // Cover has to be judged in screen space, not in the world: the banner sits at the
             // origin, 100 units left of the button. Seen from (-100, -50) it appears at (400 +
             // 100, 300 + 50). The first camera shows it around (400, 300), clear of the button.
             Object& top = s.world.create_object("TopCamera");
             top.set_position({0, 0, -10});
             Camera& c = top.add_component<Camera>();
             c.orthographic_size = 300;
             c.depth = 1;
             c.culling_mask = 1 << 3;
             s.box("Banner", {0, 0, 0}, {50, 50, 0}).set_layer(3);
             top.set_position({-100, -50, -10});  // the banner lands on the button's centre
         },
         Error::Covered, "by Banner"},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps one row's changes out of the next.
        PanelScene s;
        c.arrange(s);
        ScreenTargetResult r = locate_on_screen(s.world, c.path);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what << ": " << r.message;
        EXPECT_NE(r.message.find(c.message_part), std::string::npos) << c.what << ": " << r.message;
    }
}

TEST(ScreenTarget, WhatIsDrawnOnTopOrBelongsToTheButtonDoesNotCoverIt) {
    // Its own icon's collider leads the press to the button.
    PanelScene s;
    // Made later at the button's own place, just as the covering pop-up was; being the button's
    // child is what makes the difference.
    s.box("Icon", {100, 50, 0}, {20, 20, 0}, s.button);
    EXPECT_TRUE(locate_on_screen(s.world, "Panel/Play")) << locate_on_screen(s.world, "Panel/Play").message;
    // A later box drawn below it (lower sorting order) does not cover it.
    Object& back = s.box("Backdrop", {0, 0, 0}, {800, 600, 0});
    // The backdrop fills the screen and is newer, so only the lower order keeps it from covering.
    // The button has no renderer yet and still ranks between -5 and 5.
    back.add_component<SpriteRenderer>().sorting_order = -5;
    EXPECT_TRUE(locate_on_screen(s.world, "Panel/Play"));
    // Raised above the backdrop's order, the backdrop covers it no more once the button's
    // own renderer is higher still.
    back.get_component<SpriteRenderer>()->sorting_order = 5;
    EXPECT_EQ(locate_on_screen(s.world, "Panel/Play").error, Error::Covered);
    s.button->add_component<SpriteRenderer>().sorting_order = 6;
    EXPECT_TRUE(locate_on_screen(s.world, "Panel/Play"));
}

// A world's ScreenHitTest decides what a tap reaches.
TEST(ScreenTarget, AskTheWorldsHitTestWhenThereIsOne) {
    // Stands in for the world's hit test: it returns a preset collider and records the point it
    // was asked about. It is declared before the scene, so it outlives the world that is given its
    // address.
    struct Fixed : ScreenHitTest {
        const Collider* answer = nullptr;
        // Mutable because collider_at is const and still has to record its argument.
        mutable Vec2 asked;
        const Collider* collider_at(Vec2 screen) const override {
            asked = screen;
            return answer;
        }
    } fixed;
    PanelScene s;
    // This box lies around pixel (100, 100), far from the button, so a Covered result can only
    // come from the hit test's answer.
    Object& other = s.box("Elsewhere", {-300, -200, 0}, {10, 10, 0});
    s.world.set_service<ScreenHitTest>(&fixed);
    fixed.answer = other.get_component<BoxCollider>();
    ScreenTargetResult r = locate_on_screen(s.world, "Play");
    EXPECT_EQ(r.error, Error::Covered) << r.message;
    EXPECT_EQ(fixed.asked, (Vec2{500, 350}));
    // With the button's own collider as the answer the same lookup succeeds.
    fixed.answer = s.button->get_component<BoxCollider>();
    EXPECT_TRUE(locate_on_screen(s.world, "Play"));
}

}  // namespace
}  // namespace engine
