#pragma once
// What one ad of a network is for: its moment, kind, format, priority and readiness.

#include <cstdint>

#include "ads/ad_enums.h"

namespace chromble {

struct AdNetworkConfiguration {
    eAdsLoop showAdAt = eAdsLoop::DEFAULT;
    eAdsCategory adCategory = eAdsCategory::MONETIZATION;
    eAdsType adType = eAdsType::BANNER;
    std::int32_t adPriority = 0;
    bool adReady = false;
    bool adFailedToLoad = false;

    bool AdReady() const { return adReady; }
    void SetAdReady(bool ready) { adReady = ready; }
    bool AdFailedToLoad() const { return adFailedToLoad; }
    void SetAdFailedToLoad(bool failed) { adFailedToLoad = failed; }
};

}  // namespace chromble
