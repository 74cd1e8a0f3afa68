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

AdsSdk::~AdsSdk() {
  // Work still queued for the main thread may hold ad objects whose release touches the
  // device's screen; run it out while the device is whole (its handlers find the game's
  // components gone and do nothing). Bounded: queued work may queue more.
  device_->waitForWorkers();
  for (int round = 0; round < 8 && device_->executor().pendingCount() > 0; ++round) {
    device_->executor().drain();
    device_->waitForWorkers();
  }
  // The SDKs go before the device they run on.
  review_.reset();
  consent_.reset();
  videoAds_.reset();
  mobileAds_.reset();
  device_.reset();
}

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
