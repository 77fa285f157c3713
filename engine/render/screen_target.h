#pragma once
// Where a tap on a named object lands: the centre of the object's collider as the camera that
// shows it puts it on screen. Scripted runs and flow tests tap widgets by name with it, so a
// layout that moves a button does not break them.
//
//   ScreenTargetResult r = locate_on_screen(world, "MainMenu/Content/Play");
//   if (!r) log::error(r.message);   // "no object 'MainMenu/Content/Play'", "... is inactive", ...
//   else tap(r.target->point);       // screen pixels, origin bottom left
//
// A path names an object by the names along its hierarchy, "Root/Child/Leaf". When no root
// object carries the first name, the path is the tail of a longer one ("Content/Play" finds
// UI/Camera/MainMenu/Content/Play), so a test need not spell out where a panel copy hangs.
//
// Which collider a tap at a point hits is the world's ScreenHitTest service's answer when there
// is one (the UI registers its own order there), else the engine's: the cameras drawn last first
// (highest depth; of equal depths the later one), and within the first camera that shows any
// collider there, the one drawn on top (highest sorting order of its object's renderer, then
// nearest, then created later).

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

class Camera;
class Collider;
class Object;
class World;

// Answers which collider a tap at a screen point (origin bottom left) would reach; null for
// none. A service on the World.
class ScreenHitTest {
public:
    virtual ~ScreenHitTest() = default;
    virtual const Collider* collider_at(Vec2 screen) const = 0;
};

// The engine's own rule (see the top of this file), for worlds without a ScreenHitTest.
const Collider* topmost_collider_at(const World& world, Vec2 screen);

struct ScreenTarget {
    Vec2 point;                        // screen pixels, origin bottom left
    const Object* object = nullptr;
    const Collider* collider = nullptr;
    const Camera* camera = nullptr;    // the camera that shows it
};

struct ScreenTargetResult {
    enum class Error { None, BadPath, Missing, Ambiguous, Inactive, NoCollider, ColliderOff, OffScreen, Covered };
    std::optional<ScreenTarget> target;
    Error error = Error::None;
    std::string message;  // why there is no target, naming the path; empty on success
    explicit operator bool() const { return target.has_value(); }
};

// Finds the object at `path` and where a tap on it lands. Fails (a message, no target) when no
// object has that path, several active ones do, it or a parent is inactive, it has no collider
// or only switched-off ones, no active camera that draws its layer shows its collider's centre,
// or a tap there would reach another object's collider (one of its own children's is fine: the
// press reaches the object through them).
ScreenTargetResult locate_on_screen(const World& world, std::string_view path);

// The same for an object already found (from its collider on): messages name it by `name`, or
// by its full path when that is empty.
ScreenTargetResult locate_object_on_screen(const World& world, const Object& object, std::string_view name = {});

}  // namespace engine
