#pragma once
// PNG files <-> engine::Image (8-bit RGBA, row 0 at the bottom).
//
// Reading accepts every common PNG: palette, grey, grey + alpha, RGB, RGBA, 1/2/4/8/16 bits,
// interlaced, tRNS transparency. Everything is converted to 8-bit RGBA (16-bit samples are
// scaled, not cut). Gamma and colour profiles are ignored: the bytes are used as stored.
// Reading is bounded (file size, width, height, memory of ancillary chunks, compressed data no
// larger than the declared picture can hold, inflating stopped at the last row) and strict: a
// first chunk other than IHDR, a bad CRC in any chunk, a bad checksum or damaged block in the
// compressed stream (also after the last row), a truncated file or trailing garbage inside the
// chunk stream fails.
//
//   engine::PngReadResult r = engine::read_png("assets/Drawings/01/01.png");
//   if (!r) return;            // already logged: "PNG: <path>: <reason>"
//   use(r.image);
//
// No function here throws; failures come back as values.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/image.h"

namespace engine {

struct PngLimits {
    int max_width = 4096;
    int max_height = 4096;
    std::size_t max_file_bytes = 64u << 20;   // whole file
    std::size_t max_chunk_bytes = 8u << 20;   // memory for one ancillary chunk (text, profile)
    std::size_t max_chunks = 1u << 16;        // encoders split the picture into a few large IDATs
};

enum class PngError {
    None,
    CannotOpen,         // missing, unreadable or not a regular file
    Empty,              // zero bytes
    FileTooLarge,       // larger than max_file_bytes
    NotPng,             // no PNG signature
    DimensionsTooLarge, // header asks for more than max_width x max_height (or zero size)
    Truncated,          // the data ends before the image is complete
    BadCrc,             // a chunk's checksum does not match
    Corrupt,            // anything else libpng refuses (bad header, bad compressed data, ...)
    WriteFailed,        // encoding or writing a file failed
};

// A short lower-case name of an error, e.g. "truncated", "bad CRC".
std::string_view png_error_name(PngError error);

struct PngReadResult {
    Image image;                     // empty unless error == None
    PngError error = PngError::None;
    std::string reason;              // human-readable cause; empty on success
    explicit operator bool() const { return error == PngError::None; }
};

struct PngFileBytes {
    std::vector<std::uint8_t> bytes;  // the file as stored; empty unless error == None
    PngError error = PngError::None;
    std::string reason;
    explicit operator bool() const { return error == PngError::None; }
};

// Reads a PNG file's bytes without decoding them, with read_png's file checks and log line.
PngFileBytes read_png_file(const std::filesystem::path& path, const PngLimits& limits = {});

struct PngCheckResult {
    int width = 0;
    int height = 0;
    PngError error = PngError::None;
    std::string reason;
    explicit operator bool() const { return error == PngError::None; }
};

// What can be known of PNG bytes without decoding them: the signature, the size from the
// header within the limits, and every chunk whole with a good CRC. A file that passes can
// still fail to decode (bad compressed data), but rarely. Logs like decode_png on failure.
PngCheckResult check_png(std::span<const std::uint8_t> bytes, std::string_view name = "<memory>",
                         const PngLimits& limits = {});

// Reads and decodes a PNG file. On failure logs one warning "PNG: <path>: <reason>" and
// returns an empty image with the error and its reason.
PngReadResult read_png(const std::filesystem::path& path, const PngLimits& limits = {});

// Decodes PNG bytes held in memory. `name` only labels the log line (a path or "<memory>").
// Logs like read_png on failure.
PngReadResult decode_png(std::span<const std::uint8_t> bytes, std::string_view name = "<memory>",
                         const PngLimits& limits = {});

// Smallest: zlib level 6 with libpng's adaptive row filters (assets, tools).
// Fast: level 3 and the "sub" filter only: about 4x faster for a 1280x800 screen at about
// 1.6x the size (screen captures, which must not stall a frame for long).
enum class PngCompression { Smallest, Fast };

// Encodes an RGBA buffer (width * height * 4 bytes, row 0 at the bottom) as an 8-bit RGBA,
// non-interlaced PNG with no timestamp, so equal pixels give equal files.
// Returns an empty vector (and logs "PNG: ...") when the size is not positive or over
// 65535 x 65535, `rgba` does not hold exactly width * height * 4 bytes, or encoding fails.
std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> rgba, int width, int height,
                                     PngCompression compression = PngCompression::Smallest);
inline std::vector<std::uint8_t> encode_png(const Image& image,
                                            PngCompression compression = PngCompression::Smallest) {
    return encode_png(image.rgba, image.width, image.height, compression);
}

struct PngWriteResult {
    PngError error = PngError::None;
    std::string reason;
    explicit operator bool() const { return error == PngError::None; }
};

// Writes an RGBA buffer as a PNG file. The file appears complete or not at all: the bytes go
// to a temporary file in the same folder, are flushed to disk and then renamed over `path`
// (an existing file at `path` IS replaced; use CaptureWriter to never overwrite).
// On failure logs "PNG: <path>: <reason>", removes the temporary file and leaves any
// previous file untouched.
PngWriteResult write_png(const std::filesystem::path& path, std::span<const std::uint8_t> rgba,
                         int width, int height);
inline PngWriteResult write_png(const std::filesystem::path& path, const Image& image) {
    return write_png(path, image.rgba, image.width, image.height);
}

}  // namespace engine
