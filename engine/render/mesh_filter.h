#pragma once
// Holds the mesh a MeshRenderer draws (and a MeshCollider picks up when it has none).
// Scene field: mesh (an asset path, or null).

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    static constexpr const char* class_name = "MeshFilter";
    static void describe(ClassBuilder<MeshFilter>& c) { c.field("mesh", &MeshFilter::mesh); }

    // The mesh drawn; may be shared with other filters, copies and colliders.
    AssetPtr<Mesh> mesh;

    // A mesh this filter alone owns, safe to change: made empty when there is none, and copied
    // once from a mesh that came from a file, a template or another object, so that changing
    // it never changes theirs.
    Mesh& editable_mesh() {
        if (!mesh || !owns_mesh_) {
            mesh = mesh ? std::make_shared<Mesh>(*mesh) : std::make_shared<Mesh>();
            owns_mesh_ = true;
        }
        return *mesh;
    }

private:
    bool owns_mesh_ = false;  // not described: a copy of this filter shares, then copies on edit
};

}  // namespace engine
