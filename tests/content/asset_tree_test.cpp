// Every path the catalog, the workspace and the canvas load exists and decodes at the size
// they expect, and the files are what their readers need.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/io/png.h"
#include "tests/content/asset_tree.h"
#include "tools/image_ops.h"

namespace {

using chromble::content::testing::asset_root;

// Pads to two digits, so 7 gives "07" and 10 gives "10". The files named this way need the zero;
// the drawings and their thumbnails use plain numbers instead.
std::string two_digits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The interface's icons, by the names the screens load.
constexpr const char* kIcons[] = {"home",   "play",    "camera", "sound_on", "sound_off", "back",     "next",
                                  "palette", "brush",   "fill",   "eraser",   "star",      "picture",  "paper",
                                  "sticker", "undo",    "redo",   "trash",    "settings",  "lock",     "privacy",
                                  "gift",    "tick",    "cross",  "shapes",   "pattern",   "size"};

// One picture the tests look for: a path under the asset root, to which the tests add ".png", and
// the exact size in pixels it must decode to.
struct Expected {
    std::string path;  // as loaded: no extension
    int width, height;
};

// Builds the parameter list without touching the disk, because it runs when the suite is
// instantiated, before any test can skip. Each entry becomes one instance of both CatalogPicture
// tests, so a path must be listed once: a duplicate would give two tests the same name.
std::vector<Expected> catalog_pictures() {
    std::vector<Expected> out;
    for (int c = 1; c <= 6; ++c)
        for (int n = 1; n <= 12; ++n) out.push_back({"Drawings/" + std::to_string(c) + "/" + std::to_string(n), 580, 781});
    out.push_back({"Papers/paper", 580, 781});
    for (int i = 1; i <= 9; ++i) out.push_back({"Papers/" + two_digits(i), 580, 781});
    // Drawn at the size the workspace shows them, so they stay sharp.
    for (int i = 1; i <= 10; ++i) out.push_back({"Backgrounds/" + two_digits(i), 1440, 1800});
    for (int i = 1; i <= 20; ++i) out.push_back({"Stickers/" + two_digits(i), 128, 128});
    for (int i = 1; i <= 10; ++i) out.push_back({"Brushes/" + two_digits(i), 64, 64});
    for (int i = 1; i <= 6; ++i) out.push_back({"Patterns/" + two_digits(i), 64, 64});
    for (const char* name : kIcons) out.push_back({std::string("UI/Icons/") + name, 160, 160});
    for (const char* colour : {"green", "blue", "orange", "pink", "yellow", "white"})
        out.push_back({std::string("UI/Plates/round_") + colour, 192, 192});
    out.push_back({"UI/Plates/card", 256, 256});
    out.push_back({"UI/Plates/card_selected", 256, 256});
    out.push_back({"UI/Plates/popup", 512, 384});
    out.push_back({"UI/Plates/bar", 1024, 128});
    out.push_back({"UI/Plates/swatch", 96, 96});
    out.push_back({"UI/Plates/swatch_ring", 128, 128});
    out.push_back({"UI/Backgrounds/sky", 640, 400});  // shown at 1280 x 800
    for (int c = 1; c <= 6; ++c) out.push_back({"UI/Categories/" + two_digits(c), 256, 256});
    // A quarter of the 580 x 781 outline, rounded down: 580 / 4 = 145 and 781 / 4 = 195. The
    // Thumbnails test below scales each outline to this size and compares.
    for (int c = 1; c <= 6; ++c)
        for (int n = 1; n <= 12; ++n)
            out.push_back({"Thumbnails/" + std::to_string(c) + "/" + std::to_string(n), 145, 195});
    // Keeps the 4:5 shape of the 1440 x 1800 background: 168 / 210 and 1440 / 1800 are both 0.8.
    for (int n = 1; n <= 10; ++n) out.push_back({"Thumbnails/Backgrounds/" + two_digits(n), 168, 210});
    for (int n = 1; n <= 9; ++n) out.push_back({"Thumbnails/Papers/" + two_digits(n), 164, 221});
    return out;
}

// A file that can't be opened gives an empty vector rather than an error, so callers check the
// size before they index into the result.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian, as PNG stores its chunk lengths: the bytes 00 00 02 44 give 580. The top byte is
// widened to unsigned first, since shifting it as an int could reach the sign bit.
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
// Little-endian, as RIFF and Vorbis headers store numbers: 44 AC 00 00 gives 44100.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

class CatalogPicture : public ::testing::TestWithParam<Expected> {};

TEST_P(CatalogPicture, ExistsAndDecodesAtItsSize) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const Expected& e = GetParam();
    const auto file = asset_root() / (e.path + ".png");
    // Checked apart from decoding, so that a file that isn't there is reported differently from
    // one the reader rejects. Both are fatal because the size checks need a decoded image.
    ASSERT_TRUE(std::filesystem::exists(file)) << e.path << " is missing";
    engine::PngReadResult r = engine::read_png(file);
    ASSERT_TRUE(r) << e.path << ": " << r.reason;
    EXPECT_EQ(r.image.width, e.width) << e.path;
    EXPECT_EQ(r.image.height, e.height) << e.path;
}

