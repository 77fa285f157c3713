// The desktop's stand-in host: every method the app calls is there and logged at debug level;
// registrations are answered from desktop-host.json; "Exit" ends the run.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "host/desktop_host.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

TEST(DesktopHost, ConfigurationTextsThatDoNotReadGiveNoAnswersAndOneWarning) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> answers;
        std::size_t warnings;
    };
    // The answers are taken whole or not at all: in the last case the number 7 for SetEmail also
    // discards the valid SetPolicy entry. The second case shows that line comments are accepted,
    // which strict JSON does not allow.
    const Case cases[] = {
        {R"({ "answers": { "SetEmail": "service", "SetPolicy": "-1" } })", {{"SetEmail", "service"}, {"SetPolicy", "-1"}}, 0},
        {"// comments are fine\n{ }", {}, 0},
        {"{ \"answers\": ", {}, 1},
        {"[1, 2]", {}, 1},
        {R"({ "answers": ["SetEmail"] })", {}, 1},
        {R"({ "answers": { "SetEmail": 7, "SetPolicy": "-1" } })", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Capture log;
        EXPECT_EQ(ParseDesktopHostConfig(c.text, "test").answers, c.answers);
        EXPECT_EQ(log.messages(Level::Warning).size(), c.warnings);
    }
}

TEST(DesktopHost, AMissingFileIsNoAnswersSilently) {
    TempFolder folder;
    Capture log;
    EXPECT_TRUE(ReadDesktopHostConfig(folder.path).answers.empty());
    EXPECT_TRUE(log.entries().empty());
    // The same folder is read again after the file appears, so the earlier empty result must not
    // be remembered.
    std::ofstream(folder.path / "desktop-host.json") << R"({ "answers": { "SetMoreGame": "1" } })";
    EXPECT_EQ(ReadDesktopHostConfig(folder.path).answers.at("SetMoreGame"), "1");
}

// Opening a FIFO without a writer normally blocks, and /dev/zero never ends, so a reader that
// simply opened and read would hang the test. In the NUL case the length 38 keeps the 34
// characters of valid JSON, the NUL and "gar"; without an explicit length the string would end at
// the NUL and parse cleanly.
TEST(DesktopHost, AFileThatIsNotAPlainSmallTextIsRefusedAtOnceWithOneWarning) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO nobody writes", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"an object with a NUL and garbage after it",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string("{ \"answers\": { \"SetEmail\": \"1\" } }\0garbage", 38); }},
        {"a sparse 200 MB file", [](const fs::path& p) { std::ofstream{p}; fs::resize_file(p, 200'000'000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.make(folder.path / DesktopHost::ConfigFile);
        Capture log;
        EXPECT_TRUE(ReadDesktopHostConfig(folder.path).answers.empty());
        EXPECT_EQ(log.messages(Level::Warning).size(), 1u);
    }
    Capture log;
    // The parser has to refuse the NUL itself, without the file reader in front. Length 5 covers
    // "{ }", the NUL and the stray brace.
    EXPECT_TRUE(ParseDesktopHostConfig(std::string("{ }\0{", 5), "text").answers.empty());
    EXPECT_EQ(log.messages(Level::Warning).size(), 1u);
}

TEST(DesktopHost, EveryHostMethodIsThereAndLoggedAtDebugLevel) {
    ServicesRig rig;
    DesktopHost::Install(rig.host, &rig.app, {});
    Capture log;
    ADManager* bridge = ADManager::Instance();
    bridge->ShowYS();
    bridge->ShowStartGame();
    bridge->ShowDie();
    bridge->ShowCtrl();
    bridge->ShowPause();
    bridge->CleanPackageData();
    bridge->ShowAD("Time");
    for (const char* m : {"Policy", "Zhuxiao", "MoreGame"}) bridge->ShowAD(m);
    // Compares the full list in call order, so an extra, missing or repeated debug line fails too.
    // ShowAD passes its text on as the method name: "Time" is logged as Time().
    EXPECT_EQ(log.messages(Level::Debug),
              (std::vector<std::string>{"Desktop host: ShowYS()", "Desktop host: ShowStartGame()",
                                        "Desktop host: ShowDie()", "Desktop host: ShowCtrl()",
                                        "Desktop host: ShowPause()", "Desktop host: CleanPackageData()",
                                        "Desktop host: Time()", "Desktop host: Policy()", "Desktop host: Zhuxiao()",
                                        "Desktop host: MoreGame()"}));
    // Checked before ExitGame so that the quit request can be put down to that call and to none of
    // the ten before it.
    EXPECT_FALSE(rig.app.quit_requested());
    bridge->ExitGame();
    EXPECT_TRUE(rig.app.quit_requested());
}

TEST(DesktopHost, ARegistrationIsAnsweredToTheObjectAndMethodItNamedOnlyWhenConfigured) {
    ServicesRig rig;
    DesktopHost::Install(rig.host, &rig.app, ParseDesktopHostConfig(R"({ "answers": { "SetEmail": "service" } })", "t"));
    Capture log;
    rig.host.call_activity("SetEmail", {"EmailLabel", "setEmail", "-1"});
    rig.host.call_activity("SetPolicy", {"PolicyButton", "setPolicy", "-1"});
    // SetPolicy has no configured answer, so it queues nothing; the "-1" it passed is not echoed
    // back. The queued message carries the object and method names taken from the SetEmail
    // arguments.
    EXPECT_EQ(rig.host.take_messages(), (std::vector<engine::HostMessage>{{"EmailLabel", "setEmail", "service"}}));
    EXPECT_TRUE(log.contains(Level::Debug, "Desktop host: SetEmail(EmailLabel, setEmail, -1)"));
}

}  // namespace
}  // namespace chromble::test
