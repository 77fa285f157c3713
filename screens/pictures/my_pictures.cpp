/*
 * Shows the child's kept works and the album's saved PNG files as one grid, newest first. Three
 * lists run in step by index: entries_ has one item per picture, shown_ one flag per entry, and
 * cards_ covers the first entries only, growing a few per frame. A card's name is its index, which
 * is how a click finds its entry. Thumbnails fill in under a per-frame budget, those of album
 * files once a worker has made them. Deleting passes the grown-up gate and then closes the gap in
 * all three lists.
 */
#include "screens/pictures/my_pictures.h"

#include <algorithm>
#include <regex>

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "catalog/decoration_list.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/io/png.h"
#include "engine/io/preferences.h"
#include "engine/render/texture2d.h"
#include "pictures/picture_store.h"
#include "engine/core/log.h"
#include "ui/add_child.h"
#include "ui/grown_up_gate.h"
#include "ui/scroll_list.h"
#include "ui/texture_widget.h"
#include "ui/ui_root.h"

namespace chromble {

namespace fs = std::filesystem;

namespace {

constexpr float kCellWidth = 290.0f, kCellHeight = 330.0f;
constexpr engine::Vec2 kPictureBox{214.0f, 246.0f};  // inside the card plate's rounded rim

// An invalid image leaves the widget's present texture alone. The pixels are moved into the
// texture, not copied.
void ShowImage(engine::Object* object, engine::Image image) {
    auto* widget = object ? object->get_component<ui::TextureWidget>() : nullptr;
    if (!widget || !image.valid()) return;
    widget->set_texture(engine::Texture2D::from_rgba(image.width, image.height, std::move(image.rgba)));
}

// The picture's card keeps its shape inside the card's picture box.
void FitInto(engine::Object* object, engine::Vec2 box) {
    auto* widget = object ? object->get_component<ui::TextureWidget>() : nullptr;
    const auto& texture = widget ? widget->get_texture() : nullptr;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    // The smaller ratio wins, so neither side leaves the box: a 428 x 246 texture in the 214 x 246
    // box has ratios 0.5 and 1 and becomes 214 x 123. Small textures are enlarged by the same
    // rule.
    const float scale = std::min(box.x / static_cast<float>(texture->width()), box.y / static_cast<float>(texture->height()));
    widget->set_size({static_cast<float>(texture->width()) * scale, static_cast<float>(texture->height()) * scale});
}

// For thumbnail files only: a side over kSide or a file over 4 MiB is refused, and a refused or
// failed read gives an empty image.
engine::Image ReadSmallPng(const fs::path& path) {
    engine::PngLimits limits;
    limits.max_width = limits.max_height = AlbumThumbnails::kSide;
    limits.max_file_bytes = 4u << 20;
    engine::PngReadResult png = engine::read_png(path, limits);
    return png ? std::move(png.image) : engine::Image{};
}

}  // namespace

void MyPictures::describe(engine::ClassBuilder<MyPictures>& c) {
    BasePanel::describe(c);
    c.field("list", &MyPictures::list)
        .field("content", &MyPictures::content)
        .field("cardTemplate", &MyPictures::cardTemplate)
        .field("viewer", &MyPictures::viewer)
        .field("viewerPicture", &MyPictures::viewerPicture)
        .field("colourAgain", &MyPictures::colourAgain)
        .method("CardClicked", &MyPictures::CardClicked)
        .method("ColourAgainClicked", &MyPictures::ColourAgainClicked)
        .method("ViewerClosed", &MyPictures::ViewerClosed)
        .method("DeleteClicked", &MyPictures::DeleteClicked)
        .method("DeleteViewedClicked", &MyPictures::DeleteViewedClicked);
}

// The order matters: the cards are made from the listed entries, and thumbnails go only to cards
// that exist. The remainder follows in on_frame.
void MyPictures::on_create() {
    if (PictureStore* store = PictureStore::Instance()) {
        states_ = store->states();
        album_ = store->album();
    }
    ListPictures();
    MakeCards(std::min<std::size_t>(entries_.size(), kFirstCards));
    ShowThumbnails(kFirstCards);
}

void MyPictures::ListPictures() {
    if (states_)
        for (const PictureStates::Work& work : states_->works()) entries_.push_back({work.key, {}, work.modified});
    PictureStore* store = PictureStore::Instance();
    const fs::path album = store ? store->AlbumFolder() : fs::path();
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec, and the loop ends without entries. A
    // file whose time cannot be read is left out, since the sort needs it.
    for (fs::directory_iterator it(album, ec), end; !album.empty() && !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".png" || !it->is_regular_file(ec)) continue;
        std::error_code time_ec;
        const auto modified = it->last_write_time(time_ec);
        if (!time_ec) entries_.push_back({std::nullopt, it->path(), modified});
    }
    // Stable, so pictures with equal times keep the order they were listed in, works before album
    // files.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.modified > b.modified; });
    shown_.assign(entries_.size(), false);
}

