/*
 * Checks that AssetLoader finds files below its root by a path without extension, decodes them
 * with the function registered for the asked class, and shares the result through a cache. The
 * fixture builds a small tree in a temporary folder and registers a text loader that counts its
 * runs, so a test can tell a cached answer from a fresh load. Failures return null and are
 * reported through the log, which tests read with a Capture. The rest covers when cached assets
 * are let go.
 */
#include "engine/io/asset_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/png.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TextAsset : Asset {
    std::string text;
    std::string extension;
    std::vector<std::shared_ptr<Asset>> holds;  // like a document holding its textures
};
struct ImageAsset : Asset {
    Image image;
};
// Given to load() without any loader registered for it, to test that case.
struct NeverRegistered : Asset {};

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp / "assets" / "docs");
        fs::create_directories(tmp / "outside");
        write(tmp / "assets" / "docs" / "a.txt", "alpha");
        write(tmp / "assets" / "docs" / "b.txt", "beta");
        write(tmp / "outside" / "secret.txt", "secret");
        // The link lies inside the root but its target doesn't, so a check on the path text alone
        // would let it through.
        fs::create_symlink(tmp / "outside" / "secret.txt", tmp / "assets" / "docs" / "leak.txt");
        loader.register_loader<TextAsset>("txt", [this](const fs::path& file, std::string_view) {
            // Counts real loads; a cache hit doesn't come through here.
            ++loads;
            auto a = std::make_shared<TextAsset>();
            a->text = read(file);
            a->extension = "txt";
            return a;
        });
    }
    static void write(const fs::path& p, const std::string& s) { testing::write_bytes(p, {s.begin(), s.end()}); }
    static std::string read(const fs::path& p) {
        auto b = testing::read_bytes(p);
        return {b.begin(), b.end()};
    }

    // Must stay above loader: members are built in this order, and the loader's root is taken from
    // the folder. They are destroyed in reverse, so the folder outlives the loader.
    testing::TempFolder tmp;
    AssetLoader loader{tmp / "assets"};
    int loads = 0;
};

TEST_F(Loader, LoadsByPathWithoutExtensionAndSharesTheCachedAsset) {
    auto a = loader.load<TextAsset>("docs/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "alpha");
    EXPECT_EQ(a->asset_path(), "docs/a");
    // Compares pointers, so it must be the very same object and not an equal copy. The count of
    // one load confirms it.
    EXPECT_EQ(loader.load<TextAsset>("docs/a"), a);
    EXPECT_EQ(loads, 1);
    // The cache is asked by path and class together.
    EXPECT_TRUE(loader.is_cached("docs/a", type_id<TextAsset>()));
}

TEST_F(Loader, RefusedOrMissingPathsLoadNothingWithOneWarning) {
    // Empty, absolute, leaving the root, containing "..", with a doubled slash, with an extension,
    // linked to the outside, missing, and a folder. "docs/../docs/a" would lead to a real file and
    // is refused all the same.
    const char* paths[] = {"", "/etc/passwd", "../outside/secret", "docs/../docs/a", "docs//a",
                           "docs/a.txt", "docs/leak", "docs/missing", "docs"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        log::Capture capture;
        EXPECT_EQ(loader.load<TextAsset>(path), nullptr);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, log::Level::Warning);
        // rfind with position 0 matches at the start alone, so this tests for the prefix.
        EXPECT_EQ(capture.entries()[0].message.rfind("Assets: ", 0), 0u);
        EXPECT_NE(capture.entries()[0].message.find(std::string("\"") + path + "\""), std::string::npos);
    }
    // No decoder ran for any of these paths, and no failure was stored in the cache.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(loader.cached_count(), 0u);
}

TEST_F(Loader, AClassWithoutLoaderLoadsNothing) {
    log::Capture capture;
    EXPECT_EQ(loader.load<NeverRegistered>("docs/a"), nullptr);
    EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
}

TEST_F(Loader, ProbesOnlyTheExtensionsOfTheAskedClassInRegistrationOrder) {
    loader.register_loader<TextAsset>("md", [](const fs::path&, std::string_view) {
        auto a = std::make_shared<TextAsset>();
        a->extension = "md";
        return a;
    });
    write(tmp / "assets" / "docs" / "a.md", "");
    write(tmp / "assets" / "docs" / "c.md", "");
    // The choice follows the order of registration: txt comes from SetUp and md was added here.
    EXPECT_EQ(loader.load<TextAsset>("docs/a")->extension, "txt");  // both exist: first registered
    EXPECT_EQ(loader.load<TextAsset>("docs/c")->extension, "md");   // only the second exists
    log::Capture capture;
    // The file docs/a.txt exists, but its extension is registered for another class.
    EXPECT_EQ(loader.load<ImageAsset>("docs/a"), nullptr);  // a text file is not an image
}

