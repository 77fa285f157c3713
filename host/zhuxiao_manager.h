#pragma once
// The publisher's account-cancellation button: registers as "SetZhuxiao" on every enable,
// hides on the host's "-1", and a tap asks the host for "Zhuxiao" past the grown-up gate.
//
// On a button: { "type": "Button" }, { "type": "ZhuxiaoManager" }

#include "host/host_button.h"

namespace chromble {

class ZhuxiaoManager : public HostButton {
public:
    static constexpr const char* class_name = "ZhuxiaoManager";
    static void describe(engine::ClassBuilder<ZhuxiaoManager>& c);

    void setZhuxiao(const std::string& value) { HideOn(value); }
    void ZhuxiaoBtnClicked();

protected:
    void on_enable() override;
};

}  // namespace chromble
