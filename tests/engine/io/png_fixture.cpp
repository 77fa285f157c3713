/*
 * Builds PNG files in memory through libpng, and finds, edits and stores their bytes.
 * write_fixture packs the rows, sets header, palette and transparency, and collects the output
 * through append. To damage a file, find_chunk gives a chunk's offset, put_be32 or a plain byte
 * write changes it, and fix_crc runs last so that the checksum matches the edit. TempFolder's
 * folder goes away with the object.
 */
#include "tests/engine/io/png_fixture.h"

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine::testing {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Samples fill each byte from the high bit down. With 4 bits, {0, 1, 15} needs (3 * 4 + 7) / 8 = 2
// bytes: 1 is shifted by 0 and 15 by 4, giving 0x01 0xF0.
std::vector<std::uint8_t> pack(const std::vector<std::uint8_t>& samples, int bits) {
    if (bits >= 8) return samples;
    std::vector<std::uint8_t> out((samples.size() * bits + 7) / 8, 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::size_t bit = i * bits;
        out[bit / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - bits - bit % 8));
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> write_fixture(const PngFixture& f) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("fixture PNG could not be written");
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, f.width, f.height, f.bit_depth, f.color_type,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < f.palette.size(); i += 3)
        palette.push_back({f.palette[i], f.palette[i + 1], f.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_color_16 key{};
    // A key for a picture without a palette is 16 bits per sample at every bit depth: {0x12, 0x34}
    // becomes 0x1234. Grey needs two bytes here and RGB six.
    if (!f.trns.empty()) {
        if (f.color_type == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, f.trns.data(), static_cast<int>(f.trns.size()), nullptr);
        } else {
            if (f.color_type == PNG_COLOR_TYPE_GRAY) key.gray = png_uint_16((f.trns[0] << 8) | f.trns[1]);
            else {
                key.red = png_uint_16((f.trns[0] << 8) | f.trns[1]);
                key.green = png_uint_16((f.trns[2] << 8) | f.trns[3]);
                key.blue = png_uint_16((f.trns[4] << 8) | f.trns[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    std::vector<std::vector<std::uint8_t>> packed;
    for (const auto& row : f.rows) packed.push_back(pack(row, f.bit_depth));
    std::vector<png_bytep> pointers;
    // The pointers refer to storage owned by packed, which must stay untouched until
    // png_write_image returns. That call reads one pointer for each of the height rows.
    for (auto& row : packed) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::size_t find_chunk(const std::vector<std::uint8_t>& png, const char* type, int index) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        std::uint32_t length = (std::uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::equal(type, type + 4, png.begin() + static_cast<long>(at) + 4) && index-- == 0) return at;
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. IHDR at 8 with 13
        // data bytes leads to 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return std::string::npos;
}

void put_be32(std::vector<std::uint8_t>& png, std::size_t offset, std::uint32_t value) {
    png[offset] = std::uint8_t(value >> 24);
    png[offset + 1] = std::uint8_t(value >> 16);
    png[offset + 2] = std::uint8_t(value >> 8);
    png[offset + 3] = std::uint8_t(value);
}

void fix_crc(std::vector<std::uint8_t>& png, std::size_t offset) {
    std::uint32_t length = (std::uint32_t(png[offset]) << 24) | (png[offset + 1] << 16) | (png[offset + 2] << 8) |
                           png[offset + 3];
    // The CRC covers type and data but not the length, which must already be right because it also
    // places the CRC.
    uLong crc = crc32(0, png.data() + offset + 4, length + 4);
    put_be32(png, offset + 8 + length, static_cast<std::uint32_t>(crc));
}

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chromble-io-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so path_ is taken only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Owner rights come back first, since remove_all could not empty a folder that a test made
    // read-only. The error_code overloads keep failures from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine::testing
