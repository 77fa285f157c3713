/*
 * Runs the exclusive writer, the replacing writer and the leftover cleaner against real files in
 * temporary folders. A typical test makes a fresh folder, provokes a success or a failure, then
 * checks the result code, the bytes and the sorted folder listing, so a stray temporary file shows
 * up as surely as wrong content. The cleaner tests stand in for a second instance by holding a
 * file lock, or by cleaning from a hook that runs between a save creating its temporary file and
 * locking it. That hook is global, so the test that sets it must clear it again.
 */
#include "engine/io/file_write.h"

#include <gtest/gtest.h>

#include "tests/file_size_limit.h"

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/resource.h>

#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Sorted because directory_iterator gives no fixed order, while the tests compare whole lists. Dot
// files are listed too, which is how a forgotten temporary file is noticed.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Auto runs beside each named method, so a way of creating the file that Auto does not pick on
// this system is still exercised.
const NewFileMethod kMethods[] = {NewFileMethod::Auto, NewFileMethod::UnnamedTemporary, NewFileMethod::LinkTemporary,
                                  NewFileMethod::RenameNoReplace};

using chromble::test::FileSizeLimit;

TEST(WriteNewFile, WritesTheContentWithEveryMethod) {
    for (NewFileMethod method : kMethods) {
        SCOPED_TRACE(static_cast<int>(method));
        testing::TempFolder tmp;
        const Bytes content = {1, 2, 3, 4, 5};
        ASSERT_TRUE(write_new_file(tmp / "a.png", content, 0644, method));
        EXPECT_EQ(testing::read_bytes(tmp / "a.png"), content);
        EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"a.png"});
        // 0644 spelled out: read and write for the owner, read for the group, read for others. The
        // mask drops the file type and the set-id and sticky bits before comparing.
        EXPECT_EQ(fs::status(tmp / "a.png").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
}

TEST(WriteNewFile, NeverReplacesWhatIsThere) {
    // Each maker puts something different under the name "a.png". It is a function rather than a
    // ready file because every pair of method and kind starts in a new folder: 4 methods times 5
    // kinds is 20 runs.
    struct Existing {
        std::string name;
        std::function<void(const testing::TempFolder&)> make;
    } kinds[] = {
        {"file", [](const testing::TempFolder& t) { testing::write_bytes(t / "a.png", {9, 9}); }},
        {"empty file", [](const testing::TempFolder& t) { testing::write_bytes(t / "a.png", {}); }},
        {"symlink", [](const testing::TempFolder& t) {
             testing::write_bytes(t / "target", {9, 9});
             fs::create_symlink(t / "target", t / "a.png");
         }},
        {"dangling symlink", [](const testing::TempFolder& t) { fs::create_symlink(t / "nowhere", t / "a.png"); }},
        {"folder", [](const testing::TempFolder& t) { fs::create_directory(t / "a.png"); }},
    };
    for (NewFileMethod method : kMethods) {
        for (const Existing& kind : kinds) {
            SCOPED_TRACE(kind.name + " / method " + std::to_string(static_cast<int>(method)));
            testing::TempFolder tmp;
            kind.make(tmp);
            // Taken after the maker has run, so it includes the extra "target" file of the symlink
            // case.
            auto before = entries(tmp.path());
            FileWriteResult r = write_new_file(tmp / "a.png", Bytes{1, 2, 3}, 0644, method);
            EXPECT_EQ(r.error, FileWriteError::Exists) << r.reason;
            EXPECT_EQ(entries(tmp.path()), before);  // nothing added, nothing left behind
            // is_regular_file follows links, so the symlink case reads "target" through the link
            // and would notice a write that went through it. The folder and the dangling link are
            // skipped, as there is nothing to read.
            if (fs::is_regular_file(tmp / "a.png")) {
                EXPECT_NE(testing::read_bytes(tmp / "a.png"), (Bytes{1, 2, 3}));
            }
            // An open that creates through the dangling link would make this file instead of
            // failing.
            EXPECT_FALSE(fs::exists(tmp / "nowhere"));
        }
    }
}

TEST(WriteNewFile, AFailedWriteLeavesNoFileAtAll) {
    // 64 * 1024 is 65,536 bytes, far above the limit of 1000 set below, so the write cannot
    // complete.
    const Bytes big(64 * 1024, 7);
    for (NewFileMethod method : kMethods) {
        SCOPED_TRACE(static_cast<int>(method));
        testing::TempFolder tmp;
        FileWriteResult r;
        {
            // The limit has a block of its own, so it is gone before the checks run; `r` is
            // declared outside to outlive it.
            FileSizeLimit limit(1000);
            r = write_new_file(tmp / "a.png", big, 0644, method);
        }
        EXPECT_EQ(r.error, FileWriteError::WriteFailed) << r.reason;
        EXPECT_TRUE(entries(tmp.path()).empty());
    }
}

TEST(WriteNewFile, AMissingFolderIsReportedNotCreated) {
    testing::TempFolder tmp;
    EXPECT_EQ(write_new_file(tmp / "no" / "a.png", Bytes{1}).error, FileWriteError::NoFolder);
    EXPECT_FALSE(fs::exists(tmp / "no"));
}

