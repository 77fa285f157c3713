/*
 * Shows a multiplication question in front of the camera and runs a callback only when the right
 * product is typed. Ask creates the object, stores the callback, draws the two factors and calls
 * Build, which makes the shade, card and keys in code and binds their buttons back to this
 * component by method name. Key clicks arrive in KeyClicked, which gathers digits until there are
 * as many as the answer has, then closes the gate whether they are right or wrong. An open gate is
 * found by its tag, not through a stored pointer.
 */
#include "ui/grown_up_gate.h"

#include <random>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/io/catalogue.h"
#include "engine/render/camera.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/texture_widget.h"
#include "ui/tween.h"

namespace ui {

namespace {

// One generator serves all gates, seeded from the random device on first use; Seed restarts it,
// which makes the questions that follow repeatable.
std::mt19937& questions() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Above the panels (0-11) and their pop-ups (20-24).
constexpr int shade_depth = 40;
constexpr engine::Color text_blue{0x3A / 255.0f, 0x5B / 255.0f, 0xA0 / 255.0f, 1.0f};

// The layer is copied from the parent at creation, so the root must have its final layer before
// Build adds anything below it.
engine::Object& child(engine::Object& parent, const char* name, engine::Vec3 at) {
    engine::Object& o = parent.world().create_object(name, &parent);
    o.set_layer(parent.layer());
    o.set_local_position(at);
    return o;
}

TextureWidget& plate(engine::Object& o, const char* texture, engine::Vec2 size, int depth) {
    auto& w = o.add_component<TextureWidget>();
    w.SetTexture(texture);
    w.size = size;
    w.depth = depth;
    return w;
}

Label& label(engine::Object& o, std::string text, float font_size, bool bold, int depth) {
    auto& l = o.add_component<Label>();
    l.text = std::move(text);
    l.font_size = font_size;
    l.bold = bold;
    l.color = text_blue;
    l.depth = depth;
    return l;
}

// The method is looked up by name, so it has to be one that describe() lists. With an argument,
// the call passes the button's own object, which is how KeyClicked learns the key.
Button& button(engine::Object& o, engine::Component& target, const char* method, bool with_argument) {
    auto& b = o.add_component<Button>();
    engine::MethodBinding call;
    call.target = engine::Ref<engine::Component>(&target);
    call.method = method;
    if (with_argument) call.argument = engine::Ref<engine::Object>(&o);
    b.on_click.push_back(std::move(call));
    return b;
}

// The first layer the camera draws: the gate must be on a layer the UI camera shows.
int layer_of(const engine::Object& camera_object) {
    // The lowest set bit wins: a mask with bits 5 and 8 gives layer 5. An empty mask, or an object
    // without a camera, falls back to the object's own layer.
    const auto* camera = camera_object.get_component<engine::Camera>();
    const std::uint32_t mask = camera ? static_cast<std::uint32_t>(camera->culling_mask) : 0u;
    for (int l = 0; l < 32; ++l)
        if (mask & (1u << l)) return l;
    return camera_object.layer();
}

}  // namespace

void GrownUpGate::describe(engine::ClassBuilder<GrownUpGate>& c) {
    c.method("KeyClicked", &GrownUpGate::KeyClicked).method("Close", &GrownUpGate::Close);
}

void GrownUpGate::Seed(std::uint32_t seed) { questions().seed(seed); }

GrownUpGate* GrownUpGate::Open(engine::World& world) {
    engine::Object* o = world.find_with_tag(tag);
    return o ? o->get_component<GrownUpGate>() : nullptr;
}

bool GrownUpGate::CloseOpen(engine::World& world) {
    GrownUpGate* gate = Open(world);
    if (!gate) return false;
    gate->Close();
    return true;
}

// A gate that is already open is closed first and its callback dropped without being called.
// Without a camera object there is nothing to hang the new gate on, and the result is null.
GrownUpGate* GrownUpGate::Ask(engine::World& world, std::function<void()> on_pass) {
    CloseOpen(world);
    engine::Object* camera = world.find_with_tag("Camera");
    if (!camera) return nullptr;
    engine::Object& root = world.create_object("GrownUpGate", camera);
    root.set_tag(tag);
    root.set_layer(layer_of(*camera));
    // In front of the camera, like the panels, in plain UI units.
    root.set_local_position({0.0f, 0.0f, 10.0f});
    auto& gate = root.add_component<GrownUpGate>();
    gate.on_pass_ = std::move(on_pass);
    // Two digits each, the product always two digits (12 to 81): no question of the times
    // tables below four, whose answers a child may know by heart.
    std::uniform_int_distribution<int> factor(4, 9);
    gate.first_ = factor(questions());
    gate.second_ = factor(questions());
    // Build ends by showing the question, so both factors must be set before it.
    gate.Build();
    return &gate;
}

void GrownUpGate::Build() {
    engine::Object& root = object();
    engine::Object& shade = child(root, "Shade", {});
    auto& dim = plate(shade, "UI/Backgrounds/sky", {1280.0f, 800.0f}, shade_depth);
    dim.anchor = Anchor::Stretch;
    dim.tint = {0.1f, 0.15f, 0.3f, 0.6f};
    // The shade is itself a button that closes the gate; a pressed scale of 1 keeps the whole
    // backdrop from shrinking under the finger.
    button(shade, *this, "Close", false).pressed_scale = 1.0f;
    shade.get_component<Button>()->hit_padding = 0.0f;

    engine::Object& card = child(root, "Card", {});
    auto& frame = plate(card, "UI/Plates/popup", {760.0f, 600.0f}, shade_depth + 1);
    frame.border = {64.0f, 64.0f, 64.0f, 64.0f};
    auto& pop = card.add_component<ScaleTween>();
    pop.from = {0.6f, 0.6f, 1.0f};
    pop.to = {1.0f, 1.0f, 1.0f};
    pop.duration = 0.3f;
    pop.easing = Easing::BackOut;
    pop.play_on_enable = true;

    auto& line = label(child(card, "Line", {0.0f, 235.0f, 0.0f}), engine::catalogue::text_id("For grown-ups: what is the answer?"), 28.0f,
                       false, shade_depth + 2);
    line.wrap_width = 560.0f;
    question_ = &label(child(card, "Question", {0.0f, 125.0f, 0.0f}), "", 72.0f, true, shade_depth + 2);
    // This text is put together from numbers while the gate runs, so it is not a catalogue entry
    // to translate.
    question_->translate = false;

    engine::Object& keys = child(card, "Keys", {0.0f, -110.0f, 0.0f});
    static constexpr const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 10; ++i) {
        // Two rows of five around the middle: x runs from -248 to 248, and the digit 0, at index
        // 9, ends the lower row.
        const float x = static_cast<float>(i % 5 - 2) * 124.0f;
        const float y = i < 5 ? 62.0f : -62.0f;
        engine::Object& key = child(keys, digits[i], {x, y, 0.0f});
        plate(key, "UI/Plates/round_white", {108.0f, 108.0f}, shade_depth + 2);
        button(key, *this, "KeyClicked", true).hit_padding = 6.0f;  // keys 16 apart: no overlap
        label(child(key, "Digit", {}), digits[i], 56.0f, true, shade_depth + 3).translate = false;
    }

