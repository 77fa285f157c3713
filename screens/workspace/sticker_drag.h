#pragma once
// StickerDrag: a placed sticker follows the finger that presses it, so a child can put it
// where it belongs. It sits on the sticker template (and so on every copy) beside its texture
// widget and box collider; the collider is fitted to the sticker's picture when the copy comes
// alive. Switching the collider off (the final screen does) ends the dragging: the UI no
// longer hits it. A press on a sticker is the UI's, so it never paints the page below.
//
// A sticker let go with its middle off the page, or on the trash button, shrinks away and is
// gone. Each move (and each throw) is a step the workspace's undo takes back.
//
// Scene fields: page (the PageFrame that follows the page), trash (the tool whose button
// takes stickers away).

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "ui/ui_input.h"

namespace chromble {

class PageFrame;

class StickerDrag : public engine::Component, public ui::PointerTarget {
public:
    static constexpr const char* class_name = "StickerDrag";
    static void describe(engine::ClassBuilder<StickerDrag>& c);

    static constexpr float kThrowSeconds = 0.2f;

    engine::Ref<PageFrame> page;
    engine::Ref<engine::Object> trash;

    // Sizes the box collider to the texture widget on this object.
    void FitCollider();

    bool on_pointer_down(const ui::PointerEvent& e) override;
    void on_pointer_move(const ui::PointerEvent& e) override;
    void on_pointer_up(const ui::PointerEvent& e, bool) override;
    void on_pointer_cancel(const ui::PointerEvent&) override { dragging_ = false; }

    bool dragging() const { return dragging_; }
    bool leaving() const { return leaving_; }

protected:
    void on_create() override { FitCollider(); }
    void on_frame() override;

private:
    // The sticker's middle lies off the page or over the trash button.
    bool ThrownAway() const;

    bool dragging_ = false;
    bool leaving_ = false;
    float leftFor_ = 0.0f;
    int pointer_ = 0;
    engine::Vec3 grab_;   // the sticker's position less the finger's, at the press
    engine::Vec3 start_;  // where it was at the press
};

}  // namespace chromble
