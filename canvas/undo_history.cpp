/*
 * Stores picture changes as LZ4-packed tiles and swaps them in and out of the caller's pixels.
 * Record compares two pictures tile by tile, has Pack save the old content of the differing tiles,
 * and pushes that step on undo_. Undo and Redo both go through Apply with the two deques
 * exchanged: it unpacks the newest step, packs the present content of the same tiles for the
 * opposite deque, then overwrites them. Tile numbers mean something only for the current width_,
 * height_ and tilesAcross_, which Record sets, so a change of size empties both deques first.
 */
#include "canvas/undo_history.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/log.h"

namespace chromble::canvas {

// At least one step back is kept, even for a zero or negative max_steps. A max_bytes of 0 turns
// the byte limit off. Lower limits take effect at once through Trim.
void UndoHistory::SetLimits(int max_steps, std::size_t max_bytes) {
    maxSteps_ = std::max(max_steps, 1);
    maxBytes_ = max_bytes;
    Trim();
}

void UndoHistory::Clear() {
    DropAll(undo_);
    DropAll(redo_);
    storedBytes_ = 0;
}

// Tiles on the right and last rows are cut to the picture. At 580 x 781 there are 19 tiles across,
// so tile 474 is column 18, row 24, giving x 576, y 768, width 4, height 13. Needs tilesAcross_ to
// be nonzero, which holds once Record has accepted a size.
UndoHistory::TileRect UndoHistory::Tile(std::uint32_t tile) const {
    const int tx = static_cast<int>(tile % static_cast<std::uint32_t>(tilesAcross_));
    const int ty = static_cast<int>(tile / static_cast<std::uint32_t>(tilesAcross_));
    const int x = tx * kTileSize;
    const int y = ty * kTileSize;
    return {x, y, std::min(kTileSize, width_ - x), std::min(kTileSize, height_ - y)};
}

// The width test matters before the first Record: with both dimensions 0, an empty picture would
// otherwise count as matching.
bool UndoHistory::SameSize(const std::vector<std::uint8_t>& pixels) const {
    return width_ > 0 && pixels.size() == 4 * static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

bool UndoHistory::LayerFits(const std::vector<std::uint8_t>* layer) const {
    return layer && layer->size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

bool UndoHistory::Record(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                         int height, const std::vector<std::uint8_t>* layerBefore,
                         const std::vector<std::uint8_t>* layerAfter) {
    // The whole picture is the area, so every tile gets compared.
    return Record(before, after, width, height, engine::PixelRect{0, 0, width, height}, layerBefore, layerAfter);
}

bool UndoHistory::Record(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                         int height, const engine::PixelRect& changed_area, const std::vector<std::uint8_t>* layerBefore,
                         const std::vector<std::uint8_t>* layerAfter) {
    // Negative dimensions are raised to 0 before the cast, which would otherwise turn them into
    // huge sizes.
    const std::size_t bytes = 4 * static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (width <= 0 || height <= 0 || before.size() != bytes || after.size() != bytes) return false;
    if (width != width_ || height != height_) {
        Clear();
        width_ = width;
        height_ = height;
        // Rounds up so that a partial last column gets a tile: 580 gives 611 / 32 = 19.
        tilesAcross_ = (width + kTileSize - 1) / kTileSize;
    }
    // Must follow the size update, since LayerFits measures against width_ and height_. Both
    // pointers become null together, so testing layerBefore alone is enough in the comparison
    // below.
    if (!LayerFits(layerBefore) || !LayerFits(layerAfter)) layerBefore = layerAfter = nullptr;

    // Row by row within each tile: a stroke leaves most tiles, and most rows of its tiles, alone.
    const engine::PixelRect area = changed_area.intersected({0, 0, width, height});
    if (area.empty()) return false;
    std::vector<std::uint32_t> changed;
    const std::size_t stride = 4 * static_cast<std::size_t>(width);
    // x1 and y1 are exclusive, hence the - 1: an area from x 30 to 64 covers tile columns 0 and 1,
    // not 2.
    for (int ty = area.y0 / kTileSize; ty <= (area.y1 - 1) / kTileSize; ++ty) {
        for (int tx = area.x0 / kTileSize; tx <= (area.x1 - 1) / kTileSize; ++tx) {
            const auto tile = static_cast<std::uint32_t>(ty * tilesAcross_ + tx);
            const TileRect r = Tile(tile);
            const std::size_t rowBytes = 4 * static_cast<std::size_t>(r.width);
            for (int y = r.y; y < r.y + r.height; ++y) {
                // The picture has four bytes a pixel and the layer one. At width 580, pixel (32,
                // 1) lies at byte 2448 of the picture and byte 612 of the layer.
                const std::size_t at = stride * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(r.x);
                const std::size_t layerAt = static_cast<std::size_t>(width) * static_cast<std::size_t>(y) +
                                            static_cast<std::size_t>(r.x);
                if (std::memcmp(before.data() + at, after.data() + at, rowBytes) != 0 ||
                    (layerBefore && std::memcmp(layerBefore->data() + layerAt, layerAfter->data() + layerAt,
                                                static_cast<std::size_t>(r.width)) != 0)) {
                    changed.push_back(tile);
                    // One differing row is enough; the tile is stored whole and must be listed
                    // once.
                    break;
                }
            }
        }
    }
    if (changed.empty()) return false;

    // The old content is what gets packed, because that is what Undo has to write back.
    Step step = Pack(before, layerBefore, std::move(changed));
    // Tested before the forward steps are dropped, so a step that could not be packed leaves both
    // deques as they were.
    if (step.packed.empty()) return false;
    DropAll(redo_);
    Push(undo_, std::move(step));
    Trim();
    ++recorded_;
    return true;
}

// Copies the tiles into other_ in list order, rows top to bottom of the buffer, and compresses the
// lot. Apply reads the bytes back in exactly this order, so the two must change together. A step
// with empty packed signals failure, and both callers test for it.
UndoHistory::Step UndoHistory::Pack(const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>* layer,
                                    std::vector<std::uint32_t> tiles) {
    const std::size_t stride = 4 * static_cast<std::size_t>(width_);
    other_.clear();
    for (const std::uint32_t tile : tiles) {
        const TileRect r = Tile(tile);
        for (int y = r.y; y < r.y + r.height; ++y) {
            const std::uint8_t* row = pixels.data() + stride * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(r.x);
            other_.insert(other_.end(), row, row + 4 * static_cast<std::size_t>(r.width));
        }
    }
    // Layer tiles come after all picture tiles, not interleaved, so Apply can restore the picture
    // and simply stop when it has no layer to write to.
    if (layer) {
        for (const std::uint32_t tile : tiles) {
            const TileRect r = Tile(tile);
            for (int y = r.y; y < r.y + r.height; ++y) {
                const std::uint8_t* row = layer->data() + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y) +
                                          static_cast<std::size_t>(r.x);
                other_.insert(other_.end(), row, row + r.width);
            }
        }
    }
    Step step;
    step.layered = layer != nullptr;
    step.tiles = std::move(tiles);
    // Step::bytes() counts capacity, so spare room in the list would be charged against the byte
    // limit.
    step.tiles.shrink_to_fit();
    step.rawSize = other_.size();
    // A whole 580 x 781 canvas is far below LZ4's input limit; refuse rather than overflow.
    if (other_.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        engine::log::error("CANVAS: an undo step of ", other_.size(), " bytes is too large to keep");
        return {};
    }
    const int source = static_cast<int>(other_.size());
    // Compressed into scratch kept between steps, then copied at its size: a buffer of the
    // worst-case size per step would be zeroed and faulted in for the few bytes a fill packs to.
    const int bound = LZ4_compressBound(source);
    char* const out = packed_.at_least(static_cast<std::size_t>(bound));
    const int packed = LZ4_compress_default(reinterpret_cast<const char*>(other_.data()), out, source, bound);
    if (packed <= 0) {
        engine::log::error("CANVAS: could not compress an undo step of ", other_.size(), " bytes");
        return {};
    }
    step.packed.assign(out, out + packed);
    return step;
}

// Growing discards the old content and invalidates earlier pointers, which suits Pack because it
// fills the buffer anew each time.
char* UndoHistory::PackScratch::at_least(std::size_t n) {
    if (size < n) {
        bytes.reset(new char[n]);
        size = n;
    }
    return bytes.get();
}

bool UndoHistory::Undo(std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>* layer) {
    return Apply(undo_, redo_, pixels, layer);
}
bool UndoHistory::Redo(std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>* layer) {
    return Apply(redo_, undo_, pixels, layer);
}

bool UndoHistory::Apply(std::deque<Step>& from, std::deque<Step>& to, std::vector<std::uint8_t>& pixels,
                        std::vector<std::uint8_t>* layer) {
    if (from.empty() || !SameSize(pixels)) return false;
    Step& step = from.back();
    raw_.resize(step.rawSize);
    // LZ4 returns a negative value for malformed input and never writes past the given capacity; a
    // shorter result is refused too, as the loops below read rawSize bytes' worth of tiles.
    const int unpacked = LZ4_decompress_safe(step.packed.data(), reinterpret_cast<char*>(raw_.data()),
                                             static_cast<int>(step.packed.size()), static_cast<int>(raw_.size()));
    if (unpacked < 0 || static_cast<std::size_t>(unpacked) != step.rawSize) {
        // Cannot happen with steps we packed ourselves; leave the picture as it is.
        engine::log::error("CANVAS: an undo step could not be unpacked; it is dropped");
        storedBytes_ -= step.bytes();
        from.pop_back();
        return false;
    }

    // What the tiles hold now becomes the step the other way.
    std::vector<std::uint32_t> tiles = std::move(step.tiles);
    const bool layered = step.layered;
    storedBytes_ -= step.bytes();
    from.pop_back();
    // A step's layer tiles go to a layer that fits, and the reverse keeps the layer as it is.
    std::vector<std::uint8_t>* target = layered && LayerFits(layer) ? layer : nullptr;
    // Has to run before the copies below overwrite these tiles. Pack works in other_ and packed_,
    // leaving the unpacked step in raw_ intact, and takes its own copy of tiles because the loops
    // still need the list.
    Step reverse = Pack(pixels, target, tiles);

    const std::size_t stride = 4 * static_cast<std::size_t>(width_);
    // Runs on through both loops without a reset: after the last picture tile it stands at the
    // first layer byte.
    const std::uint8_t* next = raw_.data();
    for (const std::uint32_t tile : tiles) {
        const TileRect r = Tile(tile);
        const std::size_t rowBytes = 4 * static_cast<std::size_t>(r.width);
        for (int y = r.y; y < r.y + r.height; ++y, next += rowBytes)
            std::memcpy(pixels.data() + stride * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(r.x), next,
                        rowBytes);
    }
    if (target) {
        for (const std::uint32_t tile : tiles) {
            const TileRect r = Tile(tile);
            const auto rowBytes = static_cast<std::size_t>(r.width);
            for (int y = r.y; y < r.y + r.height; ++y, next += rowBytes)
                std::memcpy(target->data() + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y) +
                                static_cast<std::size_t>(r.x),
                            next, rowBytes);
        }
    }
    if (!reverse.packed.empty()) Push(to, std::move(reverse));
    // The reverse step holds different content and may compress worse than the one it replaces, so
    // the limits are applied again.
    Trim();
    return true;
}

void UndoHistory::Push(std::deque<Step>& steps, Step step) {
    storedBytes_ += step.bytes();
    steps.push_back(std::move(step));
}

void UndoHistory::DropAll(std::deque<Step>& steps) {
    for (const Step& s : steps) storedBytes_ -= s.bytes();
    steps.clear();
}

// New steps are pushed at the back, so the front of undo_ is the oldest change and the front of
// redo_ the one furthest forward.
void UndoHistory::Trim() {
    while (undo_.size() > static_cast<std::size_t>(maxSteps_)) {
        storedBytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
    // Over the byte limit: the oldest steps back go first, then the furthest steps forward; the
    // newest step (back, or else forward) always stays, so the last change can be taken back.
    while (maxBytes_ > 0 && storedBytes_ > maxBytes_) {
        // With three steps back and two forward, the two oldest back go first, then both forward
        // ones, and the last step back stays even if it alone exceeds the limit. With no step
        // back, one forward step is kept instead.
        if (undo_.size() > 1) {
            storedBytes_ -= undo_.front().bytes();
            undo_.pop_front();
        } else if (redo_.size() > (undo_.empty() ? 1u : 0u)) {
            storedBytes_ -= redo_.front().bytes();
            redo_.pop_front();
        } else {
            break;
        }
    }
}

}  // namespace chromble::canvas
