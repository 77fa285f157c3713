#pragma once
// How each kind of described field is read from a scene file and how references inside it are
// redirected when a hierarchy is copied. Supported: bool, int32, uint8, float, std::string,
// Vec2, Vec3, Vec4, Color, Color32, enums (by number, or by name when names are given),
// std::vector of any of these, Ref<Object>, Ref<SomeComponent>, and AssetPtr<SomeAsset>
// (Template included). Authored forms are listed in engine/core/README.md.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Component;
class Object;

// First live component on `object` that `matches` accepts, or null. (Defined in object.cpp so
// this header does not need the whole Object.)
Component* find_component_on(Object& object, bool (*matches)(const Component*));

// Reads a list of min_count..max_count (at most 4) numbers into out.
bool read_number_list(FieldReader& r, float* out, std::size_t min_count, std::size_t max_count,
                      std::string_view what);
// "#RRGGBB" or "#RRGGBBAA" into bytes; false when malformed.
bool parse_hex_color(std::string_view text, Color32& out);

template <typename V> struct FieldCodec;  // no codec: not a kind a field can have

// True for field types that can hold references into a copied hierarchy.
template <typename V> struct holds_refs : std::false_type {};
template <typename T> struct holds_refs<Ref<T>> : std::true_type {};
template <typename V> struct holds_refs<std::vector<V>> : holds_refs<V> {};

template <> struct FieldCodec<bool> {
    static bool read(FieldReader& r, bool& out) {
        if (r.kind() != FieldReader::Kind::boolean) return r.fail("expected true or false");
        out = r.as_bool();
        return true;
    }
};

template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> {
    static bool read(FieldReader& r, I& out) {
        if (r.kind() != FieldReader::Kind::integer) return r.fail("expected a whole number");
        std::int64_t v = r.as_integer();
        if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
            return r.fail(log::concat("expected a whole number from ", +std::numeric_limits<I>::min(), " to ",
                                      +std::numeric_limits<I>::max()));
        out = static_cast<I>(v);
        return true;
    }
};

template <> struct FieldCodec<float> {
    static bool read(FieldReader& r, float& out) {
        if (r.kind() != FieldReader::Kind::integer && r.kind() != FieldReader::Kind::number)
            return r.fail("expected a number");
        double v = r.as_number();
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return r.fail("number out of range");
        out = static_cast<float>(v);
        return true;
    }
};

template <> struct FieldCodec<std::string> {
    static bool read(FieldReader& r, std::string& out) {
        if (r.kind() != FieldReader::Kind::text) return r.fail("expected a text");
        out = r.as_text();
        return true;
    }
};

