/*
 * Turns a queue of mouse, touch and key events into the state one frame can read. start_frame()
 * first closes the previous frame, then feeds pending_ to apply() from the front and stops at the
 * first event that is refused, so order is kept across frames. The flags and phases that apply()
 * and apply_touch() set are also what they test to decide whether a later event must wait. Marks
 * made by consume_pointer() outlive a single frame and are dropped in start_frame() once the press
 * is over.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

Touch Input::touch(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge
    // std::size_t.
    if (index < 0 || index >= touch_count()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::key_down(int code) const {
    return std::find(keys_.begin(), keys_.end(), code) != keys_.end();
}

void Input::consume_pointer(int pointer) {
    // Keeps each pointer in consumed_ at most once, so marking it again has no effect.
    if (pointer_consumed(pointer)) return;
    // The frame of the release still counts as pressed: mouse_up_ covers the button, and a touch
    // that ended stays in touches_ until the next start_frame().
    const bool pressed = pointer == mouse_pointer
                             ? mouse_held_ || mouse_up_
                             : std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger_id == pointer; });
    if (pressed) consumed_.push_back(pointer);
}

bool Input::pointer_consumed(int pointer) const {
    return std::find(consumed_.begin(), consumed_.end(), pointer) != consumed_.end();
}

void Input::start_frame() {
    // A press that ended last frame is over, and so is its mark.
    std::erase_if(consumed_, [&](int p) {
        // Must run before pending events are applied: a new press waiting in the queue would set
        // mouse_held_ again and inherit the mark of the old one.
        if (p == mouse_pointer) return !mouse_held_;
        return std::none_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
            return t.finger_id == p && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
        });
    });
    mouse_down_ = false;
    mouse_up_ = false;
    keys_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) continue;
        t.phase = TouchPhase::Stationary;
        // kept never exceeds i, so compacting in place overwrites nothing unread and the order of
        // first contact survives.
        touches_[kept++] = t;
    }
    touches_.resize(kept);
    touch_changed_.assign(kept, false);

    while (!pending_.empty() && apply(pending_.front())) pending_.pop_front();
}

void Input::release_all() {
    pending_.clear();
    // The releases go through the queue, so they show as ordinary up and cancelled transitions
    // after the next start_frame() has cleared this frame's flags.
    if (mouse_held_) pending_.push_back(InputEvent::mouse_up(mouse_position_));
    for (const Touch& t : touches_) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
            pending_.push_back(InputEvent::touch(t.finger_id, TouchPhase::Cancelled, t.position));
    }
}

bool Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::MouseDown:
            // Release, then press within one frame: the press waits, otherwise mouse_up_ and
            // mouse_down_ would both be set.
            if (mouse_up_) return false;
            mouse_position_ = e.position;
            // A second press while the button is held only moves the pointer and raises no new
            // edge.
            if (!mouse_held_) {
                mouse_held_ = true;
                mouse_down_ = true;
            }
            return true;
        case InputEvent::Kind::MouseUp:
            if (mouse_down_) return false;
            mouse_position_ = e.position;
            if (mouse_held_) {
                mouse_held_ = false;
                mouse_up_ = true;
            }
            return true;
        case InputEvent::Kind::MouseMove:
            mouse_position_ = e.position;
            return true;
        case InputEvent::Kind::Touch:
            return apply_touch(e);
        case InputEvent::Kind::Key:
            // The same key twice within one frame (two quick back presses) is two presses: the
            // second shows on the next frame instead of being lost.
            if (key_down(e.key)) return false;
            keys_.push_back(e.key);
            return true;
    }
    return true;
}

bool Input::apply_touch(const InputEvent& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.finger_id == e.finger_id; });
    if (it == touches_.end()) {
        touches_.push_back({e.finger_id, e.phase, e.position});
        touch_changed_.push_back(e.phase != TouchPhase::Stationary);
        return true;
    }
    const std::size_t i = static_cast<std::size_t>(it - touches_.begin());
    Touch& t = *it;
    const bool finished = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    // A finger that already finished this frame, or that began this frame and now lifts, shows
    // its next state on the next frame.
    if (finished) return false;
    const bool lifts = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    if (t.phase == TouchPhase::Began && touch_changed_[i] && lifts) return false;

    t.position = e.position;
    switch (e.phase) {
        case TouchPhase::Began:
            t.phase = TouchPhase::Began;
            touch_changed_[i] = true;
            break;
        case TouchPhase::Moved:
            // A finger that begins and moves in the same frame stays Began with the newer
            // position, so readers do not miss its start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            touch_changed_[i] = true;
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            t.phase = e.phase;
            touch_changed_[i] = true;
            break;
    }
    return true;
}

}  // namespace engine
