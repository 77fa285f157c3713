#pragma once
// Rays and what a ray cast reports.
//
// Conventions: world x grows to the right, y upward, and cameras look along +z, so a larger z
// is farther away. Screen rays start on the camera's near plane and point along +z.

#include "engine/math/vector.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 point_at(float distance) const { return origin + direction * distance; }
};

// Where a ray met a shape.
struct ShapeHit {
    Vec3 point;
    float distance = 0.0f;           // from the ray origin, in world units
    Vec3 normal;                     // unit length, facing the ray
    Vec2 texture_coord;              // mesh uv interpolated at the point; (0, 0) for boxes
    Vec3 barycentric;                // weights of the triangle's three vertices; zero for boxes
    int triangle_index = -1;         // which triangle of the mesh; -1 for boxes
};

}  // namespace engine
