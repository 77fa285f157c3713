/*
 * Starts the app with a workspace on screen and lets tests aim at canvas pixels, drag across them
 * and read colours back. The readers go through canvas(), which goes through panel(), so a test
 * that has left the workspace gets an exception instead of stale data. Screen points passed in and
 * out count y from the top, while the input queue, camera and frame rows count from the bottom,
 * which is why several methods flip y.
 */
#include "tests/screens/workspace/workspace_rig.h"

#include <stdexcept>

#include "engine/render/mesh_filter.h"

namespace chromble::test {

// Pushes the panels a child would have passed through, so the back key has somewhere to return to.
// Draw mode has no category or picture to choose and skips those two.
WorkspaceRig::WorkspaceRig(GameMode mode, engine::FrameSize size, std::filesystem::path data_dir)
    : AppRig(1, size, std::nullopt, std::move(data_dir)) {
    GameManager& app = gm();
    app.initialMode = mode;
    app.categoryIndex = 1;
    app.imageIndex = 1;
    GameNavigationController& n = nav();
    n.PushPanel(GameState::SelectionScene);
    if (mode == GameMode::colorMode) {
        n.PushPanel(GameState::CategoryScene);
        n.PushPanel(GameState::ImageSelection);
    }
    n.PushPanel(GameState::ColoringScene);
    step(3);  // the copy's first frame registers the canvas; the layout settles
}

Coloring& WorkspaceRig::panel() {
    auto* p = AppRig::panel<Coloring>(GameState::ColoringScene);
    if (!p) throw std::runtime_error("no workspace on screen");
    return *p;
}

Pigmora& WorkspaceRig::canvas() {
    Pigmora* c = panel().pigmora ? panel().pigmora->get_component<Pigmora>() : nullptr;
    if (!c || !c->ready()) throw std::runtime_error("no canvas set up in the workspace");
    return *c;
}

void WorkspaceRig::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    // The last row's number, so with a height of 800 a point at y = 0 becomes 799.
    const float h = static_cast<float>(backend().frame_size().height) - 1.0f;
    auto screen = [h](engine::Vec2 p) { return engine::Vec2{p.x, h - p.y}; };
    runner().input().queue(engine::InputEvent::mouse_move(screen(from)));
    runner().input().queue(engine::InputEvent::mouse_down(screen(from)));
    step();
    for (int i = 1; i <= steps; ++i) {
        // Ends exactly on the target: four steps give 0.25, 0.5, 0.75 and 1. Each move gets its
        // own frame.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        runner().input().queue(engine::InputEvent::mouse_move(screen(from + (to - from) * t)));
        step();
    }
    runner().input().queue(engine::InputEvent::mouse_up(screen(to)));
    step();
}

engine::Vec2 WorkspaceRig::over_pixel(int x, int y) {
    Pigmora& c = canvas();
    engine::Camera* cam = c.cam();
    auto* filter = c.object().get_component<engine::MeshFilter>();
    const auto& v = filter->mesh->vertices();  // bottom left, top left, top right, bottom right
    const engine::Vec3 origin = c.object().position();
    const engine::Vec3 s = c.object().world_scale();
    auto world = [&](engine::Vec3 p) { return engine::Vec3{origin.x + s.x * p.x, origin.y + s.y * p.y, origin.z + s.z * p.z}; };
    const engine::Vec3 lo = cam->world_to_screen_point(world(v[0]));
    const engine::Vec3 hi = cam->world_to_screen_point(world(v[2]));
    // Interpolates between opposite corners of the mesh; the half aims at the pixel's centre. A
    // canvas 580 wide drawn from 100 to 680 puts pixel 0 at 100.5.
    const float sx = lo.x + (hi.x - lo.x) * (x + 0.5f) / static_cast<float>(c.texWidth());
    const float sy = lo.y + (hi.y - lo.y) * (y + 0.5f) / static_cast<float>(c.texHeight());
    return {sx, static_cast<float>(backend().frame_size().height) - 1.0f - sy};
}

engine::Color32 WorkspaceRig::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= canvas().texWidth() || y >= canvas().texHeight())
        throw std::out_of_range("no canvas pixel there");
    const auto& p = canvas().pixels();
    // Four bytes per pixel, row by row: at width 580, pixel (2, 1) starts at byte 2328.
    const std::size_t i = 4 * (static_cast<std::size_t>(canvas().texWidth()) * y + x);
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

// Counts pixels that are not pure white, ignoring alpha, so white paint does not count.
int WorkspaceRig::painted() {
    const auto& p = canvas().pixels();
    int n = 0;
    for (std::size_t i = 0; i < p.size(); i += 4)
        if (p[i] != 255 || p[i + 1] != 255 || p[i + 2] != 255) ++n;
    return n;
}

// The point must lie inside the frame.
engine::Color32 WorkspaceRig::frame_at(engine::Vec2 p) {
    const engine::FrameBuffer& f = runner().frame();
    const int x = static_cast<int>(p.x);
    const int y = f.height() - 1 - static_cast<int>(p.y);
    const std::uint8_t* px = f.data() + 4 * (static_cast<std::size_t>(f.width()) * y + x);
    return {px[0], px[1], px[2], px[3]};
}

}  // namespace chromble::test