TEST(WriteFileAtomically, ReplacesWholeOrNotAtAll) {
    testing::TempFolder tmp;
    // The two contents differ in length and in every byte (100 ones against 65,536 twos), so a
    // partly replaced file could not pass for either.
    const Bytes old_content(100, 1), new_content(64 * 1024, 2);
    ASSERT_TRUE(write_file_atomically(tmp / "f", old_content));
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(write_file_atomically(tmp / "f", new_content).error, FileWriteError::WriteFailed);
    }
    // After the failed write the old bytes are still whole, and the listing below shows that the
    // unfinished temporary file went too.
    EXPECT_EQ(testing::read_bytes(tmp / "f"), old_content);
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"f"});
    // The same call without the limit must now succeed, and the mode given here, 0600, must be the
    // one the replaced file ends up with.
    ASSERT_TRUE(write_file_atomically(tmp / "f", new_content, 0600));
    EXPECT_EQ(testing::read_bytes(tmp / "f"), new_content);
    EXPECT_EQ(fs::status(tmp / "f").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"f"});
}

// What a killed save leaves goes; a save in progress elsewhere (its lock held), and anything
// that is not a save's temporary file, stays.
TEST(RemoveLeftoverTemporaries, TakesOnlyUnlockedTemporaryFiles) {
    testing::TempFolder tmp;
    // A save's temporary file is named dot, target name, dot, six letters or digits. The near
    // misses each break one part: no leading dot, no second dot, five characters, a hyphen among
    // the six, and an empty target name.
    for (const char* name : {".a.state.d4e5f6", ".b.png.Q9zz01", ".a.state.a1b2c3", "a.state", ".hidden", ".a.state.12345",
                             ".a.state.12-456", "..123456"})
        testing::write_bytes(tmp / name, {'x'});
    // These two have a matching name but are not regular files, so the cleaner must leave them.
    fs::create_directory(tmp / ".folder.abcdef");
    fs::create_symlink(tmp / "a.state", tmp / ".link.abcdef");
    // Another instance is writing ".a.state.a1b2c3": it holds the save's lock.
    int fd = ::open((tmp / ".a.state.a1b2c3").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file description, so the cleaner's own open of this file meets the
    // lock even within one process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Kept in the order entries() sorts by, since the lists are compared as they stand; '-' sorts
    // before '3'.
    const std::vector<std::string> untouched = {"..123456", ".a.state.12-456", ".a.state.12345", ".a.state.a1b2c3",
                                                ".folder.abcdef", ".hidden", ".link.abcdef", "a.state"};

    auto after_b = untouched;
    after_b.push_back(".a.state.d4e5f6");
    std::sort(after_b.begin(), after_b.end());
    // Given a target name, the cleaner takes just ".b.png.Q9zz01". The call without a name then
    // takes ".a.state.d4e5f6" and still passes over the locked file.
    EXPECT_EQ(remove_leftover_temporaries(tmp.path(), "b.png"), 1);
    EXPECT_EQ(entries(tmp.path()), after_b) << "only that file's leftovers";
    EXPECT_EQ(remove_leftover_temporaries(tmp.path()), 1);
    EXPECT_EQ(entries(tmp.path()), untouched);
    ::close(fd);  // the other save was killed
    // Closing the only descriptor released the lock, so the same file now counts as a leftover.
    EXPECT_EQ(remove_leftover_temporaries(tmp.path()), 1);
    EXPECT_FALSE(fs::exists(tmp / ".a.state.a1b2c3"));
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(remove_leftover_temporaries(tmp / "missing"), 0);
}

// A cleaner that runs while this process saves never takes the save's file: the save
// completes, and nothing is left behind.
fs::path cleaned_folder;
// The hook receives nothing but a `const char*`, so the folder and the counts reach it through
// these variables.
int cleaner_runs = 0, cleaned = 0;
// Cleans on the first call only. If it cleaned on each call, every new temporary file of the save
// would be taken as well.
void clean_mid_save(const char*) {
    if (cleaner_runs++ == 0) cleaned += remove_leftover_temporaries(cleaned_folder);
}

TEST(RemoveLeftoverTemporaries, ASaveRacingTheCleanerStillLands) {
    testing::TempFolder tmp;
    cleaned_folder = tmp.path();
    // Reset here so the counts hold when the test is repeated in one process.
    cleaner_runs = cleaned = 0;
    set_temporary_created_hook(clean_mid_save);
    const Bytes content(1000, 7);
    const bool written = static_cast<bool>(write_file_atomically(tmp / "f", content));
    // Cleared before the checks, so no later save in this process runs the cleaner.
    set_temporary_created_hook(nullptr);
    EXPECT_TRUE(written);
    // One call for the temporary file that was taken, one for its replacement.
    EXPECT_EQ(cleaner_runs, 2);
    EXPECT_EQ(cleaned, 1) << "the first temporary file, not yet locked, was taken; the save made another";
    EXPECT_EQ(testing::read_bytes(tmp / "f"), content);
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace engine
