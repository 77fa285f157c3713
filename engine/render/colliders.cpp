#include "engine/core/object.h"
#include "engine/render/box_collider.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/ray_intersection.h"

namespace engine {

std::optional<ShapeHit> BoxCollider::intersect(const Ray& ray, float max_distance) const {
    const Vec3 scale = object().world_scale();
    return intersect_box(ray, object().position() + scaled(center, scale), scaled(size, scale), max_distance);
}

void MeshCollider::on_create() {
    if (shared_mesh) return;
    if (const MeshFilter* filter = object().get_component<MeshFilter>()) shared_mesh = filter->mesh;
}

std::optional<ShapeHit> MeshCollider::intersect(const Ray& ray, float max_distance) const {
    if (!shared_mesh) return std::nullopt;
    return intersect_mesh(ray, *shared_mesh, object().position(), object().world_scale(), max_distance);
}

}  // namespace engine
