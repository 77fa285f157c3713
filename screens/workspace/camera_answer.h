#pragma once
// CameraAnswer: the final screen's camera answers every tap. The flash and the shutter come at
// once; once the saver says the picture is in the album, the page shrinks into the My pictures
// button, so the child sees where it went. A tap with nothing changed since the last save of
// this picture gives the same answer and writes no second, identical file. A save that fails
// (the saver says so) shows no flight, and the next tap tries again.
//
// On the final screen (not on the camera button, which the flash hides); the camera button is
// bound to CameraClicked. Scene fields: shutter (the button's
// CaptureScreenShot), keeper (the canvas's PictureKeeper), canvas, flyer (an inactive texture
// widget with a PositionTween and a ScaleTween, in the same units as target, outside what the flash
// hides), target (the My pictures button).

#include <cstdint>

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "gallery/capture_screen_shot.h"
#include "gallery/saver_event.h"
#include "screens/workspace/picture_keeper.h"

namespace chromble {

class CameraAnswer : public engine::Component {
public:
    static constexpr const char* class_name = "CameraAnswer";
    static void describe(engine::ClassBuilder<CameraAnswer>& c);

    static constexpr float kFlightDelay = 0.1f;  // after the frame the capture reads
    static constexpr float kFlightSeconds = 0.6f;

    engine::Ref<CaptureScreenShot> shutter;
    engine::Ref<PictureKeeper> keeper;
    engine::Ref<Pigmora> canvas;
    engine::Ref<engine::Object> flyer;
    engine::Ref<engine::Object> target;

    void CameraClicked();
    void Fly();
    void Land();

    int saves_asked() const { return savesAsked_; }

protected:
    void on_create() override;
    void on_destroy() override;

private:
    void Saved();

    SaverEvent::HandlerId subscription_ = 0;
    SaverEvent::HandlerId failedSubscription_ = 0;
    bool waiting_ = false;
    std::uint32_t waitingSignature_ = 0;
    int savesAsked_ = 0;
};

}  // namespace chromble
