/*
 * Checks how parse_command_line turns a list of arguments into options, a help flag or one error
 * text. Accepted input is compared field by field, while refused input runs through a
 * parameterised suite that pairs each argument list with its exact message. The tests share no
 * state: each parses its own arguments and looks only at the CommandLine it gets back. A last test
 * searches the help text for the names a user needs.
 */
#include "engine/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Lets a test pass a braced list. The views point into string literals, which live as long as the
// program, so nothing dangles after the vector is gone.
CommandLine parse(std::vector<std::string_view> args) { return parse_command_line(args); }

TEST(CommandLine, DefaultsAreAWindowedRunAt1280x800) {
    CommandLine cl = parse({});
    ASSERT_TRUE(cl.ok());
    EXPECT_FALSE(cl.options.headless);
    EXPECT_EQ(cl.options.size, (FrameSize{1280, 800}));
    // Unset is a state of its own for script and frames: no script to play and no frame limit, as
    // opposed to an empty or zero value.
    EXPECT_FALSE(cl.options.script);
    EXPECT_FALSE(cl.options.frames);
    EXPECT_TRUE(cl.options.data_dir.empty());
    // -1 marks that no descriptor was given, since 0 is already a valid one.
    EXPECT_EQ(cl.options.first_frame_fd, -1);
    // Tells the built-in 1280x800 from the same size asked for by the user.
    EXPECT_FALSE(cl.options.size_given);
    EXPECT_FALSE(cl.help);
}

TEST(CommandLine, ReadsEveryOptionInEitherForm) {
    // Mixes both forms in one call: --size takes the next argument, --script takes what follows
    // its equals sign. The space in "a b.txt" must survive, as arguments are not split again.
    CommandLine cl = parse({"--headless", "--size", "640x480", "--script=a b.txt", "--frames", "12",
                            "--data-dir=/tmp/d"});
    ASSERT_TRUE(cl.ok()) << cl.error;
    EXPECT_TRUE(cl.options.headless);
    EXPECT_EQ(cl.options.size, (FrameSize{640, 480}));
    EXPECT_EQ(*cl.options.script, "a b.txt");
    EXPECT_EQ(*cl.options.frames, 12);
    EXPECT_EQ(cl.options.data_dir, "/tmp/d");
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_EQ(parse({"--scene", "ui-gallery"}).options.first_scene_name, "ui-gallery");
    // A scene name stays text even when it is all digits.
    EXPECT_EQ(parse({"--scene=1"}).options.first_scene_name, "1");
    EXPECT_EQ(parse({"--first-frame-fd", "3"}).options.first_frame_fd, 3);
    EXPECT_EQ(parse({"--lang", "pt_BR"}).options.language, "pt_BR");
    EXPECT_EQ(parse({"--lang=sr@latin"}).options.language, "sr@latin");
    EXPECT_EQ(parse({}).options.language, "");
    EXPECT_TRUE(parse({"--fullscreen"}).options.fullscreen);
    CommandLine kiosk = parse({"--kiosk", "--size", "800x600"});
    EXPECT_TRUE(kiosk.options.kiosk);
    EXPECT_FALSE(kiosk.options.fullscreen);  // kiosk is full screen of its own
    EXPECT_TRUE(kiosk.options.size_given);  // so the remembered size does not replace it
    // Looks at the first command line again: flags that were not given stay off beside the ones
    // that were.
    EXPECT_FALSE(cl.options.fullscreen || cl.options.kiosk);
}

// One refused command line with the middle part of its message; the test adds the program name in
// front and the help hint behind.
struct Bad {
    std::vector<std::string_view> args;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup and prints the arguments when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const Bad& c, std::ostream* os) {
    for (std::string_view a : c.args) *os << a << ' ';
}

class BadCommandLine : public ::testing::TestWithParam<Bad> {};

TEST_P(BadCommandLine, IsAClearError) {
    CommandLine cl = parse(GetParam().args);
    // The whole message is compared, so any change of wording in the parser has to be made in the
    // table too.
    EXPECT_EQ(cl.error, std::string("chromble: ") + GetParam().error + " (see --help)");
    EXPECT_FALSE(cl.help);
    // An error must leave no half-read options behind. With "--headless --headless" the first flag
    // is fine by itself, yet headless has to read false; "--help -h" likewise must not ask for
    // help.
    EXPECT_FALSE(cl.options.headless);
}

