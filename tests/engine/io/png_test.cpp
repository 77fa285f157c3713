/*
 * Checks the PNG reader and writer against pictures whose pixels are known. Decoding cases go
 * through write_fixture and decode_png and are compared with the rows flipped, because the image
 * stores its bottom row first. Written files are read back both with decode_png and with libpng
 * directly, so a wrong flip made in both directions cannot hide. The damage cases start from one
 * good file, spoil a copy, and expect an error value, a reason, no pixels and one log entry.
 */
#include "engine/io/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <sys/stat.h>
#include <zlib.h>

#include "engine/core/log.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

using testing::PngFixture;
using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<Bytes>;  // RGBA rows, top of the picture first

// Independent decoder for the writer's output: libpng's high-level read, rows top first.
Rows decode_top_first(const Bytes& file, int& width, int& height) {
    struct Reader {
        const Bytes* bytes;
        std::size_t at = 0;
    } reader{&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Rows rows;
    // libpng errors, including the "short" one raised by the read callback, jump back here. The
    // zero size makes the caller's height check stop before it indexes the empty rows.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        width = height = 0;
        return {};
    }
    // The callback must hand over exactly n bytes or not return, so a file that ends early becomes
    // a libpng error and not a read past the buffer.
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        if (r->at + n > r->bytes->size()) png_error(p, "short");
        std::copy_n(r->bytes->data() + r->at, n, out);
        r->at += n;
    });
    // The identity transform leaves samples as stored, so the checks below see the file's own
    // colour type and depth. The width * 4 row size relies on both.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(png_get_bit_depth(png, info), 8);
    png_bytepp pointers = png_get_rows(png, info);
    // The rows belong to the libpng structs, so they are copied before those are destroyed.
    for (int y = 0; y < height; ++y) rows.emplace_back(pointers[y], pointers[y] + width * 4);
    png_destroy_read_struct(&png, &info, nullptr);
    return rows;
}

// A linear congruential generator: the same arguments give the same picture on every run. The top
// byte is used because the low bits of such a generator repeat after short periods. The unsigned
// seed wraps modulo 2^32 by design of the type.
Bytes noise(int width, int height, std::uint32_t seed) {
    Bytes out(std::size_t(width) * height * 4);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = std::uint8_t(seed >> 24);
    }
    return out;
}

// ---- Decoding every common kind of PNG -------------------------------------------------

struct DecodeCase {
    std::string name;
    PngFixture fixture;
    // RGBA rows in file order, so the test has to read the decoded image from its last row up.
    Rows expected;
};

