#pragma once
// The input state of one frame: mouse button 0, touches and key presses, in screen pixels with
// the origin at the bottom left. One Input lives on the World as a service; backends and
// scripts queue what happened, and the runner turns the queue into the next frame's state.
//
//   engine::Input* input = world.service<engine::Input>();
//   if (input && input->mouse_button_down(0)) start_stroke(input->mouse_position());

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int finger_id = -1;
    TouchPhase phase = TouchPhase::Cancelled;
    Vec2 position;
    bool operator==(const Touch&) const = default;
};

// One thing that happened, as a backend or a script reports it. Positions are screen pixels,
// origin bottom left.
struct InputEvent {
    enum class Kind { MouseDown, MouseUp, MouseMove, Touch, Key };
    Kind kind = Kind::MouseMove;
    Vec2 position;
    int finger_id = 0;                      // Touch only
    TouchPhase phase = TouchPhase::Began;   // Touch only
    int key = 0;                            // Key only

    static InputEvent mouse_down(Vec2 p) { return {Kind::MouseDown, p, 0, TouchPhase::Began, 0}; }
    static InputEvent mouse_up(Vec2 p) { return {Kind::MouseUp, p, 0, TouchPhase::Began, 0}; }
    static InputEvent mouse_move(Vec2 p) { return {Kind::MouseMove, p, 0, TouchPhase::Began, 0}; }
    static InputEvent touch(int id, TouchPhase phase, Vec2 p) { return {Kind::Touch, p, id, phase, 0}; }
    static InputEvent key_press(int code) { return {Kind::Key, {}, 0, TouchPhase::Began, code}; }
};

class Input {
public:
    // --- Reading, for components -------------------------------------------------------
    // Button 0 is the left button (and the mouse a platform emulates from the first touch);
    // other buttons read as never pressed.

    // True on the one frame the button went down.
    bool mouse_button_down(int button) const { return button == 0 && mouse_down_; }
    // True while the button is held, the frame it went down included.
    bool mouse_button(int button) const { return button == 0 && mouse_held_; }
    // True on the one frame the button came up.
    bool mouse_button_up(int button) const { return button == 0 && mouse_up_; }
    // Last known pointer position in screen pixels, origin bottom left.
    Vec2 mouse_position() const { return mouse_position_; }

    // Touches of this frame in the order fingers first touched. A touch that ended or was
    // cancelled is listed for exactly one frame with that phase; a finger that reported nothing
    // this frame is Stationary.
    int touch_count() const { return static_cast<int>(touches_.size()); }
    std::span<const Touch> touches() const { return touches_; }
    // The touch at index; out of range gives a Touch with finger_id -1 and phase Cancelled.
    Touch touch(int index) const;

    // True on the frame a key was pressed. code: key_code::escape (27) or a lowercase letter.
    bool key_down(int code) const;

    // --- Consumed presses: a press the UI took is not the canvas's -------------------------
    // A pointer is the mouse (mouse_pointer) or a touch's finger id. The UI marks the press it
    // hit, in the same frame the press began and before any component's per-frame call;
    // whoever else reads pointers skips a consumed one. The mark lasts for the whole press,
    // the frame of its release included, and clears by itself when the press is over; a
    // pointer that is not pressed cannot be marked.
    static constexpr int mouse_pointer = -1;
    void consume_pointer(int pointer);
    bool pointer_consumed(int pointer) const;

    // --- Feeding, for backends, scripts and the runner ---------------------------------

    // Queues an event for the next start_frame().
    void queue(const InputEvent& event) { pending_.push_back(event); }
    // Ends the previous frame's edges (down/up flags, key presses, ended touches; the other
    // touches become Stationary), then applies queued events in order. Each frame shows at
    // most one transition per pointer, so a press and release that arrive together, or a
    // touch that begins and ends between two frames, or a key pressed twice, are still seen
    // for a frame each: the
    // first event that would undo a transition of this frame, and every event after it, wait
    // for the next frame.
    void start_frame();
    // Releases everything at once (the window lost focus): a held button reads as up and every
    // touch as cancelled on the next frame. Queued events are dropped.
    void release_all();
    // Events still waiting for a later frame.
    std::size_t pending_count() const { return pending_.size(); }

private:
    // Applies one event; false when it must wait for the next frame.
    bool apply(const InputEvent& event);
    bool apply_touch(const InputEvent& event);

    bool mouse_down_ = false;
    bool mouse_held_ = false;
    bool mouse_up_ = false;
    Vec2 mouse_position_;
    std::vector<Touch> touches_;
    std::vector<bool> touch_changed_;  // parallel to touches_: a transition happened this frame
    std::vector<int> keys_;
    std::vector<int> consumed_;  // pointers whose current press the UI took
    std::deque<InputEvent> pending_;
};

}  // namespace engine
