// kill -9 at random moments while the store writes one state after another: every state
// opened afterwards is whole and is the one written last before the kill or the one before
// it, byte for byte — never a torn file, never an older one.
//
// CHROMBLE_PICTURE_KILLS sets the number of kills (default 300).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "pictures/picture_states.h"
#include "tests/pictures/state_fixture.h"

namespace chromble::test {
namespace {

namespace fs = std::filesystem;
// A quarter of an outline picture's canvas: the writes are the same kind, only quicker, so more
// of them land between kills in every build.
constexpr int kWidth = 290, kHeight = 390;

std::uint32_t generation_of(const PictureState& s) { return s.pixels[0] | std::uint32_t(s.pixels[1]) << 8; }

// The child: generation after generation from `first`, each waited for, until it is killed.
[[noreturn]] void keep_writing(const fs::path& folder, std::uint32_t first) {
    PictureStates states(folder);
    for (std::uint32_t g = first;; ++g) {
        states.save(PictureKey::Colour(1, 1), PatternState(g, kWidth, kHeight));
        states.wait_idle();
    }
}

TEST(PictureStatesUnderKill, EveryStateOpenedAfterAKillIsTheLastOrTheOneBeforeWhole) {
    const char* env = std::getenv("CHROMBLE_PICTURE_KILLS");
    const int kills = env ? std::atoi(env) : 300;
    ScratchFolder dir;
    const fs::path file = dir.path / "colour-01-01.state";
    // Kills within about two writes of the child's start, however fast this build writes: most
    // then fall into a write, some before the first.
    double write_us = 0;
    {
        ScratchFolder timing;
        PictureStates states(timing.path);
        const auto start = std::chrono::steady_clock::now();
        for (std::uint32_t g = 1; g <= 5; ++g) {
            states.save(PictureKey::Colour(1, 1), PatternState(g, kWidth, kHeight));
            states.wait_idle();
        }
        write_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 5;
    }
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> delay_us(0, static_cast<int>(2.5 * write_us) + 1000);
    std::uint32_t last = 0;  // the newest generation seen on disk so far (0: none yet)
    int changed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) keep_writing(dir.path, last + 1);
        usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        if (!fs::exists(file)) {
            ASSERT_EQ(last, 0u) << "kill " << kill << ": the kept state vanished";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        DecodedState opened = decode_state(bytes);
        ASSERT_TRUE(opened) << "kill " << kill << ": " << opened.reason;
        const std::uint32_t g = generation_of(opened.state);
        ASSERT_GE(g, last) << "kill " << kill << ": an older state came back";
        ASSERT_TRUE(opened.state.pixels == PatternState(g, kWidth, kHeight).pixels) << "kill " << kill;
        if (g != last) ++changed;
        last = g;
    }
    // The loop proves little if the writes never got through between kills.
    EXPECT_GT(changed, kills / 10);
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path().filename().string().find(".state") == std::string::npos) ++leftovers;
    RecordProperty("kills", kills);
    RecordProperty("states_written", changed);
    std::printf("%d kills, %d of them after a new state landed, %zu temporary files left (one write: %.1f ms)\n", kills,
                changed, leftovers, write_us / 1000.0);
}

}  // namespace
}  // namespace chromble::test
