/*
 * Handles the taps of the colouring workspace: tools, decorations, the final screen and the ways
 * out. Opening a pop-up switches the canvas collider off, and CrossBtnClicked, which the tool and
 * decoration choices run through, switches it on again. Colour, brush and eraser go through
 * GameManager, while brush size is written to the canvas directly. Decorations are loaded by item
 * name into texture widgets, and the Show and Place methods do that without sound, so they also
 * serve a picture being restored. GameManager and the navigation controller are looked up on each
 * use, and a missing one skips its step.
 */
#include "screens/workspace/coloring.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/centre_highlight.h"
#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "canvas/pigmora.h"
#include "catalog/decoration_list.h"
#include "engine/core/asset_resolver.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "host/ad_manager.h"
#include "screens/workspace/canvas_controls.h"
#include "ui/add_child.h"
#include "ui/centre_on_nearest.h"
#include "ui/grown_up_gate.h"
#include "ui/scroll_list.h"
#include "ui/texture_widget.h"
#include "ui/tween.h"
#include "ui/wrap_around_content.h"

namespace chromble {

namespace {

using engine::Object;
using engine::Ref;

constexpr float kAdDelaySeconds = 2.0f;

void SetCameraSize(engine::World& world, const char* tag) {
    Object* tagged = world.find_with_tag(tag);
    if (engine::Camera* camera = tagged ? tagged->get_component<engine::Camera>() : nullptr)
        camera->orthographic_size = 1.0f;
}

// The item that takes the background or the paper away; it has no picture to look for.
constexpr const char* kNoDecorationName = "00";

// The texture at `folder` + name, or none when there is no such picture: a missing decoration
// shows nothing rather than the one chosen before.
engine::AssetPtr<engine::Texture2D> Decoration(engine::World& world, const std::string& folder,
                                               const std::string& name) {
    auto* assets = world.service<engine::AssetResolver>();
    // The "00" item stops here before any load, and the null result empties the widget it is meant
    // for.
    if (!assets || name == kNoDecorationName) return nullptr;
    // An asset of another type casts to null and so counts as no picture.
    return std::dynamic_pointer_cast<engine::Texture2D>(
        assets->load(folder + name, engine::type_id<engine::Texture2D>()));
}

void ShowTexture(Object* widget_object, engine::AssetPtr<engine::Texture2D> texture) {
    // A null texture is passed on as well, which is how a decoration is taken away.
    if (auto* widget = widget_object ? widget_object->get_component<ui::TextureWidget>() : nullptr)
        widget->set_texture(std::move(texture));
}

// A copy of the sticker template beside it, on its parent's layer, at the parent's origin,
// unscaled.
Object* AddStickerCopy(Object& original) {
    Object* parent = original.parent();
    // The copy goes under the template's parent, so a template without a parent yields no sticker.
    Object* copy = parent ? ui::add_child(*parent, original) : nullptr;
    if (!copy) return nullptr;
    copy->set_local_position({0.0f, 0.0f, 0.0f});
    copy->set_local_scale({1.0f, 1.0f, 1.0f});
    return copy;
}

// Where a new sticker comes: the first in the page's middle, the next ones around it, so none
// lands unseen under the one before (in UI units from the sticker layer's origin).
engine::Vec3 StickerSpot(const Object& copy) {
    static constexpr engine::Vec2 kSpots[] = {{0, 0},     {-150, 170}, {150, 170}, {-150, -170}, {150, -170},
                                              {0, 260},   {0, -260},   {-170, 0},  {170, 0}};
    // Counts the active siblings and leaves out the copy itself, which is already active and would
    // otherwise push the first sticker off the middle.
    std::size_t shown = 0;
    if (const Object* parent = copy.parent())
        for (const Object* other : parent->children())
            if (other != &copy && other->active_self()) ++shown;
    // With no other sticker showing, index 0 gives the middle; with three showing, index 3 gives
    // {-150, -170}. Nine showing wraps round to the middle again.
    const engine::Vec2 spot = kSpots[shown % std::size(kSpots)];
    return {spot.x, spot.y, 0.0f};
}

// Reuses a component that is already there, so repeated calls on one object never stack a second
// one.
template <typename T> void SwitchOn(Object& object) {
    if (T* behaviour = object.get_component<T>())
        behaviour->set_enabled(true);
    else
        object.add_component<T>();
}

void SwitchBoxColliders(Object& root, bool enabled) {
    for (auto* collider : root.get_components_in_children<engine::BoxCollider>()) collider->set_enabled(enabled);
}

}  // namespace

void Coloring::describe(engine::ClassBuilder<Coloring>& c) {
    BasePanel::describe(c);
    // These strings are the names used from outside the code. NextBtnClicked also asks for
    // "ShowChartboostAd" by its string, so a renamed method has to change in both places.
    c.field("sticker", &Coloring::sticker)
        .field("imageTxt", &Coloring::imageTxt)
        .field("bgTxt", &Coloring::bgTxt)
        .field("paperTxt", &Coloring::paperTxt)
        .field("stickerTxt", &Coloring::stickerTxt)
        .field("popUpWindows", &Coloring::popUpWindows)
        .field("colorsGrid", &Coloring::colorsGrid)
        .field("baseGrid", &Coloring::baseGrid)
        .field("recentColours", &Coloring::recentColours)
        .field("uiButtonPanel", &Coloring::uiButtonPanel)
        .field("pigmora", &Coloring::pigmora)
        .field("finalPanel", &Coloring::finalPanel)
        .field("brushSizes", &Coloring::brushSizes)
        .field("backgrounds", &Coloring::backgrounds)
        .field("papers", &Coloring::papers)
        .field("stickers", &Coloring::stickers)
        .field("colors", &Coloring::colors)
        .field("stringsBtn", &Coloring::stringsBtn)
        .field("stickersPanel", &Coloring::stickersPanel)
        .method("ButtonsClicked", &Coloring::ButtonsClicked)
        .method("CrossBtnClicked", &Coloring::CrossBtnClicked)
        .method("ColorClicked", &Coloring::ColorClicked)
        .method("BrushClicked", &Coloring::BrushClicked)
        .method("BrushSizeClicked", &Coloring::BrushSizeClicked)
        .method("EraserClicked", &Coloring::EraserClicked)
        .method("BackgroundsClicked", &Coloring::BackgroundsClicked)
        .method("PapersClicked", &Coloring::PapersClicked)
        .method("StickersClicked", &Coloring::StickersClicked)
        .method("NextBtnClicked", &Coloring::NextBtnClicked)
        .method("ShowChartboostAd", &Coloring::ShowChartboostAd)
        .method("PrevBtnClicked", &Coloring::PrevBtnClicked)
        .method("FinalPrevBtnClicked", &Coloring::FinalPrevBtnClicked)
        .method("HomeBtnClicked", &Coloring::HomeBtnClicked)
        .method("MyPicturesBtnClicked", &Coloring::MyPicturesBtnClicked)
        .method("MoreFunBtnClicked", &Coloring::MoreFunBtnClicked)
        .method("ShareBtnClicked", &Coloring::ShareBtnClicked)
        .method("EnableGridWrapeMode", &Coloring::EnableGridWrapeMode);
}

// ---- Creation ---------------------------------------------------------------------------

void Coloring::on_create() {
    // The cameras are set before the app state is looked up, so they get their size even when
    // there is none.
    SetCameraSize(world(), "ImageCamera");
    SetCameraSize(world(), "PopUpCamera");
    GameManager* app = GameManager::Instance();
    if (!app) return;
    app->isFinalScreen = false;
    // Each list of item objects is paired with its own catalog data; the order of the four calls
    // does not matter to this class.
    applyGameStateOnDecorationList(backgrounds, app->backgroundsData);
    applyGameStateOnDecorationList(papers, app->papersData);
    applyGameStateOnDecorationList(stickers, app->stickersData);
    applyGameStateOnDecorationList(colors, app->colorsData);
}

// ---- Tools --------------------------------------------------------------------------------

void Coloring::ButtonsClicked(Object* btn) {
    // Painting stops before any pop-up shows, so a touch on the pop-up cannot also reach the
    // canvas collider. It stays off until CrossBtnClicked runs.
    EnableCanvas(false);
    PlayClick();
    const std::string wanted = btn ? btn->name() : std::string();
    for (const Ref<Object>& ref : popUpWindows) {
        Object* popUp = ref.get();
        if (!popUp) continue;
        // The button and its pop-up are tied together only by having the same name, so renaming
        // one in the template means renaming the other. Everything that does not match is closed
        // in the same pass, which keeps one pop-up name open at a time.
        if (btn && popUp->name() == wanted) {
            popUp->set_active(true);
            if (popUp->name() == "colors") {
                if (auto* tween = colorsGrid ? colorsGrid->get_component<ui::PositionTween>() : nullptr) {
                    // Without the reset, a second opening would start from where the tween ended
                    // and show no movement.
                    tween->ResetToBeginning();
                    tween->PlayForward();
                }
            }
        } else {
            popUp->set_active(false);
        }
    }
    // Runs after the loop, when the wanted pop-up is already active and the others are closed.
    if (auto* controls = object().get_component<CanvasControls>()) controls->ShowMarks();
}

// Makes no sound of its own, so callers can play a click, a sticker sound or nothing. It is
// harmless when nothing is open: the canvas is simply enabled.
void Coloring::CrossBtnClicked() {
    for (const Ref<Object>& popUp : popUpWindows)
        if (popUp) popUp->set_active(false);
    EnableCanvas(true);
}

bool Coloring::CloseWhatIsOpen() {
    // The answer is taken before closing, because CrossBtnClicked clears the very flags it reads.
    // True tells the caller that the back key has been used up here.
    const bool open = std::any_of(popUpWindows.begin(), popUpWindows.end(),
                                  [](const Ref<Object>& popUp) { return popUp && popUp->active_self(); });
    if (open) CrossBtnClicked();
    return open;
}

void Coloring::ColorClicked(Object* item) {
    PlayClick();
    std::int32_t number = 0;
    // An item named "07" selects colour 7. A name that does not parse returns before
    // CrossBtnClicked, so the pop-up stays open and the colour is unchanged.
    if (!item || !parse_item_number(item->name(), number)) return;
    if (GameManager* app = GameManager::Instance()) app->SetBrushColor(number);
    CrossBtnClicked();
}

void Coloring::BrushClicked(Object* item) {
    PlayClick();
    std::int32_t number = 0;
    // The number goes to ChangeDrawMode as it was parsed, so the names of the brush items must
    // follow the numbering that method takes.
    if (!item || !parse_item_number(item->name(), number)) return;
    if (GameManager* app = GameManager::Instance()) app->ChangeDrawMode(number);
    CrossBtnClicked();
}

void Coloring::BrushSizeClicked(Object* brush) {
    PlayClick();
    std::int32_t size = 0;
    if (!brush || !parse_item_number(brush->name(), size)) return;
    // The number in the name is the size itself: a button named "12" sets brushSize to 12. A
    // missing canvas skips this line, but the markers still move and the pop-up still closes.
    if (auto* canvas = pigmora ? pigmora->get_component<Pigmora>() : nullptr) canvas->brushSize = size;
    for (const Ref<Object>& button : brushSizes) {
        if (!button) continue;
        // Compares whole names, not parsed numbers, so exactly the buttons sharing the tapped name
        // show their marker and the rest lose it.
        if (Object* marker = button->child(0)) marker->set_active(button->name() == brush->name());
    }
    // A choice closes its pop-up, here as everywhere: the page answers the next tap.
    CrossBtnClicked();
}

void Coloring::EraserClicked() {
    PlayClick();
    CrossBtnClicked();
    // 31 lies just past the palette items "01" to "30", so no palette tap selects it. The draw
    // mode is left alone, so erasing uses the shape and size already chosen.
    if (GameManager* app = GameManager::Instance()) app->SetBrushColor(31);
    EnableCanvas(true);
}

// ---- Decorations --------------------------------------------------------------------------

void Coloring::BackgroundsClicked(Object* item) {
    PlayClick();
    // A null item keeps the present background, yet the pop-up still closes.
    if (item) ShowBackground(item->name());
    CrossBtnClicked();
}

void Coloring::PapersClicked(Object* item) {
    PlayClick();
    if (item) ShowPaper(item->name());
    CrossBtnClicked();
}

void Coloring::StickersClicked(Object* item) {
    // A sticker that lands has its own sound; any other tap here clicks.
    bool placed = false;
    // The copy is made at the origin first, because StickerSpot needs its parent to count the
    // stickers around it. CanvasControls hears of it only once it is in its final place.
    if (Object* copy = item ? PlaceSticker(item->name(), 0.0f, 0.0f) : nullptr) {
        copy->set_local_position(StickerSpot(*copy));
        placed = true;
        if (auto* controls = object().get_component<CanvasControls>()) controls->StickerPlaced(*copy);
    }
    // The click is also the fallback when a sticker was placed but there is no sound manager.
    if (SoundManager* sound = placed ? SoundManager::Instance() : nullptr) sound->PlayStickerSound();
    else PlayClick();
    // The page paints again at once: a touch that starts on a sticker is the sticker's (the UI
    // takes it), so dragging one never paints.
    CrossBtnClicked();
}

void Coloring::ShowBackground(const std::string& name) {
    ShowTexture(bgTxt.get(), Decoration(world(), "Backgrounds/", name));
    // The name is kept even if no picture was found for it, so this field tells what was asked
    // for, not what is showing.
    chosenBackground = name;
}

void Coloring::ShowPaper(const std::string& name) {
    // The grain multiplies the paint below: lines stay black and colours keep their strength.
    auto* widget = paperTxt ? paperTxt->get_component<ui::TextureWidget>() : nullptr;
    // Set before the texture and on every call, so a paper is never drawn over the painting
    // without multiplying.
    if (engine::SpriteRenderer* sprite = widget ? widget->sprite() : nullptr) sprite->multiply = true;
    ShowTexture(paperTxt.get(), Decoration(world(), "Papers/", name));
    chosenPaper = name;
}

Object* Coloring::PlaceSticker(const std::string& name, float x, float y) {
    Object* original = stickerTxt.get();
    Object* copy = original ? AddStickerCopy(*original) : nullptr;
    if (!copy) return nullptr;
    // Points to the newest copy only; earlier stickers stay under the same parent but are no
    // longer referenced from here.
    sticker = copy;
    copy->set_local_position({x, y, 0.0f});
    if (auto* widget = copy->get_component<ui::TextureWidget>()) {
        widget->set_texture(Decoration(world(), "Stickers/", name));
        // Must follow set_texture, since the size is taken from the picture the widget holds at
        // that moment.
        widget->make_pixel_perfect();
    }
    // Activated last, so the sticker appears with its picture, size and place already set.
    copy->set_active(true);
    return copy;
}

// ---- Finishing and leaving ----------------------------------------------------------------

void Coloring::NextBtnClicked() {
    if (ADManager* host = ADManager::Instance()) host->ShowDie();
    invoke("ShowChartboostAd", kAdDelaySeconds);
    PlayClick();
    // The flag goes up before the panels change, so app state already says final screen while they
    // are being switched.
    if (GameManager* app = GameManager::Instance()) app->isFinalScreen = true;
    if (baseGrid) baseGrid->set_active(false);
    if (uiButtonPanel) uiButtonPanel->set_active(false);
    if (recentColours) recentColours->set_active(false);
    EnableCanvas(false);
    if (stringsBtn) stringsBtn->set_active(false);
    if (finalPanel) finalPanel->set_active(true);
    // Only the box colliders go off, so the stickers stay visible but no longer take touches.
    // Nothing in this class switches them, or the hidden panels, back on; that relies on the
    // workspace being made afresh.
    if (stickersPanel) SwitchBoxColliders(*stickersPanel, false);
}

void Coloring::PrevBtnClicked() {
    PlayClick();
    GameManager* app = GameManager::Instance();
    // Without app state the mode is unknown, so no way back can be chosen and the panel stays.
    if (!app) return;
    if (auto* nav = GameNavigationController::Instance()) {
        // Draw mode returns to SelectionScene, every other mode to ImageSelection. The stack is
        // searched first because the pop is only meant for a state that is really on it.
        const GameState back = app->initialMode == GameMode::drawMode ? GameState::SelectionScene : GameState::ImageSelection;
        const auto& stack = nav->navigationStack;
        // Opened from My pictures, the grids are not on the stack: back goes where the child came from.
        if (std::find(stack.begin(), stack.end(), back) != stack.end())
            nav->PopMenuToState(back);
        else
            nav->PopMenu();
    }
    app->isImageClicked = false;
}

void Coloring::FinalPrevBtnClicked() {
    // Cleared before the pop, so the flag is already false while the navigation runs.
    if (GameManager* app = GameManager::Instance()) app->isFinalScreen = false;
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::ColoringScene);
}

