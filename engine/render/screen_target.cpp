/*
 * Turns an object path into a pixel to tap and checks that a tap there would reach the object. The
 * path lookup narrows the world's objects to one active match and passes it to
 * locate_object_on_screen, which takes its first enabled collider, finds a camera showing that
 * collider's centre and hit-tests the resulting pixel. Camera choice and the built-in hit test
 * share one top-first camera order. Results carry raw pointers into the world, so they must not
 * outlive its objects.
 */
#include "engine/render/screen_target.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/collider.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// The parts are views into the caller's text, which must outlive them. The list is never empty: ""
// gives one empty part, and "A//B" gives "A", "" and "B".
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The names from o upward end with `parts`; *from_root tells whether the first part is a root.
bool path_ends_at(const Object& o, const std::vector<std::string_view>& parts, bool* from_root) {
    const Object* at = &o;
    // Compares from the leaf upward: for "Content/Play", o itself must be Play and its parent
    // Content. Running out of parents early is a mismatch.
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!at || at->name() != parts[i]) return false;
        // Written only once every part has matched, so the caller must set it to false beforehand.
        if (i == 0) *from_root = at->parent() == nullptr;
        at = at->parent();
    }
    return true;
}

std::string full_path(const Object& o) {
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool in_mask(const Camera& c, int layer) {
    // The range test must come first, because shifting a 32-bit value by a negative count or by 32
    // and more is undefined.
    return layer >= 0 && layer <= 31 && (static_cast<std::uint32_t>(c.culling_mask) & (1u << layer));
}

// Cameras in the order a tap asks them: drawn last first.
std::vector<const Camera*> cameras_top_first(const World& world) {
    std::vector<const Camera*> cameras;
    world.for_each<Camera>([&](Camera& c) {
        if (c.active_and_enabled()) cameras.push_back(&c);
    });
    // Sorting upward and then reversing also reverses ties: depths A 0, B 1, C 1 become C, B, A. A
    // stable descending sort would put B before C.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::reverse(cameras.begin(), cameras.end());
    return cameras;
}

int sorting_order_of(const Object& o) {
    const auto* r = o.get_component<Renderer>();
    return r ? r->sorting_order : 0;
}

bool inside_clip(const Object& o, Vec3 p) {
    const auto* r = o.get_component<Renderer>();
    Rect clip;
    // An object without a renderer, or whose renderer reports no clip, can be hit anywhere.
    if (!r || !r->clip_rect(clip)) return true;
    return p.x >= clip.x && p.x <= clip.xMax() && p.y >= clip.y && p.y <= clip.yMax();
}

ScreenTargetResult failure(ScreenTargetResult::Error error, std::string message) {
    ScreenTargetResult r;
    r.error = error;
    r.message = std::move(message);
    return r;
}

}  // namespace

const Collider* topmost_collider_at(const World& world, Vec2 screen) {
    for (const Camera* cam : cameras_top_first(world)) {
        if (!cam->pixel_rect().contains(screen)) continue;
        const Ray ray = cam->screen_point_to_ray(screen);
        const float far = cam->far_clip_plane - cam->near_clip_plane;
        const Collider* best = nullptr;
        int best_order = 0;
        float best_distance = 0.0f;
        world.for_each<Collider>([&](Collider& col) {
            if (!col.active_and_enabled() || !in_mask(*cam, col.object().layer())) return;
            const std::optional<ShapeHit> hit = col.intersect(ray, far);
            if (!hit || !inside_clip(col.object(), hit->point)) return;
            // Sorting order outweighs distance: order 5 at distance 9 beats order 3 at distance 1.
            // An object without a renderer competes as order 0.
            const int order = sorting_order_of(col.object());
            // Later colliders win ties: drawn later, they are on top.
            if (best && (order < best_order || (order == best_order && hit->distance > best_distance))) return;
            best = &col;
            best_order = order;
            best_distance = hit->distance;
        });
        // The first camera with a hit settles it, even if a camera beneath shows a collider of
        // higher sorting order.
        if (best) return best;
    }
    return nullptr;
}

