#pragma once
// KidozMethods: the adapter of the Kidoz network for children's apps, inert in this app: its
// set-up initialises nothing and subscribes to nothing, nothing calls it, and no network is
// linked. Its network callbacks (described methods taking the network's text, so that a
// network bridge could deliver them as host messages) keep two readiness flags, and the first
// panelExpand of the run runs the 2-second CollapsepPanel routine.

#include <string>

#include "ads/basic_ad_network.h"
#include "engine/core/routine.h"

namespace chromble {

class KidozMethods : public BasicAdNetwork {
public:
    static constexpr const char* class_name = "KidozMethods";
    static void describe(engine::ClassBuilder<KidozMethods>& c);

    static constexpr float CollapseSeconds = 2.0f;

    bool intestitialReady = false;
    bool isRewardedReady = false;

    void InitNetwork() override {}
    void ShowAd() override {}
    void HideAd() override {}
    bool isVideoAdReady() override { return isRewardedReady; }
    bool isInterstitialAdReady() override { return intestitialReady; }
    eAdsNetwork GetAdNetworkInfo() override { return eAdsNetwork::KIDOZ; }

    void interstitialReady(const std::string&) { intestitialReady = true; }
    void interstitialClose(const std::string&) { intestitialReady = false; }
    void rewardedReady(const std::string&) { isRewardedReady = true; }
    void rewardedClose(const std::string&) { isRewardedReady = false; }
    // Only the run's first expand (the app state's isPanelFirtstTime) runs CollapsepPanel.
    void panelExpand(const std::string&);
    void btnPress() {}
    // The callbacks the adapter takes and ignores.
    void Ignore(const std::string&) {}

    engine::Routine CollapsepPanel();
    // How many CollapsepPanel routines were started (for the once-per-run rule's tests).
    int CollapsesStarted() const { return collapses_started_; }

private:
    int collapses_started_ = 0;
};

}  // namespace chromble
