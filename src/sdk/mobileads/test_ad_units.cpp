/*
 * Tells whether an id is one of the listed test units by a linear search for an exact match, so a
 * prefix or an empty id is not enough.
 */
#include "sdk/mobileads/test_ad_units.h"

#include <algorithm>
#include <array>

namespace sdk::mobileads::test_ad_units {

bool isTestAdUnit(std::string_view adUnitId) {
  // A constant added to the header counts as a test unit only once it is listed here too.
  static constexpr std::array kAll = {
      kAndroidAppOpen,
      kAndroidBanner,
      kAndroidInterstitial,
      kAndroidRewarded,
      kAndroidRewardedInterstitial,
      kAndroidNative,
      kIosAppOpen,
      kIosAppOpenOlder,
      kIosBanner,
      kIosInterstitial,
      kIosRewarded,
      kIosRewardedInterstitial,
      kIosNative,
  };
  return std::find(kAll.begin(), kAll.end(), adUnitId) != kAll.end();
}

}  // namespace sdk::mobileads::test_ad_units
