#pragma once
// PageRoom: keeps the canvas's page clear of the workspace's buttons at any window shape. It
// measures where the named buttons really are on the screen (the tool columns, the
// decorations, next, the settings button), each with a margin around it, and hands those
// rectangles to the canvas camera's fit, which sizes the page to the room they leave. It
// measures again only when a button moves (a new window shape); while the buttons are all
// hidden the page stays where it was; name the final screen's buttons too, and the page takes the
// room they leave when it opens.
//
// Scene fields: canvas (the Pigmora), keepClear (objects whose buttons, theirs and those
// below them, the page stays clear of; name a fan-out by its always-shown button, or the page
// would dodge it as it unfolds), spacing (UI units left around each button; enough for the
// ring that marks a tool).

#include <vector>

#include "canvas/canvas_camera_fit.h"
#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "ui/button.h"

namespace chromble {

class PageRoom : public engine::Component {
public:
    static constexpr const char* class_name = "PageRoom";
    static void describe(engine::ClassBuilder<PageRoom>& c);

    engine::Ref<Pigmora> canvas;
    std::vector<engine::Ref<engine::Object>> keepClear;
    float spacing = 16.0f;

    // Measures the buttons and refits the page when they have moved. False (nothing changed)
    // before the canvas has its camera, while the UI has not laid out for the screen yet, or
    // while no named button shows.
    bool Measure();

protected:
    void on_frame() override { Measure(); }
    void on_destroy() override;

private:
    std::vector<engine::Ref<ui::Button>> buttons_;  // found once, shown or not
    bool found_ = false;
    engine::Ref<CanvasCameraFit> fit_;
    std::vector<engine::Rect> measured_, sent_;
    int sentWidth_ = 0, sentHeight_ = 0;
};

}  // namespace chromble
