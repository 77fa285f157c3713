#pragma once
// The command line of the app:
//
//   chromble [--headless] [--fullscreen] [--kiosk] [--size WxH] [--scene NAME] [--script FILE]
//            [--frames N] [--data-dir DIR] [--first-frame-fd FD] [--help]
//
// Values follow their option as the next argument or after '=' (--size=640x480).

#include <span>
#include <string>
#include <string_view>

#include "engine/run_options.h"

namespace engine {

struct CommandLine {
    RunOptions options;
    bool help = false;   // --help or -h: print command_line_help() and exit 0
    std::string error;   // non-empty: print it and exit 2; options are then defaults
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. An unknown option, a missing or malformed value
// (sizes are WxH with sides 1..16384, frames a whole number from 1, a scene a file name of
// assets/scenes/ without extension), an option given twice, a stray argument or a window
// option (--fullscreen, --kiosk) in a headless run is an error naming it.
CommandLine parse_command_line(std::span<const std::string_view> args);
CommandLine parse_command_line(int argc, const char* const* argv);

// The usage text printed for --help.
std::string command_line_help(std::string_view program = "chromble");

}  // namespace engine
