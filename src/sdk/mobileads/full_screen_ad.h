#pragma once
// What the four full-screen formats of the simulated first ad network share: one ad
// object per successful load, shown at most once, with its full-screen events. Main
// thread only; events arrive as the SDK's threading settings say.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/mobileads/ad_types.h"

namespace sdk::mobileads {

class MobileAds;
namespace detail {
struct SdkState;
enum class Format { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };
}  // namespace detail

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // True while the ad is loaded, not yet shown and not destroyed.
  bool canShowAd() const;
  // Releases the ad; no event is raised afterwards. An ad on screen stays there until closed.
  void destroy();
  std::optional<ResponseInfo> responseInfo() const;
  const std::string& adUnitId() const { return adUnitId_; }

  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;

 protected:
  struct Init {
    std::weak_ptr<detail::SdkState> sdk;
    detail::Format format;
    std::string adUnitId;
    ResponseInfo response;
  };
  using Make = std::function<std::shared_ptr<FullScreenAd>(Init)>;
  using Completion = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

  explicit FullScreenAd(Init init);
  // Loads one ad of `format`; `done` gets the ad, an error, or (empty-result knob) neither.
  static void startLoad(MobileAds& sdk, detail::Format format, const std::string& adUnitId,
                        Make make, Completion done);
  // Puts the ad on screen. With `onReward` set, watching long enough earns the reward.
  void present(std::function<void(const Reward&)> onReward);

 private:
  void raise(std::function<void(FullScreenAd&)> event);
  void fail(AdError error);

  std::weak_ptr<detail::SdkState> sdk_;
  detail::Format format_;
  std::string adUnitId_;
  ResponseInfo response_;
  bool shown_ = false;
  bool destroyed_ = false;
};

// The load operation of one format, typed for that format's ad class.
template <typename Ad, detail::Format kFormat>
class FullScreenFormat : public FullScreenAd {
 public:
  // Receives the ad, or the load error; both empty only under the empty-result knob.
  using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

  static void load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& /*request*/,
                   LoadCallback done) {
    startLoad(
        sdk, kFormat, adUnitId,
        [](Init init) { return std::shared_ptr<FullScreenAd>(new Ad(std::move(init))); },
        [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
          if (done) done(std::static_pointer_cast<Ad>(std::move(ad)), std::move(error));
        });
  }

 protected:
  explicit FullScreenFormat(Init init) : FullScreenAd(std::move(init)) {}
};

}  // namespace sdk::mobileads
