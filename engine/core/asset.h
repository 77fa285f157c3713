#pragma once
// Base of everything the asset loader hands out (textures, audio clips, scene documents).
// Assets are shared: a scene object's field and the loader's cache may hold the same one.

#include <cstddef>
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
    // Frees what the asset can make again from its file when next used (a picture's decoded
    // texels); returns the bytes freed. Main thread, between frames: nothing may be reading it.
    virtual std::size_t drop_remade_data() { return 0; }

private:
    std::string asset_path_;
};

template <typename T> using AssetPtr = std::shared_ptr<T>;

}  // namespace engine
