#pragma once
// Pigmora: the pixel canvas a child paints on.
//
// The picture is one flat byte buffer, `pixels`: texWidth * texHeight * 4 bytes, R, G, B, A per
// pixel, pixel (x, y) at byte 4 * (texWidth * y + x), row 0 at the bottom. It is the canvas
// texture's own raw layout, so painting is plain byte writes and showing it is one bulk upload
// per frame (UpdateTexture). Side buffers of the same size: the mask layer (the outline or the
// paper), the clearing picture, the undo copy and the lock mask. With undoSteps above 1 the undo
// copy is the start of a history: each press's changes become a step of compressed tiles
// (UndoHistory) that DoUndo and DoRedo walk through.
//
// Set-up happens when the canvas object is created (on_create: mask picture, size, quad,
// texture, buffers, brush shape); on its first frame it registers itself with the app state.
// Every frame it reads the mouse and touches, casts a ray through its camera onto its quad
// and paints by `drawMode`. The workspace steers it by writing the public settings and blocks
// painting by switching the object's MeshCollider off.
//
// Scene object: a Pigmora, a MeshFilter and a MeshRenderer (shader "Canvas" for a mask layer),
// on a layer that `paintLayerMask` holds. The quad and its MeshCollider are built at set-up.
//
// Every method runs on the main thread, between or inside frames. Nothing here throws; faults
// are log lines and leave the picture as it was.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/canvas_tools.h"
#include "canvas/circle_brush.h"
#include "canvas/draw_mode.h"
#include "canvas/fill_seed.h"
#include "canvas/line_layer.h"
#include "canvas/pattern_stamp.h"
#include "canvas/pixel_view.h"
#include "canvas/region_fill.h"
#include "canvas/shape_brush.h"
#include "canvas/undo_history.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"

namespace chromble {

class Pigmora : public CanvasTools {
public:
    static constexpr const char* class_name = "Pigmora";
    // Fields by their names below; methods: ChangeNailTexture, ReadCurrentCustomBrush,
    // ReadCurrentCustomPattern, DoUndo, DoRedo, ClearImage, ClearImageWithImage, SetBrushSize
    // (int), SmallerBrush, LargerBrush, SetDrawModeBrush, SetDrawModeShapes, SetDrawModeFill,
    // SetDrawModePattern, NextBrushShape, NextPattern, HideUI, ShowUI.
    static void describe(engine::ClassBuilder<Pigmora>& c);

    static constexpr float BASE_WIDTH = 800.0f;   // not read by the canvas
    static constexpr float BASE_HEIGHT = 480.0f;  // not read by the canvas
    static constexpr int kMaxFingers = 20;        // touch finger ids 0..19 are tracked

