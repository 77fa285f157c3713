// Pigmora's line layer: the round brush's lines bound the fills, the other stamps do not.

#include "canvas/pigmora.h"
#include "engine/core/log.h"

namespace chromble {

canvas::LineLayer* Pigmora::Lines() {
    if (!fillsWithinLines || linesUnknown_ || !ready_ || texWidth_ <= 0 || texHeight_ <= 0) return nullptr;
    // Made on first use: the workspace turns the setting on after set-up. Lines drawn before
    // that are not known, which only matters to a canvas that switches it on mid-picture.
    if (!lines_.fits(texWidth_, texHeight_)) lines_.reset(texWidth_, texHeight_);
    return &lines_;
}

void Pigmora::MarkLines(std::int32_t x, std::int32_t y, bool line, bool withEdge) {
    canvas::LineLayer* lines = Lines();
    if (!lines) return;
    std::optional<canvas::ConstPixelView> lock = StampLock();
    if (!lock) return;
    lines->mark_disc(brushSize, x, y, line ? 1 : 0, *lock);
    if (withEdge) lines->mark_edge(circleBrush_.edge(), x, y, line ? 1 : 0, *lock);
}

void Pigmora::LinesFromPicture() {
    linesUnknown_ = true;
    lines_.reset(texWidth_, texHeight_);  // nothing held until the page is cleared
    undoLines_.clear();
}

engine::PixelRect Pigmora::FillWithinLines(std::int32_t x, std::int32_t y) {
    canvas::LineLayer* lines = Lines();
    if (!lines || !OnCanvas(x, y)) return {};
    const canvas::RegionOperation chosen = canvas::ChooseFill(useThreshold, useMaskLayerOnly, useMaskLayerAndPixels);
    const bool withMask = canvas::ReadsMask(chosen) && maskPixels_.size() == pixels_.size();
    const std::uint8_t* base = withMask ? maskPixels_.data() : nullptr;
    const canvas::ConstPixelView bounds = lines->bounds(base);
    const bool onLine = lines->is_line(x, y) || (base && base[4 * (static_cast<std::size_t>(texWidth_) * y + x) + 3] != 0);
    const canvas::FillSettings settings = FillSettingsNow();
    canvas::FillResult result;
    if (!onLine) {
        result = regionFill_.FloodFillWithinBounds(View(), bounds, lockMaskPixels_, x, y, settings);
    } else if (useThreshold) {
        // A tap on a line (the child's or the outline's) recolours that line, by its colour.
        result = regionFill_.FloodFillMaskAndPixelsWithThreshold(View(), bounds, lockMaskPixels_, x, y, settings);
    } else {
        result = regionFill_.FloodFillMaskAndPixels(View(), bounds, lockMaskPixels_, x, y, settings);
    }
    ++pictureEdits_;  // the lock mask at least may have been written
    knownFill_ = {};
    if (!onLine && result == canvas::FillResult::Filled)
        knownFill_ = {true, true, chosen, paintColor, KnownFill::kUnconfirmed};
    if (result == canvas::FillResult::BadBuffers)
        engine::log::error("Pigmora: the fill within lines refused the canvas buffers; nothing changed");
    return regionFill_.changed();
}

}  // namespace chromble
