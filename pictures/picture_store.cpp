#include "pictures/picture_store.h"

#include "engine/core/world.h"
#include "engine/io/application.h"

namespace chromble {

std::shared_ptr<PictureStates> PictureStore::states() {
    if (states_) return states_;
    auto* application = world().service<engine::Application>();
    if (!application || application->data_folder().empty()) {
        if (!missingLogged_) engine::log::warning("Pictures: no data folder; the child's pictures are not kept");
        missingLogged_ = true;
        return nullptr;
    }
    states_ = std::make_shared<PictureStates>(application->data_folder() / kFolderName);
    return states_;
}

std::shared_ptr<PictureStates> PictureStore::Shared() {
    PictureStore* store = Instance();
    return store ? store->states() : nullptr;
}

}  // namespace chromble
