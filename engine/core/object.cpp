/*
 * Keeps a scene object's place in the tree, its transform, its active state and its components.
 * Only local values are stored; world position, world scale and effective activity are worked out
 * by walking up parent_ at each query, so a change to a parent needs no update of its children.
 * Changes that can show are reported to the World through note_change, and switching or moving an
 * object also calls note_lookables_changed. Lifecycle hooks, component attachment and destruction
 * are handed to the World.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// A zero scale cannot be divided out; the local value keeps 0 on that axis.
float divide_or_zero(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
Vec3 divided(Vec3 a, Vec3 b) { return {divide_or_zero(a.x, b.x), divide_or_zero(a.y, b.y), divide_or_zero(a.z, b.z)}; }
}  // namespace

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warning("Object \"", name_, "\": layer ", layer, " is outside 0..31; it stays ", layer_);
        return false;
    }
    if (layer_ != layer) world_->note_change();
    layer_ = layer;
    return true;
}

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// The flag is written and the lookup lists are marked out of date before refresh, because hooks
// run from there may search the world and must find the new state.
void Object::set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    world_->note_change();
    world_->note_lookables_changed();
    world_->refresh(*this);
}

void Object::destroy() { world_->destroy(*this); }

// The flag is stored on the root of the moment, and kept_across_loads reads the present root's, so
// a later move under another root can change the answer.
void Object::keep_across_loads() { root().keep_ = true; }

bool Object::kept_across_loads() const {
    const Object* r = this;
    while (r->parent_) r = r->parent_;
    return r->keep_;
}

// The parent's scale stretches the offset, the object's own scale does not: a parent at x 10 with
// scale 2 puts local x 3 at 16.
Vec3 Object::position() const {
    if (!parent_) return local_position_;
    return parent_->position() + scaled(parent_->world_scale(), local_position_);
}

void Object::set_local_position(Vec3 p) {
    if (p == local_position_) return;  // the same value every frame must not keep frames coming
    local_position_ = p;
    world_->note_change();
}

void Object::set_local_scale(Vec3 s) {
    if (s == local_scale_) return;
    local_scale_ = s;
    world_->note_change();
}

void Object::set_position(Vec3 world_position) {
    if (!parent_) {
        set_local_position(world_position);
        return;
    }
    // Undoes position(): world x 16 under a parent at 10 with scale 2 gives (16 - 10) / 2 = 3. On
    // an axis where the parent's scale is 0 the object lands on the parent's position.
    set_local_position(divided(world_position - parent_->position(), parent_->world_scale()));
}

Vec3 Object::world_scale() const {
    if (!parent_) return local_scale_;
    return scaled(parent_->world_scale(), local_scale_);
}

bool Object::set_parent(Object* parent, bool keep_world_position) {
    if (parent == parent_) return true;
    if (parent) {
        if (parent->world_ != world_) {
            log::error("Object \"", name_, "\": cannot move under \"", parent->name_, "\" of another world");
            return false;
        }
        // A cycle would keep every walk along parent_ from ending.
        if (parent == this || parent->is_descendant_of(*this)) {
            log::error("Object \"", name_, "\": cannot move under itself or its own child \"", parent->name_, "\"");
            return false;
        }
    }
    // Both world values are read while parent_ is still the old one, since they are computed
    // through it.
    Vec3 world_position = position();
    Vec3 scale = world_scale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    world_->note_change();
    world_->note_lookables_changed();
    if (keep_world_position) {
        // A world scale of 6 under a parent of scale 2 becomes a local 3.
        local_scale_ = parent_ ? divided(scale, parent_->world_scale()) : scale;
        set_position(world_position);
    }
    // A parent already marked for destruction takes its new child along at the end of the frame.
    if (parent_ && parent_->pending_destroy_) world_->destroy(*this);
    world_->refresh(*this);
    return true;
}

std::size_t Object::sibling_index() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

// There is no backtracking: with two children named "Panel", only the first one not being
// destroyed is searched for the rest of the path.
Object* Object::find_child(std::string_view path) const {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
        return nullptr;
    const Object* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Object* next = nullptr;
        for (const Object* c : at->children_)
            if (c->name_ == name && !c->pending_destroy_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Object*>(at);
}

Object& Object::root() {
    Object* r = this;
    while (r->parent_) r = r->parent_;
    return *r;
}

// An object does not count as its own descendant, so set_parent tests for itself separately.
bool Object::is_descendant_of(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& Object::add_component(const ClassInfo& info) { return world_->attach(*this, info.create(), info); }

bool Object::send_message(std::string_view method, const MethodArg& arg) {
    bool delivered = false;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->pending_destroy_) continue;
        const MethodInfo* m = c->class_info().method(method);
        // The argument kind must match exactly; a method of that name taking another kind is
        // passed over.
        if (m && m->arg == arg.kind()) {
            c->call(method, arg);
            delivered = true;
        }
    }
    if (!delivered)
        log::warning("Object \"", name_, "\": no component has a method \"", method, "\" taking ",
                     arg_kind_name(arg.kind()));
    return delivered;
}

Component* find_component_on(Object& object, bool (*matches)(const Component*)) {
    for (const auto& c : object.components())
        if (!c->pending_destroy() && matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
