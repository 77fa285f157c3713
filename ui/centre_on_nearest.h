#pragma once
// When a drag of the scroll list ends, springs the list so that the active item nearest to
// the middle of its window sits in the middle. Put it on the list's content (the object whose
// children are the items).
//
// Hooks, in this order each time the list re-centres:
//   1. on_finding (C++) and onFinding (bindings): while the nearest item is being searched,
//      before the search;
//   2. on_centre (C++, with the item) and onCentre (bindings: a method with an object argument
//      gets the centred item, a method without arguments is just called): once the item is
//      known, before the list begins to spring.
//
// Scene fields: onFinding, onCentre (bindings), springStrength (default 10).
// Described method: Recentre.

#include <functional>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "ui/bindings.h"

namespace engine {
class Object;
}

namespace ui {

class ScrollList;

class CentreOnNearest : public engine::Component {
public:
    static constexpr const char* class_name = "CentreOnNearest";
    static void describe(engine::ClassBuilder<CentreOnNearest>& c);

    Bindings on_finding_bindings;
    Bindings on_centre_bindings;
    float spring_strength = 10.0f;
    std::function<void(CentreOnNearest&)> on_finding;
    std::function<void(CentreOnNearest&, engine::Object&)> on_centre;

    // Finds the nearest active item, runs the hooks and springs the list to it. Returns the
    // item (null without active items or list).
    engine::Object* Recentre();
    void RecentreNow() { Recentre(); }
    // The item centred last.
    engine::Object* centred() const { return centred_.get(); }
    // The nearest active item to the window's middle now, without hooks or motion.
    engine::Object* nearest() const;
    ScrollList* list() const;

private:
    engine::Ref<engine::Object> centred_;
};

}  // namespace ui
