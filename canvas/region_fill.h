#pragma once
// Region fills and lock areas of the painting canvas.
//
// A region is the 4-connected area around a seed pixel whose colour passes a match test
// against the seed's colour. The fills paint it with the paint colour; the lock-area
// operations only record it in the lock mask, which the circle brush and the pattern stamp
// then keep their strokes inside. Every operation here is a pure function of the buffers it is
// given; RegionFill only keeps its work list between calls, so that once warmed up a fill
// allocates nothing.
//
// Buffers:
//   pixels    the painted canvas, RGBA8, 4 bytes per pixel, row 0 at the bottom (PixelView).
//   mask      the mask layer, same size and layout; only read.
//   lockMask  4 bytes per pixel at the same byte index as the pixel; only the first byte is
//             used: 1 = inside the area, 0 = outside. The other bytes are kept 0.
//
// Rules shared by all operations:
//   - A seed must lie on the canvas; otherwise SeedOutOfRange and nothing changes.
//   - Each operation has a seed rule (see its comment); a refused seed gives SeedRejected and
//     nothing changes, the lock mask included.
//   - A seed whose four neighbours all fail the match test is a lone pixel: it is not painted
//     or marked (LonePixel). A region of two pixels or more is painted or marked whole.
//   - Once the seed has passed its rule, every operation except FloodFill replaces the lock
//     mask with an all-zero one of width * height * 4 bytes (creating or resizing the vector
//     if needed) and marks the region in it, so afterwards it holds exactly that region
//     (nothing, for a lone pixel).
//   - Fills overwrite pixels with the paint colour; they never blend.
//   - pixels, mask and the lock mask must be distinct buffers; overlapping ones give
//     BadBuffers with nothing changed.
//
// Cost: a search over whole runs of rows, time in proportion to the pixels reached; a lone
// pixel costs its four neighbour tests, plus, for the operations that replace the lock mask,
// zeroing it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace chromble::canvas {

// What a region operation did.
enum class FillResult {
    Filled,          // the region (two pixels or more) was painted and/or marked
    LonePixel,       // the seed passed its rule but no neighbour matches: nothing painted or marked
    SeedRejected,    // the seed rule refused the seed: nothing changed
    SeedOutOfRange,  // the seed is not on the canvas: nothing changed
    BadBuffers,      // a needed buffer is missing, the mask's size differs, or buffers overlap
};

std::string_view to_string(FillResult result);

// The canvas settings that region operations read.
struct FillSettings {
    engine::Color32 paintColor{255, 0, 0, 255};
    std::uint8_t paintThreshold = 128;  // largest per-channel difference that still matches
    bool canDrawOnBlack = true;         // whether a region may start on opaque black
};

// The region operations, named as the canvas names them.
enum class RegionOperation {
    FloodFill,
    FloodFillWithTreshold,
    FloodFillMaskOnly,
    FloodFillMaskOnlyWithThreshold,
    FloodFillMaskAndPixels,
    FloodFillMaskAndPixelsWithThreshold,
    LockAreaFill,
    LockAreaFillMaskOnly,
    LockMaskFillWithThreshold,
    LockAreaFillWithThresholdMaskOnly,
};

std::string_view to_string(RegionOperation operation);

// The fill a tap runs in fill mode, chosen by the canvas's search settings. A fill bounded by
// both layers (useMaskLayerAndPixels) takes precedence over one that reads the mask only.
constexpr RegionOperation ChooseFill(bool useThreshold, bool useMaskLayerOnly, bool useMaskLayerAndPixels = false) {
    if (useMaskLayerAndPixels) {
        return useThreshold ? RegionOperation::FloodFillMaskAndPixelsWithThreshold
                            : RegionOperation::FloodFillMaskAndPixels;
    }
    if (useThreshold) {
        return useMaskLayerOnly ? RegionOperation::FloodFillMaskOnlyWithThreshold
                                : RegionOperation::FloodFillWithTreshold;
    }
    return useMaskLayerOnly ? RegionOperation::FloodFillMaskOnly : RegionOperation::FloodFill;
}

// Whether the operation searches the mask layer (instead of, or besides, the painted pixels).
constexpr bool ReadsMask(RegionOperation operation) {
    return operation == RegionOperation::FloodFillMaskOnly ||
           operation == RegionOperation::FloodFillMaskOnlyWithThreshold ||
           operation == RegionOperation::FloodFillMaskAndPixels ||
           operation == RegionOperation::FloodFillMaskAndPixelsWithThreshold ||
           operation == RegionOperation::LockAreaFillMaskOnly ||
           operation == RegionOperation::LockAreaFillWithThresholdMaskOnly;
}

