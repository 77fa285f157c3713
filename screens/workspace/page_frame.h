#pragma once
// PageFrame: keeps a widget over the canvas's page, so decorations that belong to the page
// (the paper over the painting, the page's shadow behind it) sit exactly on the quad the
// canvas draws, at any window shape. The canvas draws through its own camera, whose view the
// camera fit changes with the window; this follows it when the page moves on the screen and
// does nothing while it stays put.
//
// Scene fields: canvas (the Pigmora), padding (UI units added on every side; negative
// shrinks).

#include <cstdint>

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace chromble {

class PageFrame : public engine::Component {
public:
    static constexpr const char* class_name = "PageFrame";
    static void describe(engine::ClassBuilder<PageFrame>& c);

    engine::Ref<Pigmora> canvas;
    float padding = 0.0f;

    // Puts the widget on the page now. False (nothing changed) while the canvas has no quad
    // or the widget no UI camera.
    bool Fit();
    // The page's rectangle on the screen, in pixels from the bottom left; empty without a quad.
    engine::Rect PageOnScreen() const;

    // What that rectangle follows: the scene's layout, the screen's size, the canvas camera's
    // view and the quad. While it stays the same, the page has not moved.
    struct View {
        std::uint64_t revision = 0;
        int width = -1, height = -1;
        engine::Rect cameraRect;
        float cameraSize = 0.0f;
        std::uint64_t meshVersion = 0;
        bool operator==(const View&) const = default;
    };
    View ViewNow() const;

protected:
    void on_frame() override;

private:
    engine::Rect fitted_;  // the page's screen rect at the last fit
    View looked_;          // at the last look
};

}  // namespace chromble
