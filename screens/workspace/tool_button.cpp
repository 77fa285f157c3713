/*
 * Builds a tool from its scene fields: on creation it resolves the mode name, then adds the plate,
 * the child pictures and a button whose click is bound by name to Chosen. A tap then looks up the
 * object tree for the component that opens pop-ups or sets the mode, and ends in the tool's own
 * bindings. State flows the other way through the Show methods, which find the child pictures by
 * object name, so the names used at creation and in those lookups must agree.
 */
#include "screens/workspace/tool_button.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/texture2d.h"
#include "screens/workspace/canvas_controls.h"
#include "screens/workspace/coloring.h"
#include "ui/button.h"
#include "ui/texture_widget.h"

namespace chromble {

namespace {

// The bar's look, in UI units of the 1280 x 800 layout: every tool alike.
constexpr float kPlateSize = 108.0f, kIconSize = 70.0f, kMarkSize = 134.0f, kDotSize = 48.0f;
constexpr engine::Vec3 kDotAt{34.0f, -34.0f, 0.0f};  // the plate's lower right
// The pictures stack upward from the plate: icon at 31, ring at 32, dot at 33.
constexpr int kPlateDepth = 30;
constexpr engine::Color kMarkTint{1.0f, 0.78f, 0.1f, 1.0f};

// The search starts at the parent, so a T on `from` itself is passed over; the nearest ancestor
// wins, and null means none up to the root.
template <typename T> T* FindAbove(engine::Object& from) {
    for (engine::Object* o = from.parent(); o; o = o->parent())
        if (T* found = o->get_component<T>()) return found;
    return nullptr;
}

ui::TextureWidget& AddPicture(engine::Object& parent, const char* name, float size, int depth, bool active) {
    engine::Object& child = parent.world().create_object(name, &parent);
    child.set_layer(parent.layer());
    child.set_active(active);
    auto& widget = child.add_component<ui::TextureWidget>();
    widget.set_size({size, size});
    widget.set_depth(depth);
    return widget;
}

}  // namespace

void ToolButton::describe(engine::ClassBuilder<ToolButton>& c) {
    // The click binding made in on_create refers to "Chosen" as text, so the two strings have to
    // change together.
    c.field("icon", &ToolButton::icon)
        .field("mode", &ToolButton::mode)
        .field("opens", &ToolButton::opens)
        .field("colour", &ToolButton::colour)
        .field("showsColour", &ToolButton::showsColour)
        .field("onClick", &ToolButton::onClick)
        .method("Chosen", &ToolButton::Chosen);
}

void ToolButton::on_create() {
    // Resolved before the early return below: mode_ is not a described field, so a copied button
    // has to work it out again from `mode`.
    if (!mode.empty()) {
        mode_ = draw_mode_named(mode);
        if (!mode_) engine::log::warning("ToolButton '", object().name(), "': no draw mode \"", mode, "\"");
    }
    engine::Object& self = object();
    if (self.get_component<ui::Button>()) return;  // a copy of a made button has its parts

    auto& plate = self.add_component<ui::TextureWidget>();
    plate.set_size({kPlateSize, kPlateSize});
    plate.set_depth(kPlateDepth);
    plate.SetTexture("UI/Plates/round_white");
    // A tool with neither mode nor colour gets no ring, and ShowMark does nothing for it. The ring
    // starts hidden; at 134 against the plate's 108 it is 13 units larger on each side.
    if (mode_ || colour != 0) {
        ui::TextureWidget& ring = AddPicture(self, "Mark", kMarkSize, kPlateDepth + 2, false);
        ring.SetTexture("UI/Plates/swatch_ring");
        ring.set_tint(kMarkTint);
    }
    AddPicture(self, "Icon", kIconSize, kPlateDepth + 1, true).set_texture(icon);
    if (showsColour) {
        ui::TextureWidget& dot = AddPicture(self, "Colour", kDotSize, kPlateDepth + 3, true);
        dot.SetTexture("UI/Plates/swatch");
        dot.object().set_local_position(kDotAt);
    }

    auto& button = self.add_component<ui::Button>();
    button.on_click.push_back({engine::Ref<engine::Component>(this), "Chosen", nullptr});
    button.fit_collider();
}

// `opens` wins over the mode: a tool with both only opens its pop-up, and its mode then serves the
// ring alone. When no ancestor has the wanted component that step is skipped, but the bindings
// still run, after the rest.
void ToolButton::Chosen() {
    if (opens) {
        if (Coloring* panel = FindAbove<Coloring>(object())) panel->ButtonsClicked(&object());
    } else if (mode_) {
        if (CanvasControls* controls = FindAbove<CanvasControls>(object())) controls->ChooseMode(*mode_);
    }
    onClick.call_all();
}

void ToolButton::ShowIcon(const engine::AssetPtr<engine::Texture2D>& picture, engine::Color tint) {
    for (engine::Object* child : object().children())
        if (child->name() == "Icon")
            if (auto* shown = child->get_component<ui::TextureWidget>()) {
                // The texture is set only when it differs, so repeated calls with the same picture
                // change just the tint.
                if (shown->get_texture() != picture) shown->set_texture(picture);
                shown->set_tint(tint);
            }
}

// Bytes 0 to 255 become 0 to 1, so (255, 51, 0) tints the dot (1.0, 0.2, 0.0). The paint's alpha
// is ignored and the dot stays opaque.
void ToolButton::ShowColour(engine::Color32 paint) {
    if (!showsColour) return;
    for (engine::Object* child : object().children())
        if (child->name() == "Colour")
            if (auto* dot = child->get_component<ui::TextureWidget>())
                dot->set_tint({paint.r / 255.0f, paint.g / 255.0f, paint.b / 255.0f, 1.0f});
}

void ToolButton::ShowMark(DrawMode current, std::int32_t colourIndex) {
    engine::Object* mark = nullptr;
    for (engine::Object* child : object().children())
        if (child->name() == "Mark") mark = child;
    if (!mark) return;
    // `colour` counts from 1 and colourIndex from 0: tool colour 31 matches index 30. The test for
    // 0 keeps a tool without a colour from matching index -1.
    const bool colourInUse = colour != 0 && colourIndex == colour - 1;
    // A colour tool (the eraser) is the one in use while its colour paints, whatever the mode.
    mark->set_active(colour != 0 ? colourInUse : mode_ == current);
}

}  // namespace chromble
