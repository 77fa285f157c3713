#pragma once
// A button: a box collider on the widget (made when missing, sized to the widget plus
// `hitPadding` on every side so a near miss of a small finger still counts), a list of
// bindings called on a click, a pressed bounce and a disabled state.
//
// A click is a press that is released over the same button; a press that slides off (or is
// taken by a scroll list's drag) clicks nothing. Each finger presses on its own, so two
// fingers can tap two buttons at once. A disabled button still takes presses (nothing under
// it reacts) but clicks nothing and looks greyed out. The collider's own enabled flag is
// honoured: a disabled collider is never hit.
//
// Scene fields: onClick (a list of bindings; see bindings.h), disabled, hitPadding (UI units,
// default 12), clickSound (audio clip; default none: handlers play their own sounds),
// pressedScale (default 0.9).
// Described methods: Click, Enable, Disable.

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "ui/bindings.h"
#include "ui/ui_input.h"

namespace engine {
class AudioClip;
class BoxCollider;
}  // namespace engine

namespace ui {

class Button : public engine::Component, public PointerTarget {
public:
    static constexpr const char* class_name = "Button";
    static void describe(engine::ClassBuilder<Button>& c);

    Bindings on_click;
    bool disabled = false;
    float hit_padding = 12.0f;
    engine::AssetPtr<engine::AudioClip> click_sound;
    float pressed_scale = 0.9f;

    // Calls the bindings (and plays the click sound) as a tap would; nothing when disabled.
    void Click();
    void Enable() { set_disabled(false); }
    void Disable() { set_disabled(true); }
    void set_disabled(bool d);
    bool is_pressed() const { return !pointers_.empty(); }
    int click_count() const { return clicks_; }

    // Sizes the collider to the widget on this object (plus the padding) now.
    void fit_collider();
    engine::BoxCollider* collider() const;

    // PointerTarget
    bool on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e, bool over) override;
    void on_pointer_cancel(const PointerEvent& e) override;

protected:
    void on_create() override;
    void on_disable() override;
    void on_frame() override;

private:
    void start_bounce(bool release);
    void set_bounce_scale(float s);
    void apply_dimming();

    std::vector<int> pointers_;     // fingers pressing it now
    engine::Vec3 rest_scale_{1.0f, 1.0f, 1.0f};
    bool animating_ = false;
    bool releasing_ = false;
    float anim_time_ = 0.0f;
    float anim_from_ = 1.0f;
    float current_scale_ = 1.0f;
    int clicks_ = 0;
};

}  // namespace ui
