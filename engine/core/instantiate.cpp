// Copying hierarchies: first every object and component with its described fields, then every
// reference that pointed inside the originals is pointed at the copies, then the copies start.
#include <unordered_map>

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace engine {

namespace {
struct CopiedComponent {
    const Component* original;
    Component* copy;
};
}  // namespace

std::vector<Object*> World::copy_hierarchies(const std::vector<const Object*>& originals, Object* parent) {
    if (parent && &parent->world() != this) {
        log::error("World: cannot copy under \"", parent->name(), "\", which is in another world");
        return {};
    }
    RemapTable table;
    std::vector<CopiedComponent> components;
    std::vector<Object*> copies;

    // The originals' hierarchies are listed before anything is made, parents before children
    // in depth-first order, so that copying under an original's own descendant cannot copy
    // the copy.
    struct Node {
        const Object* original;
        std::size_t parent_node;  // index into nodes, or none for a root
    };
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<Node> nodes;
    auto list = [&](auto& self, const Object* o, std::size_t parent_node) -> void {
        std::size_t index = nodes.size();
        nodes.push_back({o, parent_node});
        for (const Object* child : o->children())
            if (!child->pending_destroy()) self(self, child, index);
    };
    for (const Object* o : originals) list(list, o, none);

    // Pass 1: objects, components and field values. No hooks run yet.
    std::vector<Object*> made_objects;
    made_objects.reserve(nodes.size());
    for (const Node& node : nodes) {
        const Object& from = *node.original;
        Object& to = make_object(from.name(), node.parent_node == none ? parent : made_objects[node.parent_node]);
        made_objects.push_back(&to);
        if (node.parent_node == none) copies.push_back(&to);
        to.tag_ = from.tag_;
        to.layer_ = from.layer_;
        to.active_ = from.active_;
        to.local_position_ = from.local_position_;
        to.local_scale_ = from.local_scale_;
        table[&from] = &to;
        for (const auto& c : from.components()) {
            if (c->pending_destroy()) continue;
            const ClassInfo& info = c->class_info();
            std::unique_ptr<Component> made = info.create();
            Component& copy = *made;
            copy.object_ = &to;
            copy.class_info_ = &info;
            copy.enabled_ = c->enabled_;
            for (const FieldInfo& f : info.fields()) f.copy(*c, copy);
            to.components_.push_back(std::move(made));
            note_components_changed();
            table[c.get()] = &copy;
            components.push_back({c.get(), &copy});
        }
    }

    // Pass 2: references into the copied set now lead to the copies.
    for (const CopiedComponent& c : components)
        for (const FieldInfo& f : c.copy->class_info().fields())
            if (f.remap) f.remap(*c.copy, table);

    // Pass 3: the copies start, parents before children.
    for (Object* copy : copies) refresh(*copy);
    return copies;
}

Object* World::instantiate(const Object& original, Object* parent) {
    std::vector<Object*> copies = copy_hierarchies({&original}, parent);
    return copies.empty() ? nullptr : copies.front();
}

std::vector<Object*> World::instantiate_all(const Template& source, Object* parent) {
    return copy_hierarchies(source.roots(), parent);
}

Object* World::instantiate(const Template& source, Object* parent) {
    std::vector<Object*> copies = instantiate_all(source, parent);
    return copies.empty() ? nullptr : copies.front();
}

std::vector<const Object*> Template::roots() const {
    std::vector<const Object*> out;
    for (const auto& o : storage_->objects())
        if (!o->parent()) out.push_back(o.get());
    return out;
}

}  // namespace engine
