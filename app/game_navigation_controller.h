#pragma once
// GameNavigationController: owns every panel of the app scene, keeps the stack of screens
// (top = what the child sees) and shows and hides panels as states are pushed and popped. It
// also turns the back key into a pop and raises GameStateChanged on every change.
//
// In Templates mode (the app's) each panel is a template: showing it makes a fresh copy under
// the object tagged "Camera", hiding it destroys the copy. So a panel sets itself up from the
// app state every time it is shown. In Objects mode the panels are scene objects that are only
// activated and deactivated.
//
// Scene fields: mode ("Templates" or "Objects"), panelTemplates (template paths, Templates
// mode), panels (panel objects of the scene, Objects mode), initialState. Methods by name
// (buttons, host messages, scripts): PushPanel and PopMenuToState with a state's name, PopMenu.
// Set-up runs on the first frame, after every object of the scene exists and before anything
// is drawn: it builds the panel table, hides every panel and pushes initialState.

#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/base_panel.h"
#include "app/game_state.h"
#include "app/game_state_event.h"
#include "engine/core/asset.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace chromble {

class GameNavigationController : public engine::Component {
public:
    static constexpr const char* class_name = "GameNavigationController";
    static void describe(engine::ClassBuilder<GameNavigationController>& c);

    enum class Mode : std::int32_t { Templates = 0, Objects = 1 };

    // The controller of the running world; searched for (never created) when none is known.
    static GameNavigationController* Instance();

    std::vector<engine::Ref<BasePanel>> panels;  // Objects mode; empty entries are skipped
    std::vector<engine::AssetPtr<engine::Template>> panelTemplates;  // Templates mode
    Mode mode = Mode::Templates;
    std::unordered_map<GameState, engine::Ref<BasePanel>> panelsTable;
    std::vector<GameState> navigationStack;  // bottom first; back() is the top
    std::unordered_map<GameState, engine::Ref<BasePanel>> createdPanels;  // live copies (Templates)
    GameState initialState = GameState::MainMenu;
    GameStateEvent GameStateChanged;

    // Shows g on top. A popup leaves the panel below visible; a full panel hides it.
    void PushPanel(GameState g);
    // Goes back one screen. With fewer than two states on the stack: nothing, and a warning.
    void PopMenu();
    // Goes back to g, hiding every panel uncovered on the way, and shows g's panel afresh (in
    // Templates mode a new copy, even when g is already on top). With g not on the stack:
    // nothing, and a warning.
    void PopMenuToState(GameState g);
    // The same by a state's name; a name no panel stands for pushes or pops nothing, and a warning.
    void PushPanelNamed(std::string_view state_name);
    void PopMenuToStateNamed(std::string_view state_name);
    // The top of the stack (initialState when the stack is empty).
    GameState NavigationStackPeek() const;
    // Null for a state without a panel.
    BasePanel* GetMenuForState(GameState g) const;
    void ShowPanel(BasePanel& panel);
    void HideMenu(BasePanel& panel);
    void ShowMenuAtState(GameState g);
    void HideMenuAtState(GameState g);
    void HideAllPanels();
    // Empties the stack; hides nothing.
    void PurgeNavigationStack() { navigationStack.clear(); }
    void InformStateHandler(GameState g) { GameStateChanged.raise(g); }
    void ChangeGameStateTo(GameState g) { GameStateChanged.raise(g); }
    // The controller's own subscriber, so the event always has one.
    void HandleGameStateChanged(GameState) {}

    // The live panel shown for g (the copy in Templates mode), or null.
    BasePanel* VisiblePanel(GameState g) const;
    // Set-up ran without a configuration error.
    bool ready() const { return ready_; }

protected:
    void on_create() override;
    void on_first_frame() override;
    // The back key (27: Escape, the device's back button).
    void on_frame() override;

private:
    void SetUp();
    void BackKeyPressed();

    bool ready_ = false;
    static inline engine::Ref<GameNavigationController> instance;
};

}  // namespace chromble
