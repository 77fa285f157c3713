#pragma once
// HostButton: the base of the publisher's button and label components. Each time its object
// is enabled it registers with the host ("Set<Name>"(own object name, "set<Name>", TestValue));
// the host may answer by sending "set<Name>" with one text to this object, and "-1" hides it
// ("隐藏" + the object's name in the log, then the object is deactivated) until something
// enables it again, which registers anew.

#include <string>
#include <string_view>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace ui {
class Button;
}

namespace chromble {

class HostButton : public engine::Component {
public:
    static constexpr const char* class_name = "HostButton";
    template <class C> static void describe(engine::ClassBuilder<C>& c) { c.field("TestValue", &C::TestValue); }

    std::string TestValue = "-1";  // the registration's third argument
    bool FirstEnable = false;      // the tap handler was attached

protected:
    // Host call `register_method`(own object name, `answer_method`, TestValue).
    void Register(std::string_view register_method, const std::string& answer_method);
    // "-1" hides this object; true when it did.
    bool HideOn(const std::string& value);
    // Once per component: adds a call of `method` (described, no argument) to the click list of
    // the button on this object; a copy that already carries it is not given a second one.
    void AttachTapOnce(const char* method);
    ui::Button* OwnButton() const;
    // A tap leaves the app for the host's screen: the grown-up gate first, then host call
    // `method` (no arguments).
    void CallHostPastGate(const char* method);
};

}  // namespace chromble