std::vector<DecodeCase> decode_cases() {
    std::vector<DecodeCase> cases;
    // Stores a case and hands back a pointer for the fields it takes no argument for: palette,
    // trns and interlaced. The pointer is good only until the next add, as push_back may move the
    // vector's elements.
    auto add = [&](std::string name, int w, int h, int type, int depth, Rows rows, Rows expected) {
        DecodeCase c{std::move(name), {}, std::move(expected)};
        c.fixture.width = w;
        c.fixture.height = h;
        c.fixture.color_type = type;
        c.fixture.bit_depth = depth;
        c.fixture.rows = std::move(rows);
        cases.push_back(std::move(c));
        return &cases.back();
    };
    add("rgba8", 3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}});
    add("rgb8 gains opaque alpha", 3, 2, PNG_COLOR_TYPE_RGB, 8,
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}, {10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}});
    add("grey8", 3, 2, PNG_COLOR_TYPE_GRAY, 8, {{0, 100, 255}, {7, 8, 9}},
        {{0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}, {7, 7, 7, 255, 8, 8, 8, 255, 9, 9, 9, 255}});
    // Low bit depths are stretched to the full 0 to 255 range: a 1-bit sample of 1 becomes 255,
    // and a 4-bit sample is multiplied by 255 / 15 = 17, so 3 becomes 51 in the next case.
    add("grey1", 3, 2, PNG_COLOR_TYPE_GRAY, 1, {{0, 1, 0}, {1, 1, 0}},
        {{0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255},
         {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}});
    add("grey4", 3, 2, PNG_COLOR_TYPE_GRAY, 4, {{0, 1, 15}, {2, 3, 4}},
        {{0, 0, 0, 255, 17, 17, 17, 255, 255, 255, 255, 255}, {34, 34, 34, 255, 51, 51, 51, 255, 68, 68, 68, 255}});
    add("grey+alpha8", 3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 0, 20, 128, 30, 255}, {40, 1, 50, 2, 60, 3}},
        {{10, 10, 10, 0, 20, 20, 20, 128, 30, 30, 30, 255}, {40, 40, 40, 1, 50, 50, 50, 2, 60, 60, 60, 3}});
    // 0x00FF scales to 1 (cutting the low byte would give 0); 0xFFFF to 255; 0x8080 to 128.
    add("grey16 is scaled, not cut", 3, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x00, 0xFF, 0xFF, 0xFF, 0x80, 0x80}},
        {{1, 1, 1, 255, 255, 255, 255, 255, 128, 128, 128, 255}});
    add("rgba16", 1, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, {{0xFF, 0xFF, 0, 0, 0x80, 0x80, 0x00, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{255, 0, 128, 1}, {0, 0, 0, 0}});
    auto* pal = add("palette8 with partial tRNS", 3, 2, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1, 2}, {2, 1, 0}},
                    {{10, 20, 30, 0, 40, 50, 60, 99, 70, 80, 90, 255}, {70, 80, 90, 255, 40, 50, 60, 99, 10, 20, 30, 0}});
    pal->fixture.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    pal->fixture.trns = {0, 99};  // entry 2 has no alpha given: opaque
    // Three 2-bit samples fill six bits of one byte: 3, 0, 1 pack to 0xC4. Entry 2 is unused and
    // black, so an index that slips onto it would show.
    auto* pal2 = add("palette2 opaque", 3, 1, PNG_COLOR_TYPE_PALETTE, 2, {{3, 0, 1}},
                     {{7, 8, 9, 255, 1, 2, 3, 255, 4, 5, 6, 255}});
    pal2->fixture.palette = {1, 2, 3, 4, 5, 6, 0, 0, 0, 7, 8, 9};
    auto* grey_key = add("grey8 with tRNS key", 3, 1, PNG_COLOR_TYPE_GRAY, 8, {{5, 6, 5}},
                         {{5, 5, 5, 0, 6, 6, 6, 255, 5, 5, 5, 0}});
    // The key takes two bytes even at 8 bits, so {0, 5} names grey 5. Matching pixels keep their
    // colour and lose only their alpha.
    grey_key->fixture.trns = {0, 5};
    // The key is compared at 16 bits: 0x1234 is transparent, 0x1235 (also 18 after scaling) is not.
    auto* grey16_key = add("grey16 with tRNS key", 2, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0x34, 0x12, 0x35}},
                           {{18, 18, 18, 0, 18, 18, 18, 255}});
    grey16_key->fixture.trns = {0x12, 0x34};
    auto* rgb_key = add("rgb8 with tRNS key", 2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 1, 2, 4}},
                        {{1, 2, 3, 0, 1, 2, 4, 255}});
    rgb_key->fixture.trns = {0, 1, 0, 2, 0, 3};

    // Interlaced: every Adam7 pass lands at the right place, at an odd size.
    const int w = 11, h = 9;
    Bytes pixels = noise(w, h, 7);
    Rows rows;
    for (int y = 0; y < h; ++y) rows.emplace_back(pixels.begin() + y * w * 4, pixels.begin() + (y + 1) * w * 4);
    auto* inter = add("interlaced rgba8", w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows, rows);
    inter->fixture.interlaced = true;
    // At 5x3 the third Adam7 pass, which starts at row 4, has no pixels at all, so an empty pass
    // is covered along with packed samples.
    auto* inter_pal = add("interlaced palette4", 5, 3, PNG_COLOR_TYPE_PALETTE, 4,
                          {{0, 1, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}},
                          {{0, 0, 0, 255, 9, 9, 9, 50, 0, 0, 0, 255, 9, 9, 9, 50, 0, 0, 0, 255},
                           {9, 9, 9, 50, 9, 9, 9, 50, 9, 9, 9, 50, 9, 9, 9, 50, 9, 9, 9, 50},
                           {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 50}});
    inter_pal->fixture.interlaced = true;
    inter_pal->fixture.palette = {0, 0, 0, 9, 9, 9};
    inter_pal->fixture.trns = {255, 50};
    return cases;
}

