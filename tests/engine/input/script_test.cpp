/*
 * Checks the parser of input scripts, which turns text into a list of commands, one per line, or
 * into an error that names the script and the line. Tables of good and bad lines run through two
 * parameterized tests, with small helpers building the expected commands. A bad line must leave
 * the command list empty, even when good lines came before it. The later tests go through
 * load_script, which adds the file checks: a missing, oversized or non-regular file must be
 * reported as an error. The last test loads each .txt script in the assets folder.
 */
#include "engine/input/script.h"
#include "engine/io/outside_file.h"
#include "tests/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

using K = ScriptCommand::Kind;

// Sets only the kind and the line. The helpers further down start from this and fill in the fields
// their command uses, leaving the others at their defaults.
ScriptCommand command(K kind, int line) {
    ScriptCommand c;
    c.kind = kind;
    c.line = line;
    return c;
}

struct GoodCase {
    const char* text;
    ScriptCommand expected;
};
// Case names for test listings: the line with control characters spelled out.
std::string printable(const char* text) {
    // A carriage return is the only character rewritten; everything else is copied as it is.
    // Without this, the case ending in "\r" would disturb the terminal line it is printed on.
    std::string out;
    for (const char* p = text; *p; ++p) out += *p == '\r' ? std::string("\\r") : std::string(1, *p);
    return out;
}

// googletest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as GoodCase.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << printable(c.text); }

class ScriptGoodLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ScriptGoodLine, ParsesToTheCommand) {
    const GoodCase& c = GetParam();
    ScriptParseResult r = parse_script(c.text, "t.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    // An ASSERT rather than an EXPECT, because the next line reads element 0, which an empty list
    // does not have.
    ASSERT_EQ(r.script.commands.size(), 1u);
    EXPECT_EQ(r.script.commands[0], c.expected);
}

ScriptCommand wait(double s) { auto c = command(K::Wait, 1); c.seconds = s; return c; }
// The line defaults to 1 since each case in the table is a script of a single line.
ScriptCommand at(K k, float x, float y, int line = 1) { auto c = command(k, line); c.point = {x, y}; return c; }
ScriptCommand drag(float x0, float y0, float x1, float y1, double s) {
    auto c = at(K::Drag, x0, y0);
    c.end_point = {x1, y1};
    c.seconds = s;
    return c;
}
ScriptCommand touch(int id, TouchPhase ph, float x, float y) {
    auto c = at(K::Touch, x, y);
    c.finger_id = id;
    c.phase = ph;
    return c;
}
// Takes the key code the parser should give: 27 for both "escape" and "back", and the lower-case
// character for a letter, so that "U" and "u" mean the same key.
ScriptCommand key(int code) { auto c = command(K::Key, 1); c.key = code; return c; }
ScriptCommand shot(const char* f, int line = 1) { auto c = command(K::Shot, line); c.file = f; return c; }
ScriptCommand press(const char* path) { auto c = command(K::Press, 1); c.path = path; return c; }

// Numeric arguments may be separated and surrounded by extra spaces. The commands shot and press
// instead take the rest of the line, inner spaces included, as in "my picture.png". A # starts a
// comment after a space, but inside a word it belongs to the name, as in "a#1.png". A carriage
// return at the end, as in files with Windows line endings, is dropped. Negative coordinates and a
// finger id of -1 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptGoodLine,
    ::testing::Values(
        GoodCase{"wait 1.5", wait(1.5)},
        GoodCase{"wait 0", wait(0)},
        GoodCase{"  tap   640 400  ", at(K::Tap, 640, 400)},
        GoodCase{"down 1 2", at(K::Down, 1, 2)},
        GoodCase{"move 3.25 4", at(K::Move, 3.25f, 4)},
        GoodCase{"up -5 6", at(K::Up, -5, 6)},
        GoodCase{"drag 100 400 1180 400 1", drag(100, 400, 1180, 400, 1)},
        GoodCase{"touch 0 began 10 20", touch(0, TouchPhase::Began, 10, 20)},
        GoodCase{"touch 19 moved 1 2", touch(19, TouchPhase::Moved, 1, 2)},
        GoodCase{"touch 2 stationary 1 2", touch(2, TouchPhase::Stationary, 1, 2)},
        GoodCase{"touch 3 ended 1 2", touch(3, TouchPhase::Ended, 1, 2)},
        GoodCase{"touch -1 cancelled 1 2", touch(-1, TouchPhase::Cancelled, 1, 2)},
        GoodCase{"key escape", key(27)},
        GoodCase{"key back", key(27)},
        GoodCase{"key u", key('u')},
        GoodCase{"key U", key('u')},
        GoodCase{"shot out/final.png", shot("out/final.png")},
        GoodCase{"shot my picture.png  # the whole rest of the line", shot("my picture.png")},
        GoodCase{"shot a#1.png", shot("a#1.png")},
        GoodCase{"press MainMenu/Content/Play", press("MainMenu/Content/Play")},
        GoodCase{"press  Items/01   # the first card", press("Items/01")},
        GoodCase{"press Tool Bar/Fill", press("Tool Bar/Fill")},
        GoodCase{"tap 1 2 # trailing comment", at(K::Tap, 1, 2)},
        GoodCase{"tap 1 2\r", at(K::Tap, 1, 2)},
        GoodCase{"quit", command(K::Quit, 1)}));

