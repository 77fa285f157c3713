/*
 * Runs one region operation on a canvas as a queue-driven breadth-first search. member_of turns
 * the operation into a record of choices, and Run follows that record: it checks the seed's place,
 * applies the seed rule, resets the lock mask when asked, then takes matching neighbours until the
 * queue is empty. A refused seed returns before the first write, so the canvas stays as it was.
 * The seed is queued without being painted or marked; it is taken only when a matching neighbour
 * looks back at it.
 */
#include "reference_fill.h"

#include <queue>

namespace chromble::canvas::reference {
namespace {

enum class Source { Pixels, Mask };
enum class SeedRule { BlackOrPaint, MaskTransparent, MaskNotTransparentOrPaint, Black };
enum class Test { Equal, Near, EqualOrPaint, NearOrPaint };

struct Member {
    Source source;
    SeedRule rule;
    Test test;
    bool freshLock;  // step 4 and the visited test
    bool paint;
    bool mark;
    bool maskBounds = false;  // also: the mask pixel equals the mask's seed pixel
};

// FloodFill alone has neither a fresh lock mask nor marks. The two lock-area rows that search the
// pixels also accept the paint colour, while the two that search the mask compare with the seed
// only.
Member member_of(RegionOperation operation) {
    switch (operation) {
        case RegionOperation::FloodFill: return {Source::Pixels, SeedRule::BlackOrPaint, Test::Equal, false, true, false};
        case RegionOperation::FloodFillWithTreshold:
            return {Source::Pixels, SeedRule::BlackOrPaint, Test::Near, true, true, true};
        case RegionOperation::FloodFillMaskOnly:
            return {Source::Mask, SeedRule::MaskTransparent, Test::Equal, true, true, true};
        case RegionOperation::FloodFillMaskOnlyWithThreshold:
            return {Source::Mask, SeedRule::MaskNotTransparentOrPaint, Test::Near, true, true, true};
        case RegionOperation::FloodFillMaskAndPixels:
            return {Source::Pixels, SeedRule::BlackOrPaint, Test::Equal, true, true, true, true};
        case RegionOperation::FloodFillMaskAndPixelsWithThreshold:
            return {Source::Pixels, SeedRule::BlackOrPaint, Test::Near, true, true, true, true};
        case RegionOperation::LockAreaFill: return {Source::Pixels, SeedRule::Black, Test::EqualOrPaint, true, false, true};
        case RegionOperation::LockAreaFillMaskOnly:
            return {Source::Mask, SeedRule::Black, Test::Equal, true, false, true};
        case RegionOperation::LockMaskFillWithThreshold:
            return {Source::Pixels, SeedRule::Black, Test::NearOrPaint, true, false, true};
        case RegionOperation::LockAreaFillWithThresholdMaskOnly:
            return {Source::Mask, SeedRule::Black, Test::Near, true, false, true};
    }
    return {};
}

// Subtracting the smaller byte from the larger keeps the distance from going negative in either
// order; 128 and 100 match at threshold 28 and not at 27.
bool compare_threshold(std::uint8_t a, std::uint8_t b, std::uint8_t threshold) {
    const std::uint8_t larger = a > b ? a : b;
    const std::uint8_t smaller = a > b ? b : a;
    return larger - smaller <= threshold;
}

}  // namespace

Report Run(RegionOperation operation, Canvas& c, int x, int y) {
    const Member m = member_of(operation);
    const std::vector<std::uint8_t>& source = m.source == Source::Pixels ? c.pixels : c.maskPixels;
    const std::uint8_t p[4] = {c.paintColor.r, c.paintColor.g, c.paintColor.b, c.paintColor.a};

    // 1. The seed's byte index and colour. A seed off the canvas is refused before anything.
    if (x < 0 || x >= c.texWidth || y < 0 || y >= c.texHeight) return {Outcome::OutOfRange, 0};
    const long long i = 4LL * (static_cast<long long>(c.texWidth) * y + x);
    if (i < 0 || i + 3 >= static_cast<long long>(source.size())) return {Outcome::OutOfRange, 0};
    // Copied, since source can be c.pixels itself and painting would otherwise change the colour
    // being searched for.
    const std::uint8_t s[4] = {source[i], source[i + 1], source[i + 2], source[i + 3]};
    if (m.maskBounds && i + 3 >= static_cast<long long>(c.maskPixels.size())) return {Outcome::OutOfRange, 0};
    const std::uint8_t ms[4] = {m.maskBounds ? c.maskPixels[i] : std::uint8_t{0},
                                m.maskBounds ? c.maskPixels[i + 1] : std::uint8_t{0},
                                m.maskBounds ? c.maskPixels[i + 2] : std::uint8_t{0},
                                m.maskBounds ? c.maskPixels[i + 3] : std::uint8_t{0}};

    // 2. The seed rule.
    const bool opaque_black = s[3] != 0 && s[0] == 0 && s[1] == 0 && s[2] == 0;
    const bool paint_is_seed = p[0] == s[0] && p[1] == s[1] && p[2] == s[2] && p[3] == s[3];
    switch (m.rule) {
        // For FloodFill the paint test is also what lets the search end: with no lock mask, a
        // painted pixel is passed over only because it no longer equals the seed.
        case SeedRule::BlackOrPaint:
            if ((opaque_black && !c.canDrawOnBlack) || paint_is_seed) return {Outcome::Rejected, 0};
            break;
        case SeedRule::MaskTransparent:
            if (s[3] == 0 && !c.canDrawOnBlack) return {Outcome::Rejected, 0};
            break;
        // A mask seed of any non-zero alpha needs canDrawOnBlack here, the reverse of
        // MaskTransparent, where alpha 0 needs it.
        case SeedRule::MaskNotTransparentOrPaint:
            if ((s[3] != 0 && !c.canDrawOnBlack) || paint_is_seed) return {Outcome::Rejected, 0};
            break;
        case SeedRule::Black:
            if (opaque_black && !c.canDrawOnBlack) return {Outcome::Rejected, 0};
            break;
    }

    // 3. The work list, holding the seed.
    std::queue<int> qx;
    std::queue<int> qy;
    qx.push(x);
    qy.push(y);

    // 4. A new zero-filled lock mask.
    if (m.freshLock) {
        c.lockMaskPixels = std::vector<std::uint8_t>(static_cast<std::size_t>(c.texWidth) * c.texHeight * 4, 0);
    }

    // Each channel chooses between seed and paint by itself. With a white seed and red paint,
    // magenta {255, 0, 255, 255} passes EqualOrPaint: green comes from the paint, blue from the
    // seed.
    const auto channel_matches = [&](std::uint8_t v, int k) {
        switch (m.test) {
            case Test::Equal: return v == s[k];
            case Test::Near: return compare_threshold(v, s[k], c.paintThreshold);
            case Test::EqualOrPaint: return v == s[k] || v == p[k];
            case Test::NearOrPaint:
                return compare_threshold(v, s[k], c.paintThreshold) || compare_threshold(v, p[k], c.paintThreshold);
        }
        return false;
    };

    Report report{Outcome::Searched, 0};
    // Painting and marking happen when a pixel is queued, not when it leaves the queue, so another
    // neighbour does not queue it again. Only the seed can be queued twice, and its second turn
    // finds nothing left to take.
    const auto look_at = [&](int nx, int ny, long long n) {
        if (m.freshLock && c.lockMaskPixels[n] != 0) return;
        for (int k = 0; k < 4; ++k) {
            if (!channel_matches(source[n + k], k)) return;
        }
        // This test is exact even where the operation's own test is Near.
        if (m.maskBounds) {
            for (int k = 0; k < 4; ++k) {
                if (c.maskPixels[n + k] != ms[k]) return;
            }
        }
        qx.push(nx);
        qy.push(ny);
        if (m.paint) {
            for (int k = 0; k < 4; ++k) c.pixels[n + k] = p[k];
        }
        if (m.mark) c.lockMaskPixels[n] = 1;
        ++report.taken;
    };

    // 5. Breadth first; neighbours in the fixed order below, right, left, above.
    const long long w = c.texWidth;
    while (!qx.empty()) {
        const int px = qx.front();
        const int py = qy.front();
        qx.pop();
        qy.pop();
        if (py - 1 >= 0) look_at(px, py - 1, 4 * (w * (py - 1) + px));
        // The column tests stop a wrap between rows: at width 3, four bytes past pixel (2, 0) is
        // byte 12, which belongs to pixel (0, 1).
        if (px + 1 < c.texWidth) look_at(px + 1, py, 4 * (w * py + px) + 4);
        if (px - 1 >= 0) look_at(px - 1, py, 4 * (w * py + px) - 4);
        if (py + 1 < c.texHeight) look_at(px, py + 1, 4 * (w * (py + 1) + px));
    }
    return report;
}

}  // namespace chromble::canvas::reference