TEST(PngRead, DecodesEveryCommonKindToRgbaBottomRowFirst) {
    for (const DecodeCase& c : decode_cases()) {
        SCOPED_TRACE(c.name);
        Bytes file = testing::write_fixture(c.fixture);
        PngReadResult r = decode_png(file, c.name);
        ASSERT_TRUE(r) << r.reason;
        ASSERT_EQ(r.image.width, c.fixture.width);
        ASSERT_EQ(r.image.height, c.fixture.height);
        ASSERT_TRUE(r.image.valid());
        for (int y = 0; y < r.image.height; ++y) {
            // The file's top row is the image's last row.
            const std::uint8_t* row = r.image.pixel(0, r.image.height - 1 - y);
            EXPECT_EQ(Bytes(row, row + r.image.width * 4), c.expected[std::size_t(y)]) << "file row " << y;
        }
    }
}

// ---- Writing -----------------------------------------------------------------------------

TEST(PngWrite, RoundTripsOddSizesAndPutsRowZeroAtTheBottomOfTheFile) {
    // Width and height differ in all sizes but 1x1, so swapped dimensions or a wrong row stride
    // show up.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {17, 5}, {5, 17}, {257, 3}};
    for (PngCompression compression : {PngCompression::Smallest, PngCompression::Fast}) {
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) +
                         (compression == PngCompression::Fast ? " fast" : " smallest"));
            Bytes pixels = noise(w, h, std::uint32_t(w * 31 + h));
            Bytes file = encode_png(pixels, w, h, compression);
            ASSERT_FALSE(file.empty());

            // decode_png returns the bottom row first, just as encode_png takes it, so no flip is
            // needed here. This alone would also pass if both sides had the order wrong, hence the
            // second decoder below.
            PngReadResult back = decode_png(file);
            ASSERT_TRUE(back) << back.reason;
            EXPECT_EQ(back.image.width, w);
            EXPECT_EQ(back.image.height, h);
            EXPECT_EQ(back.image.rgba, pixels);

            int fw = 0, fh = 0;
            Rows file_rows = decode_top_first(file, fw, fh);
            ASSERT_EQ(fh, h);
            for (int y = 0; y < h; ++y) {
                // File row 0 is the buffer's last row: for 3x2, y = 0 starts at (2 - 1 - 0) * 3 *
                // 4 = byte 12.
                const std::uint8_t* bottom_up = pixels.data() + std::size_t(h - 1 - y) * w * 4;
                EXPECT_EQ(file_rows[std::size_t(y)], Bytes(bottom_up, bottom_up + w * 4)) << "file row " << y;
            }
        }
    }
}

TEST(PngWrite, SamePixelsGiveTheSameBytes) {
    Bytes pixels = noise(9, 4, 3);
    // Equal bytes mean that nothing which varies between calls, such as a time, may go into the
    // file.
    EXPECT_EQ(encode_png(pixels, 9, 4), encode_png(pixels, 9, 4));
}

TEST(PngWrite, RefusesBadSizesAndShortBuffers) {
    // A 2x2 picture needs 16 bytes, so 15 and 17 lie just on either side. 70000x1 comes with its
    // exact 280000 bytes, so the buffer size gives no ground for refusal and the width has to.
    struct Case {
        int w, h;
        std::size_t bytes;
    } cases[] = {{0, 4, 0}, {4, 0, 0}, {-1, 4, 16}, {2, 2, 15}, {2, 2, 17}, {70000, 1, 280000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " with " + std::to_string(c.bytes));
        log::Capture capture;
        Bytes pixels(c.bytes, 0);
        EXPECT_TRUE(encode_png(pixels, c.w, c.h).empty());
        ASSERT_EQ(capture.messages(log::Level::Warning).size(), 1u);
        EXPECT_EQ(capture.messages(log::Level::Warning)[0].rfind("PNG: ", 0), 0u);
    }
}

