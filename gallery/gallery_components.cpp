/*
 * Hands both gallery component types to the caller's registry; a further type needs its own add
 * line here.
 */
#include "gallery/gallery_components.h"

#include "gallery/capture_gallery_screenshot.h"
#include "gallery/capture_screen_shot.h"

namespace chromble {

void register_gallery_components(engine::ComponentRegistry& registry) {
    registry.add<CaptureGalleryScreenshot>();
    registry.add<CaptureScreenShot>();
}

}  // namespace chromble
