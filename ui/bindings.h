#pragma once
// A list of method bindings: what a click or a finished tween calls, in order.
//
//   "onClick": [ { "target": "nav", "method": "OpenPanel", "argument": "panel-settings" } ]
//   "onFinished": { "target": "popup", "method": "Closed" }       // one binding alone is fine too
//
// Each binding is the engine's MethodBinding (target component + described method + optional
// object or text argument); a binding whose target is gone is skipped.

#include <vector>

#include "engine/core/method_binding.h"
#include "engine/core/object.h"

namespace ui {

struct Bindings : std::vector<engine::MethodBinding> {
    using std::vector<engine::MethodBinding>::vector;
    // Calls every binding in order; returns how many calls went through.
    int call_all() const;
};

}  // namespace ui

namespace engine {

template <> struct FieldCodec<ui::Bindings> {
    static bool read(FieldReader& r, ui::Bindings& out);
    static void remap(ui::Bindings& b, const RemapTable& table);
};
template <> struct holds_refs<ui::Bindings> : std::true_type {};

}  // namespace engine
