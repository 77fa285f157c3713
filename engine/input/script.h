#pragma once
// Run scripts: a plain text file that drives a run, headless or windowed, one command a line.
//
//   # comment (a '#' at the start of a word starts a comment up to the end of the line)
//   wait S                   let S seconds of frames pass
//   tap X Y                  button 0 down at (X, Y), up on the next frame
//   down X Y | move X Y | up X Y
//   drag X0 Y0 X1 Y1 S       press, move in a straight line over S seconds, release
//   touch ID PHASE X Y       PHASE: began, moved, stationary, ended, cancelled
//   key NAME                 escape, back, or a letter such as u
//   press PATH               tap the object at PATH ("MainMenu/Content/Play"; the rest of the
//                            line) in the middle of its collider as it shows on screen; the run
//                            fails with the line when the object is missing, inactive, off
//                            screen or covered (engine/render/screen_target.h)
//   shot FILE                write the next drawn frame to FILE as PNG (rest of the line)
//   quit                     end the run
//
// Points are screen pixels as a person reads a screenshot: origin top left, y down. The player
// (script_player.h) converts them to the engine's bottom-left coordinates.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace engine {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Touch, Key, Press, Shot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;            // 1-based line in the script file
    Vec2 point;              // tap, down, move, up, touch; drag: start (top-left origin)
    Vec2 end_point;          // drag: end
    double seconds = 0.0;    // wait, drag
    int finger_id = 0;       // touch
    TouchPhase phase = TouchPhase::Began;  // touch
    int key = 0;             // key: its code (key_code.h)
    std::string file;        // shot, as written
    std::string path;        // press: the object path, as written

    bool operator==(const ScriptCommand&) const = default;
};

struct Script {
    std::string name;  // for messages: the file name as given
    std::vector<ScriptCommand> commands;
};

// Either a whole script or the first error. error names the script and the line, e.g.
// "script demo.txt line 3: unknown command 'tapp'".
struct ScriptParseResult {
    Script script;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The longest wait or drag a script may ask for: a day.
inline constexpr double kMaxScriptSeconds = 86400.0;

// Parses a whole script. name labels error messages. Never throws; any malformed line (unknown
// command, wrong number of arguments, a number that is not a finite decimal, a coordinate
// beyond the float range, a negative duration or one over kMaxScriptSeconds, an unknown touch
// phase or key name, a finger id that is not an integer) gives an error and no commands.
ScriptParseResult parse_script(std::string_view text, std::string_view name);

// Reads and parses a script file: a regular file of at most OutsideFile::script_bytes with no
// NUL byte. A missing, unreadable or refused file is an error too.
ScriptParseResult load_script(const std::filesystem::path& path);

}  // namespace engine
