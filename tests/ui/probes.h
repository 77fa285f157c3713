#pragma once
// Small components the UI tests bind buttons and hooks to.

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ui::test {

// Records every call it gets, in order: "Hit", "HitWith:<object name>".
class CallProbe : public engine::Component {
public:
    static constexpr const char* class_name = "CallProbe";
    static void describe(engine::ClassBuilder<CallProbe>& c) {
        c.method("Hit", &CallProbe::Hit).method("HitWith", &CallProbe::HitWith);
    }
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void HitWith(engine::Object* o) { calls.push_back("HitWith:" + (o ? o->name() : std::string("null"))); }
};

// What a component reading pointers in its per-frame call sees of the UI's consumption.
class ConsumedProbe : public engine::Component {
public:
    static constexpr const char* class_name = "ConsumedProbe";
    static void describe(engine::ClassBuilder<ConsumedProbe>&) {}
    std::vector<bool> mouse_down_consumed;  // one entry per frame the mouse went down

protected:
    void on_frame() override {
        engine::Input* in = world().service<engine::Input>();
        if (in->mouse_button_down(0)) mouse_down_consumed.push_back(in->pointer_consumed(engine::Input::mouse_pointer));
    }
};

inline void register_probes() {
    engine::component_registry().add<CallProbe>();
    engine::component_registry().add<ConsumedProbe>();
}

}  // namespace ui::test
