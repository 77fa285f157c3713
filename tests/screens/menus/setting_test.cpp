/*
 * Drives a Setting component on a hand-built world, with no app around it, and checks its fold-out
 * buttons, its sound icon and its click sounds. SetUp attaches the click counter to the world,
 * then each test calls make_menu, which builds the menu and keeps pointers to its tweens and
 * colliders in the fixture. The tests call the handlers directly and read the outcome from those
 * pointers, the listener volume and the click count.
 */
#include <gtest/gtest.h>

#include "screens/menus/setting.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/texture2d.h"
#include "ui/tween.h"
#include "ui/texture_widget.h"
#include "tests/screens/workspace/click_counter.h"

using namespace chromble;
using engine::Object;

namespace {

// A settings menu with three fold-out buttons and its three icon holders.
class SettingsMenu : public ::testing::Test {
protected:
    void SetUp() override { sound.attach(world); }

    Setting& make_menu(int buttons = 3) {
        Object& menu = world.create_object("Setting");
        // The menu stays inactive until its buttons and icon holders are filled in, because set-up
        // runs on activation and picks the icon from them.
        menu.set_active(false);
        setting = &menu.add_component<Setting>();
        for (int i = 0; i < buttons; ++i) {
            Object& b = world.create_object("Button", &menu);
            tweens.push_back(&b.add_component<ui::PositionTween>());
            auto& collider = b.add_component<engine::BoxCollider>();
            // Starts disabled, so a collider found enabled later was switched on by the fold-out.
            collider.set_enabled(false);
            colliders.push_back(&collider);
            setting->buttons.push_back(&b);
        }
        const std::pair<engine::Ref<Object>*, engine::AssetPtr<engine::Texture2D>> icons[] = {
            {&setting->musicOn, shown}, {&setting->musicOff, off}, {&setting->volumeOn, on}};
        for (const auto& [field, texture] : icons) {
            Object& o = world.create_object("Icon", &menu);
            o.add_component<ui::TextureWidget>().set_texture(texture);
            *field = &o;
        }
        menu.set_active(true);  // set-up
        return *setting;
    }
    // The widget on musicOn is the one that changes. It starts with shown, which is neither on nor
    // off, so a set-up that left it alone would fail the test.
    ui::TextureWidget& icon() { return *setting->musicOn->get_component<ui::TextureWidget>(); }
    std::vector<bool> enabled() const {
        std::vector<bool> out;
        for (auto* c : colliders) out.push_back(c->enabled());
        return out;
    }

    test::ClickCounter sound;  // outlives the world
    engine::World world;
    // Refers into sound, so it has to be declared after it.
    engine::Audio& audio = sound.audio();
    Setting* setting = nullptr;
    std::vector<ui::PositionTween*> tweens;
    std::vector<engine::BoxCollider*> colliders;
    engine::AssetPtr<engine::Texture2D> shown = engine::Texture2D::create(1, 1);
    engine::AssetPtr<engine::Texture2D> off = engine::Texture2D::create(1, 1);
    engine::AssetPtr<engine::Texture2D> on = engine::Texture2D::create(1, 1);
};

TEST_F(SettingsMenu, TheMenuButtonFoldsOutAndBackInWithTheColliders) {
    make_menu();
    setting->OnClick();
    EXPECT_TRUE(setting->flag);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    for (auto* t : tweens) EXPECT_TRUE(t->playing() && t->forward());
    setting->OnClick();
    EXPECT_FALSE(setting->flag);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    for (auto* t : tweens) {
        EXPECT_TRUE(t->playing());
        EXPECT_FALSE(t->forward());
    }
    EXPECT_EQ(sound.clicks(), 2);
}

TEST_F(SettingsMenu, WithoutButtonsTheFlagKeepsItsValue) {
    make_menu(0);
    setting->OnClick();
    EXPECT_FALSE(setting->flag);
    EXPECT_EQ(sound.clicks(), 1);
}

TEST_F(SettingsMenu, TheSoundIconFollowsTheVolume) {
    struct Case {
        float volumeAtSetUp;
        bool iconOnAtSetUp;
    };
    for (Case c : {Case{1.0f, true}, Case{0.0f, false}, Case{0.4f, true}}) {
        // The volume has to be set before make_menu, since set-up reads it. Each pass adds another
        // menu to the same world, and setting and icon() follow the newest.
        audio.set_listener_volume(c.volumeAtSetUp);
        make_menu();
        EXPECT_EQ(icon().get_texture(), c.iconOnAtSetUp ? on : off) << c.volumeAtSetUp;
        setting->SoundOnBtnCallBack();
        // A menu set up at 0.4 counts as on: the first call takes the volume to 0, the second to
        // 1, not back to 0.4.
        EXPECT_EQ(audio.listener_volume(), c.iconOnAtSetUp ? 0.0f : 1.0f);
        EXPECT_EQ(icon().get_texture(), c.iconOnAtSetUp ? off : on);
        setting->SoundOnBtnCallBack();
        EXPECT_EQ(audio.listener_volume(), c.iconOnAtSetUp ? 1.0f : 0.0f);
        EXPECT_EQ(icon().get_texture(), c.iconOnAtSetUp ? on : off);
    }
    EXPECT_EQ(sound.clicks(), 0);
}

}  // namespace
