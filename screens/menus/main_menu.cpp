/*
 * Answers the first screen's buttons. Play, privacy and the child's pictures push a panel on the
 * navigation controller, while the rating page and the further apps open only after the grown-up
 * gate has called back. The sound pair sets the listener volume to 0 or 1 and then swaps which of
 * the two buttons is active. Services and singletons are looked up at each press and skipped when
 * absent.
 */
#include "screens/menus/main_menu.h"

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/render/camera.h"
#include "host/ad_manager.h"
#include "ui/grown_up_gate.h"

namespace chromble {

void MainMenu::describe(engine::ClassBuilder<MainMenu>& c) {
    BasePanel::describe(c);
    c.field("musicOn", &MainMenu::musicOn)
        .field("musicOff", &MainMenu::musicOff)
        .field("storeListing", &MainMenu::storeListing)
        .method("PlayBtnClicked", &MainMenu::PlayBtnClicked)
        .method("RateUsBtnClicked", &MainMenu::RateUsBtnClicked)
        .method("MorefunBtnClicked", &MainMenu::MorefunBtnClicked)
        .method("PrivacyBtnClicked", &MainMenu::PrivacyBtnClicked)
        .method("MyPicturesBtnClicked", &MainMenu::MyPicturesBtnClicked)
        .method("SoundOnBtnClicked", &MainMenu::SoundOnBtnClicked)
        .method("SoundOffBtnClicked", &MainMenu::SoundOffBtnClicked);
}

void MainMenu::on_create() {
    if (engine::Object* ui = world().find_with_tag("Camera"))
        if (auto* camera = ui->get_component<engine::Camera>()) camera->orthographic_size = 1.0f;
    if (GameManager* gm = GameManager::Instance()) {
        // Clears what an earlier round chose, so the next one starts from the first colour and
        // category.
        gm->isImageClicked = false;
        gm->colorIndex = 0;
        gm->categoryIndex = 0;
    }
    auto* audio = world().service<engine::Audio>();
    // Without an audio service the menu counts as sounding; any volume other than exactly 0 does
    // too.
    ShowSoundButtons(!audio || audio->listener_volume() != 0.0f);
}

void MainMenu::ShowSoundButtons(bool soundOn) {
    if (musicOn) musicOn->set_active(soundOn);
    if (musicOff) musicOff->set_active(!soundOn);
}

void MainMenu::PlayBtnClicked() {
    if (ADManager* host = ADManager::Instance()) host->ShowStartGame();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPlayButtonSound();
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::SelectionScene);
}

void MainMenu::RateUsBtnClicked() {
    PlayClick();
    // The gate answers later, when this menu may be gone, so the callback holds a Ref and tests it
    // before reading storeListing.
    ui::GrownUpGate::Ask(world(), [menu = engine::Ref<MainMenu>(this)] {
        if (!menu) return;
        if (auto* app = menu->world().service<engine::Application>()) app->open_url(menu->storeListing);
    });
}

void MainMenu::MorefunBtnClicked() {
    PlayClick();
    // Captures nothing of the menu, so it needs no such test: the manager is looked up when the
    // gate calls back.
    ui::GrownUpGate::Ask(world(), [] {
        if (GameManager* gm = GameManager::Instance()) gm->ShowMoreApps();
    });
}

void MainMenu::PrivacyBtnClicked() {
    PlayClick();
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::PrivacyPolicy);
}

void MainMenu::MyPicturesBtnClicked() {
    PlayClick();
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::MyPictures);
}

// Named for the state it is shown in: pressing it mutes. The buttons swap even when there is no
// audio service.
void MainMenu::SoundOnBtnClicked() {
    if (auto* audio = world().service<engine::Audio>()) audio->set_listener_volume(0.0f);
    ShowSoundButtons(false);
}

void MainMenu::SoundOffBtnClicked() {
    if (auto* audio = world().service<engine::Audio>()) audio->set_listener_volume(1.0f);
    ShowSoundButtons(true);
}

}  // namespace chromble
