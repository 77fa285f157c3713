/*
 * Creates the picture states and the album's thumbnail cache on first use and shares them from
 * then on. The thumbnail cache takes its folder from the states, so while there is no data folder
 * both come back null.
 */
#include "pictures/picture_store.h"

#include "engine/core/world.h"
#include "engine/io/application.h"

namespace chromble {

std::shared_ptr<PictureStates> PictureStore::states() {
    if (states_) return states_;
    // A failed try keeps nothing, so a later call looks for the folder again; missingLogged_ holds
    // the warning to one.
    auto* application = world().service<engine::Application>();
    if (!application || application->data_folder().empty()) {
        if (!missingLogged_) engine::log::warning("Pictures: no data folder; the child's pictures are not kept");
        missingLogged_ = true;
        return nullptr;
    }
    states_ = std::make_shared<PictureStates>(application->data_folder() / kFolderName);
    return states_;
}

std::shared_ptr<AlbumThumbnails> PictureStore::album() {
    if (album_) return album_;
    if (std::shared_ptr<PictureStates> s = states()) album_ = std::make_shared<AlbumThumbnails>(s->folder() / "album");
    return album_;
}

std::filesystem::path PictureStore::AlbumFolder() {
    auto* application = world().service<engine::Application>();
    // Without an application the path is empty; ListPictures in my_pictures.cpp tests for that
    // before walking the folder.
    if (!application) return {};
    // Where the gallery saver puts them: the device's camera folder, or the desktop's Pictures.
    if (application->is_android())
        return std::filesystem::path(application->data_folder().string() + "/../../../../DCIM/" + kAlbumName);
    return application->pictures_folder() / kAlbumName;
}

std::shared_ptr<PictureStates> PictureStore::Shared() {
    PictureStore* store = Instance();
    return store ? store->states() : nullptr;
}

}  // namespace chromble
