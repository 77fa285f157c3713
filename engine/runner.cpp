#include "engine/runner.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <system_error>

#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_registration.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/io/catalogue.h"
#include "engine/io/folders.h"
#include "engine/io/window_place.h"
#include "engine/render/render_registration.h"
#include "engine/render/screen_target.h"
#include "engine/render/texture_loader.h"

namespace engine {

namespace {

std::filesystem::path working_folder() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path{} : cwd;
}

const char* stop_name(Runner::Stop stop) {
    switch (stop) {
        case Runner::Stop::Running: return "running";
        case Runner::Stop::WindowClosed: return "the window was closed";
        case Runner::Stop::QuitRequested: return "the app asked to quit";
        case Runner::Stop::ScriptEnded: return "the script ended";
        case Runner::Stop::ScriptFailed: return "a script command failed";
        case Runner::Stop::FrameLimit: return "the frame limit was reached";
    }
    return "?";
}

// Where the window's place is kept: the state folder, inside --data-dir when given.
std::filesystem::path state_folder_for(const RunOptions& options) {
    if (!options.data_dir.empty()) return options.data_dir / "state";
    return state_folder(FolderEnvironment::from_process());
}

}  // namespace

namespace {

// The shown texts' language: --lang when given (false, logged, when no catalogue has it), else
// what the locale settings ask for among the shipped catalogues.
bool choose_language(const std::string& asked) {
    const std::filesystem::path dir = catalogue::default_dir();
    const std::vector<std::string> shipped = catalogue::available(dir);
    std::string language;
    if (!asked.empty()) {
        language = catalogue::choose({asked}, shipped);
        const bool english = asked == "C" || asked == "POSIX" || asked.starts_with("en");
        if (language.empty() && !english) {
            std::string list;
            for (const std::string& l : shipped) list += " " + l;
            log::error("chromble: no catalogue for language '", asked, "' for --lang; shipped: en", list);
            return false;
        }
    } else {
        language = catalogue::choose(catalogue::wanted_from_environment(), shipped);
    }
    catalogue::use(dir, language);
    if (!language.empty()) log::info("Runner: texts in ", language, " from ", dir.string());
    return true;
}

}  // namespace

Runner::Created Runner::create(const RunOptions& options) {
    Created created;
#ifdef __GLIBC__
    // Decoded pictures, canvas buffers and frames are large and come and go with the screens.
    // By default glibc raises its threshold for mapping large blocks of their own each time one
    // is freed, so later ones land in the heap, whose freed middle stays resident: the app
    // would hold memory it no longer uses. A fixed threshold gives every block over 128 KB its
    // own mapping, returned to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    if (!choose_language(options.language)) {
        created.exit_code = 2;
        return created;
    }
    std::optional<Script> script;
    if (options.script) {
        ScriptParseResult parsed = load_script(*options.script);
        if (!parsed.ok()) {
            log::error(parsed.error);
            created.exit_code = 2;
            return created;
        }
        script = std::move(parsed.script);
    }

    std::unique_ptr<Backend> backend;
    std::optional<WindowPlace> remembered;
    if (options.headless) {
        backend = std::make_unique<HeadlessBackend>(options.size);
    } else {
        SdlBackendOptions sdl;
        sdl.size = options.size;
        sdl.fullscreen = options.fullscreen;
        sdl.kiosk = options.kiosk;
        const std::filesystem::path state = state_folder_for(options);
        if (!options.size_given && !state.empty()) remembered = read_window_place(state / window_place_file_name);
        sdl.place = remembered;
        backend = SdlBackend::create(sdl);
        if (!backend) {
            log::error("Runner: no window could be opened; use --headless on a machine without a display");
            created.exit_code = 1;
            return created;
        }
    }
    created.runner = std::make_unique<Runner>(options, std::move(backend), std::move(script));
    created.runner->remembered_place_ = remembered;
    return created;
}

