#pragma once
// The AdMob banner slot: up to two independent banner views, each with its own unit id,
// name, anchor, size class and loaded and showing marks. Views are always loaded hidden
// and shown only on request. The loaded mark belongs to the slot, so a view replaced after
// an earlier load keeps it until the new view reports.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/ads/ad_types.h"
#include "sdk/mobileads/ad_types.h"

namespace sdk::mobileads {
class BannerView;
}

namespace Zevrin {

class AdmobHandler;

class AdmobBanner : public engine::Component {
 public:
  std::string bannerAdID;
  std::string bannerName;
  bool isBannerLoaded = false;
  bool isBannerShowing = false;
  int bannerPosition = 0;  // position integer 1..6; others keep the anchor
  BannerType bannerType = BannerType::SimpleBanner;
  std::string bannerAdID02;
  std::string bannerName02;
  bool isBannerLoaded02 = false;
  bool isBannerShowing02 = false;
  int bannerPosition02 = 0;
  BannerType bannerType02 = BannerType::SimpleBanner;

  void SetupBanner(std::string adId, std::string name, int bannerPos, BannerType type);
  void SetupBanner02(std::string adId, std::string name, int bannerPos, BannerType type);
  // Replaces the view with a new one and loads it, hidden.
  void RequestNewBanner();
  void RequestNewBanner02();
  void ShowBanner();
  void ShowBanner02();
  void HideBanner();
  void HideBanner02();
  void DestroyAd1();
  void DestroyAd2();
  // Shutdown: the first view reads as neither loaded nor showing.
  void DestroyBannerAdObject();
  void LogResponseInfo1();
  void LogResponseInfo2();

  // The views, for tests and the screen.
  const sdk::mobileads::BannerView* view1() const { return bannerView.get(); }
  const sdk::mobileads::BannerView* view2() const { return bannerView02.get(); }

  void onStart() override;

  static void describe(engine::Describe<AdmobBanner>& d);

 private:
  // The parts of one view; the slot has two.
  struct ViewSlot {
    std::shared_ptr<sdk::mobileads::BannerView> AdmobBanner::*view;
    sdk::mobileads::AdPosition AdmobBanner::*anchor;
    std::string AdmobBanner::*adId;
    std::string AdmobBanner::*name;
    bool AdmobBanner::*loaded;
    bool AdmobBanner::*showing;
    int AdmobBanner::*position;
    BannerType AdmobBanner::*type;
    bool second;
  };
  static const ViewSlot kFirst;
  static const ViewSlot kSecond;

  void request(const ViewSlot& s);
  void show(const ViewSlot& s);
  void hide(const ViewSlot& s);
  void destroyView(const ViewSlot& s);
  void logResponse(const ViewSlot& s);
  void attachEvents(const ViewSlot& s, sdk::mobileads::BannerView& view);

  std::shared_ptr<sdk::mobileads::BannerView> bannerView;
  std::shared_ptr<sdk::mobileads::BannerView> bannerView02;
  sdk::mobileads::AdPosition adpos = sdk::mobileads::AdPosition::Top;
  sdk::mobileads::AdPosition adpos02 = sdk::mobileads::AdPosition::Top;
  engine::Ref<AdmobHandler> admobHandler;
};

}  // namespace Zevrin
