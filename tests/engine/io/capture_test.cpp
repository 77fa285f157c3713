/*
 * Checks how a finished frame is saved as a PNG: CaptureWriter turns a name into a path and writes
 * one file, while ScreenCapture collects requests and passes them on once the pixels exist. The
 * tests work in temporary folders and compare the whole folder listing afterwards, so a leftover
 * temporary file fails them as surely as a missing picture. Failures have to return an error code,
 * log one warning and leave the disk as it was.
 */
#include "engine/io/capture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "engine/core/log.h"
#include "engine/io/png.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Noise: compresses badly, so the PNG is about as large as the frame.
Bytes frame(int w, int h) {
    // Four bytes for each pixel. The cast comes first so that the multiplication is done in size_t
    // and not in int.
    Bytes out(std::size_t(w) * h * 4);
    // A fixed seed makes each run produce the same bytes, so a failure can be repeated.
    std::uint32_t seed = 99;
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after very few steps
        // and would compress well.
        b = std::uint8_t(seed >> 24);
    }
    return out;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted before being
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Capture, WritesTheFrameAsAPngInTheCaptureFolder) {
    testing::TempFolder tmp;
    CaptureWriter writer(tmp / "Pictures");  // missing: created on the first capture
    const Bytes pixels = frame(7, 5);
    log::Capture capture;
    CaptureResult r = writer.write(pixels, 7, 5, "Chromble 2024-03-05_14-07-09_7_05-03-24.png");
    ASSERT_TRUE(r) << r.reason;
    EXPECT_EQ(r.path, tmp / "Pictures" / "Chromble 2024-03-05_14-07-09_7_05-03-24.png");
    PngReadResult back = read_png(r.path);
    ASSERT_TRUE(back);
    // PNG is lossless, so the pixels must come back byte for byte.
    EXPECT_EQ(back.image.rgba, pixels);
    EXPECT_EQ(entries(tmp / "Pictures"), std::vector<std::string>{r.path.filename().string()});
}

// Under Desktop the name is joined as a path: an absolute name replaces the folder, and an empty
// folder leaves the name alone. Under AppendToFolder even a name starting with a slash goes behind
// the folder, with one slash between them. The ".." parts stay in the result, since fs::path
// compares the text of its parts without resolving them.
TEST(Capture, NamesResolveByTheNamingRule) {
    struct Case {
        CaptureNaming naming;
        fs::path folder;
        std::string name;
        fs::path expected;
    } cases[] = {
        {CaptureNaming::Desktop, "/home/kid/Pictures", "a.png", "/home/kid/Pictures/a.png"},
        {CaptureNaming::Desktop, "/home/kid/Pictures", "sub/a.png", "/home/kid/Pictures/sub/a.png"},
        {CaptureNaming::Desktop, "/home/kid/Pictures", "/tmp/a.png", "/tmp/a.png"},
        {CaptureNaming::Desktop, "", "a.png", "a.png"},
        {CaptureNaming::AppendToFolder, "/data/files", "/../../../../DCIM/Chromble/a.png",
         "/data/files/../../../../DCIM/Chromble/a.png"},
        {CaptureNaming::AppendToFolder, "/data/files", "a.png", "/data/files/a.png"},
        {CaptureNaming::AppendToFolder, "/data/files/", "a.png", "/data/files/a.png"},
    };
    for (const Case& c : cases) {
        CaptureWriter writer(c.folder, c.naming);
        EXPECT_EQ(writer.resolve(c.name), c.expected) << c.name;
    }
}

TEST(Capture, AnAndroidGalleryPathLandsBesideTheDataFolder) {
    testing::TempFolder tmp;
    // These folders must exist before the write: the system walks through "files" before it
    // applies the "..". Four steps up lead from files past c, b and a to the temporary folder,
    // where DCIM lies.
    fs::create_directories(tmp / "a" / "b" / "c" / "files");
    fs::create_directories(tmp / "DCIM" / "Chromble");
    CaptureWriter writer(tmp / "a" / "b" / "c" / "files", CaptureNaming::AppendToFolder);
    const Bytes pixels = frame(2, 2);
    ASSERT_TRUE(writer.write(pixels, 2, 2, "/../../../../DCIM/Chromble/x.png"));
    EXPECT_TRUE(fs::is_regular_file(tmp / "DCIM" / "Chromble" / "x.png"));
}

