/*
 * Checks that a window's place comes back unchanged from the JSON file it was written to, and that
 * contents which do not describe a usable place give none and log a warning. Each test has a
 * temporary folder of its own and captures the log, so silence is tested as well as warnings.
 */
#include "engine/io/window_place.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary: it is flushed and closed when the statement ends, so a read right
// after sees the whole text.
void write_text(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(WindowPlace, IsWrittenIntoAFolderItCreatesAndReadBack) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "state" / "chromble" / window_place_file_name;
    log::Capture capture;
    EXPECT_FALSE(read_window_place(file));  // none yet: silently
    EXPECT_TRUE(capture.entries().empty());

    const WindowPlace place{-120, 40, 900, 600, true};
    ASSERT_TRUE(write_window_place(file, place));
    EXPECT_EQ(read_window_place(file), place);
    EXPECT_EQ(fs::directory_iterator(file.parent_path())->path(), file);  // no temporary left
}

TEST(WindowPlace, AFileThatDoesNotReadAsOneIsIgnoredWithAWarning) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "window.json";
    // The first text leaves an empty file, which warns, whereas a missing one does not.
    for (const char* text : {
             "",
             "not json",
             "[1, 2, 3]",
             R"({"x": 1, "y": 2, "width": 800})",                              // no height
             R"({"x": 1, "y": 2, "width": 0, "height": 600})",                 // empty
             R"({"x": 1, "y": 2, "width": 20000, "height": 600})",             // larger than any frame
             R"({"x": 1, "y": 2, "width": 800.5, "height": 600})",             // not whole
             R"({"x": "1", "y": 2, "width": 800, "height": 600})",             // a string
             R"({"x": 99999999999, "y": 2, "width": 800, "height": 600})",     // far off any desktop
         }) {
        write_text(file, text);
        // A new capture for each text, so the count of one belongs to that text alone.
        log::Capture capture;
        EXPECT_FALSE(read_window_place(file)) << text;
        EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u) << text;
    }
    // A maximised flag that is not a flag is left out, not the place.
    write_text(file, R"({"x": 1, "y": 2, "width": 800, "height": 600, "maximised": "yes"})");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(read_window_place(file), (WindowPlace{1, 2, 800, 600, false}));
}

}  // namespace
}  // namespace engine
