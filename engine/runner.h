#pragma once
// The application runner: builds the World, the backend and the engine's services, loads the
// first scene and runs frames until the run is over.
//
// One frame, in order:
//   poll     the backend's events and the script's commands become this frame's input
//   step     world.step(dt): fixed steps, per-frame calls, delayed calls and routines, end of
//            frame (destruction, scene load)
//   render   every camera draws into the frame
//   capture  pending screen captures and the script's shots are written from the drawn frame
//   present  the backend shows the frame (its changed parts); the audio device's clock moves on;
//            after the first present the run reports it on RunOptions::first_frame_fd, if given
// A frame in which nothing changed draws and presents nothing, and a window then sleeps until
// the next event or due timer (World::frame_was_still); a scripted run never sleeps.
// The run ends after the frame in which the window was closed, the app asked to quit (both
// past the app's quit guard, if it installed one), the script ended, quit or failed (a press
// that found no object to tap), or --frames frames have run. A windowed run keeps the
// window's place in the state folder for the next one.
//
// Services on the World: Input, AssetResolver and AssetLoader, Preferences, Application,
// ScreenCapture, HostBridge, Audio, SceneRenderer, Physics. The engine's own component
// classes and asset loaders (audio, render, scene files) are registered here; the app
// registers its own before it creates the runner.
//
//   engine::Runner::Created r = engine::Runner::create(options);
//   if (!r.runner) return r.exit_code;
//   return r.runner->run();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/backend/backend.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/script_player.h"
#include "engine/io/application.h"
#include "engine/io/asset_loader.h"
#include "engine/io/capture.h"
#include "engine/io/host_bridge.h"
#include "engine/io/preferences.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/physics.h"
#include "engine/render/scene_renderer.h"
#include "engine/run_options.h"

namespace engine {

class Runner final : public FrameHooks {
public:
    enum class Stop { Running, WindowClosed, QuitRequested, ScriptEnded, ScriptFailed, FrameLimit };

    struct Created {
        std::unique_ptr<Runner> runner;  // null when the run cannot start
        int exit_code = 0;               // then: 2 for a bad script, 1 for anything else
    };
    // Reads the script (all of it, before anything opens), opens the backend the options ask
    // for and builds the runner. Failures are logged.
    static Created create(const RunOptions& options);

    // A runner around a given backend (tests use a HeadlessBackend they keep a pointer to).
    // script: played from the first frame; nullopt for none.
    Runner(const RunOptions& options, std::unique_ptr<Backend> backend, std::optional<Script> script);
    // Tears the World down (its components' last hooks still reach every service), then saves
    // preferences that changed since they were last saved.
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs one frame. Returns false once the run is over (that frame still ran in full).
    bool step();
    // Runs frames until the run is over. Returns the exit code: 0, or 1 when a script shot
    // could not be written or a script command failed.
    int run();

    Stop stop_reason() const { return stop_; }
    std::int64_t frames_run() const { return frames_run_; }
    // Script shots that failed to write so far.
    int failed_shots() const { return failed_shots_; }

    World& world() { return *world_; }
    Backend& backend() { return *backend_; }
    Input& input() { return input_; }
    AssetLoader& assets() { return assets_; }
    Application& application() { return application_; }
    Preferences& preferences() { return *preferences_; }
    ScreenCapture& screen_capture() { return capture_; }
    HostBridge& host_bridge() { return host_; }
    Audio& audio() { return *audio_; }
    // The frame drawn last; in a window, it may view the window's own memory (in its pixel
    // order: FrameBuffer::pixel and copy_rgba read it as RGBA).
    const FrameBuffer& frame() const { return frame_; }

    SceneRenderer& scene_renderer() { return scene_renderer_; }

    // Replaces the scene renderer's drawing of each frame (tests draw known pictures).
    using SceneDrawer = std::function<void(World&, FrameBuffer&)>;
    void set_scene_drawer(SceneDrawer drawer) { draw_scene_ = std::move(drawer); }

    // FrameHooks
    void begin_frame(World& world) override;
    void render(World& world) override;
    void end_frame(World& world) override;

private:
    void write_shots(std::span<const std::uint8_t> rgba);
    // --first-frame-fd: says "first frame" there once, after the first present.
    void report_first_frame();
    void close_first_frame_fd();
    // Keeps the window's place in the state folder for the next run, when it moved.
    void remember_window_place();

    RunOptions options_;
    // Declared first, so destroyed last: components may still reach these while the World
    // goes down.
    std::unique_ptr<Backend> backend_;
    Input input_;
    AssetLoader assets_;
    Application application_;
    std::unique_ptr<Preferences> preferences_;
    ScreenCapture capture_;
    CaptureWriter shot_writer_;
    HostBridge host_;
    std::unique_ptr<Audio> audio_;
    SceneRenderer scene_renderer_;
    std::unique_ptr<Physics> physics_;
    FrameBuffer frame_;
    SceneDrawer draw_scene_;
    std::optional<ScriptPlayer> script_;
    std::vector<std::string> shots_this_frame_;
    bool script_quit_ = false;
    bool script_failed_ = false;
    double frame_dt_ = 0.0;
    bool drew_ = false;         // this frame drew something
    bool whole_drawn_ = false;  // ... all of the frame, by the scene drawer
    std::int64_t frames_run_ = 0;
    int failed_shots_ = 0;
    Stop stop_ = Stop::Running;
    std::optional<WindowPlace> remembered_place_;  // as the run found it
    std::unique_ptr<World> world_;
};

}  // namespace engine
