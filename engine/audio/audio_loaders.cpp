/*
 * Registers one load function for both audio extensions; a null from AudioClip::load_file is
 * passed on to the loader as it is.
 */
#include "engine/audio/audio_loaders.h"

#include "engine/audio/audio_clip.h"
#include "engine/io/asset_loader.h"

namespace engine {

void register_audio_loaders(AssetLoader& loader) {
    auto load = [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Asset> {
        return AudioClip::load_file(file);
    };
    loader.register_loader<AudioClip>("ogg", load);
    loader.register_loader<AudioClip>("wav", load);
}

}  // namespace engine