TEST_P(CatalogPicture, CarriesNoTimestampOrText) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    // Chunks like tIME or tEXt would make two builds of the same sources differ.
    const auto bytes = file_bytes(asset_root() / (GetParam().path + ".png"));
    ASSERT_GT(bytes.size(), 8u);
    // Walks the chunks from just after the 8-byte PNG signature. The condition keeps the four
    // length bytes and four type bytes inside the file before they are read.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = be32(&bytes[at]);
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        // This is a list of what may appear, so any other chunk fails too, not just the ones that
        // hold times or text. A new kind of chunk from the PNG writer has to be added here.
        EXPECT_TRUE(type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND")
            << GetParam().path << " holds a " << type << " chunk";
        // The stored length covers the data alone; the other 12 bytes are the length, the type and
        // the checksum. An IHDR with 13 data bytes at offset 8 puts the next chunk at 8 + 12 + 13
        // = 33.
        at += 12 + length;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, CatalogPicture, ::testing::ValuesIn(catalog_pictures()), [](const auto& info) {
    std::string name = info.param.path;
    // GoogleTest accepts letters, digits and underscores in a parameter name, so "Drawings/1/12"
    // becomes "Drawings_1_12". The names must stay distinct after this replacement.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. A failed read is
// therefore recorded but still returns an image, and callers assert valid() before looking at its
// pixels.
engine::Image load(const std::string& path) {
    engine::PngReadResult r = engine::read_png(asset_root() / (path + ".png"));
    EXPECT_TRUE(r) << path;
    return std::move(r.image);
}

TEST(BrushShapes, AreWhiteOnTransparentSoThePaletteTintsThem) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    for (int i = 1; i <= 10; ++i) {
        const std::string path = "Brushes/" + two_digits(i);
        const engine::Image im = load(path);
        ASSERT_TRUE(im.valid()) << path;
        int opaque = 0, clear = 0;
        for (std::size_t p = 0; p < im.rgba.size(); p += 4) {
            const std::uint8_t* px = &im.rgba[p];
            // The colour of a fully clear texel is not checked, since it leaves no mark; any texel
            // with some alpha must be pure white.
            if (px[3] > 0) {
                EXPECT_TRUE(px[0] == 255 && px[1] == 255 && px[2] == 255) << path << " has a coloured texel";
                // One message per file is enough. After this break the counts below cover just the
                // texels scanned so far.
                if (px[0] != 255 || px[1] != 255 || px[2] != 255) break;
            }
            opaque += px[3] >= 200;
            clear += px[3] == 0;
        }
        const int total = im.width * im.height;
        // At the catalog size of 64 x 64 there are 4096 texels and 4096 / 10 is 409, so a brush
        // needs at least 410 nearly opaque texels and at least 410 clear ones.
        EXPECT_GT(opaque, total / 10) << path << " leaves almost no mark";
        EXPECT_GT(clear, total / 10) << path << " is not a shape";
        for (auto [x, y] : {std::pair{0, 0}, {im.width - 1, 0}, {0, im.height - 1}, {im.width - 1, im.height - 1}})
            EXPECT_EQ(im.pixel(x, y)[3], 0) << path << " touches its corner";
    }
}

// A stamp replaces the page's alpha with the texel's: anything between clear and opaque would
// leave the page see-through there.
TEST(StampFiles, AreHardEdged) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    for (const char* folder : {"Brushes", "Patterns"}) {
        int files = 0;
        // Lists the folder rather than the catalog's numbers, so a stamp added without a catalog
        // entry is checked as well.
        for (const auto& e : std::filesystem::directory_iterator(asset_root() / folder)) {
            if (e.path().extension() != ".png") continue;
            ++files;
            const std::string path = std::string(folder) + "/" + e.path().stem().string();
            const engine::Image im = load(path);
            ASSERT_TRUE(im.valid()) << path;
            long partial = 0;
            // Starts at byte 3 and steps by 4 to visit the alpha bytes alone. Even an alpha of 254
            // counts as partial.
            for (std::size_t p = 3; p < im.rgba.size(); p += 4) partial += im.rgba[p] != 0 && im.rgba[p] != 255;
            EXPECT_EQ(partial, 0) << path << " has texels neither clear nor opaque";
        }
        // Without this, a folder holding no PNG would pass with nothing checked.
        EXPECT_GT(files, 0) << folder;
    }
}

