// Pigmora's per-frame step: the mouse and the touches become paint operations by draw mode,
// successive positions are joined into lines, and the buffer is uploaded once at the end.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas/draw_point.h"
#include "canvas/fill_seed.h"
#include "canvas/line_walker.h"
#include "canvas/pigmora.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace chromble {

using engine::Vec2;

namespace {

// Two canvas positions are the same when they are closer than 1e-5 pixels.
bool same_position(Vec2 a, Vec2 b) { return (a - b).sqrMagnitude() < 1e-10f; }

}  // namespace

void Pigmora::on_frame() {
    if (!ready_) return;
    bool touching = false;
    const engine::Input* input = world().service<engine::Input>();
    if (input && touchesAsTouches) {
        touching = input->touch_count() > 0;
        // A mouse press that begins while a finger is down is the platform's copy of that
        // finger, which paints as a touch: the copy paints nothing until it is released.
        if (input->mouse_button_down(0)) mouseFromTouch_ = touching;
    }
    if (enableMouse && !mouseFromTouch_) MousePaint();
    if (enableTouch || touching) TouchPaint();
    if (input && touchesAsTouches && !input->mouse_button(0)) mouseFromTouch_ = false;
    UpdateTexture();
    // The press's step is recorded once nothing is held down, so that the next press paints at
    // once instead of first comparing and packing what this one changed.
    if (pendingStep_ && input && !input->mouse_button(0) && input->touch_count() == 0) CommitStep();
}

std::optional<Vec2> Pigmora::CastPointer(Vec2 screen) {
    engine::Camera* camera = paintCamera_.get();
    const engine::Physics* physics = world().service<engine::Physics>();
    if (!camera || !physics) return std::nullopt;
    std::optional<engine::RaycastHit> found =
        physics->raycast(camera->screen_point_to_ray(screen), std::numeric_limits<float>::infinity(), paintLayerMask);
    if (!found) return std::nullopt;
    hit_ = *found;
    return Vec2{hit_.texture_coord.x * static_cast<float>(texWidth_),
                hit_.texture_coord.y * static_cast<float>(texHeight_)};
}

bool Pigmora::OnCanvas(std::int32_t x, std::int32_t y) const {
    return x >= 0 && x < texWidth_ && y >= 0 && y < texHeight_;
}

void Pigmora::TakeUndoCopy() {
    // No copy exists when undo was switched on after set-up; then there is nothing to keep.
    if (!undoEnabled || undoPixels_.size() != pixels_.size()) return;
    RecordUndoStep();  // what the last press (or clear) changed
    RefreshUndoCopy();
    pendingStep_ = HasHistory();
}

void Pigmora::CommitStep() {
    if (!pendingStep_ || undoPixels_.size() != pixels_.size()) return;
    RecordUndoStep();
    RefreshUndoCopy();
}

engine::PixelRect Pigmora::SinceUndoCopy() const {
    // Painting not yet uploaded counts too; painting that did not say where may be anywhere.
    if (textureNeedsUpdate && !pendingUpload_.known) return {0, 0, texWidth_, texHeight_};
    return sinceCopy_.united(pendingUpload_.rect);
}

namespace {

// dst = src inside r, for two pictures of `width` pixels a row and `bytes` bytes a pixel.
void copy_rect(std::vector<std::uint8_t>& dst, const std::vector<std::uint8_t>& src, int width, int bytes,
               engine::PixelRect r) {
    const std::size_t stride = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(width);
    const std::size_t at = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(r.x0);
    const std::size_t count = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(r.width());
    for (int y = r.y0; y < r.y1; ++y)
        std::memcpy(dst.data() + stride * static_cast<std::size_t>(y) + at,
                    src.data() + stride * static_cast<std::size_t>(y) + at, count);
}

}  // namespace

void Pigmora::RefreshUndoCopy() {
    if (undoPixels_.size() != pixels_.size()) return;
    const engine::PixelRect all{0, 0, texWidth_, texHeight_};
    const engine::PixelRect r = SinceUndoCopy().intersected(all);
    sinceCopy_ = {};
    if (!r.empty()) copy_rect(undoPixels_, pixels_, texWidth_, 4, r);
    canvas::LineLayer* lines = Lines();
    if (!lines) return;
    const std::vector<std::uint8_t>& marks = lines->marks();
    const engine::PixelRect changed = lines->changes().intersected(all);
    lines->forget_changes();
    if (marks.empty()) undoLines_.clear();
    else if (undoLines_.size() != marks.size()) undoLines_ = marks;  // the first lines: no copy to bring up to date
    else if (!changed.empty()) copy_rect(undoLines_, marks, texWidth_, 1, changed);
}

