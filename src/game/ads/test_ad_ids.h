#pragma once
// The first network's published test ad unit ids, per format and platform. Test mode
// (the facade's isTestAds) sends every request to these.
#include <string_view>

namespace Zevrin::test_ids {

struct PlatformIds {
  std::string_view appOpen, banner, interstitial, rewarded, rewardedInterstitial, native;
};

inline constexpr PlatformIds kAndroid = {
    "ca-app-pub-3940256099942544/9257395921", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917",
    "ca-app-pub-3940256099942544/5354046379", "ca-app-pub-3940256099942544/2247696110"};

inline constexpr PlatformIds kIos = {
    "ca-app-pub-3940256099942544/5575463023", "ca-app-pub-3940256099942544/2934735716",
    "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/1712485313",
    "ca-app-pub-3940256099942544/6978759866", "ca-app-pub-3940256099942544/3986624511"};

}  // namespace Zevrin::test_ids
