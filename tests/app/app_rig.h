#pragma once
// The app on the headless backend with the real asset tree, driven frame by frame the way a
// child drives it: taps on widgets by their object path (tests/tap.h), taps at screen points
// (the canvas), the back key. Each rig is a fresh run: its own data folder in the process's
// scratch folder, the services' statics reset.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/io/url_opener.h"
#include "engine/runner.h"

namespace chromble::test {

// Remembers the addresses it is asked to open, opens none.
class RecordingUrlOpener : public engine::UrlOpener {
public:
    explicit RecordingUrlOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool open(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

// A call the app made to the publisher's host, and how many sounds had started before it.
struct HostCallSeen {
    std::string method;
    std::size_t sounds_before = 0;
    bool operator==(const HostCallSeen&) const = default;
};

class AppRig {
public:
    // Opens scene `first_scene` and runs frames until it is up. A script, when given, plays
    // from the first frame (run() plays it to its end).
    // `data_dir`: the run's data folder, kept afterwards (a later rig starts the app again on
    // it); empty for a scratch folder of its own, removed with the rig.
    explicit AppRig(int first_scene = 1, engine::FrameSize size = {1280, 800},
                    std::optional<engine::Script> script = std::nullopt, std::filesystem::path data_dir = {});
    ~AppRig();

    void step(int frames = 1);
    // Lets this much time pass (frames of 1/60 s): a second tap on one place after it is a tap
    // of its own, not a double tap.
    void wait(float seconds) { step(static_cast<int>(seconds * 60.0f) + 1); }
    // Runs frames until the run is over (the script ended or quit); returns the exit code.
    int run();
    // A tap on the widget at `path` ("Tools/colors"), where a run script's press taps it (two
    // frames). False, tapping nothing and failing the test, when it cannot be placed.
    bool press(std::string_view path);
    // A tap at a screen point, origin top left as a screenshot reads (two frames).
    void tap(float x, float y);
    // A tap on an object found already, where a press by its path would land (two frames).
    // False, tapping nothing, when it cannot be placed (the log says why).
    bool tap_on(const engine::Object& object);
    // Where a tap on the object would land, origin top left; (-1, -1) when it cannot.
    engine::Vec2 screen_point_of(const engine::Object& object);
    // Where a press on `path` would land, origin top left; (-1, -1) when it cannot.
    engine::Vec2 where(std::string_view path);
    // The back key (Escape, the device's back button): one frame.
    void back_key();

    engine::World& world() { return runner_->world(); }
    // This run's data folder (its pictures land in Pictures/Chromble below it).
    const std::filesystem::path& data_dir() const { return data_; }
    engine::Runner& runner() { return *runner_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    GameNavigationController& nav();
    GameManager& gm();
    const std::filesystem::path& data_folder() const { return data_; }
    // The stack, bottom first.
    std::vector<GameState> stack() { return nav().navigationStack; }
    // States whose panel is on screen, in GameState order.
    std::vector<GameState> visible();
    // The live panel of a state, or null.
    template <typename P = BasePanel> P* panel(GameState s) { return dynamic_cast<P*>(nav().VisiblePanel(s)); }

    // The clips started so far ("Sounds/click", ...), music included, in order.
    std::vector<std::string> sounds() const;
    // Host calls so far; the rig plays the host activity and answers every known method.
    std::vector<HostCallSeen> host_calls;
    std::vector<std::string> opened_urls;

private:
    std::filesystem::path data_;
    bool own_data_ = true;
    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Runner> runner_;
};

}  // namespace chromble::test