// Makes up to count further cards after those present: with 30 entries, 12 cards and a count of 4
// it makes cards 12 to 15.
void MyPictures::MakeCards(std::size_t count) {
    engine::Object* parent = content.get();
    engine::Object* original = cardTemplate.get();
    if (!parent || !original) return;
    const std::size_t end = std::min(entries_.size(), cards_.size() + count);
    for (std::size_t i = cards_.size(); i < end; ++i) {
        engine::Object* card = ui::add_child(*parent, *original);
        // Stopping here, not skipping, keeps card i matched to entry i.
        if (!card) break;
        card->set_name(std::to_string(i));
        // Goes in before Place(i), which reads cards_[i].
        cards_.emplace_back(card);
        Place(i);
        card->set_active(true);
    }
    if (auto* window = list ? list->get_component<ui::ScrollList>() : nullptr) window->content_changed();
}

void MyPictures::Place(std::size_t i) {
    // Rows from the top of the list's window down, as many to a row as its width holds; the
    // list scrolls the content up.
    auto* window = list ? list->get_component<ui::ScrollList>() : nullptr;
    const engine::Vec2 size = window ? window->size : engine::Vec2{kCellWidth, kCellHeight};
    // A window 1200 wide gives 4 to a row (1200 / 290 = 4.1); a narrow one still gets 2.
    const std::size_t perRow = std::max<std::size_t>(2, static_cast<std::size_t>(size.x / kCellWidth));
    const auto column = static_cast<float>(i % perRow), row = static_cast<float>(i / perRow);
    // Columns are centred on x = 0: four to a row sit at -435, -145, 145 and 435. Rows count down
    // from the window's top edge: at a height of 700 the first two are centred at y = 185 and
    // -145.
    if (engine::Object* card = cards_[i].get())
        card->set_local_position({(column - (static_cast<float>(perRow) - 1.0f) * 0.5f) * kCellWidth,
                                  size.y * 0.5f - (row + 0.5f) * kCellHeight, 0.0f});
    // Remembered so that PlaceAgainIfResized can tell when the layout is out of date.
    placedFor_ = size;
}

void MyPictures::PlaceAgainIfResized() {
    auto* window = list ? list->get_component<ui::ScrollList>() : nullptr;
    if (!window || window->size == placedFor_) return;
    for (std::size_t i = 0; i < cards_.size(); ++i) Place(i);
    window->content_changed();
}

// Works in two passes. The first shows the album thumbnails the worker has just finished, outside
// the budget; the second walks the cards in order and fills at most budget of them. A finished
// thumbnail whose card is not made yet is passed over at first and picked up later by the second
// pass, from its cached file.
void MyPictures::ShowThumbnails(int budget) {
    if (album_)
        for (const fs::path& made : album_->take_finished())
            for (std::size_t i = 0; i < cards_.size(); ++i)
                if (!shown_[i] && entries_[i].saved == made) {
                    engine::Object* picture = cards_[i] ? cards_[i]->find_child("Picture") : nullptr;
                    ShowImage(picture, ReadSmallPng(album_->cached_path(made)));
                    FitInto(picture, kPictureBox);
                    // Set even if the file could not be read, so a bad thumbnail is not tried
                    // again each frame. thumbnailsDone_ counts the true flags in shown_, and the
                    // two must change together.
                    shown_[i] = true;
                    ++thumbnailsDone_;
                }
    for (std::size_t i = 0; i < cards_.size() && budget > 0; ++i) {
        if (shown_[i]) continue;
        const Entry& e = entries_[i];
        engine::Object* picture = cards_[i] ? cards_[i]->find_child("Picture") : nullptr;
        if (e.work) {
            ShowImage(picture, states_ ? states_->thumbnail(*e.work) : engine::Image{});
        } else {
            std::error_code ec;
            // An album picture is never decoded at full size here. Without its cached thumbnail it
            // is requested and passed over, which costs no budget, so later cards still get their
            // turn.
            if (!album_ || !fs::exists(album_->cached_path(e.saved), ec)) {
                if (album_ && !shown_[i]) album_->request(e.saved);
                continue;  // the worker makes it; it shows when it is ready
            }
            ShowImage(picture, ReadSmallPng(album_->cached_path(e.saved)));
        }
        FitInto(picture, kPictureBox);
        shown_[i] = true;
        ++thumbnailsDone_;
        --budget;
    }
}

