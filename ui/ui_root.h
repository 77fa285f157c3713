#pragma once
// The root of a UI: scales its own object so that one UI unit is one pixel of a reference
// layout (1280 x 800 by default) fitted into the screen of its camera, and lays out again
// when the screen changes size.
//
// It also lays out again when its camera gets another orthographic size or rect (the main menu
// sets the size to 1 at run time). Put it on the PARENT of the UI camera's object. The camera's projection ignores object
// scale, so scaling the root leaves the camera's view alone while every widget below (the
// camera's own children included) gets the UI-unit scale:
//
//   UiRoot (this, scaled)
//     Camera object (tag "Camera": Camera, orthographic size e.g. 1)
//       panels (any local scale, e.g. (0.7, 1, 1)) -> widgets in UI units
//
// Scene fields: referenceSize ([w, h], default [1280, 800]); fit ("inside": the whole
// reference layout shows, "height": the reference height fills the screen height, "width":
// the reference width fills the screen width); camera (optional; default: the first camera
// below the root); portraitReferenceSize ([w, h]; none by default): the reference layout of a
// screen taller than wide, where the root stands upright and every Portrait below it applies.

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
}

namespace ui {

enum class Fit { Inside, Height, Width };

class UiRoot : public engine::Component {
public:
    static constexpr const char* class_name = "UiRoot";
    static void describe(engine::ClassBuilder<UiRoot>& c);

    engine::Vec2 reference_size{1280.0f, 800.0f};
    engine::Vec2 portrait_reference_size{0.0f, 0.0f};
    Fit fit = Fit::Inside;
    engine::Ref<engine::Camera> camera_ref;

    // True while the screen is taller than wide and a portrait reference size is set.
    bool upright() const;
    // The reference size in use for the screen as it is now.
    engine::Vec2 current_reference() const;

    // The camera the widgets below are shown through; null when there is none.
    engine::Camera* camera() const;
    // What that camera shows, in world x/y (all of it: the whole pixel rect).
    engine::Rect visible_rect() const;
    // World units per UI unit of this root (its world scale in y).
    float unit() const;
    // Screen pixels per UI unit (1 at 1280 x 800 with the defaults).
    float pixels_per_unit() const;
    // The scale the root wants for the screen as it is now (world units per UI unit).
    float wanted_unit() const;

    // Rescales the root and lays out every active widget below it now.
    void relayout();
    // The screen size the last layout was made for.
    int laid_out_width() const { return laid_out_w_; }
    int laid_out_height() const { return laid_out_h_; }

protected:
    void on_create() override;
    void on_enable() override;
    void on_destroy() override;

private:
    friend class UiInput;
    // Relayout when the screen or the camera's view is not what the last layout was made for
    // (a resized window, a camera given another orthographic size or rect); true when it did.
    bool follow_screen();
    mutable engine::Ref<engine::Camera> found_camera_;  // the search's answer without camera_ref
    mutable std::uint64_t found_at_ = 0;                // hierarchy_revision() then
    int laid_out_w_ = -1;
    int laid_out_h_ = -1;
    float laid_out_size_ = -1.0f;
    engine::Rect laid_out_rect_;
};

}  // namespace ui
