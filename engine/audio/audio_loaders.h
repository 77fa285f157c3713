#pragma once
// Teaches the asset loader audio: ".ogg" and ".wav" files become AudioClips, probed in that
// order for a path without extension.

namespace engine {

class AssetLoader;

void register_audio_loaders(AssetLoader& loader);

}  // namespace engine
