/*
 * Turns pointer presses into clicks and a scale bounce. Pointer events keep pointers_ up to date;
 * the first finger down starts the press animation, the last one gone starts the release, and
 * on_frame advances whichever is running. Taps and the described Click method meet in Click, which
 * makes the disabled check, so a button disabled during a press does not fire on release.
 */
#include "ui/button.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "ui/widget.h"

namespace ui {

namespace {

// The pressed bounce: down to pressed_scale while held; on release up past 1 and back.
constexpr float press_time = 0.06f;
constexpr float overshoot = 1.05f;
constexpr float release_up_time = 0.09f;
constexpr float release_settle_time = 0.09f;

}  // namespace

void Button::describe(engine::ClassBuilder<Button>& c) {
    c.field("onClick", &Button::on_click)
        .field("disabled", &Button::disabled)
        .field("hitPadding", &Button::hit_padding)
        .field("clickSound", &Button::click_sound)
        .field("pressedScale", &Button::pressed_scale)
        .method("Click", &Button::Click)
        .method("Enable", &Button::Enable)
        .method("Disable", &Button::Disable);
}

engine::BoxCollider* Button::collider() const { return object().get_component<engine::BoxCollider>(); }

// A collider already on the object keeps its own size only when there is no Widget to measure;
// otherwise it is refitted.
void Button::on_create() {
    if (!collider()) {
        object().add_component<engine::BoxCollider>();
        fit_collider();
    } else if (object().get_component<Widget>()) {
        fit_collider();
    }
    rest_scale_ = object().local_scale();
    apply_dimming();
}

void Button::fit_collider() {
    engine::BoxCollider* box = collider();
    const Widget* w = object().get_component<Widget>();
    if (!box || !w) return;
    // The box sits on the widget's rectangle, whatever its pivot.
    box->size = {w->size.x + 2.0f * hit_padding, w->size.y + 2.0f * hit_padding, 0.0f};
    // A widget 100 wide with pivot.x 0 and padding 12 gets a box 124 wide, centred at x = 50.
    box->center = {(0.5f - w->pivot.x) * w->size.x, (0.5f - w->pivot.y) * w->size.y, 0.0f};
}

// Change the state through here at run time: writing the disabled field directly stops clicks but
// leaves the dimming as it was.
void Button::set_disabled(bool d) {
    if (d == disabled) return;
    disabled = d;
    apply_dimming();
}

void Button::apply_dimming() {
    for (Widget* w : object().get_components_in_children<Widget>(true)) w->set_dimmed(disabled);
}

void Button::Click() {
    if (disabled) return;
    ++clicks_;
    if (click_sound) {
        engine::AudioSource* source = object().get_component<engine::AudioSource>();
        if (!source) source = &object().add_component<engine::AudioSource>();
        source->play_one_shot(click_sound);
    }
    // The bindings run last, so a handler that reads click_count() finds this click included.
    on_click.call_all();
}

// Fingers are tracked even while disabled, so a press begun then can still click if the button is
// enabled before the release.
bool Button::on_pointer_down(const PointerEvent& e) {
    if (std::find(pointers_.begin(), pointers_.end(), e.pointer) == pointers_.end()) pointers_.push_back(e.pointer);
    if (!disabled && pointers_.size() == 1) start_bounce(false);
    return true;
}

void Button::on_pointer_up(const PointerEvent& e, bool over) {
    auto it = std::find(pointers_.begin(), pointers_.end(), e.pointer);
    // A finger already dropped by on_disable or a cancel is not found here, so its release clicks
    // nothing.
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    if (!disabled && pointers_.empty()) start_bounce(true);
    if (over) Click();
}

void Button::on_pointer_cancel(const PointerEvent& e) {
    std::erase(pointers_, e.pointer);
    if (!disabled && pointers_.empty()) start_bounce(true);
}

void Button::on_disable() {
    pointers_.clear();
    // Hiding the button in mid-bounce must not leave it shrunk. At scale 1 nothing is written, so
    // a local scale set from elsewhere since the last bounce survives.
    if (current_scale_ != 1.0f) set_bounce_scale(1.0f);
    animating_ = false;
}

void Button::start_bounce(bool release) {
    // The rest scale is taken only while the button is at rest, never from a bounce.
    if (!animating_ && current_scale_ == 1.0f) rest_scale_ = object().local_scale();
    // Starting from the current scale lets a quick release take over a half-finished press without
    // a jump.
    anim_from_ = current_scale_;
    animating_ = true;
    releasing_ = release;
    anim_time_ = 0.0f;
}

void Button::set_bounce_scale(float s) {
    current_scale_ = s;
    object().set_local_scale({rest_scale_.x * s, rest_scale_.y * s, rest_scale_.z});
}

void Button::on_frame() {
    if (!animating_) return;
    world().request_frame();  // the bounce goes on even where a frame moves nothing visibly
    anim_time_ += static_cast<float>(world().time().unscaled_delta_time());
    if (!releasing_) {
        const float t = std::min(anim_time_ / press_time, 1.0f);
        // Linear: from 1 to 0.9, half the press time gives 0.95.
        set_bounce_scale(anim_from_ + (pressed_scale - anim_from_) * t);
        if (t >= 1.0f) animating_ = false;  // stays pressed until released
        return;
    }
    if (anim_time_ < release_up_time) {
        const float t = anim_time_ / release_up_time;
        // Fast at first, slowing towards the overshoot: from 0.9 at t = 0.5 the factor is 0.75,
        // giving 0.9 + 0.15 * 0.75 = 1.0125.
        set_bounce_scale(anim_from_ + (overshoot - anim_from_) * (1.0f - (1.0f - t) * (1.0f - t)));
    } else if (anim_time_ < release_up_time + release_settle_time) {
        const float t = (anim_time_ - release_up_time) / release_settle_time;
        set_bounce_scale(overshoot + (1.0f - overshoot) * t * t * (3.0f - 2.0f * t));
    } else {
        // The scale must end on exactly 1, because start_bounce and on_disable compare with 1.0f
        // to tell whether the button is at rest.
        set_bounce_scale(1.0f);
        animating_ = false;
    }
}

}  // namespace ui
