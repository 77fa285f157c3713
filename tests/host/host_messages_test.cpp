// Messages from the host reach only the described one-text methods of the object they name;
// anything else is logged and dropped.

#include <gtest/gtest.h>

#include <thread>

#include "ads/kidoz_methods.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

class HostMessages : public testing::Test {
protected:
    void SetUp() override {
        named = &rig.world->create_object("Kidoz").add_component<KidozMethods>();
        other = &rig.world->create_object("OtherKidoz").add_component<KidozMethods>();
        rig.step();
    }
    ServicesRig rig;
    KidozMethods* named = nullptr;
    KidozMethods* other = nullptr;
};

TEST_F(HostMessages, ADescribedMethodOfTheNamedObjectIsCalledBetweenFrames) {
    std::thread sender([this] { rig.host.post_message("Kidoz", "interstitialReady", "network says ready"); });
    sender.join();
    EXPECT_FALSE(named->intestitialReady);  // not before the next frame
    rig.step();
    EXPECT_TRUE(named->intestitialReady);
    EXPECT_FALSE(other->intestitialReady);
}

TEST_F(HostMessages, AnythingButADescribedTextMethodOfAnExistingObjectOnlyLogs) {
    struct Case {
        const char* object;
        const char* method;
    };
    const Case cases[] = {
        {"Kidoz", "isInterstitialAdReady"},  // a public operation, not described
        {"Kidoz", "on_destroy"},             // a lifecycle hook
        {"Kidoz", "btnPress"},               // described, but takes no text
        {"Nobody", "interstitialReady"},     // no such object
        {"", "interstitialReady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.method);
        Capture log;
        rig.host.post_message(c.object, c.method, "x");
        rig.step();
        EXPECT_EQ(log.messages(Level::Warning).size(), 1u);
        EXPECT_FALSE(named->intestitialReady);
        EXPECT_FALSE(other->intestitialReady);
        EXPECT_FALSE(named->pending_destroy());
    }
}

}  // namespace
}  // namespace chromble::test