TEST(Script, SkipsBlankAndCommentLinesAndNumbersTheRest) {
    ScriptParseResult r = parse_script("# demo\n\n   \nwait 1\n  # indented comment\nshot a.png\nquit", "d");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.script.commands.size(), 3u);
    EXPECT_EQ(r.script.commands[0].line, 4);
    EXPECT_EQ(r.script.commands[1], shot("a.png", 6));
    EXPECT_EQ(r.script.commands[2].line, 7);
}

struct BadCase {
    const char* text;
    const char* error;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << printable(c.text); }

class ScriptBadLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScriptBadLine, StopsWithAnErrorNamingTheLineAndGivesNoCommands) {
    const BadCase& c = GetParam();
    // The bad line is line 3, after two good ones: nothing of the script may survive.
    std::string text = std::string("wait 1\n# note\n") + c.text + "\nquit\n";
    ScriptParseResult r = parse_script(text, "bad.txt");
    EXPECT_FALSE(r.ok());
    // Compares the whole message, so any change to the wording in the parser has to be made in the
    // table below as well.
    EXPECT_EQ(r.error, std::string("script bad.txt line 3: ") + c.error);
    EXPECT_TRUE(r.script.commands.empty());
}

// Arguments are counted after a comment is cut off, so "press # nothing" has no path. Numbers fail
// in different ways: 1e999 does not fit a double and is a bad number, while 1e39 does fit one but
// exceeds the largest float, about 3.4e38, and is out of range as a coordinate. Seconds must lie
// between 0 and 86400, so 86401 is refused. A finger id has to be a whole number that fits an int,
// which 99999999999 does not where int has 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptBadLine,
    ::testing::Values(
        BadCase{"tapp 1 2", "unknown command 'tapp'"},
        BadCase{"Tap 1 2", "unknown command 'Tap'"},
        BadCase{"tap 1", "'tap' takes 2 arguments (tap X Y), got 1"},
        BadCase{"tap 1 2 3", "'tap' takes 2 arguments (tap X Y), got 3"},
        BadCase{"wait", "'wait' takes 1 argument (wait S), got 0"},
        BadCase{"quit now", "'quit' takes 0 arguments, got 1"},
        BadCase{"drag 1 2 3 4", "'drag' takes 5 arguments (drag X0 Y0 X1 Y1 S), got 4"},
        BadCase{"touch 0 began 1", "'touch' takes 4 arguments (touch ID PHASE X Y), got 3"},
        BadCase{"key", "'key' takes 1 argument (key NAME), got 0"},
        BadCase{"shot", "'shot' needs a file name (shot FILE)"},
        BadCase{"press", "'press' needs an object path (press PATH)"},
        BadCase{"press # nothing", "'press' needs an object path (press PATH)"},
        BadCase{"shot   # only a comment", "'shot' needs a file name (shot FILE)"},
        BadCase{"tap ten 2", "bad number 'ten' for X"},
        BadCase{"tap 1 2px", "bad number '2px' for Y"},
        BadCase{"tap 1 0x10", "bad number '0x10' for Y"},
        BadCase{"tap nan 2", "bad number 'nan' for X"},
        BadCase{"move inf 2", "bad number 'inf' for X"},
        BadCase{"down 1e999 2", "bad number '1e999' for X"},
        BadCase{"up +1 2", "bad number '+1' for X"},
        BadCase{"wait 1,5", "bad number '1,5' for S"},
        BadCase{"wait -1", "bad number '-1' for S: seconds cannot be negative"},
        BadCase{"wait 1e300", "bad number '1e300' for S: at most 86400 seconds"},
        BadCase{"drag 1 2 3 4 86401", "bad number '86401' for S: at most 86400 seconds"},
        BadCase{"tap 1e39 5", "bad number '1e39' for X: out of range"},
        BadCase{"touch 0 moved 5 -1e39", "bad number '-1e39' for Y: out of range"},
        BadCase{"drag 1 2 3 y 1", "bad number 'y' for Y1"},
        BadCase{"drag 1 2 3 4 -0.5", "bad number '-0.5' for S: seconds cannot be negative"},
        BadCase{"touch one began 1 2", "bad finger id 'one' (a whole number)"},
        BadCase{"touch 1.5 began 1 2", "bad finger id '1.5' (a whole number)"},
        BadCase{"touch 99999999999 began 1 2", "bad finger id '99999999999' (a whole number)"},
        BadCase{"touch 0 start 1 2",
                "unknown touch phase 'start' (began, moved, stationary, ended, cancelled)"},
        BadCase{"touch 0 began x 2", "bad number 'x' for X"},
        BadCase{"key enter", "unknown key 'enter' (escape, back or a letter)"},
        BadCase{"key uu", "unknown key 'uu' (escape, back or a letter)"},
        BadCase{"key ?", "unknown key '?' (escape, back or a letter)"}));