Runner::Runner(const RunOptions& options, std::unique_ptr<Backend> backend, std::optional<Script> script)
    : options_(options), backend_(std::move(backend)), shot_writer_(working_folder()) {
    if (!options_.asset_root.empty()) assets_.set_root(options_.asset_root);
    if (!options_.data_dir.empty()) {
        // A run with its own data folder keeps its captures there too, so that tests and
        // scripted runs never write into the user's real Pictures folder.
        application_.set_data_folder(options_.data_dir);
        application_.set_pictures_folder(options_.data_dir / "Pictures");
    }
    application_.set_state_folder(state_folder_for(options_));
    preferences_ = application_.data_folder().empty()
                       ? std::make_unique<Preferences>()
                       : std::make_unique<Preferences>(Preferences::file_in(application_.data_folder()));
    capture_.writer().set_folder(application_.pictures_folder());
    audio_ = std::make_unique<Audio>(&backend_->audio_device());
    if (script) script_.emplace(std::move(*script));

    // Asset classes of the engine's layers.
    register_audio_loaders(assets_);
    register_texture_loader(assets_);
    assets_.register_loader<Template>("json", [this](const std::filesystem::path& file, std::string_view path) {
        return read_scene_file_at(file.string(), std::string(path), &assets_);
    });
    register_audio_components(component_registry());
    register_render_components(component_registry());
    scene_renderer_.set_screen_size(backend_->frame_size().width, backend_->frame_size().height);

    world_ = std::make_unique<World>();
    World& w = *world_;
    physics_ = std::make_unique<Physics>(w);
    w.set_service<Input>(&input_);
    w.set_service<AssetResolver>(&assets_);
    w.set_service<AssetLoader>(&assets_);
    w.set_service<Application>(&application_);
    w.set_service<Preferences>(preferences_.get());
    w.set_service<ScreenCapture>(&capture_);
    w.set_service<HostBridge>(&host_);
    w.set_service<Audio>(audio_.get());
    w.set_service<SceneRenderer>(&scene_renderer_);
    w.set_service<Physics>(physics_.get());
    w.add_frame_hooks(this);
    if (script_)
        script_->set_press_locator([this](std::string_view path) {
            ScreenTargetResult r = locate_on_screen(*world_, path);
            if (!r) return PressPoint{std::nullopt, r.message};
            return PressPoint{r.target->point, {}};
        });

    log::info("Runner: ", backend_->name(), " ", backend_->frame_size().width, "x",
              backend_->frame_size().height, ", scene ",
              options_.first_scene_name.empty() ? std::to_string(options_.first_scene) : options_.first_scene_name,
              script_ ? ", script " + script_->script().name : std::string(), ", assets from ", assets_.root().string());
    if (!options_.first_scene_name.empty()) w.load_scene(options_.first_scene_name);
    else w.load_scene(options_.first_scene);
}

Runner::~Runner() {
    close_first_frame_fd();  // a run that never showed a frame still ends the parent's wait
    if (world_) world_->remove_frame_hooks(this);
    world_.reset();  // components go down while every service still exists
    // The preferences go after the world and save what the run left unsaved on their way.
    remember_window_place();
}

void Runner::remember_window_place() {
    const std::optional<WindowPlace> place = backend_->window_place();
    if (!place || place == remembered_place_ || application_.state_folder().empty()) return;
    write_window_place(application_.state_folder() / window_place_file_name, *place);
}

bool Runner::step() {
    if (stop_ != Stop::Running) return false;
    // A still screen waits for the next event or timer instead of running empty frames; the
    // time slept still reaches the clocks. A script drives frames by their count, so never;
    // input already queued (not from the backend) is an event that has come.
    if (world_->frame_was_still() && !script_ && input_.pending_count() == 0)
        world_->pass_idle_time(backend_->wait_for_event(world_->seconds_until_due()));
    frame_dt_ = backend_->next_frame();
    world_->step(frame_dt_);
    backend_->audio_device().advance(frame_dt_);
    ++frames_run_;

    // A quit guard (kiosk mode) decides the app's quit and the window's close; the platform's
    // own end of the app (a signal) is never refused.
    application_.settle_quit_request();
    const bool closed = backend_->close_requested() &&
                        (!application_.has_quit_guard() || !backend_->refuse_close() ||
                         application_.quit_allowed(QuitCause::WindowClose));
    if (closed) stop_ = Stop::WindowClosed;
    else if (application_.quit_requested()) stop_ = Stop::QuitRequested;
    else if (script_failed_) stop_ = Stop::ScriptFailed;
    else if (script_ && (script_quit_ || script_->finished())) stop_ = Stop::ScriptEnded;
    else if (options_.frames && frames_run_ >= *options_.frames) stop_ = Stop::FrameLimit;
    if (stop_ != Stop::Running) log::info("Runner: stopped after ", frames_run_, " frames: ", stop_name(stop_));
    return stop_ == Stop::Running;
}

