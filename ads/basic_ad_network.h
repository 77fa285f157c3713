#pragma once
// BasicAdNetwork: the base of an ad network's adapter, one operation per ad action. The base
// does nothing, has nothing ready and serves no network.

#include "ads/ad_network_configuration.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class BasicAdNetwork : public engine::Component {
public:
    static constexpr const char* class_name = "BasicAdNetwork";
    // The configuration is a record, set in code by whoever would drive the adapter; the
    // scene format has no record fields, so nothing is described.
    template <class C> static void describe(engine::ClassBuilder<C>&) {}

    AdNetworkConfiguration configuration;

    virtual void InitNetwork() {}
    virtual void ShowAd() {}
    virtual void HideAd() {}
    virtual bool isVideoAdReady() { return false; }
    virtual bool isInterstitialAdReady() { return false; }
    virtual eAdsNetwork GetAdNetworkInfo() { return eAdsNetwork::DEFAULT; }
};

}  // namespace chromble
