#pragma once
// The phone-side services the ad kit talks to — both ad networks, the consent platform
// and the in-app review service — on one simulated device, owned per runtime. The device
// is pumped right before component updates, so SDK callbacks and the work handed to the
// SDKs' main-thread executor reach game code on the main thread in a frame update.
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/service.h"

namespace sdk {
class SimDevice;
namespace mobileads {
class MobileAds;
}
namespace videoads {
class VideoAds;
}
namespace consent {
class ConsentPlatform;
}
namespace review {
class ReviewService;
}
}  // namespace sdk

namespace Zevrin {

class AdsSdk final : public engine::Service {
 public:
  // Default behaviour of the simulated SDKs and their user, under the asset folder.
  static constexpr const char* kPolicyFile = "config/ads.json";

  // Reads the default policy; consent is kept in the runtime's data folder (in memory
  // when it has none).
  explicit AdsSdk(engine::Runtime& runtime);
  ~AdsSdk() override;

  sdk::SimDevice& device() { return *device_; }
  sdk::mobileads::MobileAds& mobileAds() { return *mobileAds_; }
  sdk::videoads::VideoAds& videoAds() { return *videoAds_; }
  sdk::consent::ConsentPlatform& consent() { return *consent_; }
  sdk::review::ReviewService& review() { return *review_; }

  void onBeforeUpdate() override;

 private:
  void readDefaultPolicy(const engine::Runtime& runtime);

  std::unique_ptr<sdk::SimDevice> device_;  // first in, last out: the SDKs refer to it
  std::unique_ptr<sdk::mobileads::MobileAds> mobileAds_;
  std::unique_ptr<sdk::videoads::VideoAds> videoAds_;
  std::unique_ptr<sdk::consent::ConsentPlatform> consent_;
  std::unique_ptr<sdk::review::ReviewService> review_;
};

// The current runtime's SDKs, created on first use.
AdsSdk& adsSdk();
// The current runtime's SDKs if they exist (teardown paths must not create them).
AdsSdk* findAdsSdk();

}  // namespace Zevrin