template <> struct FieldCodec<Vec2> {
    static bool read(FieldReader& r, Vec2& out) {
        float v[2];
        if (!read_number_list(r, v, 2, 2, "a list of 2 numbers [x, y]")) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <> struct FieldCodec<Vec3> {
    static bool read(FieldReader& r, Vec3& out) {
        float v[3];
        if (!read_number_list(r, v, 3, 3, "a list of 3 numbers [x, y, z]")) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <> struct FieldCodec<Vec4> {
    static bool read(FieldReader& r, Vec4& out) {
        float v[4];
        if (!read_number_list(r, v, 4, 4, "a list of 4 numbers [x, y, z, w]")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

// [r, g, b] or [r, g, b, a] floats (alpha defaults to 1), or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> {
    static bool read(FieldReader& r, Color& out) {
        if (r.kind() == FieldReader::Kind::text) {
            Color32 c;
            if (!parse_hex_color(r.as_text(), c)) return r.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            out = to_color(c);
            return true;
        }
        float v[4] = {0, 0, 0, 1};
        if (!read_number_list(r, v, 3, 4, "a colour [r, g, b, a] of numbers 0..1 or \"#RRGGBBAA\"")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

// [r, g, b] or [r, g, b, a] whole numbers 0..255 (alpha defaults to 255), or "#RRGGBB(AA)".
template <> struct FieldCodec<Color32> {
    static bool read(FieldReader& r, Color32& out) {
        if (r.kind() == FieldReader::Kind::text) {
            if (!parse_hex_color(r.as_text(), out)) return r.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return true;
        }
        const std::string_view what = "a colour [r, g, b, a] of whole numbers 0..255 or \"#RRGGBBAA\"";
        if (r.kind() != FieldReader::Kind::list || r.size() < 3 || r.size() > 4) return r.fail(log::concat("expected ", what));
        std::uint8_t v[4] = {0, 0, 0, 255};
        std::size_t i = 0;
        bool ok = r.each([&](FieldReader& e) { return FieldCodec<std::uint8_t>::read(e, v[i++]); });
        if (!ok) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

// Enums without names: their number.
template <typename E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static bool read(FieldReader& r, E& out) {
        std::underlying_type_t<E> v{};
        if (!FieldCodec<std::underlying_type_t<E>>::read(r, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
};

template <typename V> struct FieldCodec<std::vector<V>> {
    static bool read(FieldReader& r, std::vector<V>& out) {
        if (r.kind() != FieldReader::Kind::list) return r.fail("expected a list [ ... ]");
        std::vector<V> values;
        values.reserve(r.size());
        bool ok = r.each([&](FieldReader& e) {
            values.emplace_back();
            return FieldCodec<V>::read(e, values.back());
        });
        if (!ok) return false;
        out = std::move(values);
        return true;
    }
    static void remap(std::vector<V>& values, const RemapTable& table) {
        if constexpr (holds_refs<V>::value)
            for (V& v : values) FieldCodec<V>::remap(v, table);
    }
};

// The "id" of an object or a component in the same file, or null.
// Ref<Object>: the id must name an object. Ref<SomeComponent>: a component id of that class,
// or an object id whose first component of that class is taken.
template <typename T> struct FieldCodec<Ref<T>> {
    static bool read(FieldReader& r, Ref<T>& out) {
        if (r.kind() == FieldReader::Kind::null) {
            out = nullptr;
            return true;
        }
        if (r.kind() != FieldReader::Kind::text) return r.fail("expected the id of an object or component in this file, or null");
        std::string id = r.as_text();
        Object* object = nullptr;
        Component* component = nullptr;
        if (!r.find_reference(id, object, component)) return false;
        if constexpr (std::is_same_v<T, Object>) {
            if (!object) return r.fail(log::concat("\"", id, "\" is a component; expected an object"));
            out = object;
        } else {
            T* target = nullptr;
            if (component) {
                target = dynamic_cast<T*>(component);
                if (!target) return r.fail(log::concat("component \"", id, "\" is not of the class this field wants"));
            } else {
                Component* found = find_component_on(*object, [](const Component* c) {
                    return dynamic_cast<const T*>(c) != nullptr;
                });
                if (!found) return r.fail(log::concat("object \"", id, "\" has no component of the class this field wants"));
                target = dynamic_cast<T*>(found);
            }
            out = target;
        }
        return true;
    }
    static void remap(Ref<T>& ref, const RemapTable& table) { ref = ref.remapped(table); }
};

// An asset path ("Drawings/1/3", "templates/MainMenu") or null. A path that does not load
// leaves the field empty; the resolver logs why, and the file still loads.
template <typename A>
    requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<A>> {
    static bool read(FieldReader& r, std::shared_ptr<A>& out) {
        if (r.kind() == FieldReader::Kind::null) {
            out = nullptr;
            return true;
        }
        if (r.kind() != FieldReader::Kind::text) return r.fail("expected an asset path, or null");
        std::string path = r.as_text();
        AssetResolver* assets = r.assets();
        if (!assets) {
            log::warning("Scene: no asset loader installed; \"", path, "\" left empty");
            out = nullptr;
            return true;
        }
        std::shared_ptr<Asset> loaded = assets->load(path, type_id<A>());
        out = std::dynamic_pointer_cast<A>(loaded);
        if (loaded && !out) return r.fail(log::concat("\"", path, "\" is not the kind of asset this field wants"));
        return true;
    }
};

}  // namespace engine
