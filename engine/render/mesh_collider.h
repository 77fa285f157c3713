#pragma once
// The triangles of a mesh, placed like the object (world position and scale). Hits report
// the mesh's texture coordinate at the point. Without a mesh of its own it takes its
// object's MeshFilter mesh when it is created.
// Scene field: sharedMesh (an asset path, or null).

#include "engine/core/class_info.h"
#include "engine/render/collider.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    static constexpr const char* class_name = "MeshCollider";
    static void describe(ClassBuilder<MeshCollider>& c) { c.field("sharedMesh", &MeshCollider::shared_mesh); }

    AssetPtr<Mesh> shared_mesh;

    std::optional<ShapeHit> intersect(const Ray& ray, float max_distance) const override;
    Vec3 world_centre() const override;

protected:
    void on_create() override;
};

}  // namespace engine
