// The publisher's buttons and mailbox label: registration on every enable, one tap handler
// however often they are enabled, and the host's answers.

#include <gtest/gtest.h>

#include "engine/render/render_registration.h"
#include "host/desktop_host.h"
#include "host/email_manager.h"
#include "host/more_game_manager.h"
#include "host/policy_manager.h"
#include "host/zhuxiao_manager.h"
#include "tests/host/fake_host.h"
#include "tests/services_rig.h"
#include "engine/io/catalogue.h"
#include "ui/button.h"
#include "ui/grown_up_gate.h"
#include "ui/label.h"
#include "ui/ui_components.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

// Runs three publisher buttons and a mailbox label against a host, spawning each from scene JSON
// so that it registers as it is enabled. The button tests loop over one table, since the three
// differ only in the names used for registering, answering and tapping. Host answers are posted as
// messages and take effect on the next rig step, so tests step before looking. Most checks read
// the calls recorded by FakeHost; the last mailbox test swaps it for the real desktop host.
struct ButtonCase {
    const char* type;
    const char* register_method;
    const char* answer_method;
    const char* tap_method;
};

const ButtonCase button_cases[] = {
    {"PolicyManager", "SetPolicy", "setPolicy", "Policy"},
    {"ZhuxiaoManager", "SetZhuxiao", "setZhuxiao", "Zhuxiao"},
    {"MoreGameManager", "SetMoreGame", "setMoreGame", "MoreGame"},
};

class HostButtons : public testing::Test {
protected:
    // Registration has to come before any spawn, because the scene JSON names components such as
    // "Button" by type.
    void SetUp() override {
        engine::register_render_components(engine::component_registry());
        ui::register_ui_components(engine::component_registry());
        host.install(rig.host, {"SetPolicy", "SetZhuxiao", "SetMoreGame", "SetEmail", "Policy", "Zhuxiao", "MoreGame"});
        // The grown-up gate opens over the UI camera.
        rig.world->create_object("UICamera").set_tag("Camera");
    }
    // The extra text is spliced into the manager component right after its type, so it must begin
    // with a comma, as in , "TestValue": "channel-7".
    engine::Object* button(const char* type, const std::string& extra = "") {
        return rig.spawn(std::string(R"({ "objects": [ { "name": "PublisherButton", "components": [
            { "type": "Button" }, { "type": ")") + type + "\"" + extra + " } ] } ] }");
    }
    // Keeps the order of the calls and their arguments, so tests can compare what was sent as well
    // as how often.
    std::vector<FakeHost::Call> calls_of(const std::string& method) const {
        std::vector<FakeHost::Call> out;
        for (const FakeHost::Call& c : host.calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    ServicesRig rig;
    FakeHost host;
};

TEST_F(HostButtons, EveryEnableRegistersButTheTapHandlerIsAttachedOnce) {
    for (const ButtonCase& c : button_cases) {
        SCOPED_TRACE(c.type);
        // The fake host is shared by all rounds of the loop, so its record is cleared to count
        // this button alone.
        host.calls.clear();
        engine::Object* o = button(c.type);
        ASSERT_NE(o, nullptr);
        o->set_active(false);
        o->set_active(true);
        const FakeHost::Call registration{c.register_method, {"PublisherButton", c.answer_method, "-1"}};
        // One registration comes from the spawn and one from switching the object off and on
        // again, both with the default "-1" as third argument.
        EXPECT_EQ(calls_of(c.register_method), (std::vector<FakeHost::Call>{registration, registration}));
        // A tap asks the grown-up gate first; the host hears of it once the gate is answered.
        o->get_component<ui::Button>()->Click();
        EXPECT_TRUE(calls_of(c.tap_method).empty());
        // Open hands back the gate the tap brought up; once the right answer is typed it returns
        // null, as checked below.
        ui::GrownUpGate* gate = ui::GrownUpGate::Open(*rig.world);
        ASSERT_NE(gate, nullptr);
        const std::string answer = std::to_string(gate->answer());
        // Types the answer digit by digit: an answer of 12 would press Card/Keys/1 and then
        // Card/Keys/2.
        for (char d : answer) gate->KeyClicked(gate->object().find_child(std::string("Card/Keys/") + d));
        EXPECT_EQ(ui::GrownUpGate::Open(*rig.world), nullptr);
        EXPECT_EQ(calls_of(c.tap_method), (std::vector<FakeHost::Call>{{c.tap_method, {}}}));
        // The button has been enabled twice by now, so a handler added on every enable would give
        // 2 here and send the tap to the host twice.
        EXPECT_EQ(o->get_component<ui::Button>()->on_click.size(), 1u);
        rig.world->destroy(*o);
        // The step lets the destroyed object go before the next round spawns another one with the
        // same name, by which messages are addressed.
        rig.step();
    }
}

TEST_F(HostButtons, TheAuthoredTestValueIsTheThirdRegistrationArgument) {
    button("PolicyManager", R"(, "TestValue": "channel-7")");
    EXPECT_EQ(calls_of("SetPolicy").at(0).args, (engine::HostArgs{"PublisherButton", "setPolicy", "channel-7"}));
}

// Messages are posted by object name and handled on the next step. "1" leaves the button showing
// and "-1" deactivates it. Hiding is not permanent: activating the object again registers once
// more, so the host can give a new answer.
TEST_F(HostButtons, MinusOneFromTheHostHidesTheButtonUntilItIsEnabledAgainAndOtherAnswersDoNothing) {
    for (const ButtonCase& c : button_cases) {
        SCOPED_TRACE(c.type);
        engine::Object* o = button(c.type);
        rig.step();
        Capture log;
        rig.host.post_message("PublisherButton", c.answer_method, "1");
        rig.step();
        EXPECT_TRUE(o->active_self());
        rig.host.post_message("PublisherButton", c.answer_method, "-1");
        rig.step();
        EXPECT_FALSE(o->active_self());
        EXPECT_TRUE(log.contains(Level::Info, "隐藏PublisherButton"));
        host.calls.clear();
        o->set_active(true);
        EXPECT_EQ(calls_of(c.register_method).size(), 1u);
        rig.world->destroy(*o);
        rig.step();
    }
}

TEST_F(HostButtons, MoreGamesLoadGameAsksForTheAppScene) {
    engine::Object* o = button("MoreGameManager");
    // No step follows, so the load is only requested and the test need not bring up the scene
    // itself.
    o->get_component<MoreGameManager>()->loadgame();
    EXPECT_TRUE(rig.world->scene_load_pending());
}

// Adds a label whose EmailManager finds its text through the id "mail" and appends mailDomain to
// what the host answers.
class Mailbox : public HostButtons {
protected:
    engine::Object* label() {
        return rig.spawn(R"({ "objects": [ { "name": "EmailLabel", "components": [
            { "type": "Label", "id": "mail", "text": "" }, { "type": "Button" },
            { "type": "EmailManager", "EmailNum": "mail", "mailDomain": "@example.org" } ] } ] })");
    }
};

