/*
 * Folds the workspace menu's buttons and carries out their presses. The flag field holds the fold
 * state, and the tweens and colliders are driven from it together. The sound icon is one widget
 * whose texture is copied from one of two holder objects, so it is refreshed after each volume
 * change and once on creation.
 */
#include "screens/menus/setting.h"

#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "gallery/capture_gallery_screenshot.h"
#include "ui/tween.h"
#include "ui/texture_widget.h"

namespace chromble {

namespace {

// Null both for an empty reference and for an object without the widget; ShowSoundIcon relies on
// that.
ui::TextureWidget* WidgetOf(const engine::Ref<engine::Object>& object) {
    return object ? object->get_component<ui::TextureWidget>() : nullptr;
}

}  // namespace

void Setting::describe(engine::ClassBuilder<Setting>& c) {
    c.field("buttons", &Setting::buttons)
        .field("flag", &Setting::flag)
        .field("musicOn", &Setting::musicOn)
        .field("musicOff", &Setting::musicOff)
        .field("volumeOn", &Setting::volumeOn)
        .method("OnClick", &Setting::OnClick)
        .method("HomeBtnCallBack", &Setting::HomeBtnCallBack)
        .method("RedoBtnCallBack", &Setting::RedoBtnCallBack)
        .method("SoundOnBtnCallBack", &Setting::SoundOnBtnCallBack)
        .method("CameraBtnClicked", &Setting::CameraBtnClicked);
}

void Setting::on_create() {
    auto* audio = world().service<engine::Audio>();
    ShowSoundIcon(!audio || audio->listener_volume() != 0.0f);
}

void Setting::OnClick() {
    // Written once per button, so an empty list keeps the state it had.
    const bool foldIn = flag;
    // The loop tests foldIn, not flag, because flag changes inside it: reading flag again would
    // send every second button the other way. With flag false each tween plays forward, each
    // collider goes on, and flag ends true.
    for (const engine::Ref<engine::Object>& button : buttons) {
        if (!button) continue;
        if (auto* tween = button->get_component<ui::PositionTween>()) {
            if (foldIn)
                tween->PlayReverse();
            else
                tween->PlayForward();
        }
        if (auto* collider = button->get_component<engine::BoxCollider>()) collider->set_enabled(!foldIn);
        flag = !foldIn;
    }
    PlayClick();
}

void Setting::HomeBtnCallBack() {
    PlayClick();
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::MainMenu);
}

void Setting::RedoBtnCallBack() {
    PlayClick();
    // Passes the top state itself as the target, so the pop stays on the present screen's state
    // instead of going to an earlier one.
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(nav->NavigationStackPeek());
}

void Setting::SoundOnBtnCallBack() {
    auto* audio = world().service<engine::Audio>();
    if (!audio) return;
    // Decided from the volume itself, not from a stored state, so a change made on the main menu
    // is respected here.
    const bool turnOff = audio->listener_volume() != 0.0f;
    audio->set_listener_volume(turnOff ? 0.0f : 1.0f);
    ShowSoundIcon(!turnOff);
}

void Setting::CameraBtnClicked() {
    if (auto* capture = CaptureGalleryScreenshot::Instance()) capture->TakeScreenshot();
}

void Setting::ShowSoundIcon(bool on) {
    ui::TextureWidget* shown = WidgetOf(musicOn);
    // The visible icon is musicOn in both states; only the source of its picture changes. If
    // either widget is missing the old picture stays.
    ui::TextureWidget* source = WidgetOf(on ? volumeOn : musicOff);
    if (shown && source) shown->set_texture(source->get_texture());
}

}  // namespace chromble