    engine::Object& cross = child(card, "Close", {330.0f, 250.0f, 0.0f});
    plate(cross, "UI/Plates/round_pink", {96.0f, 96.0f}, shade_depth + 3);
    button(cross, *this, "Close", false);
    plate(child(cross, "Icon", {}), "UI/Icons/cross", {58.0f, 58.0f}, shade_depth + 4);
    ShowQuestion();
}

void GrownUpGate::ShowQuestion() {
    if (!question_) return;
    std::string q = std::to_string(first_) + " \u00D7 " + std::to_string(second_) + " = ";
    q += typed_.empty() ? "?" : typed_;
    question_->set_text(q);
}

// There is one try and no way to take a digit back. For 7 × 8 a first 5 only updates the text; a 6
// after it passes, and any other digit closes the gate without passing.
void GrownUpGate::KeyClicked(engine::Object* key) {
    if (!key || pending_destroy()) return;
    const std::string& digit = key->name();
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return;
    typed_ += digit;
    ShowQuestion();
    const std::string expected = std::to_string(answer());
    if (typed_.size() < expected.size()) return;
    const bool passed = typed_ == expected;
    // Close clears on_pass_, so the callback is moved out beforehand. It runs last, from a local,
    // so it may open another gate, and nothing here touches this one afterwards.
    std::function<void()> pass = std::move(on_pass_);
    Close();
    if (passed && pass) pass();
}

// Dropping the callback first means that closing never counts as passing; a repeated call finds
// the object already pending and does not destroy it twice.
void GrownUpGate::Close() {
    on_pass_ = nullptr;
    if (!object().pending_destroy()) world().destroy(object());
}

}  // namespace ui
