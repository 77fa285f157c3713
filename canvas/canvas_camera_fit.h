#pragma once
// CanvasCameraFit: keeps the canvas camera's view the shape of the picture, so the child sees
// the canvas undistorted at any window size.
//
// The canvas quad fills its camera's pixel rect less |canvasSizeAdjust.x| screen pixels on the
// right, at full height. So the rect is kept at the screen's height H and at width
// H * pictureWidth / pictureHeight - canvasSizeAdjust.x, with the picture centred
// horizontally. On a screen too narrow for that (portrait), the picture takes the width that
// leaves the gap's width on both sides instead, centred vertically. The quad is built once, at the canvas's set-up;
// when the window's shape changes later, the camera is moved sideways (and, for a vertical adjust, up or down) so that
// its view still starts at the quad's edge.
//
// Put it on the camera object that the canvas paints through, created before the canvas
// object: it fits the camera when it is created (before the canvas builds its quad from the
// rect) and again at the start of every frame's per-frame calls.
//
// Scene fields: pictureWidth, pictureHeight (the canvas picture's size in pixels, default
// 580 x 781), canvas (the Pigmora whose canvasSizeAdjust applies; none: no adjust).
// Described method: Fit.

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace chromble {

class CanvasCameraFit : public engine::Component {
public:
    static constexpr const char* class_name = "CanvasCameraFit";
    static void describe(engine::ClassBuilder<CanvasCameraFit>& c);

    float pictureWidth = 580.0f;
    float pictureHeight = 781.0f;
    engine::Ref<Pigmora> canvas;

    // Sets the camera's pixel rect for the current screen. Does nothing (and logs one
    // warning) without a Camera on the object, and nothing before the screen has a size or
    // with a picture size that is not positive.
    void Fit();

protected:
    void on_create() override { Fit(); }
    void on_frame() override { Fit(); }

private:
    bool based_ = false;         // the first fit's shape was recorded
    engine::Vec3 basePosition_;  // the camera's position at the first fit
    float baseWidthPerHeight_ = 0.0f;
    float baseHeight_ = 0.0f;
    bool warned_ = false;
};

}  // namespace chromble
