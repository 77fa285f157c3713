/*
 * Ties a scene component to the screenshot saver: before the first frame it hooks two logging
 * handlers to the saver's shared events, and on request it starts a save routine. The handlers
 * capture a bare this, so the ids kept from subscribing have to be handed back when the component
 * is destroyed.
 */
#include "gallery/capture_gallery_screenshot.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/local_clock.h"
#include "gallery/screenshot_manager.h"

namespace chromble {

void CaptureGalleryScreenshot::describe(engine::ClassBuilder<CaptureGalleryScreenshot>& c) {
    c.method("TakeScreenshot", &CaptureGalleryScreenshot::TakeScreenshot)
        .method("ScreenshotSaved", &CaptureGalleryScreenshot::ScreenshotSaved)
        .method("ImageSaved", &CaptureGalleryScreenshot::ImageSaved);
}

void CaptureGalleryScreenshot::on_first_frame() {
    // An id of 0 means not subscribed, so a repeated call adds no second handler.
    if (screenshot_handler_ == 0)
        screenshot_handler_ = ScreenshotManager::ScreenshotFinishedSaving.Subscribe([this] { ScreenshotSaved(); });
    if (image_handler_ == 0)
        image_handler_ = ScreenshotManager::ImageFinishedSaving.Subscribe([this] { ImageSaved(); });
}

void CaptureGalleryScreenshot::on_destroy() {
    // Also fine if the first frame never came: ids start at 1, so removing id 0 changes nothing.
    ScreenshotManager::ScreenshotFinishedSaving.Unsubscribe(screenshot_handler_);
    ScreenshotManager::ImageFinishedSaving.Unsubscribe(image_handler_);
    screenshot_handler_ = image_handler_ = 0;
    Singleton<CaptureGalleryScreenshot>::on_destroy();
}

void CaptureGalleryScreenshot::TakeScreenshot() {
    const std::string stamp = ScreenshotManager::DateTime(engine::local_now(world()));
    start_routine(ScreenshotManager::Save(FilePrefix + stamp, AlbumName, true));
}

void CaptureGalleryScreenshot::ScreenshotSaved() { engine::log::info("Screenshot finished saving"); }

void CaptureGalleryScreenshot::ImageSaved() { engine::log::info("Finished saving Image"); }

}  // namespace chromble
