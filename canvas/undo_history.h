#pragma once
// UndoHistory: the canvas's steps back and forward.
//
// A step keeps only what it changed: the 32 x 32-pixel tiles of the picture where the state
// before it and the state after it differ, as they were on the other side of the step, packed
// together and compressed with LZ4 (strokes touch a few tiles, fills write long runs of one
// colour, and both compress well). Undoing a step writes its tiles back into the picture and
// keeps what they held instead as the step to redo; redoing does the same the other way, so
// one step is stored once whichever way it was last taken.
//
//   history.Record(before, pixels, width, height);  // after a stroke or a clear
//   history.Undo(pixels);                            // back one step
//   history.Redo(pixels);                            // and forward again
//
// A second layer of one byte a pixel (the canvas's line marks) can go along: a step then keeps
// that layer's tiles too, and undo and redo restore both together.
//
// Limits: at most `max_steps` steps back, and the stored steps (both ways) at most `max_bytes`;
// the oldest steps back are dropped first. A new step drops every step forward.
//
// Engine-free but for its log and rectangle; single-threaded; not for use from two threads at once.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/math/rect.h"

namespace chromble::canvas {

class UndoHistory {
public:
    static constexpr int kTileSize = 32;  // pixels along each side of a tile
    // The canvas's limit on the stored steps: with its undo copy (one 580 x 781 picture, 1.8 MB)
    // undo holds at most 8 MB; thirty steps of strokes and fills take far less.
    static constexpr std::size_t kCanvasByteLimit = 6u << 20;

    void SetLimits(int max_steps, std::size_t max_bytes);

    // Records the step from `before` to `after`, two pictures of width x height RGBA8 pixels.
    // Nothing is recorded when they are equal (a tap that painted nothing is no step) or when
    // either has another size; then the steps forward are kept too. Returns whether a step
    // was recorded. A picture of another size than the stored steps' forgets them first.
    // layerBefore / layerAfter: the one-byte layer on both sides, or null (also when either
    // has another size than width x height): the step then keeps the picture alone.
    bool Record(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                int height, const std::vector<std::uint8_t>* layerBefore = nullptr,
                const std::vector<std::uint8_t>* layerAfter = nullptr);
    // The same, when the caller knows the pictures (and layers) can differ only inside
    // `changed` (pixels, x1 and y1 exclusive): only the tiles it touches are compared, so a small
    // change on a large picture costs what it touched. Clipped to the picture; an empty one
    // records nothing.
    bool Record(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                int height, const engine::PixelRect& changed, const std::vector<std::uint8_t>* layerBefore = nullptr,
                const std::vector<std::uint8_t>* layerAfter = nullptr);

    // Takes the newest step back (Undo) or forward (Redo) in `pixels`, which must be the
    // picture the steps were recorded on, as the last step left it. False, with nothing
    // changed, when there is no such step or `pixels` has another size. `layer`, when given
    // and of the picture's size, takes the step's layer tiles (a step without them leaves it).
    bool Undo(std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>* layer = nullptr);
    bool Redo(std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>* layer = nullptr);

    void Clear();

    std::size_t undo_count() const { return undo_.size(); }
    std::size_t redo_count() const { return redo_.size(); }
    // Steps recorded so far, ever: rises with each new step (never with undo or redo), so a
    // caller can tell whether the canvas took a step since it last looked.
    std::uint64_t recorded() const { return recorded_; }
    // Bytes held by the stored steps, both ways (compressed tiles and their tile lists).
    std::size_t stored_bytes() const { return storedBytes_; }

private:
    struct Step {
        std::vector<std::uint32_t> tiles;  // tile numbers, row by row from the bottom-left tile
        std::vector<char> packed;          // the tiles' pixels, row by row, LZ4-compressed
        std::size_t rawSize = 0;           // their size uncompressed
        bool layered = false;              // the layer's tiles follow the picture's
        std::size_t bytes() const { return packed.capacity() + tiles.capacity() * sizeof(std::uint32_t); }
    };
    struct TileRect {
        int x, y, width, height;
    };

    TileRect Tile(std::uint32_t tile) const;
    bool SameSize(const std::vector<std::uint8_t>& pixels) const;
    bool LayerFits(const std::vector<std::uint8_t>* layer) const;
    // Packs the named tiles of `pixels` (and of `layer`, when not null) into a step.
    Step Pack(const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>* layer,
              std::vector<std::uint32_t> tiles);
    // Writes `step` into `pixels` (and `layer`) and keeps what those tiles held before as a step.
    bool Apply(std::deque<Step>& from, std::deque<Step>& to, std::vector<std::uint8_t>& pixels,
               std::vector<std::uint8_t>* layer);
    void Push(std::deque<Step>& steps, Step step);
    void DropAll(std::deque<Step>& steps);
    void Trim();

    int maxSteps_ = 1;
    std::size_t maxBytes_ = 0;  // 0: no byte limit
    int width_ = 0;
    int height_ = 0;
    int tilesAcross_ = 0;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::size_t storedBytes_ = 0;
    std::uint64_t recorded_ = 0;
    std::vector<std::uint8_t> raw_;    // scratch: packed tiles uncompressed
    std::vector<std::uint8_t> other_;  // scratch: the tiles' current content while a step is applied
    // Scratch: a step compressed, before it is copied out at its size. Not zeroed, so only what
    // the compression writes is touched; a copy of the history starts without it.
    struct PackScratch {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        PackScratch() = default;
        PackScratch(const PackScratch&) {}
        PackScratch& operator=(const PackScratch&) { return *this; }
        PackScratch(PackScratch&&) noexcept = default;
        PackScratch& operator=(PackScratch&&) noexcept = default;
        char* at_least(std::size_t n);
    };
    PackScratch packed_;
};

}  // namespace chromble::canvas
