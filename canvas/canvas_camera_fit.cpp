#include "canvas/canvas_camera_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"

namespace chromble {

void CanvasCameraFit::describe(engine::ClassBuilder<CanvasCameraFit>& c) {
    c.field("pictureWidth", &CanvasCameraFit::pictureWidth)
        .field("pictureHeight", &CanvasCameraFit::pictureHeight)
        .field("canvas", &CanvasCameraFit::canvas)
        .method("Fit", &CanvasCameraFit::Fit);
}

namespace {

// The picture h pixels high nearest the screen's middle, or nothing where it fits nowhere.
// It is tried centred up and down and against the top and the bottom of each rectangle to
// keep clear (the only heights where what it passes beside changes); at each, across the
// widest gaps between the rectangles it passes beside.
std::optional<engine::Rect> place_at_height(float width, float height, float aspect, float margin,
                                            const std::vector<engine::Rect>& keep_clear, float h) {
    const float w = h * aspect;
    if (w > width - 2.0f * margin || h > height) return std::nullopt;
    std::vector<float> ys{(height - h) * 0.5f};
    for (const engine::Rect& r : keep_clear) {
        ys.push_back(r.yMax());
        ys.push_back(r.y - h);
    }
    std::optional<engine::Rect> best;
    float best_cost = INFINITY;
    std::vector<std::pair<float, float>> blocked;
    for (float y : ys) {
        y = std::clamp(y, 0.0f, height - h);
        blocked.clear();
        for (const engine::Rect& r : keep_clear)
            if (std::min(r.yMax(), y + h) - std::max(r.y, y) > 0.0f && r.width > 0.0f) blocked.emplace_back(r.x, r.xMax());
        std::sort(blocked.begin(), blocked.end());
        float from = margin;  // the left end of the gap being looked at
        auto try_gap = [&](float to) {
            if (to - from < w) return;
            const float x = std::clamp((width - w) * 0.5f, from, to - w);
            const float dx = x + w * 0.5f - width * 0.5f, dy = y + h * 0.5f - height * 0.5f;
            if (dx * dx + dy * dy < best_cost) {
                best_cost = dx * dx + dy * dy;
                best = engine::Rect{x, y, w, h};
            }
        };
        for (const auto& [x0, x1] : blocked) {
            try_gap(std::min(x0, width - margin));
            from = std::max(from, x1);
        }
        try_gap(width - margin);
    }
    return best;
}

}  // namespace

engine::Rect PlacePicture(float width, float height, float aspect, float margin,
                          const std::vector<engine::Rect>& keepClear) {
    if (!(width > 0.0f) || !(height > 0.0f) || !(aspect > 0.0f)) return {};
    // The tallest it can be with nothing in the way; with something in the way, the tallest
    // that still fits somewhere, to well under a pixel.
    float hi = std::min(height, (width - 2.0f * margin) / aspect);
    if (!(hi > 0.0f)) return {};
    if (auto r = place_at_height(width, height, aspect, margin, keepClear, hi)) return *r;
    float lo = 0.0f;
    std::optional<engine::Rect> found;
    while (hi - lo > 0.01f) {
        const float mid = (lo + hi) * 0.5f;
        if (auto r = place_at_height(width, height, aspect, margin, keepClear, mid)) {
            lo = mid;
            found = r;
        } else {
            hi = mid;
        }
    }
    return found.value_or(engine::Rect{});
}

void CanvasCameraFit::SetKeepClear(std::vector<engine::Rect> rects, int screenWidth, int screenHeight) {
    keepClear_ = std::move(rects);
    keepClearWidth_ = screenWidth;
    keepClearHeight_ = screenHeight;
    placedValid_ = false;
}

CanvasCameraFit::Inputs CanvasCameraFit::Now(const engine::Camera& camera) const {
    const engine::SceneRenderer* renderer = world().service<engine::SceneRenderer>();
    return {world().scene_revision(),
            renderer ? renderer->screen_width() : -1,
            renderer ? renderer->screen_height() : -1,
            pictureWidth,
            pictureHeight,
            camera.orthographic_size,
            canvas ? canvas->ScaledCanvasSizeAdjust() : engine::Vec2{},
            camera.pixel_rect()};
}

void CanvasCameraFit::on_frame() {
    engine::Camera* camera = camera_.get();
    if (camera && placedValid_ && fitFor_ && *fitFor_ == Now(*camera)) return;
    Fit();
}

void CanvasCameraFit::Fit() {
    fitFor_.reset();
    engine::Camera* camera = object().get_component<engine::Camera>();
    camera_ = camera;
    if (!camera) {
        if (!warned_) engine::log::warning("CanvasCameraFit: no Camera on '", object().name(), "' to fit");
        warned_ = true;
        return;
    }
    const engine::SceneRenderer* renderer = world().service<engine::SceneRenderer>();
    if (!renderer || renderer->screen_width() <= 0 || renderer->screen_height() <= 0) return;
    if (!(pictureWidth > 0.0f) || !(pictureHeight > 0.0f)) return;

    const engine::Vec2 adjust = canvas ? canvas->ScaledCanvasSizeAdjust() : engine::Vec2{};
    const float screen_w = static_cast<float>(renderer->screen_width());
    const float screen_h = static_cast<float>(renderer->screen_height());
    const float gap = -adjust.x;  // screen pixels of the view right of the quad
    const float margin = std::max(gap, 0.0f);
    const float aspect = pictureWidth / pictureHeight;
    const bool clear = !keepClear_.empty() && keepClearWidth_ == renderer->screen_width() &&
                       keepClearHeight_ == renderer->screen_height();
    if (!placedValid_ || placed_.width != screen_w || placed_.height != screen_h || placed_.aspect != aspect ||
        placed_.margin != margin || placed_.clear != clear) {
        static const std::vector<engine::Rect> none;
        engine::Rect picture = PlacePicture(screen_w, screen_h, aspect, margin, clear ? keepClear_ : none);
        if (clear && !(picture.width > 0.0f)) picture = PlacePicture(screen_w, screen_h, aspect, margin, none);
        placed_ = {screen_w, screen_h, aspect, margin, clear, picture};
        placedValid_ = true;
    }
    // Full height where the picture and its gap fit across; on a narrower screen, as wide as
    // fits with the gap's width on both sides, centred vertically too (a screen too small for
    // any of it still gets a one-pixel view).
    engine::Rect picture = placed_.picture;
    if (!(picture.width >= 1.0f)) picture = {(screen_w - 1.0f) * 0.5f, (screen_h - 1.0f / aspect) * 0.5f, 1.0f, 1.0f / aspect};
    const float h = picture.height;
    const float w = std::max(picture.width + gap, 1.0f);
    camera->set_pixel_rect({picture.x, picture.y, w, h});

    if (!based_) {
        based_ = true;
        basePosition_ = object().position();
        baseWidthPerHeight_ = w / h;
        baseHeight_ = h;
        ++fits_;
        fitFor_ = Now(*camera);
        return;
    }
    // The quad keeps the world size it was built with; the view's left edge (and bottom edge,
    // when the quad was moved up) must stay on it as the window's shape changes.
    const float size = camera->orthographic_size;
    engine::Vec3 p = basePosition_;
    p.x += size * (w / h - baseWidthPerHeight_);
    p.y -= 2.0f * size * adjust.y * (1.0f / h - 1.0f / baseHeight_);
    object().set_position(p);
    ++fits_;
    fitFor_ = Now(*camera);
}

}  // namespace chromble
