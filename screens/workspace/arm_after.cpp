#include "screens/workspace/arm_after.h"

#include "engine/core/object.h"
#include "ui/button.h"

namespace chromble {

void ArmAfter::describe(engine::ClassBuilder<ArmAfter>& c) {
    c.field("seconds", &ArmAfter::seconds).method("Arm", &ArmAfter::Arm);
}

void ArmAfter::on_enable() {
    auto* button = object().get_component<ui::Button>();
    if (!button) return;
    button->Disable();
    cancel_invoke("Arm");  // one left from an earlier showing must not arm this one early
    invoke("Arm", seconds);
}

void ArmAfter::Arm() {
    if (auto* button = object().get_component<ui::Button>()) button->Enable();
}

}  // namespace chromble
