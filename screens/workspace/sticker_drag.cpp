#include "screens/workspace/sticker_drag.h"

#include "engine/core/object.h"
#include "engine/render/box_collider.h"
#include "ui/widget.h"

namespace chromble {

void StickerDrag::FitCollider() {
    auto* box = object().get_component<engine::BoxCollider>();
    if (!box) box = &object().add_component<engine::BoxCollider>();
    const auto* widget = object().get_component<ui::Widget>();
    if (!widget) return;
    box->size = {widget->size.x, widget->size.y, 0.0f};
    box->center = {(0.5f - widget->pivot.x) * widget->size.x, (0.5f - widget->pivot.y) * widget->size.y, 0.0f};
}

bool StickerDrag::on_pointer_down(const ui::PointerEvent& e) {
    if (dragging_) return true;  // a second finger on a held sticker does not take it over
    dragging_ = true;
    pointer_ = e.pointer;
    const engine::Vec3 p = object().position();
    grab_ = {p.x - e.world.x, p.y - e.world.y, 0.0f};
    return true;
}

void StickerDrag::on_pointer_move(const ui::PointerEvent& e) {
    if (!dragging_ || e.pointer != pointer_) return;
    const engine::Vec3 p = object().position();
    object().set_position({e.world.x + grab_.x, e.world.y + grab_.y, p.z});
}

}  // namespace chromble
