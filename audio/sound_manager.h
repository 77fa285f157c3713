#pragma once
// SoundManager: the app's music and button sounds. A scene singleton on the object whose first
// AudioSource is the main source (its clip, loop and volume authored there); the music is
// chosen once at set-up and keeps playing across scene loads. One-shots overlap on the main
// source without touching the music. A second source, inGameLoopAudioSource, carries the
// looping in-game effect.
//
// Muting for the child is the listener volume (engine::Audio), switched by the sound buttons;
// PlayMuteSound / PlayUnMuteSound only mute the main source.
//
// In a scene:
//   { "name": "SoundManager", "components": [
//       { "type": "AudioSource", "clip": "Sounds/music", "loop": true },
//       { "type": "SoundManager", "isMultipleSounds": true, "menuBGSound": "Sounds/music",
//         "buttonClickSound": "Sounds/click", "playButtonSound": "Sounds/play",
//         "stickerSound": "Sounds/sticker" } ] }

#include "app/singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"

namespace chromble {

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* class_name = "SoundManager";
    static void describe(engine::ClassBuilder<SoundManager>& c);

    engine::Ref<engine::AudioSource> inGameLoopAudioSource;
    bool isMultipleSounds = false;  // true: the menu track; false: the in-game track
    bool isSound = true;            // false while PlayMuteSound holds the main source muted
    engine::AssetPtr<engine::AudioClip> buttonClickSound;
    engine::AssetPtr<engine::AudioClip> levelFailedSound;
    engine::AssetPtr<engine::AudioClip> levelSuccessSound;
    engine::AssetPtr<engine::AudioClip> popUpSound;
    engine::AssetPtr<engine::AudioClip> dailyBonusSound;
    engine::AssetPtr<engine::AudioClip> playButtonSound;
    engine::AssetPtr<engine::AudioClip> stickerSound;  // a sticker lands on the page
    engine::AssetPtr<engine::AudioClip> creamApplySound;
    engine::AssetPtr<engine::AudioClip> menuBGSound;
    engine::AssetPtr<engine::AudioClip> gameBGSound;
    engine::AssetPtr<engine::AudioClip> endGameBGSound;

    // One-shots over whatever plays; a missing clip or source plays nothing.
    void PlayButtonClickSound();
    void PlayPlayButtonSound();
    void PlayStickerSound();
    void PlayPopUpSound();
    void PlayLevelFailedSound();
    void PlayLevelCompleteSound();
    void PlayDailyBonusSound();
    // Any clip as a one-shot on the main source (the camera's shutter, say).
    void PlayOneShot(const engine::AssetPtr<engine::AudioClip>& clip);

    // Music selection: sets the main source's clip when the chosen one is set; does not play.
    void PlayMenuBackgroundSound();
    void PlayBackgroundSound();
    void PlayEndGameSound();

    // The in-game loop: restarted from its beginning with creamApplySound / stopped.
    void PlayCreamApplySound();
    void StopInGameLoop();

    void PlayMuteSound();
    void PlayUnMuteSound();

    // The object's first AudioSource; null when it has none.
    engine::AudioSource* MainSource() const;

protected:
    // Keeps the object across scene loads and decodes the music and effects, so that nothing
    // decodes in the frame that first plays them. A copy made by loading the app scene again
    // (a kept SoundManager on an object of the same name) destroys its own object instead: two
    // would play the music twice.
    void on_create() override;
    // Chooses the track by isMultipleSounds and starts the main source unless it plays already.
    void on_first_frame() override;
    // A copy that gave way does not shut the accessor off; the kept one does.
    void on_destroy() override;

private:
    void SetMusic(const engine::AssetPtr<engine::AudioClip>& clip);
    bool duplicate_ = false;
};

// The button-click sound, which nearly every button plays before it acts; nothing without a
// sound manager.
void PlayClick();

}  // namespace chromble