void MyPictures::on_frame() {
    PlaceAgainIfResized();  // the window turned, or the list's anchors took the screen's size
    // Comes after the resize check, so a finished grid is still laid out again when the window
    // changes.
    if (settled()) return;
    if (cards_.size() < entries_.size()) MakeCards(kCardsPerFrame);
    ShowThumbnails(kThumbnailsPerFrame);
    world().request_frame();  // cards and thumbnails still to come, also on a still screen
}

// Turns a card's name back into its index. A null card, a name that is no number and a number
// outside entries_ all give nothing.
std::optional<std::size_t> MyPictures::EntryOf(engine::Object* card) const {
    std::int32_t index = -1;
    if (!card || !parse_item_number(card->name(), index) || index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

void MyPictures::CardClicked(engine::Object* card) {
    const std::optional<std::size_t> index = EntryOf(card);
    if (!index) return;
    PlayClick();
    const Entry& e = entries_[*index];
    if (e.work) {
        OpenWork(*e.work);
        return;
    }
    // A saved picture, whole, on the full-screen view: decoded once, for this look only.
    engine::PngReadResult png = engine::read_png(e.saved);
    // Leaves before anything is changed, so an unreadable file does not open an empty view.
    if (!png || !viewer) return;
    ShowImage(viewerPicture.get(), std::move(png.image));
    // The screen's layout less a rim for the buttons: 1100 x 620 in landscape, 620 x 1100 upright.
    const ui::Widget* shown = viewerPicture ? viewerPicture->get_component<ui::Widget>() : nullptr;
    const ui::UiRoot* root = shown ? shown->ui_root() : nullptr;
    // 1280 x 800 serves when no UI root can be reached.
    const engine::Vec2 layout = root ? root->current_reference() : engine::Vec2{1280.0f, 800.0f};
    FitInto(viewerPicture.get(), {layout.x - 180.0f, layout.y - 180.0f});
    viewing_ = PictureOfSaved(e.saved);
    viewedEntry_ = *index;
    // Only a saved picture that can be traced to its key offers colouring again.
    if (colourAgain) colourAgain->set_active(viewing_.has_value());
    viewer->set_active(true);
}

void MyPictures::ColourAgainClicked() {
    PlayClick();
    if (viewing_) OpenWork(*viewing_);
}

void MyPictures::ViewerClosed() {
    PlayClick();
    CloseViewer();
}

// Both values describe the picture in view, so they are cleared with it; a stale viewedEntry_
// would let DeleteViewedClicked ask about the wrong picture.
void MyPictures::CloseViewer() {
    if (viewer) viewer->set_active(false);
    viewing_.reset();
    viewedEntry_.reset();
}

// Returns true only if the viewer was open and has now been closed, which tells the caller whether
// the request was used up. It makes no click.
bool MyPictures::CloseWhatIsOpen() {
    if (!viewer || !viewer->active_self()) return false;
    CloseViewer();
    return true;
}

void MyPictures::DeleteClicked(engine::Object* card) {
    if (const std::optional<std::size_t> index = EntryOf(card)) AskToDelete(*index);
}

void MyPictures::DeleteViewedClicked() {
    if (viewedEntry_ && *viewedEntry_ < entries_.size()) AskToDelete(*viewedEntry_);
}

void MyPictures::AskToDelete(std::size_t index) {
    PlayClick();
    // The entry itself, not its place: the grid may change while the gate is open.
    ui::GrownUpGate::Ask(world(), [screen = engine::Ref<MyPictures>(this), entry = entries_[index]] {
        // The screen may have closed before the gate answers; then nothing is deleted.
        if (screen) screen->Delete(entry);
    });
}

void MyPictures::Delete(const Entry& entry) {
    // Looks the entry up afresh by what it stands for. Either work or saved is set, so both are
    // compared; an entry that has already gone ends the call.
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.work == entry.work && e.saved == entry.saved; });
    if (found == entries_.end()) return;
    const auto index = static_cast<std::size_t>(found - entries_.begin());
    std::error_code ec;
    if (entry.work) {
        if (states_) states_->forget(*entry.work);
    } else {
        // remove() returns false without an error when the file was already gone, and the entry is
        // then dropped all the same. Only a real error keeps the card in the grid.
        if (!fs::remove(entry.saved, ec) && ec) {
            engine::log::warning("Pictures: cannot delete ", entry.saved.string(), " (", ec.message(), ")");
            return;
        }
        if (album_) fs::remove(album_->cached_path(entry.saved), ec);
        // The camera must not take a picture it saved, now gone, as still in the album.
        if (std::optional<PictureKey> key = PictureOfSaved(entry.saved))
            if (PictureStore* store = PictureStore::Instance()) store->savedSignatures.erase(*key);
    }
    // Closing resets viewedEntry_, so the next test fails after it. Otherwise a view past the gap
    // moves down: viewing 5 when 2 is deleted becomes 4.
    if (viewedEntry_ == index) CloseViewer();
    if (viewedEntry_ && *viewedEntry_ > index) --*viewedEntry_;

    // Its card goes; the later ones move up a place and take their new numbers.
    if (index < cards_.size()) {
        if (engine::Object* card = cards_[index].get()) {
            card->set_active(false);
            // Takes its number away at once, because the next card is about to be given the same
            // one.
            card->set_name("deleted");
            world().destroy(*card);
        }
        cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Must read the flag before it is erased, or the count would no longer match shown_.
    if (shown_[index]) --thumbnailsDone_;
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(index));
    // The iterator is still valid because entries_ has not been changed since the search.
    entries_.erase(found);
    // With five cards and 2 deleted, old cards 3 and 4 become 2 and 3 in both name and place.
    for (std::size_t i = index; i < cards_.size(); ++i) {
        if (engine::Object* card = cards_[i].get()) card->set_name(std::to_string(i));
        Place(i);
    }
    if (auto* window = list ? list->get_component<ui::ScrollList>() : nullptr) window->content_changed();
    world().request_frame();
}

