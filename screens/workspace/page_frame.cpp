/*
 * Lays a widget over the page that another camera draws, with some padding around it. PageOnScreen
 * projects the canvas mesh to a screen rectangle, and Fit turns that into world units of the UI
 * camera to size and place the widget. ViewNow gathers what can move the page, so on_frame
 * projects the vertices only after a change.
 */
#include "screens/workspace/page_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/scene_renderer.h"
#include "ui/ui_root.h"
#include "ui/widget.h"

namespace chromble {

void PageFrame::describe(engine::ClassBuilder<PageFrame>& c) {
    c.field("canvas", &PageFrame::canvas).field("padding", &PageFrame::padding).method("Fit", &PageFrame::Fit);
}

engine::Rect PageFrame::PageOnScreen() const {
    Pigmora* page = canvas.get();
    engine::Camera* camera = page ? page->cam() : nullptr;
    auto* filter = page ? page->object().get_component<engine::MeshFilter>() : nullptr;
    // An empty rectangle stands for no page; Fit tests the width and height for that before using
    // it.
    if (!camera || !filter || !filter->mesh || filter->mesh->vertices().empty()) return {};
    const engine::Vec3 origin = page->object().position();
    const engine::Vec3 scale = page->object().world_scale();
    // Starting from the infinities lets the first vertex set all four bounds.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const engine::Vec3& v : filter->mesh->vertices()) {
        // Uses position and scale only, so the bounds hold for a page that is not rotated.
        const engine::Vec3 world{origin.x + scale.x * v.x, origin.y + scale.y * v.y, origin.z + scale.z * v.z};
        const engine::Vec3 s = camera->world_to_screen_point(world);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool PageFrame::Fit() {
    auto* widget = object().get_component<ui::Widget>();
    ui::UiRoot* root = widget ? widget->ui_root() : nullptr;
    engine::Camera* ui_camera = root ? root->camera() : nullptr;
    const engine::Rect page = PageOnScreen();
    if (!ui_camera || page.width <= 0.0f || page.height <= 0.0f) return false;

    const engine::Vec3 low = ui_camera->screen_to_world_point({page.x, page.y, 0.0f});
    const engine::Vec3 high = ui_camera->screen_to_world_point({page.x + page.width, page.y + page.height, 0.0f});
    const engine::Vec3 ws = object().world_scale();
    if (ws.x == 0.0f || ws.y == 0.0f) return false;
    const float pad_x = padding * root->unit();  // UI units of the root, as anchor offsets are
    const float pad_y = padding * root->unit();
    const float w = (high.x - low.x) + 2.0f * pad_x;
    const float h = (high.y - low.y) + 2.0f * pad_y;
    // The size is in the widget's own units, so the world scale is divided out: 3 world units at
    // scale 0.5 become 6. The absolute value keeps the size positive on a mirrored object.
    widget->set_size({w / std::abs(ws.x), h / std::abs(ws.y)});
    const engine::Vec3 p = object().position();
    // The position belongs to the pivot, not the corner. A page from 1 to 3 with padding 0.1 gives
    // w 2.2, and pivot 0.5 lands on 1 - 0.1 + 1.1 = 2, the page's middle.
    object().set_position({low.x - pad_x + widget->pivot.x * w, low.y - pad_y + widget->pivot.y * h, p.z});
    widget->layout_now();
    // Remembered only after a full fit, so on_frame compares with the last page the widget was
    // really laid on.
    fitted_ = page;
    return true;
}

PageFrame::View PageFrame::ViewNow() const {
    View v;
    v.revision = world().scene_revision();
    if (const engine::SceneRenderer* screen = world().service<engine::SceneRenderer>()) {
        v.width = screen->screen_width();
        v.height = screen->screen_height();
    }
    Pigmora* page = canvas.get();
    if (const engine::Camera* camera = page ? page->cam() : nullptr) {
        v.cameraRect = camera->rect;
        v.cameraSize = camera->orthographic_size;
    }
    auto* filter = page ? page->object().get_component<engine::MeshFilter>() : nullptr;
    // The version lets a rebuilt mesh count as a change even when the camera and window stay the
    // same.
    if (filter && filter->mesh) v.meshVersion = filter->mesh->version();
    return v;
}

void PageFrame::on_frame() {
    if (ViewNow() == looked_) return;
    const engine::Rect page = PageOnScreen();
    // Many scene changes leave the page where it was; then the widget is not laid out again.
    if (page.x != fitted_.x || page.y != fitted_.y || page.width != fitted_.width || page.height != fitted_.height)
        Fit();
    looked_ = ViewNow();  // after the fit, whose own moves are part of what was looked at
}

}  // namespace chromble
