// Label texts: any bytes as UTF-8, at any size, wrap and alignment the first bytes choose. The
// picture is refused (one warning) or within the texture caps, and its pixels are exactly its
// size.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "ui/text_rasteriser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    engine::log::Capture quiet;
    ui::TextStyle style;
    style.pixel_size = 1.0f + static_cast<float>(data[0] % 200);
    style.wrap_width = data[1] < 128 ? 0.0f : static_cast<float>((data[1] - 128) * 16);
    style.bold = (data[2] & 1) != 0;
    style.align = data[3] % 3;
    std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    ui::TextImage image = ui::rasterise_text(text, style);
    if (image.refused) {
        if (image.width != 0 || image.height != 0 || !image.rgba.empty()) std::abort();
        return 0;
    }
    if (image.width < 0 || image.height < 0) std::abort();
    if (image.width > ui::max_text_side || image.height > ui::max_text_side) std::abort();
    if (std::int64_t{image.width} * image.height > ui::max_text_pixels) std::abort();
    if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) std::abort();
    return 0;
}
