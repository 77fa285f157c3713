#pragma once
// The app services' test rig: a running World with the services the sound manager, the gallery
// saver, the host bridge and the ad adapters use, all of them inspectable. Frames run on fixed
// 1/60 s steps; at the end of each frame pending screen captures are written from a small
// frame, and host messages are delivered at its start, as the app's runner does.
//
// The data folder lies four levels below a fake shared storage root, as on a device:
//   <tmp>/storage/Android/data/com.fernhollow.chromble/files    (data folder)
//   <tmp>/storage/DCIM/<album>/                                  (where Android saves land)
//   <tmp>/Pictures/                                              (the desktop's Pictures)

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_components.h"
#include "app/app_components.h"
#include "app/game_manager.h"
#include "audio/sound_components.h"
#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_registration.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/asset_loader.h"
#include "engine/io/capture.h"
#include "engine/io/host_bridge.h"
#include "engine/io/local_clock.h"
#include "engine/io/preferences.h"
#include "gallery/capture_gallery_screenshot.h"
#include "gallery/gallery_components.h"
#include "gallery/screenshot_manager.h"
#include "host/ad_manager.h"
#include "host/host_components.h"
#include "host/time_game.h"
#include "main/app_singletons.h"
#include "tests/scratch_folder.h"

namespace chromble::test {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() : path(fresh_test_folder("services")) {}
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

class ServicesRig : public engine::FrameHooks {
public:
    static constexpr double frame = 1.0 / 60.0;

    ServicesRig() {
        register_app_components(engine::component_registry());
        register_sound_components(engine::component_registry());
        register_gallery_components(engine::component_registry());
        register_host_components(engine::component_registry());
        register_ads_components(engine::component_registry());
        engine::register_audio_components(engine::component_registry());
        ResetAppSingletons();

        app.set_data_folder(data_folder());
        app.set_pictures_folder(temp.path / "Pictures");
        capture.writer().set_folder(app.pictures_folder());
        prefs = std::make_unique<engine::Preferences>(engine::Preferences::file_in(data_folder()));
        const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
        assets.set_root(fs::path(root ? root : ".") / "assets");
        engine::register_audio_loaders(assets);
        clock.set_source([this] { return now; });

        world = std::make_unique<engine::World>();
        world->set_service<engine::Application>(&app);
        world->set_service<engine::Preferences>(prefs.get());
        world->set_service<engine::ScreenCapture>(&capture);
        world->set_service<engine::HostBridge>(&host);
        world->set_service<engine::Audio>(&audio);
        world->set_service<engine::AssetResolver>(&assets);
        world->set_service<engine::AssetLoader>(&assets);
        world->set_service<engine::LocalClock>(&clock);
        world->add_frame_hooks(this);
    }
    ~ServicesRig() override {
        world->remove_frame_hooks(this);
        world.reset();
        ResetAppSingletons();
    }

    fs::path data_folder() const { return temp.path / "storage/Android/data/com.fernhollow.chromble/files"; }
    fs::path dcim() const { return temp.path / "storage/DCIM"; }

    // The Android build's platform: captures resolve against the data folder by appending.
    void simulate_android() {
        app.set_platform(engine::Platform::Android);
        capture.writer().set_folder(app.data_folder());
        capture.writer().set_naming(engine::CaptureNaming::AppendToFolder);
    }

    void step(double dt = frame) {
        world->step(dt);
        device.advance(dt);
    }
    // Runs whole frames until `seconds` of scaled time have passed since now.
    void run_for(double seconds) {
        const double end = world->time().time() + seconds - 1e-9;
        while (world->time().time() < end) step();
    }
    double time() const { return world->time().time(); }

    // Copies the objects of a scene text into the world (their on_create runs now) and returns
    // the first; fails the test when the text does not read.
    engine::Object* spawn(const std::string& scene_text) {
        std::shared_ptr<engine::Template> t = engine::read_scene_file(scene_text, "test scene", &assets);
        if (!t) {
            ADD_FAILURE() << "scene text does not read";
            return nullptr;
        }
        templates.push_back(t);
        std::vector<engine::Object*> made = world->instantiate_all(*t);
        return made.empty() ? nullptr : made.front();
    }

    // FrameHooks
    void begin_frame(engine::World& w) override {
        for (engine::HostMessage& m : host.take_messages()) w.send_message(m.object_name, m.method, m.value);
    }
    void end_frame(engine::World&) override {
        if (!capture.has_requests()) return;
        std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
        for (engine::CaptureResult& r : capture.write_pending(rgba, 4, 4)) written.push_back(std::move(r));
    }

    TempFolder temp;
    engine::Application app;
    std::unique_ptr<engine::Preferences> prefs;
    engine::ScreenCapture capture;
    engine::HostBridge host;
    engine::RecordingAudioDevice device;
    engine::Audio audio{&device};
    engine::AssetLoader assets;
    engine::LocalTime now{2024, 3, 5, 14, 7, 9};
    engine::LocalClock clock;
    std::unique_ptr<engine::World> world;
    std::vector<engine::CaptureResult> written;  // every capture written so far
    std::vector<std::shared_ptr<engine::Template>> templates;
};

}  // namespace chromble::test
