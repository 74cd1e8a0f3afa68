#pragma once
// A loaded native ad of the simulated first ad network: its texts, its texture names and
// the registration of the entities that display its parts. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/mobileads/ad_types.h"
#include "sdk/mobileads/mobile_ads_knobs.h"

namespace sdk::mobileads {

// The caller's id of the entity that displays one part of the ad; 0 means none.
using AssetHandle = std::uint64_t;

enum class NativeAsset { Image, Icon, AdChoicesLogo, Headline, CallToAction, Advertiser };

struct NativeRegistration {
  NativeAsset asset;
  AssetHandle handle;
};

class NativeAd {
 public:
  NativeAd(NativeAdContent content, ResponseInfo response, int registrationFailures);

  const std::string& headlineText() const { return content_.headline; }
  const std::string& bodyText() const { return content_.body; }
  const std::string& callToActionText() const { return content_.callToAction; }
  const std::string& advertiserText() const { return content_.advertiser; }
  const std::string& priceText() const { return content_.price; }
  const std::string& storeText() const { return content_.store; }
  double starRating() const { return content_.starRating; }  // 0 to 5
  const std::string& iconTexture() const { return content_.iconTexture; }
  const std::vector<std::string>& imageTextures() const { return content_.imageTextures; }
  const std::string& adChoicesLogoTexture() const { return content_.adChoicesLogoTexture; }
  std::optional<ResponseInfo> responseInfo() const { return response_; }

  // Each returns whether the registration took; a handle of 0 never does.
  bool registerImages(const std::vector<AssetHandle>& handles);
  bool registerIcon(AssetHandle handle);
  bool registerAdChoicesLogo(AssetHandle handle);
  bool registerHeadline(AssetHandle handle);
  bool registerCallToAction(AssetHandle handle);
  bool registerAdvertiser(AssetHandle handle);

  // Every registration that took, in order; repeats are kept.
  const std::vector<NativeRegistration>& registrations() const { return registrations_; }

 private:
  bool take(NativeAsset asset, AssetHandle handle);

  NativeAdContent content_;
  ResponseInfo response_;
  int failuresLeft_ = 0;
  std::vector<NativeRegistration> registrations_;
};

}  // namespace sdk::mobileads
