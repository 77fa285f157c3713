/*
 * Tests the two ways of putting bytes into a file: write_new_file, which must fail if anything
 * already has the name, and write_file_atomically, which replaces the old content completely or
 * leaves it untouched. The first is run with every method in kMethods, because each has to keep
 * the same promises. FileSizeLimit provokes write errors in the middle of a file, and folder
 * listings then show whether temporary files were left behind.
 */
#include "engine/io/file_write.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Sorted, because directory order is unspecified. Temporary files with names of their own would
// appear here too.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Naming each method directly tests it regardless of which one Auto settles on.
const NewFileMethod kMethods[] = {NewFileMethod::Auto, NewFileMethod::UnnamedTemporary, NewFileMethod::LinkTemporary,
                                  NewFileMethod::RenameNoReplace};

// Lowers the file size limit so that writes fail with EFBIG: a full disk, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The signal is ignored before the limit drops; its default action would end the test
        // process at the first oversized write.
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lower = old_;
        // The hard limit stays as it was, so the destructor may raise the soft one again without
        // privileges.
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undoes the constructor in reverse, so the default signal action is never back while the low
    // limit still applies.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }

private:
    rlimit old_{};
    void (*old_signal_)(int);
};

TEST(WriteNewFile, WritesTheContentWithEveryMethod) {
    for (NewFileMethod method : kMethods) {
        SCOPED_TRACE(static_cast<int>(method));
        // A fresh folder for each method; in a shared one the second method would find a.png and
        // answer Exists.
        testing::TempFolder tmp;
        const Bytes content = {1, 2, 3, 4, 5};
        ASSERT_TRUE(write_new_file(tmp / "a.png", content, 0644, method));
        EXPECT_EQ(testing::read_bytes(tmp / "a.png"), content);
        EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"a.png"});
        // 0644 is read and write for the owner and read for group and others. The mask drops the
        // set-id and sticky bits from the comparison.
        EXPECT_EQ(fs::status(tmp / "a.png").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
}

TEST(WriteNewFile, NeverReplacesWhatIsThere) {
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
            auto before = entries(tmp.path());
            FileWriteResult r = write_new_file(tmp / "a.png", Bytes{1, 2, 3}, 0644, method);
            EXPECT_EQ(r.error, FileWriteError::Exists) << r.reason;
            EXPECT_EQ(entries(tmp.path()), before);  // nothing added, nothing left behind
            // is_regular_file follows links, so in the symlink case this reads the target and
            // proves that nothing was written through the link. The dangling link and the folder
            // skip the check.
            if (fs::is_regular_file(tmp / "a.png")) {
                EXPECT_NE(testing::read_bytes(tmp / "a.png"), (Bytes{1, 2, 3}));
            }
            // Opening a dangling link for creation can create its target, which would not show as
            // a change to a.png itself.
            EXPECT_FALSE(fs::exists(tmp / "nowhere"));
        }
    }
}

TEST(WriteNewFile, AFailedWriteLeavesNoFileAtAll) {
    const Bytes big(64 * 1024, 7);
    for (NewFileMethod method : kMethods) {
        SCOPED_TRACE(static_cast<int>(method));
        testing::TempFolder tmp;
        // Declared outside the block so that the limit is gone before the result and the folder
        // are checked.
        FileWriteResult r;
        {
            // 65536 bytes against a limit of 1000, so the write breaks off after part of the
            // content could have been stored.
            FileSizeLimit limit(1000);
            r = write_new_file(tmp / "a.png", big, 0644, method);
        }
        EXPECT_EQ(r.error, FileWriteError::WriteFailed) << r.reason;
        EXPECT_TRUE(entries(tmp.path()).empty());
    }
}

TEST(WriteNewFile, AMissingFolderIsReportedNotCreated) {
    testing::TempFolder tmp;
    // The folder "no" does not exist; unlike a capture, this lower layer leaves creating folders
    // to its caller.
    EXPECT_EQ(write_new_file(tmp / "no" / "a.png", Bytes{1}).error, FileWriteError::NoFolder);
    EXPECT_FALSE(fs::exists(tmp / "no"));
}

TEST(WriteFileAtomically, ReplacesWholeOrNotAtAll) {
    testing::TempFolder tmp;
    // Size and fill value: 100 bytes of 1 and 65536 bytes of 2, so a mixed or shortened file would
    // match neither.
    const Bytes old_content(100, 1), new_content(64 * 1024, 2);
    ASSERT_TRUE(write_file_atomically(tmp / "f", old_content));
    {
        // Only the replacement runs under the limit. The old file is small enough to be written
        // before it and must survive unchanged.
        FileSizeLimit limit(1000);
        EXPECT_EQ(write_file_atomically(tmp / "f", new_content).error, FileWriteError::WriteFailed);
    }
    EXPECT_EQ(testing::read_bytes(tmp / "f"), old_content);
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"f"});
    ASSERT_TRUE(write_file_atomically(tmp / "f", new_content, 0600));
    EXPECT_EQ(testing::read_bytes(tmp / "f"), new_content);
    // The replaced file takes the mode passed with the new content.
    EXPECT_EQ(fs::status(tmp / "f").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace engine
