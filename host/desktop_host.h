#pragma once
// The desktop's stand-in for the publisher's host activity, so that the publisher's buttons
// and moments can be tried without a device. Every host method the app calls is there and
// logs the call at debug level (CHROMBLE_DEBUG=1 shows them); "Exit" asks the app to quit.
//
// Registrations (SetPolicy, SetZhuxiao, SetMoreGame, SetEmail) are answered when the file
// desktop-host.json in the data folder names an answer for them, the way the host would
// answer on a device: the message goes to the object and method that the registration named.
//
//   { "answers": { "SetEmail": "service", "SetPolicy": "-1" } }
//
// A file that is missing answers nothing; one that does not read gives one warning.

#include <filesystem>
#include <map>
#include <string>

#include "engine/io/application.h"
#include "engine/io/host_bridge.h"

namespace chromble {

struct DesktopHostConfig {
    // Registration method name ("SetEmail") -> the value the host answers with.
    std::map<std::string, std::string> answers;
};

// Reads desktop-host.json-shaped text; label names the source in the warning. An unreadable
// text gives an empty configuration and one warning.
DesktopHostConfig ParseDesktopHostConfig(const std::string& text, const std::string& label);
// Reads <folder>/desktop-host.json (a regular file of at most OutsideFile::config_bytes, no
// NUL); a missing file is an empty configuration, silently; any other gives one warning.
DesktopHostConfig ReadDesktopHostConfig(const std::filesystem::path& folder);

class DesktopHost {
public:
    static constexpr const char* ClassName = "chromble.DesktopHost";
    static constexpr const char* ConfigFile = "desktop-host.json";

    // Registers the stand-in on the bridge as the host activity. app may be null (no Exit).
    static void Install(engine::HostBridge& bridge, engine::Application* app, DesktopHostConfig config);
};

}  // namespace chromble
