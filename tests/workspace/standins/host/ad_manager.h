/*
 * Counts ShowDie calls on one shared object reached through Instance().
 */
#pragma once
namespace chromble {
class ADManager {
public:
    static ADManager* Instance();
    void ShowDie() { ++dies; }
    int dies = 0;
    };
inline ADManager one_ADManager;
inline ADManager* ADManager::Instance() { return &one_ADManager; }
}  // namespace chromble
