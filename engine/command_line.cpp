/*
 * Turns the argument list into a CommandLine in one pass, stopping at the first error. Each
 * argument is split into a name and an optional inline value, matched against the known options,
 * checked for repetition, and then its value is validated and stored. Small parsers for numbers,
 * sizes, scene names and languages return nothing or false on bad text, and the caller words the
 * message. Conflicts between options are checked after the loop, so their order does not matter.
 * The help text is separate and fixed.
 */
#include "engine/command_line.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <set>
#include <vector>

namespace engine {

namespace {

// Upper bound for either side: 16384x1 is accepted, 16385x1 is not.
constexpr int max_side = 16384;

// The whole text must be the number. from_chars skips no spaces and takes no plus sign, and it
// stops at the first foreign character, so "12x" leaves ptr short of end and is refused. A value
// too large for T comes back as an error in ec. A minus sign is accepted for signed types, so
// callers check the lower bound themselves.
template <typename T> std::optional<T> whole_number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Splits at the first lowercase x: "640x480" gives 640 and 480. In "1x2x3" the second part is
// "2x3", which whole_number refuses, and a missing side such as "640x" fails there as empty text.
std::optional<FrameSize> parse_size(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = whole_number<int>(text.substr(0, x));
    auto h = whole_number<int>(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > max_side || *h > max_side) return std::nullopt;
    return FrameSize{*w, *h};
}

// A file name of scenes/: letters, digits, '-', '_' and inner dots; never a path.
bool valid_scene_name(std::string_view name) {
    // Slashes fail the character check below, and refusing a leading dot rules out "." and "..",
    // so the name cannot leave its folder.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

// A locale name: "de", "pt_BR", "sr@latin", "en_GB.UTF-8"; never a path.
bool valid_language(std::string_view name) {
    // The first character must be a letter, which also rules out names starting with a dot or
    // dash.
    if (name.empty() || name.size() > 32 || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '@')) return false;
    return true;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
    CommandLine cl;
    // Holds the long name of each option met so far, to catch repeats.
    std::set<std::string, std::less<>> seen;
    // Every error leaves through here. Options and help go back to their defaults, so a caller
    // never gets half-read settings beside an error: after "--headless --bogus", headless is false
    // again.
    auto fail = [&](std::string message) {
        cl.error = "chromble: " + message + " (see --help)";
        cl.options = {};
        cl.help = false;
        return cl;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        if (arg.starts_with("--")) {
            // Only the first equals sign splits, so "--script=a=b" has the value "a=b". Arguments
            // with a single dash are not split, so "-h=1" stays whole and is an unknown option.
            if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inline_value = arg.substr(eq + 1);
            }
        }
        // A new option needs its name in one of these two lists, a branch further down and a line
        // in the help text. The last branch of each chain tests no name, so an option listed here
        // without its own branch would be taken for --data-dir or --help.
        const bool takes_value =
            name == "--size" || name == "--script" || name == "--frames" || name == "--data-dir" || name == "--scene" ||
                                name == "--first-frame-fd" || name == "--lang";
        const bool is_flag = name == "--headless" || name == "--fullscreen" || name == "--kiosk" || name == "--help" ||
                             name == "-h";
        if (!takes_value && !is_flag) {
            if (arg.starts_with("-")) return fail("unknown option '" + std::string(name) + "'");
            return fail("unexpected argument '" + std::string(arg) + "'");
        }
        // Both spellings of help share one key, so "-h --help" counts as given twice.
        const std::string key(name == "-h" ? "--help" : name);
        if (!seen.insert(key).second) return fail("option " + key + " given twice");
        if (is_flag) {
            if (inline_value) return fail("option " + key + " takes no value");
            if (key == "--headless") cl.options.headless = true;
            else if (key == "--fullscreen") cl.options.fullscreen = true;
            else if (key == "--kiosk") cl.options.kiosk = true;
            else cl.help = true;
            continue;
        }

        std::string_view value;
        if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < args.size()) {
            // Advancing i keeps the value from being read as an option in the next round. The next
            // argument is taken whatever it looks like: "--script --headless" names a script
            // called "--headless".
            value = args[++i];
        } else {
            return fail("option " + key + " needs a value");
        }
        // Catches "--size=" as well as an empty separate argument.
        if (value.empty()) return fail("option " + key + " needs a value");

