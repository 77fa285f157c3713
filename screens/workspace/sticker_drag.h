#pragma once
// StickerDrag: a placed sticker follows the finger that presses it, so a child can put it
// where it belongs. It sits on the sticker template (and so on every copy) beside its texture
// widget and box collider; the collider is fitted to the sticker's picture when the copy comes
// alive. Switching the collider off (the final screen does) ends the dragging: the UI no
// longer hits it. A press on a sticker is the UI's, so it never paints the page below.

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "ui/ui_input.h"

namespace chromble {

class StickerDrag : public engine::Component, public ui::PointerTarget {
public:
    static constexpr const char* class_name = "StickerDrag";
    static void describe(engine::ClassBuilder<StickerDrag>&) {}

    // Sizes the box collider to the texture widget on this object.
    void FitCollider();

    bool on_pointer_down(const ui::PointerEvent& e) override;
    void on_pointer_move(const ui::PointerEvent& e) override;
    void on_pointer_up(const ui::PointerEvent&, bool) override { dragging_ = false; }
    void on_pointer_cancel(const ui::PointerEvent&) override { dragging_ = false; }

    bool dragging() const { return dragging_; }

protected:
    void on_create() override { FitCollider(); }

private:
    bool dragging_ = false;
    int pointer_ = 0;
    engine::Vec3 grab_;  // the sticker's position less the finger's, at the press
};

}  // namespace chromble
