/*
 * Takes both folders from a single reading of the process environment and hands each URL request
 * to a replaceable opener.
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

Application::Application() : url_opener_(std::make_unique<DesktopUrlOpener>()) {
    FolderEnvironment env = FolderEnvironment::from_process();
    data_folder_ = engine::data_folder(env);
    pictures_folder_ = engine::pictures_folder(env);
}

Application::~Application() = default;

bool Application::open_url(std::string_view url) { return url_opener_->open(url); }

void Application::set_url_opener(std::unique_ptr<UrlOpener> opener) {
    // A null argument becomes the desktop opener, so url_opener_ is never null and open_url() can
    // call through it unchecked.
    url_opener_ = opener ? std::move(opener) : std::make_unique<DesktopUrlOpener>();
}

}  // namespace engine