TEST(PngWrite, WritesAFileAndReplacesAnOlderOneLeavingNoTemporaryFile) {
    testing::TempFolder folder;
    Bytes first = noise(4, 4, 1), second = noise(4, 4, 2);
    ASSERT_TRUE(write_png(folder / "a.png", first, 4, 4));
    ASSERT_TRUE(write_png(folder / "a.png", second, 4, 4));
    PngReadResult r = read_png(folder / "a.png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.image.rgba, second);
    // Counting all entries catches a temporary file under whatever name it was given.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(PngWrite, FailureIntoAMissingFolderIsAValueAndALogLine) {
    testing::TempFolder folder;
    log::Capture capture;
    Bytes pixels = noise(2, 2, 1);
    PngWriteResult r = write_png(folder / "missing" / "a.png", pixels, 2, 2);
    EXPECT_EQ(r.error, PngError::WriteFailed);
    ASSERT_EQ(capture.messages(log::Level::Warning).size(), 1u);
    EXPECT_NE(capture.messages(log::Level::Warning)[0].find("missing/a.png"), std::string::npos);
}

// ---- Files that must load nothing ----------------------------------------------------------

Bytes good_png() {
    PngFixture f;
    f.width = 16;
    f.height = 16;
    f.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    // Noise hardly compresses, so the IDAT stays far longer than the 40 bytes that the damage
    // cases reach into.
    Bytes pixels = noise(16, 16, 11);
    for (int y = 0; y < 16; ++y) f.rows.emplace_back(pixels.begin() + y * 64, pixels.begin() + (y + 1) * 64);
    return testing::write_fixture(f);
}

// Inserts a tEXt chunk right after IHDR.
Bytes with_text_chunk(Bytes png) {
    std::string text = "Comment\0hello";
    Bytes chunk(12 + text.size());
    testing::put_be32(chunk, 0, std::uint32_t(text.size()));
    std::copy_n("tEXt", 4, chunk.begin() + 4);
    std::copy(text.begin(), text.end(), chunk.begin() + 8);
    testing::fix_crc(chunk, 0);
    // Offset 33 is the end of IHDR: 8 signature bytes, then 4 + 4 + 13 + 4.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// One way to spoil a file: damage gets its own copy of the good file and returns the bytes to
// store. limits keeps its defaults unless the case is about a limit.
struct BadCase {
    std::string name;
    std::function<Bytes(Bytes)> damage;
    PngError expected;
    PngLimits limits = {};
};

std::vector<BadCase> bad_cases() {
    auto cut = [](std::size_t keep) { return [keep](Bytes b) { b.resize(keep); return b; }; };
    auto cut_from_end = [](std::size_t drop) { return [drop](Bytes b) { b.resize(b.size() - drop); return b; }; };
    auto idat = [](const Bytes& b) { return testing::find_chunk(b, "IDAT"); };
    // Width sits at byte 16 and height at 20, after the signature and IHDR's length and type. The
    // CRC of the chunk at 8 is redone so that the size is what gets refused, not the checksum.
    auto header = [](std::uint32_t w, std::uint32_t h) {
        return [w, h](Bytes b) {
            testing::put_be32(b, 16, w);
            testing::put_be32(b, 20, h);
            testing::fix_crc(b, 8);
            return b;
        };
    };
    // The good file is 16 pixels wide and well over 100 bytes long, so it breaks either of these
    // limits without being damaged.
    PngLimits small_file;
    small_file.max_file_bytes = 100;
    PngLimits small_picture;
    small_picture.max_width = 8;
    // The cuts follow the file layout: IHDR ends at 33, IEND takes the last 12 bytes, and two
    // bytes before IEND is the middle of the last IDAT's CRC. Byte 24 is IHDR's bit depth, for
    // which PNG does not allow 3, and byte 29 (8 + 8 + 13) is the first byte of its CRC.
    return {
        {"empty file", [](Bytes) { return Bytes{}; }, PngError::Empty},
        {"text file", [](Bytes) { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, PngError::NotPng},
        {"jpeg", [](Bytes) { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}; }, PngError::NotPng},
        {"half a signature", cut(4), PngError::NotPng},
        {"signature only", cut(8), PngError::Truncated},
        {"cut inside IHDR", cut(20), PngError::Truncated},
        {"cut after IHDR", cut(33), PngError::Truncated},
        {"cut inside IDAT", [idat](Bytes b) { b.resize(idat(b) + 40); return b; }, PngError::Truncated},
        {"cut inside IDAT's CRC", [idat](Bytes b) { b.resize(testing::find_chunk(b, "IEND") - 2); return b; },
         PngError::Truncated},
        {"IEND missing", cut_from_end(12), PngError::Truncated},
        {"last byte missing", cut_from_end(1), PngError::Truncated},
        {"bad CRC in IHDR", [](Bytes b) { b[29] ^= 0x01; return b; }, PngError::BadCrc},
        {"bad CRC in IDAT data", [idat](Bytes b) { b[idat(b) + 20] ^= 0x40; return b; }, PngError::BadCrc},
        {"bad CRC in a text chunk",
         [](Bytes b) {
             b = with_text_chunk(std::move(b));
             b[33 + 10] ^= 0x01;
             return b;
         },
         PngError::BadCrc},
        {"huge width", header(100000, 16), PngError::DimensionsTooLarge},
        {"huge height", header(16, 0x7FFFFFFF), PngError::DimensionsTooLarge},
        {"just over the limit", header(4097, 1), PngError::DimensionsTooLarge},
        {"zero width", header(0, 16), PngError::DimensionsTooLarge},
        {"over a smaller picture limit", [](Bytes b) { return b; }, PngError::DimensionsTooLarge, small_picture},
        {"over the file size limit", [](Bytes b) { return b; }, PngError::FileTooLarge, small_file},
        {"bad bit depth",
         [](Bytes b) {
             b[24] = 3;
             testing::fix_crc(b, 8);
             return b;
         },
         PngError::Corrupt},
        {"garbage compressed data with a good CRC",
         [idat](Bytes b) {
             std::size_t at = idat(b);
             // Overwriting from the first data byte spoils the zlib header. IDAT starts at 33
             // here, so byte 41 becomes 41 * 37 = 1517, cut to 0xED, whose low four bits are 13
             // and not 8, the deflate method.
             for (std::size_t i = at + 8; i < at + 40; ++i) b[i] = std::uint8_t(i * 37);
             testing::fix_crc(b, at);
             return b;
         },
         PngError::Corrupt},
        {"IDAT before IHDR",
         [](Bytes b) {
             // Only the type at byte 12 changes, so the first chunk is an IDAT with a good CRC and
             // no IHDR comes before it.
             std::copy_n("IDAT", 4, b.begin() + 12);
             testing::fix_crc(b, 8);
             return b;
         },
         PngError::Corrupt},
    };
}

TEST(PngRead, BadFilesLoadNothingAndLogOneLineWithTheReason) {
    testing::TempFolder folder;
    const Bytes good = good_png();
    // Both starting files must load, or a case below could fail for a reason other than its
    // damage.
    ASSERT_TRUE(decode_png(good));
    ASSERT_TRUE(decode_png(with_text_chunk(good)));
    for (const BadCase& c : bad_cases()) {
        SCOPED_TRACE(c.name);
        auto path = folder / "bad.png";
        testing::write_bytes(path, c.damage(good));
        // The capture begins after the file is written and is new for each case, so the one entry
        // expected below comes from read_png.
        log::Capture capture;
        PngReadResult r = read_png(path, c.limits);
        EXPECT_EQ(r.error, c.expected) << png_error_name(r.error) << ": " << r.reason;
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.reason.empty());
        EXPECT_TRUE(r.image.rgba.empty());
        EXPECT_EQ(r.image.width, 0);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].message, "PNG: " + path.string() + ": " + r.reason);
    }
}

