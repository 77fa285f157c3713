#pragma once
// Components under the class names the app calls by name ("SoundManager", "ADManager"),
// counting the calls they get.

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble::test {

class RecordingSound : public engine::Component {
public:
    static constexpr const char* class_name = "SoundManager";
    static void describe(engine::ClassBuilder<RecordingSound>& c) {
        c.method("PlayButtonClickSound", &RecordingSound::PlayButtonClickSound);
    }
    void PlayButtonClickSound() { ++clicks; }
    int clicks = 0;
};

class RecordingHost : public engine::Component {
public:
    static constexpr const char* class_name = "ADManager";
    static void describe(engine::ClassBuilder<RecordingHost>& c) { c.method("ShowDie", &RecordingHost::ShowDie); }
    void ShowDie() { ++dies; }
    int dies = 0;
};

}  // namespace chromble::test
