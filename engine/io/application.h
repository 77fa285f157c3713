#pragma once
// Facts about the running application that the app asks the platform for: which platform it
// runs on, its persistent data folder, the user's Pictures folder, opening a web address and
// the request to quit. One instance is offered to components as a World service.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/io/url_opener.h"

namespace engine {

enum class Platform { Desktop, Android };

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

    const std::filesystem::path& pictures_folder() const { return pictures_folder_; }
    void set_pictures_folder(std::filesystem::path folder) { pictures_folder_ = std::move(folder); }

    // Opens an http or https address through the opener; false when refused or not started.
    bool open_url(std::string_view url);
    // Replaces the opener (tests install a recording one). nullptr restores the desktop's.
    void set_url_opener(std::unique_ptr<UrlOpener> opener);

    // Asks the frame loop to end the run after the current frame. Safe from any thread.
    void request_quit() { quit_requested_.store(true); }
    bool quit_requested() const { return quit_requested_.load(); }

private:
    Platform platform_ = Platform::Desktop;
    std::filesystem::path data_folder_;
    std::filesystem::path pictures_folder_;
    std::unique_ptr<UrlOpener> url_opener_;
    std::atomic<bool> quit_requested_{false};
};

}  // namespace engine
