/*
 * A small tagged value: the constructor picked by the argument's type sets the kind, and the
 * members that don't belong to that kind keep their defaults. The accessors do not check, so test
 * kind() first; text() on an integer argument is just an empty string.
 */
#pragma once
// The one optional argument of a method called by name (button bindings, host messages,
// delayed calls).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class ArgKind { none, text, object, integer, number, boolean };

std::string_view arg_kind_name(ArgKind kind);

class MethodArg {
public:
    MethodArg() = default;
    MethodArg(std::string text) : kind_(ArgKind::text), text_(std::move(text)) {}
    MethodArg(std::string_view text) : kind_(ArgKind::text), text_(text) {}
    // Without this overload a string literal would convert to bool, not to text. Null becomes
    // empty text.
    MethodArg(const char* text) : kind_(ArgKind::text), text_(text ? text : "") {}
    MethodArg(Object* object) : kind_(ArgKind::object), object_(object) {}
    // A bare nullptr would otherwise be ambiguous between the two pointer overloads; it means an
    // object argument that is null.
    MethodArg(std::nullptr_t) : kind_(ArgKind::object) {}
    MethodArg(std::int32_t value) : kind_(ArgKind::integer), integer_(value) {}
    MethodArg(float value) : kind_(ArgKind::number), number_(value) {}
    MethodArg(bool value) : kind_(ArgKind::boolean), boolean_(value) {}

    ArgKind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    Object* object() const { return object_; }
    std::int32_t integer() const { return integer_; }
    float number() const { return number_; }
    bool boolean() const { return boolean_; }

private:
    ArgKind kind_ = ArgKind::none;
    std::string text_;
    Object* object_ = nullptr;
    std::int32_t integer_ = 0;
    float number_ = 0.0f;
    bool boolean_ = false;
};

}  // namespace engine
