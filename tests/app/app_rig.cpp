#include "tests/app/app_rig.h"

#include <unistd.h>

#include "app/all_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace chromble::test {

namespace fs = std::filesystem;

AppRig::AppRig(int first_scene, engine::FrameSize size) {
    register_all_components(engine::component_registry());
    GameManager::ResetStatics();

    static int n = 0;
    data_ = fs::temp_directory_path() / ("chromble_app_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    engine::RunOptions o;
    o.headless = true;
    o.size = size;
    o.asset_root = fs::path(root ? root : ".") / "assets";
    o.data_dir = data_;
    o.first_scene = first_scene;
    auto backend = std::make_unique<engine::HeadlessBackend>(size);
    backend_ = backend.get();
    runner_ = std::make_unique<engine::Runner>(o, std::move(backend), std::nullopt);
    runner_->application().set_url_opener(std::make_unique<RecordingUrlOpener>(opened_urls));
    // The scene is read at the end of the first frame; the controller sets up on the next.
    step(2);
}

AppRig::~AppRig() {
    runner_.reset();
    GameManager::ResetStatics();
    std::error_code ignored;
    fs::remove_all(data_, ignored);
}

void AppRig::step(int frames) {
    for (int i = 0; i < frames; ++i) runner_->step();
}

void AppRig::tap(float x, float y) {
    const engine::Vec2 p{x, static_cast<float>(backend_->frame_size().height) - 1.0f - y};
    runner_->input().queue(engine::InputEvent::mouse_move(p));
    runner_->input().queue(engine::InputEvent::mouse_down(p));
    step();
    runner_->input().queue(engine::InputEvent::mouse_up(p));
    step();
}

void AppRig::back_key() {
    runner_->input().queue(engine::InputEvent::key_press(engine::key_code::escape));
    step();
}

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

std::vector<GameState> AppRig::visible() {
    std::vector<GameState> out;
    for (const auto& n : game_state_names)
        if (nav().VisiblePanel(n.value)) out.push_back(n.value);
    return out;
}

}  // namespace chromble::test