        if (key == "--size") {
            auto size = parse_size(value);
            if (!size)
                return fail("bad size '" + std::string(value) + "' for --size: expected WxH, e.g. 1280x800, sides 1 to " +
                            std::to_string(max_side));
            cl.options.size = *size;
            // The size alone cannot show whether it was asked for, since it may equal the default.
            cl.options.size_given = true;
        } else if (key == "--frames") {
            auto n = whole_number<std::int64_t>(value);
            // The number parser lets 0 and negatives through, so they are refused here.
            if (!n || *n < 1)
                return fail("bad number '" + std::string(value) + "' for --frames: expected a whole number from 1");
            cl.options.frames = *n;
        } else if (key == "--scene") {
            if (!valid_scene_name(value))
                return fail("bad scene name '" + std::string(value) +
                            "' for --scene: expected the name of a file of assets/scenes/ without .json, e.g. ui-gallery");
            cl.options.first_scene_name = std::string(value);
        } else if (key == "--first-frame-fd") {
            auto fd = whole_number<int>(value);
            // Descriptor 0 is allowed. Only the number is checked here, not whether the descriptor
            // is open.
            if (!fd || *fd < 0)
                return fail("bad file descriptor '" + std::string(value) +
                            "' for --first-frame-fd: expected a whole number from 0");
            cl.options.first_frame_fd = *fd;
        } else if (key == "--lang") {
            if (!valid_language(value))
                return fail("bad language '" + std::string(value) + "' for --lang: expected a language code, e.g. de, pt_BR or zh_CN");
            cl.options.language = std::string(value);
        } else if (key == "--script") {
            // This path and the data directory are stored as given; a missing file is not noticed
            // here.
            cl.options.script = std::filesystem::path(std::string(value));
        } else {
            cl.options.data_dir = std::filesystem::path(std::string(value));
        }
    }
    // Runs after the loop so that "--kiosk --headless" and the reverse fail alike. When both
    // window options are present, the message names --kiosk.
    if (cl.options.headless && (cl.options.fullscreen || cl.options.kiosk))
        return fail(std::string("option ") + (cl.options.kiosk ? "--kiosk" : "--fullscreen") +
                    " needs a window; leave out --headless");
    return cl;
}

// Skips argv[0], the program name; an argc of 0 or 1 gives an empty list and so plain defaults.
// The views point into argv, which is enough because the parser copies the values it keeps into
// strings and paths.
CommandLine parse_command_line(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_command_line(args);
}

// The program name goes only into the usage line. The option list and the default size are plain
// text here, so changes to the parser have to be repeated by hand.
std::string command_line_help(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [--headless] [--fullscreen] [--kiosk] [--size WxH] [--scene NAME] [--script FILE]\n"
           "       [--frames N] [--data-dir DIR] [--first-frame-fd FD] [--lang LANGUAGE] [--help]\n"
           "\n"
           "Chromble, a colouring and drawing app for young children.\n"
           "\n"
           "  --headless       run without a window: frames are drawn in memory at a fixed\n"
           "                   60 frames per second and sounds are recorded, not played\n"
           "  --fullscreen     fill the screen; F11 leaves full screen and enters it again\n"
           "                   (in any window)\n"
           "  --kiosk          full screen with no way out for a child: F11 does nothing, and\n"
           "                   closing the window or the back key on the first screens asks\n"
           "                   a grown-up first (for now: refused); a signal (Ctrl+C in the\n"
           "                   terminal, kill) still ends the run\n"
           "  --size WxH       frame size in pixels (default 1280x800); the window's first size\n"
           "                   (without it the window opens where and as large as it was\n"
           "                   left last time)\n"
           "  --scene NAME     open assets/scenes/NAME.json first instead of the app's first\n"
           "                   scene (e.g. ui-gallery, the widget gallery)\n"
           "  --script FILE    drive the run with a script of taps, drags, keys and shots;\n"
           "                   the run ends with the script\n"
           "  --frames N       stop after N frames\n"
           "  --data-dir DIR   keep preferences, saved pictures (DIR/Pictures) and the\n"
           "                   window's place (DIR/state) in DIR\n"
           "  --first-frame-fd FD\n"
           "                   once the first frame is shown, write \"first frame\" to the open\n"
           "                   file descriptor FD and close it (for timing the start)\n"
           "  --lang LANGUAGE  show the texts in this language (ar, de, es, fr, hi, it, ja, pt,\n"
           "                   ru, zh_CN; en for English) instead of the one the locale\n"
           "                   settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) ask for\n"
           "  --help, -h       print this help and exit\n"
           "\n"
           "Script commands, one a line ('#' starts a comment; points are pixels from the top left):\n"
           "  wait S | tap X Y | down X Y | move X Y | up X Y | drag X0 Y0 X1 Y1 S\n"
           "  touch ID began|moved|stationary|ended|cancelled X Y | key escape|back|LETTER\n"
           "  shot FILE | quit\n"
           "\n"
           "Files: preferences in $XDG_DATA_HOME/chromble (~/.local/share/chromble), the\n"
           "window's place in $XDG_STATE_HOME/chromble (~/.local/state/chromble), pictures in\n"
           "the Chromble album of the Pictures folder.\n"
           "\n"
           "Exit status: 0 on success, 1 when the run failed, 2 for bad options or a bad script.\n";
}

}  // namespace engine
