/*
 * Saves the screen, or registers an existing picture, through coroutines that run over several
 * frames. Save raises a stored counter, builds the file name from it and requests a capture; off
 * Android it then raises its event and ends. On Android both routines open the host's gallery
 * class and repeat a scan call until it reports success, then raise their event. A missing class
 * or a failed call is logged and ends the routine without the event.
 */
#include "gallery/screenshot_manager.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/capture.h"
#include "engine/io/host_bridge.h"
#include "engine/io/preferences.h"

namespace chromble {

namespace {

// Renaming this key would start the numbering again from 0 for existing preferences.
constexpr const char* counter_key = "screenShotNumber";

engine::World* running_world() { return engine::World::current(); }

// Null without a running world, so callers test the result at each use.
template <typename T> T* service() {
    engine::World* w = running_world();
    return w ? w->service<T>() : nullptr;
}

// False also when there is no world or no Application service, which sends both routines down the
// short path.
bool on_android() {
    const engine::Application* app = service<engine::Application>();
    return app && app->is_android();
}

// The host gallery class, opened: what the routine keeps in `obj`. Opening fails when the
// class is not there, as on a device without the publisher's gallery library.
struct HostClass {
    engine::HostBridge* bridge;
    std::string name;
};

std::optional<HostClass> open_gallery_class() {
    engine::HostBridge* bridge = service<engine::HostBridge>();
    if (!bridge || !bridge->has_class(ScreenshotManager::GalleryClass)) {
        engine::log::error("Gallery: no host class ", ScreenshotManager::GalleryClass);
        return std::nullopt;
    }
    return HostClass{bridge, ScreenshotManager::GalleryClass};
}

// One "scanMedia" call; nullopt (logged) when the call failed, which ends the routine.
std::optional<bool> scan_media(const HostClass& cls, const std::string& path) {
    engine::HostCallResult r = cls.bridge->call(cls.name, "scanMedia", {path}, engine::HostFailures::Quiet);
    if (!r) {
        engine::log::error("Gallery: scanMedia failed for ", path, ": ", r.reason);
        return std::nullopt;
    }
    return r.as_bool(false);
}

}  // namespace

std::int32_t ScreenshotManager::ScreenShotNumber() {
    const engine::Preferences* prefs = service<engine::Preferences>();
    return prefs ? prefs->get_int(counter_key, 0) : 0;
}

// Changes the value in the open preferences without calling save() itself; with no preferences
// service it does nothing and the number reads as 0.
void ScreenshotManager::SetScreenShotNumber(std::int32_t value) {
    if (engine::Preferences* prefs = service<engine::Preferences>()) prefs->set_int(counter_key, value);
}

std::string ScreenshotManager::ShortDate(const engine::LocalTime& t) {
    char text[32];
    // The day comes first and the year keeps two digits: 2007 ends as "07".
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", t.day, t.month, t.year % 100);
    return text;
}

std::string ScreenshotManager::DateTime(const engine::LocalTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string ScreenshotManager::FileName(const std::string& fileName, std::int32_t number, const engine::LocalTime& t) {
    return fileName + "_" + std::to_string(number) + "_" + ShortDate(t) + ".png";
}

// The strings are taken by value because the routine outlives the call that starts it, and
// references could dangle after the first wait.
engine::Routine ScreenshotManager::Save(std::string fileName, std::string albumName, bool callback) {
    bool photoSaved = false;
    engine::World* world = running_world();
    const engine::LocalTime now = world ? engine::local_now(*world) : engine::system_local_time();
    // The counter wraps like the 32-bit number it is, rather than overflowing.
    SetScreenShotNumber(static_cast<std::int32_t>(static_cast<std::uint32_t>(ScreenShotNumber()) + 1u));
    // Read back after the increase, so the first save is numbered 1; 2147483647 is followed by
    // -2147483648.
    const std::string name = FileName(fileName, ScreenShotNumber(), now);
    engine::log::info("Save screenshot ", name);

    engine::ScreenCapture* capture = service<engine::ScreenCapture>();
    if (!on_android()) {
        // The event follows the request in the same step, without waiting for the file.
        if (capture) capture->request(albumName + "/" + name);
        if (callback) ScreenshotFinishedSaving.Raise();
        co_return;
    }

    engine::log::info("Android platform detected");
    const engine::Application* app = service<engine::Application>();
    // Climbs four folders from the data folder: "/a/b/c/d/e" leads to "/a/DCIM". The capture
    // request gets this relative form, while folder creation and scanning use the full path.
    const std::string relative = "/../../../../DCIM/" + albumName + "/" + name;
    // app cannot be null here: on_android() has just found the service, and the routine has not
    // paused since.
    std::string path = app->data_folder().string() + relative;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // Nothing could ever be registered: stop here instead of polling for a file that
        // cannot appear.
        engine::log::error("Gallery: cannot create ", folder.string(), ": ", ec.message());
        co_return;
    }
    if (capture) capture->request(relative);
    // Opened after the request, so a missing class ends the routine with the capture already asked
    // for.
    std::optional<HostClass> obj = open_gallery_class();
    if (!obj) co_return;

    for (;;) {
        // Tested at the top of the loop, so a successful scan is acted on one PollSeconds wait
        // later.
        if (photoSaved) {
            path.clear();
            obj.reset();
            if (callback) ScreenshotFinishedSaving.Raise();
            co_return;
        }
        std::optional<bool> scanned = scan_media(*obj, path);
        // An empty result is a failed call and ends the routine; false only means another try
        // after the wait.
        if (!scanned) co_return;
        photoSaved = *scanned;
        co_await engine::wait_seconds(PollSeconds);
    }
}

// Polls as Save does, but touches no counter, makes no capture and passes the caller's path to the
// host unchanged. Off Android it only logs and raises the event.
engine::Routine ScreenshotManager::SaveExisting(std::string filePath, bool callback) {
    bool photoSaved = false;
    engine::log::info("Save existing file to gallery ", filePath);
    if (!on_android()) {
        if (callback) ImageFinishedSaving.Raise();
        co_return;
    }
    engine::log::info("Android platform detected");
    std::optional<HostClass> obj = open_gallery_class();
    if (!obj) co_return;
    for (;;) {
        if (photoSaved) {
            obj.reset();
            if (callback) ImageFinishedSaving.Raise();
            co_return;
        }
        std::optional<bool> scanned = scan_media(*obj, filePath);
        if (!scanned) co_return;
        photoSaved = *scanned;
        co_await engine::wait_seconds(PollSeconds);
    }
}

}  // namespace chromble
