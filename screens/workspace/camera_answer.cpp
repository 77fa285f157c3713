/*
 * Answers a camera tap with the shutter, a save when one is needed, and a flight of the page
 * towards a target. A tap compares the picture's signature with the one stored at its last save:
 * if they are equal it goes straight to Fly, otherwise it asks for a capture and waits for the
 * saver's event. Saved records the signature and then schedules the same Fly, and Land hides the
 * flyer again.
 */
#include "screens/workspace/camera_answer.h"

#include "engine/core/world.h"
#include "engine/render/texture2d.h"
#include "engine/io/preferences.h"
#include "gallery/capture_gallery_screenshot.h"
#include "gallery/screenshot_manager.h"
#include "pictures/picture_store.h"
#include "ui/texture_widget.h"
#include "ui/tween.h"

namespace chromble {

void CameraAnswer::describe(engine::ClassBuilder<CameraAnswer>& c) {
    c.field("shutter", &CameraAnswer::shutter)
        .field("keeper", &CameraAnswer::keeper)
        .field("canvas", &CameraAnswer::canvas)
        .field("flyer", &CameraAnswer::flyer)
        .field("target", &CameraAnswer::target)
        .method("CameraClicked", &CameraAnswer::CameraClicked)
        .method("Fly", &CameraAnswer::Fly)
        .method("Land", &CameraAnswer::Land);
}

void CameraAnswer::on_create() {
    // The saver's events are static and the handlers capture this, so on_destroy must unsubscribe
    // both before the component goes away.
    subscription_ = ScreenshotManager::ScreenshotFinishedSaving.Subscribe([this] { Saved(); });
    failedSubscription_ = ScreenshotManager::ScreenshotFailedSaving.Subscribe([this] { waiting_ = false; });
}

void CameraAnswer::on_destroy() {
    ScreenshotManager::ScreenshotFinishedSaving.Unsubscribe(subscription_);
    ScreenshotManager::ScreenshotFailedSaving.Unsubscribe(failedSubscription_);
    subscription_ = failedSubscription_ = 0;
}

void CameraAnswer::CameraClicked() {
    if (shutter) shutter->CameraBtnClick();
    PictureStore* store = PictureStore::Instance();
    const PictureKeeper* k = keeper.get();
    // Taken at the tap and held in waitingSignature_, so paint added while the file is being
    // written does not count as saved.
    const std::uint32_t signature = k ? picture_signature(k->Snapshot()) : 0;
    if (store && k) {
        auto it = store->savedSignatures.find(k->key());
        if (it != store->savedSignatures.end() && it->second == signature) {
            invoke("Fly", kFlightDelay);  // already in the album as it is: the answer alone
            return;
        }
    }
    // Set before TakeScreenshot, so that an event raised during that call would still be accepted.
    waiting_ = true;
    waitingSignature_ = signature;
    ++savesAsked_;
    if (auto* capture = CaptureGalleryScreenshot::Instance()) capture->TakeScreenshot();
}

void CameraAnswer::Saved() {
    // The event is shared, so a save that this component did not ask for is ignored here.
    if (!waiting_) return;
    waiting_ = false;
    if (PictureStore* store = PictureStore::Instance(); store && keeper) store->savedSignatures[keeper->key()] = waitingSignature_;
    // The album's picture number (the counter holds it once the file is written), noted with
    // the picture it shows, so My pictures can offer to colour it again.
    if (auto* prefs = world().service<engine::Preferences>(); prefs && keeper)
        prefs->set_string(PictureStore::SavedPictureNote(std::to_string(ScreenshotManager::ScreenShotNumber())),
                          keeper->key().stem());
    invoke("Fly", kFlightDelay);
}

void CameraAnswer::Fly() {
    engine::Object* f = flyer.get();
    if (!f || !target) return;
    // The page as the child sees it, outline over the paint, small: it only ever shrinks.
    if (auto* widget = f->get_component<ui::TextureWidget>(); widget && keeper) {
        Thumbnail t = make_thumbnail(keeper->Snapshot(), PictureStates::kThumbnailSide);
        if (!t.rgba.empty()) widget->set_texture(engine::Texture2D::from_rgba(t.width, t.height, std::move(t.rgba)));
    }
    if (auto* move = f->get_component<ui::PositionTween>()) {
        // The flight starts at the local origin and ends at the target's local position, so both
        // objects need matching local spaces.
        move->from = {0.0f, 0.0f, 0.0f};
        move->to = target->local_position();
        move->duration = kFlightSeconds;
        move->ResetToBeginning();
        move->PlayForward();
    }
    if (auto* shrink = f->get_component<ui::ScaleTween>()) {
        shrink->duration = kFlightSeconds;
        shrink->ResetToBeginning();
        shrink->PlayForward();
    }
    // Shown only after the texture and both tweens are set up, so the flyer does not appear with
    // the state of its last flight.
    f->set_active(true);
    // Hides the flyer 0.65 seconds after the start, just past the 0.6 second tweens.
    invoke("Land", kFlightSeconds + 0.05f);
}

void CameraAnswer::Land() {
    if (flyer) flyer->set_active(false);
}

}  // namespace chromble
