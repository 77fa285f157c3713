#pragma once
// The base of shapes that rays can hit (BoxCollider, MeshCollider). A collider takes part in
// ray casts while it is enabled and its object is active; its layer is its object's layer.
// Scene key "enabled" (on every component) switches it.

#include <optional>

#include "engine/core/component.h"
#include "engine/render/ray.h"

namespace engine {

class Collider : public Component {
public:
    // Where ray meets the shape within max_distance, in world space; nullopt on a miss.
    // Ignores the enabled flag (Physics checks it).
    virtual std::optional<ShapeHit> intersect(const Ray& ray, float max_distance) const = 0;
    // The middle of the shape's bounds in world space (where a scripted tap aims); the object's
    // position for a shape with nothing in it.
    virtual Vec3 world_centre() const = 0;
};

}  // namespace engine
