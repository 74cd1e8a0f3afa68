#include "game/ads/ads_sdk.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "game/ads/ads_policy.h"
#include "sdk/consent/consent_platform.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/review/review_service.h"
#include "sdk/simdevice/sim_device.h"
#include "sdk/videoads/video_ads.h"

namespace Zevrin {

AdsSdk::AdsSdk(engine::Runtime& runtime)
    : device_(std::make_unique<sdk::SimDevice>([&rt = runtime] { return rt.clock().realtime; })),
      mobileAds_(std::make_unique<sdk::mobileads::MobileAds>(*device_)),
      videoAds_(std::make_unique<sdk::videoads::VideoAds>(*device_)),
      consent_(std::make_unique<sdk::consent::ConsentPlatform>(*device_,
                                                               runtime.options().dataDir.string())),
      review_(std::make_unique<sdk::review::ReviewService>(*device_)) {
  readDefaultPolicy(runtime);
}

// The SDKs go before the device they run on (members are released in reverse order);
// the device drops the work still queued for the main thread while its screen exists.
AdsSdk::~AdsSdk() = default;

void AdsSdk::onBeforeUpdate() {
  device_->pump();
}

void AdsSdk::readDefaultPolicy(const engine::Runtime& runtime) {
  const auto file = runtime.options().assetDir / kPolicyFile;
  std::ifstream in(file);
  if (!in) return;  // the SDKs' own defaults then apply
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto value = engine::Value::parse(text.str(), &error);
  if (!value) {
    engine::logError("{}: not valid JSON: {}; the ad SDKs keep their defaults", file.string(),
                     error);
    return;
  }
  auto policy = AdsPolicy::parse(*value, error);
  if (!policy) {
    engine::logError("{}: {}; the ad SDKs keep their defaults", file.string(), error);
    return;
  }
  policy->apply(*this);
}

AdsSdk& adsSdk() {
  return engine::Runtime::current().service<AdsSdk>();
}

AdsSdk* findAdsSdk() {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  return rt ? rt->findService<AdsSdk>() : nullptr;
}

}  // namespace Zevrin
