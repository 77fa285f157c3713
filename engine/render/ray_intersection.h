#pragma once
// Ray versus shape tests in world space, used by the colliders. Shapes are placed by a
// position and a scale (no rotation, as scene objects have none). Hits on edges and corners
// count. A ray that starts inside a box does not hit it.

#include <optional>

#include "engine/math/vector.h"
#include "engine/render/ray.h"

namespace engine {

class Mesh;

// The axis-aligned box of the given world centre and size (negative sizes are taken as
// positive; a size of 0 on one axis makes a flat box that can still be hit). The hit has
// distance <= max_distance; nullopt when the ray misses.
std::optional<ShapeHit> intersect_box(const Ray& ray, Vec3 center, Vec3 size, float max_distance);

// The nearest triangle of mesh, each vertex placed at position + scale * vertex. Both faces of
// a triangle can be hit. The hit's texture_coord is the mesh uv interpolated at the point
// ((0, 0) if the mesh has no uv). nullopt on a miss, a mesh without triangles or a mesh whose
// triangles point outside its vertices.
std::optional<ShapeHit> intersect_mesh(const Ray& ray, const Mesh& mesh, Vec3 position, Vec3 scale,
                                       float max_distance);

}  // namespace engine
