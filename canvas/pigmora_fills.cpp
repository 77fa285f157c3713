// Pigmora's region fills and lock areas: the canvas's buffers and settings handed to the
// region primitives, with what they refuse written to the log.

#include "canvas/pigmora.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace chromble {

using canvas::FillResult;
using canvas::RegionOperation;

// Built anew for each RunRegion call, so a change of colour or threshold applies from the next
// fill.
canvas::FillSettings Pigmora::FillSettingsNow() const { return {paintColor, paintThreshold, canDrawOnBlack}; }

// Shared path of the region operations below. The returned rectangle bounds what changed; PaintAt
// hands it to NotePainted, and it is empty when the mask check stops the call.
engine::PixelRect Pigmora::RunRegion(RegionOperation operation, std::int32_t x, std::int32_t y) {
    if (canvas::ReadsMask(operation) && maskPixels_.size() != pixels_.size()) {
        // Asked for on a canvas set up without a mask layer; said once, not at every tap.
        if (!missingMaskLogged_)
            engine::log::error("Pigmora: ", canvas::to_string(operation), " needs the mask layer, which canvas '",
                               object().name(), "' does not have; nothing changed");
        // One flag serves all operations: after the first message, a different mask operation is
        // turned away silently too.
        missingMaskLogged_ = true;
        // Leaves before pictureEdits_ and knownFill_ are touched, so a fill remembered earlier
        // still counts.
        return {};
    }
    const canvas::FillBuffers buffers{View(), {maskPixels_.data(), texWidth_, texHeight_}, &lockMaskPixels_};
    const FillResult result = regionFill_.Run(operation, buffers, x, y, FillSettingsNow());
    ++pictureEdits_;  // the lock mask at least may have been written
    knownFill_ = {};
    // Lets RefillChangesNothing skip a held press. After a fill seeded at (10, 10), a move to (12,
    // 10) does nothing if the lock mask byte there is non-zero and colour, operation and edit
    // count still match. PaintAt swaps kUnconfirmed for the current pictureEdits_ after
    // NotePainted.
    if (result == FillResult::Filled && operation == RegionOperation::FloodFillMaskOnly)
        knownFill_ = {true, false, operation, paintColor, KnownFill::kUnconfirmed};
    if (result == FillResult::SeedOutOfRange)
        engine::log::error("Pigmora: ", canvas::to_string(operation), " seed (", x, ", ", y, ") is outside the ",
                           texWidth_, "x", texHeight_, " canvas; nothing changed");
    else if (result == FillResult::BadBuffers)
        engine::log::error("Pigmora: ", canvas::to_string(operation), " refused the canvas buffers; nothing changed");
    // Reported here because the public wrappers below drop the returned rectangle.
    NoteChanged(regionFill_.changed());
    return regionFill_.changed();
}

void Pigmora::FloodFill(std::int32_t x, std::int32_t y) { RunRegion(RegionOperation::FloodFill, x, y); }
void Pigmora::FloodFillWithTreshold(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::FloodFillWithTreshold, x, y);
}
void Pigmora::FloodFillMaskOnly(std::int32_t x, std::int32_t y) { RunRegion(RegionOperation::FloodFillMaskOnly, x, y); }
void Pigmora::FloodFillMaskOnlyWithThreshold(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::FloodFillMaskOnlyWithThreshold, x, y);
}
void Pigmora::FloodFillMaskAndPixels(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::FloodFillMaskAndPixels, x, y);
}
void Pigmora::FloodFillMaskAndPixelsWithThreshold(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::FloodFillMaskAndPixelsWithThreshold, x, y);
}
void Pigmora::LockAreaFill(std::int32_t x, std::int32_t y) { RunRegion(RegionOperation::LockAreaFill, x, y); }
void Pigmora::LockAreaFillMaskOnly(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::LockAreaFillMaskOnly, x, y);
}
void Pigmora::LockMaskFillWithThreshold(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::LockMaskFillWithThreshold, x, y);
}
void Pigmora::LockAreaFillWithThresholdMaskOnly(std::int32_t x, std::int32_t y) {
    RunRegion(RegionOperation::LockAreaFillWithThresholdMaskOnly, x, y);
}

// With useLockArea on, SettleLockArea calls this at a press's first stamp, not at the press
// itself, so the two flags are read at that moment.
void Pigmora::CreateAreaLockMask(std::int32_t x, std::int32_t y) {
    RunRegion(canvas::ChooseAreaLock(useThreshold, useMaskLayerOnly), x, y);
}

// The canvas:: qualifier is needed: without it the name finds this two-argument member, and the
// three-argument call does not compile.
bool Pigmora::CompareThreshold(std::uint8_t a, std::uint8_t b) const {
    return canvas::CompareThreshold(a, b, paintThreshold);
}

}  // namespace chromble