void Pigmora::RecordUndoStep() {
    pendingStep_ = false;
    if (!HasHistory() || undoPixels_.size() != pixels_.size()) return;
    history_.SetLimits(undoSteps, kUndoHistoryBytes);
    canvas::LineLayer* lines = Lines();
    // The first lines were drawn since the undo copy: before them there were none.
    if (lines && !lines->marks().empty() && undoLines_.size() != lines->marks().size())
        undoLines_.assign(lines->marks().size(), 0);
    // Pixels and marks can differ from the undo copy only where either changed since it was taken.
    const engine::PixelRect area = lines ? SinceUndoCopy().united(lines->changes()) : SinceUndoCopy();
    history_.Record(undoPixels_, pixels_, texWidth_, texHeight_, area, lines ? &undoLines_ : nullptr,
                    lines ? &lines->marks() : nullptr);
}

void Pigmora::LockAreaAt(Vec2 position) {
    const std::int32_t x = canvas::truncate_to_pixel(position.x);
    const std::int32_t y = canvas::truncate_to_pixel(position.y);
    // A hit on the quad's right or top edge lands one past the last pixel: no area there.
    lockPending_.reset();
    if (!OnCanvas(x, y)) return;
    // Only the round brush and the pattern read the area, so it waits for their first stamp: a
    // fill tap or a shape needs no second region search. The brushes stamp in the press's own
    // frame, on the picture the press found.
    lockPending_ = canvas::SeedPoint{x, y};
}

void Pigmora::SettleLockArea() {
    if (!lockPending_) return;
    const canvas::SeedPoint at = *lockPending_;
    lockPending_.reset();
    CreateAreaLockMask(at.x, at.y);
}

bool Pigmora::RefillChangesNothing(bool withinLines, canvas::RegionOperation chosen, std::int32_t x,
                                   std::int32_t y) const {
    const KnownFill& known = knownFill_;
    if (!known.valid || known.edits != pictureEdits_ || known.withinLines != withinLines || known.chosen != chosen ||
        known.colour != paintColor || !OnCanvas(x, y) || lockMaskPixels_.size() != pixels_.size())
        return false;
    return lockMaskPixels_[4 * (static_cast<std::size_t>(texWidth_) * static_cast<std::size_t>(y) +
                                static_cast<std::size_t>(x))] != 0;
}

void Pigmora::PaintAt(Vec2 position, bool fill) {
    const std::int32_t x = canvas::truncate_to_pixel(position.x);
    const std::int32_t y = canvas::truncate_to_pixel(position.y);
    switch (drawMode) {
        case DrawMode::Default: DrawCircle(x, y); break;
        case DrawMode::CustomBrush:
            if (shapeSpacing > 0.0f && trail_) SpacedShapes(position);
            else DrawCustomBrush(x, y);
            break;
        case DrawMode::FloodFill:
            // Only what the fill changed goes up and is redrawn: nothing for a held press on an
            // area that has the colour already, or a refused seed.
            if (fill && OnCanvas(x, y)) {
                const canvas::RegionOperation fillOp = canvas::ChooseFill(useThreshold, useMaskLayerOnly, useMaskLayerAndPixels);
                std::optional<canvas::SeedPoint> seed = canvas::SeedPoint{x, y};
                if (fillReach > 0 && canvas::ReadsMask(fillOp) && maskPixels_.size() == pixels_.size())
                    seed = canvas::nearest_clear_seed({maskPixels_.data(), texWidth_, texHeight_}, x, y, fillReach);
                const bool withinLines = fillsWithinLines && !linesUnknown_;
                engine::PixelRect filled;
                if (seed && RefillChangesNothing(withinLines, fillOp, seed->x, seed->y)) filled = {};
                else if (seed && withinLines) filled = FillWithinLines(seed->x, seed->y);
                else if (seed) filled = RunRegion(fillOp, seed->x, seed->y);
                NotePainted(filled, paintColor.a != 255);
                if (knownFill_.valid && knownFill_.edits == KnownFill::kUnconfirmed) knownFill_.edits = pictureEdits_;
            } else {
                NotePainted({}, false);  // a held press that fills nothing uploads nothing
            }
            break;
        case DrawMode::Pattern: DrawPatternCircle(x, y); break;
    }
}

