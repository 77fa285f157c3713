#pragma once
// A template: objects read from a scene or template file, kept in a storage world that never
// runs, to be copied into a live world (World::instantiate / World::load_scene). Templates are
// assets: fields of type AssetPtr<Template> name them by path, "templates/MainMenu".

#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/world.h"

namespace engine {

class Template : public Asset {
public:
    Template() : storage_(std::make_unique<World>(World::Mode::storage)) {}

    World& storage() { return *storage_; }
    const World& storage() const { return *storage_; }
    // Root objects in file order.
    std::vector<const Object*> roots() const;
    bool empty() const { return storage_->objects().empty(); }

private:
    std::unique_ptr<World> storage_;
};

}  // namespace engine