ScreenTargetResult locate_on_screen(const World& world, std::string_view path) {
    using Error = ScreenTargetResult::Error;
    const std::string quoted = "'" + std::string(path) + "'";
    const std::vector<std::string_view> parts = split_path(path);
    // Refuses "", "/A", "A/" and "A//B" alike.
    if (std::any_of(parts.begin(), parts.end(), [](std::string_view p) { return p.empty(); }))
        return failure(Error::BadPath, "bad object path " + quoted + ": a name between slashes is empty");

    // Every object the path names; a path from a root beats tails of longer paths.
    std::vector<const Object*> matches, from_roots;
    for (const auto& o : world.objects()) {
        bool from_root = false;
        if (o->pending_destroy() || !path_ends_at(*o, parts, &from_root)) continue;
        matches.push_back(o.get());
        if (from_root) from_roots.push_back(o.get());
    }
    // This happens before the active check, so an inactive match from a root still hides an active
    // one deeper down, and the result is Inactive.
    if (!from_roots.empty()) matches = from_roots;
    if (matches.empty()) return failure(Error::Missing, "no object " + quoted);
    std::vector<const Object*> active;
    // Inactive namesakes do not make a path ambiguous; one active match among them is enough.
    for (const Object* o : matches)
        if (o->active_in_hierarchy()) active.push_back(o);
    if (active.empty()) {
        const Object& o = *matches.front();
        const Object* off = &o;
        // The walk goes on to the root, so the outermost switched-off object is reported. With A
        // off, B on and C off in A/B/C, off moves from C to A; switching on C alone would not
        // help.
        for (const Object* p = &o; p; p = p->parent())
            if (!p->active_self()) off = p;
        return failure(Error::Inactive, "object " + quoted + " is inactive" +
                                            (off == &o ? std::string() : " (" + full_path(*off) + " is off)"));
    }
    if (active.size() > 1) {
        std::ostringstream m;
        m << active.size() << " active objects are " << quoted << " (" << full_path(*active[0]) << ", "
          << full_path(*active[1]) << (active.size() > 2 ? ", ..." : "") << "); give more of the path";
        return failure(Error::Ambiguous, m.str());
    }
    return locate_object_on_screen(world, *active.front(), path);
}

ScreenTargetResult locate_object_on_screen(const World& world, const Object& object, std::string_view name) {
    using Error = ScreenTargetResult::Error;
    const std::string quoted = "'" + (name.empty() ? full_path(object) : std::string(name)) + "'";
    const std::vector<Collider*> colliders = object.get_components<Collider>();
    if (colliders.empty()) return failure(Error::NoCollider, "object " + quoted + " has no collider");
    const Collider* collider = nullptr;
    // Only the first enabled collider supplies the centre; the object's other colliders still
    // count as its own in the hit test below.
    for (const Collider* c : colliders)
        if (c->active_and_enabled()) {
            collider = c;
            break;
        }
    if (!collider) return failure(Error::ColliderOff, "the collider of " + quoted + " is switched off");

    // The camera drawn last among those that draw the object's layer and show the centre.
    const Vec3 centre = collider->world_centre();
    const Camera* camera = nullptr;
    Vec3 on_screen;
    for (const Camera* cam : cameras_top_first(world)) {
        if (!in_mask(*cam, object.layer())) continue;
        const Vec3 p = cam->world_to_screen_point(centre);
        // The depth must lie within the clip planes, ends included, and the centre within the
        // camera's rect; otherwise the next camera is tried. Being covered is not tested here, so
        // it never leads to a lower camera.
        if (p.z < cam->near_clip_plane || p.z > cam->far_clip_plane || !cam->pixel_rect().contains(p.xy())) continue;
        camera = cam;
        on_screen = p;
        break;
    }
    if (!camera) return failure(Error::OffScreen, "object " + quoted + " is not on screen (no camera shows its centre)");

    // Whole pixels, as a person or a script taps, so a replay of the point lands the same.
    const Vec2 point{std::floor(on_screen.x), std::floor(on_screen.y)};
    // A registered service has the final say: its null means nothing is hit, and the built-in rule
    // is not consulted. Either one gets the floored point, so (120.7, 45.2) is tested as (120,
    // 45).
    const auto* hit_test = world.service<ScreenHitTest>();
    const Collider* hit = hit_test ? hit_test->collider_at(point) : topmost_collider_at(world, point);
    // A hit on a descendant passes, but one on a parent's collider counts as covering the object.
    if (!hit || (&hit->object() != &object && !hit->object().is_descendant_of(object))) {
        std::ostringstream m;
        m << "object " << quoted << " is covered at (" << point.x << ", " << point.y << ")";
        if (hit) m << " by " << full_path(hit->object());
        else m << ": a tap there reaches no collider";
        return failure(Error::Covered, m.str());
    }

    // The camera stored is the one that showed the centre; the hit test does not report which
    // camera it used.
    ScreenTargetResult r;
    r.target = ScreenTarget{point, &object, collider, camera};
    return r;
}

}  // namespace engine
