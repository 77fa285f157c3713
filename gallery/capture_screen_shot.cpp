/*
 * Gives a camera button its feedback: a click turns the flash object on and the listed buttons off
 * at once, then leaves two delayed calls to undo both. Objects are held by reference and tested at
 * each use, so an empty one is skipped.
 */
#include "gallery/capture_screen_shot.h"

#include "audio/sound_manager.h"
#include "engine/core/log.h"

namespace chromble {

void CaptureScreenShot::describe(engine::ClassBuilder<CaptureScreenShot>& c) {
    c.field("cameraFlashObject", &CaptureScreenShot::cameraFlashObject)
        .field("buttons", &CaptureScreenShot::buttons)
        .field("shutterSound", &CaptureScreenShot::shutterSound);
    c.method("CameraBtnClick", &CaptureScreenShot::CameraBtnClick)
        .method("SetCameraFlashOff", &CaptureScreenShot::SetCameraFlashOff)
        .method("EnableButtons", &CaptureScreenShot::EnableButtons);
}

void CaptureScreenShot::CameraBtnClick() {
    engine::log::info("clicked");
    if (engine::Object* flash = cameraFlashObject.get()) flash->set_active(true);
    for (const engine::Ref<engine::Object>& button : buttons)
        if (engine::Object* b = button.get()) b->set_active(false);
    // The flash ends at 0.2 s and the buttons return at 0.35 s, which leaves 0.15 s with neither
    // active.
    invoke("SetCameraFlashOff", FlashSeconds);
    invoke("EnableButtons", HiddenSeconds);
    if (shutterSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(shutterSound);
}

void CaptureScreenShot::SetCameraFlashOff() {
    if (engine::Object* flash = cameraFlashObject.get()) flash->set_active(false);
}

// Turns on every listed button, including one that was already inactive before the click.
void CaptureScreenShot::EnableButtons() {
    for (const engine::Ref<engine::Object>& button : buttons)
        if (engine::Object* b = button.get()) b->set_active(true);
}

}  // namespace chromble
