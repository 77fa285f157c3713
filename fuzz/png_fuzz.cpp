// PNG decoding: any bytes give a picture within the limits or a clean refusal; a picture that
// decodes survives an encode and a second decode unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::Capture quiet;
    engine::PngLimits limits;
    limits.max_width = limits.max_height = 1024;
    engine::PngReadResult r = engine::decode_png({data, size}, "<fuzz>", limits);
    if (!r) {
        if (!r.image.rgba.empty() || r.reason.empty()) std::abort();
        return 0;
    }
    const engine::Image& image = r.image;
    if (image.width < 1 || image.height < 1 || image.width > limits.max_width || image.height > limits.max_height ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        std::abort();
    if (image.rgba.size() > (256u << 10)) return 0;  // round trips of small pictures only: speed
    std::vector<std::uint8_t> again = engine::encode_png(image, engine::PngCompression::Fast);
    engine::PngReadResult back = engine::decode_png(again, "<fuzz round trip>");
    if (!back || back.image.width != image.width || back.image.height != image.height || back.image.rgba != image.rgba)
        std::abort();
    return 0;
}
