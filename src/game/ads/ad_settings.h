#pragma once
// Every identifier the ad kit hands to the two networks, and the three banner anchors:
// scene data, referenced by the facade's `settings`.
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/type_info.h"
#include "game/ads/ad_types.h"

namespace Zevrin {

class AdSettings : public engine::Component {
 public:
  // The AdMob unit id of one format on one platform (each slot is one high-eCPM floor).
  struct AdmobAd {
    std::string highECPMFloorID;
  };

  BannersPosition bannerSimplePosition = BannersPosition::Bottom;
  AdmobAd bannerSimpleAndroid, bannerSimpleIOS;
  BannersPosition bannerSimplePosition02 = BannersPosition::Top;
  AdmobAd bannerSimpleAndroid02, bannerSimpleIOS02;
  BannersPosition bannerRectPosition = BannersPosition::BottomLeft;
  AdmobAd bannerRectAndroid, bannerRectIOS;
  AdmobAd appOpenAndroid, appOpenIOS;
  AdmobAd interstitialAndroid, interstitialIOS;
  AdmobAd rewardedInterstitialAndroid, rewardedInterstitialIOS;
  AdmobAd rewardedAndroid, rewardedIOS;
  // Native ad units per panel size; the same on both platforms.
  std::string NativeAdanceID_Small, NativeAdanceID_Med, NativeAdanceID_Large;
  // The second network: game id and placement ids per platform.
  std::string vidoraAppIDAndroid, vidoraBannerIDAndroid, vidoraInterstitialIDAndroid,
      vidoraRewardVideoIDAndroid;
  std::string vidoraAppIDIOS, vidoraBannerIDIOS, vidoraInterstitialIDIOS, vidoraRewardVideoIDIOS;

  static void describe(engine::Describe<AdSettings>& d);
};

}  // namespace Zevrin

namespace engine {

// Written in scenes as {"highECPMFloorID": "ca-app-pub-…"}.
template <>
struct FieldTraits<Zevrin::AdSettings::AdmobAd> {
  static constexpr FieldKind kKind = FieldKind::Other;
  static bool fromValue(const Value& v, Zevrin::AdSettings::AdmobAd& out, const RefResolver&,
                        std::string& err) {
    const Value* id = v.find("highECPMFloorID");
    if (!v.isObject() || !id || !id->isString())
      return err = "expected {\"highECPMFloorID\": text}", false;
    out.highECPMFloorID = id->asString();
    return true;
  }
  static Value toValue(const Zevrin::AdSettings::AdmobAd& a) {
    Value::Object o;
    o["highECPMFloorID"] = a.highECPMFloorID;
    return o;
  }
  static void copy(const Zevrin::AdSettings::AdmobAd& from, Zevrin::AdSettings::AdmobAd& to,
                   const RefRemap&) {
    to = from;
  }
  static std::string text(const Zevrin::AdSettings::AdmobAd& a) { return a.highECPMFloorID; }
};

}  // namespace engine
