#pragma once
// Ray casts against the colliders of a World; a service on the World:
//
//   if (auto hit = world.service<Physics>()->raycast(camera.screen_point_to_ray(p), inf, mask))
//       paint_at(hit->texture_coord);
//
// A collider takes part while it is enabled, its object is active in the hierarchy and not
// being destroyed, and its object's layer is in the mask.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/ref.h"
#include "engine/render/collider.h"
#include "engine/render/ray.h"

namespace engine {

class World;

// What a ray cast hit.
struct RaycastHit {
    Vec3 point;
    float distance = 0.0f;  // from the ray's origin
    Vec3 normal;
    Vec2 texture_coord;     // mesh colliders: the uv at the point; (0, 0) for boxes
    int triangle_index = -1;
    Ref<Collider> collider;  // empty once the collider is destroyed
};

inline constexpr std::uint32_t all_layers = 0xFFFFFFFFu;

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}

    // The nearest hit within max_distance among the colliders on layers in layer_mask (bit n
    // = layer n); equally near hits go to the collider created first. nullopt on a miss.
    std::optional<RaycastHit> raycast(const Ray& ray, float max_distance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layer_mask = all_layers) const;

private:
    World& world_;
};

}  // namespace engine
