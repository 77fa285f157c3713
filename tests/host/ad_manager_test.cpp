// The bridge object: created on first use, its host calls and the log lines after them, with
// and without a host.

#include <gtest/gtest.h>

#include "tests/host/fake_host.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

// Checks the ADManager bridge, which passes each operation to a method of the host activity by
// name and then logs a line. A table pairs operations with host methods and lines, and the tests
// run it against a recording host, a host without those methods and no host at all. The recording
// host logs too, so one captured list shows both the call and its order. Others check a throwing
// host, and that Instance() makes one object of its own which outlives a scene load.
struct BridgeCase {
    void (ADManager::*operation)();
    const char* host_method;
    const char* log_after;  // empty: none
};

// Three rows break the pattern: ShowYS logs a general line without its name, CleanPackageData logs
// nothing, and ExitGame calls a host method named "Exit".
const BridgeCase bridge_cases[] = {
    {&ADManager::ShowYS, "ShowYS", "原生调用成功"},
    {&ADManager::ShowStartGame, "ShowStartGame", "ShowStartGame调用成功"},
    {&ADManager::ShowDie, "ShowDie", "ShowDie调用成功"},
    {&ADManager::ShowCtrl, "ShowCtrl", "ShowCtrl调用成功"},
    {&ADManager::ShowPause, "ShowPause", "ShowPause调用成功"},
    {&ADManager::CleanPackageData, "CleanPackageData", ""},
    {&ADManager::ExitGame, "Exit", "退出游戏调用成功"},
};

TEST(ADManagerBridge, InstanceMakesThePersistentShowADManagerOnceAndNeverSearchesTheScene) {
    ServicesRig rig;
    engine::Object& placed = rig.world->create_object("Placed");
    // A bridge already in the scene must not be picked up: Instance() still makes its own object.
    placed.add_component<ADManager>();
    Capture log;
    ADManager* bridge = ADManager::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->object().name(), "ShowADManager");
    EXPECT_TRUE(bridge->object().kept_across_loads());
    EXPECT_EQ(ADManager::Instance(), bridge);
    // Two Instance() calls and a single creation line show that the second call reuses the first
    // object.
    EXPECT_EQ(log.messages(Level::Info), (std::vector<std::string>{"不可删除单例广告类生成完毕"}));
}

TEST(ADManagerBridge, EachOperationCallsItsHostMethodThenLogs) {
    for (const BridgeCase& c : bridge_cases) {
        SCOPED_TRACE(c.host_method);
        ServicesRig rig;
        FakeHost host;
        host.install(rig.host, {c.host_method});
        // Made before the Capture, so the creation line stays out of the expected list.
        ADManager* bridge = ADManager::Instance();
        Capture log;
        (bridge->*c.operation)();
        EXPECT_EQ(host.calls, (std::vector<FakeHost::Call>{{c.host_method, {}}}));
        std::vector<std::string> expected{std::string("host: ") + c.host_method};
        // An empty string starts with its terminating zero, so the test is false for a row without
        // a line.
        if (*c.log_after) expected.push_back(c.log_after);
        EXPECT_EQ(log.messages(Level::Info), expected);
    }
}

TEST(ADManagerBridge, WithoutAHostOrWithoutTheMethodEveryOperationStillLogsAndNothingWarns) {
    for (bool activity : {false, true}) {
        SCOPED_TRACE(activity ? "host without the methods" : "no host");
        ServicesRig rig;
        FakeHost host;
        if (activity) host.install(rig.host, {"SomethingElse"});
        ADManager* bridge = ADManager::Instance();
        Capture log;
        for (const BridgeCase& c : bridge_cases) (bridge->*c.operation)();
        // ShowAD takes the host method's name as given. It adds no line of its own, so the
        // expected list holds the table's lines only.
        bridge->ShowAD("Anything");
        std::vector<std::string> expected;
        for (const BridgeCase& c : bridge_cases)
            if (*c.log_after) expected.push_back(c.log_after);
        EXPECT_EQ(log.messages(Level::Info), expected);
        EXPECT_TRUE(log.messages(Level::Warning).empty());
        EXPECT_TRUE(log.messages(Level::Error).empty());
    }
}

TEST(ADManagerBridge, AHostThatThrowsIsSwallowedAndTheSuccessLineStillFollows) {
    ServicesRig rig;
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    rig.host.add_method(FakeHost::name, "ShowDie", [](const engine::HostArgs&) -> engine::HostValue {
        throw std::runtime_error("ad SDK crashed");
    });
    rig.host.set_activity_class(FakeHost::name);
    Capture log;
    ADManager::Instance()->ShowDie();
    // The line tells that the call was made, not that the host succeeded: it follows even after an
    // exception.
    EXPECT_TRUE(log.contains(Level::Info, "ShowDie调用成功"));
    EXPECT_TRUE(log.messages(Level::Warning).empty());
}

TEST(ADManagerBridge, TheBridgeObjectSurvivesASceneLoad) {
    ServicesRig rig;
    // Scene files are read through the asset store, so a loader for them is registered before the
    // load is asked for.
    rig.assets.register_loader<engine::Template>("json", [&rig](const fs::path& file, std::string_view path) {
        return engine::read_scene_file_at(file.string(), std::string(path), &rig.assets);
    });
    ADManager* bridge = ADManager::Instance();
    rig.world->load_scene(0);
    rig.step();
    rig.step();
    EXPECT_EQ(ADManager::Instance(), bridge);
    // Comparing addresses shows that the same object survived, not a new one under the same name.
    EXPECT_EQ(rig.world->find_object("ShowADManager"), &bridge->object());
}

}  // namespace
}  // namespace chromble::test
