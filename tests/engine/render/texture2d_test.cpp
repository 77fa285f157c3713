/*
 * Exercises a texture from creation to the last read: size limits, raw uploads, wrapped and
 * blended reads, copies from a frame buffer, deferred decoding and borrowed storage. Texels go in
 * through an upload, a pixel write or a frame copy, and come back through pixel reads or the raw
 * bytes, with values chosen so that a result tells which texel and channel it came from. Most
 * refused calls are checked by their result and by the number of errors in a log::Capture, which
 * has to be opened before the call it watches.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/frame_buffer.h"

namespace engine {
namespace {

TEST(Texture2D, RefusesSizesThatCannotHoldTexels) {
    struct Case {
        int width, height;
    };
    // Zero on either side or both, a negative side, one past max_size, and a height of 1 << 30,
    // whose 4-byte texels would need 2^32 bytes, one more than a 32-bit count can hold.
    const Case cases[] = {{0, 4}, {4, 0}, {0, 0}, {-1, 4}, {4, -3}, {Texture2D::max_size + 1, 1}, {1, 1 << 30}};
    for (const Case& c : cases) {
        // A fresh capture for each size ties the expected single error to that size and not to the
        // cases before it.
        log::Capture capture;
        EXPECT_EQ(Texture2D::create(c.width, c.height), nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(capture.messages(log::Level::Error).size(), 1u) << c.width << "x" << c.height;
    }
    auto ok = Texture2D::create(3, 2, TextureFormat::ARGB32);
    ASSERT_NE(ok, nullptr);
    // 3 x 2 texels of 4 bytes make 24. The read below takes the far corner (2, 1), whose bytes sit
    // at the very end of that buffer.
    EXPECT_EQ(ok->raw_data().size(), 3u * 2u * 4u);
    EXPECT_EQ(ok->get_pixel32(2, 1), (Color32{0, 0, 0, 0}));
}

TEST(Texture2D, RawUploadOfTheWrongSizeChangesNothing) {
    auto tex = Texture2D::create(2, 2);
    ASSERT_NE(tex, nullptr);
    std::vector<std::uint8_t> first(16, 7);
    ASSERT_TRUE(tex->load_raw_texture_data(first));
    // The right size is 2 * 2 * 4 = 16. These are nothing at all, a single texel, one byte short,
    // one byte over and exactly double, so neither a minimum check nor a multiple-of-16 check
    // would pass.
    const std::size_t sizes[] = {0, 4, 15, 17, 32};
    for (std::size_t size : sizes) {
        log::Capture capture;
        std::vector<std::uint8_t> bytes(size, 99);
        EXPECT_FALSE(tex->load_raw_texture_data(bytes)) << size;
        auto errors = capture.messages(log::Level::Error);
        // Must be an ASSERT, since errors[0] is read next and does not exist in an empty list.
        ASSERT_EQ(errors.size(), 1u) << size;
        EXPECT_NE(errors[0].find("raw data of " + std::to_string(size) + " bytes"), std::string::npos) << errors[0];
        // The refused bytes are all 99 and the kept ones all 7, so even a partly copied upload
        // would show here.
        EXPECT_EQ(std::vector<std::uint8_t>(tex->raw_data().begin(), tex->raw_data().end()), first) << size;
    }
}

TEST(Texture2D, RawUploadIsBottomRowFirstInTheTexturesOwnLayout) {
    // Row 0 holds (1, 2, 3, 4) (5, 6, 7, 8); row 1 holds (9..12) (13..16).
    std::vector<std::uint8_t> bytes(16);
    // Each byte is its offset plus one, so a value names its place: texel (1, 1) starts at offset
    // (1 * 2 + 1) * 4 = 12 and therefore reads 13 first.
    for (int i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);

    auto rgba = Texture2D::create(2, 2, TextureFormat::RGBA32);
    ASSERT_TRUE(rgba->load_raw_texture_data(bytes));
    EXPECT_EQ(rgba->get_pixel32(0, 0), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(rgba->get_pixel32(1, 1), (Color32{13, 14, 15, 16}));

    auto argb = Texture2D::create(2, 2, TextureFormat::ARGB32);
    ASSERT_TRUE(argb->load_raw_texture_data(bytes));
    // The same four bytes 1, 2, 3, 4 now mean A, R, G, B, while Color32 lists r, g, b, a: hence
    // {2, 3, 4, 1}.
    EXPECT_EQ(argb->get_pixel32(0, 0), (Color32{2, 3, 4, 1}));
    EXPECT_EQ(argb->get_pixel32(1, 0), (Color32{6, 7, 8, 5}));
}

// Takes all 256 byte values through byte, float and byte again. Truncation is unforgiving: if b /
// 255 times 255 came out a hair under b, the result would be b - 1, so every value is tried and
// not just a few.
TEST(Texture2D, EveryChannelByteReadsBackThroughTruncation) {
    auto tex = Texture2D::create(256, 1);
    std::vector<std::uint8_t> bytes(256 * 4);
    for (int b = 0; b < 256; ++b) {
        // Texel b starts at offset 4 * b and has b in all four channels, so the x coordinate is
        // also the expected value.
        for (int c = 0; c < 4; ++c) bytes[static_cast<std::size_t>(4 * b + c)] = static_cast<std::uint8_t>(b);
    }
    ASSERT_TRUE(tex->load_raw_texture_data(bytes));
    for (int b = 0; b < 256; ++b) {
        Color c = tex->get_pixel(b, 0);
        EXPECT_FLOAT_EQ(c.r, static_cast<float>(b) / 255.0f);
        EXPECT_EQ(truncate_to_byte(c.r), b);
        EXPECT_EQ(truncate_to_byte(c.a), b);
    }
    EXPECT_FLOAT_EQ(tex->get_pixel(254, 0).g, 254.0f / 255.0f);
    // 0.999 * 255 is 254.745, which truncates to 254; rounding to nearest would give 255.
    EXPECT_EQ(truncate_to_byte(0.999f), 254);
}

TEST(Texture2D, ReadsOutsideFollowTheWrapMode) {
    auto tex = Texture2D::create(3, 2);
    for (int y = 0; y < 2; ++y) {
        // Red holds the column and green the row, so the colour read back names the texel that was
        // really used.
        for (int x = 0; x < 3; ++x) tex->set_pixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    }
    struct Case {
        WrapMode mode;
        int x, y, expect_x, expect_y;
    };
    // Each row gives the mode, the position asked for and the texel expected. Repeat must give a
    // non-negative remainder: on a width of 3, x = -4 lands on 2, where the plain C++ -4 % 3 is
    // -1. On a height of 2, y = 4 lands on 0.
    const Case cases[] = {
        {WrapMode::Clamp, -1, 0, 0, 0},  {WrapMode::Clamp, 5, 1, 2, 1},   {WrapMode::Clamp, 1, -7, 1, 0},
        {WrapMode::Clamp, 1, 9, 1, 1},   {WrapMode::Repeat, -1, 0, 2, 0}, {WrapMode::Repeat, 3, 0, 0, 0},
        {WrapMode::Repeat, 7, -1, 1, 1}, {WrapMode::Repeat, -4, 4, 2, 0},
    };
    for (const Case& c : cases) {
        // The mode changes on the same filled texture, so it has to act at read time and leave the
        // texels alone.
        tex->set_wrap_mode(c.mode);
        Color32 p = tex->get_pixel32(c.x, c.y);
        EXPECT_EQ(p.r, c.expect_x) << c.x << "," << c.y;
        EXPECT_EQ(p.g, c.expect_y) << c.x << "," << c.y;
    }
}

// With two texels across, the centres lie at u = 0.25 and 0.75, and u maps to texel position u * 2
// - 0.5. So u = 0.5 is halfway between both, and u = 0 is halfway between texel -1 and texel 0.
// Clamp turns texel -1 into texel 0 and gives 0; Repeat turns it into texel 1 and gives 0.5.
TEST(Texture2D, BilinearReadsBlendTheNearestTexels) {
    auto tex = Texture2D::create(2, 1);
    tex->set_wrap_mode(WrapMode::Clamp);
    tex->set_pixel32(0, 0, {0, 0, 0, 255});
    tex->set_pixel32(1, 0, {255, 255, 255, 255});
    EXPECT_FLOAT_EQ(tex->get_pixel_bilinear(0.25f, 0.5f).r, 0.0f);  // centre of texel 0
    EXPECT_FLOAT_EQ(tex->get_pixel_bilinear(0.5f, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(tex->get_pixel_bilinear(0.75f, 0.5f).r, 1.0f);
    EXPECT_FLOAT_EQ(tex->get_pixel_bilinear(0.0f, 0.5f).r, 0.0f);  // clamped at the edge
    tex->set_wrap_mode(WrapMode::Repeat);
    EXPECT_FLOAT_EQ(tex->get_pixel_bilinear(0.0f, 0.5f).r, 0.5f);  // half of the far texel wraps in
}

TEST(Texture2D, ReadPixelsConvertsTheFrameIntoTheTextureLayout) {
    FrameBuffer frame(4, 3);
    for (int y = 0; y < 3; ++y) {
        // Pixels carry their own column and row, with fixed blue 9 and alpha 200, which differ
        // enough to expose swapped channels.
        for (int x = 0; x < 4; ++x) frame.set_pixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9, 200});
    }
    auto argb = Texture2D::create(2, 2, TextureFormat::ARGB32);
    // Copies frame columns 1..2 and rows 1..2, so texture texel (0, 0) must show frame pixel (1,
    // 1).
    ASSERT_TRUE(argb->read_pixels(frame, 1, 1, 2, 2));
    EXPECT_EQ(argb->get_pixel32(0, 0), (Color32{1, 1, 9, 200}));
    EXPECT_EQ(argb->get_pixel32(1, 1), (Color32{2, 2, 9, 200}));
    const std::uint8_t* raw = argb->raw_data().data();
    EXPECT_EQ(raw[0], 200);  // A first
    EXPECT_EQ(raw[1], 1);

    struct Bad {
        int x, y, w, h, dx, dy;
    };
    // The frame is 4 x 3 and the texture 2 x 2. In order: columns 3..4 run past the frame, rows
    // 2..3 run past it, x is negative, texture columns 1..2 run past the texture, texture row 2
    // does not exist, and the width is negative.
    const Bad bad[] = {{3, 0, 2, 1, 0, 0}, {0, 2, 1, 2, 0, 0}, {-1, 0, 1, 1, 0, 0}, {0, 0, 2, 2, 1, 0}, {0, 0, 1, 1, 0, 2},
                       {0, 0, -1, 1, 0, 0}};
    for (const Bad& b : bad) {
        log::Capture capture;
        EXPECT_FALSE(argb->read_pixels(frame, b.x, b.y, b.w, b.h, b.dx, b.dy)) << b.x << "," << b.y;
        // Still the texel from the successful copy above, so a refused copy has not overwritten
        // it.
        EXPECT_EQ(argb->get_pixel32(0, 0), (Color32{1, 1, 9, 200}));
        EXPECT_EQ(capture.messages(log::Level::Error).size(), 1u);
    }
}

TEST(Texture2D, OpacityFollowsEveryKindOfChange) {
    auto tex = Texture2D::create(2, 2);
    std::vector<std::uint8_t> opaque(16, 255);
    ASSERT_TRUE(tex->load_raw_texture_data(opaque));
    EXPECT_TRUE(tex->is_opaque());
    // One texel out of four, one step below 255, is enough to end opacity.
    tex->set_pixel32(1, 1, {0, 0, 0, 254});
    EXPECT_FALSE(tex->is_opaque());
    ASSERT_TRUE(tex->load_raw_texture_data(opaque));
    EXPECT_TRUE(tex->is_opaque());
    FrameBuffer clear(2, 2);
    // Replaces a single texel with a pixel of an untouched frame buffer, which is expected not to
    // be opaque.
    ASSERT_TRUE(tex->read_pixels(clear, 0, 0, 1, 1));
    EXPECT_FALSE(tex->is_opaque());

    std::uint64_t before = tex->version();
    tex->apply();
    EXPECT_GT(tex->version(), before);
}

TEST(Texture2D, DeferredTexelsAreMadeOnFirstUseAndAgainAfterADrop) {
    int decodes = 0;
    // The counter is captured by reference and declared before the texture, so it outlives the
    // function that the texture keeps.
    auto tex = Texture2D::deferred(2, 1, [&decodes] {
        ++decodes;
        return std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255};
    });
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_FALSE(tex->decoded());
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(tex->get_pixel32(1, 0), (Color32{4, 5, 6, 255}));
    EXPECT_TRUE(tex->is_opaque());
    // Two texels of 4 bytes: the result is the number of bytes let go.
    EXPECT_EQ(tex->drop_remade_data(), 8u);
    EXPECT_FALSE(tex->decoded());
    // Reading the raw bytes decodes again, just as a pixel read does. The count of 2 also shows
    // that is_opaque above needed no decode of its own.
    EXPECT_EQ(tex->raw_data()[0], 1);
    EXPECT_EQ(decodes, 2);

    // Once written, the texels are no longer the file's: they stay.
    tex->set_pixel32(0, 0, Color32{9, 9, 9, 9});
    tex->apply();
    EXPECT_EQ(tex->drop_remade_data(), 0u);
    EXPECT_EQ(tex->get_pixel32(0, 0), (Color32{9, 9, 9, 9}));
    // A texture from create has no function that could make its texels again, so it must give up
    // nothing.
    EXPECT_EQ(Texture2D::create(1, 1)->drop_remade_data(), 0u);
}

TEST(Texture2D, DeferredTexelsOfTheWrongSizeShowTransparent) {
    // Delivers 2 bytes where 2 * 2 * 4 = 16 are due. The texture must still have its full size,
    // and the 255s must not make it opaque.
    auto tex = Texture2D::deferred(2, 2, [] { return std::vector<std::uint8_t>{255, 255}; });
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->raw_data().size(), 16u);
    EXPECT_EQ(tex->get_pixel32(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_FALSE(tex->is_opaque());
}

TEST(Texture2D, OverStorageDrawsTheOwnersBytesUntilItTakesACopy) {
    // Held by a unique_ptr so that the test can destroy the storage below while the texture lives
    // on.
    auto storage = std::make_unique<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255});
    auto tex = Texture2D::over(2, 1, *storage);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->borrows_texels());
    EXPECT_EQ(tex->raw_data().data(), storage->data());
    EXPECT_TRUE(tex->is_opaque());

    // The owner writes, then uploads its own bytes: nothing is copied, the change is marked.
    (*storage)[4] = 40;
    (*storage)[7] = 7;
    const std::uint64_t before = tex->version();
    // The storage handed in is the one the texture already borrows. The rectangle reads as edges,
    // columns 1 up to 2, since a width of 2 from column 1 would leave a texture 2 wide.
    ASSERT_TRUE(tex->load_raw_texture_rect(*storage, {1, 0, 2, 1}));
    tex->apply();
    // The upload and apply together count as exactly one change.
    EXPECT_EQ(tex->version(), before + 1);
    EXPECT_EQ(tex->last_change(), (PixelRect{1, 0, 2, 1}));
    EXPECT_EQ(tex->get_pixel32(1, 0), (Color32{40, 5, 6, 7}));
    EXPECT_FALSE(tex->is_opaque());
    EXPECT_EQ(tex->drop_remade_data(), 0u);

    // Writes through the texture land in the owner's bytes.
    tex->set_pixel32(0, 0, Color32{9, 9, 9, 9});
    EXPECT_EQ((*storage)[0], 9);

    // Once it owns a copy, the storage may go: the picture stays.
    tex->own_texels();
    EXPECT_FALSE(tex->borrows_texels());
    // The order matters: a texture still borrowing here would read freed memory in the next lines.
    storage.reset();
    EXPECT_EQ(tex->get_pixel32(0, 0), (Color32{9, 9, 9, 9}));
    EXPECT_EQ(tex->get_pixel32(1, 0), (Color32{40, 5, 6, 7}));
    tex->own_texels();  // twice: nothing
    EXPECT_EQ(tex->raw_data().size(), 8u);

    // Taking the storage over keeps the very bytes, without a copy.
    std::vector<std::uint8_t> canvas{1, 2, 3, 4};
    auto drawn = Texture2D::over(1, 1, canvas);
    ASSERT_NE(drawn, nullptr);
    // Taken before the move below; a moved std::vector hands over its buffer, so this address can
    // be compared afterwards.
    const std::uint8_t* bytes = canvas.data();
    std::vector<std::uint8_t> other{1, 2, 3, 4};
    auto copied = Texture2D::over(1, 1, canvas);
    copied->own_texels(std::move(other));  // not its storage: a copy, the vector left alone
    // std::move is only a cast, so the callee can decline the vector and leave its 4 bytes in
    // place.
    EXPECT_EQ(other.size(), 4u);
    EXPECT_NE(copied->raw_data().data(), bytes);
    drawn->own_texels(std::move(canvas));
    EXPECT_FALSE(drawn->borrows_texels());
    EXPECT_EQ(drawn->raw_data().data(), bytes);
    EXPECT_EQ(drawn->get_pixel32(0, 0), (Color32{1, 2, 3, 4}));

    log::Capture capture;
    // 2 x 1 texels need 8 bytes, so 7 is one short. The second call fails on its zero width, and
    // each refusal logs one error.
    std::vector<std::uint8_t> short_storage(7);
    EXPECT_EQ(Texture2D::over(2, 1, short_storage), nullptr);
    EXPECT_EQ(Texture2D::over(0, 1, {}), nullptr);
    EXPECT_EQ(capture.messages(log::Level::Error).size(), 2u);
}

TEST(Texture2D, FromRgbaChecksTheByteCount) {
    std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    // The input is in RGBA order whatever the target format, so the bytes are reordered on the way
    // in and the colour reads back unchanged.
    auto argb = Texture2D::from_rgba(2, 1, rgba, TextureFormat::ARGB32);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->get_pixel32(1, 0), (Color32{5, 6, 7, 8}));
    log::Capture capture;
    // 3 x 1 texels need 12 bytes and there are only 8.
    EXPECT_EQ(Texture2D::from_rgba(3, 1, rgba), nullptr);
    EXPECT_EQ(capture.messages(log::Level::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
