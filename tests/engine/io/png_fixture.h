#pragma once
// Test-side PNG writer for every colour type, bit depth and interlace the reader must accept,
// plus byte-level helpers to damage files on purpose.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

struct PngFixture {
    int width = 0;
    int height = 0;
    int color_type = 0;  // PNG_COLOR_TYPE_*
    int bit_depth = 8;
    bool interlaced = false;
    // Rows top first, as in the file: packed samples for bit depths below 8 are given one
    // sample per byte here and packed by the writer; 16-bit samples are given big-endian.
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::uint8_t> palette;       // RGB triples, for palette pictures
    std::vector<std::uint8_t> trns;          // palette alphas, or a 2-byte grey / 6-byte RGB key
};

std::vector<std::uint8_t> write_fixture(const PngFixture& fixture);

// Big-endian chunk walking over a PNG file: the byte offset of chunk number `index` of
// `type` (0 = first), or npos.
std::size_t find_chunk(const std::vector<std::uint8_t>& png, const char* type, int index = 0);
// Recomputes the CRC of the chunk starting at `offset` after a deliberate edit.
void fix_crc(std::vector<std::uint8_t>& png, std::size_t offset);
void put_be32(std::vector<std::uint8_t>& png, std::size_t offset, std::uint32_t value);

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);

// A fresh empty folder under the system temp folder, removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
