#include "engine/render/texture_loader.h"

#include "engine/core/log.h"
#include "engine/io/asset_loader.h"
#include "engine/io/image.h"
#include "engine/io/png.h"

namespace engine {

AssetPtr<Texture2D> texture_from_image(Image image) {
    if (!image.valid()) {
        log::error("Texture2D: image of ", image.width, "x", image.height, " with ", image.rgba.size(),
                   " bytes is not a picture");
        return nullptr;
    }
    auto texture = Texture2D::from_rgba(image.width, image.height, std::move(image.rgba));
    if (!texture) return nullptr;
    // Pictures here are UI art, outlines and papers: clamping keeps the far edge from bleeding
    // into a picture's border when it is filtered.
    texture->set_filter_mode(FilterMode::Bilinear);
    texture->set_wrap_mode(WrapMode::Clamp);
    return texture;
}

void register_texture_loader(AssetLoader& loader) {
    loader.register_loader<Texture2D>("png", [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Asset> {
        // Checked now, decoded when first drawn and read from the file again then: most
        // pictures of a scene sit in panels and pop-ups that are closed, and a decoded picture
        // takes 10 to 30 times its file's size.
        PngFileBytes png = read_png_file(file);
        if (!png) return nullptr;
        const PngCheckResult check = check_png(png.bytes, file.string());
        if (!check) return nullptr;
        const int width = check.width, height = check.height;
        auto texture = Texture2D::deferred(width, height, [file, width, height] {
            PngReadResult decoded = read_png(file);
            if (decoded && (decoded.image.width != width || decoded.image.height != height)) {
                log::error("Texture2D: ", file.string(), " is now ", decoded.image.width, "x", decoded.image.height,
                           " but was ", width, "x", height, " when loaded; it shows transparent");
                return std::vector<std::uint8_t>{};
            }
            return std::move(decoded.image.rgba);
        });
        if (!texture) return nullptr;
        texture->set_filter_mode(FilterMode::Bilinear);
        texture->set_wrap_mode(WrapMode::Clamp);
        return texture;
    });
}

}  // namespace engine
