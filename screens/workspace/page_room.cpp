/*
 * Turns the on-screen rectangles of a set of buttons into areas the canvas camera's fit must
 * avoid, and refits when that list or the screen size changes. Each frame runs Measure(), which
 * first tries a cheap exit for an unchanged scene and screen, then restores the canvas's world
 * scale, gathers one padded rectangle per usable button and compares the list with the last one
 * sent. Concluded() stores what the cheap exit compares against, so a run that returns without it
 * is repeated on the next frame.
 */
#include "screens/workspace/page_room.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "ui/ui_root.h"
#include "ui/widget.h"

namespace chromble {

void PageRoom::describe(engine::ClassBuilder<PageRoom>& c) {
    c.field("canvas", &PageRoom::canvas)
        .field("keepClear", &PageRoom::keepClear)
        .field("spacing", &PageRoom::spacing)
        .method("Measure", &PageRoom::Measure);
}

bool PageRoom::Measure() {
    const engine::SceneRenderer* screen = world().service<engine::SceneRenderer>();
    if (fit_ && screen && world().scene_revision() == measuredRevision_ && screen->screen_width() == measuredWidth_ &&
        screen->screen_height() == measuredHeight_)
        return measuredResult_;
    // No real screen is -1 wide, so the cheap exit above cannot match after one of the early
    // returns below.
    measuredWidth_ = -1;  // until a measurement concludes
    Pigmora* page = canvas.get();
    engine::Camera* camera = page ? page->cam() : nullptr;
    CanvasCameraFit* fit = camera ? camera->object().get_component<CanvasCameraFit>() : nullptr;
    const engine::SceneRenderer* renderer = world().service<engine::SceneRenderer>();
    if (!fit || !renderer) return false;
    fit_ = fit;
    KeepCanvasWorldScale(*page);
    // The search runs once, after the camera's fit is found; buttons added under these objects
    // later are not picked up. rooms_ runs parallel to buttons_ by index, so neither may be
    // reordered or shortened alone.
    if (!found_) {
        found_ = true;
        for (const engine::Ref<engine::Object>& root : keepClear)
            if (root)
                for (ui::Button* b : root->get_components_in_children<ui::Button>(true)) buttons_.emplace_back(b);
        rooms_.resize(buttons_.size());
    }

    const int screen_w = renderer->screen_width(), screen_h = renderer->screen_height();
    ++measurements_;
    std::vector<engine::Rect>& rects = measured_;  // kept, so a still screen allocates nothing
    rects.clear();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ui::Button* button = buttons_[i].get();
        if (!button) continue;
        Room& room = rooms_[i];
        // A hidden button keeps its room while the window keeps its shape: the final screen hides
        // the tools and the picture stays where it is.
        if (!button->object().active_in_hierarchy()) {
            // A room starts out as 0 by 0, so a button that has not been seen showing on this
            // screen size adds nothing.
            if (room.width == screen_w && room.height == screen_h) rects.push_back(room.rect);
            continue;
        }
        const ui::Widget* widget = button->object().get_component<ui::Widget>();
        const ui::UiRoot* root = widget ? widget->ui_root() : nullptr;
        const engine::Camera* ui_camera = root ? root->camera() : nullptr;
        if (!ui_camera) continue;
        // Buttons still placed for the screen before would send the page to the wrong room.
        if (root->laid_out_width() != screen_w || root->laid_out_height() != screen_h) return false;
        const engine::Rect r = widget->world_rect();
        const float z = button->object().position().z;
        const engine::Vec3 a = ui_camera->world_to_screen_point({r.x, r.y, z});
        const engine::Vec3 b = ui_camera->world_to_screen_point({r.xMax(), r.yMax(), z});
        // The margin is in UI units and the rectangles in pixels. With spacing 16 at 2 pixels per
        // unit the pad is 32, so a button from x 100 to 200 gets a room from 68 to 232.
        const float pad = spacing * root->pixels_per_unit();
        const float x0 = std::min(a.x, b.x) - pad, y0 = std::min(a.y, b.y) - pad;
        room = {{x0, y0, std::abs(b.x - a.x) + 2.0f * pad, std::abs(b.y - a.y) + 2.0f * pad}, screen_w, screen_h};
        rects.push_back(room.rect);
    }
    // With no rectangle to send, the fit keeps whatever it was given before.
    if (rects.empty()) return Concluded(false, screen_w, screen_h);
    // The scene may have changed without moving a button; the revision is still recorded, but the
    // page is not refitted.
    if (rects == sent_ && screen_w == sentWidth_ && screen_h == sentHeight_) return Concluded(true, screen_w, screen_h);
    sent_ = rects;
    sentWidth_ = screen_w;
    sentHeight_ = screen_h;
    fit->SetKeepClear(rects, screen_w, screen_h);
    fit->Fit();
    return Concluded(true, screen_w, screen_h);
}

bool PageRoom::Concluded(bool result, int screen_w, int screen_h) {
    // Taken after the refit, whose own moves are part of what was measured.
    measuredRevision_ = world().scene_revision();
    measuredWidth_ = screen_w;
    measuredHeight_ = screen_h;
    measuredResult_ = result;
    return result;
}

// The first call with a parent only records the world scale; later calls divide it by the parent's
// present scale. A canvas that started at 2 under a parent now at 4 gets a local scale of 0.5.
void PageRoom::KeepCanvasWorldScale(Pigmora& page) {
    engine::Object& o = page.object();
    const engine::Object* parent = o.parent();
    if (!parent) return;
    if (!canvasScaleKept_) {
        canvasScaleKept_ = true;
        canvasWorldScale_ = o.world_scale();
        return;
    }
    const engine::Vec3 p = parent->world_scale();
    // A parent flattened to zero on one axis has no local scale that could make up for it, and the
    // division would fail.
    if (p.x == 0.0f || p.y == 0.0f || p.z == 0.0f) return;
    const engine::Vec3 want{canvasWorldScale_.x / p.x, canvasWorldScale_.y / p.y, canvasWorldScale_.z / p.z};
    const engine::Vec3 now = o.local_scale();
    // The tolerance is relative, a millionth of the wanted value, so rounding alone does not
    // rewrite the scale.
    if (std::abs(want.x - now.x) > 1e-6f * std::abs(want.x) || std::abs(want.y - now.y) > 1e-6f * std::abs(want.y) ||
        std::abs(want.z - now.z) > 1e-6f * std::abs(want.z))
        o.set_local_scale(want);
}

void PageRoom::on_destroy() {
    // The canvas camera outlives the workspace; the next screen that paints keeps no room of ours.
    if (CanvasCameraFit* fit = fit_.get()) fit->SetKeepClear({}, 0, 0);
}

}  // namespace chromble