TEST_F(Mailbox, RegistersAndCannotBeTapped) {
    engine::Object* o = label();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(calls_of("SetEmail"), (std::vector<FakeHost::Call>{{"SetEmail", {"EmailLabel", "setEmail", "-1"}}}));
    // The object does carry a Button, but it is disabled once the label is up, so the mailbox
    // shows text without reacting to taps.
    EXPECT_FALSE(o->get_component<ui::Button>()->enabled());
    o->set_active(false);
    o->set_active(true);
    EXPECT_EQ(calls_of("SetEmail").size(), 2u);
}

// Shown in the family's language, set back to English when it goes.
struct InLanguage {
    // Switches the catalogue for the lifetime of the object. The destructor restores English even
    // when a failed ASSERT leaves the test early, so the language does not leak into later tests.
    explicit InLanguage(const std::string& lang) { EXPECT_TRUE(engine::catalogue::use(engine::catalogue::default_dir(), lang)); }
    ~InLanguage() { engine::catalogue::use({}, ""); }
};

TEST_F(Mailbox, TheHostsAnswerShowsTheMailboxLineOrHidesTheLabel) {
    engine::Object* o = label();
    rig.host.post_message("EmailLabel", "setEmail", "kefu");
    rig.step();
    EXPECT_EQ(o->get_component<ui::Label>()->get_text(), "Customer service mailbox: kefu@example.org");
    {
        InLanguage chinese("zh_CN");
        rig.host.post_message("EmailLabel", "setEmail", "kefu");
        rig.step();
        EXPECT_EQ(o->get_component<ui::Label>()->get_text(), "客服邮箱：kefu@example.org");
    }
    Capture log;
    rig.host.post_message("EmailLabel", "setEmail", "-1");
    rig.step();
    EXPECT_FALSE(o->active_self());
    EXPECT_TRUE(log.contains(Level::Info, "隐藏EmailLabel"));
}

TEST_F(Mailbox, TheDesktopHostAnswersFromItsConfiguration) {
    // The fixture has already installed the fake as the activity, so it is removed first. The
    // desktop host must be in place before label() runs, because spawning the label sends the
    // registration.
    rig.host.remove_class(FakeHost::name);
    DesktopHost::Install(rig.host, &rig.app, ParseDesktopHostConfig(R"({ "answers": { "SetEmail": "help" } })", "t"));
    InLanguage chinese("zh_CN");
    engine::Object* o = label();
    // The answer is queued during registration and reaches the label only on this step, while the
    // Chinese catalogue is still in use.
    rig.step();
    EXPECT_EQ(o->get_component<ui::Label>()->get_text(), "客服邮箱：help@example.org");
}

}  // namespace
}  // namespace chromble::test
