#pragma once
// The publisher's privacy-policy button: registers as "SetPolicy" on every enable, hides on the
// host's "-1", and a tap asks the host for "Policy" once a grown-up passed the gate.
//
// On a button: { "type": "Button" }, { "type": "PolicyManager" }   (TestValue: "-1" by default)

#include "host/host_button.h"

namespace chromble {

class PolicyManager : public HostButton {
public:
    static constexpr const char* class_name = "PolicyManager";
    static void describe(engine::ClassBuilder<PolicyManager>& c);

    void setPolicy(const std::string& value) { HideOn(value); }
    void PolicyBtnClicked();

protected:
    void on_enable() override;
};

}  // namespace chromble
