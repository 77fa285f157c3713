// The host timer: "Time" every TargetTime seconds of game time, still while paused, one timer
// per run.

#include <gtest/gtest.h>

#include "tests/host/fake_host.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

// Spawns TimeGame components from scene text, advances frames through the rig and counts what the
// fake host recorded. The fake is installed for "Time" before a timer exists, so the first call is
// already counted. time_calls() is a running total, so later expectations in a test include
// earlier calls.
class Timer : public testing::Test {
protected:
    void SetUp() override { host.install(rig.host, {"Time"}); }
    TimeGame* make(float target) {
        engine::Object* o = rig.spawn(R"({ "objects": [ { "name": "TimeGame", "components": [
            { "type": "TimeGame", "TargetTime": )" + std::to_string(target) + R"( } ] } ] })");
        return o ? o->get_component<TimeGame>() : nullptr;
    }
    std::size_t time_calls() const { return host.calls.size(); }
    ServicesRig rig;
    FakeHost host;
};

TEST_F(Timer, AtTargetTimeZeroEveryFixedStepCallsTime) {
    make(0.0f);
    rig.step();  // first frame: the interval begins
    // Thirty frames are 0.5 s, or 25 fixed steps; the tolerance of one covers where the steps fall
    // between frames.
    for (int frame = 0; frame < 30; ++frame) rig.step();
    // 30 frames of 1/60 s at 0.02 s fixed steps
    EXPECT_NEAR(static_cast<double>(time_calls()), 30.0 * (1.0 / 60.0) / 0.02, 1.0);
}

TEST_F(Timer, CallsOncePerIntervalOfGameTimeAndNotAtAllWhilePaused) {
    make(1.0f);
    rig.step();
    rig.run_for(3.05);
    EXPECT_EQ(time_calls(), 3u);
    rig.world->time().set_time_scale(0.0f);
    // run_for() waits on scaled time and would never return at scale zero, so these frames are
    // stepped by count.
    for (int frame = 0; frame < 600; ++frame) rig.step();
    EXPECT_EQ(time_calls(), 3u);
    rig.world->time().set_time_scale(1.0f);
    rig.run_for(1.0);
    EXPECT_EQ(time_calls(), 4u);
}

TEST_F(Timer, ASecondTimerDestroysItselfAndTheFirstIsKept) {
    TimeGame* first = make(0.5f);
    TimeGame* second = make(0.5f);
    rig.step();
    EXPECT_EQ(TimeGame::instance.get(), first);
    EXPECT_TRUE(first->object().kept_across_loads());
    EXPECT_EQ(rig.world->find_all<TimeGame>(), (std::vector<TimeGame*>{first}));
    (void)second;
    // Two intervals of 0.5 s fit here; a surviving second timer would bring the total to four.
    rig.run_for(1.02);
    EXPECT_EQ(time_calls(), 2u);
}

}  // namespace
}  // namespace chromble::test