// The lock-area operation a press runs when the lock area is on (CreateAreaLockMask).
constexpr RegionOperation ChooseAreaLock(bool useThreshold, bool useMaskLayerOnly) {
    if (useThreshold) {
        return useMaskLayerOnly ? RegionOperation::LockAreaFillWithThresholdMaskOnly
                                : RegionOperation::LockMaskFillWithThreshold;
    }
    return useMaskLayerOnly ? RegionOperation::LockAreaFillMaskOnly : RegionOperation::LockAreaFill;
}

// True when a and b differ by at most paintThreshold (inclusive).
constexpr bool CompareThreshold(std::uint8_t a, std::uint8_t b, std::uint8_t paintThreshold) {
    const int difference = a > b ? a - b : b - a;
    return difference <= paintThreshold;
}

// All the buffers an operation may touch, for callers that pick the operation at run time.
// Which ones are needed depends on the operation; a missing needed one gives BadBuffers.
struct FillBuffers {
    PixelView pixels;
    ConstPixelView mask;
    std::vector<std::uint8_t>* lockMask = nullptr;
};

// How the region search scans rows: AVX2 (where the processor has it), SSE2, or portable C++,
// which ARM builds use. Every path gives the same bytes; the tests run each one the processor
// can. A build without SSE2 (or with CHROMBLE_FILL_PORTABLE defined) has only the portable one.
enum class FillPath { avx2, sse2, portable };

std::string_view to_string(FillPath path);

// The fastest path this processor runs; RegionFill uses it unless told otherwise.
FillPath BestFillPath();
bool CanRunFillPath(FillPath path);

namespace fill {

// What the fills know of the lock mask between calls. For the adopted mask (see
// RegionFill::AdoptLockMask) rows [marked_begin, marked_end) are the only ones that may hold
// marks since the last fill — a region's rows are one unbroken stretch — so replacing the mask
// with zeros clears only those rows. For any other mask nothing is known and every row is
// cleared. Internal to the fill code.
struct LockRows {
    const std::vector<std::uint8_t>* adopted = nullptr;
    bool known = false;  // the marked stretch describes the adopted mask as it is now
    int width = 0;  // the canvas the marked stretch was recorded on
    int height = 0;
    int marked_begin = 0;
    int marked_end = 0;
    std::vector<std::uint8_t> entered;  // per row: the current search has written it

    bool knows(const std::vector<std::uint8_t>& lockMask, int w, int h) const {
        return known && adopted == &lockMask && width == w && height == h;
    }
    bool needs_zeros(bool knows_mask, int row) const {
        return !knows_mask || (row >= marked_begin && row < marked_end);
    }
    void set_marked(const std::vector<std::uint8_t>& lockMask, int w, int h, int begin, int end) {
        if (adopted != &lockMask) return;
        known = true;
        width = w;
        height = h;
        marked_begin = begin;
        marked_end = end;
    }
};

}  // namespace fill

// Runs the region operations. Keeps scratch between calls and what the last call changed, so
// one instance per canvas is enough; not for use from two threads at once.
class RegionFill {
public:
    RegionFill() = default;

    // Takes `lockMask` as this canvas's own lock mask, which from now on only this RegionFill
    // writes (it may still resize it). The fills then remember which rows hold marks, and
    // replacing the mask with zeros clears just those rows instead of the whole mask — what
    // keeps a fill of a small area, or of a lone pixel, from costing a clear of the canvas.
    // Results are the same as without it. Null forgets the mask; so must a caller that
    // writes the mask itself.
    void AdoptLockMask(const std::vector<std::uint8_t>* lockMask) {
        lockRows_.adopted = lockMask;
        lockRows_.known = false;
    }

    // Which row scans the operations use (see FillPath); for tests and benchmarks. A path this
    // processor cannot run is refused (false) and the current one kept.
    bool UsePath(FillPath path) {
        if (!CanRunFillPath(path)) return false;
        path_ = path;
        return true;
    }
    FillPath path() const { return path_; }

    // The pixels the last operation may have changed: the box around the area it painted, or,
    // for a mask-only fill of an area that had the colour already, around the pixels that
    // lacked it. Empty when it painted nothing: a lock-area operation, a refused seed, a lone
    // pixel, an area already in the colour. What a canvas uploads and redraws after a fill.
    const engine::PixelRect& changed() const { return changed_; }

    // Runs the given operation with the buffers it needs from `buffers`.
    FillResult Run(RegionOperation operation, const FillBuffers& buffers, int x, int y,
                   const FillSettings& settings);

    // Runs the lock-area operation that the two settings select (see ChooseAreaLock).
    FillResult CreateAreaLockMask(bool useThreshold, bool useMaskLayerOnly, const FillBuffers& buffers,
                                  int x, int y, const FillSettings& settings);

