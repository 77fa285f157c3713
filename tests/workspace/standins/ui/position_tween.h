/*
 * Logs each tween call as a string, in the order the calls arrive, so a reset before a forward can
 * be told from the reverse order; nothing moves.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace ui {
class PositionTween : public engine::Component {
public:
    static constexpr const char* class_name = "PositionTween";
    static void describe(engine::ClassBuilder<PositionTween>&) {}
    void ResetToBeginning() { calls.push_back("reset"); }
    void PlayForward() { calls.push_back("forward"); }
    void PlayReverse() { calls.push_back("reverse"); }
    std::vector<std::string> calls;
};
}  // namespace ui
