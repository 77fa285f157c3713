// The undo history on small pictures whose sizes leave part tiles at the right and top: random
// edits recorded one by one must come back state by state when undone and redone, within the
// step and byte limits.

#include "canvas/undo_history.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace chromble::canvas {
namespace {

using Picture = std::vector<std::uint8_t>;

constexpr int kWidth = 75;   // two whole tiles and a part one across
constexpr int kHeight = 40;  // one whole tile and a part one up

Picture blank(int w = kWidth, int h = kHeight) { return Picture(4 * static_cast<std::size_t>(w) * h, 255); }

// Paints a random rectangle (a fill) or a few random pixels (a stroke's stamps) in one colour.
void edit(Picture& p, std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    const std::uint8_t colour[4] = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                                    static_cast<std::uint8_t>(byte(rng)), 255};
    auto put = [&](int x, int y) {
        for (int k = 0; k < 4; ++k) p[4 * (static_cast<std::size_t>(kWidth) * y + x) + k] = colour[k];
    };
    if (rng() % 2) {
        const int x0 = static_cast<int>(rng() % kWidth), y0 = static_cast<int>(rng() % kHeight);
        const int x1 = x0 + static_cast<int>(rng() % (kWidth - x0)), y1 = y0 + static_cast<int>(rng() % (kHeight - y0));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(x, y);
    } else {
        for (int i = 0; i < 12; ++i) put(static_cast<int>(rng() % kWidth), static_cast<int>(rng() % kHeight));
    }
}

TEST(UndoHistory, UndoAndRedoWalkBackAndForthThroughEveryRecordedState) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        UndoHistory history;
        history.SetLimits(100, 0);
        std::vector<Picture> states{blank()};
        Picture pixels = states.back();
        const int edits = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < edits; ++i) {
            edit(pixels, rng);
            if (pixels == states.back()) continue;
            ASSERT_TRUE(history.Record(states.back(), pixels, kWidth, kHeight));
            states.push_back(pixels);
        }
        ASSERT_EQ(history.undo_count(), states.size() - 1);

        // All the way back, then part of the way forward, then a new edit ends the way forward.
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            ASSERT_TRUE(history.Undo(pixels));
            ASSERT_EQ(pixels, states[i]) << "undo to state " << i;
        }
        EXPECT_FALSE(history.Undo(pixels));
        EXPECT_EQ(pixels, states.front());
        const std::size_t forward = (states.size() - 1) / 2 + 1;
        for (std::size_t i = 1; i < forward && i < states.size(); ++i) {
            ASSERT_TRUE(history.Redo(pixels));
            ASSERT_EQ(pixels, states[i]) << "redo to state " << i;
        }
        const Picture here = pixels;
        edit(pixels, rng);
        if (pixels == here) continue;
        ASSERT_TRUE(history.Record(here, pixels, kWidth, kHeight));
        EXPECT_EQ(history.redo_count(), 0u);
        EXPECT_FALSE(history.Redo(pixels));
        ASSERT_TRUE(history.Undo(pixels));
        EXPECT_EQ(pixels, here);
    }
}

// The smallest rectangle holding every pixel where a and b differ.
engine::PixelRect differing(const Picture& a, const Picture& b) {
    engine::PixelRect box;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int k = 0; k < 4; ++k)
                if (a[4 * (static_cast<std::size_t>(kWidth) * y + x) + k] != b[4 * (static_cast<std::size_t>(kWidth) * y + x) + k])
                    box = box.united({x, y, x + 1, y + 1});
    return box;
}

// A step told where its change lies must be the very step a whole comparison finds, and one
// told of an area holding no change is none.
TEST(UndoHistory, AStepWithinTheChangedAreaIsTheStepOfTheWholePicture) {
    for (unsigned seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        UndoHistory whole, within;
        whole.SetLimits(100, 0);
        within.SetLimits(100, 0);
        std::vector<Picture> states{blank()};
        Picture pixels = states.back();
        for (int i = 0; i < 8; ++i) {
            edit(pixels, rng);
            if (pixels == states.back()) continue;
            const engine::PixelRect box = differing(states.back(), pixels);
            const engine::PixelRect wider{box.x0 - 40, box.y0 - 1, box.x1 + 3, box.y1 + 90};  // clipped
            ASSERT_TRUE(whole.Record(states.back(), pixels, kWidth, kHeight));
            ASSERT_TRUE(within.Record(states.back(), pixels, kWidth, kHeight, i % 2 ? box : wider));
            ASSERT_EQ(within.stored_bytes(), whole.stored_bytes());
            states.push_back(pixels);
        }
        EXPECT_FALSE(within.Record(states.back(), states.back(), kWidth, kHeight, {0, 0, kWidth, kHeight}));
        EXPECT_FALSE(within.Record(states.front(), states.back(), kWidth, kHeight, engine::PixelRect{})) << "nothing said to change";
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            ASSERT_TRUE(within.Undo(pixels));
            ASSERT_EQ(pixels, states[i]) << "undo to state " << i;
        }
    }
}

TEST(UndoHistory, NoChangeIsNoStepAndKeepsTheWayForward) {
    UndoHistory history;
    history.SetLimits(10, 0);
    Picture a = blank();
    Picture b = a;
    b[0] = 0;
    ASSERT_TRUE(history.Record(a, b, kWidth, kHeight));
    ASSERT_TRUE(history.Undo(b));
    EXPECT_FALSE(history.Record(b, b, kWidth, kHeight));
    EXPECT_EQ(history.redo_count(), 1u);
    EXPECT_FALSE(history.Record(a, blank(3, 3), kWidth, kHeight)) << "pictures of another size";
    EXPECT_EQ(history.redo_count(), 1u);
    Picture other = blank(3, 3);
    EXPECT_FALSE(history.Undo(other)) << "a picture of another size";
    EXPECT_EQ(other, blank(3, 3));
}

TEST(UndoHistory, OldestStepsGoFirstBeyondTheStepAndByteLimits) {
    std::mt19937 rng(7);
    Picture pixels = blank();
    std::vector<Picture> states{pixels};
    UndoHistory history;
    history.SetLimits(3, 0);
    for (int i = 0; i < 6; ++i) {
        const Picture before = pixels;
        while (pixels == before) edit(pixels, rng);
        ASSERT_TRUE(history.Record(before, pixels, kWidth, kHeight));
        states.push_back(pixels);
    }
    EXPECT_EQ(history.undo_count(), 3u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.Undo(pixels));
    EXPECT_EQ(pixels, states[3]) << "three steps back, and no further";
    EXPECT_FALSE(history.Undo(pixels));

    // A byte limit that holds about two steps of noise.
    UndoHistory small;
    small.SetLimits(100, 2 * blank().size() + 200);
    Picture noisy = blank();
    for (int i = 0; i < 5; ++i) {
        const Picture before = noisy;
        for (auto& byte : noisy) byte = static_cast<std::uint8_t>(rng());
        ASSERT_TRUE(small.Record(before, noisy, kWidth, kHeight));
        EXPECT_LE(small.stored_bytes(), 2 * blank().size() + 200);
        EXPECT_GE(small.undo_count(), 1u) << "the newest step always stays";
    }
    EXPECT_LT(small.undo_count(), 5u);
}

}  // namespace
}  // namespace chromble::canvas
