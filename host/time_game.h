#pragma once
// TimeGame: tells the host "Time" each time TargetTime seconds of game time have passed,
// checked at every fixed step. Game time is the scaled clock, so the timer stands still while
// the app is paused. The first TimeGame is kept across scene loads; a later one (the scene
// loaded again) destroys its own object.
//
// In a scene: { "name": "TimeGame", "components": [ { "type": "TimeGame", "TargetTime": 60 } ] }

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace chromble {

class TimeGame : public engine::Component {
public:
    static constexpr const char* class_name = "TimeGame";
    static void describe(engine::ClassBuilder<TimeGame>& c);

    static inline engine::Ref<TimeGame> instance;
    float TargetTime = 0.0f;  // seconds between two "Time" calls
    float time = 0.0f;        // game time when the interval last began

protected:
    void on_create() override;
    void on_first_frame() override;
    void on_fixed_step() override;
};

}  // namespace chromble
