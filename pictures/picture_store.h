#pragma once
// PictureStore: the app's one keeper of the child's pictures, a scene singleton over the
// PictureStates of the data folder's "pictures" folder. Screens take the shared states when
// they open and hold them, so the last save of a screen that closes at the end of the run
// still lands, whichever object the run tears down first.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/singleton.h"
#include "engine/core/class_info.h"
#include "pictures/album_thumbnails.h"
#include "pictures/picture_states.h"

namespace chromble {

class PictureStore : public Singleton<PictureStore> {
public:
    static constexpr const char* class_name = "PictureStore";
    static void describe(engine::ClassBuilder<PictureStore>&) {}

    static constexpr const char* kFolderName = "pictures";
    static constexpr const char* kAlbumName = "Chromble";  // the gallery saver's album

    // The states of the run's data folder; null, logged once, without a data folder.
    std::shared_ptr<PictureStates> states();
    // Shorthand for PictureStore::Instance()->states(), null when either is missing.
    static std::shared_ptr<PictureStates> Shared();
    // The cache of the album pictures' thumbnails ("pictures/album"); null without a data folder.
    std::shared_ptr<AlbumThumbnails> album();
    // The preference under which the camera notes which picture the album's picture number
    // `number` shows (its key's stem).
    static std::string SavedPictureNote(const std::string& number) { return "savedPicture" + number; }
    // The album folder the camera saves into (the Pictures folder's "Chromble").
    std::filesystem::path AlbumFolder();

    // The signature of each picture as the camera last saved it into the album, this run.
    std::map<PictureKey, std::uint32_t> savedSignatures;

private:
    std::shared_ptr<PictureStates> states_;
    std::shared_ptr<AlbumThumbnails> album_;
    bool missingLogged_ = false;
};

}  // namespace chromble
