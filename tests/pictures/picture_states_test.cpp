// The store of the pictures' states: what is handed over is what opens again, before and after
// it reaches the disk; a bad file is set aside and the picture opens blank; a full disk keeps
// the state kept before; a start-over lets the files go.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "tests/file_size_limit.h"
#include "engine/core/log.h"
#include "pictures/picture_states.h"
#include "tests/pictures/state_fixture.h"

namespace chromble::test {
namespace {

namespace fs = std::filesystem;
// Drives PictureStates through save, load, forget and works on a scratch folder of its own in each
// test, mostly with this one key. A save is handed to a worker, so the tests call wait_idle, or
// let the store be destroyed, before they look at files. Where the disk itself is in question, a
// second store is opened on the same folder, because the first may answer from what it still
// holds. Log captures count the warnings, since each trouble is to be reported once.
const PictureKey elephant = PictureKey::Colour(1, 1);

// The folder is made first because an ofstream does not create one. The stream is a temporary, so
// the file is closed by the time the function returns; no bytes leave an empty file.
void write_file(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(PictureStates, WhatIsHandedOverOpensAgainBeforeAndAfterTheDisk) {
    ScratchFolder dir;
    const PictureState made = PatternState(5);
    {
        PictureStates states(dir.path);
        EXPECT_FALSE(states.has_work(elephant));
        EXPECT_FALSE(states.load(elephant, 64, 48));
        states.save(elephant, made);
        EXPECT_TRUE(states.has_work(elephant));
        auto soon = states.load(elephant, 64, 48);  // whether or not the worker has written it yet
        ASSERT_TRUE(soon);
        EXPECT_TRUE(soon->pixels == made.pixels);
        EXPECT_EQ(soon->stickers, made.stickers);
    }  // the store goes: what waits is written first
    // This store was never handed the state, so what it loads must have come from the file.
    PictureStates again(dir.path);
    auto later = again.load(elephant, 64, 48);
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->pixels == made.pixels);
    EXPECT_EQ(later->background, "03");
    EXPECT_TRUE(fs::exists(again.thumbnail_path(elephant)));
}

TEST(PictureStates, TheNewestOfQuickSavesWinsAndWorksComeNewestFirst) {
    ScratchFolder dir;
    PictureStates states(dir.path);
    // Twenty saves of one key without a pause: writes may be skipped, but the last state, n = 19,
    // must be the one that stays.
    for (std::uint32_t n = 0; n < 20; ++n) states.save(elephant, PatternState(n));
    states.save(PictureKey::DrawPage(1), PatternState(100));
    states.wait_idle();
    EXPECT_TRUE(states.load(elephant, 64, 48)->pixels == PatternState(19).pixels);
    // Keeps the next save clearly later than the earlier ones, so the order does not hang on how
    // finely time is measured. The two older works were saved close together, and their order is
    // not checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    states.save(PictureKey::Colour(2, 3), PatternState(7));
    states.wait_idle();
    const auto works = states.works();
    // Three keys, three works: the twenty saves of the first key count as one.
    ASSERT_EQ(works.size(), 3u);
    EXPECT_EQ(works[0].key, PictureKey::Colour(2, 3));
}

TEST(PictureStates, StartingOverLetsTheFilesGoEvenWithAWriteStillWaiting) {
    ScratchFolder dir;
    PictureStates states(dir.path);
    states.save(elephant, PatternState(1));
    states.wait_idle();
    // No wait_idle here, so this write may still be queued when forget runs; it must not bring the
    // files back afterwards.
    states.save(elephant, PatternState(2));
    states.forget(elephant);
    EXPECT_FALSE(states.has_work(elephant));
    EXPECT_FALSE(states.load(elephant, 64, 48));
    // has_work and load must answer at once, but the files are looked at only after the worker has
    // finished.
    states.wait_idle();
    EXPECT_FALSE(fs::exists(states.state_path(elephant)));
    EXPECT_FALSE(fs::exists(states.thumbnail_path(elephant)));
    EXPECT_TRUE(states.works().empty());
}

TEST(PictureStates, ABadFileIsSetAsideOnceAndThePictureOpensBlank) {
    const std::vector<std::uint8_t> good = encode_state(PatternState(4));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // False for the last two cases: those files are whole, just not usable here, so they stay
        // under their own name.
        bool set_aside;
        const char* logged;
    };
    // The 65 x 48 state is perfectly good; it fails only because load asks for 64 x 48.
    std::vector<std::uint8_t> flipped = good, newer = good, wider = encode_state(PatternState(4, 65, 48));
    flipped[good.size() / 2] ^= 0x10;
    newer[8] = 9;
    const std::vector<Case> cases = {
        {"empty", {}, true, "truncated"},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() - 100), true, "truncated"},
        {"corrupt", flipped, true, "bad CRC"},
        {"not a state at all", std::vector<std::uint8_t>(5000, 'x'), true, "corrupt"},
        {"from a newer version", newer, false, "newer version"},
        {"for a picture of another size", wider, false, "65 x 48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        PictureStates states(dir.path);
        write_file(states.state_path(elephant), c.bytes);
        engine::log::Capture log;
        EXPECT_FALSE(states.load(elephant, 64, 48));
        const auto warnings = log.messages(engine::log::Level::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        fs::path aside = states.state_path(elephant);
        // Appends to the whole file name, so the old extension stays in front of the new one.
        aside += ".broken";
        EXPECT_EQ(fs::exists(aside), c.set_aside);
        EXPECT_EQ(fs::exists(states.state_path(elephant)), !c.set_aside);
        if (c.set_aside) EXPECT_FALSE(states.load(elephant, 64, 48));  // once: nothing left to complain of
        EXPECT_EQ(log.messages(engine::log::Level::Warning).size(), 1u);
    }
}

using chromble::test::FileSizeLimit;

TEST(PictureStates, AFullDiskKeepsTheStateKeptBeforeAndSaysSoOnce) {
    ScratchFolder dir;
    PictureStates states(dir.path);
    const PictureState before = PatternState(1, 300, 300);
    states.save(elephant, before);
    states.wait_idle();
    engine::log::Capture log;
    {
        // The state has 300 x 300 x 4 = 360000 bytes of pixels, so its file is expected not to fit
        // in 4096. The limit ends with this block, before the later save that must succeed.
        FileSizeLimit full(4096);
        for (std::uint32_t n = 2; n < 5; ++n) {
            states.save(elephant, PatternState(n, 300, 300));
            // Waiting inside the loop makes each save a write of its own. Without it a newer state
            // could replace a waiting one, and the count of three failures below would not be
            // certain.
            states.wait_idle();
        }
    }
    EXPECT_EQ(states.counts().failed, 3u);
    EXPECT_EQ(log.messages(engine::log::Level::Warning).size(), 1u);
    // Reads with a second store, since the first was handed newer states that never reached the
    // disk. The old pixels show that a failed write leaves the previous file whole.
    PictureStates reader(dir.path);
    auto kept = reader.load(elephant, 300, 300);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->pixels == before.pixels);
    // Room again: the next save lands.
    states.save(elephant, PatternState(9, 300, 300));
    states.wait_idle();
    EXPECT_TRUE(PictureStates(dir.path).load(elephant, 300, 300)->pixels == PatternState(9, 300, 300).pixels);
}

}  // namespace
}  // namespace chromble::test
