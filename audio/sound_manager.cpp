/*
 * Plays music and effects through two audio sources: the main one on this object and a separate
 * loop source. Creation settles which copy survives a scene load and prepares the clips; the first
 * frame then picks a track and starts it. The music methods only swap the main source's clip,
 * while the effect methods share PlayOneShot. Missing clips and sources are tolerated throughout,
 * so a scene may leave fields unset.
 */
#include "audio/sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace chromble {

void SoundManager::describe(engine::ClassBuilder<SoundManager>& c) {
    c.field("inGameLoopAudioSource", &SoundManager::inGameLoopAudioSource)
        .field("isMultipleSounds", &SoundManager::isMultipleSounds)
        .field("buttonClickSound", &SoundManager::buttonClickSound)
        .field("levelFailedSound", &SoundManager::levelFailedSound)
        .field("levelSuccessSound", &SoundManager::levelSuccessSound)
        .field("popUpSound", &SoundManager::popUpSound)
        .field("dailyBonusSound", &SoundManager::dailyBonusSound)
        .field("playButtonSound", &SoundManager::playButtonSound)
        .field("stickerSound", &SoundManager::stickerSound)
        .field("creamApplySound", &SoundManager::creamApplySound)
        .field("menuBGSound", &SoundManager::menuBGSound)
        .field("gameBGSound", &SoundManager::gameBGSound)
        .field("endGameBGSound", &SoundManager::endGameBGSound);
    // CallSoundManager finds these methods by their strings, so changing one means changing its
    // callers too.
    c.method("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
        .method("PlayPlayButtonSound", &SoundManager::PlayPlayButtonSound)
        .method("PlayStickerSound", &SoundManager::PlayStickerSound)
        .method("PlayPopUpSound", &SoundManager::PlayPopUpSound)
        .method("PlayLevelFailedSound", &SoundManager::PlayLevelFailedSound)
        .method("PlayLevelCompleteSound", &SoundManager::PlayLevelCompleteSound)
        .method("PlayDailyBonusSound", &SoundManager::PlayDailyBonusSound)
        .method("PlayMenuBackgroundSound", &SoundManager::PlayMenuBackgroundSound)
        .method("PlayBackgroundSound", &SoundManager::PlayBackgroundSound)
        .method("PlayEndGameSound", &SoundManager::PlayEndGameSound)
        .method("PlayCreamApplySound", &SoundManager::PlayCreamApplySound)
        .method("StopInGameLoop", &SoundManager::StopInGameLoop)
        .method("PlayMuteSound", &SoundManager::PlayMuteSound)
        .method("PlayUnMuteSound", &SoundManager::PlayUnMuteSound);
}

engine::AudioSource* SoundManager::MainSource() const { return object().get_component<engine::AudioSource>(); }

void SoundManager::on_create() {
    // Only an object already kept counts as the earlier one. The first manager finds none and gets
    // kept below; when its scene loads again, the new copy finds it under the same name and gives
    // way.
    for (SoundManager* other : world().find_all<SoundManager>())
        if (other != this && other->object().kept_across_loads() && other->object().name() == object().name())
            duplicate_ = true;
    // duplicate_ has to be set before destroy, because on_destroy reads it. Returning here also
    // leaves the copy unkept and its clips unprepared.
    if (duplicate_) {
        world().destroy(object());
        return;
    }
    object().keep_across_loads();
    engine::Audio* audio = world().service<engine::Audio>();
    engine::AudioDevice* device = audio ? audio->device() : nullptr;
    if (!device) return;
    // The track that set-up will start first: it is the one a hitch would be heard in.
    const engine::AssetPtr<engine::AudioClip>& music = isMultipleSounds ? menuBGSound : gameBGSound;
    // With the chosen track unset, SetMusic will leave the main source's own clip in place, so
    // that clip is prepared instead.
    if (music) device->prepare(music);
    else if (engine::AudioSource* main = MainSource()) device->prepare(main->clip);
    for (const auto* clip : {&buttonClickSound, &playButtonSound, &stickerSound, &popUpSound, &levelFailedSound,
                             &levelSuccessSound, &dailyBonusSound, &creamApplySound})
        if (*clip) device->prepare(*clip);
}

// The base version sets applicationIsQuitting, after which Instance() returns null to every
// caller, even though the kept manager is still alive.
void SoundManager::on_destroy() {
    if (!duplicate_) Singleton<SoundManager>::on_destroy();
}

void SoundManager::on_first_frame() {
    if (isMultipleSounds) PlayMenuBackgroundSound();
    else PlayBackgroundSound();
    // Choosing a track does not start it, so play comes after the choice; the is_playing check
    // avoids a second start.
    engine::AudioSource* main = MainSource();
    if (main && !main->is_playing()) main->play();
}

void SoundManager::PlayOneShot(const engine::AssetPtr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (engine::AudioSource* main = MainSource()) main->play_one_shot(clip);
}

void SoundManager::PlayButtonClickSound() { PlayOneShot(buttonClickSound); }
// Without a sticker clip the button click stands in for it.
void SoundManager::PlayStickerSound() { PlayOneShot(stickerSound ? stickerSound : buttonClickSound); }
void SoundManager::PlayPlayButtonSound() { PlayOneShot(playButtonSound); }
void SoundManager::PlayPopUpSound() { PlayOneShot(popUpSound); }
void SoundManager::PlayLevelFailedSound() { PlayOneShot(levelFailedSound); }
void SoundManager::PlayLevelCompleteSound() { PlayOneShot(levelSuccessSound); }
void SoundManager::PlayDailyBonusSound() { PlayOneShot(dailyBonusSound); }

void SoundManager::SetMusic(const engine::AssetPtr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (engine::AudioSource* main = MainSource()) main->clip = clip;
}

void SoundManager::PlayMenuBackgroundSound() { SetMusic(menuBGSound); }
void SoundManager::PlayBackgroundSound() { SetMusic(gameBGSound); }
void SoundManager::PlayEndGameSound() { SetMusic(endGameBGSound); }

void SoundManager::PlayCreamApplySound() {
    engine::AudioSource* loop = inGameLoopAudioSource.get();
    if (!loop) return;
    // Stopped before the clip is checked, so with creamApplySound unset the call still silences a
    // running loop.
    loop->stop();
    if (!creamApplySound) return;
    loop->clip = creamApplySound;
    loop->play();
}

void SoundManager::StopInGameLoop() {
    if (engine::AudioSource* loop = inGameLoopAudioSource.get()) loop->stop();
}

void SoundManager::PlayMuteSound() {
    isSound = false;
    if (engine::AudioSource* main = MainSource()) main->set_mute(true);
}

void SoundManager::PlayUnMuteSound() {
    isSound = true;
    if (engine::AudioSource* main = MainSource()) main->set_mute(false);
}

void PlayClick() {
    // Instance() is null once the run is ending or with no world. If no manager exists it makes
    // one, whose buttonClickSound is unset, so PlayOneShot returns without a sound.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

}  // namespace chromble
