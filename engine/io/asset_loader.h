#pragma once
// The asset tree loaded by path: "Drawings/2/7" names <root>/Drawings/2/7.<ext>, where the
// extensions probed are those registered for the asset class asked for (PNG for textures,
// OGG and WAV for audio clips, JSON for scene documents). Other layers register their type
// loaders here; engine/io knows no asset class itself.
//
// Loaded assets are shared and cached by (path, class) until release_unused() drops those that
// nobody else holds. A refused path (see asset_path.h), a missing file or a class with no
// loader loads nothing and logs one warning "Assets: ...". Main thread only.
//
//   loader.register_loader<Texture2D>("png", [](const std::filesystem::path& file, std::string_view) {
//       engine::PngReadResult png = engine::read_png(file);
//       return png ? std::make_shared<Texture2D>(std::move(png.image)) : nullptr;
//   });
//   AssetPtr<Texture2D> t = loader.load<Texture2D>("Drawings/2/7");

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/type_id.h"

namespace engine {

// Makes an asset from a file. `file` is the real path of an existing regular file inside the
// root; `asset_path` is the path it was asked for. Returns null on failure AND logs why itself
// (read_png already does). Must not throw.
using AssetTypeLoader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                             std::string_view asset_path)>;

class AssetLoader final : public AssetResolver {
public:
    // Starts at default_asset_root().
    AssetLoader();
    explicit AssetLoader(std::filesystem::path root);

    // $CHROMBLE_SOURCE_DIR/assets when that variable is set; else the installed tree's
    // share/chromble/assets beside this program (engine/io/install_prefix.h); else the folder
    // the build configured (the source tree's assets, or an installed prefix's).
    static std::filesystem::path default_asset_root();

    const std::filesystem::path& root() const { return root_; }
    // Changes the root; the cache is emptied (its assets live on where they are held).
    void set_root(std::filesystem::path root);

    // Files with `extension` (no dot, e.g. "png") make assets of class `type`. Extensions of one
    // class are probed in registration order; registering an extension again replaces its loader.
    void register_loader(TypeId type, std::string extension, AssetTypeLoader loader);
    template <typename T> void register_loader(std::string extension, AssetTypeLoader loader) {
        register_loader(type_id<T>(), std::move(extension), std::move(loader));
    }
    bool has_loader(TypeId type) const;

    // The cached asset, or a fresh load; null when refused, missing or not decodable.
    std::shared_ptr<Asset> load(std::string_view path, TypeId type) override;
    template <typename T> AssetPtr<T> load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(load(path, type_id<T>()));
    }

    // Drops every cached asset that only the cache still holds; returns how many.
    std::size_t release_unused();
    // Lets every cached asset free what it can make again from its file (Asset::drop_remade_data),
    // e.g. on entering a screen, so the pictures of the screens left behind stop taking memory;
    // those still shown are remade when next drawn. Returns the bytes freed.
    std::size_t drop_remade_data();
    std::size_t cached_count() const { return cache_.size(); }
    bool is_cached(std::string_view path, TypeId type) const;

private:
    struct Registration {
        std::string extension;
        AssetTypeLoader loader;
    };
    using Key = std::pair<std::string, TypeId>;

    std::filesystem::path root_;
    std::map<TypeId, std::vector<Registration>> loaders_;
    std::map<Key, std::shared_ptr<Asset>> cache_;
    std::set<Key> loading_;  // guards against a document that (indirectly) loads itself
};

}  // namespace engine
