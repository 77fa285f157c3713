#pragma once
// One authored value of a scene file, as the field codecs see it. The scene file reader
// implements it over JSON; every reader knows its place in the file, so a codec only says
// what is wrong (fail) and the reader reports where.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AssetResolver;
class Component;
class Object;

class FieldReader {
public:
    enum class Kind { null, boolean, integer, number, text, list, map };

    virtual ~FieldReader() = default;

    virtual Kind kind() const = 0;
    virtual bool as_bool() const = 0;             // kind() == boolean
    virtual std::int64_t as_integer() const = 0;  // kind() == integer
    virtual double as_number() const = 0;         // kind() == integer or number
    virtual std::string as_text() const = 0;      // kind() == text
    virtual std::size_t size() const = 0;         // kind() == list: element count

    // Visits the list's elements in order, each with its own place; stops at the first false.
    // Returns false when a visit returned false.
    virtual bool each(const std::function<bool(FieldReader& element)>& visit) = 0;

    // Visits a map's members in key order, each with its own place; stops at the first false.
    virtual bool each_member(const std::function<bool(std::string_view key, FieldReader& value)>& visit) = 0;

    // Records why this value is wrong; the file then loads nothing. Always returns false so a
    // codec can `return r.fail("...")`.
    virtual bool fail(std::string_view why) = 0;

    // Looks up an "id" given to an object or a component in the same file. Exactly one of
    // object / component is set on success; on failure the reader has already failed.
    virtual bool find_reference(std::string_view id, Object*& object, Component*& component) = 0;

    // The asset resolver scene files load through; null when none is installed.
    virtual AssetResolver* assets() = 0;
};

}  // namespace engine
