/*
 * Plays a parsed script into an Input, one advance() call per frame. Each call runs commands from
 * index_ onward until one uses up the frame, so several shots can share a frame while a mouse or
 * key command takes its own. What it queues becomes visible at the input's next start_frame().
 * step_, elapsed_ and press_point_ carry a command that spans frames from call to call; shots, the
 * quit request and errors go back to the caller in Frame.
 */
#include "engine/input/script_player.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times add up with rounding error (60 x 1/60 is not exactly 1); a wait or a drag is over
// when this little of it is left.
constexpr double time_tolerance = 1e-9;
// Tells which commands may follow a shot within the same frame. Kinds not listed count as input,
// so they wait for the next call.
bool makes_input(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Shot:
        case ScriptCommand::Kind::Quit:
        case ScriptCommand::Kind::Wait: return false;
        default: return true;
    }
}
}  // namespace

// Progress must be reset along with the index, or the next tap or drag would start in the middle
// and a wait would begin with time already spent.
void ScriptPlayer::next_command() {
    ++index_;
    step_ = 0;
    elapsed_ = 0.0;
}

ScriptPlayer::Frame ScriptPlayer::advance(Input& input, double dt, int screen_height) {
    Frame frame;
    // Flips y from top-left to bottom-left origin. With a height of 600, row 0 becomes 599 and row
    // 599 becomes 0.
    auto screen = [&](Vec2 p) { return Vec2{p.x, static_cast<float>(screen_height - 1) - p.y}; };
    std::vector<int> fingers;  // touches queued this frame
    bool frame_used = false;

    while (!frame_used && !finished()) {
        const ScriptCommand& c = script_.commands[index_];
        // A shot's frame takes no input, so the picture shows what the commands before the
        // shot did and nothing of the ones after it.
        if (!frame.shots.empty() && makes_input(c.kind)) break;
        switch (c.kind) {
            case ScriptCommand::Kind::Shot:
                frame.shots.push_back(c.file);
                next_command();
                break;
            case ScriptCommand::Kind::Quit:
                frame.quit = true;
                // Skips all remaining commands, which also ends the loop. Shots already gathered
                // in this call are still returned.
                index_ = script_.commands.size();
                break;
            case ScriptCommand::Kind::Wait:
                // A wait of zero seconds takes no frame: the loop goes straight on to the next
                // command.
                if (c.seconds - elapsed_ <= time_tolerance) {
                    next_command();
                    break;
                }
                elapsed_ += dt;
                frame_used = true;
                // Checked again after adding dt, so the wait ends with its last frame. "wait 1" at
                // dt 0.25 uses four calls, and the next command starts on the fifth.
                if (c.seconds - elapsed_ <= time_tolerance) next_command();
                break;
            case ScriptCommand::Kind::Tap:
                // Press and release go out in separate calls, with step_ remembering which half is
                // due.
                if (step_ == 0) {
                    input.queue(InputEvent::mouse_down(screen(c.point)));
                    step_ = 1;
                } else {
                    input.queue(InputEvent::mouse_up(screen(c.point)));
                    next_command();
                }
                frame_used = true;
                break;
            case ScriptCommand::Kind::Down:
                input.queue(InputEvent::mouse_down(screen(c.point)));
                next_command();
                frame_used = true;
                break;
            case ScriptCommand::Kind::Move:
                input.queue(InputEvent::mouse_move(screen(c.point)));
                next_command();
                frame_used = true;
                break;
            case ScriptCommand::Kind::Up:
                input.queue(InputEvent::mouse_up(screen(c.point)));
                next_command();
                frame_used = true;
                break;
            case ScriptCommand::Kind::Press:
                if (step_ == 0) {
                    PressPoint where = locate_ ? locate_(c.path) : PressPoint{std::nullopt, "nothing can place a press here"};
                    if (!where.point) {
                        // A press that cannot be placed ends the run: the error is returned and
                        // the index jumps to the end, so later commands do not play.
                        frame.error = "script " + script_.name + " line " + std::to_string(c.line) + ": press " +
                                      c.path + ": " + where.error;
                        index_ = script_.commands.size();
                        return frame;
                    }
                    // Kept for the release, so it lands where the press did even if locate_ would
                    // now give another place. The point is queued as it is, without the flip that
                    // script coordinates need.
                    press_point_ = *where.point;
                    input.queue(InputEvent::mouse_move(press_point_));
                    input.queue(InputEvent::mouse_down(press_point_));
                    step_ = 1;
                } else {
                    input.queue(InputEvent::mouse_up(press_point_));
                    next_command();
                }
                frame_used = true;
                break;
            case ScriptCommand::Kind::Key:
                input.queue(InputEvent::key_press(c.key));
                next_command();
                frame_used = true;
                break;
            case ScriptCommand::Kind::Drag:
                // Step 0 presses, step 1 moves along the line, step 2 releases. With S 0.5 and dt
                // 0.25 that is four calls: down, move to the middle, move to the end, up.
                if (step_ == 0) {
                    input.queue(InputEvent::mouse_down(screen(c.point)));
                    step_ = 1;
                } else if (step_ == 1) {
                    elapsed_ += dt;
                    // The last move uses end_point itself, so rounding in t cannot leave the drag
                    // short. A drag of zero seconds also goes this way and never reaches the
                    // division below.
                    if (c.seconds - elapsed_ <= time_tolerance) {
                        input.queue(InputEvent::mouse_move(screen(c.end_point)));
                        step_ = 2;
                    } else {
                        const float t = static_cast<float>(elapsed_ / c.seconds);
                        input.queue(InputEvent::mouse_move(screen(c.point + (c.end_point - c.point) * t)));
                    }
                } else {
                    input.queue(InputEvent::mouse_up(screen(c.end_point)));
                    next_command();
                }
                frame_used = true;
                break;
            case ScriptCommand::Kind::Touch: {
                // Touches in a row share a frame as long as their fingers differ. For finger 1
                // began, finger 2 began, finger 1 moved, the first two go out together; the third
                // leaves index_ alone and is taken up by the next call, where fingers is empty
                // again.
                if (std::find(fingers.begin(), fingers.end(), c.finger_id) != fingers.end()) {
                    frame_used = true;  // the same finger again: its next state is next frame's
                    break;
                }
                input.queue(InputEvent::touch(c.finger_id, c.phase, screen(c.point)));
                fingers.push_back(c.finger_id);
                next_command();
                // Looks at the command after this one, as next_command() has already moved index_.
                // Any other kind closes the frame, so a following tap or wait starts on the next
                // call.
                const bool another_touch =
                    !finished() && script_.commands[index_].kind == ScriptCommand::Kind::Touch;
                if (!another_touch) frame_used = true;
                break;
            }
        }
    }
    return frame;
}

}  // namespace engine