// An 8-bit RGBA PNG of the given size whose one IDAT holds `stream` compressed: the rows
// (a filter byte and the pixels each) followed by whatever extra the test wants inflated.
Bytes png_of_stream(std::uint32_t width, std::uint32_t height, const Bytes& stream, const Bytes& text_chunk = {}) {
    auto chunk = [](const char* type, const Bytes& data) {
        Bytes c(12 + data.size());
        testing::put_be32(c, 0, std::uint32_t(data.size()));
        std::copy_n(type, 4, c.begin() + 4);
        std::copy(data.begin(), data.end(), c.begin() + 8);
        testing::fix_crc(c, 0);
        return c;
    };
    // IHDR holds 13 bytes: width, height, depth, colour type, and three method bytes that stay 0
    // for deflate, standard filtering and no interlace.
    Bytes ihdr(13);
    testing::put_be32(ihdr, 0, width);
    testing::put_be32(ihdr, 4, height);
    ihdr[8] = 8;
    ihdr[9] = PNG_COLOR_TYPE_RGB_ALPHA;
    // compressBound gives the largest size compress2 can need. compress2 then stores the real
    // length in size, and the buffer is cut to it so that no spare bytes land in the IDAT.
    uLongf size = compressBound(uLong(stream.size()));
    Bytes compressed(size);
    EXPECT_EQ(compress2(compressed.data(), &size, stream.data(), uLong(stream.size()), 9), Z_OK);
    compressed.resize(size);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // An empty text_chunk adds no bytes, so IDAT follows IHDR directly; otherwise tEXt starts at
    // byte 33, the offset named in the expected reason below.
    for (const Bytes& c : {chunk("IHDR", ihdr), text_chunk.empty() ? Bytes{} : chunk("tEXt", text_chunk),
                           chunk("IDAT", compressed), chunk("IEND", {})})
        png.insert(png.end(), c.begin(), c.end());
    return png;
}

