// Scene loads: requested during a frame, carried out at its end.
#include <string>

#include "engine/core/asset_resolver.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace engine {

void World::load_scene(int number) {
    if (mode_ == Mode::storage) {
        log::error("World: a template's storage does not load scenes");
        return;
    }
    if (number < 0) {
        log::warning("World: there is no scene ", number, "; request ignored");
        return;
    }
    requested_scene_ = std::to_string(number);
}

void World::load_scene(std::string_view name) {
    if (mode_ == Mode::storage) {
        log::error("World: a template's storage does not load scenes");
        return;
    }
    // A name is one file of scenes/, never a path elsewhere.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.starts_with('.')) {
        log::warning("World: there is no scene \"", name, "\"; request ignored");
        return;
    }
    requested_scene_ = std::string(name);
}

namespace {

// The scene number of a name made only of digits (no sign, no leading zeros); -1 otherwise.
int scene_number_of(const std::string& name) {
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return -1;
    int n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

void World::carry_out_scene_load() {
    const std::string name = std::move(requested_scene_);
    requested_scene_.clear();
    const std::string path = "scenes/" + name;
    AssetResolver* assets = service<AssetResolver>();
    if (!assets) {
        log::error("World: no asset loader installed; scene ", name, " not loaded");
        return;
    }
    // Read first: a scene that does not read must not leave the app without its current one.
    AssetPtr<Template> scene = load_asset<Template>(*assets, path);
    if (!scene) {
        log::warning("World: scene ", name, " (\"", path, "\") not loaded; the current scene stays");
        return;
    }
    std::vector<Object*> leaving;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->keep_) leaving.push_back(o.get());
    for (Object* o : leaving) destroy(*o);
    destroy_pending();
    mark_changed();  // a new scene: nothing of the old screen stays
    scene_ = scene_number_of(name);
    scene_name_ = name;
    instantiate_all(*scene, nullptr);
}

}  // namespace engine
