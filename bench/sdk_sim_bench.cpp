// Cost of the simulated ad SDKs' per-frame pump, which the engine pays every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "sdk/mobileads/banner_view.h"
#include "sdk/mobileads/interstitial_ad.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/simdevice/sim_device.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Three banners and an interstitial on screen, nothing pending: the steady state of a menu.
void BM_PumpWithAdsOnScreen(benchmark::State& state) {
  engine::log::setEcho(false);
  double seconds = 0;
  sdk::SimDeviceConfig config;
  config.user.autoCloseFullScreen = false;
  sdk::SimDevice device([&] { return seconds; }, config);
  sdk::mobileads::MobileAds ads(device);
  ads.setRaiseAdEventsOnMainThread(true);
  std::vector<std::shared_ptr<sdk::mobileads::BannerView>> banners;
  for (auto pos : {sdk::mobileads::AdPosition::Top, sdk::mobileads::AdPosition::Bottom,
                   sdk::mobileads::AdPosition::BottomLeft}) {
    banners.push_back(
        sdk::mobileads::BannerView::create(ads, "banner", sdk::mobileads::AdSize::banner(), pos));
    banners.back()->loadAd({});
  }
  std::shared_ptr<sdk::mobileads::InterstitialAd> ad;
  sdk::mobileads::InterstitialAd::load(ads, "inter", {}, [&](auto a, auto) { ad = a; });
  for (int i = 0; i < 120; ++i) {
    seconds += kFrame;
    device.pump();
  }
  ad->show();
  for (int i = 0; i < 10; ++i) {
    seconds += kFrame;
    device.pump();
  }
  for (auto _ : state) {
    seconds += kFrame;
    device.pump();
    benchmark::DoNotOptimize(device.screen());
  }
}
BENCHMARK(BM_PumpWithAdsOnScreen);

// Many requests in flight, none due yet.
void BM_PumpWithPendingTimers(benchmark::State& state) {
  double seconds = 0;
  sdk::SimDevice device([&] { return seconds; });
  for (int i = 0; i < state.range(0); ++i) device.schedule(1e9, [] {});
  for (auto _ : state) {
    seconds += kFrame;
    device.pump();
  }
}
BENCHMARK(BM_PumpWithPendingTimers)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
