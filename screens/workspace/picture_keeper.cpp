/*
 * Restores a saved picture on creation, then watches the canvas and its decorations and hands
 * changed snapshots to a store. Each frame asks Changed(true); a change leads to SaveNow(), at
 * once or through a delayed call, and SaveNow() looks again in full before it copies anything.
 * NoteSaved() records the canvas revision and the decoration signature that later looks compare
 * against, so it has to follow a restore as well as a save. StartOver() raises a flag that ends
 * saving for this instance.
 */
#include "screens/workspace/picture_keeper.h"

#include <cstring>
#include <string_view>

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "engine/core/world.h"
#include "pictures/picture_store.h"
#include "ui/texture_widget.h"

namespace chromble {

namespace {

// The item number of a decoration widget's picture ("Stickers/07" -> "07"), empty for none.
std::string ItemOf(const engine::Object* object, std::string_view folder) {
    auto* widget = object ? object->get_component<ui::TextureWidget>() : nullptr;
    const auto& texture = widget ? widget->get_texture() : nullptr;
    if (!texture) return {};
    const std::string& path = texture->asset_path();
    // The folder carries its slash, so what remains is the bare item name; a texture from
    // elsewhere gives an empty string and is left out of the saved state.
    if (!path.starts_with(folder)) return {};
    std::string name = path.substr(folder.size());
    return is_item_name(name) ? name : std::string();
}

// The result depends on the order of the values as well as on the values, so x and y swapped, or
// two stickers in another order, normally give another hash.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// Copying the bits keeps the fraction: a move from 10.0 to 10.5 counts as a change, which a cast
// to an integer would miss.
std::uint64_t Bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, 4);
    return b;
}

std::uint64_t TextureId(const engine::Object* object) {
    auto* widget = object ? object->get_component<ui::TextureWidget>() : nullptr;
    // The address identifies a texture only while the program runs. It serves for comparing looks
    // and must not go into a saved state, which uses item names instead.
    return widget ? reinterpret_cast<std::uintptr_t>(widget->get_texture().get()) : 0;
}

// The placed stickers: the active copies beside the sticker template.
template <typename F> void ForEachSticker(const Coloring& panel, F&& f) {
    const engine::Object* original = panel.stickerTxt.get();
    const engine::Object* layer = original ? original->parent() : nullptr;
    if (!layer) return;
    for (const engine::Object* child : layer->children())
        if (child != original && child->active_self()) f(*child);  // also while the run tears them down
}

}  // namespace

void PictureKeeper::describe(engine::ClassBuilder<PictureKeeper>& c) {
    c.field("canvas", &PictureKeeper::canvas)
        .field("panel", &PictureKeeper::panel)
        .method("SaveNow", &PictureKeeper::SaveNow)
        .method("StartOver", &PictureKeeper::StartOver);
}

void PictureKeeper::on_create() {
    GameManager* app = GameManager::Instance();
    if (!app) return;
    key_ = app->initialMode == GameMode::drawMode ? PictureKey::DrawPage(kDrawPage)
                                                  : PictureKey::Colour(app->categoryIndex, app->imageIndex);
    Pigmora* target = canvas.get();
    // Leaving here keeps states_ null, which is what makes on_frame() and SaveNow() do nothing.
    if (!key_.valid() || !target || !target->ready()) return;
    states_ = PictureStore::Shared();
    // Copied once and then shared by the snapshots, so a save does not copy the mask again. It
    // stays null when the mask's size differs from that of the pixels.
    if (target->maskPixels().size() == target->pixels().size())
        overlay_ = std::make_shared<const std::vector<std::uint8_t>>(target->maskPixels());
    if (states_)
        if (auto state = states_->load(key_, target->texWidth(), target->texHeight())) Restore(*state);
    // Noted even when nothing was restored: an untouched page does not count as a change, and the
    // first timed save comes a second after opening at the earliest.
    NoteSaved();
}

