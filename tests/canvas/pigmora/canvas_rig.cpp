/*
 * Stands up a World with render, app and canvas components registered and real services attached,
 * fills it from scene text built out of a CanvasScene, and drives it one frame at a time. A
 * pointer or key helper queues one input event and then runs one step, so its effect on the canvas
 * can be read as soon as it returns. Helpers that take canvas positions go through screen_of,
 * which dereferences canvas_, so open() must have returned a canvas first. Textures and nested
 * scenes resolve through the PictureShelf, so nothing is read from disk for them.
 */
#include "tests/canvas/pigmora/canvas_rig.h"

#include <sstream>

#include "app/app_components.h"
#include "app/game_manager.h"
#include "canvas/pigmora_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_registration.h"
#include "main/app_singletons.h"

namespace chromble::test {

using engine::Vec2;
using engine::Vec3;

// The path is recorded before the type is looked at, so misses and unsupported types show up in
// asked too. A scene is parsed again on every load, with this shelf resolving whatever it refers
// to.
std::shared_ptr<engine::Asset> PictureShelf::load(std::string_view path, engine::TypeId type) {
    asked.emplace_back(path);
    if (type == engine::type_id<engine::Texture2D>()) {
        auto it = pictures.find(std::string(path));
        return it == pictures.end() ? nullptr : it->second;
    }
    if (type == engine::type_id<engine::Template>()) {
        auto it = scenes.find(std::string(path));
        return it == scenes.end() ? nullptr : engine::read_scene_file(it->second, std::string(path), this);
    }
    return nullptr;
}

engine::AssetPtr<engine::Texture2D> plain_picture(int width, int height, engine::Color32 colour) {
    return make_picture(width, height, [&](int, int) { return colour; });
}

std::string canvas_scene_text(const CanvasScene& s) {
    // The comma comes with the extra fields and not from the template, since an empty string would
    // otherwise leave a trailing comma in the JSON.
    auto more = [](const std::string& fields) { return fields.empty() ? std::string() : ", " + fields; };
    std::ostringstream out;
    // Culling masks are bit sets of layers: 256 is 1 << 8, the canvas's layer 8, and 512 is 1 <<
    // 9.
    out << R"({ "objects": [
  { "name": "CanvasCamera", "position": [0, 0, -10], "components": [
      { "type": "Camera", "orthographicSize": 390, "depth": 1, "cullingMask": 256, "clearFlags": "nothing" },
      { "type": "CanvasCameraFit", "canvas": "canvas", "pictureWidth": )"
        << s.pictureWidth << R"(, "pictureHeight": )" << s.pictureHeight << R"( } ] },
  { "name": "PaintCamera", "tag": "PaintCamera", "position": [0, 0, -10], "components": [
      { "type": "Camera", "depth": 0, "cullingMask": 512, "backgroundColor": [0.5, 0.7, 0.9, 1] } ] },
  { "name": "GameManager", "tag": "GameManager", "components": [
      { "type": "GameManager", "categoryIndex": 1, "imageIndex": 1, "colors": )"
        << s.colors << more(s.gameManager) << R"( } ] },
  { "name": "Canvas", "id": "canvas", "layer": 8, "components": [
      { "type": "Pigmora", "paintLayerMask": 256, "customBrushes": )"
        << s.brushes << more(s.pigmora) << R"( },
      { "type": "MeshFilter" },
      { "type": "MeshRenderer")"
        << more(s.renderer) << R"( } ] })" << s.extraObjects << "\n] }\n";
    return out.str();
}

CanvasRig::CanvasRig(int screen_width, int screen_height) {
    engine::register_render_components(engine::component_registry());
    register_app_components(engine::component_registry());
    register_canvas_components(engine::component_registry());
    ResetAppSingletons();
    shelf.pictures["Brushes/test"] = plain_picture(4, 4, {255, 255, 255, 255});

    world_ = std::make_unique<engine::World>();
    physics_ = std::make_unique<engine::Physics>(*world_);
    renderer_.set_screen_size(screen_width, screen_height);
    frame_.resize(screen_width, screen_height);
    world_->set_service<engine::Input>(&input);
    world_->set_service<engine::AssetResolver>(&shelf);
    world_->set_service<engine::SceneRenderer>(&renderer_);
    world_->set_service<engine::Physics>(physics_.get());
    world_->add_frame_hooks(this);
}

// The world goes first, while the services whose addresses it holds still exist. Left to member
// order, physics_ would be destroyed before world_, as it is declared after it.
CanvasRig::~CanvasRig() {
    world_->remove_frame_hooks(this);
    world_.reset();
    ResetAppSingletons();
}

void CanvasRig::render(engine::World& w) { renderer_.draw(w, frame_); }

void CanvasRig::resize(int width, int height) {
    renderer_.set_screen_size(width, height);
    frame_.resize(width, height);
}

// Null means the text could not be read, or there is no Canvas object with a Pigmora on it. In the
// first case canvas_ keeps its earlier value.
Pigmora* CanvasRig::open(const CanvasScene& scene) {
    std::shared_ptr<engine::Template> made = engine::read_scene_file(canvas_scene_text(scene), "test scene", &shelf);
    if (!made) return nullptr;
    world_->instantiate_all(*made);
    engine::Object* object = world_->find_object("Canvas");
    canvas_ = object ? object->get_component<Pigmora>() : nullptr;
    return canvas_;
}

void CanvasRig::step(int frames) {
    for (int i = 0; i < frames; ++i) world_->step(1.0 / 60.0);
}

engine::Camera* CanvasRig::canvas_camera() const {
    engine::Object* o = world_->find_object("CanvasCamera");
    return o ? o->get_component<engine::Camera>() : nullptr;
}

// Interpolates between two opposite corners, vertices 0 and 2, offset by the object's position
// alone, so rotation and scale do not enter. On a canvas 40 wide, p.x = 30.5 gives u = 0.7625.
// Positions outside the canvas extrapolate past the quad.
Vec2 screen_point_of(const Pigmora& canvas, Vec2 p) {
    const auto* filter = canvas.object().get_component<engine::MeshFilter>();
    const std::vector<Vec3>& v = filter->mesh->vertices();
    const Vec3 origin = canvas.object().position();
    const Vec3 bottom_left = origin + v[0];
    const Vec3 top_right = origin + v[2];
    const float u = p.x / static_cast<float>(canvas.texWidth());
    const float t = p.y / static_cast<float>(canvas.texHeight());
    const Vec3 world{bottom_left.x + (top_right.x - bottom_left.x) * u,
                     bottom_left.y + (top_right.y - bottom_left.y) * t, bottom_left.z};
    return canvas.paintCamera()->world_to_screen_point(world).xy();
}

Vec2 CanvasRig::screen_of(Vec2 p) const { return screen_point_of(*canvas_, p); }

void CanvasRig::mouse_down(Vec2 p) {
    mouse_ = screen_of(p);
    input.queue(engine::InputEvent::mouse_down(mouse_));
    step();
}

void CanvasRig::mouse_move(Vec2 p) { mouse_move_screen(screen_of(p)); }

void CanvasRig::mouse_move_screen(Vec2 screen) {
    mouse_ = screen;
    input.queue(engine::InputEvent::mouse_move(mouse_));
    step();
}

// Releases where the last mouse helper left the pointer; touches do not move mouse_.
void CanvasRig::mouse_up() {
    input.queue(engine::InputEvent::mouse_up(mouse_));
    step();
}

void CanvasRig::click(Vec2 p) {
    mouse_down(p);
    mouse_up();
}

void CanvasRig::touch(int finger, engine::TouchPhase phase, Vec2 p) { touch_screen(finger, phase, screen_of(p)); }

void CanvasRig::touch_screen(int finger, engine::TouchPhase phase, Vec2 screen) {
    input.queue(engine::InputEvent::touch(finger, phase, screen));
    step();
}

void CanvasRig::key(char code) {
    input.queue(engine::InputEvent::key_press(code));
    step();
}

// Rows are packed with four bytes a pixel: on a canvas 580 wide, (3, 2) channel 1 is byte 4 * (580
// * 2 + 3) + 1 = 4653. The caller must keep x, y and c in range.
std::uint8_t channel(const Pigmora& p, int x, int y, int c) {
    return p.pixels()[4 * (static_cast<std::size_t>(p.texWidth()) * static_cast<std::size_t>(y) + x) + c];
}

engine::Color32 pixel(const Pigmora& p, int x, int y) {
    return {channel(p, x, y, 0), channel(p, x, y, 1), channel(p, x, y, 2), channel(p, x, y, 3)};
}

// Alpha counts as well, so 0 means the whole canvas is exactly this colour.
int count_not(const Pigmora& p, engine::Color32 colour) {
    int n = 0;
    for (int y = 0; y < p.texHeight(); ++y)
        for (int x = 0; x < p.texWidth(); ++x) n += pixel(p, x, y) == colour ? 0 : 1;
    return n;
}

}  // namespace chromble::test
