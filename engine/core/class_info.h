#pragma once
// Reflection-lite: what a component class tells the engine about itself.
//
// Each component class has ONE static describe, and a class_name:
//
//   class Spinner : public engine::Component {
//   public:
//       static constexpr const char* class_name = "Spinner";
//       static void describe(engine::ClassBuilder<Spinner>& c) {
//           c.field("speed", &Spinner::speed);
//           c.method("Reverse", &Spinner::Reverse);
//       }
//       float speed = 1.0f;
//       void Reverse() { speed = -speed; }
//   };
//
// The description serves scene files (fields by name), copying (described fields are copied,
// references in them remapped), and calls by name (buttons, delayed calls, host messages):
// a method that is not described cannot be called by name. Fields that are not described are
// neither authored nor copied; a copy starts them from the class's own initial values.
//
// A class that extends another component class lists the base's fields too, by calling a
// template describe of the base: `template <class C> static void describe(ClassBuilder<C>& c)`.

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/method_arg.h"
#include "engine/core/type_id.h"

namespace engine {


struct FieldInfo {
    std::string name;
    // Reads the authored value into the component; false after r.fail(...).
    std::function<bool(Component&, FieldReader&)> read;
    // to.field = from.field (both of the described class).
    std::function<void(const Component& from, Component& to)> copy;
    // Redirects references into a copied hierarchy; empty for fields without references.
    std::function<void(Component&, const RemapTable&)> remap;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const MethodArg&)> call;
};

class ClassInfo {
public:
    ClassInfo(std::string name, TypeId type, std::unique_ptr<Component> (*create)())
        : name_(std::move(name)), type_(type), create_(create) {}

    const std::string& name() const { return name_; }
    TypeId type() const { return type_; }
    // A new, unattached component of this class with its initial values.
    std::unique_ptr<Component> create() const { return create_(); }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    // Null when not described.
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;

    void add_field(FieldInfo field);
    void add_method(MethodInfo method);

private:
    std::string name_;
    TypeId type_;
    std::unique_ptr<Component> (*create_)();
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

template <typename E> struct EnumName {
    const char* name;
    E value;
};

namespace detail {
template <typename A> struct ArgTraits;
template <> struct ArgTraits<void> { static constexpr ArgKind kind = ArgKind::none; };
template <> struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::text;
    static std::string get(const MethodArg& a) { return a.text(); }
};
template <> struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <> struct ArgTraits<std::string_view> {
    static constexpr ArgKind kind = ArgKind::text;
    static std::string_view get(const MethodArg& a) { return a.text(); }
};
template <> struct ArgTraits<Object*> {
    static constexpr ArgKind kind = ArgKind::object;
    static Object* get(const MethodArg& a) { return a.object(); }
};
template <> struct ArgTraits<std::int32_t> {
    static constexpr ArgKind kind = ArgKind::integer;
    static std::int32_t get(const MethodArg& a) { return a.integer(); }
};
template <> struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::number;
    static float get(const MethodArg& a) { return a.number(); }
};
template <> struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::boolean;
    static bool get(const MethodArg& a) { return a.boolean(); }
};
}  // namespace detail

template <typename C> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A field of C (or of a component base of C).
    template <typename V, typename Owner>
        requires std::is_base_of_v<Owner, C>
    ClassBuilder& field(std::string name, V Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, FieldReader& r) { return FieldCodec<V>::read(r, static_cast<C&>(c).*member); };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
        };
        if constexpr (holds_refs<V>::value)
            f.remap = [member](Component& c, const RemapTable& t) { FieldCodec<V>::remap(static_cast<C&>(c).*member, t); };
        info_.add_field(std::move(f));
        return *this;
    }

    // An enum field authored by name (or by number).
    template <typename E, typename Owner>
        requires(std::is_enum_v<E> && std::is_base_of_v<Owner, C>)
    ClassBuilder& field(std::string name, E Owner::*member, std::initializer_list<EnumName<E>> names) {
        return field(std::move(name), member, std::span<const EnumName<E>>(names.begin(), names.size()));
    }
    // The same with a name table kept beside the enum, so every field of that enum reads it.
    template <typename E, typename Owner>
        requires(std::is_enum_v<E> && std::is_base_of_v<Owner, C>)
    ClassBuilder& field(std::string name, E Owner::*member, std::span<const EnumName<E>> names) {
        std::vector<EnumName<E>> table(names.begin(), names.end());
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member, table](Component& c, FieldReader& r) {
            E& out = static_cast<C&>(c).*member;
            if (r.kind() == FieldReader::Kind::text) {
                std::string text = r.as_text();
                for (const EnumName<E>& n : table)
                    if (text == n.name) {
                        out = n.value;
                        return true;
                    }
                std::string known;
                for (const EnumName<E>& n : table) known += (known.empty() ? "" : ", ") + std::string(n.name);
                return r.fail(log::concat("unknown name \"", text, "\"; expected one of ", known));
            }
            return FieldCodec<E>::read(r, out);
        };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
        };
        info_.add_field(std::move(f));
        return *this;
    }

    // A method callable by name: no argument, or one of std::string / const std::string& /
    // std::string_view, Object*, int32_t, float, bool. Results are discarded.
    template <typename R, typename Owner>
        requires std::is_base_of_v<Owner, C>
    ClassBuilder& method(std::string name, R (Owner::*fn)()) {
        add(std::move(name), ArgKind::none, [fn](Component& c, const MethodArg&) { (static_cast<C&>(c).*fn)(); });
        return *this;
    }
    template <typename R, typename Owner, typename A>
        requires std::is_base_of_v<Owner, C>
    ClassBuilder& method(std::string name, R (Owner::*fn)(A)) {
        add(std::move(name), detail::ArgTraits<A>::kind,
            [fn](Component& c, const MethodArg& a) { (static_cast<C&>(c).*fn)(detail::ArgTraits<A>::get(a)); });
        return *this;
    }

private:
    void add(std::string name, ArgKind kind, std::function<void(Component&, const MethodArg&)> call) {
        info_.add_method(MethodInfo{std::move(name), kind, std::move(call)});
    }
    ClassInfo& info_;
};

// The description of C, built once from C::describe.
template <typename C> const ClassInfo& class_info() {
    static const ClassInfo info = [] {
        ClassInfo i(C::class_name, type_id<C>(), []() -> std::unique_ptr<Component> { return std::make_unique<C>(); });
        ClassBuilder<C> builder(i);
        C::describe(builder);
        return i;
    }();
    return info;
}

}  // namespace engine