// Mean absolute difference between two columns (or rows) of a tile.
double column_step(const engine::Image& im, int a, int b) {
    // Adds the red, green and blue differences and divides by the height alone, so the result runs
    // from 0 for equal columns to 765 for black against white. Alpha is left out.
    double sum = 0;
    for (int y = 0; y < im.height; ++y)
        for (int k = 0; k < 3; ++k) sum += std::abs(int(im.pixel(a, y)[k]) - int(im.pixel(b, y)[k]));
    return sum / im.height;
}
// The same measure for two rows, divided by the width, so it shares the 0 to 765 scale.
double row_step(const engine::Image& im, int a, int b) {
    double sum = 0;
    for (int x = 0; x < im.width; ++x)
        for (int k = 0; k < 3; ++k) sum += std::abs(int(im.pixel(x, a)[k]) - int(im.pixel(x, b)[k]));
    return sum / im.width;
}

TEST(Patterns, AreOpaqueAndTileWithoutASeam) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    for (int i = 1; i <= 6; ++i) {
        const std::string path = "Patterns/" + two_digits(i);
        const engine::Image im = load(path);
        ASSERT_TRUE(im.valid()) << path;
        for (std::size_t p = 3; p < im.rgba.size(); p += 4) {
            ASSERT_EQ(im.rgba[p], 255) << path << ": a pattern copies its alpha onto the canvas";
        }
        // Across the wrap the colours change no more than between the roughest neighbours inside.
        double worst_inside_x = 0, worst_inside_y = 0;
        // Measures the neighbours inside the tile, 63 pairs for a width of 64. The last-to-first
        // pair is left out because it is the one being judged.
        for (int x = 0; x + 1 < im.width; ++x) worst_inside_x = std::max(worst_inside_x, column_step(im, x, x + 1));
        for (int y = 0; y + 1 < im.height; ++y) worst_inside_y = std::max(worst_inside_y, row_step(im, y, y + 1));
        // When the tile repeats, its last column sits beside its first. If the roughest inside
        // pair differs by 30, the wrap may differ by up to 31; the extra 1.0 leaves room for a
        // nearly flat tile.
        EXPECT_LE(column_step(im, im.width - 1, 0), worst_inside_x + 1.0) << path << " has a seam left to right";
        EXPECT_LE(row_step(im, im.height - 1, 0), worst_inside_y + 1.0) << path << " has a seam top to bottom";
    }
}

