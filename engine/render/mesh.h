#pragma once
// Triangle mesh: per-vertex positions, texture coordinates, normals and tangents, and a list
// of triangles as triples of vertex indices. Meshes are shared between a filter (what is
// drawn) and a collider (what rays hit), hence an Asset.

#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/vector.h"

namespace engine {

class Mesh : public Asset {
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    // Three vertex indices per triangle, in order.
    const std::vector<int>& triangles() const { return triangles_; }

    void set_vertices(std::vector<Vec3> vertices);
    // Per-vertex lists; a list whose length differs from the vertex count is refused with an
    // error logged. An empty list removes that attribute.
    bool set_uv(std::vector<Vec2> uv);
    bool set_normals(std::vector<Vec3> normals);
    bool set_tangents(std::vector<Vec4> tangents);
    // Refused, with an error logged, when the count is not a multiple of 3 or an index is
    // outside the vertex list.
    bool set_triangles(std::vector<int> triangles);

    // Removes every vertex, attribute and triangle.
    void clear();
    // Normals from the triangles: each vertex gets the normalised sum of the normals of the
    // triangles using it (weighted by their area). Vertices no triangle uses get (0, 0, 0).
    void recalculate_normals();

    // Counts every change, so colliders and caches know when to refresh.
    std::uint64_t version() const { return version_; }

    // True when every triangle index points at a vertex (always, unless vertices shrank after
    // the triangles were set).
    bool triangles_valid() const;

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<int> triangles_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
