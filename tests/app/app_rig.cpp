/*
 * Runs the app on a headless backend inside a test. The constructor resets the singletons, chooses
 * the data folder and starts a runner; the input methods then feed events and step frames, so the
 * app has reacted by the time they return, and the queries read the world, the singletons and the
 * backend's recorder. Callers use points with a top-left origin while the engine counts y from the
 * bottom, so points are flipped on the way in and out. The singletons are shared by the whole
 * process, so one rig has to be gone before the next is made.
 */
#include "tests/app/app_rig.h"

#include <algorithm>

#include "main/all_components.h"
#include "main/app_singletons.h"
#include "engine/render/camera.h"
#include "engine/render/screen_target.h"
#include "ui/ui_root.h"
#include "ui/widget.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "tests/scratch_folder.h"
#include "tests/tap.h"

namespace chromble::test {

namespace fs = std::filesystem;

AppRig::AppRig(int first_scene, engine::FrameSize size, std::optional<engine::Script> script, fs::path data_dir) {
    register_all_components(engine::component_registry());
    ResetAppSingletons();
    // Read before data_dir is moved from; it also decides whether the destructor deletes the
    // folder.
    own_data_ = data_dir.empty();
    data_ = own_data_ ? fresh_test_folder("app") : std::move(data_dir);
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    engine::RunOptions o;
    o.headless = true;
    o.size = size;
    o.asset_root = fs::path(root ? root : ".") / "assets";
    o.data_dir = data_;
    o.first_scene = first_scene;
    auto backend = std::make_unique<engine::HeadlessBackend>(size);
    // The runner takes ownership of the backend in the move below, so this plain pointer is good
    // only as long as runner_ lives.
    backend_ = backend.get();
    const bool scripted = script.has_value();
    runner_ = std::make_unique<engine::Runner>(o, std::move(backend), std::move(script));
    // The opener holds a reference to opened_urls, and the host methods below capture `this`, so
    // the rig must stay at one address while the runner lives.
    runner_->application().set_url_opener(std::make_unique<RecordingUrlOpener>(opened_urls));
    engine::HostBridge& host = runner_->host_bridge();
    for (const char* m : {"ShowYS", "ShowStartGame", "ShowDie", "ShowCtrl", "ShowPause", "Exit", "CleanPackageData"})
        host.add_method("AppRigHost", m, [this, m](const engine::HostArgs&) {
            // Storing the number of clips started so far lets a test check order: a count of 1
            // means one sound began before this call.
            host_calls.push_back({m, sounds().size()});
            return engine::HostValue{};
        });
    host.set_activity_class("AppRigHost");
    // The scene is read at the end of the first frame; the controller sets up on the next.
    if (!scripted) step(2);
}

// The runner goes first, so no app is still running when the singletons are reset and the folder
// is removed. The error code keeps a failed removal from throwing out of the destructor.
AppRig::~AppRig() {
    runner_.reset();
    ResetAppSingletons();
    std::error_code ignored;
    if (own_data_) fs::remove_all(data_, ignored);
}

void AppRig::step(int frames) {
    for (int i = 0; i < frames; ++i) runner_->step();
}

int AppRig::run() { return runner_->run(); }

void AppRig::tap(float x, float y) {
    tap_point(runner_->input(), from_top_left({x, y}, backend_->frame_size().height), [this] { step(); });
}

bool AppRig::press(std::string_view path) {
    return test::press(world(), runner_->input(), path, [this] { step(); });
}

engine::Vec2 AppRig::screen_point_of(const engine::Object& object) {
    const engine::ScreenTargetResult r = engine::locate_object_on_screen(world(), object);
    if (!r) {
        engine::log::warning("press: ", r.message);
        return {-1.0f, -1.0f};
    }
    // Rows run from 0 to height - 1, hence the extra 1: in an 800-pixel frame, engine y 0 becomes
    // 799 and y 700 becomes 99.
    return {r.target->point.x, static_cast<float>(backend_->frame_size().height) - 1.0f - r.target->point.y};
}

engine::Vec2 AppRig::where(std::string_view path) {
    const engine::ScreenTargetResult r = engine::locate_on_screen(world(), path);
    if (!r) {
        engine::log::warning("press: ", r.message);
        return {-1.0f, -1.0f};
    }
    return {r.target->point.x, static_cast<float>(backend_->frame_size().height) - 1.0f - r.target->point.y};
}

bool AppRig::tap_on(const engine::Object& object) {
    const engine::Vec2 p = screen_point_of(object);
    // A negative x is how screen_point_of reports failure, and it has already logged the reason.
    if (p.x < 0.0f) return false;
    tap(p.x, p.y);
    return true;
}

// The key is only queued; the step that follows lets the app handle it.
void AppRig::back_key() {
    runner_->input().queue(engine::InputEvent::key_press(engine::key_code::escape));
    step();
}

// Fetched anew on each call, not kept, and a missing instance throws, so a test stops with a
// message instead of using a null pointer.
GameNavigationController& AppRig::nav() {
    GameNavigationController* nav = GameNavigationController::Instance();
    if (!nav) throw std::runtime_error("no navigation controller in the running scene");
    return *nav;
}

GameManager& AppRig::gm() {
    GameManager* gm = GameManager::Instance();
    if (!gm) throw std::runtime_error("no app state in the running scene");
    return *gm;
}

std::vector<std::string> AppRig::sounds() const {
    std::vector<std::string> out;
    for (const auto& e : backend_->recorder().plays()) out.push_back(e.clip);
    return out;
}

std::vector<GameState> AppRig::visible() {
    std::vector<GameState> out;
    for (const auto& [state, panel] : nav().panelsTable)
        if (nav().VisiblePanel(state)) out.push_back(state);
    // Sorting makes the result independent of the order in which the panel table is walked.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace chromble::test
