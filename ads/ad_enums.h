/*
 * Sets out the moments, categories, formats, banner positions and networks of ads as 32-bit enums
 * with every value written out.
 */
#pragma once
// The kinds of ads an adapter deals in.

#include <cstdint>

namespace chromble {

// A new AdNetworkConfiguration starts at DEFAULT.
enum class eAdsLoop : std::int32_t { DEFAULT = 0, MAINMENU = 1, GAMEPLAY = 2, GAMEOVER = 3, INCENTIVIZED = 4 };
enum class eAdsCategory : std::int32_t { MONETIZATION = 0, CROSSPROMO = 1, VIDEO = 2 };
enum class eAdsType : std::int32_t { BANNER = 0, INTERSTITIAL = 1, VIDEO = 2, REWARDEDVIDEO = 3, PANEL = 4 };
enum class eBannerAdPosition : std::int32_t { TOP = 0, BOTTOM = 1 };
enum class eAdsNetwork : std::int32_t { DEFAULT = 0, ADMOB = 1, CHARTBOOST = 2, ENGINEADS = 3, VUNGLE = 4, KIDOZ = 5 };

}  // namespace chromble
