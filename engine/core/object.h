#pragma once
// A scene object: name, tag, layer, active flag, a transform (position and scale, no
// rotation), components and children. Objects are owned by their World and made with
// World::create_object / World::instantiate; hold Ref<Object> to keep a link to one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class World;

class Object : public Trackable {
public:
    ~Object() override;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    // "" when untagged.
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    // 0..31; returns false and logs a warning for anything else (the layer stays).
    bool set_layer(int layer);

    // The object's own flag.
    bool active_self() const { return active_; }
    // Its own flag and every ancestor's.
    bool active_in_hierarchy() const;
    // Runs on_create / on_enable / on_disable down the hierarchy as the effective state changes.
    void set_active(bool active);

    // destroy() was asked for on it or an ancestor; gone at the end of the frame. Lookups skip
    // such objects.
    bool pending_destroy() const { return pending_destroy_; }
    // Destroys the object and its children at the end of the frame.
    void destroy();

    // Survive scene loads. Applies to the object's whole root hierarchy (a child cannot
    // outlive its parent).
    void keep_across_loads();
    bool kept_across_loads() const;

    // Transform. World values combine the parents' positions and scales.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s);
    Vec3 position() const;
    void set_position(Vec3 world_position);
    Vec3 world_scale() const;

    Object* parent() const { return parent_; }
    // Moves the object under `parent` (null: to the root), at the end of its children. With
    // keep_world_position the world position and scale stay; otherwise the local ones do.
    // Returns false and logs an error when parent is the object itself, one of its
    // descendants, or in another world.
    bool set_parent(Object* parent, bool keep_world_position = true);
    const std::vector<Object*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // Position among the parent's children (or among the roots: unspecified), 0-based.
    std::size_t sibling_index() const;
    // A descendant by path of names, "Panel/Buttons/Play" (first match at each level,
    // inactive ones included); null when missing.
    Object* find_child(std::string_view path) const;
    Object& root();
    bool is_descendant_of(const Object& ancestor) const;

    // Components. Adding to an active object in a running world runs on_create (and
    // on_enable) before add_component returns.
    template <typename T> T& add_component() { return static_cast<T&>(add_component(engine::class_info<T>())); }
    Component& add_component(const ClassInfo& info);

    // First / all components of class T (or derived), skipping destroyed ones; null / empty
    // when none.
    template <typename T> T* get_component() const {
        for (const auto& c : components_)
            if (!c->pending_destroy_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->pending_destroy_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    // Stops at the first match: a UI root asks for its camera, its first child, every frame.
    template <typename T> T* get_component_in_children(bool include_inactive = false) const {
        T* found = nullptr;
        find_in_children(include_inactive, [&](Component* c) { return (found = dynamic_cast<T*>(c)) != nullptr; });
        return found;
    }
    template <typename T> std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(include_inactive, [&](Component* c) {
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        });
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the described `method` on every component of this object that describes it with a
    // fitting argument. Returns false and logs a warning when none does.
    bool send_message(std::string_view method, const MethodArg& arg = {});

private:
    friend class World;
    Object(World& world, std::string name);

    template <typename F> void collect_in_children(bool include_inactive, F&& f) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        if (pending_destroy_) return;
        for (const auto& c : components_)
            if (!c->pending_destroy_) f(c.get());
        for (Object* child : children_) child->collect_in_children(include_inactive, f);
    }
    // The same walk, ended by the first component for which `f` returns true.
    template <typename F> bool find_in_children(bool include_inactive, F&& f) const {
        if (!include_inactive && !active_in_hierarchy()) return false;
        if (pending_destroy_) return false;
        for (const auto& c : components_)
            if (!c->pending_destroy_ && f(c.get())) return true;
        for (Object* child : children_)
            if (child->find_in_children(include_inactive, f)) return true;
        return false;
    }

    World* world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_ = true;
    bool keep_ = false;
    bool pending_destroy_ = false;
    Vec3 local_position_{};
    Vec3 local_scale_{1.0f, 1.0f, 1.0f};
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
