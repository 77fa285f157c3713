/*
 * Binds the network's callback names to methods of the adapter and runs the panel-expand routine,
 * gated by a flag that lives in GameManager rather than in the adapter.
 */
#include "ads/kidoz_methods.h"

#include "app/game_manager.h"

namespace chromble {

void KidozMethods::describe(engine::ClassBuilder<KidozMethods>& c) {
    BasicAdNetwork::describe(c);
    c.method("interstitialReady", &KidozMethods::interstitialReady)
        .method("interstitialClose", &KidozMethods::interstitialClose)
        .method("rewardedReady", &KidozMethods::rewardedReady)
        .method("rewardedClose", &KidozMethods::rewardedClose)
        .method("panelExpand", &KidozMethods::panelExpand)
        .method("btnPress", &KidozMethods::btnPress);
    // All these names share the one Ignore method, so a message with any of them finds a handler
    // and changes nothing.
    for (const char* ignored : {"onKidozInitSuccess", "onKidozInitError", "viewOpened", "viewClosed",
                                "panelCollapse", "panelReady", "flexiReady", "flexiShow", "flexiHide", "playerOpen",
                                "playerClose", "interstitialOpen", "interstitialOnLoadFail",
                                "interstitialOnNoOffers", "onRewardedDone", "onRewardedVideoStarted", "rewardedOpen",
                                "rewardedOnLoadFail", "rewardedOnNoOffers", "bannerReady", "bannerClose",
                                "bannerError"})
        c.method(ignored, &KidozMethods::Ignore);
}

// Without a GameManager the expand is dropped and nothing is marked as done, so a later one can
// still start the routine.
void KidozMethods::panelExpand(const std::string&) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->isPanelFirtstTime) return;
    start_routine(CollapsepPanel());
    ++collapses_started_;
    gm->isPanelFirtstTime = false;
}

// Waits CollapseSeconds (2 seconds) and ends; no state changes afterwards.
engine::Routine KidozMethods::CollapsepPanel() { co_await engine::wait_seconds(CollapseSeconds); }

}  // namespace chromble
