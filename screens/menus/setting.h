#pragma once
// Setting: the workspace's fold-out menu. One menu button folds a row of buttons out and in
// (home, redo, sound, camera); folded in, their colliders are off so they cannot be tapped.
// A new workspace copy brings a new menu, folded in, its sound icon taken from the volume.

#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace chromble {

class Setting : public engine::Component {
public:
    static constexpr const char* class_name = "Setting";
    static void describe(engine::ClassBuilder<Setting>& c);

    // Each carries a position tween (folded -> folded out) and a collider.
    std::vector<engine::Ref<engine::Object>> buttons;
    bool flag = false;  // folded out
    engine::Ref<engine::Object> musicOn;   // the sound button's visible icon
    engine::Ref<engine::Object> musicOff;  // holds the sound-off picture
    engine::Ref<engine::Object> volumeOn;  // holds the sound-on picture

    // Folds the buttons out or back in, then clicks.
    void OnClick();
    void HomeBtnCallBack();
    // Pops to the state on top, which rebuilds the workspace on a fresh canvas.
    void RedoBtnCallBack();
    // Sound off when it is on, on when it is off; the icon follows. No click.
    void SoundOnBtnCallBack();
    // A gallery save of the screen. No click.
    void CameraBtnClicked();

protected:
    void on_create() override;

private:
    void ShowSoundIcon(bool on);
};

}  // namespace chromble