TEST(DrawModePaper, IsMostlyClearWithALightGrainAndNeverBlack) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const engine::Image im = load("Papers/paper");
    ASSERT_TRUE(im.valid());
    long alpha_sum = 0, grain = 0;
    for (std::size_t p = 0; p < im.rgba.size(); p += 4) {
        const std::uint8_t* px = &im.rgba[p];
        // Clear pixels add nothing here but still count in the total, so the mean below measures
        // how much the whole sheet covers. Grain of alpha 50 on a fifth of the page averages 10
        // and passes the limit of 12.
        alpha_sum += px[3];
        grain += px[3] > 0;
        ASSERT_LT(px[3], 64) << "grain pixel " << p / 4 << " is too strong";
        // A fill treats any non-clear pixel of pure black as a line and may refuse to start there.
        ASSERT_FALSE(px[3] > 0 && px[0] == 0 && px[1] == 0 && px[2] == 0) << "grain pixel " << p / 4 << " is black";
    }
    const long total = static_cast<long>(im.width) * im.height;
    // For 580 x 781 the total is 452980, so more than 9059 pixels must carry some grain.
    EXPECT_GT(grain, total / 50) << "no grain to see";
    EXPECT_LT(static_cast<double>(alpha_sum) / total, 12.0) << "the paper hides the paint";
}

// The workspace multiplies a paper into the painting: over white it must show (grain or tint),
// yet stay light enough that the colours keep their strength.
TEST(PaperTextures, ShowOverWhiteYetKeepTheColoursBright) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    for (int i = 1; i <= 9; ++i) {
        const std::string path = "Papers/" + two_digits(i);
        const engine::Image im = load(path);
        ASSERT_TRUE(im.valid()) << path;
        double darkening = 0;
        for (std::size_t p = 0; p < im.rgba.size(); p += 4) {
            const double a = im.rgba[p + 3] / 255.0;
            const double luma = 0.299 * im.rgba[p] + 0.587 * im.rgba[p + 1] + 0.114 * im.rgba[p + 2];
            // How far this pixel pulls white down, weighted by its alpha. An opaque pixel of luma
            // 240 adds 15; one of luma 155 at about half alpha adds about 50. The mean over the
            // page must lie between 4 and 70.
            darkening += a * (255.0 - luma);
        }
        darkening /= static_cast<double>(im.width) * im.height;
        EXPECT_GT(darkening, 4.0) << path << " looks like no paper at all";
        EXPECT_LT(darkening, 70.0) << path << " would darken the colours too much";
    }
}

TEST(Icons, AreDrawnOnAClearSquareWithRoomAtTheEdges) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    for (const char* name : kIcons) {
        const std::string path = std::string("UI/Icons/") + name;
        const engine::Image im = load(path);
        ASSERT_TRUE(im.valid()) << path;
        int drawn = 0, edge = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const bool on = im.pixel(x, y)[3] > 0;
                drawn += on;
                // Counts drawn pixels in a two-pixel border, which for a 160-pixel icon means
                // columns and rows 0, 1, 158 and 159. Even a faint pixel counts, since any alpha
                // above zero is "on".
                edge += on && (x < 2 || y < 2 || x >= im.width - 2 || y >= im.height - 2);
            }
        // For 160 x 160 this asks for more than 3200 drawn pixels.
        EXPECT_GT(drawn, im.width * im.height / 8) << path << " is too small or faint to read";
        EXPECT_EQ(edge, 0) << path << " runs into its edge";
    }
}