void Coloring::HomeBtnClicked() {
    PlayClick();
    // isFinalScreen is left as it is; the next workspace clears it in on_create.
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::MainMenu);
}

void Coloring::MyPicturesBtnClicked() {
    PlayClick();
    // Pushes a new state, where the other navigating handlers here pop back to an earlier one.
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::MyPictures);
}

void Coloring::MoreFunBtnClicked() {
    PlayClick();
    // The callback captures nothing and looks the app up when it runs, so it does not depend on
    // this panel still existing by then.
    ui::GrownUpGate::Ask(world(), [] {
        if (GameManager* app = GameManager::Instance()) app->ShowMoreApps();
    });
}

void Coloring::ShareBtnClicked() { PlayClick(); }

void Coloring::EnableGridWrapeMode(Object* grid) {
    auto* list = grid ? grid->get_component<ui::ScrollList>() : nullptr;
    Object* content = list ? list->content_object() : nullptr;
    // An object without a scroll list, or a list without content, is left untouched. The three
    // behaviours go on the content, not on the list.
    if (!content) return;
    SwitchOn<ui::WrapAroundContent>(*content);
    SwitchOn<ui::CentreOnNearest>(*content);
    SwitchOn<CentreHighlight>(*content);  // after the centring, whose hooks it takes
}

// ---- Helpers ------------------------------------------------------------------------------

void Coloring::EnableCanvas(bool enabled) {
    // Switches just the collider, so the painting stays visible and its settings can still be
    // changed while it takes no touches.
    if (auto* collider = pigmora ? pigmora->get_component<engine::MeshCollider>() : nullptr)
        collider->set_enabled(enabled);
}

}  // namespace chromble