// Rows differ in what they break. "-h" counts as a second --help, "--size=1x1 -x" passes the
// smallest size and fails on the next argument, and "12x8px" has text after a good number. Sizes
// 0x800 and 20000x8 lie just outside and well outside 1 to 16384. The twenty nines exceed the
// 64-bit maximum of about 9.2e18 and must be refused, not wrapped or cut.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLine,
    ::testing::Values(
        Bad{{"--windowed"}, "unknown option '--windowed'"},
        Bad{{"--kiosk", "--kiosk"}, "option --kiosk given twice"},
        Bad{{"--fullscreen=no"}, "option --fullscreen takes no value"},
        Bad{{"--headless", "--fullscreen"}, "option --fullscreen needs a window; leave out --headless"},
        Bad{{"--kiosk", "--headless", "--fullscreen"}, "option --kiosk needs a window; leave out --headless"},
        Bad{{"--size=1x1", "-x"}, "unknown option '-x'"},
        Bad{{"demo.txt"}, "unexpected argument 'demo.txt'"},
        Bad{{"--headless", "--headless"}, "option --headless given twice"},
        Bad{{"--help", "-h"}, "option --help given twice"},
        Bad{{"--scene", "../secret"}, "bad scene name '../secret' for --scene: expected the name of a file of "
                                     "assets/scenes/ without .json, e.g. ui-gallery"},
        Bad{{"--headless=yes"}, "option --headless takes no value"},
        Bad{{"--script"}, "option --script needs a value"},
        Bad{{"--data-dir="}, "option --data-dir needs a value"},
        Bad{{"--size", "1280"}, "bad size '1280' for --size: expected WxH, e.g. 1280x800, sides 1 to 16384"},
        Bad{{"--size", "0x800"}, "bad size '0x800' for --size: expected WxH, e.g. 1280x800, sides 1 to 16384"},
        Bad{{"--size", "-5x8"}, "bad size '-5x8' for --size: expected WxH, e.g. 1280x800, sides 1 to 16384"},
        Bad{{"--size", "20000x8"}, "bad size '20000x8' for --size: expected WxH, e.g. 1280x800, sides 1 to 16384"},
        Bad{{"--size", "12x8px"}, "bad size '12x8px' for --size: expected WxH, e.g. 1280x800, sides 1 to 16384"},
        Bad{{"--first-frame-fd", "-1"},
            "bad file descriptor '-1' for --first-frame-fd: expected a whole number from 0"},
        Bad{{"--first-frame-fd=x"}, "bad file descriptor 'x' for --first-frame-fd: expected a whole number from 0"},
        Bad{{"--lang", "../po"}, "bad language '../po' for --lang: expected a language code, e.g. de, pt_BR or zh_CN"},
        Bad{{"--lang", "de/../x"}, "bad language 'de/../x' for --lang: expected a language code, e.g. de, pt_BR or zh_CN"},
        Bad{{"--lang="}, "option --lang needs a value"},
        Bad{{"--frames", "0"}, "bad number '0' for --frames: expected a whole number from 1"},
        Bad{{"--frames", "ten"}, "bad number 'ten' for --frames: expected a whole number from 1"},
        Bad{{"--frames", "1.5"}, "bad number '1.5' for --frames: expected a whole number from 1"},
        Bad{{"--frames", "99999999999999999999"},
            "bad number '99999999999999999999' for --frames: expected a whole number from 1"}));

TEST(CommandLine, HelpNamesEveryOption) {
    std::string help = command_line_help();
    // The list is kept by hand, so a new option is covered only once it is added here. F11 is a
    // key rather than an option, but the help has to mention it as well.
    for (const char* o : {"--headless", "--fullscreen", "--kiosk", "F11", "--size WxH", "--script FILE", "--frames N", "--data-dir DIR",
                          "--first-frame-fd FD", "--lang LANGUAGE", "--help"})
        EXPECT_NE(help.find(o), std::string::npos) << o;
}

}  // namespace
}  // namespace engine
