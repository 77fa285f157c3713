/*
 * Builds a table from state to panel on the first frame, then moves between screens by changing
 * the stack, raising GameStateChanged and switching panels, in that order. The table holds
 * templates or scene objects depending on the mode, while createdPanels holds the live copies made
 * from templates. Only ShowPanel, HideMenu and VisiblePanel treat the two modes differently once
 * set-up is done. The back key ends in the same pop methods that buttons reach by name.
 */
#include "app/game_navigation_controller.h"

#include <algorithm>

#include "app/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/io/application.h"
#include "ui/grown_up_gate.h"

namespace chromble {

namespace {
constexpr const char* tag = "GameNavigationController";
constexpr const char* camera_tag = "Camera";
// Panel copies hang under the UI camera squeezed in x; templates are authored for it.
constexpr engine::Vec3 copy_scale{0.7f, 1.0f, 1.0f};

// A template's storage lists its objects flat, so the root is the first one without a parent; null
// when there is none.
engine::Object* first_root(engine::Template& t) {
    for (const auto& o : t.storage().objects())
        if (!o->parent()) return o.get();
    return nullptr;
}
}  // namespace

void GameNavigationController::describe(engine::ClassBuilder<GameNavigationController>& c) {
    c.field("panels", &GameNavigationController::panels)
        .field("panelTemplates", &GameNavigationController::panelTemplates)
        .field("mode", &GameNavigationController::mode, {{"Templates", Mode::Templates}, {"Objects", Mode::Objects}})
        .field("initialState", &GameNavigationController::initialState)
        .method("PopMenu", &GameNavigationController::PopMenu)
        .method("PushPanel", &GameNavigationController::PushPanelNamed)
        .method("PopMenuToState", &GameNavigationController::PopMenuToStateNamed);
}

GameNavigationController* GameNavigationController::Instance() {
    // The world is searched only while the cached reference is empty, and with no current world
    // the answer is null.
    if (!instance)
        if (engine::World* w = engine::World::current()) instance = w->find_first<GameNavigationController>();
    return instance.get();
}

void GameNavigationController::on_create() {
    GameStateChanged.subscribe([this](GameState s) { HandleGameStateChanged(s); });
    if (world().find_all_with_tag(tag).size() >= 2)
        world().destroy(object());  // the app scene loaded again: the first controller stays
    else
        object().keep_across_loads();
}

void GameNavigationController::on_first_frame() {
    // A second copy marked for destruction in on_create must not set up, or it would push a first
    // screen of its own.
    if (!object().pending_destroy()) SetUp();
}

void GameNavigationController::SetUp() {
    panelsTable.clear();
    createdPanels.clear();
    std::vector<BasePanel*> list;
    if (mode == Mode::Templates) {
        for (const auto& t : panelTemplates) {
            engine::Object* root = t ? first_root(*t) : nullptr;
            BasePanel* panel = root ? root->get_component<BasePanel>() : nullptr;
            // An empty template entry adds a null to the list without a warning; the loop below
            // skips it.
            if (t && !panel) engine::log::warning("Navigation: template \"", t->asset_path(), "\" has no panel; skipped");
            list.push_back(panel);
        }
    } else {
        for (const auto& p : panels) list.push_back(p.get());
    }
    for (BasePanel* panel : list) {
        if (!panel) continue;
        engine::log::info("Creating Menu ", game_state_name(panel->state));
        // A duplicate state returns before ready_ is set and before initialState is pushed, so no
        // first screen appears. Panels entered earlier stay in the table.
        if (panelsTable.contains(panel->state)) {
            engine::log::error("Navigation: a second panel for ", game_state_name(panel->state),
                               " in the panel list; set-up stopped");
            return;
        }
        panelsTable[panel->state] = panel;
        panel->object().set_active(true);
        // Each panel ends up inactive. ShowPanel relies on this: a copy of an inactive template
        // can be parented and scaled before it is switched on.
        panel->object().set_active(false);
    }
    navigationStack.clear();
    HideAllPanels();
    ready_ = true;
    PushPanel(initialState);
}

// In Templates mode this is the template's own panel, not the copy on screen; use VisiblePanel for
// that one.
BasePanel* GameNavigationController::GetMenuForState(GameState g) const {
    auto it = panelsTable.find(g);
    return it == panelsTable.end() ? nullptr : it->second.get();
}

BasePanel* GameNavigationController::VisiblePanel(GameState g) const {
    if (mode == Mode::Objects) {
        BasePanel* p = GetMenuForState(g);
        return p && p->object().active_in_hierarchy() ? p : nullptr;
    }
    auto it = createdPanels.find(g);
    BasePanel* p = it == createdPanels.end() ? nullptr : it->second.get();
    return p && p->object().active_in_hierarchy() && !p->object().pending_destroy() ? p : nullptr;
}

void GameNavigationController::ShowPanel(BasePanel& panel) {
    if (mode == Mode::Objects) {
        panel.object().set_active(true);
        return;
    }
    auto it = createdPanels.find(panel.state);
    // A screen left visible under a popup still has its copy. When the popup is popped, that copy
    // is reused with its state intact instead of a second one being made.
    if (it != createdPanels.end() && it->second) {
        it->second->object().set_active(true);
        return;
    }
    engine::Object* copy = world().instantiate(panel.object());  // inactive, like its template
    if (!copy) return;
    if (engine::Object* camera = world().find_with_tag(camera_tag))
        copy->set_parent(camera, /*keep_world_position=*/true);
    else
        engine::log::warning("Navigation: no object tagged \"Camera\"; ", copy->name(), " shown at the root");
    // Local scale is relative to the parent, so it is set once the camera is the parent. It
    // applies at the root as well.
    copy->set_local_scale(copy_scale);
    createdPanels[panel.state] = copy->get_component<BasePanel>();
    copy->set_active(true);
}

void GameNavigationController::HideMenu(BasePanel& panel) {
    if (mode == Mode::Objects) {
        panel.object().set_active(false);
        return;
    }
    auto it = createdPanels.find(panel.state);
    if (it == createdPanels.end()) return;
    BasePanel* copy = it->second.get();
    // Erased before the copy is destroyed, so the next ShowPanel makes a new copy even if the old
    // one is still pending destruction.
    createdPanels.erase(it);
    if (!copy) return;
    copy->object().set_active(false);
    world().destroy(copy->object());
}

void GameNavigationController::ShowMenuAtState(GameState g) {
    if (BasePanel* p = GetMenuForState(g)) ShowPanel(*p);
}

void GameNavigationController::HideMenuAtState(GameState g) {
    if (BasePanel* p = GetMenuForState(g)) HideMenu(*p);
}

void GameNavigationController::HideAllPanels() {
    for (auto& [state, panel] : panelsTable)
        if (panel) HideMenu(*panel);
}

GameState GameNavigationController::NavigationStackPeek() const {
    return navigationStack.empty() ? initialState : navigationStack.back();
}

void GameNavigationController::PushPanel(GameState g) {
    BasePanel* panel = GetMenuForState(g);
    if (!panel) {
        engine::log::warning("Navigation: no panel for ", game_state_name(g), "; not pushed");
        return;
    }
    // The empty check covers the first push, when back() would have no element to return.
    if (!panel->isPopup && !navigationStack.empty()) HideMenuAtState(navigationStack.back());
    navigationStack.push_back(g);
    // Subscribers run when the stack already has g on top but before its panel is shown, so they
    // can still change state that the panel reads as it sets up.
    GameStateChanged.raise(g);
    ShowPanel(*panel);
}

void GameNavigationController::PushPanelNamed(std::string_view state_name) {
    std::optional<GameState> g = find_game_state(state_name);
    if (!g || !GetMenuForState(*g)) {
        engine::log::warning("Navigation: no panel for a screen named \"", state_name, "\"; not pushed");
        return;
    }
    PushPanel(*g);
}

void GameNavigationController::PopMenuToStateNamed(std::string_view state_name) {
    std::optional<GameState> g = find_game_state(state_name);
    if (!g) {
        engine::log::warning("Navigation: no screen named \"", state_name, "\"; nothing popped");
        return;
    }
    PopMenuToState(*g);
}

void GameNavigationController::PopMenu() {
    if (navigationStack.size() < 2) {
        engine::log::warning("Navigation: nothing to go back to; the last screen stays");
        return;
    }
    HideMenuAtState(navigationStack.back());
    navigationStack.pop_back();
    GameState s = navigationStack.back();
    GameStateChanged.raise(s);
    ShowMenuAtState(s);
}

// From a stack of A, B, C, going to A hides C, then B, then A itself, and shows A again. When g is
// already on top the loop does not run, but g is still hidden and shown. If g is on the stack
// twice, the upper one is the target. The search above guarantees that the loop stops before the
// stack runs empty.
void GameNavigationController::PopMenuToState(GameState g) {
    if (std::find(navigationStack.begin(), navigationStack.end(), g) == navigationStack.end()) {
        engine::log::warning("Navigation: ", game_state_name(g), " is not on the stack; nothing popped");
        return;
    }
    HideMenuAtState(navigationStack.back());
    while (navigationStack.back() != g) {
        navigationStack.pop_back();
        HideMenuAtState(navigationStack.back());
    }
    GameStateChanged.raise(g);
    ShowMenuAtState(g);
}

void GameNavigationController::on_frame() {
    engine::Input* input = world().service<engine::Input>();
    // CloseOpen comes last because it acts: it is asked only when the key went down, and a true
    // answer uses up the press.
    if (input && input->key_down(engine::key_code::escape) && !ui::GrownUpGate::CloseOpen(world())) BackKeyPressed();
}

void GameNavigationController::BackKeyPressed() {
    // On the last screen the key asks the application to quit, before any panel is consulted.
    if (navigationStack.size() == 1) {
        if (auto* app = world().service<engine::Application>()) app->request_quit();
        return;
    }
    if (BasePanel* top = VisiblePanel(NavigationStackPeek()); top && top->CloseWhatIsOpen()) return;
    GameManager* gm = GameManager::Instance();
    if (NavigationStackPeek() == GameState::ColoringScene && gm && gm->isFinalScreen) {
        // Cleared before the pop, so the fresh colouring panel does not find the final screen
        // still set.
        gm->isFinalScreen = false;
        PopMenuToState(GameState::ColoringScene);
    } else {
        PopMenu();
    }
    // Cleared after the pop, so a panel shown by it can still read the old value during its
    // activation. The early returns above leave the flag alone.
    if (gm) gm->isImageClicked = false;
}

}  // namespace chromble
