#pragma once
// CaptureGalleryScreenshot: the scene singleton that saves the screen at once into the album
// "Chromble" under "Chromble " + "yyyy-MM-dd_HH-mm-ss" (ScreenshotManager adds the counter and
// the date), and logs when the saver's events come. The settings menu's camera button calls
// TakeScreenshot through Instance(); a scene button can bind it directly.
//
// In a scene: { "name": "Gallery", "components": [ { "type": "CaptureGalleryScreenshot" } ] }

#include "app/singleton.h"
#include "engine/core/class_info.h"
#include "gallery/saver_event.h"

namespace chromble {

class CaptureGalleryScreenshot : public Singleton<CaptureGalleryScreenshot> {
public:
    static constexpr const char* class_name = "CaptureGalleryScreenshot";
    static void describe(engine::ClassBuilder<CaptureGalleryScreenshot>& c);

    static constexpr const char* AlbumName = "Chromble";
    static constexpr const char* FilePrefix = "Chromble ";

    // Begins one independent save; its first step (naming, counting, the capture request)
    // runs within this call.
    void TakeScreenshot();
    // Handlers of ScreenshotManager's events.
    void ScreenshotSaved();
    void ImageSaved();

protected:
    // Subscribes to the saver's events (once, before the first frame).
    void on_first_frame() override;
    // Lets go of the subscriptions, so no event reaches a component that is gone.
    void on_destroy() override;

private:
    SaverEvent::HandlerId screenshot_handler_ = 0;
    SaverEvent::HandlerId image_handler_ = 0;
};

}  // namespace chromble