// The app tints the swatch by multiplying: its inside must be opaque white to give the colour
// itself, and its edge dark so a pale colour still shows its rim.
TEST(Swatch, IsWhiteInsideWithADarkEdgeAndItsRingLeavesTheMiddleClear) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const engine::Image swatch = load("UI/Plates/swatch");
    ASSERT_TRUE(swatch.valid());
    const std::uint8_t* centre = swatch.pixel(swatch.width / 2, swatch.height / 2);
    // Each byte is at most 255, so the sum reaches 1020 only when all four are full: opaque white
    // in one comparison.
    EXPECT_EQ(centre[0] + centre[1] + centre[2] + centre[3], 4 * 255);
    int darkest = 255;
    for (int x = swatch.width / 2; x < swatch.width; ++x) {
        const std::uint8_t* p = swatch.pixel(x, swatch.height / 2);
        // Walks from the centre to the right edge and looks at fully opaque pixels alone, so soft
        // pixels at the rim can't pass for the dark edge. Red stands for brightness here.
        if (p[3] == 255) darkest = std::min<int>(darkest, p[0]);
    }
    EXPECT_LT(darkest, 80);
    const engine::Image ring = load("UI/Plates/swatch_ring");
    ASSERT_TRUE(ring.valid());
    EXPECT_GT(ring.width, swatch.width);
    // A swatch centred in the ring shows whole.
    for (int x = ring.width / 2; x < ring.width / 2 + swatch.width / 2; ++x)
        ASSERT_EQ(ring.pixel(x, ring.height / 2)[3], 0) << "the ring covers the swatch at " << x;
}

TEST(Sky, IsOpaqueAndSmall) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const engine::Image sky = load("UI/Backgrounds/sky");
    ASSERT_TRUE(sky.valid());
    // Fatal, so a sky with many see-through pixels gives one failure instead of thousands.
    for (std::size_t p = 3; p < sky.rgba.size(); p += 4) ASSERT_EQ(sky.rgba[p], 255);
    EXPECT_LT(std::filesystem::file_size(asset_root() / "UI/Backgrounds/sky.png"), 200u * 1024);
}

// A thumbnail is its outline as it stands, not an older one: the same lines at a quarter size
// on opaque white.
TEST(Thumbnails, ShowTheirOutlineOnWhite) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    for (int c = 1; c <= 6; ++c)
        for (int n = 1; n <= 12; ++n) {
            const std::string name = std::to_string(c) + "/" + std::to_string(n);
            const engine::Image thumb = load("Thumbnails/" + name);
            const engine::Image outline = load("Drawings/" + name);
            ASSERT_TRUE(thumb.valid() && outline.valid()) << name;
            // Scales the current outline to the thumbnail's own size, so both can be compared
            // pixel by pixel. An outline redrawn without rebuilding its thumbnail shows up as a
            // difference.
            const engine::Image want = chromble::content::scale_image(outline, thumb.width, thumb.height);
            double off = 0;
            int dark = 0;
            for (int y = 0; y < thumb.height; ++y)
                for (int x = 0; x < thumb.width; ++x) {
                    const std::uint8_t* p = thumb.pixel(x, y);
                    ASSERT_EQ(p[3], 255) << name << " is not opaque";
                    // Over white, a black line of coverage a leaves 255 * (1 - a).
                    off += std::abs(p[0] - (255 - want.pixel(x, y)[3]));
                    // Red below 96 means a line covers more than about 62 % of the pixel.
                    dark += p[0] < 96;
                }
            // The limit is a mean of 2 levels per pixel, which absorbs small rounding differences
            // but not moved lines. At 145 x 195 the next check asks for more than 282 dark pixels,
            // so an almost blank pair can't pass by matching.
            EXPECT_LT(off / (thumb.width * thumb.height), 2.0) << name << " does not match its outline";
            EXPECT_GT(dark, thumb.width * thumb.height / 100) << name << " shows almost no lines";
        }
}

// ---- sounds ----

struct Wav {
    // Zeros stand for "not read". A missing, foreign or non-PCM file leaves them in place, and the
    // checks on channels, rate and bits then fail.
    int channels = 0, rate = 0, bits = 0;
    double seconds = 0;
};

