/*
 * Places box and mesh shapes in the world for the ray tests. Position and world scale are read
 * from the object at each call, so a moved object needs no refresh here.
 */
#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/box_collider.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/ray_intersection.h"

namespace engine {

std::optional<ShapeHit> BoxCollider::intersect(const Ray& ray, float max_distance) const {
    const Vec3 scale = object().world_scale();
    // The offset is scaled along with the size: a center of (1, 0, 0) under scale 2 lies 2 units
    // from the object.
    return intersect_box(ray, object().position() + scaled(center, scale), scaled(size, scale), max_distance);
}

Vec3 BoxCollider::world_centre() const { return object().position() + scaled(center, object().world_scale()); }

void MeshCollider::on_create() {
    // A mesh that is already set wins. Otherwise the filter's mesh is taken once, here, so a later
    // change of filter->mesh is not followed.
    if (shared_mesh) return;
    if (const MeshFilter* filter = object().get_component<MeshFilter>()) shared_mesh = filter->mesh;
}

std::optional<ShapeHit> MeshCollider::intersect(const Ray& ray, float max_distance) const {
    if (!shared_mesh) return std::nullopt;
    return intersect_mesh(ray, *shared_mesh, object().position(), object().world_scale(), max_distance);
}

Vec3 MeshCollider::world_centre() const {
    if (!shared_mesh || shared_mesh->vertices().empty()) return object().position();
    // Starts from a real vertex, since starting from zero would pull the origin into the bounds.
    Vec3 lo = shared_mesh->vertices().front(), hi = lo;
    for (const Vec3& v : shared_mesh->vertices()) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return object().position() + scaled((lo + hi) * 0.5f, object().world_scale());
}

}  // namespace engine
