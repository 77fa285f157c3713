// The file form of a picture state: what goes in comes out byte for byte, and every damaged,
// hostile or foreign file is refused with the reason, never half read.

#include <gtest/gtest.h>

#include <cstring>

#include "pictures/picture_key.h"
#include "pictures/picture_state.h"
#include "tests/pictures/state_fixture.h"

namespace chromble::test {
namespace {

// Builds picture states in memory, sends them through encode_state and decode_state, and compares
// what comes out with the input or with a named error. The refusal tests start from one good state
// or file and spoil one thing per case, so a failure points at one rule. The thumbnail tests lay
// an outline over paint and hold make_thumbnail to averages worked out pixel by pixel. The last
// test turns picture keys into file stems and back.
TEST(PictureState, ComesBackByteForByteWithItsDecorations) {
    const PictureState made = PatternState(7, 580, 781);
    const std::vector<std::uint8_t> file = encode_state(made);
    ASSERT_FALSE(file.empty());
    EXPECT_LE(file.size(), max_state_bytes(580, 781));
    DecodedState back = decode_state(file);
    ASSERT_TRUE(back) << back.reason;
    EXPECT_EQ(back.state.width, 580);
    EXPECT_EQ(back.state.height, 781);
    EXPECT_TRUE(back.state.pixels == made.pixels);
    EXPECT_EQ(back.state.background, "03");
    EXPECT_EQ(back.state.paper, "");
    EXPECT_EQ(back.state.stickers, made.stickers);
    EXPECT_EQ(encode_state(back.state), file) << "the same state gives the same file";
}

// valid() and encode_state must agree: a state that fails the first gives no bytes from the
// second, so an empty result means refused.
TEST(PictureState, RefusesWhatCouldNotBeWhole) {
    PictureState s = PatternState(1);
    EXPECT_TRUE(s.valid());
    struct Case {
        const char* what;
        void (*spoil)(PictureState&);
    };
    // pop_back leaves 12287 bytes where 64 x 48 x 4 = 12288 are due. The resize fills up with
    // plainly named stickers, so it is their count that is wrong.
    const Case cases[] = {
        {"pixels of another size", [](PictureState& p) { p.pixels.pop_back(); }},
        {"no width", [](PictureState& p) { p.width = 0; }},
        {"a sticker name that climbs folders", [](PictureState& p) { p.stickers[0].name = "../../x"; }},
        {"a background name with a slash", [](PictureState& p) { p.background = "a/b"; }},
        {"too many stickers", [](PictureState& p) { p.stickers.resize(PictureState::kMaxStickers + 1, {"01", 0, 0}); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case; otherwise the faults would add up and a later case could be
        // refused for an earlier one's fault.
        PictureState spoilt = s;
        c.spoil(spoilt);
        EXPECT_FALSE(spoilt.valid()) << c.what;
        EXPECT_TRUE(encode_state(spoilt).empty()) << c.what;
    }
}

TEST(PictureState, ADamagedOrForeignFileIsRefusedWithItsReason) {
    const std::vector<std::uint8_t> good = encode_state(PatternState(3));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        StateError error;
    };
    // Changes one byte of a copy and leaves the stored CRC as it was. The cases for a newer
    // version and a huge width therefore also require that those errors are reported, not a CRC
    // mismatch.
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    // n must not exceed good.size(), since the end iterator is reached by plain addition.
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<Case> cases = {
        {"empty", {}, StateError::Truncated},
        {"half a header", cut(10), StateError::Truncated},
        {"the header alone", cut(28), StateError::Truncated},
        {"cut in the pixels", cut(good.size() / 2), StateError::Truncated},
        {"the CRC missing", cut(good.size() - 4), StateError::Truncated},
        {"a byte after the end", longer, StateError::Corrupt},
        {"not a state", with(0, 'X'), StateError::Corrupt},
        {"a newer version", with(8, 2), StateError::NewerVersion},
        {"version 0", with(8, 0), StateError::Corrupt},
        {"a huge width", with(15, 0x7f), StateError::TooLarge},
        {"a flipped pixel byte", with(good.size() - 10, good[good.size() - 10] ^ 1), StateError::Corrupt},
        {"a flipped record byte", with(29, good[29] ^ 0x40), StateError::Corrupt},
    };
    for (const Case& c : cases) {
        DecodedState d = decode_state(c.bytes);
        EXPECT_FALSE(d) << c.what;
        EXPECT_EQ(d.error, c.error) << c.what << ": " << d.reason;
        // A refused file must hand back no pixels either, so a caller that overlooks the error has
        // no half-read picture to show.
        EXPECT_TRUE(d.state.pixels.empty()) << c.what;
    }
}

TEST(PictureState, TheThumbnailShowsThePaintUnderTheOutline) {
    PictureState s;
    s.width = 8;
    s.height = 4;
    s.pixels.assign(8 * 4 * 4, 0);
    for (std::size_t i = 0; i < s.pixels.size(); i += 4) s.pixels[i] = 200, s.pixels[i + 3] = 255;  // red paint
    auto outline = std::make_shared<std::vector<std::uint8_t>>(s.pixels.size(), 0);
    for (int c = 0; c < 3; ++c) (*outline)[c] = 0;
    (*outline)[3] = 255;  // one black outline pixel at (0, 0)
    s.overlay = outline;
    // 8 x 4 pixels with a longest side of 4 means blocks of 2 x 2, hence 4 x 2. The first block
    // holds reds 0, 200, 200, 200, and 600 / 4 = 150.
    const Thumbnail t = make_thumbnail(s, 4);
    ASSERT_EQ(t.width, 4);
    ASSERT_EQ(t.height, 2);
    EXPECT_EQ(t.rgba[0], 150);   // three red pixels and one black one, averaged
    EXPECT_EQ(t.rgba[4], 200);   // red alone
    EXPECT_EQ(t.rgba[7], 255);
}

// The thumbnail mixes whole rows at once: every outline alpha over every kind of paint, odd
// widths and no outline at all must give the plain mix, averaged over each block.
TEST(PictureState, TheThumbnailMixesEveryOutlineAlphaAsThePlainMixDoes) {
    struct Case {
        int width, height, max_side;
        bool outline;
    };
    // The block sides come to 2, 3, 3 and 1. 583 x 7 gives 194 x 2 and leaves one column and one
    // row over, which belong to no block; 9 x 9 is not shrunk at all.
    for (const Case& k : {Case{512, 2, 256, true}, Case{583, 7, 200, true}, Case{5, 3, 2, false}, Case{9, 9, 9, true}}) {
        PictureState s;
        s.width = k.width;
        s.height = k.height;
        s.pixels.resize(static_cast<std::size_t>(s.width) * s.height * 4);
        auto outline = std::make_shared<std::vector<std::uint8_t>>(s.pixels.size());
        for (std::size_t i = 0; i < s.pixels.size(); i += 4) {
            const std::size_t n = i / 4;
            // The cast wraps at 256 on purpose, giving each channel its own pattern: pixel 1 gets
            // 37, 53, 69, 85. Paint alpha varies as well, so the mix is not tried on opaque paint
            // alone.
            for (int c = 0; c < 4; ++c) s.pixels[i + c] = static_cast<std::uint8_t>(n * (37 + 11 * c) + 5 * c);
            for (int c = 0; c < 3; ++c) (*outline)[i + c] = static_cast<std::uint8_t>(n * (53 + 7 * c) + 90);
            (*outline)[i + 3] = static_cast<std::uint8_t>((n % s.width) / 2);  // each alpha over a 2 x 2 block
        }
        if (k.outline) s.overlay = outline;
        const Thumbnail t = make_thumbnail(s, k.max_side);
        // Division rounded up, so the longer side never exceeds max_side: (583 + 199) / 200 = 3,
        // where rounding down would give 2 and a width of 291.
        const int step = (std::max(s.width, s.height) + k.max_side - 1) / k.max_side;
        ASSERT_EQ(t.width, s.width / step) << k.width;
        ASSERT_EQ(t.height, std::max(1, s.height / step)) << k.width;
        for (int ty = 0; ty < t.height; ++ty)
            for (int tx = 0; tx < t.width; ++tx) {
                unsigned sum[4] = {0, 0, 0, 0};
                for (int y = ty * step; y < ty * step + step; ++y)
                    for (int x = tx * step; x < tx * step + step; ++x) {
                        const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
                        // Without an outline the alpha is 0, and the formula below gives back the
                        // paint unchanged.
                        const unsigned a = k.outline ? (*outline)[i + 3] : 0;
                        // The two products are divided separately and each is cut down to a whole
                        // number. 100 over 100 at alpha 127 gives 49 + 50 = 99, where one shared
                        // division would give 100; the comparison is exact, so that difference
                        // counts.
                        for (int c = 0; c < 3; ++c)
                            sum[c] += (k.outline ? (*outline)[i + c] : 0) * a / 255 + s.pixels[i + c] * (255 - a) / 255;
                        // Alpha is not blended like the colours: the larger of outline and paint
                        // is taken.
                        sum[3] += std::max<unsigned>(a, s.pixels[i + 3]);
                    }
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(t.rgba[(static_cast<std::size_t>(ty) * t.width + tx) * 4 + c], sum[c] / (step * step))
                        << k.width << " at " << tx << "," << ty << " channel " << c;
            }
    }
}

TEST(PictureKey, StemsNameOnePictureEachAndNothingElseParses) {
    // Colour(12, 120) is here because its second number is wider than the two digits that smaller
    // numbers are padded to.
    for (const PictureKey& k : {PictureKey::Colour(3, 7), PictureKey::Colour(12, 120), PictureKey::DrawPage(1)}) {
        auto back = PictureKey::FromStem(k.stem());
        ASSERT_TRUE(back) << k.stem();
        EXPECT_EQ(*back, k);
    }
    EXPECT_EQ(PictureKey::Colour(3, 7).stem(), "colour-03-07");
    EXPECT_EQ(PictureKey::DrawPage(2).stem(), "draw-0002");
    // Each differs from a good stem in a small way: padding missing or too long, a tail, a zero
    // number, a folder in front or a part left out.
    for (const char* bad : {"colour-3-07", "colour-03-07x", "colour-00-01", "draw-1", "draw-0000", "../colour-01-01",
                            "colour-01", "colour-0003-07", ""})
        EXPECT_FALSE(PictureKey::FromStem(bad)) << bad;
    // A key numbered 0 has no stem, and the empty stem is refused above, so such a key cannot come
    // back as a picture.
    EXPECT_EQ(PictureKey::Colour(0, 1).stem(), "");
}

}  // namespace
}  // namespace chromble::test
