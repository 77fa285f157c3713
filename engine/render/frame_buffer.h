#pragma once
// The frame the renderer draws into and a backend presents: width * height pixels of 8-bit
// channels, row 0 at the BOTTOM (screen origin bottom left). A frame holds its own pixels,
// packed R, G, B, A, pixel (x, y) at byte 4 * (width * y + x); or it views memory a backend
// owns (a window surface), with that memory's row step, row direction and channel order, so
// that frames are drawn where the window shows them and no second copy of the screen exists.
// Either way the renderer writes each pixel in the frame's order, and pixel(), set_pixel()
// and copy_rgba() speak R, G, B, A.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// Byte order of a frame's pixels. BGRA is X11's and most compositors' (SDL's ARGB8888).
enum class PixelOrder { RGBA, BGRA };

class FrameBuffer {
public:
    FrameBuffer() = default;
    // A frame of width x height pixels, all transparent black. Non-positive sizes give an
    // empty frame (0 x 0).
    FrameBuffer(int width, int height) { resize(width, height); }
    // A view's memory belongs to someone else: a copy holds its own pixels.
    FrameBuffer(const FrameBuffer& other) { *this = other; }
    FrameBuffer& operator=(const FrameBuffer& other) {
        if (this == &other) return *this;
        resize(other.width_, other.height_);
        other.copy_rgba(pixels_.data());
        return *this;
    }
    FrameBuffer(FrameBuffer&& other) noexcept { *this = std::move(other); }
    FrameBuffer& operator=(FrameBuffer&& other) noexcept {
        if (this == &other) return *this;
        width_ = other.width_;
        height_ = other.height_;
        order_ = other.order_;
        pixels_ = std::move(other.pixels_);
        bottom_ = other.bottom_;
        step_ = other.step_;
        generation_ = next_generation();
        other.generation_ = next_generation();
        other.width_ = other.height_ = 0;
        other.bottom_ = nullptr;
        other.step_ = 0;
        other.order_ = PixelOrder::RGBA;
        return *this;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    PixelOrder order() const { return order_; }
    // True when the frame holds its own packed RGBA pixels (data() and byte_size() are them).
    bool owns_pixels() const { return !empty() && bottom_ == pixels_.data(); }
    // Bytes per row of a frame that owns its pixels (width * 4).
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
    // The packed RGBA bytes of a frame that owns its pixels; 0 bytes for a view (copy_rgba
    // reads either).
    std::size_t byte_size() const { return owns_pixels() ? pixels_.size() : 0; }
    std::uint8_t* data() { return owns_pixels() ? pixels_.data() : nullptr; }
    const std::uint8_t* data() const { return owns_pixels() ? pixels_.data() : nullptr; }
    // Changes whenever the frame's memory or size changes (resize, view): what was drawn into
    // it before is gone.
    std::uint64_t generation() const { return generation_; }

    // Holds its own pixels at this size; every pixel becomes transparent black. Non-positive
    // sizes empty it.
    void resize(int width, int height) {
        if (width <= 0 || height <= 0) width = height = 0;
        width_ = width;
        height_ = height;
        order_ = PixelOrder::RGBA;
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
        // Shrinking keeps the old capacity; a frame that went from 4K to a window's size must
        // not hold the 4K bytes.
        if (pixels_.capacity() > pixels_.size() + pixels_.size() / 4) pixels_.shrink_to_fit();
        bottom_ = pixels_.data();
        step_ = static_cast<std::ptrdiff_t>(stride());
        generation_ = next_generation();
    }
    // Views memory it does not own: width x height pixels of four bytes, rows `pitch` bytes
    // apart starting at `first_row`, which is the top row when top_down (as windows store
    // them) and the bottom row otherwise. The pixels are left as they are; the memory must
    // stay while the frame views it. Frees the frame's own pixels.
    void view(std::uint8_t* first_row, int width, int height, std::size_t pitch, bool top_down, PixelOrder order) {
        if (!first_row || width <= 0 || height <= 0 || pitch < 4 * static_cast<std::size_t>(width)) {
            resize(0, 0);
            return;
        }
        std::vector<std::uint8_t>().swap(pixels_);
        width_ = width;
        height_ = height;
        order_ = order;
        const auto p = static_cast<std::ptrdiff_t>(pitch);
        bottom_ = top_down ? first_row + p * (height - 1) : first_row;
        step_ = top_down ? -p : p;
        generation_ = next_generation();
    }
    // True when the frame views exactly this memory at this size and order.
    bool views(const std::uint8_t* first_row, int width, int height, std::size_t pitch, bool top_down,
               PixelOrder order) const {
        const auto p = static_cast<std::ptrdiff_t>(pitch);
        return !owns_pixels() && !empty() && width_ == width && height_ == height && order_ == order &&
               step_ == (top_down ? -p : p) && bottom_ == (top_down ? first_row + p * (height - 1) : first_row);
    }

    // Start of row y (0 = bottom). y must be in 0..height-1.
    std::uint8_t* row(int y) { return bottom_ + step_ * static_cast<std::ptrdiff_t>(y); }
    const std::uint8_t* row(int y) const { return bottom_ + step_ * static_cast<std::ptrdiff_t>(y); }

    bool contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    // The pixel at (x, y); transparent black outside the frame.
    Color32 pixel(int x, int y) const {
        if (!contains(x, y)) return {};
        const std::uint8_t* p = row(y) + 4 * static_cast<std::size_t>(x);
        return order_ == PixelOrder::RGBA ? Color32{p[0], p[1], p[2], p[3]} : Color32{p[2], p[1], p[0], p[3]};
    }
    // Writes one pixel; ignored outside the frame.
    void set_pixel(int x, int y, Color32 c) {
        if (!contains(x, y)) return;
        std::uint8_t* p = row(y) + 4 * static_cast<std::size_t>(x);
        const std::uint8_t bytes[4] = {in_order(c, 0), c.g, in_order(c, 2), c.a};
        std::memcpy(p, bytes, 4);
    }

    // Writes the frame as packed RGBA bytes, bottom row first (width * height * 4 of them).
    void copy_rgba(std::uint8_t* out) const;
    std::vector<std::uint8_t> rgba() const {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
        copy_rgba(out.data());
        return out;
    }

    // Fills every pixel with c.
    void clear(Color32 c) { fill_rect(0, 0, width_, height_, c); }
    // Fills the pixels x..x+w-1, y..y+h-1 that lie inside the frame with c.
    void fill_rect(int x, int y, int w, int h, Color32 c) {
        int x0 = std::max(x, 0), y0 = std::max(y, 0);
        int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width_));
        int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height_));
        if (x0 >= x1 || y0 >= y1) return;
        // A clear runs every frame: memset when the four bytes agree, else one row built and
        // copied, instead of a store per byte.
        const std::size_t run = 4 * static_cast<std::size_t>(x1 - x0);
        std::uint8_t* first = row(y0) + 4 * static_cast<std::size_t>(x0);
        const bool whole_rows = x0 == 0 && x1 == width_ && owns_pixels();
        if (c.r == c.g && c.g == c.b && c.b == c.a) {
            if (whole_rows) std::memset(first, c.r, run * static_cast<std::size_t>(y1 - y0));
            else
                for (int yy = y0; yy < y1; ++yy) std::memset(row(yy) + 4 * static_cast<std::size_t>(x0), c.r, run);
            return;
        }
        const std::uint8_t bytes[4] = {in_order(c, 0), c.g, in_order(c, 2), c.a};
        std::uint32_t pattern;
        std::memcpy(&pattern, bytes, 4);
        for (std::size_t i = 0; i < run; i += 4) std::memcpy(first + i, &pattern, 4);
        for (int yy = y0 + 1; yy < y1; ++yy) std::memcpy(row(yy) + 4 * static_cast<std::size_t>(x0), first, run);
    }

private:
    // Unique among all frames, so that a frame moved into another's place counts as new.
    static std::uint64_t next_generation() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    // Byte 0 or 2 of c's pixel in this frame's order.
    std::uint8_t in_order(Color32 c, int byte) const {
        const bool red_first = order_ == PixelOrder::RGBA;
        return byte == 0 ? (red_first ? c.r : c.b) : (red_first ? c.b : c.r);
    }

    int width_ = 0;
    int height_ = 0;
    PixelOrder order_ = PixelOrder::RGBA;
    std::vector<std::uint8_t> pixels_;
    std::uint8_t* bottom_ = nullptr;  // row 0: pixels_ or the viewed memory
    std::ptrdiff_t step_ = 0;         // bytes from row y to row y + 1; negative for top-down memory
    std::uint64_t generation_ = 0;
};

}  // namespace engine
