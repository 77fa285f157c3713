/*
 * Intersects a ray with a box by narrowing one interval of ray distances axis by axis, and with a
 * mesh by solving each triangle for a distance and two weights. The arithmetic runs in double and
 * only the results are narrowed to float. Distances count in lengths of the ray's direction, so
 * they are world units only while that direction has unit length.
 */
#include "engine/render/ray_intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh.h"

namespace engine {

namespace {

// Double precision so that hits on a large canvas quad land on the right texel and corner
// hits are not lost to rounding.
struct D3 {
    double x, y, z;
};
D3 to_d(Vec3 v) { return {v.x, v.y, v.z}; }
D3 sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 cross_d(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot_d(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

std::optional<ShapeHit> intersect_box(const Ray& ray, Vec3 center, Vec3 size, float max_distance) {
    const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const double c[3] = {center.x, center.y, center.z};
    // Half extents; fabs keeps lo <= hi for a negative size, which the parallel test below relies
    // on.
    const double h[3] = {std::fabs(size.x) * 0.5, std::fabs(size.y) * 0.5, std::fabs(size.z) * 0.5};
    double t_near = -std::numeric_limits<double>::infinity();
    double t_far = std::numeric_limits<double>::infinity();
    int near_axis = -1;
    double near_sign = 0.0;
    for (int i = 0; i < 3; ++i) {
        double lo = c[i] - h[i], hi = c[i] + h[i];
        // A ray parallel to these two faces stays between them or misses. Dividing by zero instead
        // would give NaN for an origin lying on a face.
        if (d[i] == 0.0) {
            if (o[i] < lo || o[i] > hi) return std::nullopt;
            continue;
        }
        double t0 = (lo - o[i]) / d[i], t1 = (hi - o[i]) / d[i];
        // The face the ray enters through is the one facing against its direction.
        double sign = d[i] > 0.0 ? -1.0 : 1.0;
        if (t0 > t1) std::swap(t0, t1);
        // For a box spanning 2 to 4 on z, a ray from the origin along +z through its middle skips
        // x and y and gets t0 = 2, t1 = 4 here, so it enters at 2 with normal (0, 0, -1).
        if (t0 > t_near) {
            t_near = t0;
            near_axis = i;
            near_sign = sign;
        }
        t_far = std::min(t_far, t1);
        // Equality goes on, which keeps flat boxes (t0 == t1) and rays that just touch an edge.
        if (t_near > t_far) return std::nullopt;
    }
    // near_axis is still -1 for a zero direction, and t_near is negative when the origin is inside
    // the box or past it.
    if (near_axis < 0 || t_near < 0.0 || t_near > max_distance) return std::nullopt;
    ShapeHit hit;
    hit.distance = static_cast<float>(t_near);
    hit.point = {static_cast<float>(o[0] + d[0] * t_near), static_cast<float>(o[1] + d[1] * t_near),
                 static_cast<float>(o[2] + d[2] * t_near)};
    float n[3] = {0.0f, 0.0f, 0.0f};
    n[near_axis] = static_cast<float>(near_sign);
    hit.normal = {n[0], n[1], n[2]};
    return hit;
}

std::optional<ShapeHit> intersect_mesh(const Ray& ray, const Mesh& mesh, Vec3 position, Vec3 scale,
                                       float max_distance) {
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    // The vertex and uv lookups below are unchecked, so a mesh with stray indices must stop here.
    if (triangles.empty() || !mesh.triangles_valid()) return std::nullopt;
    const auto& uv = mesh.uv();
    const bool has_uv = uv.size() == vertices.size();
    auto place = [&](int i) { return to_d(position + scaled(vertices[static_cast<std::size_t>(i)], scale)); };

    const D3 origin = to_d(ray.origin), dir = to_d(ray.direction);
    constexpr double edge_tolerance = 1e-9;
    std::optional<ShapeHit> best;
    double best_t = static_cast<double>(max_distance);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        D3 a = place(triangles[t]), b = place(triangles[t + 1]), c = place(triangles[t + 2]);
        D3 e1 = sub(b, a), e2 = sub(c, a);
        // Solves origin + dir * dist = a + w1 * e1 + w2 * e2 with det as the common divisor. With
        // a = (0, 0, 5), b = (1, 0, 5), c = (0, 1, 5) and a ray from (0.25, 0.25, 0) along +z, det
        // is -1, w1 and w2 are 0.25 and dist is 5.
        D3 p = cross_d(dir, e2);
        double det = dot_d(e1, p);
        if (std::fabs(det) < 1e-18) continue;  // ray parallel to the triangle, or a degenerate one
        double inv = 1.0 / det;
        D3 s = sub(origin, a);
        double w1 = dot_d(s, p) * inv;
        // The tolerance keeps a ray through an edge shared by two triangles from slipping between
        // them by rounding.
        if (w1 < -edge_tolerance || w1 > 1.0 + edge_tolerance) continue;
        D3 q = cross_d(s, e1);
        double w2 = dot_d(dir, q) * inv;
        if (w2 < -edge_tolerance || w1 + w2 > 1.0 + edge_tolerance) continue;
        double dist = dot_d(e2, q) * inv;
        if (dist < 0.0 || dist > best_t) continue;
        // best_t starts as max_distance, so a first hit at exactly that distance must still pass;
        // only later ties are dropped.
        if (best && dist == best_t) continue;  // keep the first of equally near triangles
        // Pull points within the tolerance back onto the triangle.
        w1 = std::clamp(w1, 0.0, 1.0);
        // Limited by the already clamped w1, so w0 cannot go negative and the weights still sum to
        // 1.
        w2 = std::clamp(w2, 0.0, 1.0 - w1);
        double w0 = 1.0 - w1 - w2;

        ShapeHit hit;
        hit.distance = static_cast<float>(dist);
        hit.point = {static_cast<float>(origin.x + dir.x * dist), static_cast<float>(origin.y + dir.y * dist),
                     static_cast<float>(origin.z + dir.z * dist)};
        D3 n = cross_d(e1, e2);
        // Turned against the ray, so the winding order of the vertices does not affect the
        // reported normal.
        if (dot_d(n, dir) > 0.0) n = {-n.x, -n.y, -n.z};
        double len = std::sqrt(dot_d(n, n));
        hit.normal = {static_cast<float>(n.x / len), static_cast<float>(n.y / len), static_cast<float>(n.z / len)};
        hit.barycentric = {static_cast<float>(w0), static_cast<float>(w1), static_cast<float>(w2)};
        hit.triangle_index = static_cast<int>(t / 3);
        if (has_uv) {
            Vec2 ua = uv[static_cast<std::size_t>(triangles[t])], ub = uv[static_cast<std::size_t>(triangles[t + 1])],
                 uc = uv[static_cast<std::size_t>(triangles[t + 2])];
            hit.texture_coord = {static_cast<float>(w0 * ua.x + w1 * ub.x + w2 * uc.x),
                                 static_cast<float>(w0 * ua.y + w1 * ub.y + w2 * uc.y)};
        }
        best = hit;
        best_t = dist;
    }
    return best;
}

}  // namespace engine
