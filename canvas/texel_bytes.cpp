/*
 * Turns engine textures into packed R, G, B, A bytes. One function fills a buffer the caller has
 * already sized, for whatever width and height is asked; the other returns a view at the picture's
 * own size and touches the scratch buffer only when a conversion is needed. Both have a shortcut
 * for RGBA32 pictures, whose bytes already have the wanted layout.
 */
#include "canvas/texel_bytes.h"

#include <algorithm>

#include "engine/core/log.h"

namespace chromble {

void read_texels(const engine::Texture2D& picture, int width, int height, std::vector<std::uint8_t>& out) {
    // Negative sizes count as 0 before the cast, since -1 as size_t would become a huge number. A
    // 2 x 3 request needs 2 * 3 * 4 = 24 bytes.
    const std::size_t needed =
        static_cast<std::size_t>(width < 0 ? 0 : width) * static_cast<std::size_t>(height < 0 ? 0 : height) * 4;
    if (width <= 0 || height <= 0 || out.size() != needed) {
        engine::log::error("Pigmora: ", width, "x", height, " texels do not fit a buffer of ", out.size(), " bytes");
        return;
    }
    // A texel read as byte / 255 converts back to the same byte (checked for all 256 values in
    // the tests), so a picture of the canvas's size in RGBA order is its own conversion.
    if (picture.format() == engine::TextureFormat::RGBA32 && picture.width() == width && picture.height() == height) {
        const auto bytes = picture.raw_data();
        std::copy(bytes.begin(), bytes.end(), out.begin());
        return;
    }
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color c = picture.get_pixel(x, y);
            out[i++] = texel_byte(c.r);
            out[i++] = texel_byte(c.g);
            out[i++] = texel_byte(c.b);
            out[i++] = texel_byte(c.a);
        }
    }
}

canvas::ConstPixelView rgba_view(const engine::Texture2D& picture, std::vector<std::uint8_t>& scratch) {
    if (picture.format() == engine::TextureFormat::RGBA32)
        return {picture.raw_data().data(), picture.width(), picture.height()};
    scratch.resize(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) * 4);
    std::size_t i = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color32 c = picture.get_pixel32(x, y);
            scratch[i++] = c.r;
            scratch[i++] = c.g;
            scratch[i++] = c.b;
            scratch[i++] = c.a;
        }
    }
    // This view points into scratch, so it holds only until scratch is resized, refilled or
    // destroyed.
    return {scratch.data(), picture.width(), picture.height()};
}

}  // namespace chromble
