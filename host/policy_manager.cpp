/*
 * Connects a button to the host both ways: the answer may hide it, and a tap goes out through the
 * gate.
 */
#include "host/policy_manager.h"

#include "host/host_call.h"

namespace chromble {

void PolicyManager::describe(engine::ClassBuilder<PolicyManager>& c) {
    HostButton::describe(c);
    c.method("setPolicy", &PolicyManager::setPolicy).method("PolicyBtnClicked", &PolicyManager::PolicyBtnClicked);
}

void PolicyManager::on_enable() {
    Register("SetPolicy", "setPolicy");
    // Must match the name given in describe.
    AttachTapOnce("PolicyBtnClicked");
}

void PolicyManager::PolicyBtnClicked() { CallHostPastGate("Policy"); }

}  // namespace chromble