TEST(PngRead, DataBeyondThePictureAndOversizedChunksAreRefused) {
    const Bytes one_pixel = {0, 10, 20, 30, 255};  // filter "none", one RGBA pixel
    ASSERT_TRUE(decode_png(png_of_stream(1, 1, one_pixel)));
    auto with_extra = [&](std::size_t extra) {
        Bytes stream = one_pixel;
        stream.resize(stream.size() + extra, 0);
        return stream;
    };
    PngLimits small_chunks;
    // 1024 lies between the 1000 and 2000 text bytes used below, and the one-pixel IDAT is far
    // smaller, so the text alone decides.
    small_chunks.max_chunk_bytes = 1024;
    struct Case {
        const char* name;
        Bytes file;
        PngLimits limits;
        const char* reason;
    };
    const Case cases[] = {
        // Inflates to 64 MiB behind a 1x1 picture: refused before the rest is inflated.
        {"a decompression bomb", png_of_stream(1, 1, with_extra(64u << 20)), {}, "extra compressed data"},
        {"a few bytes too many", png_of_stream(1, 1, with_extra(100)), {}, "extra compressed data"},
        {"a text chunk over the chunk limit", png_of_stream(1, 1, one_pixel, Bytes(2000, 'a')), small_chunks,
         "tEXt chunk at byte 33 holds 2000 bytes, over the limit of 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        PngReadResult r = decode_png(c.file, "<memory>", c.limits);
        EXPECT_EQ(r.error, PngError::Corrupt) << r.reason;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(capture.entries().size(), 1u);
    }
    // A text chunk within the limit still loads.
    EXPECT_TRUE(decode_png(png_of_stream(1, 1, one_pixel, Bytes(1000, 'a')), "<memory>", small_chunks));
}

TEST(PngRead, MissingFilesFoldersAndPipesCannotBeOpened) {
    testing::TempFolder folder;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    for (auto path : {folder / "nothing.png", folder.path(), folder / "pipe.png"}) {
        log::Capture capture;
        PngReadResult r = read_png(path);
        EXPECT_EQ(r.error, PngError::CannotOpen);
        EXPECT_EQ(capture.entries().size(), 1u);
    }
}

}  // namespace
}  // namespace engine
