/*
 * Connects the list's CentreOnNearest to the items' tweens through two callbacks: the search for
 * the nearest item shrinks the grid's items, then centring grows one item and shrinks its
 * siblings. Both callbacks ask the app state first.
 */
#include "app/centre_highlight.h"

#include "app/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "ui/centre_on_nearest.h"
#include "ui/grid.h"
#include "ui/tween.h"

namespace chromble {

namespace {
void play(engine::Object& item, bool forward) {
    if (auto* tween = item.get_component<ui::ScaleTween>()) tween->play(forward);
}
}  // namespace

void CentreHighlight::on_create() {
    auto* centring = object().get_component<ui::CentreOnNearest>();
    if (!centring) {
        engine::log::warning("CentreHighlight: '", object().name(), "' has no CentreOnNearest; nothing to highlight");
        return;
    }
    // These assignments replace handlers set earlier, and both lambdas hold a bare this, so the
    // component has to live as long as they can be called.
    centring->on_finding = [this](ui::CentreOnNearest& c) { ShrinkGridItems(c); };
    centring->on_centre = [this](ui::CentreOnNearest& c, engine::Object& item) { Highlight(c, item); };
}

// A missing app state silences the tweens too.
bool CentreHighlight::Silenced() {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->isImageClicked;
}

void CentreHighlight::ShrinkGridItems(ui::CentreOnNearest&) {
    if (Silenced()) return;
    auto* grid = object().get_component_in_children<ui::Grid>(/*include_inactive=*/true);
    if (!grid) return;
    for (engine::Object* item : grid->object().children()) play(*item, false);
}

void CentreHighlight::Highlight(ui::CentreOnNearest&, engine::Object& centred) {
    if (Silenced()) return;
    play(centred, true);
    // A sibling that shares the centred item's name is not shrunk.
    for (engine::Object* item : object().children())
        if (item->name() != centred.name()) play(*item, false);
}

}  // namespace chromble
