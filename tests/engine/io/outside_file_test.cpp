// Files from outside the asset tree: only a regular file is read, without blocking, within its
// cap and without NUL bytes; anything else is one clear reason.

#include "engine/io/outside_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets up one file for each outcome, then reads them all with a cap of 100 bytes and compares the
// error, the short reason and the full message.
TEST(OutsideFile, OnlyARegularFileWithinItsCapAndWithoutNulIsRead) {
    testing::TempFolder tmp;
    std::ofstream(tmp / "ok.txt") << "tap 1 2\n";
    // Exactly at the cap: 100 bytes are still accepted, so the limit is inclusive.
    std::ofstream(tmp / "exact.txt") << std::string(100, 'x');
    // The length is passed because the text holds a NUL, where a plain C string would end: 3
    // bytes, the NUL and 7 more make 11. Counted from 0, the NUL is byte 3, as the expected reason
    // says.
    std::ofstream(tmp / "nul.json", std::ios::binary) << std::string("{ }\0garbage", 11);
    fs::create_directory(tmp / "folder");
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);  // nobody writes: an open that blocks never returns
    // Links are followed, and what they lead to decides: this one reaches a device whose data
    // never ends, the next a regular file.
    fs::create_symlink("/dev/zero", tmp / "zero");
    fs::create_symlink(tmp / "ok.txt", tmp / "link-to-ok");
    fs::create_symlink(tmp / "gone", tmp / "dangling");
    {
        // 200 MB that takes no disk: a sparse file.
        const int fd = ::open((tmp / "huge").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 200'000'000), 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        OutsideFileError error;
        const char* why;
    } cases[] = {
        {"ok.txt", OutsideFileError::None, ""},
        {"exact.txt", OutsideFileError::None, ""},
        {"link-to-ok", OutsideFileError::None, ""},
        {"missing", OutsideFileError::Missing, "no such file"},
        {"dangling", OutsideFileError::Missing, "no such file"},
        {"folder", OutsideFileError::NotRegular, "not a regular file"},
        {"fifo", OutsideFileError::NotRegular, "not a regular file"},
        {"zero", OutsideFileError::NotRegular, "not a regular file"},
        {"huge", OutsideFileError::TooLarge, "larger than 100 bytes"},
        {"nul.json", OutsideFileError::HasNul, "holds a NUL byte at byte 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutsideFile f = read_outside_file(tmp / c.name, 100);
        EXPECT_EQ(f.error, c.error);
        EXPECT_EQ(f.why, c.why);
        if (c.error == OutsideFileError::None) {
            EXPECT_FALSE(f.text.empty());
        } else {
            // A refused file hands over no text at all, not even the part before the NUL.
            EXPECT_TRUE(f.text.empty());
            EXPECT_EQ(f.reason, (tmp / c.name).string() + ": " + c.why);
        }
    }
    EXPECT_EQ(read_outside_file(tmp / "ok.txt", 100).text, "tap 1 2\n");
}

TEST(OutsideFile, AnUnreadableFileSaysWhy) {
    // Root ignores permission bits, so the read below would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    testing::TempFolder tmp;
    std::ofstream(tmp / "secret") << "x";
    // The folder can still be removed afterwards, because deleting a file needs rights on its
    // folder, not on the file.
    fs::permissions(tmp / "secret", fs::perms::none);
    OutsideFile f = read_outside_file(tmp / "secret", 100);
    EXPECT_EQ(f.error, OutsideFileError::CannotRead);
    // The reason carries the system's own text for the failed open.
    EXPECT_NE(f.why.find("Permission denied"), std::string::npos) << f.why;
}

}  // namespace
}  // namespace engine
