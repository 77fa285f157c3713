#pragma once
// BasePanel: what every screen of the app scene carries — the state it stands for and whether
// it is a popup (shown over the current screen without hiding it). Panels never show or hide
// one another; they ask the GameNavigationController.
//
// Scene fields: state (a GameState name; a new name makes a screen of its own), isPopup.
// Methods: BackBtnPressed, for the panels' on-screen back buttons, and PushPanel and
// PopMenuToState with a state's name, so a button of a template opens or goes back to a screen
// without code of its own:
//   "onClick": [{ "target": "menu", "method": "PushPanel", "argument": "PrivacyPolicy" }]

#include <string>

#include "app/game_state.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class BasePanel : public engine::Component {
public:
    static constexpr const char* class_name = "BasePanel";
    template <class C> static void describe(engine::ClassBuilder<C>& c) {
        c.field("state", &BasePanel::state)
            .field("isPopup", &BasePanel::isPopup)
            .method("BackBtnPressed", &BasePanel::BackBtnPressed)
            .method("PushPanel", &BasePanel::PushPanelNamed)
            .method("PopMenuToState", &BasePanel::PopMenuToStateNamed);
    }

    GameState state = GameState::MainMenu;
    bool isPopup = false;

    // Goes back one screen (PopMenu).
    virtual void BackBtnPressed();
    // The controller's PushPanel and PopMenuToState by a state's name.
    void PushPanelNamed(const std::string& state_name);
    void PopMenuToStateNamed(const std::string& state_name);
    // The back key's first say: a panel with something open over it (a tool pop-up, a
    // question) closes that and answers true, and the key leaves the screen only next time.
    virtual bool CloseWhatIsOpen() { return false; }
};

}  // namespace chromble
