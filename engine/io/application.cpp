/*
 * Keeps the app's folders, its URL opener and the state of a quit. Without a guard, request_quit
 * marks the run as ending at once; with one it only leaves a waiting mark, which
 * settle_quit_request later puts to the guard.
 */
#include "engine/io/application.h"

#include "engine/io/folders.h"

namespace engine {

std::string_view platform_name(Platform platform) {
    switch (platform) {
        case Platform::Desktop: return "desktop";
        case Platform::Android: return "android";
    }
    return "?";
}

std::string_view quit_cause_name(QuitCause cause) {
    switch (cause) {
        case QuitCause::App: return "the app asked to quit";
        case QuitCause::WindowClose: return "the window was closed";
    }
    return "?";
}

Application::Application() : url_opener_(std::make_unique<DesktopUrlOpener>()) {
    FolderEnvironment env = FolderEnvironment::from_process();
    // The engine:: prefix is needed, as the plain name would find the member function.
    data_folder_ = engine::data_folder(env);
    state_folder_ = engine::state_folder(env);
    pictures_folder_ = engine::pictures_folder(env);
}

Application::~Application() = default;

bool Application::open_url(std::string_view url) { return url_opener_->open(url); }

void Application::set_url_opener(std::unique_ptr<UrlOpener> opener) {
    url_opener_ = opener ? std::move(opener) : std::make_unique<DesktopUrlOpener>();
}

void Application::request_quit() {
    if (guarded_.load()) quit_waiting_.store(true);
    else quit_requested_.store(true);
}

void Application::set_quit_guard(QuitGuard guard) {
    quit_guard_ = std::move(guard);
    // An atomic copy of whether a guard is set, so request_quit on another thread never touches
    // the std::function.
    guarded_.store(static_cast<bool>(quit_guard_));
}

void Application::settle_quit_request() {
    // exchange clears the mark before the guard runs, so each request is put to it once.
    if (quit_waiting_.exchange(false) && quit_allowed(QuitCause::App)) end_run();
}

bool Application::quit_allowed(QuitCause cause) { return !quit_guard_ || quit_guard_(cause); }

}  // namespace engine
