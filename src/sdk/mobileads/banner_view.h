#pragma once
// A banner view of the simulated first ad network. A new view is visible and empty; a
// load fills it after the banner latency, so a caller that wants it hidden hides it right
// after loadAd. Events are raised as the SDK's threading settings say. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/mobileads/ad_types.h"

namespace sdk {
class SimDevice;
}

namespace sdk::mobileads {

class MobileAds;
namespace detail {
struct SdkState;
struct LoadDecision;
}  // namespace detail

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(MobileAds& sdk, const std::string& adUnitId,
                                            AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Requests an ad; a load still pending is replaced by this one.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  // Takes the view off screen for good; no event is raised afterwards.
  void destroy();

  // Set once a load has filled the view.
  std::optional<ResponseInfo> responseInfo() const { return response_; }
  bool isVisible() const { return visible_ && !destroyed_; }
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }  // adaptive sizes already resolved against the screen
  AdPosition position() const { return position_; }

  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;  // a click opened the landing page
  std::function<void()> onAdFullScreenContentClosed;

 private:
  BannerView(std::shared_ptr<detail::SdkState> sdk, std::string adUnitId, AdSize size,
             AdPosition position);
  void finishLoad(const detail::LoadDecision& decision);
  void recordImpressionIfDue();
  void updateScreen();
  void click();
  // Raises one of the events above through the SDK, unless the view is gone by then.
  void raise(std::function<void(BannerView&)> event);

  std::weak_ptr<detail::SdkState> sdk_;
  SimDevice& device_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  std::uint64_t id_ = 0;
  std::uint64_t loadTimer_ = 0;
  std::optional<ResponseInfo> response_;
  bool visible_ = true;
  bool destroyed_ = false;
  bool impressionRecorded_ = false;
};

}  // namespace sdk::mobileads
