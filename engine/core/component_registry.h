#pragma once
// Component classes by name, for scene files ("Camera", "Pigmora", "GameManager").
//
// Registration is explicit, because a static library's self-registering globals are dropped by
// the linker when nothing else references them. Each library offers one function that adds
// its classes, and the program calls them before it loads a scene:
//
//   void register_render_components(engine::ComponentRegistry& r) {
//       r.add<Camera>();
//       r.add<MeshRenderer>();
//   }
//   register_render_components(engine::component_registry());

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/class_info.h"

namespace engine {

class ComponentRegistry {
public:
    // Adds C under C::class_name. Adding the same class again is harmless.
    template <typename C> bool add() { return add(class_info<C>()); }
    // Returns false and logs an error when another class already has that name.
    bool add(const ClassInfo& info);
    // Null when no class of that name was added.
    const ClassInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, const ClassInfo*> by_name_;
};

// The process's registry, read by scene files.
ComponentRegistry& component_registry();

}  // namespace engine
