/*
 * Reads a method binding from a scene file and later calls the method it names. Reading first
 * collects the raw texts, then resolves the target to one component whose described method fits
 * the argument, and only then decides whether the argument is a text or an object id. Calling
 * looks the method up again on the live target, so the argument kind picks which stored value is
 * passed.
 */
#include "engine/core/method_binding.h"

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

bool MethodBinding::call() const {
    Component* c = target.get();
    if (!c || method.empty()) return false;
    // Null for a method the class does not describe; control then reaches the plain call at the
    // end, which logs the warning and returns false.
    const MethodInfo* m = c->class_info().method(method);
    if (m && m->arg == ArgKind::object) return c->call(method, MethodArg(argument.get()));
    if (m && m->arg == ArgKind::text) return c->call(method, MethodArg(text));
    return c->call(method);
}

namespace {
// With an argument given, the method must take an object or a text; without, nothing or an object.
bool fits(const MethodInfo* m, bool has_argument) {
    // An object method fits even without an argument and then receives a null object; a text
    // method needs one.
    return m && (m->arg == ArgKind::object || (m->arg == ArgKind::none && !has_argument) ||
                 (m->arg == ArgKind::text && has_argument));
}
}  // namespace

bool FieldCodec<MethodBinding>::read(FieldReader& r, MethodBinding& out) {
    if (r.kind() == FieldReader::Kind::null) {
        out = {};
        return true;
    }
    if (r.kind() != FieldReader::Kind::map)
        return r.fail("expected {\"target\": id, \"method\": name} with an optional \"argument\": id or text");
    std::string target_id;
    std::string method;
    std::string argument_id;  // an object id or a text: which one, the method decides
    bool has_argument = false;
    // Members arrive in key order, so "argument" comes before "method" and "target"; nothing can
    // be resolved until all are read.
    bool ok = r.each_member([&](std::string_view key, FieldReader& v) {
        if (key == "target") {
            if (v.kind() != FieldReader::Kind::text) return v.fail("expected the id of a component or object");
            target_id = v.as_text();
            return true;
        }
        if (key == "method") return FieldCodec<std::string>::read(v, method);
        if (key == "argument") {
            // An explicit null counts as no argument, the same as leaving the key out.
            has_argument = v.kind() != FieldReader::Kind::null;
            return !has_argument || FieldCodec<std::string>::read(v, argument_id);
        }
        return v.fail("unknown key; a binding has target, method and argument");
    });
    if (!ok) return false;
    if (target_id.empty() || method.empty()) return r.fail("a binding needs a \"target\" and a \"method\"");

    Object* object = nullptr;
    Component* component = nullptr;
    if (!r.find_reference(target_id, object, component)) return false;
    if (component) {
        if (!fits(component->class_info().method(method), has_argument))
            return r.fail(log::concat("\"", component->class_name(), "\" has no method \"", method, "\" taking ",
                                      has_argument ? "an object or a text" : "no argument"));
    } else {
        // The first component with a fitting method wins; one whose method has the right name but
        // the wrong argument kind is passed over.
        for (const auto& c : object->components())
            if (fits(c->class_info().method(method), has_argument)) {
                component = c.get();
                break;
            }
        if (!component)
            return r.fail(log::concat("no component on \"", target_id, "\" has a method \"", method, "\" taking ",
                                      has_argument ? "an object or a text" : "no argument"));
    }
    out = {};
    // The method cannot be null here, because fits accepted it above.
    if (component->class_info().method(method)->arg == ArgKind::text) {
        out.text = std::move(argument_id);
    } else if (has_argument) {
        Object* argument = nullptr;
        Component* argument_component = nullptr;
        if (!r.find_reference(argument_id, argument, argument_component)) return false;
        if (!argument) return r.fail(log::concat("\"", argument_id, "\" is a component; expected an object"));
        out.argument = argument;
    }
    out.target = component;
    out.method = std::move(method);
    return true;
}

}  // namespace engine
