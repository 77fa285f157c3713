/*
 * Writes PNG files into a temporary folder and loads them through an AssetLoader that has the
 * texture loader registered. One test follows a good picture from file to texels, including
 * dropping and remaking its decoded data; the other expects null for bad input.
 */
#include "engine/render/texture_loader.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/io/asset_loader.h"
#include "engine/io/image.h"
#include "engine/io/png.h"
#include "tests/scratch_folder.h"

namespace engine {
namespace {

// Owns the folder for one test. Declare it before the AssetLoader, so that it is destroyed
// afterwards and the files exist for as long as the loader does.
struct TempRoot {
    std::filesystem::path path;
    TempRoot() {
        path = chromble::test::fresh_test_folder("render");
        std::filesystem::create_directories(path / "Drawings" / "2");
    }
    ~TempRoot() { std::filesystem::remove_all(path); }
};

TEST(TextureLoader, PngFilesLoadAsTexturesBottomRowFirst) {
    TempRoot root;
    Image picture;
    picture.width = 3;
    picture.height = 2;
    picture.rgba.resize(picture.byte_size());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 100);
            p[1] = static_cast<std::uint8_t>(y * 200);
            p[2] = 7;
            p[3] = 254;
        }
    }
    ASSERT_TRUE(write_png(root.path / "Drawings" / "2" / "7.png", picture));
    AssetLoader loader(root.path);
    register_texture_loader(loader);
    auto tex = loader.load<Texture2D>("Drawings/2/7");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_FALSE(tex->decoded());  // a picture costs its texels only once something reads them
    EXPECT_EQ(tex->format(), TextureFormat::RGBA32);
    EXPECT_EQ(tex->get_pixel32(2, 1), (Color32{200, 200, 7, 254}));  // row 1 is the top row
    // A copy is needed because the drop below discards the decoded texels: 3 * 2 * 4 = 24 bytes.
    // The next raw_data call has to decode the same bytes again.
    const std::vector<std::uint8_t> first(tex->raw_data().begin(), tex->raw_data().end());
    EXPECT_EQ(loader.drop_remade_data(), first.size());
    EXPECT_FALSE(tex->decoded());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), tex->raw_data().begin(), tex->raw_data().end()));
    EXPECT_EQ(truncate_to_byte(tex->get_pixel(0, 0).a), 254);
    EXPECT_EQ(tex->filter_mode(), FilterMode::Bilinear);
    EXPECT_EQ(tex->wrap_mode(), WrapMode::Clamp);
    EXPECT_EQ(tex->asset_path(), "Drawings/2/7");
}

TEST(TextureLoader, FilesThatAreNotPicturesLoadNothing) {
    TempRoot root;
    { std::ofstream(root.path / "broken.png") << "not a png at all"; }
    // A damaged chunk is found when the file loads, not later when it is first drawn.
    Image one;
    one.width = one.height = 1;
    one.rgba = {1, 2, 3, 4};
    std::vector<std::uint8_t> damaged = encode_png(one);
    ASSERT_GT(damaged.size(), 40u);
    // A PNG ends with a 12-byte IEND chunk, preceded by the previous chunk's 4-byte checksum. The
    // 20th byte from the end is covered by that checksum, which no longer matches.
    damaged[damaged.size() - 20] ^= 0x55;
    {
        // The inner scope closes the stream, so the bytes are written out before the loader opens
        // the file.
        std::ofstream out(root.path / "damaged.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    }
    AssetLoader loader(root.path);
    register_texture_loader(loader);
    log::Capture capture;
    EXPECT_EQ(loader.load<Texture2D>("broken"), nullptr);
    EXPECT_EQ(loader.load<Texture2D>("missing"), nullptr);
    EXPECT_EQ(loader.load<Texture2D>("damaged"), nullptr);
    EXPECT_FALSE(capture.entries().empty());

    Image bad;
    bad.width = 2;
    bad.height = 2;
    // A 2 x 2 picture needs 16 bytes, so 3 must be refused.
    bad.rgba.resize(3);
    EXPECT_EQ(texture_from_image(bad), nullptr);
}

}  // namespace
}  // namespace engine
