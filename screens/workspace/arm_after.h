#pragma once
// ArmAfter: a button that cannot be hit in the first moment after it appears. A second tap of
// the child who opened a pop-up lands where the pop-up now shows; on a button that does
// something hard to take back (clearing the page) that tap must not count. The button comes
// up disabled (greyed) and takes taps `seconds` later, every time it is shown.
//
// Scene fields: seconds (default 0.6). On the object of a ui Button.

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class ArmAfter : public engine::Component {
public:
    static constexpr const char* class_name = "ArmAfter";
    static void describe(engine::ClassBuilder<ArmAfter>& c);

    float seconds = 0.6f;

    void Arm();

protected:
    void on_enable() override;
};

}  // namespace chromble
