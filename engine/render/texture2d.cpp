/*
 * Stores a texture's bytes and tracks what was written to them. The bytes live in the texture's
 * own vector, in a buffer borrowed from an owner, or are made by a decoder on first access;
 * texels() picks between these, and the readers and writers here go through it. Uploads and pixel
 * writes report their rectangle to mark_changed, which gathers it as pending and may drop the
 * cached opacity answer. apply() then publishes the pending rectangle and raises the version, so a
 * caller writes first and applies afterwards.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/red_blue_swap.h"

namespace engine {

namespace {

int wrap_index(int i, int size, WrapMode mode) {
    if (mode == WrapMode::Clamp) return std::clamp(i, 0, size - 1);
    // The remainder takes the sign of i, so for size 4 the index -1 gives -1 here and becomes 3
    // below.
    int m = i % size;
    return m < 0 ? m + size : m;
}

const char* format_name(TextureFormat format) {
    return format == TextureFormat::RGBA32 ? "RGBA32" : "ARGB32";
}

}  // namespace

// The whole texture starts out pending, so the first apply() reports all of it as changed, even if
// only a few texels were written.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format),
      texels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0),
      pending_change_(whole()) {}

// Takes the vector as it is, without checking its length: from_rgba checks it beforehand, while
// over and deferred pass an empty one because their texels come from elsewhere.
Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t>&& rgba)
    : width_(width), height_(height), format_(TextureFormat::RGBA32), texels_(std::move(rgba)),
      pending_change_(whole()) {}

// Clipping to the texture keeps the pending rectangle within valid texels, whatever the caller
// passes.
void Texture2D::mark_changed(PixelRect rect, AlphaChange alpha) {
    pending_change_ = pending_change_.united(rect.intersected(whole()));
    // Kept alpha leaves a known answer standing: opaque stays opaque, and "not opaque" is
    // only ever slower to draw, never wrong.
    if (alpha == AlphaChange::may_lower) opaque_known_ = false;
}

// Raises the version even when nothing was written; last_change() is then empty.
void Texture2D::apply() {
    ++version_;
    applied_change_ = pending_change_;
    pending_change_ = {};
}

std::span<std::uint8_t> Texture2D::texels() const {
    if (borrowed_) return {borrowed_, stride() * static_cast<std::size_t>(height_)};
    // Acquire pairs with the release store below: a thread that sees true here also sees the
    // finished texels_, and can skip the lock.
    if (decoded_.load(std::memory_order_acquire)) return texels_;
    // Render threads may ask at once: one decodes, the others wait for it.
    std::lock_guard lock(decode_mutex_);
    // Checked again because another thread may have decoded while this one waited. Relaxed is
    // enough, as the mutex already orders the two.
    if (!decoded_.load(std::memory_order_relaxed)) {
        std::vector<std::uint8_t> made = decode_();
        // Later code indexes by width and height, so a result of any other length is replaced by
        // zeros of the right size. The texture still counts as decoded, so a failed decode isn't
        // repeated at each access.
        const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
        if (made.size() == expected)
            texels_ = std::move(made);
        else
            texels_.assign(expected, 0);
        decoded_.store(true, std::memory_order_release);
    }
    return texels_;
}

// Returns the bytes freed, or 0 when there is no decoder to remake the texels or they haven't been
// made. It takes the decode lock, but spans handed out earlier point into the freed memory, so
// none may still be in use.
std::size_t Texture2D::drop_remade_data() {
    std::lock_guard lock(decode_mutex_);
    if (!decode_ || !decoded_.load(std::memory_order_relaxed)) return 0;
    // Texels written since the decode would be lost: such a texture is no longer the file's.
    if (version_ > 1 || !pending_change_.empty()) return 0;
    const std::size_t freed = texels_.capacity();
    // Swapping with an empty temporary releases the allocation, whereas clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(texels_);
    decoded_.store(false, std::memory_order_release);
    return freed;
}

bool Texture2D::decoded() const { return decoded_.load(std::memory_order_acquire); }

namespace {
bool size_allowed(int width, int height) {
    // With both sides capped at 16384, the largest texture takes 16384 * 16384 * 4 = 1073741824
    // bytes.
    if (width > 0 && height > 0 && width <= Texture2D::max_size && height <= Texture2D::max_size) return true;
    log::error("Texture2D: cannot create a texture of ", width, "x", height, " (each side must be 1..",
               Texture2D::max_size, ")");
    return false;
}
}  // namespace

AssetPtr<Texture2D> Texture2D::create(int width, int height, TextureFormat format) {
    if (!size_allowed(width, height)) return nullptr;
    // Left unapplied at version 0, so the caller can fill it before the first apply().
    return AssetPtr<Texture2D>(new Texture2D(width, height, format));
}

AssetPtr<Texture2D> Texture2D::from_rgba(int width, int height, std::vector<std::uint8_t>&& rgba) {
    if (!size_allowed(width, height)) return nullptr;
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        log::error("Texture2D: ", rgba.size(), " bytes given for a ", width, "x", height, " picture (", expected,
                   " expected)");
        return nullptr;
    }
    auto texture = AssetPtr<Texture2D>(new Texture2D(width, height, std::move(rgba)));
    texture->apply();
    return texture;
}

AssetPtr<Texture2D> Texture2D::over(int width, int height, std::span<std::uint8_t> storage) {
    if (!size_allowed(width, height)) return nullptr;
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (storage.size() != expected) {
        log::error("Texture2D: ", storage.size(), " bytes of storage given for a ", width, "x", height, " texture (",
                   expected, " expected)");
        return nullptr;
    }
    auto texture = AssetPtr<Texture2D>(new Texture2D(width, height, std::vector<std::uint8_t>{}));
    // From here on texels() returns the owner's buffer and ignores the empty texels_.
    texture->borrowed_ = storage.data();
    texture->apply();
    return texture;
}

void Texture2D::own_texels() {
    if (!borrowed_) return;
    // The copy has to come before the pointer is cleared, since the pointer is the only link to
    // the owner's bytes.
    texels_.assign(borrowed_, borrowed_ + stride() * static_cast<std::size_t>(height_));
    borrowed_ = nullptr;
}

void Texture2D::own_texels(std::vector<std::uint8_t>&& storage) {
    if (!borrowed_) return;
    // Address and length must both match for the vector to be the borrowed buffer itself;
    // otherwise the texels are copied from the buffer still borrowed.
    if (storage.data() != borrowed_ || storage.size() != stride() * static_cast<std::size_t>(height_)) {
        own_texels();
        return;
    }
    // Moving a vector hands over its allocation, so the texels keep their address and spans taken
    // earlier still point at them.
    texels_ = std::move(storage);
    storage.clear();
    borrowed_ = nullptr;
}

AssetPtr<Texture2D> Texture2D::deferred(int width, int height, std::function<std::vector<std::uint8_t>()> decode) {
    if (!size_allowed(width, height)) return nullptr;
    auto texture = AssetPtr<Texture2D>(new Texture2D(width, height, std::vector<std::uint8_t>{}));
    texture->decode_ = std::move(decode);
    texture->decoded_.store(!texture->decode_, std::memory_order_release);
    // Brings the version to 1, which drop_remade_data takes as the state in which nothing has been
    // written since loading. A further apply() therefore makes the texels permanent.
    texture->apply();
    return texture;
}

AssetPtr<Texture2D> Texture2D::from_rgba(int width, int height, std::span<const std::uint8_t> rgba,
                                         TextureFormat format) {
    auto texture = create(width, height, format);
    if (!texture) return nullptr;
    if (rgba.size() != texture->texels().size()) {
        log::error("Texture2D: ", rgba.size(), " bytes given for a ", width, "x", height, " picture (",
                   texture->texels().size(), " expected)");
        return nullptr;
    }
    if (format == TextureFormat::RGBA32) {
        std::memcpy(texture->texels().data(), rgba.data(), rgba.size());
    } else {
        const std::uint8_t* s = rgba.data();
        std::uint8_t* d = texture->texels().data();
        // Alpha moves from the end of each texel to the front: 10, 20, 30, 255 becomes 255, 10,
        // 20, 30.
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            d[i] = s[i + 3];
            d[i + 1] = s[i];
            d[i + 2] = s[i + 1];
            d[i + 3] = s[i + 2];
        }
    }
    texture->apply();
    return texture;
}

bool Texture2D::load_raw_texture_data(std::span<const std::uint8_t> bytes, AlphaChange alpha) {
    // Asking for the size goes through texels(), so a deferred texture is decoded here even though
    // its texels are about to be replaced.
    if (bytes.size() != texels().size()) {
        log::error("Texture2D: raw data of ", bytes.size(), " bytes does not fit a ", width_, "x", height_, " ",
                   format_name(format_), " texture (", texels().size(), " bytes)");
        return false;
    }
    const std::span<std::uint8_t> t = texels();
    // When an owner uploads the very buffer the texture borrows, the bytes are already in place,
    // and memcpy must not be given overlapping ranges.
    if (!bytes.empty() && bytes.data() != t.data()) std::memcpy(t.data(), bytes.data(), bytes.size());
    mark_changed(whole(), alpha);
    return true;
}

bool Texture2D::load_raw_texture_rect(std::span<const std::uint8_t> bytes, PixelRect rect, AlphaChange alpha) {
    if (bytes.size() != texels().size()) {
        log::error("Texture2D: raw data of ", bytes.size(), " bytes does not fit a ", width_, "x", height_, " ",
                   format_name(format_), " texture (", texels().size(), " bytes)");
        return false;
    }
    // Clipping comes before any offset is computed, so the copies below stay inside both buffers.
    // A rectangle wholly outside succeeds without marking anything.
    rect = rect.intersected(whole());
    if (rect.empty()) return true;
    if (bytes.data() != texels().data()) {
        const std::size_t offset = 4 * static_cast<std::size_t>(rect.x0);
        const std::size_t run = 4 * static_cast<std::size_t>(rect.width());
        if (rect.x0 == 0 && rect.x1 == width_) {  // whole rows are one block
            const std::size_t first = stride() * static_cast<std::size_t>(rect.y0);
            std::memcpy(texels().data() + first, bytes.data() + first, run * static_cast<std::size_t>(rect.height()));
        } else {
            for (int y = rect.y0; y < rect.y1; ++y) {
                // The source holds a whole picture, so one offset serves both sides. In a texture
                // 100 wide, a rectangle starting at x = 10 has its row 5 at 400 * 5 + 40 = 2040.
                const std::size_t at = stride() * static_cast<std::size_t>(y) + offset;
                std::memcpy(texels().data() + at, bytes.data() + at, run);
            }
        }
    }
    mark_changed(rect, alpha);
    return true;
}

std::size_t Texture2D::texel_index(int x, int y) const {
    // Widened before multiplying, so the product isn't computed in int. Texel (3, 2) of a texture
    // 10 wide starts at byte (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color32 Texture2D::get_pixel32(int x, int y) const {
    x = wrap_index(x, width_, wrap_mode_);
    y = wrap_index(y, height_, wrap_mode_);
    const std::uint8_t* t = texels().data() + texel_index(x, y);
    ChannelOffsets o = channel_offsets();
    return {t[o.r], t[o.g], t[o.b], t[o.a]};
}

Color Texture2D::get_pixel(int x, int y) const {
    // byte / 255.0f (a true division) is what makes truncate_to_byte return the byte again.
    return to_color(get_pixel32(x, y));
}

Color Texture2D::get_pixel_bilinear(float u, float v) const {
    // Texel centres lie at half positions, hence the 0.5: on a width of 4, u = 0.5 gives 1.5, an
    // even blend of texels 1 and 2.
    float tx = u * static_cast<float>(width_) - 0.5f;
    float ty = v * static_cast<float>(height_) - 0.5f;
    // Floor rather than a cast, which would round negatives towards zero. At u = 0, tx is -0.5, so
    // x0 is -1 with fraction 0.5, and get_pixel wraps or clamps that index.
    float fx0 = std::floor(tx), fy0 = std::floor(ty);
    float fx = tx - fx0, fy = ty - fy0;
    int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    Color c00 = get_pixel(x0, y0), c10 = get_pixel(x0 + 1, y0);
    Color c01 = get_pixel(x0, y0 + 1), c11 = get_pixel(x0 + 1, y0 + 1);
    auto mix = [&](float a, float b, float c, float d) {
        float bottom = a + (b - a) * fx;
        float top = c + (d - c) * fx;
        return bottom + (top - bottom) * fy;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

void Texture2D::set_pixel32(int x, int y, Color32 c) {
    // Writes outside are dropped, unlike reads, which follow the wrap mode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* t = texels().data() + texel_index(x, y);
    ChannelOffsets o = channel_offsets();
    t[o.r] = c.r;
    t[o.g] = c.g;
    t[o.b] = c.b;
    t[o.a] = c.a;
    // Uses the default may_lower, so even an opaque colour makes the next is_opaque() scan again.
    mark_changed({x, y, x + 1, y + 1});
}

void Texture2D::set_pixel(int x, int y, Color c) { set_pixel32(x, y, round_to_color32(c)); }

bool Texture2D::read_pixels(const FrameBuffer& frame, int x, int y, int w, int h, int dest_x, int dest_y) {
    // Computed in long long so that start + size can't overflow int and slip past the limit.
    auto inside = [](long long start, long long size, long long limit) {
        return start >= 0 && size >= 0 && start + size <= limit;
    };
    if (!inside(x, w, frame.width()) || !inside(y, h, frame.height()) || !inside(dest_x, w, width_) ||
        !inside(dest_y, h, height_)) {
        log::error("Texture2D: cannot read ", w, "x", h, " pixels at (", x, ", ", y, ") of a ", frame.width(), "x",
                   frame.height(), " frame into a ", width_, "x", height_, " texture at (", dest_x, ", ", dest_y,
                   ")");
        return false;
    }
    ChannelOffsets o = channel_offsets();
    const bool bgra = frame.order() == PixelOrder::BGRA;
    // Green and alpha sit at bytes 1 and 3 in both frame orders; only red and blue trade places.
    const int red = bgra ? 2 : 0, blue = bgra ? 0 : 2;
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* s = frame.row(y + row) + 4 * static_cast<std::size_t>(x);
        std::uint8_t* d = texels().data() + texel_index(dest_x, dest_y + row);
        // RGBA32 matches the frame's layout except perhaps for red and blue, so whole rows can be
        // converted at once; ARGB32 shifts each channel and goes pixel by pixel below.
        if (format_ == TextureFormat::RGBA32) {
            if (bgra) copy_swapping_red_blue(s, d, static_cast<std::size_t>(w));
            else std::memcpy(d, s, 4 * static_cast<std::size_t>(w));
            continue;
        }
        for (int i = 0; i < w; ++i, s += 4, d += 4) {
            d[o.r] = s[red];
            d[o.g] = s[1];
            d[o.b] = s[blue];
            d[o.a] = s[3];
        }
    }
    mark_changed({dest_x, dest_y, dest_x + w, dest_y + h});
    return true;
}

// The answer is cached until mark_changed is told that alpha may have dropped. Bytes an owner
// writes straight into a borrowed buffer don't reset it until they are uploaded.
bool Texture2D::is_opaque() const {
    if (!opaque_known_) {
        int a = channel_offsets().a;
        opaque_ = true;
        const std::span<const std::uint8_t> t = texels();
        // Starts at the alpha byte, 3 for RGBA32 or 0 for ARGB32, and steps a texel at a time,
        // stopping at the first value below 255.
        for (std::size_t i = static_cast<std::size_t>(a); i < t.size(); i += 4) {
            if (t[i] != 255) {
                opaque_ = false;
                break;
            }
        }
        opaque_known_ = true;
    }
    return opaque_;
}

}  // namespace engine