TEST(Script, NulByteIsAnError) {
    std::string text = "wait 1\ntap 1 2\0x\n";
    // Building a string from a literal stops at its first NUL, so text holds the 14 characters up
    // to "tap 1 2" here. Growing it to 16 appends two NUL characters.
    text.resize(16);
    text[13] = '\0';
    ScriptParseResult r = parse_script(text, "nul");
    EXPECT_EQ(r.error, "script nul line 2: the line holds a NUL byte");
}

TEST(Script, LoadReadsTheFileAndNamesItInErrors) {
    auto dir = chromble::test::fresh_test_folder("script");
    std::filesystem::create_directories(dir);
    auto file = dir / "s.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_script opens it.
    std::ofstream(file) << "wait 0.5\nbogus\n";
    ScriptParseResult r = load_script(file);
    EXPECT_EQ(r.error, "script " + file.string() + " line 2: unknown command 'bogus'");

    ScriptParseResult missing = load_script(dir / "none.txt");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, "script " + (dir / "none.txt").string() + ": no such file");

    ScriptParseResult folder = load_script(dir);
    EXPECT_EQ(folder.error, "script " + dir.string() + ": not a regular file");

    // A FIFO nobody writes to would block the start for good; a link to an endless device
    // would be read until memory runs out.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link itself is harmless to create. The check has to follow it and look at the type of
    // its target, which is a character device.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    for (const char* name : {"fifo", "zero"})
        EXPECT_EQ(load_script(dir / name).error, "script " + (dir / name).string() + ": not a regular file");
    // One byte over the limit, and nothing but newlines: as blank lines they hold no bad command,
    // so only the size can cause the error.
    std::ofstream(dir / "big") << std::string(OutsideFile::script_bytes + 1, '\n');
    EXPECT_NE(load_script(dir / "big").error.find("larger than"), std::string::npos);
    // Removes the link to the device, not the device, since remove_all does not follow symbolic
    // links.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Script, EveryShippedScriptParses) {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    // Without the environment variable the path is relative to the working directory, so the test
    // must then be started from the source root.
    const std::filesystem::path folder = std::filesystem::path(root ? root : ".") / "assets/scripts";
    // Stops here if the folder is wrong. Otherwise the iterator would throw on a missing folder,
    // or the loop would pass over an empty one without checking anything.
    ASSERT_TRUE(std::filesystem::exists(folder / "demo.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        ScriptParseResult r = load_script(entry.path());
        EXPECT_TRUE(r.ok()) << r.error;
        // A file holding only comments parses without an error, so an empty command list is
        // checked separately.
        EXPECT_FALSE(r.script.commands.empty()) << entry.path();
    }
}

}  // namespace
}  // namespace engine
