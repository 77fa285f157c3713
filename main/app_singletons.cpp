/*
 * Puts process-wide state back to its starting point between runs, partly through each class's own
 * reset and partly by emptying event lists and references directly.
 */
#include "main/app_singletons.h"

#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "gallery/capture_gallery_screenshot.h"
#include "gallery/screenshot_manager.h"
#include "host/ad_manager.h"
#include "host/time_game.h"
#include "pictures/picture_store.h"

namespace chromble {

void ResetAppSingletons() {
    GameManager::ResetStatics();
    SoundManager::ResetStatics();
    PictureStore::ResetStatics();
    CaptureGalleryScreenshot::ResetStatics();
    ScreenshotManager::ScreenshotFinishedSaving.Clear();
    ScreenshotManager::ImageFinishedSaving.Clear();
    ScreenshotManager::ScreenshotFailedSaving.Clear();
    ScreenshotManager::ResetStatics();
    ADManager::instance = nullptr;
    // An empty reference lets the next run's first TimeGame be kept.
    TimeGame::instance = nullptr;
}

}  // namespace chromble
