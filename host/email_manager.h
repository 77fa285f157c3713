#pragma once
// The publisher's customer-service mailbox label: registers as "SetEmail" on every enable and
// makes a button on its object untappable. The host answers "setEmail": "-1" hides the label;
// anything else shows the mailbox line ("客服邮箱：" in Chinese, from the message catalogue in
// the family's language) + the value + mailDomain (an at-sign and a domain, a setting authored
// with the component).
//
// On a label: { "type": "Label", "id": "mail" },
//             { "type": "EmailManager", "EmailNum": "mail", "mailDomain": "@fernhollow.com" }

#include "engine/core/ref.h"
#include "engine/io/catalogue.h"
#include "host/host_button.h"

namespace ui {
class Label;
}

namespace chromble {

class EmailManager : public HostButton {
public:
    static constexpr const char* class_name = "EmailManager";
    static void describe(engine::ClassBuilder<EmailManager>& c);

    static constexpr const char* MailboxPrefix = engine::catalogue::text_id("Customer service mailbox: ");

    engine::Ref<ui::Label> EmailNum;             // empty: the label on the same object
    std::string mailDomain = "@fernhollow.com";  // the configured mail-domain suffix

    void setEmail(const std::string& value);

protected:
    void on_enable() override;
};

}  // namespace chromble
