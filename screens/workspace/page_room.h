#pragma once
// PageRoom: keeps the canvas's page clear of the workspace's buttons at any window shape. It
// measures where the named buttons really are on the screen (the tool columns, the
// decorations, next, the settings button), each with a margin around it, and hands those
// rectangles to the canvas camera's fit, which sizes the page to the room they leave. It
// measures again only when a button moves (a new window shape). A hidden button keeps the room it
// had while the window keeps its shape, so the page stays where it is when the final screen hides
// the tools; name the final screen's buttons too, so a window turned there leaves them clear.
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
    // Times the buttons were actually measured: a still screen adds none.
    std::uint64_t measurements() const { return measurements_; }

protected:
    void on_frame() override { Measure(); }
    void on_destroy() override;

private:
    bool Concluded(bool result, int screen_w, int screen_h);
    // The canvas built its quad in world units for the screen it started on, and the camera fit
    // sizes its view for that quad; the UI root above rescales everything when the window turns,
    // so the canvas keeps the world scale it started with.
    void KeepCanvasWorldScale(Pigmora& page);

    std::vector<engine::Ref<ui::Button>> buttons_;  // found once, shown or not
    struct Room {
        engine::Rect rect;
        int width = 0, height = 0;  // the screen it was measured on
    };
    std::vector<Room> rooms_;  // each button's last measured room
    bool found_ = false;
    engine::Ref<CanvasCameraFit> fit_;
    std::vector<engine::Rect> measured_, sent_;
    int sentWidth_ = 0, sentHeight_ = 0;
    // The scene and screen the last conclusive measurement saw, and what it returned: the
    // buttons can only have moved, shown or hidden if the scene changed since.
    std::uint64_t measuredRevision_ = 0;
    int measuredWidth_ = -1, measuredHeight_ = -1;
    bool measuredResult_ = false;
    std::uint64_t measurements_ = 0;
    bool canvasScaleKept_ = false;
    engine::Vec3 canvasWorldScale_;
};

}  // namespace chromble