    // ---- Settings (authored on the scene object, written by the workspace) -------------
    bool enableMouse = true;           // handle the mouse each frame
    bool enableTouch = false;          // handle touches each frame
    // With the mouse on: where the platform reports touches, each finger paints on its own
    // (as enableTouch) and the mouse the platform emulates from a touch is not a second pointer.
    bool touchesAsTouches = false;
    // A tap-to-fill whose pixel the outline layer covers fills the nearest clear pixel's area
    // within this many pixels instead (0: where it lands; see fill_seed.h).
    std::int32_t fillReach = 0;
    // Brush shapes dragged across the page: 0 stamps them continuously; above 0 they fall in a
    // row of separate shapes this many shape widths apart, measured along the finger's path.
    float shapeSpacing = 0.0f;
    std::uint32_t paintLayerMask = 0;  // layers the pointer ray may hit (bit n = layer n)
    bool createCanvasMesh = true;      // build the quad at set-up instead of using the object's mesh
    bool connectBrushStokes = true;    // join successive pointer positions with lines
    engine::Color32 paintColor{255, 0, 0, 255};
    float resolutionScaler = 1.0f;    // canvas size scale without a mask; read-back divisor
    std::int32_t brushSize = 0;       // circle radius in pixels; also the joining distance
    std::int32_t brushSizeMin = 1;    // SmallerBrush and LargerBrush keep brushSize within these
    std::int32_t brushSizeMax = 64;
    bool useAdditiveColors = true;    // brushes blend toward the colour instead of overwriting
    // The round brush's edge is smooth: the ring just outside its disc mixes the colour into what
    // is there by coverage and never lowers alpha (DiscEdge). Off: the hard edge of whole pixels.
    bool smoothBrushEdges = false;
    float brushAlphaStrength = 0.5f;  // blend strength of the brushes
    DrawMode drawMode = DrawMode::Default;
    bool useLockArea = false;                     // a press computes a lock area that confines the brushes
    bool useMaskLayerOnly = false;                // region searches read the mask layer
    // Fills are bounded by the mask layer and by what the child painted, both (FloodFillMaskAndPixels);
    // takes precedence over useMaskLayerOnly for fills, while the lock area still follows it.
    bool useMaskLayerAndPixels = false;
    bool useThreshold = false;                    // region searches match within paintThreshold
    std::uint8_t paintThreshold = 128;            // per-channel tolerance of threshold searches
    // Fills recolour the whole area the child sees as one: bounded by the mask layer (when the
    // chosen fill reads it) and by the lines drawn with the round brush, not by patterns, shape
    // stamps or earlier fills; a tap on a line recolours that line (see line_layer.h). A stroke
    // in clearColor paints the page back, no line. Off: fills go by colour alone.
    bool fillsWithinLines = false;
    bool canDrawOnBlack = true;                   // fills may begin on opaque black
    engine::Vec2 canvasSizeAdjust{-32.0f, 0.0f};  // screen pixels; scaled once at set-up
    std::string targetTexture = "_MainTex";       // material slot that receives the canvas texture
    engine::FilterMode filterMode = engine::FilterMode::Point;
    engine::Color32 clearColor{255, 255, 255, 255};
    bool useMaskImage = false;                    // maskTex is the mask layer and gives the canvas size
    engine::AssetPtr<engine::Texture2D> maskTex;  // replaced at creation by the loaded picture
    bool useCustomBrushes = true;                 // not read here
    std::vector<engine::AssetPtr<engine::Texture2D>> customBrushes;
    bool useCustomBrushAlpha = true;  // additive shape stamps blend by the texel's alpha
    std::int32_t selectedBrush = 0;   // index into customBrushes
    std::vector<engine::AssetPtr<engine::Texture2D>> customPatterns;
    std::int32_t selectedPattern = 0;                 // index into customPatterns
    bool undoEnabled = false;                         // keep the undo copy
    // Steps DoUndo can take back. 1: the single undo copy, restored as often as asked, no
    // redo. More: a history with redo, within kUndoHistoryBytes.
    std::int32_t undoSteps = 1;
    bool textureNeedsUpdate = false;                  // pixels changed since the last upload
    bool useNewUI = false;                            // cleared at creation; not otherwise read
    engine::Ref<engine::Object> hintTexture;          // hidden by every touch on the screen
    engine::Ref<engine::SpriteRenderer> nailTexture;  // shows the canvas texture once set up

    // ---- Set-up (pigmora_setup.cpp) ----------------------------------------------------
    // Sizes and builds the canvas; run by the creation handler. Logs each set-up problem and
    // goes on; a canvas whose texture cannot be made stays unusable (ready() is false).
    void InitializeEverything();
    // Builds the quad that fills the paint camera's view (less canvasSizeAdjust) and gives the
    // object a MeshCollider on it. Logs an error and builds nothing without a MeshFilter.
    void CreateFullScreenQuad();
    // Fills tex and clearPixels from the picture already in the material's targetTexture slot.
    void ReadClearingImage();
    // Fills maskPixels from maskTex, texel by texel; where they are its very bytes, the mask
    // slot then shows maskPixels instead of a decoded copy of maskTex.
    void ReadMaskImage();
    // Shows the material's main texture in nailTexture (skipped when either is missing).
    void ChangeNailTexture();
    // Reads customBrushes[selectedBrush], tinted with the app state's current colour. A bad
    // index, a missing texture or a missing colour is logged and changes nothing.
    void ReadCurrentCustomBrush();

    // The app state's tool operations (CanvasTools).
    void ApplyPaintColor(engine::Color32 color) override;
    void ApplyBrushShape(std::int32_t shape) override;
    void ApplyBrushSize(std::int32_t size) override;
    // Reads customPatterns[selectedPattern]; logs "Problem: No custom patterns assigned on
    // <object name>" and changes nothing when there is none.
    void ReadCurrentCustomPattern();

