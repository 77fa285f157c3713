#pragma once
// CentreHighlight: the app's rules for a centring scroll list, the selection grids' and the
// workspace's alike. Put it beside the CentreOnNearest on the list's content; each item carries a ScaleTween whose forward end is
// its highlighted size. While no picture has been chosen (the app state's isImageClicked is
// false):
//   - when the list re-centres and a Grid lays its items out, every child of the grid's object,
//     active or not, shrinks back (tween in reverse) while the nearest item is searched;
//   - when the list centres on an item, that item grows (forward) and every other direct child
//     of the content, told apart by object name, shrinks back — before the list springs.
// While isImageClicked is true centring plays no tweens. Items without a ScaleTween are passed
// over.

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace engine {
class Object;
}
namespace ui {
class CentreOnNearest;
}

namespace chromble {

class CentreHighlight : public engine::Component {
public:
    static constexpr const char* class_name = "CentreHighlight";
    static void describe(engine::ClassBuilder<CentreHighlight>&) {}

protected:
    // Hooks itself onto the CentreOnNearest of its object (a warning when there is none).
    void on_create() override;

private:
    static bool Silenced();
    void ShrinkGridItems(ui::CentreOnNearest& centring);
    void Highlight(ui::CentreOnNearest& centring, engine::Object& centred);
};

}  // namespace chromble
