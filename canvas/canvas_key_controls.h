#pragma once
// CanvasKeyControls: the canvas's own controls on a keyboard, until the workspace's tool
// buttons exist. Each key sets a public field of the canvas or calls one of its operations:
//
//   b  round brush            f  tap-to-fill           s  next brush shape   p  next pattern
//   c  next palette colour    e  eraser (colour 31)    j / k  smaller / larger brush
//   t  threshold fills on/off m  fills search the outline layer on/off
//   l  lock area on/off       x  clear                 r  redo
//   (u, undo, is the canvas's own key)
//
// Colours come from the app state's colour table and become paint bytes by rounding, as the
// palette does. Every change is logged, so a scripted run shows what it switched.
//
// Scene fields: canvas (the Pigmora to steer; none: nothing happens).

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class CanvasKeyControls : public engine::Component {
public:
    static constexpr const char* class_name = "CanvasKeyControls";
    static void describe(engine::ClassBuilder<CanvasKeyControls>& c);

    static constexpr int kEraserColorNumber = 31;  // 1-based, as the palette counts

    engine::Ref<Pigmora> canvas;

    // Selects colour number `number` (1-based) of the app state's table: stores its index in
    // the app state and its rounded bytes in the canvas's paint colour. A number outside the
    // table is logged and changes nothing.
    void SelectColor(std::int32_t number);

protected:
    void on_frame() override;
};

}  // namespace chromble
