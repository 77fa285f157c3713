/*
 * Supplies the host class on desktop by registering methods on the host bridge that log their
 * calls and return an empty value. ReadDesktopHostConfig loads the file and passes its text to
 * ParseDesktopHostConfig; the resulting map goes to Install, whose registration handlers look
 * answers up in it. A config that can't be used ends as an empty map with a warning, so Install
 * needs no error path.
 */
#include "host/desktop_host.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/outside_file.h"

namespace chromble {

namespace {

std::string joined(const engine::HostArgs& args) {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out;
}

}  // namespace

DesktopHostConfig ParseDesktopHostConfig(const std::string& text, const std::string& label) {
    DesktopHostConfig config;
    // The JSON parser takes a NUL byte as the end of input, so anything after it would be dropped
    // silently.
    if (text.find('\0') != std::string::npos) {
        engine::log::warning("Desktop host: ", label, ": holds a NUL byte; no answers");
        return config;
    }
    // With exceptions off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (json.is_discarded() || !json.is_object()) {
        engine::log::warning("Desktop host: ", label, ": not a JSON object; no answers");
        return config;
    }
    auto answers = json.find("answers");
    if (answers == json.end()) return config;
    if (!answers->is_object()) {
        engine::log::warning("Desktop host: ", label, ": \"answers\" is not an object; no answers");
        return config;
    }
    for (const auto& [method, value] : answers->items()) {
        if (!value.is_string()) {
            engine::log::warning("Desktop host: ", label, ": the answer to ", method, " is not a text; no answers");
            // Returns a fresh config because earlier answers may already be stored: {"SetEmail":
            // "a", "SetPolicy": 5} yields none, not just SetEmail.
            return {};
        }
        config.answers[method] = value.get<std::string>();
    }
    return config;
}

DesktopHostConfig ReadDesktopHostConfig(const std::filesystem::path& folder) {
    if (folder.empty()) return {};
    const std::filesystem::path file = folder / DesktopHost::ConfigFile;
    engine::OutsideFile read = engine::read_outside_file(file, engine::OutsideFile::config_bytes);
    // The file is optional, so its absence gives no warning.
    if (read.error == engine::OutsideFileError::Missing) return {};
    if (!read) {
        engine::log::warning("Desktop host: ", read.reason, "; no answers");
        return {};
    }
    return ParseDesktopHostConfig(read.text, file.string());
}

void DesktopHost::Install(engine::HostBridge& bridge, engine::Application* app, DesktopHostConfig config) {
    // The handlers outlive this call, so they share ownership of one read-only config.
    auto shared = std::make_shared<const DesktopHostConfig>(std::move(config));
    auto logged = [](std::string method) {
        return [method](const engine::HostArgs& args) {
            engine::log::debug("Desktop host: ", method, "(", joined(args), ")");
            return engine::HostValue{};
        };
    };
    for (const char* method : {"ShowYS", "ShowStartGame", "ShowDie", "ShowCtrl", "ShowPause", "CleanPackageData",
                               "Time", "Policy", "Zhuxiao", "MoreGame"})
        bridge.add_method(ClassName, method, logged(method));
    // The handler keeps the raw pointer, so app must outlive its use; with null, Exit is only
    // logged.
    bridge.add_method(ClassName, "Exit", [app](const engine::HostArgs& args) {
        engine::log::debug("Desktop host: Exit(", joined(args), ")");
        if (app) app->request_quit();
        return engine::HostValue{};
    });
    // A registration names the object and the method to answer to; the answer comes back as a
    // message, delivered between frames like the device's.
    for (const char* method : {"SetPolicy", "SetZhuxiao", "SetMoreGame", "SetEmail"}) {
        bridge.add_method(ClassName, method, [&bridge, shared, name = std::string(method)](const engine::HostArgs& args) {
            engine::log::debug("Desktop host: ", name, "(", joined(args), ")");
            auto answer = shared->answers.find(name);
            // Without a configured answer, or with fewer than two arguments, the call is logged
            // and no message is posted.
            if (answer != shared->answers.end() && args.size() >= 2)
                bridge.post_message(args[0], args[1], answer->second);
            return engine::HostValue{};
        });
    }
    bridge.set_activity_class(ClassName);
}

}  // namespace chromble
