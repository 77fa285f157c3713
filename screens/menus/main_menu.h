#pragma once
// MainMenu: the first screen of the app scene — play, rate, more fun, privacy, and the sound
// button pair. Each time a copy is created it resets the choice of category and colour and
// shows the sound button that matches the listener volume.
//
// Scene fields: state, isPopup (BasePanel), musicOn, musicOff (the two sound buttons),
// storeListing (the app-store address the rate button opens).

#include <string>

#include "app/base_panel.h"
#include "engine/core/ref.h"

namespace chromble {

class MainMenu : public BasePanel {
public:
    static constexpr const char* class_name = "MainMenu";
    static void describe(engine::ClassBuilder<MainMenu>& c);

    engine::Ref<engine::Object> musicOn;   // shown while sound is on; pressing it mutes
    engine::Ref<engine::Object> musicOff;  // shown while muted; pressing it unmutes
    std::string storeListing;

    void PlayBtnClicked();
    void RateUsBtnClicked();
    void MorefunBtnClicked();
    void PrivacyBtnClicked();
    // The child's own pictures.
    void MyPicturesBtnClicked();
    void SoundOnBtnClicked();
    void SoundOffBtnClicked();

protected:
    void on_create() override;

private:
    void ShowSoundButtons(bool soundOn);
};

}  // namespace chromble