    // ---- Per-frame painting (pigmora_input.cpp) ----------------------------------------
    // Mouse button 0 (and key "u" for undo): press, hold and joining by drawMode. A stroke
    // that leaves the canvas and comes back is not joined across the gap.
    void MousePaint();
    // Each touch by finger id (0..19): its own stroke; a finger that comes back is joined.
    void TouchPaint();
    // One circle brush stamp centred on canvas pixel (x, y); clipped to the canvas, confined
    // to the lock area while useLockArea is on.
    void DrawCircle(std::int32_t x, std::int32_t y);
    // Circle stamps along the line from start to end (canvas pixels), every brushSize / 2 + 1
    // points.
    void DrawLine(engine::Vec2 start, engine::Vec2 end);
    // Overwrites pixel (x, y) with paintColor; off-canvas coordinates write nothing.
    void DrawPoint(std::int32_t x, std::int32_t y);
    // Overwrites the four bytes from byte index `pixel`; an index outside pixels writes nothing.
    void DrawPoint(std::int32_t pixel);
    // Uploads pixels to tex when textureNeedsUpdate is set, and clears it.
    void UpdateTexture();

    // ---- Brush shapes and patterns (pigmora_stamps.cpp) --------------------------------
    // The brush shape centred on canvas pixel (px, py), slid inward to stay whole (never on
    // row 0, clipped only when larger than the canvas); ignores the lock area.
    void DrawCustomBrush(std::int32_t px, std::int32_t py);
    void DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end);
    // A disc of radius brushSize taking the pattern tiled from the canvas origin; confined to
    // the lock area while useLockArea is on. Paints nothing before a pattern was read.
    void DrawPatternCircle(std::int32_t x, std::int32_t y);
    void DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end);

    // ---- Region fills and lock areas (pigmora_fills.cpp) -------------------------------
    // The seed must be on the canvas: anything else is logged as an error and changes nothing.
    // The mask variants log an error and change nothing when the canvas has no mask layer.
    void FloodFill(std::int32_t x, std::int32_t y);
    void FloodFillWithTreshold(std::int32_t x, std::int32_t y);
    void FloodFillMaskOnly(std::int32_t x, std::int32_t y);
    void FloodFillMaskOnlyWithThreshold(std::int32_t x, std::int32_t y);
    // Bounded by the outline and by the child's own lines: the area whose mask pixel equals the
    // seed's and whose painted colour equals the seed's (or is within paintThreshold of it).
    void FloodFillMaskAndPixels(std::int32_t x, std::int32_t y);
    void FloodFillMaskAndPixelsWithThreshold(std::int32_t x, std::int32_t y);
    void LockAreaFill(std::int32_t x, std::int32_t y);
    void LockAreaFillMaskOnly(std::int32_t x, std::int32_t y);
    void LockMaskFillWithThreshold(std::int32_t x, std::int32_t y);
    void LockAreaFillWithThresholdMaskOnly(std::int32_t x, std::int32_t y);
    // The lock-area operation chosen by useThreshold and useMaskLayerOnly.
    void CreateAreaLockMask(std::int32_t x, std::int32_t y);
    // True when a and b differ by at most paintThreshold.
    bool CompareThreshold(std::uint8_t a, std::uint8_t b) const;

    // ---- Whole picture (pigmora_picture.cpp) -------------------------------------------
    // The stored steps of the history, both ways, stay within this (the undo copy itself is
    // one canvas more).
    static constexpr std::size_t kUndoHistoryBytes = canvas::UndoHistory::kCanvasByteLimit;

    // Restores the picture from before the last press or clear; nothing without undo. With a
    // history, each call goes one step further back.
    void DoUndo();
    // Takes the last undone step again; nothing once the child has painted since, or with
    // undoSteps 1.
    void DoRedo();
    // A press has changed (or may have changed) the picture since its step was last recorded:
    // the history takes it in the first frame with nothing held down, or at the next press or
    // undo. Cheap; for showing that undo can act.
    bool HasPendingStep() const { return pendingStep_; }
    // Records that pending step now (a step taken elsewhere, a sticker's, must come after it).
    void CommitStep();
    // Takes the undo copy, then fills clearColor (or the clearing picture) and uploads.
    void ClearImage();
    // Copies the clearing picture into pixels and uploads; no undo copy. Logs a warning and
    // does nothing when the canvas has no clearing picture.
    void ClearImageWithImage();
    // A new RGBA32 texture of trunc(texWidth / resolutionScaler) x trunc(texHeight /
    // resolutionScaler): an exact copy of pixels at scale 1, otherwise the picture resampled
    // to that size by nearest texel (the texel under each target texel's centre). Null, with
    // an error logged, when that size is not a valid texture size or the canvas is not set up.
    engine::AssetPtr<engine::Texture2D> GetCanvasAsTexture();
    // Renders the paint camera now and returns a new ARGB32 texture of the size above holding
    // the screen from its bottom-left corner. A part of it beyond the screen stays
    // transparent, with a warning. Null, with an error logged, when nothing can be read.
    engine::AssetPtr<engine::Texture2D> GetScreenshot();
    // Logs newSize and sets brushSize to it, unclamped.
    void SetBrushSize(std::int32_t newSize);
    // brushSize two smaller or larger, kept within brushSizeMin..brushSizeMax.
    void SmallerBrush();
    void LargerBrush();
    void SetDrawModeBrush();    // Default
    void SetDrawModeShapes();   // CustomBrush
    void SetDrawModeFill();     // FloodFill
    void SetDrawModePattern();  // Pattern
    // Brush shape mode with the selected shape, re-read (so it takes the current colour); when
    // already in that mode, the next shape first. Nothing without shapes.
    void NextBrushShape();
    // Pattern mode likewise, with the next pattern when already in it.
    void NextPattern();
    void HideUI() {}
    void ShowUI() {}

    // ---- Keeping the picture (pigmora_picture.cpp) -------------------------------------
    // Moves on whenever the picture's pixels may have changed (each upload), so whoever keeps
    // the picture sees new work without comparing buffers.
    std::uint64_t pictureRevision() const { return pictureRevision_; }
    // Puts a kept picture back: `bytes` must be the canvas's own pixel layout and size. The
    // undo copy starts from it (undo never steps back to a blank page the child did not see),
    // and it is uploaded. False, changing nothing, before set-up or for another size.
    bool RestorePixels(std::span<const std::uint8_t> bytes);

    // ---- Internal state, read-only ---------------------------------------------------
    // True once set-up made the texture and buffers; painting waits for it.
    bool ready() const { return ready_; }
    engine::Camera* paintCamera() const { return paintCamera_.get(); }
    engine::Camera* cam() const { return cam_.get(); }
    std::int32_t texWidth() const { return texWidth_; }
    std::int32_t texHeight() const { return texHeight_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const std::vector<std::uint8_t>& maskPixels() const { return maskPixels_; }
    const std::vector<std::uint8_t>& clearPixels() const { return clearPixels_; }
    const std::vector<std::uint8_t>& undoPixels() const { return undoPixels_; }
    const canvas::UndoHistory& undoHistory() const { return history_; }
    const std::vector<std::uint8_t>& lockMaskPixels() const { return lockMaskPixels_; }
    // The line marks (see line_layer.h; empty: no line) and their undo copy, as undoPixels has
    // the picture.
    const std::vector<std::uint8_t>& lineMarks() const { return lines_.marks(); }
    const std::vector<std::uint8_t>& undoLineMarks() const { return undoLines_; }
    const engine::AssetPtr<engine::Texture2D>& tex() const { return tex_; }
    float scaleAdjust() const { return scaleAdjust_; }
    bool usingClearingImage() const { return usingClearingImage_; }
    bool wentOutside() const { return wentOutside_; }
    engine::Vec2 pixelUV() const { return pixelUV_; }
    engine::Vec2 pixelUVOld() const { return pixelUVOld_; }
    const std::vector<engine::Vec2>& pixelUVs() const { return pixelUVs_; }
    const std::vector<engine::Vec2>& pixelUVOlds() const { return pixelUVOlds_; }
    const engine::Touch& touch() const { return touch_; }
    const engine::RaycastHit& hit() const { return hit_; }
    // The selected brush shape, tinted, row by row; its size and stamp bounds.
    const std::vector<std::uint8_t>& customBrushBytes() const { return shapeBrush_.bytes(); }
    std::int32_t customBrushWidth() const { return shapeBrush_.width(); }
    std::int32_t customBrushHeight() const { return shapeBrush_.height(); }
    std::int32_t customBrushWidthHalf() const { return shapeBrush_.width_half(); }
    std::int32_t texWidthMinusCustomBrushWidth() const { return shapeBrush_.width_bound(); }
    std::int32_t texHeightMinusCustomBrushHeight() const { return shapeBrush_.height_bound(); }
    // The selected pattern, column by column, and its size.
    const std::vector<std::uint8_t>& patternBrushBytes() const { return patternStamp_.bytes(); }
    std::int32_t customPatternWidth() const { return patternStamp_.width(); }
    std::int32_t customPatternHeight() const { return patternStamp_.height(); }

    // canvasSizeAdjust as set-up leaves it (times scaleAdjust * 1.6270834), also before
    // set-up ran: the camera fit needs it before the quad is built.
    engine::Vec2 ScaledCanvasSizeAdjust() const;

public:
    // The textures drawn from the canvas buffers take copies first.
    ~Pigmora() override;

protected:
    // The creation handler: loads the mask picture chosen in the app state ("Drawings/" +
    // category + "/" + picture in colour mode, "Papers/paper" in draw mode), runs
    // InitializeEverything and reads the selected brush shape. Needs the app state and an
    // active camera; without them it logs an error and the canvas stays unusable.
    void on_create() override;
    // Registers the canvas as the app state's `pigmora` and sets the orthographic size of the
    // camera tagged "PaintCamera" to 1.0.
    void on_first_frame() override;
    // Mouse, touches, then the upload; with nothing held down, the pending step is recorded.
    void on_frame() override;

private:
    static constexpr float kSizeAdjustScale = 1.6270834f;

    // Set-up steps.
    engine::Material* CanvasMaterial() const;
    void SizeWithoutMask();  // the size from resolutionScaler and canvasSizeAdjust
    void DecideCanvasSize(engine::Material* material, bool& sized);
    bool MakeCanvasTexture(engine::Material* material, bool sized);
    void ShowMaskFromItsBuffer();

    // Per-frame helpers: the pointer ray (canvas position on a hit), painting one position by
    // draw mode, joining two positions by draw mode.
    std::optional<engine::Vec2> CastPointer(engine::Vec2 screen);
    void PaintAt(engine::Vec2 position, bool fill);
    // With shapeSpacing: a shape at the press, then one each spacing along the path to position.
    void SpacedShapes(engine::Vec2 position);
    void JoinLine(engine::Vec2 from, engine::Vec2 to);
    void TakeUndoCopy();
    // With a history: the changes since the undo copy was taken become its newest step.
    void RecordUndoStep();
    bool HasHistory() const { return undoEnabled && undoSteps > 1; }
    // Where pixels_ may differ from undoPixels_; the undo copy and the step compare only that.
    engine::PixelRect SinceUndoCopy() const;
    // undoPixels_ = pixels_ and undoLines_ = the line marks, for only what changed since the
    // last copy.
    void RefreshUndoCopy();
    void NoteChanged(engine::PixelRect rect) { sinceCopy_ = sinceCopy_.united(rect); }
    void NoteAllChanged() {
        sinceCopy_ = {0, 0, texWidth_, texHeight_};
        ++pictureEdits_;
    }
    // What a stamp or fill painted, for the upload; counted as an edit when not empty.
    void NotePainted(engine::PixelRect rect, bool lowersAlpha) {
        if (!rect.empty()) ++pictureEdits_;
        pendingUpload_.add(rect, lowersAlpha);
    }
    // Rises with every change of the pixels, the line marks or the lock mask.
    std::uint64_t pictureEdits_ = 0;
    // The last fill whose area the lock mask holds, while nothing changed since. Its area is
    // bounded by the layers alone (the outline and the child's lines), not by the colours, so
    // from any seed in it the same fill finds the same area, which has its colour whole: a
    // finger held in fill mode that moves inside it would fill again to change nothing.
    struct KnownFill {
        static constexpr std::uint64_t kUnconfirmed = ~std::uint64_t{0};
        bool valid = false;
        bool withinLines = false;  // FloodFillWithinBounds, else the mask-only fill
        canvas::RegionOperation chosen = canvas::RegionOperation::FloodFill;
        engine::Color32 colour;
        std::uint64_t edits = kUnconfirmed;  // pictureEdits_ once the fill's own paint was counted
    };
    KnownFill knownFill_;
    bool RefillChangesNothing(bool withinLines, canvas::RegionOperation chosen, std::int32_t x, std::int32_t y) const;
    engine::PixelRect sinceCopy_;
    bool pendingStep_ = false;
    bool mouseFromTouch_ = false;  // the held mouse button is a platform's copy of a touch
    // The press's lock area at `position`, made when a stamp first reads it (SettleLockArea).
    void LockAreaAt(engine::Vec2 position);
    void SettleLockArea();
    std::optional<canvas::SeedPoint> lockPending_;
    // The line layer while fillsWithinLines is on (made on first use), else null.
    canvas::LineLayer* Lines();
    // The fill of a tap at (x, y) with fillsWithinLines on; the pixels it may have changed.
    engine::PixelRect FillWithinLines(std::int32_t x, std::int32_t y);
    // Round-brush stamps mark lines, the other stamps clear them.
    void MarkLines(std::int32_t x, std::int32_t y, bool line, bool withEdge);
    // A picture put back from elsewhere brings no line marks: until the page is cleared, fills
    // on it go by its colours as they do without fillsWithinLines, and no marks are kept.
    void LinesFromPicture();
    bool linesUnknown_ = false;
    bool OnCanvas(std::int32_t x, std::int32_t y) const;

    // Region operations through the primitives, with the failures logged. Returns the pixels
    // it may have changed (canvas::RegionFill::changed), empty when none.
    engine::PixelRect RunRegion(canvas::RegionOperation operation, std::int32_t x, std::int32_t y);
    canvas::FillSettings FillSettingsNow() const;
    // The lock mask for the round stamps, the press's area made first if it waits: none while
    // useLockArea is off; nullopt when the lock area is on but no mask exists yet (the stamp
    // then paints nothing).
    std::optional<canvas::ConstPixelView> StampLock();

    canvas::PixelView View() { return {pixels_.data(), texWidth_, texHeight_}; }
    // Uploads all of bytes (the whole picture changed); the texture then matches pixels.
    void Upload(const std::vector<std::uint8_t>& bytes);

    // What the next UpdateTexture must carry: the rectangles the stamps and fills changed,
    // and whether any of it can have lowered alpha (so the renderer need not rescan it).
    // Nothing noted while textureNeedsUpdate is set means: anything may have changed.
    struct PendingUpload {
        engine::PixelRect rect;
        bool known = false;
        bool alpha_may_drop = false;
        void add(engine::PixelRect r, bool lowers_alpha) {
            rect = rect.united(r);
            known = true;
            alpha_may_drop = alpha_may_drop || lowers_alpha;
        }
    };
    // The pixels a round stamp of brushSize at (x, y) can touch.
    engine::PixelRect StampRect(std::int32_t x, std::int32_t y) const;

    engine::Ref<engine::Camera> paintCamera_;
    engine::Ref<engine::Camera> cam_;
    std::int32_t texWidth_ = 0;
    std::int32_t texHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> maskPixels_;
    std::vector<std::uint8_t> clearPixels_;
    std::vector<std::uint8_t> undoPixels_;
    std::vector<std::uint8_t> lockMaskPixels_;
    engine::AssetPtr<engine::Texture2D> tex_;  // drawn from pixels_ (Texture2D::over)
    engine::AssetPtr<engine::Texture2D> maskShown_;  // the mask slot's texture, drawn from maskPixels_
    float scaleAdjust_ = 1.0f;
    bool sizeAdjustScaled_ = false;
    bool usingClearingImage_ = false;
    bool wentOutside_ = false;
    engine::Vec2 pixelUV_;
    engine::Vec2 pixelUVOld_;
    std::vector<engine::Vec2> pixelUVs_;
    std::vector<engine::Vec2> pixelUVOlds_;
    // Where the pointer being handled stamped its last spaced shape (the mouse's is the last).
    struct ShapeTrail {
        engine::Vec2 last;
        bool started = false;
    };
    std::array<ShapeTrail, kMaxFingers + 1> shapeTrails_{};
    ShapeTrail* trail_ = nullptr;
    engine::Touch touch_;
    engine::RaycastHit hit_;
    bool ready_ = false;
    bool missingMaskLogged_ = false;
    std::uint64_t pictureRevision_ = 0;

    canvas::CircleBrush circleBrush_;
    canvas::ShapeBrush shapeBrush_;
    canvas::PatternStamp patternStamp_;
    canvas::RegionFill regionFill_;
    canvas::UndoHistory history_;
    canvas::LineLayer lines_;
    std::vector<std::uint8_t> undoLines_;  // the line marks as undoPixels_ has the picture
    PendingUpload pendingUpload_;
};

}  // namespace chromble
