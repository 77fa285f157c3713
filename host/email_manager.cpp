/*
 * Registers on enable under its own object's name, then writes the mailbox line into a label when
 * the host answers; without an answer the label's text stays as it was.
 */
#include "host/email_manager.h"

#include "engine/core/object.h"
#include "engine/io/catalogue.h"
#include "ui/button.h"
#include "ui/label.h"

namespace chromble {

void EmailManager::describe(engine::ClassBuilder<EmailManager>& c) {
    HostButton::describe(c);
    c.field("EmailNum", &EmailManager::EmailNum).field("mailDomain", &EmailManager::mailDomain);
    c.method("setEmail", &EmailManager::setEmail);
}

void EmailManager::on_enable() {
    Register("SetEmail", "setEmail");
    if (ui::Button* button = OwnButton()) button->set_enabled(false);
}

void EmailManager::setEmail(const std::string& value) {
    if (HideOn(value)) return;
    ui::Label* label = EmailNum.get();
    if (!label) label = object().get_component<ui::Label>();
    // With neither label the answer is dropped.
    if (!label) return;
    // The line is put together here, so the label shows it as it is.
    label->translate = false;
    // Only the prefix goes through the catalogue; the answer and domain are appended unchanged.
    label->set_text(engine::catalogue::tr(MailboxPrefix) + value + mailDomain);
}

}  // namespace chromble
