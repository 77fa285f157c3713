#pragma once
// Base of everything the asset loader hands out (textures, audio clips, scene documents).
// Assets are shared: a scene object's field and the loader's cache may hold the same one.

#include <memory>
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The path the asset was loaded from, without extension ("Drawings/2/7"); empty for assets
    // made at run time.
    const std::string& asset_path() const { return asset_path_; }
    void set_asset_path(std::string path) { asset_path_ = std::move(path); }

private:
    std::string asset_path_;
};

template <typename T> using AssetPtr = std::shared_ptr<T>;

}  // namespace engine
