#pragma once
// Registers the toolkit's component classes for scene and template files: UiRoot,
// TextureWidget, Label, Button, PositionTween, ScaleTween, Grid, ScrollList,
// WrapAroundContent, CentreOnNearest (and UiInput, made by the toolkit itself).

namespace engine {
class ComponentRegistry;
}

namespace ui {

void register_ui_components(engine::ComponentRegistry& registry);

}  // namespace ui
