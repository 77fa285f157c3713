/*
 * Tests the two steps that turn an item name into a file. check_asset_path judges the string
 * alone, while find_asset_file also tries extensions, follows links and compares the real location
 * with the root. Both answer with an AssetPathError, so one case struct serves both tables. The
 * file tests run on a small temporary tree holding a root, a folder beside it and symlinks that
 * lead from one to the other.
 */
#include "engine/io/asset_path.h"

#include <gtest/gtest.h>

#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PathCase {
    // A std::string, not a C string, so a case can hold a zero byte: with length 9, "Draw\0ings"
    // keeps its tail, whereas a plain literal would end at "Draw" and pass as a good name.
    std::string path;
    AssetPathError expected;
};

TEST(AssetPath, LexicalCheckRefusesWhatItemNamesNeverContain) {
    // Where several errors could apply, the table fixes which one wins. "//" is Empty rather than
    // Absolute or EmptySegment, and "../secret" is ParentStep although a dot is also a refused
    // character. Only a segment of exactly two dots is a parent step, so "..." is BadCharacter.
    const PathCase cases[] = {
        {"Drawings/01/07", AssetPathError::None},
        {"Papers/paper", AssetPathError::None},
        {"Stickers/20", AssetPathError::None},
        {"a b/c-d_E9", AssetPathError::None},
        {"x", AssetPathError::None},
        {"", AssetPathError::Empty},
        {"/", AssetPathError::Empty},
        {"//", AssetPathError::Empty},
        {"/etc/passwd", AssetPathError::Absolute},
        {"..", AssetPathError::ParentStep},
        {"../secret", AssetPathError::ParentStep},
        {"Drawings/../../secret", AssetPathError::ParentStep},
        {"Drawings/..", AssetPathError::ParentStep},
        {"Drawings//01", AssetPathError::EmptySegment},
        {"Drawings/", AssetPathError::EmptySegment},
        {".", AssetPathError::BadCharacter},
        {"./Drawings", AssetPathError::BadCharacter},
        {"Drawings/01.png", AssetPathError::BadCharacter},
        {"...", AssetPathError::BadCharacter},
        {"Drawings\\01", AssetPathError::BadCharacter},
        {std::string("Draw\0ings", 9), AssetPathError::BadCharacter},
        {"Drawings/\xC3\xA9t\xC3\xA9", AssetPathError::BadCharacter},
        {"~/x", AssetPathError::BadCharacter},
        {"C:x", AssetPathError::BadCharacter},
        {"a*b", AssetPathError::BadCharacter},
        {"tab\there", AssetPathError::BadCharacter},
        {"new\nline", AssetPathError::BadCharacter},
        {std::string(kMaxAssetPathLength, 'a'), AssetPathError::None},
        {std::string(kMaxAssetPathLength + 1, 'a'), AssetPathError::TooLong},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(check_asset_path(c.path), c.expected)
            << "\"" << c.path << "\" gave " << asset_path_error_name(check_asset_path(c.path));
    }
}

// googletest builds a new fixture object for each test, so a file or link added by one test is not
// seen by the next.
class AssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp / "assets";
        outside = tmp / "outside";
        fs::create_directories(root / "Drawings" / "01");
        fs::create_directories(outside);
        touch(root / "Drawings" / "01" / "07.png");
        touch(root / "Papers.png");
        touch(outside / "secret.png");
        fs::create_directories(root / "Folder.png");  // a folder is not an asset file
        // The name "Escape" is lexically fine; only following the link shows that the file lies
        // outside.
        fs::create_symlink(outside / "secret.png", root / "Escape.png");
        fs::create_symlink(outside, root / "Linked");
        // A relative link target is resolved from the folder holding the link, so the two parent
        // steps climb from Drawings/01 to the root.
        fs::create_symlink("../../Drawings/01/07.png", root / "Drawings" / "01" / "Alias.png");  // stays inside
        // The target is never created, so the lookup must say NotFound.
        fs::create_symlink(root / "nothing.png", root / "Dangling.png");
        fs::create_symlink(tmp.path(), root / "Up");  // the parent of the root: everything there is outside
    }
    // Three arbitrary bytes are enough, because the lookup is expected to succeed without a
    // decodable image.
    static void touch(const fs::path& p) { testing::write_bytes(p, {1, 2, 3}); }

    testing::TempFolder tmp;
    fs::path root, outside;
    const std::vector<std::string> png{"png"};
};

TEST_F(AssetFiles, FindsFilesInsideTheRootAndRefusesEveryWayOut) {
    const PathCase cases[] = {
        {"Drawings/01/07", AssetPathError::None},
        {"Papers", AssetPathError::None},
        {"Drawings/01/Alias", AssetPathError::None},
        {"Drawings/01/08", AssetPathError::NotFound},
        {"Folder", AssetPathError::NotFound},
        {"Dangling", AssetPathError::NotFound},
        {"Escape", AssetPathError::OutsideRoot},
        {"Linked/secret", AssetPathError::OutsideRoot},
        {"Up/outside/secret", AssetPathError::OutsideRoot},
        {"../outside/secret", AssetPathError::ParentStep},
        {"", AssetPathError::Empty},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        AssetFile f = find_asset_file(root, c.path, png);
        EXPECT_EQ(f.error, c.expected) << f.reason;
        if (c.expected == AssetPathError::None) {
            EXPECT_EQ(f.extension, "png");
            EXPECT_EQ(f.file, fs::canonical(f.file));  // the real file, links followed
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // The added slash keeps a sibling such as "assets2" from counting as inside "assets".
            EXPECT_EQ(f.file.string().rfind(fs::canonical(root).string() + "/", 0), 0u);
        } else {
            // A refused lookup must not hand back the path it rejected, and must say why.
            EXPECT_TRUE(f.file.empty());
            EXPECT_FALSE(f.reason.empty());
        }
    }
}

TEST_F(AssetFiles, RootGivenThroughASymlinkStillWorks) {
    // Found files come back with links followed, so the root has to be resolved too before
    // comparing. Otherwise a file under tmp/assets would not start with tmp/root-link and would be
    // refused.
    fs::create_symlink(root, tmp / "root-link");
    EXPECT_TRUE(find_asset_file(tmp / "root-link", "Drawings/01/07", png));
    EXPECT_EQ(find_asset_file(tmp / "root-link", "Escape", png).error, AssetPathError::OutsideRoot);
}

TEST_F(AssetFiles, ProbesExtensionsInTheGivenOrder) {
    touch(root / "Papers.json");
    // Papers now exists as both .json and .png, so only the order of the list decides. With wav
    // first, the missing Papers.wav is skipped and png is found; an empty list finds nothing
    // although both files exist.
    const std::vector<std::string> json_first{"json", "png"}, wav_first{"wav", "png"};
    EXPECT_EQ(find_asset_file(root, "Papers", json_first).extension, "json");
    EXPECT_EQ(find_asset_file(root, "Papers", wav_first).extension, "png");
    EXPECT_EQ(find_asset_file(root, "Papers", std::vector<std::string>{}).error, AssetPathError::NotFound);
}

}  // namespace
}  // namespace engine
