/*
 * Keeps a short history of brush colours and shows it on a row of tappable swatches. Note()
 * updates the history and calls Show(), which tops it up with starter colours and tints the
 * children; Chosen() goes the other way, from a tapped child to a brush colour. The two meet in
 * shown_, whose positions match the order of the object's children, so that order must not be
 * changed independently.
 */
#include "screens/workspace/recent_colours.h"

#include <algorithm>
#include <string>

#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "screens/workspace/canvas_controls.h"
#include "ui/button.h"
#include "ui/grid.h"
#include "ui/texture_widget.h"

namespace chromble {

namespace {

constexpr std::int32_t kEraserIndex = 30;  // colour number 31
constexpr float kSwatchSize = 108.0f;      // as the tool bar's plates
constexpr int kSwatchDepth = 30;
// Yellow, green, blue, red, purple: what the row offers before the child has chosen colours.
constexpr std::int32_t kStarters[] = {4, 7, 12, 0, 15};

}  // namespace

void RecentColours::describe(engine::ClassBuilder<RecentColours>& c) {
    c.field("panel", &RecentColours::panel).field("count", &RecentColours::count).method("Chosen", &RecentColours::Chosen);
}

void RecentColours::on_create() {
    if (!object().children().empty()) return;  // a copy of a made row has its swatches
    for (std::int32_t i = 0; i < count; ++i) {
        engine::Object& swatch = world().create_object("recent" + std::to_string(i + 1), &object());
        swatch.set_layer(object().layer());
        swatch.set_active(false);
        auto& plate = swatch.add_component<ui::TextureWidget>();
        plate.set_size({kSwatchSize, kSwatchSize});
        plate.set_depth(kSwatchDepth);
        plate.SetTexture("UI/Plates/swatch");
        auto& button = swatch.add_component<ui::Button>();
        // The click passes the swatch itself, from which Chosen() works out the slot.
        button.on_click.push_back({engine::Ref<engine::Component>(this), "Chosen", &swatch});
        button.fit_collider();
    }
    Show();
}

// The colour being left goes to the front and the new one comes out of the list. With 4 in use and
// {7, 12} recent, Note(0) gives {4, 7, 12}; Note(7) then gives {0, 4, 12}.
void RecentColours::Note(std::int32_t colourIndex) {
    if (colourIndex == current_) return;
    if (current_ >= 0 && current_ != kEraserIndex) {
        std::erase(recent_, current_);
        recent_.insert(recent_.begin(), current_);
    }
    current_ = colourIndex;
    // Removed before the list is cut to length: in the example above, cutting {0, 4, 7, 12} to
    // three first would lose 12 and leave only two.
    std::erase(recent_, current_);
    if (recent_.size() > static_cast<std::size_t>(std::max(count, 0))) recent_.resize(static_cast<std::size_t>(count));
    Show();
}

void RecentColours::Chosen(engine::Object* swatch) {
    if (!swatch) return;
    const auto& kids = object().children();
    const auto at = std::find(kids.begin(), kids.end(), swatch);
    const auto slot = static_cast<std::size_t>(at - kids.begin());
    // Rejects an object that is not a child here, and a child beyond the colours now shown.
    if (at == kids.end() || slot >= shown_.size()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
    // The table index counts from 0 and the brush colour from 1, so index 4 is sent as 5.
    if (GameManager* app = GameManager::Instance()) app->SetBrushColor(shown_[slot] + 1);
    if (Coloring* coloring = panel.get()) {
        coloring->CrossBtnClicked();
        if (auto* controls = coloring->object().get_component<CanvasControls>()) controls->ShowMarks();
    }
}

void RecentColours::Show() {
    GameManager* app = GameManager::Instance();
    const std::size_t slots = object().children().size();
    shown_ = recent_;
    // Starters fill only the free slots and skip the colour in use and those already listed. With
    // three slots, 7 in use and {4} recent, the row becomes {4, 12, 0}.
    for (std::int32_t starter : kStarters)
        if (shown_.size() < slots && starter != current_ && std::find(shown_.begin(), shown_.end(), starter) == shown_.end())
            shown_.push_back(starter);
    const auto& kids = object().children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        engine::Object* swatch = kids[i];
        // An index outside the app's colour table hides its swatch rather than reading past the
        // end; without the app the whole row is hidden.
        const bool shown = i < shown_.size() && app && static_cast<std::size_t>(shown_[i]) < app->colors.size();
        if (shown)
            if (auto* plate = swatch->get_component<ui::TextureWidget>()) plate->set_tint(app->colors[static_cast<std::size_t>(shown_[i])]);
        swatch->set_active(shown);
    }
    // Comes after the loop, once each swatch has its final active state.
    if (auto* grid = object().get_component<ui::Grid>()) grid->Reposition();
}

}  // namespace chromble