void Pigmora::SpacedShapes(Vec2 position) {
    ShapeTrail& trail = *trail_;
    if (!trail.started) {
        trail = {position, true};
        DrawCustomBrush(canvas::truncate_to_pixel(position.x), canvas::truncate_to_pixel(position.y));
        return;
    }
    const float step = shapeSpacing * static_cast<float>(std::max(1, customBrushWidth()));
    for (float left = engine::distance(trail.last, position); left >= step; left -= step) {
        trail.last = trail.last + (position - trail.last) * (step / left);
        DrawCustomBrush(canvas::truncate_to_pixel(trail.last.x), canvas::truncate_to_pixel(trail.last.y));
    }
}

void Pigmora::JoinLine(Vec2 from, Vec2 to) {
    switch (drawMode) {
        case DrawMode::Default: DrawLine(from, to); break;
        case DrawMode::CustomBrush:
            if (shapeSpacing > 0.0f && trail_) SpacedShapes(to);
            else DrawLineWithBrush(from, to);
            break;
        case DrawMode::Pattern: DrawLineWithPattern(from, to); break;
        case DrawMode::FloodFill: break;
    }
}

// ---- Mouse ----------------------------------------------------------------------------

void Pigmora::MousePaint() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input || !ready_) return;

    if (input->key_down('u')) DoUndo();
    if (input->pointer_consumed(engine::Input::mouse_pointer)) return;  // a press on the UI

    const bool pressed = input->mouse_button_down(0);
    trail_ = &shapeTrails_[kMaxFingers];
    if (pressed) {
        trail_->started = false;
        TakeUndoCopy();  // the stroke's only undo copy, before it paints anything
        if (useLockArea) {
            std::optional<Vec2> at = CastPointer(input->mouse_position());
            if (!at) return;
            LockAreaAt(*at);
        }
    }

    if (input->mouse_button(0)) {
        std::optional<Vec2> at = CastPointer(input->mouse_position());
        if (!at) {
            wentOutside_ = true;
            return;
        }
        pixelUVOld_ = pixelUV_;
        pixelUV_ = *at;
        if (wentOutside_) {  // back from outside: no line across the gap
            pixelUVOld_ = pixelUV_;
            wentOutside_ = false;
        }
        // Every press fills, also on the spot of the last one (another colour, after an undo);
        // a held pointer fills again only where it moved to.
        PaintAt(pixelUV_, pressed || !same_position(pixelUVOld_, pixelUV_));
        textureNeedsUpdate = true;
    }

    if (pressed) {
        // A new stroke never joins the end of the previous one.
        if (!CastPointer(input->mouse_position())) return;
        pixelUVOld_ = pixelUV_;
    }

    if (connectBrushStokes && engine::distance(pixelUV_, pixelUVOld_) > static_cast<float>(brushSize)) {
        JoinLine(pixelUVOld_, pixelUV_);
        textureNeedsUpdate = true;
        pixelUVOld_ = pixelUV_;
    }
}

// ---- Touches --------------------------------------------------------------------------

void Pigmora::TouchPaint() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input || !ready_) return;

    const int present = input->touch_count();
    if (engine::Object* hint = hintTexture.get())
        for (int i = 0; i < present; ++i) hint->set_active(false);

    for (int i = 0; i < input->touch_count(); ++i) {
        touch_ = input->touch(i);
        const int id = touch_.finger_id;
        if (id < 0 || id >= kMaxFingers || input->pointer_consumed(id)) continue;
        Vec2& current = pixelUVs_[static_cast<std::size_t>(id)];
        Vec2& previous = pixelUVOlds_[static_cast<std::size_t>(id)];
        const bool began = touch_.phase == engine::TouchPhase::Began;
        trail_ = &shapeTrails_[static_cast<std::size_t>(id)];
        if (began) trail_->started = false;

        if (began) {
            TakeUndoCopy();  // per new finger: the last finger down wins
            if (useLockArea) {
                std::optional<Vec2> at = CastPointer(touch_.position);
                if (!at) {
                    wentOutside_ = true;
                    return;  // the remaining touches wait for the next frame
                }
                current = *at;
                if (wentOutside_) {
                    previous = current;
                    wentOutside_ = false;
                }
                LockAreaAt(current);
            }
        }

        if (began || touch_.phase == engine::TouchPhase::Moved) {
            if (std::optional<Vec2> at = CastPointer(touch_.position)) {
                previous = current;
                current = *at;
                PaintAt(current, true);
                textureNeedsUpdate = true;
            }
        }

        if (began) previous = current;

        // A finger that left the canvas kept its last position there, so its return is joined.
        if (connectBrushStokes && engine::distance(current, previous) > static_cast<float>(brushSize)) {
            JoinLine(previous, current);
            textureNeedsUpdate = true;
            previous = current;
        }
    }
}

