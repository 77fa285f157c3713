/*
 * Checks which addresses may be opened and how an accepted one reaches the program that opens it.
 * The desktop opener is pointed at a small shell script that writes down its arguments, so the
 * tests see what a started process received. Because that process runs detached, they poll for its
 * output file, or pause before concluding that nothing was started. The last test swaps in an
 * opener that only records, and goes through the application.
 */
#include "engine/io/url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/io/application.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, OnlyPlainWebAddressesAreOpenable) {
    const std::pair<std::string, bool> cases[] = {
        {"https://play.example.com/store/apps/details?id=com.chromble", true},
        {"http://example.com", true},
        {"https://example.com/a;b&c|d$(e)`f`'g'", true},
        {"HTTPS://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:kid@example.com", false},
        {"--help", false},
        {"-https://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nsecond", false},
        {"https://example.com/\x7F", false},
        {"", false},
        {"example.com", false},
    };
    // PrintToString escapes control characters, which keeps the newline and \x7F cases readable in
    // a failure message.
    for (auto& [url, ok] : cases) EXPECT_EQ(is_openable_url(url), ok) << ::testing::PrintToString(url);
}

class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        script = tmp / "fake-open";
        out = tmp / "argv.txt";
        // The script writes the argument count and then each argument on its own line. It writes
        // to a .tmp name and renames it at the end, so once the output file exists it is complete.
        std::string body = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.string() + ".tmp'\nmv '" +
                           out.string() + ".tmp' '" + out.string() + "'\n";
        testing::write_bytes(script, {body.begin(), body.end()});
        fs::permissions(script, fs::perms::owner_all);
    }
    // Waits for the fake opener to finish; the opener runs detached from the call.
    std::string wait_for_output() {
        // Gives up after 500 waits of 10 ms, about five seconds.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        auto bytes = testing::read_bytes(out);
        return {bytes.begin(), bytes.end()};
    }
    testing::TempFolder tmp;
    fs::path script, out;
};

TEST_F(FakeOpener, TheAddressIsOneArgumentAndNoShellSeesIt) {
    // A shell would expand ${IFS} to whitespace and run touch, creating the "pwned" file without a
    // literal space in the address.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + (tmp / "pwned").string() + "&b=$(id)`id`|x";
    DesktopUrlOpener opener(script.string());
    log::Capture capture;
    ASSERT_TRUE(opener.open(url));
    EXPECT_EQ(wait_for_output(), "1\n" + url + "\n");
    // Must come after wait_for_output, since before that the script may not have run yet.
    EXPECT_FALSE(fs::exists(tmp / "pwned"));
    EXPECT_TRUE(capture.contains(log::Level::Info, "URL: opening " + url));
}

TEST_F(FakeOpener, RefusedAddressesNeverStartTheOpener) {
    DesktopUrlOpener opener(script.string());
    for (const char* url : {"file:///etc/passwd", "--version", "https://a b"}) {
        log::Capture capture;
        EXPECT_FALSE(opener.open(url));
        EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
    }
    // Gives a wrongly started script time to write its file; without the pause the next check
    // could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out));
}

TEST(UrlOpenerMissing, AnOpenerThatCannotStartIsAFailure) {
    // The address used below is acceptable, so the failure can come only from starting the
    // program.
    DesktopUrlOpener opener("/nonexistent/chromble-no-such-opener");
    log::Capture capture;
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
}

// The application takes ownership of the opener, so the record lives in a vector owned by the
// test, which must outlive the opener.
struct RecordingOpener : UrlOpener {
    std::vector<std::string>* opened;
    explicit RecordingOpener(std::vector<std::string>* o) : opened(o) {}
    bool open(std::string_view url) override {
        opened->emplace_back(url);
        return true;
    }
};

TEST(UrlOpenerApplication, TheApplicationUsesTheInstalledOpener) {
    std::vector<std::string> opened;
    Application app;
    app.set_url_opener(std::make_unique<RecordingOpener>(&opened));
    EXPECT_TRUE(app.open_url("https://example.com/store"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/store"});
}

}  // namespace
}  // namespace engine
