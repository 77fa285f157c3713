#pragma once
// Plays a parsed script frame by frame into an Input queue.
//
// Timing, in frames: a command that makes input (tap, down, move, up, drag, touch, key) takes
// its frames and the next command starts on the frame after them; tap takes two (down, then
// up), drag takes one for the press, one step per frame until S seconds have passed (the last
// step lands on the end point) and one for the release. Consecutive touch commands for
// different fingers share a frame, so several fingers can land together. wait S lets frames
// pass until S seconds of frame time have elapsed (wait 0 takes none). shot and quit take no
// frame: they apply to the frame in which they are reached, which is then drawn; a frame with
// a shot takes no input commands after it, so the shot shows the commands before it only.
// press takes two frames like tap, at the point the locator gives when the command starts; a
// press the locator cannot place ends the script with an error naming the line.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/script.h"

namespace engine {

// Where a press lands: a screen point (engine coordinates, origin bottom left), or why not.
struct PressPoint {
    std::optional<Vec2> point;
    std::string error;  // when there is no point: why, naming the path
};
using PressLocator = std::function<PressPoint(std::string_view path)>;

class ScriptPlayer {
public:
    explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

    struct Frame {
        std::vector<std::string> shots;  // files to write this frame to, as the script gave them
        bool quit = false;               // the script asked to end the run after this frame
        // A command failed: "script NAME line N: ..."; the script is over.
        std::string error;
    };

    // Places press commands (the runner looks objects up in its World).
    void set_press_locator(PressLocator locator) { locate_ = std::move(locator); }

    // Runs the commands due this frame and queues their events into input. dt is this frame's
    // length in seconds; screen_height (pixels) turns the script's top-left points into the
    // engine's bottom-left ones: (X, Y) becomes (X, screen_height - 1 - Y).
    Frame advance(Input& input, double dt, int screen_height);

    // Every command has run (or quit was reached); the run ends after the current frame.
    bool finished() const { return index_ >= script_.commands.size(); }
    // The script line now running; 0 once finished.
    int current_line() const { return finished() ? 0 : script_.commands[index_].line; }
    const Script& script() const { return script_; }

private:
    void next_command();

    Script script_;
    std::size_t index_ = 0;
    int step_ = 0;            // progress inside a multi-frame command
    double elapsed_ = 0.0;    // seconds spent in the current wait or drag
    Vec2 press_point_;        // press: where its down went (engine coordinates)
    PressLocator locate_;
};

}  // namespace engine
