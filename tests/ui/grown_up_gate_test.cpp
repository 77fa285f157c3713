// The grown-up gate on the UI camera, answered by taps on its keys as a grown-up or a child
// would give them.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/core/world.h"
#include "ui/button.h"
#include "ui/grown_up_gate.h"
#include "ui/label.h"
#include "tests/ui/ui_rig.h"

namespace ui::test {
namespace {

struct Gate : ::testing::Test {
    // Small: the random-tap runs draw thousands of frames.
    UiRig rig{{640, 400}};
    int passes = 0;

    GrownUpGate* ask() {
        GrownUpGate* g = GrownUpGate::Ask(rig.world(), [this] { ++passes; });
        rig.step();
        return g;
    }
    bool open() { return GrownUpGate::Open(rig.world()) != nullptr; }
    void tap(const engine::Object& o) { rig.tap(rig.screen_of(o)); }
    void type(GrownUpGate& g, const std::string& digits) {
        engine::Ref<GrownUpGate> gate(&g);
        for (char d : digits) {
            ASSERT_TRUE(gate);
            const engine::Object* key = g.object().find_child(std::string("Card/Keys/") + d);
            ASSERT_NE(key, nullptr) << d;
            rig.seconds(0.4);  // the same digit twice (a wrong 33) is two taps, not a double tap
            tap(*key);
        }
    }
};

TEST_F(Gate, TheRightAnswerPassesOnceAndCloses) {
    GrownUpGate* g = ask();
    ASSERT_NE(g, nullptr);
    const std::string answer = std::to_string(g->answer());
    ASSERT_EQ(answer.size(), 2u);
    type(*g, answer.substr(0, 1));
    EXPECT_TRUE(open());
    const auto* question = g->object().find_child("Card/Question")->get_component<Label>();
    EXPECT_EQ(question->text, std::to_string(g->first()) + " \u00D7 " + std::to_string(g->second()) + " = " + answer[0]);
    type(*g, answer.substr(1));
    rig.step();
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(open());
}

TEST_F(Gate, AWrongAnswerTheCrossAndTheShadeCloseQuietly) {
    for (const char* way : {"wrong", "Card/Close", "Shade"}) {
        GrownUpGate* g = ask();
        ASSERT_NE(g, nullptr);
        if (std::string(way) == "wrong") {
            type(*g, std::to_string(g->answer() + 1));  // answers run up to 81
        } else {
            // The shade is tapped beside the card, where nothing else lies.
            const engine::Object* o = g->object().find_child(way);
            ASSERT_NE(o, nullptr);
            if (std::string(way) == "Shade") rig.tap({20.0f, 20.0f});
            else tap(*o);
        }
        rig.step();
        EXPECT_FALSE(open()) << way;
    }
    EXPECT_EQ(passes, 0);
}

TEST_F(Gate, EachOpeningAsksAFreshTwoDigitQuestion) {
    std::set<std::pair<int, int>> seen;
    int repeats = 0;
    std::pair<int, int> last{0, 0};
    for (int i = 0; i < 60; ++i) {
        GrownUpGate* g = GrownUpGate::Ask(rig.world(), [] {});
        ASSERT_NE(g, nullptr);
        const std::pair<int, int> q{g->first(), g->second()};
        EXPECT_GE(g->answer(), 10);
        EXPECT_LE(g->answer(), 99);
        repeats += q == last;
        last = q;
        seen.insert(q);
    }
    GrownUpGate::CloseOpen(rig.world());
    rig.step();
    EXPECT_GE(seen.size(), 20u);
    EXPECT_LE(repeats, 6);
    EXPECT_FALSE(open());
}

// A child of three taps anywhere, again and again, until the gate goes away; the gate lets at
// most one in twenty-five such children through. Measured twice: taps anywhere on the screen,
// and taps only on the keys (the child who has understood that the round buttons do something).
TEST_F(Gate, RandomTappingPassesAtMostOneTimeInTwentyFive) {
    GrownUpGate::Seed(2024);
    std::mt19937 child(7);
    for (bool keys_only : {false, true}) {
        passes = 0;
        const int tries = 400;
        for (int t = 0; t < tries; ++t) {
            GrownUpGate* g = ask();
            ASSERT_NE(g, nullptr);
            for (int taps = 0; taps < 40 && open(); ++taps) {
                if (keys_only) {
                    const std::string key = std::to_string(std::uniform_int_distribution<int>(0, 9)(child));
                    tap(*GrownUpGate::Open(rig.world())->object().find_child("Card/Keys/" + key));
                } else {
                    rig.tap({std::uniform_real_distribution<float>(0.0f, 640.0f)(child),
                             std::uniform_real_distribution<float>(0.0f, 400.0f)(child)});
                }
            }
            GrownUpGate::CloseOpen(rig.world());
            rig.step();
        }
        const double rate = static_cast<double>(passes) / tries;
        RecordProperty(keys_only ? "keys_pass_rate" : "screen_pass_rate", std::to_string(rate));
        EXPECT_LE(rate, 1.0 / 25.0) << (keys_only ? "keys only" : "anywhere") << ": " << passes << " of " << tries;
    }
}

TEST_F(Gate, AskingAgainReplacesTheOpenGateWithoutPassingIt) {
    ask();
    GrownUpGate* second = ask();
    rig.step();
    int gates = 0;
    for (const auto& o : rig.world().objects())
        if (o->get_component<GrownUpGate>() && !o->pending_destroy()) ++gates;
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(GrownUpGate::Open(rig.world()), second);
    EXPECT_EQ(passes, 0);
}

TEST(GateWithoutCamera, AsksNothing) {
    UiRig rig;
    rig.camera_object->set_tag("Untagged");
    bool passed = false;
    EXPECT_EQ(GrownUpGate::Ask(rig.world(), [&] { passed = true; }), nullptr);
    EXPECT_FALSE(passed);
}

}  // namespace
}  // namespace ui::test
