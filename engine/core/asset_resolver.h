#pragma once
// How core loads assets named by path in scene files without knowing any file format.
// engine/io implements it; the runner installs it with world.set_service<AssetResolver>(...).

#include <memory>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/type_id.h"

namespace engine {

class AssetResolver {
public:
    virtual ~AssetResolver() = default;

    // Loads (or hands out the cached) asset at `path` — relative to the asset root, without
    // extension, e.g. "Drawings/2/7" or "templates/MainMenu" — as the asset class `type`
    // (type_id<Texture2D>(), type_id<Template>(), ...).
    // Returns: an asset of that class (or derived), or null when the path is refused, missing
    // or does not decode as that class; the resolver logs why.
    virtual std::shared_ptr<Asset> load(std::string_view path, TypeId type) = 0;
};

// Typed load: null when missing or of another class.
template <typename T> AssetPtr<T> load_asset(AssetResolver& assets, std::string_view path) {
    return std::dynamic_pointer_cast<T>(assets.load(path, type_id<T>()));
}

}  // namespace engine
