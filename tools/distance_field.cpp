/*
 * Measures squared distance to the nearest set cell in two one-dimensional passes, columns first
 * and then rows over the column results. A column without a set cell keeps the value far until the
 * row pass reaches it from other columns. Growing thresholds that field, shrinking grows the
 * inverted mask and inverts it back, and closing chains the two.
 */
#include "tools/distance_field.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace chromble::content {
namespace {

// Felzenszwalb & Huttenlocher's lower envelope of parabolas: squared distances along one line.
void distance_1d(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
    const float inf = std::numeric_limits<float>::infinity();
    v.assign(n, 0);
    z.assign(n + 1, 0.0f);
    // v[k] is the position of the k-th parabola on the envelope, lowest between z[k] and z[k + 1].
    // The -inf in z[0] ends the popping loop, because a finite s is never at or below it.
    int k = 0;
    z[0] = -inf;
    z[1] = inf;
    auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) /
               (2.0f * static_cast<float>(q - p));
    };
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        // With f = {0, 20, 20, 0}, position 3 meets 2 at -7.5, left of where 2 begins (6), so 2 is
        // dropped. It then meets 0 at 1.5, which gives d = {0, 1, 1, 0}.
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const float dq = static_cast<float>(q - v[k]);
        // v[k] can lie behind q, so d must not share memory with f.
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

Grid<float> squared_distance_to(const Mask& mask) {
    const int w = mask.width, h = mask.height;
    // Large but finite, so the parabola arithmetic stays exact for set cells and never NaN.
    const float far = static_cast<float>(w) * w + static_cast<float>(h) * h + 1.0f;
    Grid<float> out(w, h, far);
    if (w == 0 || h == 0) return out;
    for (std::size_t i = 0; i < mask.size(); ++i) out[i] = mask[i] ? 0.0f : far;

    std::vector<int> v;
    std::vector<float> z;
    std::vector<float> line(std::max(w, h)), result(std::max(w, h));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[y] = out.at(x, y);
        distance_1d(line.data(), h, result.data(), v, z);
        for (int y = 0; y < h; ++y) out.at(x, y) = std::min(result[y], far);
    }
    for (int y = 0; y < h; ++y) {
        distance_1d(&out.at(0, y), w, result.data(), v, z);
        for (int x = 0; x < w; ++x) out.at(x, y) = std::min(result[x], far);
    }
    return out;
}

Mask dilate(const Mask& mask, float radius) {
    const Grid<float> d = squared_distance_to(mask);
    Mask out(mask.width, mask.height);
    const float r2 = radius * radius;
    for (std::size_t i = 0; i < mask.size(); ++i) out[i] = d[i] <= r2 ? 1 : 0;
    return out;
}

Mask erode(const Mask& mask, float radius) {
    // Pad by the radius so the border behaves as set.
    const int pad = static_cast<int>(radius) + 1;
    Mask inverse(mask.width + 2 * pad, mask.height + 2 * pad, 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) inverse.at(x + pad, y + pad) = mask.at(x, y) ? 0 : 1;
    const Mask grown = dilate(inverse, radius);
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) out.at(x, y) = grown.at(x + pad, y + pad) ? 0 : 1;
    return out;
}

// With radius 2, a gap of four cells between long straight walls fills up. In a gap of five the
// middle cell stays clear, and the erosion opens the whole gap again.
Mask close(const Mask& mask, float radius) { return erode(dilate(mask, radius), radius); }

Mask unite(const Mask& a, const Mask& b) {
    Mask out = a;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = (a[i] || b[i]) ? 1 : 0;
    return out;
}

}  // namespace chromble::content
