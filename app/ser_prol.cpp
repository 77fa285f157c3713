/*
 * Requests scene 1, stores Prol as 1 when there are preferences, then deactivates its own object.
 */
#include "app/ser_prol.h"

#include "engine/core/world.h"
#include "engine/io/preferences.h"

namespace chromble {

void SerProl::Btn() {
    world().load_scene(1);
    if (auto* prefs = world().service<engine::Preferences>()) {
        prefs->set_int("Prol", 1);
        prefs->save();
    }
    object().set_active(false);
}

}  // namespace chromble
