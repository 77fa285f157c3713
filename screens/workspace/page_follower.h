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

namespace chromble {

class PageFrame;

class PageFollower : public engine::Component {
public:
    static constexpr const char* class_name = "PageFollower";
    static void describe(engine::ClassBuilder<PageFollower>& c);

    engine::Ref<PageFrame> page;

    // Follows the page now; false while there is no page or UI camera to place it by.
    bool Follow();

protected:
    void on_frame() override { Follow(); }

private:
    engine::Rect followed_;
    float baseHeight_ = 0.0f;  // the page's world height when first followed
    engine::Vec3 baseScale_;
};

}  // namespace chromble
