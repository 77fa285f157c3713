/*
 * Stores a mesh's vertices, per-vertex attributes and triangle indices, and raises version_ with
 * each accepted change. Vertices go in first, because the other setters check their input against
 * the current vertex count.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {

namespace {

// Accepts an empty list, which removes the attribute, or exactly one value per vertex. A refused
// list changes neither target nor version: 3 uv for 4 vertices logs an error and returns false.
template <typename T>
bool set_attribute(std::vector<T>& target, std::vector<T> values, std::size_t vertex_count, const char* what,
                   std::uint64_t& version) {
    if (!values.empty() && values.size() != vertex_count) {
        log::error("Mesh: ", values.size(), " ", what, " given for ", vertex_count, " vertices");
        return false;
    }
    target = std::move(values);
    ++version;
    return true;
}

}  // namespace

// Attributes and triangles already stored are not checked against the new count, so set them again
// when it changes.
void Mesh::set_vertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    ++version_;
}

bool Mesh::set_uv(std::vector<Vec2> uv) { return set_attribute(uv_, std::move(uv), vertices_.size(), "uv", version_); }

bool Mesh::set_normals(std::vector<Vec3> normals) {
    return set_attribute(normals_, std::move(normals), vertices_.size(), "normals", version_);
}

bool Mesh::set_tangents(std::vector<Vec4> tangents) {
    return set_attribute(tangents_, std::move(tangents), vertices_.size(), "tangents", version_);
}

bool Mesh::set_triangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        log::error("Mesh: ", triangles.size(), " triangle indices is not a multiple of 3");
        return false;
    }
    // The whole list is checked before anything is stored, so one bad index leaves the old
    // triangles and version as they were.
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) {
            log::error("Mesh: triangle index ", index, " is outside the ", vertices_.size(), " vertices");
            return false;
        }
    }
    triangles_ = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    tangents_.clear();
    triangles_.clear();
    ++version_;
}

// Needed although set_triangles checks its input, because set_vertices may since have shortened
// the vertex list.
bool Mesh::triangles_valid() const {
    for (int index : triangles_) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) return false;
    }
    return true;
}

// Sums the face normals around each vertex, then normalises. With vertices (0, 0, 0), (1, 0, 0),
// (0, 1, 0) the face points to +z; the reverse order flips it. A vertex in no triangle gets a zero
// normal, as do all vertices when an index is out of range.
void Mesh::recalculate_normals() {
    std::vector<Vec3> sums(vertices_.size());
    if (triangles_valid()) {
        for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
            // Unnormalised: its length is twice the area, which weights the sum.
            Vec3 face = cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vec3& n : sums) n = n.normalized();
    normals_ = std::move(sums);
    ++version_;
}

}  // namespace engine
