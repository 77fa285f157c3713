#pragma once
// An axis-aligned box: `size` around `center`, both in the object's local units (scaled by its
// world scale, placed at its world position). Boxes of zero depth suit flat UI buttons.
// Scene fields: size ([x, y, z]), center ([x, y, z]).

#include "engine/core/class_info.h"
#include "engine/render/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static constexpr const char* class_name = "BoxCollider";
    static void describe(ClassBuilder<BoxCollider>& c) {
        c.field("size", &BoxCollider::size).field("center", &BoxCollider::center);
    }

    Vec3 size{1.0f, 1.0f, 1.0f};
    Vec3 center;

    std::optional<ShapeHit> intersect(const Ray& ray, float max_distance) const override;
    Vec3 world_centre() const override;
};

}  // namespace engine
