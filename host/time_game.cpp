/*
 * Measures intervals on the game clock and reports each through the shared ADManager.
 */
#include "host/time_game.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "host/ad_manager.h"

namespace chromble {

void TimeGame::describe(engine::ClassBuilder<TimeGame>& c) { c.field("TargetTime", &TimeGame::TargetTime); }

void TimeGame::on_create() {
    if (!instance) instance = this;
    else world().destroy(object());
    object().keep_across_loads();
}

void TimeGame::on_first_frame() { time = static_cast<float>(world().time().time()); }

void TimeGame::on_fixed_step() {
    const float now = static_cast<float>(world().time().time());
    if (now - time < TargetTime) return;
    // Restarts from now, not the due moment: with TargetTime 60 and time 10, a step at 70.02
    // stores 70.02.
    time = now;
    if (ADManager* bridge = ADManager::Instance()) bridge->ShowAD("Time");
}

}  // namespace chromble
