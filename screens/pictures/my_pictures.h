#pragma once
// MyPictures: the child's own pictures (state MyPictures) — every picture saved into the album
// and every picture with work in it, newest first, as large cards in a scrolling grid.
// Tapping a work in progress opens it in the workspace to go on; tapping a saved picture shows
// it full screen, with a button that colours its picture again when the album knows which it
// was. Deleting is for grown-ups: the bin on a card or on the full-screen view asks the grown-up
// gate, and a right answer removes that picture's files (a work's state and thumbnail, or the
// album's PNG and its cached thumbnail) and its card.
//
// Opening costs a listing of two folders and the cards themselves: the first screenful of
// cards is made at once and the rest a batch per frame; each card's thumbnail is a small file
// read a few per frame (a saved picture's is made once, off the frame, when it is missing), so
// a card never decodes a whole picture.
//
// Scene fields: state (MyPictures), list (the ScrollList object), content (its grid),
// cardTemplate (an inactive card: a plate with a child "Picture" and a Button bound to
// CardClicked with the card itself, and a child "Delete" bound to DeleteClicked with the card),
// viewer (the full-screen view, inactive), viewerPicture (its texture widget object),
// colourAgain (its button object); the view's bin is bound to DeleteViewedClicked.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/base_panel.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "pictures/album_thumbnails.h"
#include "pictures/picture_key.h"
#include "pictures/picture_states.h"

namespace chromble {

class MyPictures : public BasePanel {
public:
    static constexpr const char* class_name = "MyPictures";
    static void describe(engine::ClassBuilder<MyPictures>& c);

    static constexpr int kFirstCards = 16;      // made when the screen opens
    static constexpr int kCardsPerFrame = 24;   // then this many a frame
    static constexpr int kThumbnailsPerFrame = 6;

    engine::Ref<engine::Object> list;
    engine::Ref<engine::Object> content;
    engine::Ref<engine::Object> cardTemplate;
    engine::Ref<engine::Object> viewer;
    engine::Ref<engine::Object> viewerPicture;
    engine::Ref<engine::Object> colourAgain;

    struct Entry {
        std::optional<PictureKey> work;  // a picture with work in it
        std::filesystem::path saved;     // or a picture of the album
        std::filesystem::file_time_type modified;
    };

    void CardClicked(engine::Object* card);
    void ColourAgainClicked();
    void ViewerClosed();
    void DeleteClicked(engine::Object* card);
    void DeleteViewedClicked();
    // With the full-screen view up the back key closes it first.
    bool CloseWhatIsOpen() override;

    const std::vector<Entry>& entries() const { return entries_; }
    // Cards made so far (all of them once the screen has run a few frames).
    std::size_t cards_made() const { return cards_.size(); }
    bool settled() const { return cards_.size() == entries_.size() && thumbnailsDone_ == entries_.size(); }

    // The album picture's colour-mode picture, as the camera noted it; nullopt when unknown.
    static std::optional<PictureKey> PictureOfSaved(const std::filesystem::path& saved);

protected:
    void on_create() override;
    void on_frame() override;

private:
    void ListPictures();
    void MakeCards(std::size_t count);
    void Place(std::size_t card);
    void PlaceAgainIfResized();
    void ShowThumbnails(int budget);
    void OpenWork(const PictureKey& key);
    std::optional<std::size_t> EntryOf(engine::Object* card) const;
    void AskToDelete(std::size_t index);
    void Delete(const Entry& entry);
    void CloseViewer();

    std::vector<Entry> entries_;
    std::vector<engine::Ref<engine::Object>> cards_;
    std::size_t thumbnailsDone_ = 0;
    std::vector<bool> shown_;
    std::shared_ptr<PictureStates> states_;
    std::shared_ptr<AlbumThumbnails> album_;
    std::optional<PictureKey> viewing_;
    std::optional<std::size_t> viewedEntry_;
    engine::Vec2 placedFor_;  // the list window's size the cards were placed for
};

}  // namespace chromble