Wav read_wav(const std::filesystem::path& path) {
    const auto b = file_bytes(path);
    Wav w;
    if (b.size() < 12 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4)) return w;
    // Bytes per frame across all channels, taken from the "fmt " chunk. It stays 0 until that
    // chunk is read, so a "data" chunk that comes first is passed over and no division by zero
    // happens.
    int block = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(&b[at + 4]);
        // The bounds check covers the 16 bytes of format fields read below, the last of which ends
        // at offset 23 of the chunk.
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16 && at + 8 + 16 <= b.size()) {
            if (le16(&b[at + 8]) != 1) return Wav{};  // PCM only
            w.channels = le16(&b[at + 10]);
            w.rate = static_cast<int>(le32(&b[at + 12]));
            block = le16(&b[at + 20]);
            w.bits = le16(&b[at + 22]);
        } else if (!std::memcmp(&b[at], "data", 4) && block > 0 && w.rate > 0) {
            // Counts the bytes really present, so a header that claims more than the file holds
            // can't lengthen the sound. With 44100 bytes, 2 per frame and a rate of 44100, that is
            // 22050 frames or 0.5 seconds.
            const std::size_t available = std::min<std::size_t>(size, b.size() - at - 8);
            w.seconds = static_cast<double>(available / block) / w.rate;
        }
        // RIFF pads a chunk of odd size with one byte that its size doesn't include: a chunk of 5
        // bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST(Sounds, TheShortSoundsArePcmWaves) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    struct Case {
        const char* path;
        double min_seconds, max_seconds;
    };
    for (const Case& c : {Case{"Sounds/click", 0.02, 0.2}, Case{"Sounds/play", 0.3, 2.0}, Case{"Sounds/shutter", 0.05, 0.4},
                          Case{"Sounds/fill", 0.05, 0.4}, Case{"Sounds/stamp", 0.03, 0.3}, Case{"Sounds/sticker", 0.1, 0.6}}) {
        const Wav w = read_wav(asset_root() / (std::string(c.path) + ".wav"));
        EXPECT_EQ(w.channels, 1) << c.path;
        EXPECT_EQ(w.rate, 44100) << c.path;
        EXPECT_EQ(w.bits, 16) << c.path;
        EXPECT_GE(w.seconds, c.min_seconds) << c.path;
        EXPECT_LE(w.seconds, c.max_seconds) << c.path;
    }
}

TEST(Sounds, MusicIsAnOggVorbisLoopOfModestSize) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const auto path = asset_root() / "Sounds/music.ogg";
    const auto b = file_bytes(path);
    ASSERT_GT(b.size(), 27u) << "Sounds/music.ogg is missing or empty";
    EXPECT_GE(b.size(), 60u * 1024) << "suspiciously small";
    EXPECT_LE(b.size(), 480u * 1024) << "too large for a background loop";
    // Walk the Ogg pages: the first carries the Vorbis identification header, the last the
    // stream's final sample position.
    int rate = 0, channels = 0, pages = 0;
    std::uint64_t last_granule = 0;
    // A page starts with 27 fixed bytes, then a table of segment sizes, then the body. Each step
    // must land exactly on the next "OggS", so stray bytes between pages fail the test.
    for (std::size_t at = 0; at + 27 <= b.size();) {
        ASSERT_EQ(std::memcmp(&b[at], "OggS", 4), 0) << "not an Ogg page at byte " << at;
        std::uint64_t granule = 0;
        // The position is eight little-endian bytes at offset 6, so the loop starts from the
        // highest one.
        for (int k = 7; k >= 0; --k) granule = granule << 8 | b[at + 6 + k];
        const int segments = b[at + 26];
        // The segment table must lie inside the file before its entries are added up; their sum is
        // the size of the body.
        ASSERT_LE(at + 27 + segments, b.size());
        std::size_t body = 0;
        for (int s = 0; s < segments; ++s) body += b[at + 27 + s];
        const std::size_t start = at + 27 + segments;
        ASSERT_LE(start + body, b.size()) << "truncated page";
        if (pages == 0) {
            // The identification header is 30 bytes: packet type 1, "vorbis", a four-byte version,
            // then the channel count at offset 11 and the rate at offset 12.
            ASSERT_GE(body, 30u);
            ASSERT_EQ(b[start], 1);
            ASSERT_EQ(std::memcmp(&b[start + 1], "vorbis", 6), 0) << "not Vorbis";
            channels = b[start + 11];
            rate = static_cast<int>(le32(&b[start + 12]));
        }
        // All ones marks a page on which no packet ends, so it holds no position and the previous
        // one is kept.
        if (granule != ~std::uint64_t{0}) last_granule = granule;
        ++pages;
        at = start + body;
    }
    EXPECT_EQ(rate, 44100);
    EXPECT_GE(channels, 1);
    // Fatal, unlike the rate check above, because the rate is the divisor below. A last position
    // of 3307500 at 44100 gives 75 seconds.
    ASSERT_GT(rate, 0);
    const double seconds = static_cast<double>(last_granule) / rate;
    // Long enough that ten minutes of colouring do not hear the same round dozens of times.
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 90.0);
}

