/*
 * Finds the nearest hit by testing the colliders one after another, shrinking the search distance
 * to the best hit so far.
 */
#include "engine/render/physics.h"

#include "engine/core/world.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float max_distance, std::uint32_t layer_mask) const {
    std::optional<RaycastHit> best;
    float limit = max_distance;
    world_.for_each<Collider>([&](Collider& collider) {
        if (!collider.active_and_enabled()) return;
        const int layer = collider.object().layer();
        // The range test comes first because shifting a 32-bit value by a negative count or by 32
        // or more is undefined.
        if (layer < 0 || layer > 31 || !(layer_mask & (1u << layer))) return;
        std::optional<ShapeHit> shape = collider.intersect(ray, limit);
        // A shape may report a hit exactly at limit, so >= leaves a tie with the earlier collider.
        if (!shape || (best && shape->distance >= best->distance)) return;
        best = RaycastHit{shape->point, shape->distance, shape->normal, shape->texture_coord, shape->triangle_index,
                          Ref<Collider>(&collider)};
        limit = shape->distance;
    });
    return best;
}

}  // namespace engine
