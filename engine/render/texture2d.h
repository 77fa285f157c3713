#pragma once
// A 2D texture held in memory in its own byte layout, bottom row first. The software renderer
// samples these bytes directly; apply() marks a finished change (version()) for anything that
// caches derived data.
//
//   auto tex = engine::Texture2D::create(580, 781);           // RGBA32, null on a bad size
//   if (tex && tex->load_raw_texture_data(pixels)) tex->apply();
//   engine::Color c = tex->get_pixel(0, 0);                    // channels in 0..1

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

class FrameBuffer;

// Byte order of one texel: RGBA32 is R, G, B, A; ARGB32 is A, R, G, B. 8 bits each.
enum class TextureFormat { RGBA32, ARGB32 };
// Trilinear behaves as bilinear: textures here carry no mip levels.
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };
// What an upload may have done to alpha. An uploader that knows it only kept or raised alpha
// (an opaque brush, an opaque fill) says `kept`, which spares the next is_opaque() its scan.
enum class AlphaChange { may_lower, kept };

class Texture2D : public Asset {
public:
    // Largest width or height accepted by create().
    static constexpr int max_size = 16384;

    // A texture of width x height texels, all bytes zero (transparent black). Returns null,
    // with an error logged, when either side is 0, negative or over max_size.
    static AssetPtr<Texture2D> create(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // A texture holding a copy of rgba (width * height * 4 bytes R, G, B, A, bottom row first),
    // applied. Null, with an error logged, on a bad size or a byte count that does not match.
    static AssetPtr<Texture2D> from_rgba(int width, int height, std::span<const std::uint8_t> rgba,
                                         TextureFormat format = TextureFormat::RGBA32);
    // As from_rgba for an RGBA32 texture, taking the bytes over instead of copying them (a
    // decoded picture need not exist twice). Null, with an error logged, on a bad size.
    static AssetPtr<Texture2D> from_rgba(int width, int height, std::vector<std::uint8_t>&& rgba);
    // An RGBA32 texture whose texels `decode` makes when they are first read or written, from
    // any thread: a picture in a closed pop-up or a hidden panel then costs no memory until it
    // is shown. `decode` returns width * height * 4 bytes; anything else (a picture that fails
    // late) leaves the texels transparent, which the decoder is expected to have logged.
    static AssetPtr<Texture2D> deferred(int width, int height, std::function<std::vector<std::uint8_t>()> decode);
    // An RGBA32 texture whose texels are `storage` itself (width * height * 4 bytes R, G, B, A,
    // bottom row first), not a copy of it: for a buffer its owner keeps writing, such as a
    // canvas, which then tells the texture what changed by uploading the buffer's own bytes
    // (load_raw_texture_rect or load_raw_texture_data copy nothing then) and apply(). The
    // owner keeps storage alive, in place and of that size until it calls own_texels().
    //
    //   pixels.assign(w * h * 4, 0);
    //   auto tex = engine::Texture2D::over(w, h, pixels);
    //   paint(pixels, rect);
    //   if (tex->load_raw_texture_rect(pixels, rect)) tex->apply();   // marks, copies nothing
    //   tex->own_texels(std::move(pixels));                            // before pixels goes
    // Null, with an error logged, on a bad size or a byte count that does not match.
    static AssetPtr<Texture2D> over(int width, int height, std::span<std::uint8_t> storage);
    // A texture made by over() takes a copy of its texels and lets go of the storage, so that
    // whoever still holds it keeps the picture; nothing for any other texture.
    void own_texels();
    // The same without a copy when `storage` is the vector whose bytes it draws: it is taken
    // over (and left empty). Any other vector is left alone and the texels are copied.
    void own_texels(std::vector<std::uint8_t>&& storage);
    // True for a texture made by over() until own_texels().
    bool borrows_texels() const { return borrowed_ != nullptr; }

    // False while a deferred texture's texels are still to be made.
    bool decoded() const;
    // A deferred texture frees its texels, to be decoded again when next used; others keep
    // theirs. Nothing may be reading the texture meanwhile.
    std::size_t drop_remade_data() override;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // Bytes per texel row (width * 4).
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }

    FilterMode filter_mode() const { return filter_mode_; }
    void set_filter_mode(FilterMode mode) { filter_mode_ = mode; }
    WrapMode wrap_mode() const { return wrap_mode_; }
    void set_wrap_mode(WrapMode mode) { wrap_mode_ = mode; }

