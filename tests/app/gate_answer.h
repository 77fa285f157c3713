#pragma once
// Answers the open grown-up gate as a grown-up (right) or a child (wrong) would: taps on its
// digit keys by object path.

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "tests/app/app_rig.h"
#include "ui/grown_up_gate.h"

namespace chromble::test {

// False when no gate is open or a key could not be tapped; otherwise the gate is closed after.
inline bool answer_gate(AppRig& app, bool right) {
    ui::GrownUpGate* gate = ui::GrownUpGate::Open(app.world());
    if (!gate) return false;
    const std::string digits = std::to_string(right ? gate->answer() : gate->answer() + 1);  // answers run to 81
    engine::Ref<ui::GrownUpGate> open(gate);
    for (char d : digits) {
        // A key where the last tap began (the button that opened the gate, or the same digit
        // again, as in the wrong answer 33) would read as that tap's double.
        app.wait(0.4f);
        if (!open) return false;
        engine::Object* key = open->object().find_child(std::string("Card/Keys/") + d);
        if (!key || !app.tap_on(*key)) return false;
    }
    app.step();
    return ui::GrownUpGate::Open(app.world()) == nullptr;
}

}  // namespace chromble::test
