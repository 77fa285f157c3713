#include "tools/pixel_finish.h"

#include <cmath>

namespace chromble::content {

void finish_pixels(engine::Image& image, const FinishSettings& settings) {
    const bool quantise = settings.levels >= 2 && settings.levels <= 255;
    const float step = quantise ? 255.0f / static_cast<float>(settings.levels - 1) : 1.0f;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        std::uint8_t* p = &image.rgba[i];
        if (settings.white) p[0] = p[1] = p[2] = 255;
        if (settings.opaque) p[3] = 255;
        if (settings.hard) p[3] = p[3] >= 128 ? 255 : 0;
        // Alpha is rounded with the colour, or faint grain would keep thousands of distinct values.
        if (quantise)
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(std::round(p[k] / step) * step));
        if (p[3] > settings.max_alpha) p[3] = static_cast<std::uint8_t>(settings.max_alpha);
        // Fully transparent pixels carry no colour, so equal pictures give equal files.
        if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    }
}

}  // namespace chromble::content
