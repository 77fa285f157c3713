#pragma once
// Pictures as textures: decoded images become RGBA32 textures, and the asset loader learns to
// make a Texture2D from a ".png" file.

#include "engine/core/asset.h"
#include "engine/render/texture2d.h"

namespace engine {

class AssetLoader;
struct Image;

// An RGBA32 texture holding a copy of image (rows bottom first, as both store them), filtered
// bilinearly and clamped at the edges, applied. Null, with an error logged, for an invalid
// image.
AssetPtr<Texture2D> texture_from_image(Image image);  // takes the bytes over

// PNG files load as textures like texture_from_image of their picture, decoded when first
// read (Texture2D::deferred). A file that fails the PNG checks loads nothing (the PNG reader
// logs why); one whose compressed data fails later shows transparent, logged the same way.
void register_texture_loader(AssetLoader& loader);

}  // namespace engine
