#pragma once
// The additive circle brush's per-channel lookup: for a paint colour and strength, the byte
// each of the 256 possible channel values becomes. Built once per colour/strength, so a stamp
// pays one table read per channel instead of float work per pixel.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "canvas/disc_spans_chunks.h"
#include "engine/math/color.h"

namespace chromble::canvas {

class BlendTable {
public:
    // Rebuilds the table for blending toward `color` with `strength` (mix_byte with the
    // factors of toward_factors). Does nothing when both are unchanged since the last call.
    void prepare(engine::Color32 color, float strength);

    // The value channel `channel` (0 = R, 1 = G, 2 = B, 3 = A) takes when it held `value`.
    // Only meaningful after prepare().
    std::uint8_t blended(int channel, std::uint8_t value) const {
        return values_[static_cast<std::size_t>(channel)][value];
    }

    // Blends the four channels of the pixel at `pixel` in place.
    void apply(std::uint8_t* pixel) const {
        pixel[0] = values_[0][pixel[0]];
        pixel[1] = values_[1][pixel[1]];
        pixel[2] = values_[2][pixel[2]];
        pixel[3] = values_[3][pixel[3]];
    }

    // Blends `count` consecutive pixels starting at `pixels`.
    void apply_run(std::uint8_t* pixels, std::size_t count) const { apply_run(pixels, count, best_path()); }

    // How apply_run blends: the 16-bit form eight pixels at a time (AVX2, where the processor
    // has it), four at a time (SSE2), or the table alone. Every path gives the table's bytes;
    // tests run each one the processor can.
    enum class Path { avx2, sse2, table };
    static Path best_path();
    static bool can_run(Path path);
    void apply_run(std::uint8_t* pixels, std::size_t count, Path path) const;
    // The same under a lock: `lock` holds the lock slots of the same pixels (4 bytes each) and
    // only pixels whose slot's first byte is 1 are blended; null locks nothing.
    void apply_run(std::uint8_t* pixels, const std::uint8_t* lock, std::size_t count, Path path) const;

    // The chunk width a path's disc kernel takes: 8 (AVX2), 4 (SSE2), 0 (the table has none).
    static int chunk_lanes(Path path);

    // Blends a whole disc by the 16-bit form in one flat loop over its chunks: `centre` is the
    // disc centre's pixel, `chunks` are cut for chunk_lanes(path) with the canvas width set,
    // and every pixel they touch lies on the canvas (DiscChunks::fits). Returns false,
    // touching nothing, when the form or the path cannot do it; the caller goes row by row.
    // `lock`, when not null, is the lock slot of the centre pixel in a lock mask of the
    // canvas's size: only pixels whose slot's first byte is 1 are blended.
    bool apply_chunks(std::uint8_t* centre, const DiscChunks& chunks, Path path,
                      const std::uint8_t* lock = nullptr) const;

    // True when apply_run may use the 16-bit form (see prepare()).
    bool linear() const { return linear_; }

private:
    // Looks for scale and offset per channel with (v * scale + offset) >> 8 equal to the
    // table at every v and no 16-bit overflow; sets linear_ when all four channels have one.
    void find_linear_form();

    std::array<std::array<std::uint8_t, 256>, 4> values_{};
    // Per channel, repeated for the two pixels a 16-bit register holds: R, G, B, A, R, G, B, A.
    std::array<std::uint16_t, 8> scale_{};
    std::array<std::uint16_t, 8> offset_{};
    bool linear_ = false;
    engine::Color32 color_{};
    std::uint32_t strength_bits_ = 0;  // compared bitwise, so a NaN strength is cached too
    bool built_ = false;
};

}  // namespace chromble::canvas
