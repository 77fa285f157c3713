#pragma once
// BasePanel: what every screen of the app scene carries — the state it stands for and whether
// it is a popup (shown over the current screen without hiding it). Panels never show or hide
// one another; they ask the GameNavigationController.
//
// Scene fields: state (a GameState name), isPopup. Method: BackBtnPressed, for the panels'
// on-screen back buttons.

#include "app/game_state.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class BasePanel : public engine::Component {
public:
    static constexpr const char* class_name = "BasePanel";
    template <class C> static void describe(engine::ClassBuilder<C>& c) {
        c.field("state", &BasePanel::state,
               {game_state_names[0], game_state_names[1], game_state_names[2], game_state_names[3],
                game_state_names[4], game_state_names[5], game_state_names[6], game_state_names[7]})
            .field("isPopup", &BasePanel::isPopup)
            .method("BackBtnPressed", &BasePanel::BackBtnPressed);
    }

    GameState state = GameState::MainMenu;
    bool isPopup = false;

    // Goes back one screen (PopMenu).
    virtual void BackBtnPressed();
    // The back key's first say: a panel with something open over it (a tool pop-up, a
    // question) closes that and answers true, and the key leaves the screen only next time.
    virtual bool CloseWhatIsOpen() { return false; }
};

}  // namespace chromble
