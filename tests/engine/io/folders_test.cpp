/*
 * Checks how the data, state and pictures folders are worked out from the home folder, the XDG
 * variables and the text of user-dirs.dirs. The first three tests pass these in as plain values,
 * so they depend on neither the real environment nor the real home. The last one sets the
 * process's own variables and asks an Application, which ties the same rules to what a running
 * program sees; a small guard restores the variables afterwards.
 */
#include "engine/io/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/application.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Folders, DataAndStateFoldersFollowTheirXdgVariables) {
    struct Case {
        std::optional<std::string> home, xdg_home;  // $XDG_DATA_HOME, and $XDG_STATE_HOME alike
        // An empty path means that no folder could be worked out: there is no absolute XDG value
        // and no absolute home to fall back on.
        fs::path data, state;
    } cases[] = {
        {"/home/kid", std::nullopt, "/home/kid/.local/share/chromble", "/home/kid/.local/state/chromble"},
        {"/home/kid", "/x", "/x/chromble", "/x/chromble"},
        {"/home/kid", "", "/home/kid/.local/share/chromble", "/home/kid/.local/state/chromble"},
        // must be absolute
        {"/home/kid", "relative/x", "/home/kid/.local/share/chromble", "/home/kid/.local/state/chromble"},
        {std::nullopt, "/x", "/x/chromble", "/x/chromble"},
        {std::nullopt, std::nullopt, "", ""},
        {"relative-home", std::nullopt, "", ""},
    };
    // Both variables get the same value, so one row checks both folders. For example home
    // "/home/kid" with "" gives the defaults under the home, because an empty variable counts as
    // unset.
    for (const Case& c : cases) {
        FolderEnvironment env;
        env.home = c.home;
        env.xdg_data_home = c.xdg_home;
        env.xdg_state_home = c.xdg_home;
        const std::string label = c.home.value_or("(no home)") + " / " + c.xdg_home.value_or("-");
        EXPECT_EQ(data_folder(env), c.data) << label;
        EXPECT_EQ(state_folder(env), c.state) << label;
    }
    // With "/x" in the data variable alone, the state folder must stay at its default under the
    // home.
    FolderEnvironment only_data;  // each folder reads its own variable
    only_data.home = "/home/kid";
    only_data.xdg_data_home = "/x";
    EXPECT_EQ(state_folder(only_data), fs::path("/home/kid/.local/state/chromble"));
}

TEST(Folders, UserDirsLinesAreReadLikeXdgUserDir) {
    const fs::path home = "/home/kid";
    // nullopt means that the text holds no usable entry. The rows fix the rules: the last of two
    // entries wins (A, then B, gives B), `$HOME/` is the home itself, escaped quotes are
    // unescaped, and a value must be quoted, closed and absolute. The key must match in full, so
    // XDG_PICTURES_DIRS does not count.
    struct Case {
        std::string text;
        std::optional<fs::path> expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", fs::path("/srv/photos")},
        {"# XDG_PICTURES_DIR=\"$HOME/Commented\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"  XDG_PICTURES_DIR = \"$HOME/Spaced\"", home / "Spaced"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"", home / "My \"Pics\""},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", home / "B"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", home},
        {"XDG_PICTURES_DIR=$HOME/Unquoted", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/Unclosed", std::nullopt},
        {"XDG_PICTURES_DIR=\"relative/dir\"", std::nullopt},
        {"XDG_PICTURES_DIRS=\"$HOME/Other\"", std::nullopt},
        {"", std::nullopt},
    };
    // "PICTURES" is only the middle of the key; XDG_ and _DIR are put around it by the parser.
    for (const Case& c : cases)
        EXPECT_EQ(parse_user_dir(c.text, "PICTURES", home), c.expected) << ::testing::PrintToString(c.text);
}

TEST(Folders, PicturesFolderComesFromTheConfigFileOrFallsBack) {
    testing::TempFolder tmp;
    fs::create_directories(tmp / "config");
    FolderEnvironment env;
    // This folder is not created until later in the test, so the first results also show that the
    // answer does not depend on the folder existing.
    env.home = (tmp / "home").string();
    env.xdg_config_home = (tmp / "config").string();

    EXPECT_EQ(pictures_folder(env), tmp / "home" / "Pictures");  // no file
    testing::write_bytes(tmp / "config" / "user-dirs.dirs",
                         {std::begin("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n"), std::end("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n") - 1});
    // `$HOME` in the file stands for env.home, not for the HOME of the test process.
    EXPECT_EQ(pictures_folder(env), tmp / "home" / "Fotos");
    testing::write_bytes(tmp / "config" / "user-dirs.dirs",
                         {std::begin("XDG_PICTURES_DIR=\"$HOME\"\n"), std::end("XDG_PICTURES_DIR=\"$HOME\"\n") - 1});
    EXPECT_EQ(pictures_folder(env), tmp / "home" / "Pictures");  // the home itself: disabled

    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    fs::create_directories(tmp / "home" / ".config");
    testing::write_bytes(tmp / "home" / ".config" / "user-dirs.dirs",
                         {std::begin("XDG_PICTURES_DIR=\"/elsewhere\"\n"), std::end("XDG_PICTURES_DIR=\"/elsewhere\"\n") - 1});
    // With the override gone the lookup moves to the file just written under the home. Its path is
    // absolute and is returned without the home in front.
    env.xdg_config_home = std::nullopt;
    EXPECT_EQ(pictures_folder(env), fs::path("/elsewhere"));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may stop being valid once the variable changes.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset is removed again rather than set to "", since programs can tell
    // the two apart.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the object; the string literals used below do.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(Application, ReadsTheProcessEnvironmentAndSimulatesAndroid) {
    testing::TempFolder tmp;
    // All four are in place before `app` is made, so the developer's own folders cannot affect the
    // result.
    ScopedEnv data("XDG_DATA_HOME", (tmp / "data").string());
    ScopedEnv config("XDG_CONFIG_HOME", (tmp / "config").string());
    ScopedEnv state("XDG_STATE_HOME", (tmp / "state").string());
    ScopedEnv home("HOME", (tmp / "home").string());
    Application app;
    EXPECT_EQ(app.data_folder(), tmp / "data" / "chromble");
    EXPECT_EQ(app.state_folder(), tmp / "state" / "chromble");
    // The config folder was never created, so there is no user-dirs.dirs to read and the fallback
    // under the home applies.
    EXPECT_EQ(app.pictures_folder(), tmp / "home" / "Pictures");
    EXPECT_EQ(app.platform(), Platform::Desktop);
    EXPECT_FALSE(app.is_android());
    // The platform is a value set at run time, so Android behaviour can be tried on a desktop.
    app.set_platform(Platform::Android);
    EXPECT_TRUE(app.is_android());
    // An override is used exactly as given; no "chromble" is added to it.
    app.set_data_folder("/override");
    EXPECT_EQ(app.data_folder(), fs::path("/override"));
    EXPECT_FALSE(app.quit_requested());
    app.request_quit();
    EXPECT_TRUE(app.quit_requested());
}

}  // namespace
}  // namespace engine
