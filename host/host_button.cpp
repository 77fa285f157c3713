/*
 * Holds the round trip the host buttons share: a subclass registers on enable, receives the answer
 * in its own described method and passes it to HideOn, while a tap bound here leads to a gated
 * host call.
 */
#include "host/host_button.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "host/host_call.h"
#include "ui/button.h"
#include "ui/grown_up_gate.h"

namespace chromble {

void HostButton::Register(std::string_view register_method, const std::string& answer_method) {
    HostCall(register_method, object().name(), answer_method, TestValue);
}

bool HostButton::HideOn(const std::string& value) {
    if (value != "-1") return false;
    engine::log::info("隐藏", object().name());
    object().set_active(false);
    return true;
}

void HostButton::CallHostPastGate(const char* method) {
    // The callback owns a copy of the name, so it does not depend on the caller's pointer however
    // late it runs.
    ui::GrownUpGate::Ask(world(), [m = std::string(method)] { HostCall(m); });
}

ui::Button* HostButton::OwnButton() const { return object().get_component<ui::Button>(); }

void HostButton::AttachTapOnce(const char* method) {
    if (FirstEnable) return;
    // Set before the button is looked up, so a button added after the first enable gets no
    // handler.
    FirstEnable = true;
    ui::Button* button = OwnButton();
    if (!button) return;
    const bool bound = std::any_of(button->on_click.begin(), button->on_click.end(), [&](const engine::MethodBinding& b) {
        return b.target.get() == this && b.method == method;
    });
    if (bound) return;
    engine::MethodBinding tap;
    tap.target = engine::Ref<engine::Component>(this);
    tap.method = method;
    button->on_click.push_back(std::move(tap));
}

}  // namespace chromble
