#pragma once
// A call bound in a scene file: a target component, a described method and an optional
// argument — what a button does when it is clicked.
//
//   "onClick": { "target": "gm", "method": "PauseGame" }
//   "onClick": { "target": "nav", "method": "ItemClicked", "argument": "item-01" }
//   "onClick": { "target": "menu", "method": "PushPanel", "argument": "Stickers" }
//
// "target" is the id of a component, or of an object whose first component describing the
// method is taken. The file is refused unless the method is described with no argument, with an
// object argument (the argument, when given, is then an object id) or with a text argument (the
// argument is then that text, as written). Copies redirect target and object argument like any
// reference.

#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class Object;

struct MethodBinding {
    Ref<Component> target;
    std::string method;
    Ref<Object> argument;
    std::string text = {};  // the argument of a method that takes a text

    // Calls it. Returns false, calling nothing, when the target is gone or was never set (a
    // missing target is skipped, not an error), or when the call is refused (logged).
    bool call() const;
    bool empty() const { return target.empty() || method.empty(); }
};

template <> struct FieldCodec<MethodBinding> {
    static bool read(FieldReader& r, MethodBinding& out);
    static void remap(MethodBinding& b, const RemapTable& table) {
        b.target = b.target.remapped(table);
        b.argument = b.argument.remapped(table);
    }
};
template <> struct holds_refs<MethodBinding> : std::true_type {};

}  // namespace engine
