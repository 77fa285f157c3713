/*
 * Draws the world's cameras into a frame and repaints only what changed where it can. draw gathers
 * camera passes and draw items, describes each item as a Drawn record, and find_changes turns the
 * differences from the last draw into a short list of screen rectangles. paint then runs once per
 * rectangle, or once for the whole frame when the comparison cannot be used. items_ and drawing_
 * share their indices, which the comparison relies on, and drawing_ becomes drawn_ at the end.
 * render_camera and draw_whole reuse the gathering but bypass the comparison.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Values compared by their bits: a NaN that stays a NaN is no change.
template <typename T> bool same_bits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// By bits, 0.0 and -0.0 differ, which can cost a needless redraw but does not hide a change.
bool same_pass(const CameraPass& a, const CameraPass& b) {
    return same_bits(a.view.position, b.view.position) && same_bits(a.view.orthographic_size, b.view.orthographic_size) &&
           same_bits(a.view.pixel_rect, b.view.pixel_rect) && same_bits(a.view.near_clip, b.view.near_clip) &&
           same_bits(a.view.far_clip, b.view.far_clip) && a.clear_flags == b.clear_flags &&
           same_bits(a.clear_color, b.clear_color) && a.culling_mask == b.culling_mask && same_bits(a.depth, b.depth);
}

// Pictures a frame shows that are not decoded yet (the start's first frame shows several) are
// decoded side by side, largest first, on a few helper threads, instead of one after the other
// as painting comes to each. A texture decodes once, whoever asks first. Three helpers finish
// the gate's seven pictures with its largest; each one more would keep a malloc arena of its own.
void decode_side_by_side(std::vector<const Texture2D*> pending) {
    constexpr std::size_t most_helpers = 3;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Seven pictures on eight cores give min(7, 8, 4) - 1 = 3 helpers, with the calling thread as
    // the fourth worker. An empty list wraps round to a huge number here, which the size test on
    // the next line catches.
    const std::size_t helpers = std::min({pending.size(), cores, most_helpers + 1}) - 1;
    if (pending.size() < 2 || helpers == 0) return;  // painting decodes it as well
    // Starting the largest first avoids leaving one long decode to the end while the other threads
    // idle. The area is taken in 64 bits because width times height can exceed an int.
    std::sort(pending.begin(), pending.end(), [](const Texture2D* a, const Texture2D* b) {
        return std::int64_t{a->width()} * a->height() > std::int64_t{b->width()} * b->height();
    });
    std::atomic<std::size_t> next{0};
    const auto decode = [&] {
        // The shared counter hands each index to exactly one thread. raw_data is called for the
        // decoding it causes, and its result is dropped.
        for (std::size_t i = next++; i < pending.size(); i = next++) pending[i]->raw_data();
    };
    std::vector<std::thread> threads;
    // With the room reserved, emplace_back does not reallocate while threads are running. An
    // exception that left this function with unjoined threads would end the program.
    threads.reserve(helpers);
    try {
        for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(decode);
    } catch (const std::system_error&) {
        // Fewer helpers than asked for: the ones there are and this thread share the rest.
    }
    // This thread works through the list too, so everything gets decoded even if no helper could
    // start.
    decode();
    // The helpers use next and pending from this stack frame, so they must finish before it goes.
    for (std::thread& t : threads) t.join();
}

// The range is tested before the shift, because shifting by a negative count or by 32 and more is
// undefined. An item on such a layer counts as drawn by no camera.
bool draws_layer(const CameraPass& pass, int layer) {
    return layer >= 0 && layer <= 31 && (pass.culling_mask & (1u << layer)) != 0;
}

// Screen pixels that a world-space box can touch through one camera: whole pixels around it,
// one more on each side for rounding, within the camera's pixels.
PixelRect screen_box(const CameraView& view, const PixelRect& camera_pixels, Vec3 lo, Vec3 hi) {
    const double ppu = view.pixels_per_unit();
    // World positions are measured from the camera, which sits at the centre of its pixel rect.
    // With a rect 800 wide at 0, a camera at x = 0 and 10 pixels per unit, a box from -1 to 1
    // spans 390 to 410, and 389 to 411 after the widening below.
    const double cx = view.pixel_rect.x + view.pixel_rect.width * 0.5, cy = view.pixel_rect.y + view.pixel_rect.height * 0.5;
    const double x0 = cx + (static_cast<double>(lo.x) - view.position.x) * ppu;
    const double x1 = cx + (static_cast<double>(hi.x) - view.position.x) * ppu;
    const double y0 = cy + (static_cast<double>(lo.y) - view.position.y) * ppu;
    const double y1 = cy + (static_cast<double>(hi.y) - view.position.y) * ppu;
    // A box that cannot be placed counts as touching all of the camera's pixels: too much is
    // redrawn rather than too little.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return camera_pixels;
    // Converting a double outside int's range is undefined. The limit of 1e9 also leaves room for
    // the extra pixel on each side.
    auto to_int = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
    const PixelRect box{to_int(std::floor(std::min(x0, x1))) - 1, to_int(std::floor(std::min(y0, y1))) - 1,
                        to_int(std::ceil(std::max(x0, x1))) + 1, to_int(std::ceil(std::max(y0, y1))) + 1};
    return box.intersected(camera_pixels);
}

// World-space box of item's mesh.
bool world_box(const DrawItem& item, Vec3& lo, Vec3& hi) {
    const auto& vertices = item.mesh->vertices();
    if (vertices.empty()) return false;
    // Starts from the first vertex, not from zero, which would pull the world origin into every
    // box.
    lo = hi = item.position + scaled(vertices[0], item.scale);
    for (const Vec3& v : vertices) {
        const Vec3 w = item.position + scaled(v, item.scale);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return true;
}

// u = a + b * x for one axis of the mesh's vertices, when the texture is stretched plainly
// along it (uv inside 0..1, so no tiling).
struct Stretch {
    double a = 0.0, b = 0.0;
};
bool stretch_of(const Mesh& mesh, bool vertical, Stretch& out) {
    const auto& vs = mesh.vertices();
    const auto& uv = mesh.uv();
    if (vs.size() < 3 || uv.size() != vs.size()) return false;
    auto pos = [&](std::size_t i) { return static_cast<double>(vertical ? vs[i].y : vs[i].x); };
    auto tex = [&](std::size_t i) { return static_cast<double>(vertical ? uv[i].y : uv[i].x); };
    // Looks for a vertex at a different position from vertex 0, to take the slope from. Index 0
    // doubles as "none found", since the search starts at 1.
    std::size_t other = 0;
    for (std::size_t i = 1; i < vs.size(); ++i)
        if (std::fabs(pos(i) - pos(0)) > 1e-9) other = i;
    if (other == 0) return false;
    // For x from -0.5 to 0.5 and u from 0 to 1, b is 1 and a is 0.5.
    out.b = (tex(other) - tex(0)) / (pos(other) - pos(0));
    out.a = tex(0) - out.b * pos(0);
    // changed_part divides by b, so a flat texture coordinate must be refused. Written as a
    // negated comparison, the test refuses a NaN slope as well.
    if (!(std::fabs(out.b) > 1e-12)) return false;
    // Two vertices always fit a line; the others must lie on it too, or the mesh is not a plain
    // stretch.
    for (std::size_t i = 0; i < vs.size(); ++i) {
        if (std::fabs(out.a + out.b * pos(i) - tex(i)) > 1e-6) return false;
        if (tex(i) < -1e-6 || tex(i) > 1.0 + 1e-6) return false;
    }
    return true;
}

// Merged dirty rectangles beyond this many become their bounding rectangle.
constexpr std::size_t max_dirty = 8;

}  // namespace

void SceneRenderer::set_screen_size(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

// A frame handed to draw takes precedence, but an empty one leaves the answer to the size set
// beforehand.
int SceneRenderer::screen_width() const { return screen_ && !screen_->empty() ? screen_->width() : width_; }
int SceneRenderer::screen_height() const { return screen_ && !screen_->empty() ? screen_->height() : height_; }

FrameBuffer& SceneRenderer::target() {
    if (screen_) return *screen_;
    // Resized only when the size differs, so cameras rendered on demand before the first draw
    // paint into the same picture.
    if (own_screen_.width() != width_ || own_screen_.height() != height_) own_screen_.resize(width_, height_);
    return own_screen_;
}

void SceneRenderer::collect_items(World& world) {
    items_.clear();
    world.for_each<Renderer>([&](Renderer& r) {
        DrawItem item;
        // A renderer that is disabled or has nothing to draw is left out, so find_changes treats
        // it as gone and repaints the place it held.
        if (r.active_and_enabled() && r.draw_item(item)) {
            item.source = &r;
            items_.push_back(item);
        }
    });
}

// Takes a snapshot of what the comparison looks at. Mesh and texture contents are represented by
// their version numbers, so no vertices or texels are compared.
SceneRenderer::Drawn SceneRenderer::describe(const DrawItem& item) const {
    Drawn d;
    d.source = item.source;
    d.mesh = item.mesh;
    d.mesh_version = item.mesh ? item.mesh->version() : 0;
    d.material = item.material;
    if (item.material) {
        d.shader = item.material->shader();
        d.color = item.material->color();
        const std::string_view slots[2] = {main_texture_slot, mask_texture_slot};
        for (int i = 0; i < 2; ++i) {
            const AssetPtr<Texture2D> t = item.material->texture(slots[i]);
            if (!t) continue;
            // Stores a plain pointer. In the last draw's records it is compared but not followed;
            // find_changes reads a texture only through the current draw's record.
            d.slots[i] = {t.get(), t->version(), t->filter_mode(), t->wrap_mode(), t->format(), t->width(), t->height()};
        }
    }
    d.position = item.position;
    d.scale = item.scale;
    d.layer = item.layer;
    d.sorting_order = item.sorting_order;
    d.clipped = item.clipped;
    d.clip = item.clip;
    return d;
}

// Needs screen_ to be set, as draw does first. The item's clip is not applied, so a clipped item's
// bounds can be larger than what it shows. With several cameras, the result also spans the space
// between the item's places on screen.
PixelRect SceneRenderer::bounds_of(const DrawItem& item) const {
    Vec3 lo, hi;
    if (!item.mesh || !item.material || !world_box(item, lo, hi)) return {};
    PixelRect out;
    for (const CameraPass& pass : passes_)
        if (draws_layer(pass, item.layer))
            out = out.united(screen_box(pass.view, SoftwareRenderer::camera_pixels(*screen_, pass), lo, hi));
    return out;
}

PixelRect SceneRenderer::changed_part(const DrawItem& item, const Drawn& now, int slot, PixelRect changed) const {
    const Slot& s = now.slots[slot];
    Stretch across, up;
    if (!item.mesh || !stretch_of(*item.mesh, false, across) || !stretch_of(*item.mesh, true, up)) return now.bounds;
    // One texel more on each side: bilinear filtering mixes neighbours.
    const double u0 = (changed.x0 - 1.0) / s.width, u1 = (changed.x1 + 1.0) / s.width;
    const double v0 = (changed.y0 - 1.0) / s.height, v1 = (changed.y1 + 1.0) / s.height;
    // Solves u = a + b * x for x. With a = 0.5, b = 1 and a texture 256 wide, changed columns 64
    // to 128 widen to 63 and 129, so u runs from about 0.246 to 0.504 and x from about -0.254 to
    // 0.004.
    const double lx0 = (u0 - across.a) / across.b, lx1 = (u1 - across.a) / across.b;
    const double ly0 = (v0 - up.a) / up.b, ly1 = (v1 - up.a) / up.b;
    const Vec3 c0 = item.position + scaled(Vec3{static_cast<float>(lx0), static_cast<float>(ly0), 0.0f}, item.scale);
    const Vec3 c1 = item.position + scaled(Vec3{static_cast<float>(lx1), static_cast<float>(ly1), 0.0f}, item.scale);
    // A negative slope or scale swaps the corners, so they are put in order again.
    const Vec3 lo{std::min(c0.x, c1.x), std::min(c0.y, c1.y), 0.0f}, hi{std::max(c0.x, c1.x), std::max(c0.y, c1.y), 0.0f};
    PixelRect out;
    for (const CameraPass& pass : passes_)
        if (draws_layer(pass, item.layer))
            out = out.united(screen_box(pass.view, SoftwareRenderer::camera_pixels(*screen_, pass), lo, hi));
    // The added texel can reach past the edge of the mesh, where this item draws nothing.
    return out.intersected(now.bounds);
}

void SceneRenderer::add_dirty(PixelRect r) {
    if (r.empty()) return;
    // Overlapping or touching rectangles become one, until none of them meet.
    for (bool merged = true; merged;) {
        // The scan starts over after each merge, because the grown rectangle may now meet one it
        // had passed. On the same rows, adding 4..8 to a list of 0..4 and 8..12 first gives 0..8,
        // then 0..12.
        merged = false;
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            const PixelRect& d = dirty_[i];
            if (d.x0 <= r.x1 && r.x0 <= d.x1 && d.y0 <= r.y1 && r.y0 <= d.y1) {
                // d refers into dirty_, so it must be merged into r before the erase below
                // invalidates it.
                r = r.united(d);
                dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    dirty_.push_back(r);
    if (dirty_.size() > max_dirty) {
        PixelRect all;
        for (const PixelRect& d : dirty_) all = all.united(d);
        dirty_.assign(1, all);
    }
}

bool SceneRenderer::find_changes() {
    dirty_.clear();
    // Cameras are compared by their place in the list, so a changed order also forces a full
    // redraw. Returning false leaves the new records without bounds; draw's full branch fills them
    // in.
    if (passes_.size() != drawn_passes_.size()) return false;
    for (std::size_t i = 0; i < passes_.size(); ++i)
        if (!same_pass(passes_[i], drawn_passes_[i])) return false;

    // Usually the same renderers in the same order; otherwise look them up.
    bool same_list = drawing_.size() == drawn_.size();
    for (std::size_t i = 0; same_list && i < drawing_.size(); ++i) same_list = drawing_[i].source == drawn_[i].source;
    if (!same_list) {
        // Rebuilt whenever the lists differ. While they match it may be out of date, and it is not
        // consulted.
        drawn_index_.clear();
        for (std::size_t i = 0; i < drawn_.size(); ++i) drawn_index_[drawn_[i].source] = i;
    }
    std::vector<bool>& seen = seen_;
    seen.assign(drawn_.size(), false);
    for (std::size_t i = 0; i < drawing_.size(); ++i) {
        Drawn& now = drawing_[i];
        const Drawn* was = nullptr;
        if (same_list) {
            was = &drawn_[i];
        } else if (auto it = drawn_index_.find(now.source); it != drawn_index_.end()) {
            was = &drawn_[it->second];
        }
        // was points into drawn_, so the subtraction gives its index. Records still unmarked at
        // the end belong to renderers no longer drawn.
        if (was) seen[static_cast<std::size_t>(was - drawn_.data())] = true;
        // Texture versions are left out of this test, so an item whose texels alone changed goes
        // on to the check by slot, which can repaint less than its whole bounds.
        const bool placed_alike = was && was->mesh == now.mesh && was->mesh_version == now.mesh_version &&
                                  was->material == now.material && was->shader == now.shader &&
                                  same_bits(was->color, now.color) && same_bits(was->position, now.position) &&
                                  same_bits(was->scale, now.scale) && was->layer == now.layer &&
                                  was->sorting_order == now.sorting_order && was->clipped == now.clipped &&
                                  same_bits(was->clip, now.clip) && was->slots[0].same_but_version(now.slots[0]) &&
                                  was->slots[1].same_but_version(now.slots[1]);
        if (!placed_alike) {
            // Both places need repainting: the new one to show the item, the old one to show what
            // lay behind it.
            now.bounds = bounds_of(items_[i]);
            add_dirty(now.bounds);
            if (was) add_dirty(was->bounds);
            continue;
        }
        // Cameras, mesh and placement are all unchanged here, so the old bounds still hold and no
        // vertices need walking.
        now.bounds = was->bounds;
        for (int s = 0; s < 2; ++s) {
            const Slot &a = was->slots[s], &b = now.slots[s];
            if (a.version == b.version) continue;
            // One apply since the last draw tells what it changed; more, and all of it may have.
            add_dirty(b.version == a.version + 1 ? changed_part(items_[i], now, s, b.texture->last_change()) : now.bounds);
        }
    }
    // Renderers of the last draw with no match now must be wiped from where they stood.
    for (std::size_t i = 0; i < drawn_.size(); ++i)
        if (!seen[i]) add_dirty(drawn_[i].bounds);
    return true;
}

void SceneRenderer::paint(FrameBuffer& frame, const PixelRect* only) {
    // Start from opaque black, so that no pixel of an earlier frame survives where no camera
    // draws, unless the first camera clears the whole frame anyway.
    auto first = std::min_element(passes_.begin(), passes_.end(),
                                  [](const CameraPass& a, const CameraPass& b) { return a.depth < b.depth; });
    // min_element returns the first of equal depths, which matches the order cameras of equal
    // depth are drawn in. The rect must equal the frame exactly, or uncleared edges could keep old
    // pixels.
    const bool covered = first != passes_.end() && first->clear_flags == ClearFlags::SolidColor &&
                         first->view.pixel_rect == Rect(0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height()));
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    const PixelRect area = only ? only->intersected(whole) : whole;
    if (!covered) frame.fill_rect(area.x0, area.y0, area.width(), area.height(), {0, 0, 0, 255});
    renderer_.render(frame, passes_, items_, only ? std::optional<PixelRect>(area) : std::nullopt);
}

bool SceneRenderer::draw(World& world, FrameBuffer& frame) {
    // Set before anything else, because the screen size is read from here and bounds_of reads
    // through screen_.
    screen_ = &frame;
    width_ = frame.width();
    height_ = frame.height();
    passes_.clear();
    world.for_each<Camera>([&](Camera& camera) {
        if (camera.active_and_enabled()) passes_.push_back(camera.pass());
    });
    collect_items(world);
    drawing_.clear();
    for (const DrawItem& item : items_) drawing_.push_back(describe(item));

    // The tests stop at the first that holds. take_full_redraw stands first, so it is called on
    // every draw; find_changes stands last, since its result is usable only while this frame still
    // holds the last picture.
    const bool full = world.take_full_redraw() || frame_touched_ || !partial_ || drawn_frame_ != &frame ||
                      drawn_generation_ != frame.generation() || !find_changes();
    redrawn_.clear();
    if (full) {
        std::vector<const Texture2D*> undecoded;
        const PixelRect whole{0, 0, frame.width(), frame.height()};
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // Set before the clipped and off-screen items are skipped, because the next draw
            // repaints from these bounds when an item moves or goes.
            drawing_[i].bounds = bounds_of(items_[i]);
            // A clipped item (a scroll list's) may lie outside its window: painting decides.
            if (items_[i].clipped || drawing_[i].bounds.intersected(whole).empty()) continue;
            // A texture shared by several items or slots is listed once, so the helpers do not get
            // it twice.
            for (const Slot& s : drawing_[i].slots)
                if (s.texture && !s.texture->decoded() &&
                    std::find(undecoded.begin(), undecoded.end(), s.texture) == undecoded.end())
                    undecoded.push_back(s.texture);
        }
        decode_side_by_side(std::move(undecoded));
        paint(frame, nullptr);
        redrawn_.push_back({0, 0, frame.width(), frame.height()});
    } else {
        // With no changes the list is empty: nothing is painted, redrawn_ stays empty and draw
        // returns false.
        for (const PixelRect& r : dirty_) {
            const PixelRect area = r.intersected({0, 0, frame.width(), frame.height()});
            if (area.empty()) continue;
            paint(frame, &area);
            redrawn_.push_back(area);
        }
    }
    renderer_.keep_maps_of(items_);  // renderers that went take their sampling maps along
    // The swap lets both vectors keep their storage. The older records now in drawing_ are cleared
    // at the start of the next draw.
    std::swap(drawn_, drawing_);
    drawn_passes_ = passes_;
    // The frame's address and generation tie drawn_ to the memory holding its picture. If either
    // differs next time, patching rectangles would leave stale pixels around them.
    drawn_frame_ = &frame;
    drawn_generation_ = frame.generation();
    frame_touched_ = false;
    return !redrawn_.empty();
}

// Overwrites passes_ and items_, which draw rebuilds anyway, and leaves drawn_, drawn_passes_ and
// screen_ alone, so the next draw still compares against the right picture.
void SceneRenderer::draw_whole(World& world, FrameBuffer& frame) {
    passes_.clear();
    world.for_each<Camera>([&](Camera& camera) {
        if (camera.active_and_enabled()) passes_.push_back(camera.pass());
    });
    collect_items(world);
    paint(frame, nullptr);
}

// Draws the camera without asking whether it is active or enabled.
void SceneRenderer::render_camera(World& world, const Camera& camera) {
    FrameBuffer& frame = target();
    collect_items(world);
    CameraPass pass = camera.pass();
    renderer_.render_camera(frame, pass, items_);
    // What was just painted is not recorded in drawn_, so a partial redraw could leave remains of
    // it on screen.
    frame_touched_ = true;
}

}  // namespace engine
