/*
 * Passes the toolkit's component classes to the registry by type, with one add call per class; a
 * new component needs its header included here and its own line in the function to be registered
 * with the others.
 */
#include "ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "ui/button.h"
#include "ui/centre_on_nearest.h"
#include "ui/grid.h"
#include "ui/grown_up_gate.h"
#include "ui/label.h"
#include "ui/scroll_list.h"
#include "ui/texture_widget.h"
#include "ui/tween.h"
#include "ui/ui_input.h"
#include "ui/ui_root.h"
#include "ui/wrap_around_content.h"

namespace ui {

void register_ui_components(engine::ComponentRegistry& r) {
    r.add<UiRoot>();
    r.add<UiInput>();
    r.add<TextureWidget>();
    r.add<Label>();
    r.add<Button>();
    r.add<PositionTween>();
    r.add<ScaleTween>();
    r.add<Grid>();
    r.add<ScrollList>();
    r.add<WrapAroundContent>();
    r.add<CentreOnNearest>();
    r.add<GrownUpGate>();
}

}  // namespace ui
