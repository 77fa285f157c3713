// Pigmora's whole-picture operations: undo and redo, clearing, reading the picture back, and
// the small setters that controls call.

#include <algorithm>
#include <cstring>

#include "canvas/line_walker.h"
#include "canvas/pigmora.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"

namespace chromble {

namespace log = engine::log;
using engine::AssetPtr;
using engine::Texture2D;

// Works in two ways. Without a step history there is one copy, so each press puts back that same
// picture. With a history, each press moves one step back and the copy is then brought level with
// the result.
void Pigmora::DoUndo() {
    // The size test also covers the memcpy below, which reads pixels_.size() bytes from the copy.
    if (!undoEnabled || undoPixels_.size() != pixels_.size() || pixels_.empty()) return;
    canvas::LineLayer* lines = Lines();
    if (!HasHistory()) {
        std::memcpy(pixels_.data(), undoPixels_.data(), pixels_.size());
        if (lines && undoLines_.size() == lines->marks().size()) {
            lines->marks() = undoLines_;
            // The marks were replaced directly through marks(), so the layer has to be told that
            // all of them may differ.
            lines->changed_all();
        } else if (lines) {
            lines->clear_all();  // the lines came after the undo copy, which has none
        }
        if (lines) lines->forget_changes();  // the marks are the copy's again
        Upload(undoPixels_);
        sinceCopy_ = {};
        return;
    }
    RecordUndoStep();  // the changes since the last press are the newest step
    if (!history_.Undo(pixels_, lines ? &lines->marks() : nullptr)) return;
    // The copy must equal the picture after a step. Otherwise the next RecordUndoStep would take
    // the undo itself for fresh painting and drop the steps to redo.
    undoPixels_ = pixels_;
    if (lines) {
        undoLines_ = lines->marks();
        lines->changed_all();
        lines->forget_changes();
    }
    Upload(pixels_);
    sinceCopy_ = {};
}

// Mirrors the history half of DoUndo. The single copy holds nothing to go forward to, so without a
// history this does nothing.
void Pigmora::DoRedo() {
    if (!HasHistory() || undoPixels_.size() != pixels_.size() || pixels_.empty()) return;
    RecordUndoStep();  // painting since the last undo drops the steps to redo
    canvas::LineLayer* lines = Lines();
    if (!history_.Redo(pixels_, lines ? &lines->marks() : nullptr)) return;
    undoPixels_ = pixels_;
    if (lines) {
        undoLines_ = lines->marks();
        lines->changed_all();
        lines->forget_changes();
    }
    Upload(pixels_);
    sinceCopy_ = {};
}

void Pigmora::ClearImage() {
    if (pixels_.empty()) return;
    // Taken before any pixel or line mark is overwritten, so that a clear can itself be undone.
    TakeUndoCopy();
    // Must come before Lines(), which returns null while this flag is set and would leave the old
    // marks in place.
    linesUnknown_ = false;
    if (canvas::LineLayer* lines = Lines()) lines->clear_all();
    if (usingClearingImage_) {
        ClearImageWithImage();
        return;
    }
    const std::uint8_t color[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], color, 4);
    Upload(pixels_);
}

// Puts back the picture that set-up found in the material's slot. clearPixels_ is filled only when
// there was one, so on other canvases the size test fails and the picture is left alone.
void Pigmora::ClearImageWithImage() {
    if (clearPixels_.size() != pixels_.size() || pixels_.empty()) {
        log::warning("Pigmora: canvas '", object().name(), "' has no clearing picture to restore");
        return;
    }
    std::memcpy(pixels_.data(), clearPixels_.data(), clearPixels_.size());
    // Repeated from ClearImage because this method is also registered to be called by name,
    // without ClearImage running first.
    linesUnknown_ = false;
    if (canvas::LineLayer* lines = Lines()) lines->clear_all();
    Upload(clearPixels_);
}

// Replaces the whole picture with RGBA bytes of exactly the canvas size, so a 4x2 canvas takes 32
// bytes. Any other length returns false and changes nothing.
bool Pigmora::RestorePixels(std::span<const std::uint8_t> bytes) {
    if (!ready_ || pixels_.empty() || bytes.size() != pixels_.size()) return false;
    std::memcpy(pixels_.data(), bytes.data(), bytes.size());
    // The steps belong to the picture just overwritten and cannot be applied to this one.
    history_.Clear();
    // The bytes do not say which pixels are brush lines, so Lines() gives null, and fills within
    // lines stay off, until the canvas is cleared.
    LinesFromPicture();
    textureNeedsUpdate = false;
    Upload(pixels_);
    // The copy becomes the restored picture too, so an undo cannot bring back the one before it.
    if (undoEnabled && undoPixels_.size() == pixels_.size()) {
        undoPixels_ = pixels_;
        sinceCopy_ = {};
    }
    return true;
}

namespace {

// trunc(size / scaler) in 32-bit floats, saturated so no scaler can make it undefined.
int read_back_size(int size, float scaler) { return canvas::truncate_to_pixel(static_cast<float>(size) / scaler); }

}  // namespace