    // Exact fill: paints the region of `pixels` that has exactly the seed's colour (alpha
    // included). Seed rule: refused when opaque black (alpha not 0, red = green = blue = 0)
    // and canDrawOnBlack is off, or when it already has the paint colour. Leaves the lock
    // mask alone.
    FillResult FloodFill(PixelView pixels, int x, int y, const FillSettings& settings);

    // Paints the region of `pixels` whose channels each lie within paintThreshold of the
    // seed's, and marks it. Seed rule as FloodFill.
    FillResult FloodFillWithTreshold(PixelView pixels, std::vector<std::uint8_t>& lockMask, int x, int y,
                                     const FillSettings& settings);

    // Finds the exact-colour region in `mask` and paints it in `pixels`, whatever those pixels
    // hold; marks it. Seed rule: refused when the mask is fully transparent at the seed and
    // canDrawOnBlack is off.
    FillResult FloodFillMaskOnly(PixelView pixels, ConstPixelView mask, std::vector<std::uint8_t>& lockMask,
                                 int x, int y, const FillSettings& settings);

    // Finds the threshold region in `mask` and paints it in `pixels`; marks it. Seed rule:
    // refused when the mask is not fully transparent at the seed and canDrawOnBlack is off, or
    // when the mask's seed colour equals the paint colour.
    FillResult FloodFillMaskOnlyWithThreshold(PixelView pixels, ConstPixelView mask,
                                              std::vector<std::uint8_t>& lockMask, int x, int y,
                                              const FillSettings& settings);

    // Paints, and marks, the region bounded by both layers: a pixel belongs when its `mask`
    // pixel equals the mask's seed pixel (on an outline picture: it is not part of the outline)
    // and its `pixels` colour equals the seed's (or, WithThreshold, each channel lies within
    // paintThreshold of the seed's). So a line the child painted bounds it as the outline
    // does. Seed rule, on the `pixels` colour, as FloodFill.
    FillResult FloodFillMaskAndPixels(PixelView pixels, ConstPixelView mask, std::vector<std::uint8_t>& lockMask,
                                      int x, int y, const FillSettings& settings);
    FillResult FloodFillMaskAndPixelsWithThreshold(PixelView pixels, ConstPixelView mask,
                                                   std::vector<std::uint8_t>& lockMask, int x, int y,
                                                   const FillSettings& settings);

    // Paints, and marks, the region of `bounds` (a picture of the canvas's size: the outline
    // and the child's lines, see LineLayer) that has exactly the seed's bounds pixel, whatever
    // `pixels` holds there: so a pattern's stripes, a shape or an earlier fill inside an area
    // are recoloured with it. Seed rule, on the `pixels` colour: refused on opaque black with
    // canDrawOnBlack off (not when it has the paint colour: the rest of the area may not).
    FillResult FloodFillWithinBounds(PixelView pixels, ConstPixelView bounds, std::vector<std::uint8_t>& lockMask,
                                     int x, int y, const FillSettings& settings);

    // Marks the region of `pixels` whose channels each equal the seed's or the paint colour's
    // channel. Seed rule: refused on opaque black with canDrawOnBlack off.
    FillResult LockAreaFill(ConstPixelView pixels, std::vector<std::uint8_t>& lockMask, int x, int y,
                            const FillSettings& settings);

    // Marks the region of `mask` that has exactly the seed's colour. The mask holds no paint,
    // so unlike LockAreaFill the paint colour plays no part: matching it channel by channel
    // would let a stroke through an opaque black line on a transparent mask. Seed rule as
    // LockAreaFill, on the mask's colour.
    FillResult LockAreaFillMaskOnly(ConstPixelView mask, std::vector<std::uint8_t>& lockMask, int x, int y,
                                    const FillSettings& settings);

    // Marks the region of `pixels` whose channels each lie within paintThreshold of the seed's
    // or of the paint colour's channel. Seed rule as LockAreaFill.
    FillResult LockMaskFillWithThreshold(ConstPixelView pixels, std::vector<std::uint8_t>& lockMask, int x,
                                         int y, const FillSettings& settings);

    // Marks the region of `mask` whose channels each lie within paintThreshold of the seed's.
    // Seed rule as LockAreaFill, on the mask's colour.
    FillResult LockAreaFillWithThresholdMaskOnly(ConstPixelView mask, std::vector<std::uint8_t>& lockMask,
                                                 int x, int y, const FillSettings& settings);

    // One stretch of a row still to be searched: columns [left, right] of `row`, whose
    // neighbours in row `row - direction` are already painted or marked.
    struct Segment {
        int left;
        int right;
        int row;
        int direction;
    };

private:
    std::vector<Segment> segments_;         // the work list, kept between calls
    engine::PixelRect changed_;
    fill::LockRows lockRows_;
    FillPath path_ = BestFillPath();
};

}  // namespace chromble::canvas