void PictureKeeper::Restore(const PictureState& state) {
    // Pixels come first: if the canvas refuses them, no decoration is placed and restored_ stays
    // false.
    if (!canvas->RestorePixels(state.pixels)) return;
    restored_ = true;
    if (!panel) return;
    if (!state.background.empty()) panel->ShowBackground(state.background);
    if (!state.paper.empty()) panel->ShowPaper(state.paper);
    for (const PlacedSticker& s : state.stickers) panel->PlaceSticker(s.name, s.x, s.y);
}

void PictureKeeper::on_frame() {
    if (!states_ || scheduled_ || !Changed(true)) return;
    const double since = world().time().unscaled_time() - lastSave_;
    if (since >= kSaveInterval) {
        SaveNow();
    } else {
        scheduled_ = true;
        // A change 0.3 seconds after the last save is handed over 0.7 seconds later. Until then
        // scheduled_ keeps on_frame() from looking again, and further changes go into that same
        // save.
        invoke("SaveNow", static_cast<float>(kSaveInterval - since));
    }
}

void PictureKeeper::on_disable() { SaveNow(); }

bool PictureKeeper::Changed(bool quick) {
    const Pigmora* target = canvas.get();
    if (!target) return false;
    // The revision is the cheaper test; when it differs, the decorations need no look, since
    // NoteSaved() computes their signature afresh after the save.
    if (target->pictureRevision() != savedRevision_) return true;
    // The decorations change with the scene (a sticker made, moved or taken away, a pop-up's
    // choice) or by a choice of background or paper: an awake frame that changed none of it
    // does not walk them again. Saving always looks.
    const Coloring* p = panel.get();
    if (!quick || !p || world().scene_revision() != signedRevision_ || p->chosenBackground != signedBackground_ ||
        p->chosenPaper != signedPaper_) {
        signature_ = DecorationSignature();
        signedRevision_ = world().scene_revision();
        signedBackground_ = p ? p->chosenBackground : std::string();
        signedPaper_ = p ? p->chosenPaper : std::string();
    }
    return signature_ != savedSignature_;
}

std::uint64_t PictureKeeper::DecorationSignature() const {
    const Coloring* p = panel.get();
    if (!p) return 0;
    std::uint64_t hash = Mix(TextureId(p->bgTxt.get()), TextureId(p->paperTxt.get()));
    ForEachSticker(*p, [&](const engine::Object& sticker) {
        const engine::Vec3 at = sticker.local_position();
        hash = Mix(Mix(Mix(hash, TextureId(&sticker)), Bits(at.x)), Bits(at.y));
    });
    return hash;
}

PictureState PictureKeeper::Snapshot() const {
    PictureState state;
    const Pigmora* target = canvas.get();
    if (!target) return state;
    state.width = target->texWidth();
    state.height = target->texHeight();
    state.pixels = target->pixels();
    state.overlay = overlay_;
    if (const Coloring* p = panel.get()) {
        state.background = ItemOf(p->bgTxt.get(), "Backgrounds/");
        state.paper = ItemOf(p->paperTxt.get(), "Papers/");
        ForEachSticker(*p, [&](const engine::Object& sticker) {
            std::string name = ItemOf(&sticker, "Stickers/");
            // Stickers past the limit are dropped, the later children of the layer first to go.
            if (name.empty() || state.stickers.size() >= PictureState::kMaxStickers) return;
            const engine::Vec3 at = sticker.local_position();
            state.stickers.push_back({std::move(name), at.x, at.y});
        });
    }
    return state;
}

void PictureKeeper::SaveNow() {
    // Cleared before the checks, since a delayed call that finds nothing to save must still let
    // on_frame() schedule the next one.
    scheduled_ = false;
    if (!states_ || forgotten_ || !Changed()) return;
    states_->save(key_, Snapshot());
    NoteSaved();
}

void PictureKeeper::NoteSaved() {
    if (const Pigmora* target = canvas.get()) savedRevision_ = target->pictureRevision();
    savedSignature_ = DecorationSignature();
    lastSave_ = world().time().unscaled_time();
}

void PictureKeeper::StartOver() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
    // This has to be set before the navigation: if the workspace is disabled on the way out,
    // on_disable() calls SaveNow(), which would otherwise put the forgotten picture back.
    forgotten_ = true;
    if (states_) states_->forget(key_);
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(nav->NavigationStackPeek());
}

}  // namespace chromble
