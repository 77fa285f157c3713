/*
 * Maps class names to ClassInfo pointers, with a mutex held during each add, lookup and listing.
 * Only pointers are stored, so a description must outlive its entry.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

bool ComponentRegistry::add(const ClassInfo& info) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = by_name_.emplace(info.name(), &info);
    // emplace leaves an existing entry alone. Comparing addresses recognises a repeated add, since
    // class_info<C>() returns the same static object each time.
    if (inserted || it->second == &info) return true;
    log::error("Components: two classes are named \"", info.name(), "\"; the first one stays");
    return false;
}

const ClassInfo* ComponentRegistry::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_) out.push_back(name);
    // The map's order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

ComponentRegistry& component_registry() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