int Runner::run() {
    while (step()) {
    }
    return failed_shots_ > 0 || script_failed_ ? 1 : 0;
}

void Runner::begin_frame(World& world) {
    backend_->poll_events(input_);
    // A resized window shows at once to everything that reads the screen size this frame
    // (cameras' pixel rects, UI layout), not only from the next frame's drawing on.
    const FrameSize size = backend_->frame_size();
    backend_->prepare_frame(frame_);
    scene_renderer_.set_screen_size(size.width, size.height);
    if (script_) {
        ScriptPlayer::Frame commands = script_->advance(input_, frame_dt_, backend_->frame_size().height);
        shots_this_frame_ = std::move(commands.shots);
        script_quit_ = script_quit_ || commands.quit;
        if (!commands.error.empty()) {
            log::error(commands.error);
            script_failed_ = true;
        }
    }
    // Input that arrives, or a button or finger held down, keeps frames coming.
    const bool input_came = input_.pending_count() > 0;
    input_.start_frame();
    if (input_came || input_.mouse_button(0) || input_.touch_count() > 0) world.request_frame();
    for (HostMessage& m : host_.take_messages()) {
        world.request_frame();
        world.send_message(m.object_name, m.method, m.value);
    }
}

void Runner::render(World& world) {
    backend_->prepare_frame(frame_);  // the window may have changed its size during the step
    if (draw_scene_) {
        draw_scene_(world, frame_);
        drew_ = true;
        whole_drawn_ = true;
    } else {
        drew_ = scene_renderer_.draw(world, frame_);
        whole_drawn_ = false;
    }
    // Something moved on screen: the next frame may move it on (tweens, animations).
    if (drew_) world.request_frame();
}

void Runner::end_frame(World&) {
    if (capture_.has_requests() || !shots_this_frame_.empty()) {
        // Captures take RGBA bytes, bottom row first; a frame drawn in a window's memory is
        // turned into them only for the capture, and the copy goes with it.
        std::vector<std::uint8_t> copy;
        if (!frame_.owns_pixels()) copy = frame_.rgba();
        const std::span<const std::uint8_t> rgba =
            frame_.owns_pixels() ? std::span<const std::uint8_t>(frame_.data(), frame_.byte_size()) : copy;
        if (capture_.has_requests()) capture_.write_pending(rgba, frame_.width(), frame_.height());
        write_shots(rgba);
    }
    if (!drew_) return;  // the window still shows this very frame
    if (whole_drawn_) backend_->present(frame_);
    else backend_->present_changed(frame_, scene_renderer_.redrawn());
    if (options_.first_frame_fd >= 0) report_first_frame();
}

void Runner::report_first_frame() {
    static constexpr char line[] = "first frame\n";
    ssize_t written = 0;
    do {
        written = ::write(options_.first_frame_fd, line, sizeof line - 1);
    } while (written < 0 && errno == EINTR);
    if (written < 0) log::warning("Runner: cannot report the first frame on file descriptor ", options_.first_frame_fd);
    close_first_frame_fd();
}

void Runner::close_first_frame_fd() {
    if (options_.first_frame_fd < 0) return;
    ::close(options_.first_frame_fd);
    options_.first_frame_fd = -1;
}

void Runner::write_shots(std::span<const std::uint8_t> rgba) {
    for (const std::string& name : shots_this_frame_) {
        CaptureResult r = shot_writer_.write(rgba, frame_.width(), frame_.height(), name);
        if (!r) {  // the writer has said why; the run's exit code will say it too
            ++failed_shots_;
            log::error("Runner: script shot ", r.path.string(), " not written");
        }
    }
    shots_this_frame_.clear();
}

}  // namespace engine
