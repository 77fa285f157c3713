/*
 * Loads assets by path and type and keeps them in a cache. A load that misses the cache checks the
 * path, looks for a file with one of the extensions registered for the type and runs the loader
 * for the one found. Failures return null and are not cached, so a later call tries again. Cached
 * assets stay until the root changes or release_unused finds that nobody else holds them.
 */
#include "engine/io/asset_loader.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/asset_path.h"
#include "engine/io/install_prefix.h"

#ifndef CHROMBLE_DEFAULT_ASSET_ROOT
#define CHROMBLE_DEFAULT_ASSET_ROOT "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

AssetLoader::AssetLoader() : AssetLoader(default_asset_root()) {}

AssetLoader::AssetLoader(fs::path root) : root_(std::move(root)) {}

fs::path AssetLoader::default_asset_root() {
    // An empty variable counts as unset. The order is this variable, then an installed data
    // folder, then the built-in default.
    if (const char* source = std::getenv("CHROMBLE_SOURCE_DIR"); source && *source) return fs::path(source) / "assets";
    if (fs::path share = installed_data_folder(); !share.empty()) return share / "chromble" / "assets";
    return fs::path(CHROMBLE_DEFAULT_ASSET_ROOT);
}

void AssetLoader::set_root(fs::path root) {
    root_ = std::move(root);
    // Keys hold the path but not the root, so old entries would otherwise answer for the new root.
    cache_.clear();
}

void AssetLoader::register_loader(TypeId type, std::string extension, AssetTypeLoader loader) {
    auto& list = loaders_[type];
    for (Registration& r : list) {
        // A second loader for the same type and extension replaces the first and keeps its place
        // in the list.
        if (r.extension == extension) {
            r.loader = std::move(loader);
            return;
        }
    }
    list.push_back({std::move(extension), std::move(loader)});
}

bool AssetLoader::has_loader(TypeId type) const {
    auto it = loaders_.find(type);
    return it != loaders_.end() && !it->second.empty();
}

std::shared_ptr<Asset> AssetLoader::load(std::string_view path, TypeId type) {
    Key key{std::string(path), type};
    if (auto cached = cache_.find(key); cached != cache_.end()) return cached->second;

    if (AssetPathError e = check_asset_path(path); e != AssetPathError::None) {
        log::warning("Assets: refused path \"", path, "\": ", asset_path_error_name(e));
        return nullptr;
    }
    auto registered = loaders_.find(type);
    if (registered == loaders_.end() || registered->second.empty()) {
        log::warning("Assets: no loader for the asset class of \"", path, "\" (", type.name(), ")");
        return nullptr;
    }
    // Copied: a type loader may register loaders or load other assets while it runs.
    std::vector<Registration> candidates = registered->second;
    std::vector<std::string> extensions;
    for (const Registration& r : candidates) extensions.push_back(r.extension);

    AssetFile found = find_asset_file(root_, path, extensions);
    if (!found) {
        std::string tried;
        for (const std::string& e : extensions) tried += (tried.empty() ? "." : ", .") + e;
        if (found.error == AssetPathError::OutsideRoot)
            log::warning("Assets: refused path \"", path, "\": ", found.reason);
        else
            log::warning("Assets: \"", path, "\" not found under ", root_.string(), " (tried ", tried, ")");
        return nullptr;
    }
    // loading_ holds the keys whose loader is still running. If A loads B and B asks for A again,
    // the inner request ends here instead of recursing forever.
    if (loading_.count(key)) {
        log::warning("Assets: \"", path, "\" refers to itself; not loaded again");
        return nullptr;
    }
    AssetTypeLoader loader;
    for (const Registration& r : candidates)
        if (r.extension == found.extension) loader = r.loader;

    loading_.insert(key);
    std::shared_ptr<Asset> asset;
    // Both handlers fall through to the erase below. A key left in loading_ would make every later
    // load of it look like a self-reference.
    try {
        asset = loader(found.file, path);
    } catch (const std::exception& e) {
        log::warning("Assets: \"", path, "\" failed to load: ", e.what());
    } catch (...) {
        log::warning("Assets: \"", path, "\" failed to load");
    }
    loading_.erase(key);
    if (!asset) return nullptr;
    asset->set_asset_path(std::string(path));
    cache_[std::move(key)] = asset;
    return asset;
}

std::size_t AssetLoader::drop_remade_data() {
    std::size_t freed = 0;
    for (auto& [key, asset] : cache_) freed += asset->drop_remade_data();
    return freed;
}

std::size_t AssetLoader::release_unused() {
    // Repeated until nothing changes: dropping a document can free the textures it held.
    std::size_t dropped = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means only the cache holds the asset. If a texture is visited before
            // the document using it, its count is still 2; the document goes in this pass and the
            // texture in the next, giving 2 dropped.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

bool AssetLoader::is_cached(std::string_view path, TypeId type) const {
    return cache_.count(Key{std::string(path), type}) != 0;
}

}  // namespace engine
