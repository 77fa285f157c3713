/*
 * Holds two flags, both off at first, under the class name ScrollList; describe registers neither.
 */
#pragma once
#include "engine/core/class_info.h"
#include "engine/core/component.h"
namespace ui {
class ScrollList : public engine::Component {
public:
    static constexpr const char* class_name = "ScrollList";
    static void describe(engine::ClassBuilder<ScrollList>&) {}
    bool wrap = false, centre = false;
};
}  // namespace ui