TEST(Capture, NeverOverwritesAnExistingFile) {
    testing::TempFolder tmp;
    CaptureWriter writer(tmp.path());
    testing::write_bytes(tmp / "shot.png", {'o', 'l', 'd'});
    const Bytes pixels = frame(3, 3);
    log::Capture capture;
    CaptureResult r = writer.write(pixels, 3, 3, "shot.png");
    EXPECT_EQ(r.error, CaptureError::Exists);
    // The old content must survive, and the listing below shows that the refused picture was not
    // left under another name either.
    EXPECT_EQ(testing::read_bytes(tmp / "shot.png"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"shot.png"});
    ASSERT_EQ(capture.messages(log::Level::Warning).size(), 1u);
    EXPECT_EQ(capture.messages(log::Level::Warning)[0],
              "Capture: " + (tmp / "shot.png").string() + ": already exists; not overwritten");
}

TEST(Capture, BadFramesAndNamesWriteNothing) {
    testing::TempFolder tmp;
    CaptureWriter writer(tmp.path());
    const Bytes pixels = frame(4, 4);
    // A 4 by 4 frame needs 4*4*4 = 64 bytes, so 63 and 65 are both refused. A width of 0 is
    // refused although its 0 bytes would match the size. A name must end in a real file name,
    // which "", "folder/" and ".." do not.
    struct Case {
        std::string name;
        int w, h;
        std::size_t bytes;
        CaptureError expected;
    } cases[] = {
        {"a.png", 0, 4, 0, CaptureError::BadFrame},
        {"a.png", 4, -1, 64, CaptureError::BadFrame},
        {"a.png", 4, 4, 63, CaptureError::BadFrame},
        {"a.png", 4, 4, 65, CaptureError::BadFrame},
        {"", 4, 4, 64, CaptureError::BadName},
        {"folder/", 4, 4, 64, CaptureError::BadName},
        {"..", 4, 4, 64, CaptureError::BadName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.bytes));
        Bytes buffer(c.bytes, 1);
        log::Capture capture;
        EXPECT_EQ(writer.write(buffer, c.w, c.h, c.name).error, c.expected);
        EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
    }
    EXPECT_TRUE(entries(tmp.path()).empty());
}

TEST(Capture, AFailedWriteLeavesNoPartialOrTemporaryFileNorTheFoldersItMade) {
    testing::TempFolder tmp;
    fs::create_directories(tmp / "Album");
    CaptureWriter writer(tmp.path());
    const Bytes pixels = frame(128, 128);  // noisy enough to compress to well over the limit
    // The three names need no new folder, two new ones, and one new one inside an existing folder.
    // Only folders made for the failed picture may disappear again.
    for (const char* name : {"shot.png", "new/deeper/shot.png", "Album/new/shot.png"}) {
        SCOPED_TRACE(name);
        // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. When it
        // is ignored, the write fails with an error instead, and that is the path under test.
        auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lower = old;
        // Only the soft limit is lowered, so the old value can be put back without privileges. The
        // frame has 128*128*4 = 65536 bytes of noise, far more than 2000 even when compressed.
        lower.rlim_cur = 2000;
        setrlimit(RLIMIT_FSIZE, &lower);
        log::Capture capture;
        CaptureResult r = writer.write(pixels, 128, 128, name);
        // The limit applies to the whole process, so it is lifted before the checks.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_signal);
        EXPECT_EQ(r.error, CaptureError::WriteFailed);
        EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"Album"});  // the folder that was there stays
        EXPECT_TRUE(entries(tmp / "Album").empty());
        EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
    }
}

TEST(ScreenCapture, WritesEveryPendingRequestOnceTheFrameIsDone) {
    testing::TempFolder tmp;
    ScreenCapture capture;
    capture.writer().set_folder(tmp.path());
    std::vector<std::string> told;
    auto done = [&](const CaptureResult& r) { told.push_back(r ? r.path.filename().string() : r.reason); };
    capture.request("one.png", done);
    capture.request("two.png");
    capture.request("one.png", done);  // same name twice in a frame: the second takes the next free name
    EXPECT_TRUE(capture.has_requests());
    // A request only queues the name and the callback; nothing is reported until write_pending has
    // the pixels.
    EXPECT_TRUE(told.empty());
    const Bytes pixels = frame(3, 2);
    log::Capture log;
    auto results = capture.write_pending(pixels, 3, 2);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(results[1]);
    EXPECT_TRUE(results[2]);
    // The second request had no callback, so there are two entries for three results. Callbacks
    // run in the order of the requests.
    EXPECT_EQ(told, (std::vector<std::string>{"one.png", "one-2.png"}));
    EXPECT_FALSE(capture.has_requests());
    EXPECT_TRUE(capture.write_pending(pixels, 3, 2).empty());
    // The sort puts "one-2.png" first because '-' comes before '.' in ASCII.
    EXPECT_EQ(entries(tmp.path()), (std::vector<std::string>{"one-2.png", "one.png", "two.png"}));
    EXPECT_EQ(read_png(tmp / "one.png").image.rgba, pixels);  // the first is the first frame's, untouched
}

}  // namespace
}  // namespace engine