// ---- The circle brush and single pixels -----------------------------------------------

std::optional<canvas::ConstPixelView> Pigmora::StampLock() {
    if (!useLockArea) return canvas::ConstPixelView{};
    SettleLockArea();
    if (lockMaskPixels_.size() != pixels_.size()) return std::nullopt;
    return canvas::ConstPixelView{lockMaskPixels_.data(), texWidth_, texHeight_};
}

void Pigmora::DrawCircle(std::int32_t x, std::int32_t y) {
    std::optional<canvas::ConstPixelView> lock = StampLock();
    if (!lock) return;  // lock area on, but none computed yet: nothing is inside
    circleBrush_.stamp(View(), x, y, {brushSize, paintColor, useAdditiveColors, brushAlphaStrength, smoothBrushEdges},
                       *lock);
    if (fillsWithinLines) MarkLines(x, y, paintColor != clearColor, smoothBrushEdges);
    // Blending moves alpha toward an opaque colour or leaves it; only overwriting with a
    // translucent colour lowers it.
    NotePainted(StampRect(x, y), !useAdditiveColors && paintColor.a != 255);
}

engine::PixelRect Pigmora::StampRect(std::int32_t x, std::int32_t y) const {
    const std::int64_t r = std::max<std::int64_t>(brushSize, 0);
    auto clamp = [](std::int64_t v, std::int64_t hi) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, hi)); };
    return {clamp(x - r, texWidth_), clamp(y - r, texHeight_), clamp(std::int64_t{x} + r + 1, texWidth_),
            clamp(std::int64_t{y} + r + 1, texHeight_)};
}

void Pigmora::DrawLine(Vec2 start, Vec2 end) {
    canvas::walk_line(start, end, brushSize, [this](int x, int y) { DrawCircle(x, y); });
}

void Pigmora::DrawPoint(std::int32_t x, std::int32_t y) {
    canvas::draw_point(View(), x, y, paintColor);
    NoteAllChanged();
}

void Pigmora::DrawPoint(std::int32_t pixel) {
    canvas::draw_point(View(), static_cast<std::ptrdiff_t>(pixel), paintColor);
    NoteAllChanged();
}

void Pigmora::UpdateTexture() {
    if (!textureNeedsUpdate) return;
    textureNeedsUpdate = false;
    const PendingUpload pending = pendingUpload_;
    // A held fill that changed nothing is no new work for whoever keeps the picture.
    if (!pending.known || !pending.rect.empty()) ++pictureRevision_;
    pendingUpload_ = {};
    if (pending.known) NoteChanged(pending.rect);
    else NoteAllChanged();
    if (!pending.known) {
        if (!tex_) return;
        const auto alpha = pending.known && !pending.alpha_may_drop ? engine::AlphaChange::kept : engine::AlphaChange::may_lower;
        if (tex_->load_raw_texture_data(pixels_, alpha)) tex_->apply();
        return;
    }
    if (pending.rect.empty() || !tex_) return;
    // Only the stamped rows and columns go up, so the renderer redraws only them as well.
    const auto alpha = pending.alpha_may_drop ? engine::AlphaChange::may_lower : engine::AlphaChange::kept;
    if (tex_->load_raw_texture_rect(pixels_, pending.rect, alpha)) tex_->apply();
}

void Pigmora::Upload(const std::vector<std::uint8_t>& bytes) {
    pendingUpload_ = {};  // the whole picture goes up: nothing is left pending
    NoteAllChanged();
    ++pictureRevision_;
    if (!tex_) return;
    if (tex_->load_raw_texture_data(bytes)) tex_->apply();
}

}  // namespace chromble
