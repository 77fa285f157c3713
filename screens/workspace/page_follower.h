#pragma once
// PageFollower: keeps a layer of things laid on the page (the stickers) on the page as the page
// moves and grows or shrinks with the window (a device turned upright): the layer's origin
// sits on the page's middle and its scale follows the page's height, so a sticker keeps its
// place and size on the page. Nothing is done while the page stays put.
//
// Scene fields: page (the PageFrame over the page).

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "screens/workspace/page_frame.h"

namespace chromble {

class PageFollower : public engine::Component {
public:
    static constexpr const char* class_name = "PageFollower";
    static void describe(engine::ClassBuilder<PageFollower>& c);

    engine::Ref<PageFrame> page;

    // Follows the page now; false while there is no page or UI camera to place it by.
    bool Follow();

protected:
    // Follows while the page's view changes (the UI camera's own changes relayout the UI root,
    // which the scene's revision shows).
    void on_frame() override;

private:
    PageFrame::View looked_;  // the page's view at the last look
    engine::Rect followed_;
    float baseHeight_ = 0.0f;  // the page's world height when first followed
    engine::Vec3 baseScale_;
    engine::Vec3 baseParentScale_;  // the parent's world scale then
};

}  // namespace chromble