    // The texel bytes in the texture's own layout, bottom row first.
    std::span<const std::uint8_t> raw_data() const { return texels(); }

    // Replaces every texel with bytes given in the texture's own layout (see TextureFormat),
    // bottom row first. Returns false and changes nothing, with an error logged, unless
    // bytes.size() is exactly width * height * 4.
    [[nodiscard]] bool load_raw_texture_data(std::span<const std::uint8_t> bytes,
                                             AlphaChange alpha = AlphaChange::may_lower);
    // As load_raw_texture_data with a whole texture's bytes, but copies only the texels of
    // `rect` (clipped to the texture): the caller promises the rest did not change. An empty
    // rect copies nothing. Same refusal rule as above.
    [[nodiscard]] bool load_raw_texture_rect(std::span<const std::uint8_t> bytes, PixelRect rect,
                                             AlphaChange alpha = AlphaChange::may_lower);

    // Texel (x, y) with channels as floats byte / 255 (so 254 reads as 254/255 and
    // truncate_to_byte gives 254 back). Coordinates outside the texture follow the wrap mode:
    // clamped to the edge or repeated.
    Color get_pixel(int x, int y) const;
    Color32 get_pixel32(int x, int y) const;
    // The texture sampled at texture coordinate (u, v) with bilinear filtering and the wrap
    // mode; (0, 0) is the bottom-left corner, (1, 1) the top-right one.
    Color get_pixel_bilinear(float u, float v) const;

    // Writes texel (x, y); channels are clamped to 0..1 and rounded to bytes. Ignored outside
    // the texture.
    void set_pixel(int x, int y, Color c);
    void set_pixel32(int x, int y, Color32 c);

    // Copies the frame's pixels x..x+w-1, y..y+h-1 (origin bottom left) into the texture at
    // (dest_x, dest_y), converting to the texture's layout. Returns false and changes nothing,
    // with an error logged, when the source rectangle is not inside the frame or the
    // destination does not fit inside the texture.
    [[nodiscard]] bool read_pixels(const FrameBuffer& frame, int x, int y, int w, int h, int dest_x = 0,
                                   int dest_y = 0);

    // Marks the texel data as final: bumps version(). No mip levels are made. Drawing reads
    // the texels directly, but only an applied change is sure to reach the screen.
    void apply();
    std::uint64_t version() const { return version_; }
    // The texels the last apply() finished: everything written since the apply before it
    // (the whole texture for a full upload; empty when nothing was written). A renderer that
    // saw version() - 1 redraws only what this covers.
    PixelRect last_change() const { return applied_change_; }

    // True when every texel's alpha is 255, so drawing it needs no blending.
    bool is_opaque() const;

    // Byte offsets of R, G, B and A inside one texel.
    struct ChannelOffsets {
        int r, g, b, a;
    };
    ChannelOffsets channel_offsets() const {
        return format_ == TextureFormat::RGBA32 ? ChannelOffsets{0, 1, 2, 3} : ChannelOffsets{1, 2, 3, 0};
    }

private:
    Texture2D(int width, int height, TextureFormat format);
    Texture2D(int width, int height, std::vector<std::uint8_t>&& rgba);
    std::size_t texel_index(int x, int y) const;
    // The texels, made first for a deferred texture.
    std::span<std::uint8_t> texels() const;
    // Texels in rect were written; alpha says whether an opaque texture can have stopped
    // being opaque.
    void mark_changed(PixelRect rect, AlphaChange alpha = AlphaChange::may_lower);
    PixelRect whole() const { return {0, 0, width_, height_}; }

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    FilterMode filter_mode_ = FilterMode::Bilinear;
    WrapMode wrap_mode_ = WrapMode::Repeat;
    mutable std::vector<std::uint8_t> texels_;  // made by decode_ on first use when deferred
    std::uint8_t* borrowed_ = nullptr;          // over(): the owner's bytes, used instead of texels_
    std::function<std::vector<std::uint8_t>()> decode_;
    mutable std::mutex decode_mutex_;
    mutable std::atomic<bool> decoded_{true};
    std::uint64_t version_ = 0;
    PixelRect pending_change_;  // written since the last apply
    PixelRect applied_change_;
    mutable bool opaque_known_ = false;
    mutable bool opaque_ = false;
};

}  // namespace engine
