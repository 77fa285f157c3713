/*
 * Counts button click sounds on one shared object that Instance() hands out, without playing
 * anything.
 */
#pragma once
namespace chromble {
class SoundManager {
public:
    static SoundManager* Instance();
    void PlayButtonClickSound() { ++clicks; }
    int clicks = 0;
    };
inline SoundManager one_SoundManager;
inline SoundManager* SoundManager::Instance() { return &one_SoundManager; }
}  // namespace chromble
