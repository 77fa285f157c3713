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
    requested_scene_ = number;
}

void World::carry_out_scene_load() {
    const int number = requested_scene_;
    requested_scene_ = -1;
    const std::string path = "scenes/" + std::to_string(number);
    AssetResolver* assets = service<AssetResolver>();
    if (!assets) {
        log::error("World: no asset loader installed; scene ", number, " not loaded");
        return;
    }
    // Read first: a scene that does not read must not leave the app without its current one.
    AssetPtr<Template> scene = load_asset<Template>(*assets, path);
    if (!scene) {
        log::warning("World: scene ", number, " (\"", path, "\") not loaded; the current scene stays");
        return;
    }
    std::vector<Object*> leaving;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->keep_) leaving.push_back(o.get());
    for (Object* o : leaving) destroy(*o);
    destroy_pending();
    mark_changed();  // a new scene: nothing of the old screen stays
    scene_ = number;
    instantiate_all(*scene, nullptr);
}

}  // namespace engine