AssetPtr<Texture2D> Pigmora::GetCanvasAsTexture() {
    if (pixels_.empty()) {
        log::error("Pigmora: canvas '", object().name(), "' is not set up; no picture to read back");
        return nullptr;
    }
    const int w = read_back_size(texWidth_, resolutionScaler);
    const int h = read_back_size(texHeight_, resolutionScaler);
    if (w == texWidth_ && h == texHeight_) return Texture2D::from_rgba(w, h, pixels_);

    AssetPtr<Texture2D> out = Texture2D::create(w, h);  // logs a bad size
    if (!out) return nullptr;
    // Nearest texel: target texel (x, y) takes the canvas pixel under its centre.
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::vector<int> columns(static_cast<std::size_t>(w));
    // The source columns are the same for every row, so they are worked out once. Shrinking 5
    // pixels to 2 gives 1.25 and 3.75, so columns 1 and 3. The min keeps the last one inside the
    // canvas.
    for (int x = 0; x < w; ++x)
        columns[static_cast<std::size_t>(x)] =
            std::min(static_cast<int>((static_cast<double>(x) + 0.5) * texWidth_ / w), texWidth_ - 1);
    std::uint8_t* to = scaled.data();
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(static_cast<int>((static_cast<double>(y) + 0.5) * texHeight_ / h), texHeight_ - 1);
        const std::uint8_t* row =
            pixels_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(texWidth_) * 4;
        for (int x = 0; x < w; ++x, to += 4)
            std::memcpy(to, row + 4 * static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]), 4);
    }
    if (!out->load_raw_texture_data(scaled)) return nullptr;
    out->apply();
    return out;
}

// Renders the paint camera, then copies the screen from (0, 0) one to one. Unlike
// GetCanvasAsTexture it does not resample: the scaler only sets how large an area is taken.
AssetPtr<Texture2D> Pigmora::GetScreenshot() {
    engine::Camera* camera = paintCamera_.get();
    const engine::SceneRenderer* renderer = world().service<engine::SceneRenderer>();
    if (!camera || !renderer) {
        log::error("Pigmora: no ", camera ? "scene renderer" : "paint camera", " to take a screenshot with");
        return nullptr;
    }
    camera->render();

    const int w = read_back_size(texWidth_, resolutionScaler);
    const int h = read_back_size(texHeight_, resolutionScaler);
    AssetPtr<Texture2D> out = Texture2D::create(w, h, engine::TextureFormat::ARGB32);  // logs a bad size
    if (!out) return nullptr;
    const engine::FrameBuffer& screen = renderer->screen();
    // Only the part the screen really has is read. For a 633x781 screenshot of a 600x900 screen
    // that is 600x781, leaving 33 columns unwritten.
    const int read_w = std::min(w, screen.width());
    const int read_h = std::min(h, screen.height());
    if (read_w <= 0 || read_h <= 0) {
        log::error("Pigmora: there is no drawn screen to take a screenshot from");
        return nullptr;
    }
    if (read_w < w || read_h < h)
        log::warning("Pigmora: the screen (", screen.width(), "x", screen.height(), ") is smaller than the ", w, "x", h,
                     " screenshot; the rest stays transparent");
    if (!out->read_pixels(screen, 0, 0, read_w, read_h, 0, 0)) return nullptr;
    out->apply();
    return out;
}

// Stores any size as given; the limits are applied only by the two stepping methods below.
void Pigmora::SetBrushSize(std::int32_t newSize) {
    log::info(newSize);
    brushSize = newSize;
}

// std::clamp is undefined when its upper bound is below its lower one, hence the max: limits of 10
// and 5 act as 10 and 10. A size of 5 with a minimum of 4 steps to 4, not 3.
void Pigmora::SmallerBrush() { SetBrushSize(std::clamp(brushSize - 2, brushSizeMin, std::max(brushSizeMin, brushSizeMax))); }
void Pigmora::LargerBrush() { SetBrushSize(std::clamp(brushSize + 2, brushSizeMin, std::max(brushSizeMin, brushSizeMax))); }

void Pigmora::SetDrawModeBrush() { drawMode = DrawMode::Default; }
void Pigmora::SetDrawModeShapes() { drawMode = DrawMode::CustomBrush; }
void Pigmora::SetDrawModeFill() { drawMode = DrawMode::FloodFill; }
void Pigmora::SetDrawModePattern() { drawMode = DrawMode::Pattern; }

// Coming from another mode, the first press only returns to the shape already selected; later
// presses advance and wrap, so with 3 shapes index 2 goes to 0. The mode must therefore be tested
// before it is set.
void Pigmora::NextBrushShape() {
    const auto count = static_cast<std::int32_t>(customBrushes.size());
    if (count == 0) return;
    if (drawMode == DrawMode::CustomBrush) selectedBrush = (selectedBrush + 1) % count;
    SetDrawModeShapes();
    // Read even when the index has not moved, since reading also tints the shape with the app's
    // current colour.
    ReadCurrentCustomBrush();
}

// Steps in the same way as NextBrushShape: the first press shows the current pattern, the next
// ones move on.
void Pigmora::NextPattern() {
    const auto count = static_cast<std::int32_t>(customPatterns.size());
    if (count == 0) return;
    if (drawMode == DrawMode::Pattern) selectedPattern = (selectedPattern + 1) % count;
    SetDrawModePattern();
    ReadCurrentCustomPattern();
}

}  // namespace chromble
