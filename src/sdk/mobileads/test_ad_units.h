#pragma once
// The network's published test ad unit ids. Ads requested with them are marked as test
// ads on the device's screen, as the real network labels them.
#include <string_view>

namespace sdk::mobileads::test_ad_units {

inline constexpr std::string_view kAndroidAppOpen = "ca-app-pub-3940256099942544/9257395921";
inline constexpr std::string_view kAndroidBanner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr std::string_view kAndroidInterstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr std::string_view kAndroidRewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr std::string_view kAndroidRewardedInterstitial =
    "ca-app-pub-3940256099942544/5354046379";
inline constexpr std::string_view kAndroidNative = "ca-app-pub-3940256099942544/2247696110";

// Older documents give ".../5662855259" for the iOS app-open unit; both count as test units.
inline constexpr std::string_view kIosAppOpen = "ca-app-pub-3940256099942544/5575463023";
inline constexpr std::string_view kIosAppOpenOlder = "ca-app-pub-3940256099942544/5662855259";
inline constexpr std::string_view kIosBanner = "ca-app-pub-3940256099942544/2934735716";
inline constexpr std::string_view kIosInterstitial = "ca-app-pub-3940256099942544/4411468910";
inline constexpr std::string_view kIosRewarded = "ca-app-pub-3940256099942544/1712485313";
inline constexpr std::string_view kIosRewardedInterstitial =
    "ca-app-pub-3940256099942544/6978759866";
inline constexpr std::string_view kIosNative = "ca-app-pub-3940256099942544/3986624511";

// True for any of the ids above.
bool isTestAdUnit(std::string_view adUnitId);

}  // namespace sdk::mobileads::test_ad_units
