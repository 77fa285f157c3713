/*
 * Grows a 4-connected region from a seed pixel, testing each neighbour's four channels against the
 * seed's. The operation first selects the layer to test, whether the region is painted, and
 * whether it is recorded in the lock mask. A seed rule may then refuse the start; otherwise a
 * queue of coordinates drives the walk until no new neighbour qualifies. Paint and marks double as
 * the visited record, so the tests and the writes depend on each other.
 */
#include "bench/naive_fill.h"

#include <algorithm>
#include <queue>

namespace chromble::bench {

using canvas::RegionOperation;

std::size_t naive_fill(RegionOperation operation, canvas::PixelView pixels, canvas::ConstPixelView mask,
                       std::vector<std::uint8_t>& lockMask, int x, int y, const canvas::FillSettings& settings) {
    // The fills bounded by both layers test the painted colour and, besides, the mask.
    const bool both = operation == RegionOperation::FloodFillMaskAndPixels ||
                      operation == RegionOperation::FloodFillMaskAndPixelsWithThreshold;
    // Painting always goes to pixels, even when the mask is the layer searched, so in that case
    // paint cannot stop the walk and only the marks do.
    const bool from_mask = canvas::ReadsMask(operation) && !both;
    const bool paints = operation == RegionOperation::FloodFill ||
                        operation == RegionOperation::FloodFillWithTreshold ||
                        operation == RegionOperation::FloodFillMaskOnly ||
                        operation == RegionOperation::FloodFillMaskOnlyWithThreshold || both;
    // Plain FloodFill needs no marks: its paint differs from the seed, so a painted pixel no
    // longer matches.
    const bool marks = operation != RegionOperation::FloodFill;
    const std::uint8_t* source = from_mask ? mask.data : pixels.data;
    const int width = pixels.width;
    const int height = pixels.height;
    const std::uint8_t paint[4] = {settings.paintColor.r, settings.paintColor.g, settings.paintColor.b,
                                   settings.paintColor.a};
    const std::uint8_t t = settings.paintThreshold;

    // 1. The seed colour.
    const int i = 4 * (width * y + x);
    // A copy is needed because the walk may paint over the seed pixel while later pixels are still
    // compared with it.
    const std::uint8_t seed[4] = {source[i], source[i + 1], source[i + 2], source[i + 3]};
    std::uint8_t mask_seed[4] = {0, 0, 0, 0};
    if (both) std::copy(mask.data + i, mask.data + i + 4, mask_seed);
    const bool black = seed[3] != 0 && seed[0] == 0 && seed[1] == 0 && seed[2] == 0;
    const bool seed_is_paint = seed[0] == paint[0] && seed[1] == paint[1] && seed[2] == paint[2] && seed[3] == paint[3];

    // 2. The seed rule of each member.
    switch (operation) {
        case RegionOperation::FloodFill:
        case RegionOperation::FloodFillWithTreshold:
        case RegionOperation::FloodFillMaskAndPixels:
        case RegionOperation::FloodFillMaskAndPixelsWithThreshold:
            // Returning here leaves lockMask with its previous contents, since it is replaced only
            // after the seed rule.
            if ((black && !settings.canDrawOnBlack) || seed_is_paint) return 0;
            break;
        case RegionOperation::FloodFillMaskOnly:
            if (seed[3] == 0 && !settings.canDrawOnBlack) return 0;
            break;
        case RegionOperation::FloodFillMaskOnlyWithThreshold:
            if ((seed[3] != 0 && !settings.canDrawOnBlack) || seed_is_paint) return 0;
            break;
        default:
            if (black && !settings.canDrawOnBlack) return 0;
            break;
    }

    // 3. The work list.
    std::queue<int> queue_x;
    std::queue<int> queue_y;
    // The seed is queued without being painted, marked or counted. A neighbour that joins the
    // region later takes the seed in as its own neighbour, so a two-pixel area returns 2, while a
    // lone seed stays untouched and returns 0.
    queue_x.push(x);
    queue_y.push(y);

    // 4. A new lock mask.
    if (marks) lockMask = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0);

    const auto channel_matches = [&](std::uint8_t v, int k) {
        switch (operation) {
            case RegionOperation::FloodFill:
            case RegionOperation::FloodFillMaskOnly:
            case RegionOperation::FloodFillMaskAndPixels:
            case RegionOperation::LockAreaFillMaskOnly: return v == seed[k];
            case RegionOperation::FloodFillWithTreshold:
            case RegionOperation::FloodFillMaskOnlyWithThreshold:
            case RegionOperation::FloodFillMaskAndPixelsWithThreshold:
            case RegionOperation::LockAreaFillWithThresholdMaskOnly: return canvas::CompareThreshold(v, seed[k], t);
            // Each channel chooses between seed and paint by itself: with seed (255,255,255,255)
            // and paint (255,0,0,255), a pixel (255,0,255,255) matches too.
            case RegionOperation::LockAreaFill: return v == seed[k] || v == paint[k];
            case RegionOperation::LockMaskFillWithThreshold:
                return canvas::CompareThreshold(v, seed[k], t) || canvas::CompareThreshold(v, paint[k], t);
        }
        return false;
    };
    const auto matches = [&](int n) {
        for (int k = 0; k < 4; ++k) {
            if (!channel_matches(source[n + k], k)) return false;
            if (both && mask.data[n + k] != mask_seed[k]) return false;
        }
        return true;
    };

    std::size_t taken = 0;
    const auto visit = [&](int nx, int ny, int n) {
        // The mark must be tested first: under a threshold, painted pixels may still match the
        // seed and would be queued again without end.
        if (marks && lockMask[static_cast<std::size_t>(n)] != 0) return;
        if (!matches(n)) return;
        queue_x.push(nx);
        queue_y.push(ny);
        if (paints) {
            pixels.data[n] = paint[0];
            pixels.data[n + 1] = paint[1];
            pixels.data[n + 2] = paint[2];
            pixels.data[n + 3] = paint[3];
        }
        // The mask has four bytes per pixel, but only the first is set and tested.
        if (marks) lockMask[static_cast<std::size_t>(n)] = 1;
        ++taken;
    };

    // 5. Breadth first, neighbours below, right, left, above.
    while (!queue_x.empty()) {
        const int px = queue_x.front();
        const int py = queue_y.front();
        queue_x.pop();
        queue_y.pop();
        if (py - 1 >= 0) visit(px, py - 1, 4 * (width * (py - 1) + px));
        // The column checks keep the step of 4 bytes from wrapping into the next or previous row.
        if (px + 1 < width) visit(px + 1, py, 4 * (width * py + px) + 4);
        if (px - 1 >= 0) visit(px - 1, py, 4 * (width * py + px) - 4);
        if (py + 1 < height) visit(px, py + 1, 4 * (width * (py + 1) + px));
    }
    return taken;
}

}  // namespace chromble::bench
