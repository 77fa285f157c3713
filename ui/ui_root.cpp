#include "ui/ui_root.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "ui/grid.h"
#include "ui/portrait.h"
#include "ui/ui_input.h"
#include "ui/widget.h"

namespace ui {

void UiRoot::describe(engine::ClassBuilder<UiRoot>& c) {
    c.field("referenceSize", &UiRoot::reference_size)
        .field("fit", &UiRoot::fit, {{"inside", Fit::Inside}, {"height", Fit::Height}, {"width", Fit::Width}})
        .field("camera", &UiRoot::camera_ref)
        .field("portraitReferenceSize", &UiRoot::portrait_reference_size);
}

engine::Camera* UiRoot::camera() const {
    if (engine::Camera* c = camera_ref.get()) return c;
    // Asked many times a frame (layout, input, the page's followers): the search of the
    // hierarchy below runs again only after that hierarchy may have changed.
    const std::uint64_t now = world().hierarchy_revision();
    if (found_at_ != now) {
        found_camera_ = object().get_component_in_children<engine::Camera>(true);
        found_at_ = now;
    }
    return found_camera_.get();
}

engine::Rect UiRoot::visible_rect() const {
    const engine::Camera* cam = camera();
    // An empty rect stands for no camera, and below for a view without positive pixels per unit,
    // which also keeps the divisions valid.
    if (!cam) return {};
    const engine::CameraView v = cam->view();
    const float ppu = v.pixels_per_unit();
    if (ppu <= 0.0f) return {};
    // A 1280 x 800 pixel view at 400 pixels per unit is 3.2 x 2 world units, centred on the
    // camera.
    const float w = v.pixel_rect.width / ppu, h = v.pixel_rect.height / ppu;
    return {v.position.x - w * 0.5f, v.position.y - h * 0.5f, w, h};
}

bool UiRoot::upright() const {
    if (portrait_reference_size.x <= 0.0f || portrait_reference_size.y <= 0.0f) return false;
    const engine::Camera* cam = camera();
    if (!cam) return false;
    const engine::Rect px = cam->view().pixel_rect;
    return px.height > px.width;
}

engine::Vec2 UiRoot::current_reference() const { return upright() ? portrait_reference_size : reference_size; }

float UiRoot::unit() const { return std::abs(object().world_scale().y); }

float UiRoot::pixels_per_unit() const {
    const engine::Camera* cam = camera();
    return cam ? unit() * cam->view().pixels_per_unit() : 0.0f;
}

float UiRoot::wanted_unit() const {
    const engine::Camera* cam = camera();
    const engine::Vec2 reference = current_reference();
    if (!cam || reference.x <= 0.0f || reference.y <= 0.0f) return unit();
    const engine::CameraView v = cam->view();
    const float ppu = v.pixels_per_unit();  // screen pixels per world unit
    if (ppu <= 0.0f) return unit();
    const float kx = v.pixel_rect.width / reference.x, ky = v.pixel_rect.height / reference.y;
    float k = std::min(kx, ky);  // screen pixels per UI unit
    if (fit == Fit::Height) k = ky;
    else if (fit == Fit::Width) k = kx;
    // The root's parents may be scaled too: the root's own scale makes up the rest.
    const engine::Object* parent = object().parent();
    const float parent_scale = parent ? std::abs(parent->world_scale().y) : 1.0f;
    return parent_scale > 0.0f ? k / ppu / parent_scale : k / ppu;
}

void UiRoot::relayout() {
    const float s = wanted_unit();
    object().set_local_scale({s, s, object().local_scale().z});
    if (const engine::SceneRenderer* r = world().service<engine::SceneRenderer>()) {
        laid_out_w_ = r->screen_width();
        laid_out_h_ = r->screen_height();
    }
    if (const engine::Camera* cam = camera()) {
        laid_out_size_ = cam->orthographic_size;
        laid_out_rect_ = cam->rect;
    }
    // The arrangement for the window's orientation first, hidden objects too (a pop-up opens as
    // the window stands); then anchored widgets move with the new scale; grids put their children back after.
    const bool up = upright();
    for (Portrait* p : object().get_components_in_children<Portrait>(true)) p->Apply(up);
    for (Widget* w : object().get_components_in_children<Widget>()) w->layout_now();
    for (Grid* g : object().get_components_in_children<Grid>()) g->Reposition();
}

bool UiRoot::follow_screen() {
    const engine::SceneRenderer* r = world().service<engine::SceneRenderer>();
    if (!r) return false;
    const engine::Camera* cam = camera();
    // Without a camera only the screen size decides.
    const bool same_view = !cam || (cam->orthographic_size == laid_out_size_ && cam->rect == laid_out_rect_);
    if (r->screen_width() == laid_out_w_ && r->screen_height() == laid_out_h_ && same_view) return false;
    relayout();
    return true;
}

void UiRoot::on_create() {
    if (UiInput* input = UiInput::of(world())) input->add_root(*this);
}

// Lays out without asking follow_screen(), so matching records do not hold it back.
void UiRoot::on_enable() { relayout(); }

void UiRoot::on_destroy() {
    if (UiInput* input = UiInput::find(world())) input->remove_root(*this);
}

}  // namespace ui
