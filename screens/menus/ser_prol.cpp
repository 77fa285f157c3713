/*
 * Runs the agreement gate's two buttons and its back key. The text panel it creates is remembered
 * in shown_, which both the read button and the back key consult, so there is one copy at most and
 * the key knows what to close.
 */
#include "screens/menus/ser_prol.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/io/application.h"
#include "engine/io/preferences.h"
#include "ui/grown_up_gate.h"

namespace chromble {

void SerProl::Btn() {
    world().load_scene(1);
    if (auto* prefs = world().service<engine::Preferences>()) {
        prefs->set_int("Prol", 1);
        prefs->save();
    }
    object().set_active(false);
}

void SerProl::ShowPrivacyBtnClicked() {
    // A copy already marked for destruction does not count as shown, so the text can be opened
    // again right after its OK.
    if (shown_ && !shown_->pending_destroy()) return;
    engine::Object* camera = world().find_with_tag("Camera");
    if (!privacyPanel || !camera) {
        engine::log::warning("Agreement gate: no privacy panel or no object tagged \"Camera\"; nothing to show");
        return;
    }
    engine::Object* panel = world().instantiate(*privacyPanel, camera);
    if (!panel) return;
    // Placed as the navigation controller places its panels, which the panel is authored for.
    panel->set_local_position({0.0f, 0.0f, 10.0f});
    panel->set_local_scale({0.7f, 1.0f, 1.0f});
    panel->set_active(true);
    shown_ = engine::Ref<engine::Object>(panel);
}

// Each press closes one layer, topmost first: an open grown-up gate, then the privacy text, and
// only with neither open does the app quit.
void SerProl::on_frame() {
    engine::Input* input = world().service<engine::Input>();
    if (!input || !input->key_down(engine::key_code::escape)) return;
    if (ui::GrownUpGate::CloseOpen(world())) return;
    if (engine::Object* shown = shown_.get(); shown && !shown->pending_destroy()) {
        world().destroy(*shown);
        return;
    }
    if (auto* app = world().service<engine::Application>()) app->request_quit();
}

}  // namespace chromble
