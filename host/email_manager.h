#pragma once
// The publisher's customer-service mailbox label: registers as "SetEmail" on every enable and
// makes a button on its object untappable. The host answers "setEmail": "-1" hides the label;
// anything else shows "客服邮箱：" + the value + mailDomain (an at-sign and a domain, a setting
// authored with the component).
//
// On a label: { "type": "Label", "id": "mail" },
//             { "type": "EmailManager", "EmailNum": "mail", "mailDomain": "@fernhollow.com" }

#include "engine/core/ref.h"
#include "host/host_button.h"

namespace ui {
class Label;
}

namespace chromble {

class EmailManager : public HostButton {
public:
    static constexpr const char* class_name = "EmailManager";
    static void describe(engine::ClassBuilder<EmailManager>& c);

    static constexpr const char* MailboxPrefix = "客服邮箱：";

    engine::Ref<ui::Label> EmailNum;             // empty: the label on the same object
    std::string mailDomain = "@fernhollow.com";  // the configured mail-domain suffix

    void setEmail(const std::string& value);

protected:
    void on_enable() override;
};

}  // namespace chromble
