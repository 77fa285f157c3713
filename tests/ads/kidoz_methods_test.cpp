// The inert ad adapters: what a fresh adapter answers, the readiness flags after the network's
// callbacks, and the panel rule that holds once per run.

#include <gtest/gtest.h>

#include "ads/kidoz_methods.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

TEST(AdAdapters, AFreshAdapterHasNothingReadyAndNamesItsNetwork) {
    BasicAdNetwork basic;
    EXPECT_FALSE(basic.isVideoAdReady());
    EXPECT_FALSE(basic.isInterstitialAdReady());
    EXPECT_EQ(basic.GetAdNetworkInfo(), eAdsNetwork::DEFAULT);
    KidozMethods kidoz;
    BasicAdNetwork& adapter = kidoz;
    EXPECT_FALSE(adapter.isVideoAdReady());
    EXPECT_FALSE(adapter.isInterstitialAdReady());
    EXPECT_EQ(adapter.GetAdNetworkInfo(), eAdsNetwork::KIDOZ);
    EXPECT_EQ(static_cast<int>(eAdsNetwork::KIDOZ), 5);
    EXPECT_EQ(static_cast<int>(eAdsType::PANEL), 4);
    EXPECT_EQ(static_cast<int>(eAdsLoop::INCENTIVIZED), 4);
}

// The callbacks arrive by name with the network's text, as a network bridge would send them.
TEST(AdAdapters, ReadinessFollowsTheReadyAndCloseCallbacks) {
    ServicesRig rig;
    KidozMethods& kidoz = rig.world->create_object("Kidoz").add_component<KidozMethods>();
    struct Step {
        const char* callback;
        bool interstitial, rewarded;
    };
    const Step steps[] = {
        {"interstitialReady", true, false}, {"rewardedReady", true, true},  {"bannerReady", true, true},
        {"interstitialOpen", true, true},   {"interstitialClose", false, true}, {"onRewardedDone", false, true},
        {"rewardedClose", false, false},    {"interstitialReady", true, false},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(rig.world->send_message("Kidoz", s.callback, "{}")) << s.callback;
        EXPECT_EQ(kidoz.isInterstitialAdReady(), s.interstitial) << "after " << s.callback;
        EXPECT_EQ(kidoz.isVideoAdReady(), s.rewarded) << "after " << s.callback;
    }
}

TEST(AdAdapters, OnlyTheRunsFirstPanelExpandRunsTheTwoSecondCollapse) {
    ServicesRig rig;
    rig.world->create_object("GameManager").add_component<GameManager>();
    KidozMethods& kidoz = rig.world->create_object("Kidoz").add_component<KidozMethods>();
    EXPECT_TRUE(GameManager::Instance()->isPanelFirtstTime);
    kidoz.panelExpand("");
    kidoz.panelExpand("");
    EXPECT_EQ(kidoz.CollapsesStarted(), 1);
    EXPECT_FALSE(GameManager::Instance()->isPanelFirtstTime);
    // A second adapter in the same run does not run it either.
    KidozMethods& later = rig.world->create_object("Kidoz2").add_component<KidozMethods>();
    later.panelExpand("");
    EXPECT_EQ(later.CollapsesStarted(), 0);
}

}  // namespace
}  // namespace chromble::test