TEST_F(Loader, AFailedDecodeIsNotCachedAndIsTriedAgain) {
    int calls = 0;
    loader.register_loader<ImageAsset>("png", [&](const fs::path& file, std::string_view) -> std::shared_ptr<Asset> {
        // Counts attempts. It must reach 2, which shows that the first null result wasn't
        // remembered.
        ++calls;
        PngReadResult png = read_png(file);
        if (!png) return nullptr;
        auto a = std::make_shared<ImageAsset>();
        a->image = std::move(png.image);
        return a;
    });
    write(tmp / "assets" / "docs" / "pic.png", "not a png at all");
    {
        log::Capture capture;
        EXPECT_EQ(loader.load<ImageAsset>("docs/pic"), nullptr);
        // The decoder has already explained the failure, so the loader adds no warning of its own
        // when a type loader returns null.
        ASSERT_EQ(capture.entries().size(), 1u);  // the decoder's own line, not a second one
        EXPECT_EQ(capture.entries()[0].message.rfind("PNG: ", 0), 0u);
    }
    // Width 2 times height 3 times 4 bytes per pixel.
    std::vector<std::uint8_t> pixels(2 * 3 * 4, 200);
    ASSERT_TRUE(write_png(tmp / "assets" / "docs" / "pic.png", pixels, 2, 3));
    auto image = loader.load<ImageAsset>("docs/pic");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image.width, 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(Loader, ATypeLoaderThatThrowsLoadsNothing) {
    // The extension is already used for TextAsset; registering it for ImageAsset too is fine,
    // because loaders belong to a class. The exception must not leave load(): it becomes a null
    // result and one log entry with its text.
    loader.register_loader<ImageAsset>("txt", [](const fs::path&, std::string_view) -> std::shared_ptr<Asset> {
        throw std::runtime_error("boom");
    });
    log::Capture capture;
    EXPECT_EQ(loader.load<ImageAsset>("docs/a"), nullptr);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_NE(capture.entries()[0].message.find("boom"), std::string::npos);
}

TEST_F(Loader, ReleaseUnusedDropsOnlyWhatNobodyElseHolds) {
    auto held = loader.load<TextAsset>("docs/a");
    // The returned pointer is dropped at once, so the cache is the sole owner of this asset and
    // the next release takes it.
    loader.load<TextAsset>("docs/b");
    EXPECT_EQ(loader.cached_count(), 2u);
    EXPECT_EQ(loader.release_unused(), 1u);
    EXPECT_TRUE(loader.is_cached("docs/a", type_id<TextAsset>()));
    EXPECT_FALSE(loader.is_cached("docs/b", type_id<TextAsset>()));
    EXPECT_EQ(loader.load<TextAsset>("docs/a"), held);  // still the shared one
    held.reset();
    EXPECT_EQ(loader.release_unused(), 1u);
    EXPECT_EQ(loader.cached_count(), 0u);
    EXPECT_EQ(loader.load<TextAsset>("docs/a")->text, "alpha");  // loads afresh
    // One load each for a and b, and one more for a after it was released.
    EXPECT_EQ(loads, 3);
}

TEST_F(Loader, ReleasingADocumentAlsoFreesWhatOnlyItHeld) {
    auto doc = loader.load<TextAsset>("docs/a");
    // Now b is owned by the cache and by a. Once doc is reset, a has no owner but the cache.
    doc->holds.push_back(loader.load<TextAsset>("docs/b"));
    doc.reset();
    // Dropping a destroys its list, and that frees b as well. One call has to go on until nothing
    // more can be dropped, which is why it returns 2.
    EXPECT_EQ(loader.release_unused(), 2u);
    EXPECT_EQ(loader.cached_count(), 0u);
}

TEST_F(Loader, ADocumentThatLoadsItselfStopsWithAWarning) {
    // Takes the place of the text loader from SetUp. It asks for the very path being loaded, which
    // would recurse forever if the loader didn't notice a load in progress.
    loader.register_loader<TextAsset>("txt", [this](const fs::path&, std::string_view path) {
        auto a = std::make_shared<TextAsset>();
        if (auto inner = loader.load<TextAsset>(path)) a->holds.push_back(inner);
        return a;
    });
    log::Capture capture;
    auto a = loader.load<TextAsset>("docs/a");
    // Just the inner request fails, with null and one warning; the outer load still completes.
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->holds.empty());
    EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
}

TEST_F(Loader, ChangingTheRootEmptiesTheCache) {
    auto a = loader.load<TextAsset>("docs/a");
    fs::create_directories(tmp / "other" / "docs");
    write(tmp / "other" / "docs" / "a.txt", "other alpha");
    // The same path now means another file, so the cached asset can't be used any more.
    loader.set_root(tmp / "other");
    EXPECT_EQ(loader.load<TextAsset>("docs/a")->text, "other alpha");
    // The old asset lives on through the caller's pointer, unchanged.
    EXPECT_EQ(a->text, "alpha");
}

TEST(AssetLoaderRoot, DefaultsToTheSourceTreeAssets) {
    const char* source = std::getenv("CHROMBLE_SOURCE_DIR");
    // With the variable set the whole path is known. Without it the test can rely on the last
    // folder name alone.
    if (source) EXPECT_EQ(AssetLoader::default_asset_root(), fs::path(source) / "assets");
    else EXPECT_EQ(AssetLoader::default_asset_root().filename(), "assets");
}

}  // namespace
}  // namespace engine
