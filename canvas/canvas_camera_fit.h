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
// The screen's UI can name rectangles the picture must stay clear of (its tool columns and
// bars, via SetKeepClear): the picture then takes the largest size of its shape that fits
// between them, as near the screen's middle as they let it; where it already fits, nothing
// moves. The rest of the view keeps the quad's world size, so the picture only scales.
//
// Put it on the camera object that the canvas paints through, created before the canvas
// object: it fits the camera when it is created (before the canvas builds its quad from the
// rect) and again at the start of every frame's per-frame calls.
//
// Scene fields: pictureWidth, pictureHeight (the canvas picture's size in pixels, default
// 580 x 781), canvas (the Pigmora whose canvasSizeAdjust applies; none: no adjust).
// Described method: Fit.

#include <cstdint>
#include <optional>
#include <vector>

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace chromble {

// Where the picture goes on a screen of width x height pixels: the largest rectangle of its
// shape (aspect = its width / its height) that leaves `margin` pixels at the left and right
// edges and overlaps none of `keepClear`, placed as near the screen's middle as it can be.
// Rectangles in pixels from the bottom left; touching is not overlapping. Without anything to
// keep clear: full height where it fits across, else the width less the margins, centred.
// Empty when no rectangle fits at all.
engine::Rect PlacePicture(float width, float height, float aspect, float margin,
                          const std::vector<engine::Rect>& keepClear);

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

    // Screen rectangles (pixels from the bottom left) the picture keeps clear of, measured on
    // a screen of screenWidth x screenHeight; they do not count on a screen of another size
    // (the UI that measured them has not laid out for it yet). None: the whole screen. The
    // next Fit applies them.
    void SetKeepClear(std::vector<engine::Rect> rects, int screenWidth, int screenHeight);
    const std::vector<engine::Rect>& KeepClear() const { return keepClear_; }

protected:
    void on_create() override { Fit(); }
    // Fits again only when what the fit is worked out from changed.
    void on_frame() override;

public:
    // Fits that did the work: a still screen adds none.
    std::uint64_t fits() const { return fits_; }

private:
    bool based_ = false;         // the first fit's shape was recorded
    engine::Vec3 basePosition_;  // the camera's position at the first fit
    float baseWidthPerHeight_ = 0.0f;
    float baseHeight_ = 0.0f;
    bool warned_ = false;

    std::vector<engine::Rect> keepClear_;
    int keepClearWidth_ = 0, keepClearHeight_ = 0;  // the screen they were measured on
    // The last placement and what it was worked out from: a still screen refits for free.
    struct Placed {
        float width = 0, height = 0, aspect = 0, margin = 0;
        bool clear = false;  // keepClear_ counted
        engine::Rect picture;
    };
    Placed placed_;
    bool placedValid_ = false;

    // What the last fit saw: the scene (camera moves), screen, picture, size adjust and view.
    struct Inputs {
        std::uint64_t revision = 0;
        int screenWidth = -1, screenHeight = -1;
        float pictureWidth = 0, pictureHeight = 0, size = 0;
        engine::Vec2 adjust;
        engine::Rect view;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Now(const engine::Camera& camera) const;
    std::optional<Inputs> fitFor_;
    engine::Ref<engine::Camera> camera_;
    std::uint64_t fits_ = 0;
};

}  // namespace chromble
