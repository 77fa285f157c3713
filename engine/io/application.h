#pragma once
// Facts about the running application that the app asks the platform for: which platform it
// runs on, its persistent data and state folders, the user's Pictures folder, opening a web
// address and the request to quit. One instance is offered to components as a World service.
//
// Quitting: request_quit() (the back key on the main menu) and the window's close end the run
// after the frame, unless a quit guard is installed (kiosk mode). The frame loop then hands
// each request to the guard, which refuses it or lets it through; a guard that asks someone
// first refuses at once and calls end_run() when the answer allows it.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/io/url_opener.h"

namespace engine {

enum class Platform { Desktop, Android };

// What asked the run to end: the app itself (request_quit) or the window's close.
enum class QuitCause { App, WindowClose };
std::string_view quit_cause_name(QuitCause cause);

// Decides a request to quit: true ends the run after this frame, false keeps it running.
using QuitGuard = std::function<bool(QuitCause)>;

std::string_view platform_name(Platform platform);

class Application {
public:
    // Desktop, the XDG data and Pictures folders of this process's environment and the
    // desktop's URL opener.
    Application();
    ~Application();

    Platform platform() const { return platform_; }
    // Tests and tools simulate another platform to exercise its code paths.
    void set_platform(Platform platform) { platform_ = platform; }
    bool is_android() const { return platform_ == Platform::Android; }

    // The persistent data folder (preferences, and on Android the base of gallery paths).
    // The command line's --data-dir replaces it. Not created here; writers create it.
    const std::filesystem::path& data_folder() const { return data_folder_; }
    void set_data_folder(std::filesystem::path folder) { data_folder_ = std::move(folder); }

    // The state folder: what a run leaves for the next that is no preference (the window's
    // place). The command line's --data-dir puts it inside that folder.
    const std::filesystem::path& state_folder() const { return state_folder_; }
    void set_state_folder(std::filesystem::path folder) { state_folder_ = std::move(folder); }

    const std::filesystem::path& pictures_folder() const { return pictures_folder_; }
    void set_pictures_folder(std::filesystem::path folder) { pictures_folder_ = std::move(folder); }

    // Opens an http or https address through the opener; false when refused or not started.
    bool open_url(std::string_view url);
    // Replaces the opener (tests install a recording one). nullptr restores the desktop's.
    void set_url_opener(std::unique_ptr<UrlOpener> opener);

    // Asks to end the run after the current frame; with a quit guard, the frame loop asks it
    // first. Safe from any thread.
    void request_quit();
    // Ends the run after the current frame without asking the guard (what a guard calls once
    // a grown-up has let the app quit). Safe from any thread.
    void end_run() { quit_requested_.store(true); }
    // True once the run is to end.
    bool quit_requested() const { return quit_requested_.load(); }

    // Installs the guard every quit request must pass; an empty one removes it. Call on the
    // frame loop's thread, as the guard is called there.
    void set_quit_guard(QuitGuard guard);
    bool has_quit_guard() const { return guarded_.load(); }
    // The frame loop's side, once a frame: a request_quit() that waits for the guard goes to
    // it, and ends the run when the guard lets it.
    void settle_quit_request();
    // Whether a quit of this cause may go ahead: true without a guard, else the guard's answer.
    bool quit_allowed(QuitCause cause);

private:
    Platform platform_ = Platform::Desktop;
    std::filesystem::path data_folder_;
    std::filesystem::path state_folder_;
    std::filesystem::path pictures_folder_;
    std::unique_ptr<UrlOpener> url_opener_;
    std::atomic<bool> quit_requested_{false};
    std::atomic<bool> quit_waiting_{false};  // asked while guarded, not yet decided
    std::atomic<bool> guarded_{false};
    QuitGuard quit_guard_;
};

}  // namespace engine
