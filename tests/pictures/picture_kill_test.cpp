// kill -9 at random moments while the store writes one state after another: every state
// opened afterwards is whole and is the one written last before the kill or the one before
// it, byte for byte — never a torn file, never an older one.
//
// CHROMBLE_PICTURE_KILLS sets the number of kills (default 300).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "pictures/picture_states.h"
#include "tests/pictures/state_fixture.h"

namespace chromble::test {
namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 580, kHeight = 781;  // the canvas of an outline picture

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
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> delay_us(0, 25000);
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
    std::printf("%d kills, %d of them after a new state landed, %zu temporary files left\n", kills, changed, leftovers);
}

}  // namespace
}  // namespace chromble::test
