/*
 * Keeps its layer centred on the page and scaled with the page's height. Each frame it compares
 * PageFrame's view snapshot with the last one and calls Follow only on a change. Follow takes the
 * page's screen rectangle, turns it into world units through the UI camera, and scales against a
 * baseline stored the first time.
 */
#include "screens/workspace/page_follower.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "screens/workspace/page_frame.h"
#include "ui/ui_root.h"
#include "ui/widget.h"

namespace chromble {

void PageFollower::describe(engine::ClassBuilder<PageFollower>& c) {
    c.field("page", &PageFollower::page).method("Follow", &PageFollower::Follow);
}

void PageFollower::on_frame() {
    const PageFrame* frame = page.get();
    if (frame && frame->ViewNow() == looked_) return;
    Follow();
    if (frame) looked_ = frame->ViewNow();  // after following, whose own moves are part of it
}

bool PageFollower::Follow() {
    const PageFrame* frame = page.get();
    const ui::Widget* widget = frame ? frame->object().get_component<ui::Widget>() : nullptr;
    const ui::UiRoot* root = widget ? widget->ui_root() : nullptr;
    const engine::Camera* camera = root ? root->camera() : nullptr;
    if (!camera) return false;
    const engine::Rect sheet = frame->PageOnScreen();
    if (sheet.width <= 0.0f || sheet.height <= 0.0f) return false;
    // The same rectangle needs no move, and this still counts as following.
    if (sheet == followed_) return true;
    followed_ = sheet;
    const engine::Vec3 low = camera->screen_to_world_point({sheet.x, sheet.y, 0.0f});
    const engine::Vec3 high = camera->screen_to_world_point({sheet.xMax(), sheet.yMax(), 0.0f});
    const float height = high.y - low.y;
    if (height <= 0.0f) return false;
    // The UI root above rescales the layer's parent when the window turns: the layer's own scale
    // makes up the rest, so its world scale follows the page alone.
    const engine::Object* parent = object().parent();
    const engine::Vec3 parent_scale = parent ? parent->world_scale() : engine::Vec3{1.0f, 1.0f, 1.0f};
    if (parent_scale.x == 0.0f || parent_scale.y == 0.0f) return false;
    // Taken once, at the first page height that can be used; at that moment k is 1 and the layer
    // keeps its authored scale.
    if (baseHeight_ <= 0.0f) {
        baseHeight_ = height;
        baseScale_ = object().local_scale();
        baseParentScale_ = parent_scale;
    }
    // If the page grows from 2 to 3 world units, k is 1.5. Should the parent's scale drop from 1
    // to 0.5 meanwhile, a base scale of 1 becomes 3 locally, which is 1.5 in the world.
    const float k = height / baseHeight_;
    object().set_local_scale({baseScale_.x * k * baseParentScale_.x / parent_scale.x,
                              baseScale_.y * k * baseParentScale_.y / parent_scale.y, baseScale_.z});
    const engine::Vec3 p = object().position();
    object().set_position({(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, p.z});
    return true;
}

}  // namespace chromble
