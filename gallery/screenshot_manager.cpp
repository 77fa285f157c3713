#include "gallery/screenshot_manager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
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

// What the capture said about one save's file; empty until the frame is written.
using CaptureOutcome = std::shared_ptr<std::optional<engine::CaptureResult>>;

}  // namespace

// A save's number, handed out when it starts and held until its file is written or refused
// (or its request dropped unwritten), so that saves in flight never share a number.
struct SaveInFlight {
    std::int32_t number;
    SaveInFlight() {
        const std::int32_t base =
            ScreenshotManager::in_flight_ > 0 ? ScreenshotManager::last_handed_out_ : ScreenshotManager::ScreenShotNumber();
        number = ScreenshotManager::NextNumber(base);
        ScreenshotManager::last_handed_out_ = number;
        ++ScreenshotManager::in_flight_;
    }
    ~SaveInFlight() { ScreenshotManager::in_flight_ = std::max(0, ScreenshotManager::in_flight_ - 1); }
    SaveInFlight(const SaveInFlight&) = delete;
    SaveInFlight& operator=(const SaveInFlight&) = delete;
};

void ScreenshotManager::ResetStatics() {
    last_handed_out_ = 0;
    in_flight_ = 0;
}

std::int32_t ScreenshotManager::NextNumber(std::int32_t n) {
    return n < 1 || n == std::numeric_limits<std::int32_t>::max() ? 1 : n + 1;
}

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

engine::Routine ScreenshotManager::Save(std::string fileName, std::string albumName, bool callback) {
    bool photoSaved = false;
    engine::World* world = running_world();
    const engine::LocalTime now = world ? engine::local_now(*world) : engine::system_local_time();
    // Held by the capture request, not the routine: the number stays taken until the frame is
    // written, even when the routine's runner is gone by then.
    auto save = std::make_shared<SaveInFlight>();
    const std::string name = FileName(fileName, save->number, now);
    engine::log::info("Save screenshot ", name);

    const bool android = on_android();
    const CaptureOutcome outcome = std::make_shared<std::optional<engine::CaptureResult>>();
    // Runs when the file is written or refused: only then is the save counted and, off
    // Android, finished.
    auto done = [save, outcome, callback, android](const engine::CaptureResult& r) {
        *outcome = r;
        if (!r) {
            if (callback) ScreenshotFailedSaving.Raise();
            return;
        }
        SetScreenShotNumber(save->number);
        if (callback && !android) ScreenshotFinishedSaving.Raise();
    };
    engine::ScreenCapture* capture = service<engine::ScreenCapture>();
    auto request = [&](std::string relative) {
        if (capture) {
            capture->request(std::move(relative), std::move(done));
        } else {
            engine::log::warning("Gallery: ", name, " not saved: no screen capture");
            done(engine::CaptureResult{relative, engine::CaptureError::WriteFailed, "no screen capture"});
        }
    };

    if (!android) {
        request(albumName + "/" + name);
        co_return;
    }

    engine::log::info("Android platform detected");
    const engine::Application* app = service<engine::Application>();
    const std::string album = "/../../../../DCIM/" + albumName + "/";
    std::string path = app->data_folder().string() + album + name;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // Nothing could ever be registered: stop here instead of polling for a file that
        // cannot appear.
        engine::log::error("Gallery: cannot create ", folder.string(), ": ", ec.message());
        if (callback) ScreenshotFailedSaving.Raise();
        co_return;
    }
    request(album + name);
    std::optional<HostClass> obj = open_gallery_class();
    if (!obj) co_return;

    for (;;) {
        const bool written = *outcome && **outcome;
        if (*outcome && !written) co_return;  // refused: already told
        // The gallery is asked about the file the capture really wrote (a taken name gives way).
        if (written) path = app->data_folder().string() + album + (*outcome)->path.filename().string();
        if (photoSaved) {
            path.clear();
            obj.reset();
            if (callback) ScreenshotFinishedSaving.Raise();
            co_return;
        }
        std::optional<bool> scanned = scan_media(*obj, path);
        if (!scanned) co_return;
        photoSaved = *scanned && written;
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