void MyPictures::OpenWork(const PictureKey& key) {
    GameManager* app = GameManager::Instance();
    auto* nav = GameNavigationController::Instance();
    // The key may refer to a member of this screen, so it is read in full before the navigation
    // calls below. An invalid key changes nothing.
    if (!app || !nav || !key.valid()) return;
    if (key.kind == PictureKey::Kind::Draw) {
        // Category and image indices are left as they were; they are set for colour mode only.
        app->initialMode = GameMode::drawMode;
    } else {
        app->initialMode = GameMode::colorMode;
        app->categoryIndex = key.category;
        app->imageIndex = key.picture;
    }
    // From the final screen's My pictures the workspace is still below: go back down to it
    // (it opens the chosen picture) rather than stack a second one.
    const auto& stack = nav->navigationStack;
    if (std::find(stack.begin(), stack.end(), GameState::ColoringScene) != stack.end())
        nav->PopMenuToState(GameState::ColoringScene);
    else
        nav->PushPanel(GameState::ColoringScene);
}

// Finds the key of a saved file through its number: "x_12_01-02-03-2.png" yields "12", and the
// preference "savedPicture12" holds the stem. A name of another shape, or no preferences service,
// gives nothing.
std::optional<PictureKey> MyPictures::PictureOfSaved(const fs::path& saved) {
    // "<prefix><date and time>_<number>_<dd-MM-yy>[-<n>].png": the number the camera noted it under.
    static const std::regex numbered(R"(_(\d{1,10})_\d\d-\d\d-\d\d(-\d+)?\.png$)");
    std::smatch m;
    const std::string name = saved.filename().string();
    engine::World* world = engine::World::current();
    auto* prefs = world ? world->service<engine::Preferences>() : nullptr;
    if (!prefs || !std::regex_search(name, m, numbered)) return std::nullopt;
    return PictureKey::FromStem(prefs->get_string(PictureStore::SavedPictureNote(m[1].str())));
}

}  // namespace chromble
