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
        PngReadResult png = read_png(file);
        if (!png) return nullptr;
        return texture_from_image(std::move(png.image));
    });
}

}  // namespace engine
