// PNG decoding: any bytes give a picture within the limits or a clean refusal; a picture that
// decodes survives an encode and a second decode unchanged.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/png.h"

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The same bytes with every complete chunk's CRC made right: a mutation would otherwise almost
// always stop at the checksum, before the decoder proper.
std::vector<std::uint8_t> with_good_crcs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out(data, data + size);
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::uint32_t length = be32(&out[at]);
        if (length > size - at - 12) break;
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &out[at + 4], length + 4));
        for (int i = 0; i < 4; ++i) out[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += std::size_t(length) + 12;
    }
    return out;
}

void check(const std::uint8_t* data, std::size_t size);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::Capture quiet;
    check(data, size);
    std::vector<std::uint8_t> fixed = with_good_crcs(data, size);
    check(fixed.data(), fixed.size());
    return 0;
}

namespace {

void check(const std::uint8_t* data, std::size_t size) {
    engine::PngLimits limits;
    limits.max_width = limits.max_height = 1024;
    engine::PngReadResult r = engine::decode_png({data, size}, "<fuzz>", limits);
    if (!r) {
        if (!r.image.rgba.empty() || r.reason.empty()) std::abort();
        return;
    }
    const engine::Image& image = r.image;
    if (image.width < 1 || image.height < 1 || image.width > limits.max_width || image.height > limits.max_height ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        std::abort();
    if (image.rgba.size() > (256u << 10)) return;  // round trips of small pictures only: speed
    std::vector<std::uint8_t> again = engine::encode_png(image, engine::PngCompression::Fast);
    engine::PngReadResult back = engine::decode_png(again, "<fuzz round trip>");
    if (!back || back.image.width != image.width || back.image.height != image.height || back.image.rgba != image.rgba)
        std::abort();
}

}  // namespace
