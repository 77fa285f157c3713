#include "screens/menus/ser_prol.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/io/application.h"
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

void SerProl::on_frame() {
    engine::Input* input = world().service<engine::Input>();
    if (input && input->key_down(engine::key_code::escape))
        if (auto* app = world().service<engine::Application>()) app->request_quit();
}

}  // namespace chromble
