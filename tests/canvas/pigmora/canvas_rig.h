#pragma once
// A canvas scene on a World with the engine's real services (input, ray casts, the scene
// renderer) and pictures made in memory, driven frame by frame through the input queue the
// way a backend feeds it. Pointer helpers take canvas pixel positions and aim the screen
// point whose ray lands there.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/pigmora.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/physics.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture2d.h"

namespace chromble::test {

// Pictures and scene texts by asset path; records every path asked for.
class PictureShelf : public engine::AssetResolver {
public:
    std::shared_ptr<engine::Asset> load(std::string_view path, engine::TypeId type) override;

    std::map<std::string, engine::AssetPtr<engine::Texture2D>> pictures;
    std::map<std::string, std::string> scenes;  // "scenes/1" -> file text
    std::vector<std::string> asked;
};

// A picture of width x height whose texel (x, y) is colour(x, y).
template <typename F> engine::AssetPtr<engine::Texture2D> make_picture(int width, int height, F colour) {
    engine::AssetPtr<engine::Texture2D> t = engine::Texture2D::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->set_pixel32(x, y, colour(x, y));
    t->apply();
    return t;
}
engine::AssetPtr<engine::Texture2D> plain_picture(int width, int height, engine::Color32 colour);

// What goes into the test scene besides the fixed cameras: extra JSON members (", "-separated
// "key": value pairs) for each component, and whole extra objects.
struct CanvasScene {
    std::string pigmora{};  // e.g. "\"brushSize\": 2, \"useMaskImage\": true"
    std::string renderer = "\"shader\": \"Canvas\", \"materialName\": \"CanvasMaskLayer\"";
    std::string gameManager{};  // e.g. "\"initialMode\": \"drawMode\""
    std::string colors = "[[1, 0, 0, 1], [0, 0, 1, 1]]";
    std::string brushes = "[\"Brushes/test\"]";  // the rig's 4 x 4 white shape
    float pictureWidth = 580.0f;
    float pictureHeight = 781.0f;
    std::string extraObjects{};  // ", { ... }" objects appended to the list
};

// The scene file text of a CanvasScene: "CanvasCamera" (camera fitted to the picture, layer 8
// drawn), "PaintCamera" (tagged, layer 9), "GameManager" (category 1, picture 1) and "Canvas"
// (layer 8, Pigmora + MeshFilter + MeshRenderer).
std::string canvas_scene_text(const CanvasScene& scene);

class CanvasRig : public engine::FrameHooks {
public:
    CanvasRig(int screen_width = 800, int screen_height = 600);
    ~CanvasRig() override;

    // Builds the scene (every object's creation runs now) and returns its canvas, or null.
    Pigmora* open(const CanvasScene& scene);
    // Runs frames.
    void step(int frames = 1);

    // The screen point whose ray meets the canvas at canvas position p (pixels, unrounded).
    engine::Vec2 screen_of(engine::Vec2 canvas_position) const;
    // The centre of canvas pixel (x, y).
    static engine::Vec2 centre(int x, int y) { return {x + 0.5f, y + 0.5f}; }
    // A screen point far from the canvas.
    static engine::Vec2 off_canvas() { return {1.0f, 1.0f}; }

    // One frame each: the input event, then a step.
    void mouse_down(engine::Vec2 canvas_position);
    void mouse_move(engine::Vec2 canvas_position);
    void mouse_move_screen(engine::Vec2 screen);
    void mouse_up();
    void click(engine::Vec2 canvas_position);  // down, then up: two frames
    void touch(int finger, engine::TouchPhase phase, engine::Vec2 canvas_position);
    void touch_screen(int finger, engine::TouchPhase phase, engine::Vec2 screen);
    void key(char code);

    engine::World& world() { return *world_; }
    Pigmora* canvas() const { return canvas_; }
    engine::Camera* canvas_camera() const;
    const engine::FrameBuffer& frame() const { return frame_; }
    // Resizes the screen (as a window resize does) for the frames to come.
    void resize(int width, int height);

    PictureShelf shelf;
    engine::Input input;

    // FrameHooks
    void begin_frame(engine::World&) override { input.start_frame(); }
    void render(engine::World& w) override;

private:
    engine::SceneRenderer renderer_;
    engine::FrameBuffer frame_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Physics> physics_;
    Pigmora* canvas_ = nullptr;
    engine::Vec2 mouse_;
};

// The screen point whose ray through the canvas's paint camera meets its quad at canvas
// position p (pixels, unrounded), from the quad's corners.
engine::Vec2 screen_point_of(const Pigmora& canvas, engine::Vec2 p);

// The canvas's byte at pixel (x, y), channel c (0 = R ... 3 = A).
std::uint8_t channel(const Pigmora& p, int x, int y, int c);
engine::Color32 pixel(const Pigmora& p, int x, int y);
// How many pixels of the canvas differ from `colour`.
int count_not(const Pigmora& p, engine::Color32 colour);

}  // namespace chromble::test