// The loop as the player hears it: decoded, per channel.
std::vector<std::vector<float>> decode_music() {
    OggVorbis_File vf;
    const auto path = (asset_root() / "Sounds/music.ogg").string();
    // An empty result means the file did not open as Vorbis; the loop test asserts on that before
    // it uses the channels.
    if (ov_fopen(path.c_str(), &vf) != 0) return {};
    const int channels = ov_info(&vf, -1)->channels;
    std::vector<std::vector<float>> out(static_cast<std::size_t>(channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns the number of samples per channel, 0 at the end or a negative code on an error;
        // either of the last two ends the loop. The buffers belong to the library, so the samples
        // are copied before the next call.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (int c = 0; c < channels; ++c) out[c].insert(out[c].end(), pcm[c], pcm[c] + n);
    }
    // Closes the file and frees the decoder; the samples in out are copies and outlive it.
    ov_clear(&vf);
    return out;
}

// Root mean square level of count samples. The index wraps round the end, so a window may cross
// the loop point. The samples must not be empty and count must be above zero.
double rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = s[(from + i) % s.size()];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

// Played on repeat, the wrap from the last sample to the first must sound like any other
// moment of the tune: no step in the wave, no sudden change of level, and no DC offset (which
// also makes a click when the music starts and stops).
TEST(Sounds, MusicLoopsWithoutASeamOrDcOffset) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const auto channels = decode_music();
    ASSERT_FALSE(channels.empty()) << "Sounds/music.ogg does not decode";
    const std::size_t rate = 44100, window = rate / 20;  // 50 ms
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const std::vector<float>& s = channels[c];
        // Asks for more than ten seconds, which also guarantees that the 2205-sample windows taken
        // from each end below fit.
        ASSERT_GT(s.size(), 10 * rate);
        double mean = 0;
        for (float v : s) mean += v;
        mean /= static_cast<double>(s.size());
        EXPECT_LT(std::abs(mean), 0.002) << "channel " << c << " carries a DC offset";

        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Finds the step that 99.9 % of the steps don't exceed, without a full sort. Using the
        // largest step instead would let one sharp attack in the tune excuse a click at the seam.
        // A minute of sound has about 2.6 million steps, of which some 2600 lie above this one.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float rough = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(s.front() - s.back()), rough) << "channel " << c << " steps at the seam";

        // 50 ms on either side of the wrap: a seam after the tune's quietest moment and before
        // its loudest attack would jump by several dB.
        const double before = rms(s, s.size() - window, window), after = rms(s, 0, window);
        // Level change in decibels, in either direction: 0.100 against 0.125 is about 1.9 dB and
        // passes. The small constant avoids dividing by zero or taking the logarithm of zero when
        // a window is silent.
        EXPECT_LE(std::abs(20 * std::log10((after + 1e-6) / (before + 1e-6))), 2.0)
            << "channel " << c << " jumps in level at the seam";
    }
}

}  // namespace
