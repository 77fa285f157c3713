/*
 * Words each argument kind as a phrase that completes a log message, such as: no component has a
 * method "Open" taking a text.
 */
#include "engine/core/method_arg.h"

namespace engine {

std::string_view arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "no argument";
        case ArgKind::text: return "a text";
        case ArgKind::object: return "an object";
        case ArgKind::integer: return "a whole number";
        case ArgKind::number: return "a number";
        case ArgKind::boolean: return "true or false";
    }
    return "?";
}

}  // namespace engine
