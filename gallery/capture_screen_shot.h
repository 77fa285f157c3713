#pragma once
// CaptureScreenShot: a camera button's feedback. A click shows the flash overlay for 0.2 s and
// hides the buttons around it for 0.35 s (delayed calls of this component, cancelled with it),
// and plays the shutter sound on the SoundManager's main source. A second click during a flash
// schedules its own pair; the earlier one still runs at its times.
//
// In a template, bound to the camera button (next to, or instead of, TakeScreenshot):
//   { "type": "CaptureScreenShot", "cameraFlashObject": "flash", "buttons": ["home", "camera"],
//     "shutterSound": "Sounds/shutter" }

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace chromble {

class CaptureScreenShot : public engine::Component {
public:
    static constexpr const char* class_name = "CaptureScreenShot";
    static void describe(engine::ClassBuilder<CaptureScreenShot>& c);

    static constexpr float FlashSeconds = 0.2f;
    static constexpr float HiddenSeconds = 0.35f;

    engine::Ref<engine::Object> cameraFlashObject;      // inactive except during the flash
    std::vector<engine::Ref<engine::Object>> buttons;   // hidden while the flash plays
    engine::AssetPtr<engine::AudioClip> shutterSound;   // empty: no sound

    void CameraBtnClick();
    void SetCameraFlashOff();
    void EnableButtons();
};

}  // namespace chromble
