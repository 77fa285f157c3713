/*
 * Shows which item of a grid is in use by going over its direct children and marking the one whose
 * name matches. The look of the plate texture decides how: a card swaps its plate, any other plate
 * gets a ring child that is made once and then switched on and off.
 */
#include "screens/workspace/choice_marks.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/texture2d.h"
#include "ui/texture_widget.h"

namespace chromble {

namespace {

constexpr engine::Color kRingTint{1.0f, 0.78f, 0.1f, 1.0f};  // as the tool bar's rings
constexpr float kRingGrowth = 1.3f;                          // the ring around a round plate

engine::Object* ChildNamed(engine::Object& o, std::string_view name) {
    for (engine::Object* child : o.children())
        if (child->name() == name) return child;
    return nullptr;
}

bool IsCard(const ui::TextureWidget& plate) {
    const engine::Texture2D* t = plate.get_texture().get();
    return t && t->asset_path().find("Plates/card") != std::string::npos;
}

void MarkItem(engine::Object& item, bool chosen) {
    auto* plate = item.get_component<ui::TextureWidget>();
    if (!plate) return;
    if (IsCard(*plate)) {
        // The plate's own path serves as the state, so the texture is set only when it must
        // change. "Plates/card" is part of both card paths, so a selected card still counts as a
        // card.
        const bool shown = plate->get_texture()->asset_path().find("card_selected") != std::string::npos;
        if (shown != chosen) plate->SetTexture(chosen ? "UI/Plates/card_selected" : "UI/Plates/card");
        return;
    }
    engine::Object* ring = ChildNamed(item, "Ring");
    // Only a chosen item gets a new ring; unmarking an item that never had one does nothing.
    if (!ring && chosen) {
        ring = &item.world().create_object("Ring", &item);
        ring->set_layer(item.layer());
        auto& widget = ring->add_component<ui::TextureWidget>();
        // A plate 100 units wide gets a ring 130 wide.
        widget.set_size(plate->size * kRingGrowth);
        widget.set_depth(plate->depth + 3);
        widget.SetTexture("UI/Plates/swatch_ring");
        widget.set_tint(kRingTint);
    }
    if (ring) ring->set_active(chosen);
}

}  // namespace

void ShowChoice(engine::Object* grid, std::string_view chosen) {
    if (!grid) return;
    for (engine::Object* item : grid->children()) MarkItem(*item, !chosen.empty() && item->name() == chosen);
}

}  // namespace chromble
